#include "platform/gfx/FreeImageSupport.h"
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>
#include <cstdarg>
#include <string>
#include "platform/gfx/GfxError.h"
#include "platform/kernel/OdRegularFile.h"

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

void routeTiffErrors(void* library) {
  using TiffErrorHandler = void (*)(const char*, const char*, va_list);
  using SetHandler = TiffErrorHandler (*)(TiffErrorHandler);
  // libtiff comes along with FreeImage; only its handler setters are looked up (among
  // FreeImage's own dependencies), so no TIFF headers are needed to build.
  for (const char* name : {"TIFFSetErrorHandler", "TIFFSetWarningHandler"}) {
    if (void* symbol = ::dlsym(library, name)) reinterpret_cast<SetHandler>(symbol)(onTiffError);
  }
}

template <typename Function>
void resolve(void* library, const char* name, Function& function, std::string& missing) {
  function = reinterpret_cast<Function>(::dlsym(library, name));
  if (function == nullptr) missing += std::string(missing.empty() ? "" : ", ") + name;
}

struct LoadedFreeImage {
  FreeImageApi api{};
  std::string failure;  // why it could not be loaded; empty when it was
};

LoadedFreeImage loadFreeImage() {
  LoadedFreeImage loaded;
  // Kept open until the process ends.
  void* library = ::dlopen(KX_FREEIMAGE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* error = ::dlerror();
    loaded.failure = std::string("cannot load the picture library (") +
                     (error != nullptr ? error : KX_FREEIMAGE_LIBRARY) + ")";
    return loaded;
  }
  std::string missing;
  FreeImageApi& api = loaded.api;
  resolve(library, "FreeImage_Initialise", api.Initialise, missing);
  resolve(library, "FreeImage_SetOutputMessage", api.SetOutputMessage, missing);
  resolve(library, "FreeImage_Unload", api.Unload, missing);
  resolve(library, "FreeImage_Allocate", api.Allocate, missing);
  resolve(library, "FreeImage_SetDotsPerMeterX", api.SetDotsPerMeterX, missing);
  resolve(library, "FreeImage_SetDotsPerMeterY", api.SetDotsPerMeterY, missing);
  resolve(library, "FreeImage_GetDotsPerMeterX", api.GetDotsPerMeterX, missing);
  resolve(library, "FreeImage_GetScanLine", api.GetScanLine, missing);
  resolve(library, "FreeImage_GetPalette", api.GetPalette, missing);
  resolve(library, "FreeImage_GetWidth", api.GetWidth, missing);
  resolve(library, "FreeImage_GetHeight", api.GetHeight, missing);
  resolve(library, "FreeImage_ColorQuantize", api.ColorQuantize, missing);
  resolve(library, "FreeImage_ConvertTo32Bits", api.ConvertTo32Bits, missing);
  resolve(library, "FreeImage_SaveToHandle", api.SaveToHandle, missing);
  resolve(library, "FreeImage_LoadFromHandle", api.LoadFromHandle, missing);
  resolve(library, "FreeImage_FIFSupportsReading", api.FIFSupportsReading, missing);
  resolve(library, "FreeImage_FIFSupportsNoPixels", api.FIFSupportsNoPixels, missing);
  resolve(library, "FreeImage_GetFormatFromFIF", api.GetFormatFromFIF, missing);
  resolve(library, "FreeImage_GetImageType", api.GetImageType, missing);
  resolve(library, "FreeImage_GetBPP", api.GetBPP, missing);
  resolve(library, "FreeImage_GetPitch", api.GetPitch, missing);
  resolve(library, "FreeImage_GetColorsUsed", api.GetColorsUsed, missing);
  resolve(library, "FreeImage_GetDotsPerMeterY", api.GetDotsPerMeterY, missing);
  resolve(library, "FreeImage_GetGreenMask", api.GetGreenMask, missing);
  resolve(library, "FreeImage_IsTransparent", api.IsTransparent, missing);
  resolve(library, "FreeImage_GetTransparentIndex", api.GetTransparentIndex, missing);
  resolve(library, "FreeImage_GetFIFFromFilename", api.GetFIFFromFilename, missing);
  resolve(library, "FreeImage_FIFSupportsExportBPP", api.FIFSupportsExportBPP, missing);
  resolve(library, "FreeImage_ConvertTo24Bits", api.ConvertTo24Bits, missing);
  if (!missing.empty()) {
    loaded.failure = "the picture library " KX_FREEIMAGE_LIBRARY " lacks " + missing;
    return loaded;
  }
  api.Initialise(FALSE);
  api.SetOutputMessage(onFreeImageMessage);
  routeTiffErrors(library);
  return loaded;
}

}  // namespace

const FreeImageApi& freeImage() {
  static const LoadedFreeImage loaded = loadFreeImage();
  if (!loaded.failure.empty()) throw GfxError(loaded.failure);
  return loaded.api;
}

std::string takeFreeImageMessage() {
  std::string message;
  message.swap(lastMessage);
  return message;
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

FreeImageIO streamIo() {
  FreeImageIO io{};
  io.read_proc = readProc;
  io.write_proc = writeProc;
  io.seek_proc = seekProc;
  io.tell_proc = tellProc;
  return io;
}

}  // namespace kx::gfx::detail
