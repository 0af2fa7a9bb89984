#include "platform/gfx/FreeImageSupport.h"
#include <dlfcn.h>
#include <cstdarg>
#include <mutex>

namespace kx::gfx::detail {
namespace {

thread_local std::string lastMessage;

void onFreeImageMessage(FREE_IMAGE_FORMAT, const char* message) {
  lastMessage = message != nullptr ? message : "";
}

unsigned DLL_CALLCONV readProc(void* buffer, unsigned size, unsigned count, fi_handle handle) {
  return static_cast<unsigned>(std::fread(buffer, size, count, static_cast<std::FILE*>(handle)));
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

void routeTiffErrors() {
  using TiffErrorHandler = void (*)(const char*, const char*, va_list);
  using SetHandler = TiffErrorHandler (*)(TiffErrorHandler);
  // The library is already linked into the process through FreeImage; we only look up its
  // handler setter, so no TIFF headers are needed to build.
  for (const char* name : {"TIFFSetErrorHandler", "TIFFSetWarningHandler"}) {
    if (void* symbol = ::dlsym(RTLD_DEFAULT, name))
      reinterpret_cast<SetHandler>(symbol)(onTiffError);
  }
}

}  // namespace

void ensureFreeImage() {
  static std::once_flag once;
  std::call_once(once, [] {
    FreeImage_Initialise(FALSE);
    FreeImage_SetOutputMessage(onFreeImageMessage);
    routeTiffErrors();
  });
}

std::string takeFreeImageMessage() {
  std::string message;
  message.swap(lastMessage);
  return message;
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
