#include "platform/gfx/FreeImageSupport.h"
#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <cstdarg>
#include <optional>
#include <string>
#include "platform/gfx/GfxError.h"
#include "platform/gfx/PictureReduction.h"
#include "platform/gfx/TiffDirectory.h"
#include "platform/kernel/OdRegularFile.h"
#include "platform/startup/OdSystemLibrary.h"

namespace kx::gfx::detail {
namespace {

thread_local std::string lastMessage;

void onFreeImageMessage(FREE_IMAGE_FORMAT, const char* message) {
  lastMessage = message != nullptr ? message : "";
}

unsigned DLL_CALLCONV readProc(void* buffer, unsigned size, unsigned count, fi_handle handle) {
  std::FILE* file = static_cast<std::FILE*>(handle);
  // Some decoders ask again and again past the end of a damaged file (the JPEG reader is given
  // a made-up end marker of two bytes for each ask while it skips a segment declared longer
  // than the file): once the end is seen it answers without asking the system each time.
  if (std::feof(file)) return 0;
  return static_cast<unsigned>(std::fread(buffer, size, count, file));
}
unsigned DLL_CALLCONV writeProc(void* buffer, unsigned size, unsigned count, fi_handle handle) {
  return static_cast<unsigned>(std::fwrite(buffer, size, count, static_cast<std::FILE*>(handle)));
}
int DLL_CALLCONV seekProc(fi_handle handle, long offset, int origin) {
  return std::fseek(static_cast<std::FILE*>(handle), offset, origin);
}
long DLL_CALLCONV tellProc(fi_handle handle) { return std::ftell(static_cast<std::FILE*>(handle)); }

// libtiff (under FreeImage's TIFF support) prints its errors to stderr by default, among them a
// line for every EXIF tag it does not know while FreeImage reads a TIFF file. They belong in the
// failure text of the operation, not on the terminal of a command-line run.
void onTiffError(const char* module, const char* format, va_list arguments) {
  char text[512];
  std::vsnprintf(text, sizeof text, format, arguments);
  lastMessage = std::string(module != nullptr ? module : "TIFF") + ": " + text;
}

using TiffErrorHandler = void (*)(const char*, const char*, va_list);
using SetTiffHandler = TiffErrorHandler (*)(TiffErrorHandler);

OdLoadedLibraryApi<FreeImageApi> loadFreeImage() {
  // libtiff comes along with FreeImage; only its handler setters are looked up (among
  // FreeImage's own dependencies), so no TIFF headers are needed to build.
  SetTiffHandler setTiffHandlers[2] = {};
  OdLoadedLibraryApi<FreeImageApi> loaded = odLoadLibraryApi<FreeImageApi>(
      KX_FREEIMAGE_LIBRARY, "the picture library",
      [&](OdSystemLibrary& library, FreeImageApi& api) {
        library.resolve("FreeImage_Initialise", api.Initialise);
        library.resolve("FreeImage_SetOutputMessage", api.SetOutputMessage);
        library.resolve("FreeImage_Unload", api.Unload);
        library.resolve("FreeImage_Allocate", api.Allocate);
        library.resolve("FreeImage_SetDotsPerMeterX", api.SetDotsPerMeterX);
        library.resolve("FreeImage_SetDotsPerMeterY", api.SetDotsPerMeterY);
        library.resolve("FreeImage_GetDotsPerMeterX", api.GetDotsPerMeterX);
        library.resolve("FreeImage_GetScanLine", api.GetScanLine);
        library.resolve("FreeImage_GetPalette", api.GetPalette);
        library.resolve("FreeImage_GetWidth", api.GetWidth);
        library.resolve("FreeImage_GetHeight", api.GetHeight);
        library.resolve("FreeImage_ColorQuantize", api.ColorQuantize);
        library.resolve("FreeImage_ConvertTo32Bits", api.ConvertTo32Bits);
        library.resolve("FreeImage_SaveToHandle", api.SaveToHandle);
        library.resolve("FreeImage_LoadFromHandle", api.LoadFromHandle);
        library.resolve("FreeImage_FIFSupportsReading", api.FIFSupportsReading);
        library.resolve("FreeImage_FIFSupportsNoPixels", api.FIFSupportsNoPixels);
        library.resolve("FreeImage_GetFormatFromFIF", api.GetFormatFromFIF);
        library.resolve("FreeImage_GetImageType", api.GetImageType);
        library.resolve("FreeImage_GetBPP", api.GetBPP);
        library.resolve("FreeImage_GetPitch", api.GetPitch);
        library.resolve("FreeImage_GetColorsUsed", api.GetColorsUsed);
        library.resolve("FreeImage_GetDotsPerMeterY", api.GetDotsPerMeterY);
        library.resolve("FreeImage_GetGreenMask", api.GetGreenMask);
        library.resolve("FreeImage_IsTransparent", api.IsTransparent);
        library.resolve("FreeImage_GetTransparentIndex", api.GetTransparentIndex);
        library.resolve("FreeImage_GetFIFFromFilename", api.GetFIFFromFilename);
        library.resolve("FreeImage_FIFSupportsExportBPP", api.FIFSupportsExportBPP);
        library.resolve("FreeImage_ConvertTo24Bits", api.ConvertTo24Bits);
        library.resolve("FreeImage_ConvertTo8Bits", api.ConvertTo8Bits);
        library.resolve("FreeImage_Rotate", api.Rotate);
        library.resolve("FreeImage_FlipHorizontal", api.FlipHorizontal);
        library.resolve("FreeImage_FlipVertical", api.FlipVertical);
        setTiffHandlers[0] =
            reinterpret_cast<SetTiffHandler>(library.optionalSymbol("TIFFSetErrorHandler"));
        setTiffHandlers[1] =
            reinterpret_cast<SetTiffHandler>(library.optionalSymbol("TIFFSetWarningHandler"));
      });
  if (!loaded.failure.empty()) return loaded;
  loaded.api.Initialise(FALSE);
  loaded.api.SetOutputMessage(onFreeImageMessage);
  for (SetTiffHandler set : setTiffHandlers)
    if (set != nullptr) set(onTiffError);
  return loaded;
}

}  // namespace

const FreeImageApi& freeImage() {
  static const OdLoadedLibraryApi<FreeImageApi> loaded = loadFreeImage();
  if (!loaded.failure.empty()) throw GfxError(loaded.failure);
  return loaded.api;
}

std::string takeFreeImageMessage() {
  std::string message;
  message.swap(lastMessage);
  return message;
}

Dib convertTo32Bits(FIBITMAP* dib) {
  const FreeImageApi& fi = freeImage();
  if (fi.GetImageType(dib) != FIT_UINT16) return Dib(fi.ConvertTo32Bits(dib));
  const Dib grey(fi.ConvertTo8Bits(dib));
  return grey ? Dib(fi.ConvertTo32Bits(grey.get())) : Dib();
}

int taggedOrientation(FREE_IMAGE_FORMAT format, std::FILE* file) {
  if (format != FIF_TIFF || file == nullptr) return 0;
  // The library's own reading leaves the Orientation tag out of the picture's metadata.
  const std::optional<TiffDirectory> directory =
      TiffDirectory::readFirst([file](std::uint64_t at, void* to, std::size_t n) {
        return ::fseeko(file, off_t(at), SEEK_SET) == 0 && std::fread(to, 1, n, file) == n;
      });
  std::rewind(file);
  const TiffDirectory::Entry* tag = directory ? directory->find(274) : nullptr;
  return tag && tag->type == 3 ? int(directory->firstValue(*tag)) : 0;
}

Dib orientedAsTagged(int orientation, Dib dib) {
  if (!dib) return dib;
  const FreeImageApi& fi = freeImage();
  // Turns are counter-clockwise; a flip mirrors columns (horizontal) or rows (vertical).
  double turn = 0.0;
  bool flipColumns = false, flipRows = false;
  switch (orientation) {
    case 2: flipColumns = true; break;
    case 3: turn = 180.0; break;
    case 4: flipRows = true; break;
    case 5: turn = 90.0, flipRows = true; break;
    case 6: turn = -90.0; break;
    case 7: turn = -90.0, flipRows = true; break;
    case 8: turn = 90.0; break;
    default: return dib;
  }
  if (turn != 0.0) {
    Dib turned(fi.Rotate(dib.get(), turn, nullptr));
    if (!turned) return dib;
    dib = std::move(turned);
  }
  if (flipColumns) fi.FlipHorizontal(dib.get());
  if (flipRows) fi.FlipVertical(dib.get());
  return dib;
}

PictureFile openPictureFile(const std::string& utf8Path) {
  // Only a regular file, by an open that never waits: a FIFO or a device in the place of a
  // picture must not hold the conversion up.
  const int descriptor = odOpenRegularFileForReading(utf8Path);
  if (descriptor < 0) return PictureFile();
  std::FILE* file = ::fdopen(descriptor, "rb");
  if (file == nullptr) ::close(descriptor);
  return PictureFile(file);
}

PictureFile openPictureDescriptor(int descriptor) {
  const int copy = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
  if (copy < 0) return PictureFile();
  std::FILE* file = ::fdopen(copy, "rb");
  if (file == nullptr) {
    ::close(copy);
    return PictureFile();
  }
  std::rewind(file);
  return PictureFile(file);
}

FIBITMAP* loadPictureFile(FREE_IMAGE_FORMAT format, std::FILE* file, int flags) {
  std::rewind(file);
  FreeImageIO io = streamIo();
  return freeImage().LoadFromHandle(format, &io, handleOf(file), flags);
}

int reducingLoadFlags(FREE_IMAGE_FORMAT format, long long width, long long height,
                      unsigned long long maxPixels) {
  if (format != FIF_JPEG) return 0;
  const PictureSize reduced = reducedPictureSize(width, height, maxPixels);
  if (reduced.width >= width && reduced.height >= height) return 0;
  // The decoder picks the smallest of its scales whose longest side is still this long.
  const int longest = std::clamp(std::max(reduced.width, reduced.height), 1, 0xFFFF);
  return longest << 16;
}

FreeImageIO streamIo() {
  FreeImageIO io{};
  io.read_proc = readProc;
  io.write_proc = writeProc;
  io.seek_proc = seekProc;
  io.tell_proc = tellProc;
  return io;
}

}  // namespace kx::gfx::detail
