// Fuzzes the loading of raster pictures that drawings reference (and the program reads back in
// its tests): the format check, the size check from the header before any pixel is decoded, the
// GIF header walk, and the conversion to premultiplied pixels. A damaged or oversized picture
// must come out as a GfxError, never a crash or an allocation beyond the picture limits. The
// load runs in a helper process, out of the fuzzer's sight, so the format's signature and the
// checks made before the picture library sees a file are also run here, in the fuzzer's own
// process.
#include <unistd.h>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <span>
#include <string>
#include "platform/gfx/GfxError.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/PictureSignature.h"

namespace {

// The loader takes a path; each fuzzer process writes its inputs to a file of its own. The
// name has no extension, so the format comes from the bytes alone.
const std::string& inputPath() {
  static const std::string path = "/tmp/kx_fuzz_picture_" + std::to_string(::getpid());
  return path;
}

// A picture the size of a large plot: the loader refuses larger declared sizes before decoding.
// Without a budget a header of a few bytes (an XPM, say) may declare the 400-megapixel limit,
// and filling that costs gigabytes before the data runs out; the program always passes the
// budget of the picture it is making.
constexpr unsigned long long kMostPixels = 100'000'000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace detail = kx::gfx::detail;
  const std::span<const std::uint8_t> bytes(data, size);
  const std::size_t tailBytes = std::min(size, detail::kPictureSignatureTailBytes);
  const FREE_IMAGE_FORMAT format =
      detail::pictureFormatOfSignature(bytes, bytes.last(tailBytes), size);
  if (format != FIF_UNKNOWN && size > 0) {
    if (std::FILE* stream = ::fmemopen(const_cast<std::uint8_t*>(data), size, "rb")) {
      (void)detail::pictureRefusal(format, stream);
      std::fclose(stream);
    }
  }
  {
    std::ofstream out(inputPath(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  }
  try {
    const kx::gfx::Image image = kx::gfx::loadImage(inputPath(), kMostPixels);
    (void)image.view();
  } catch (const kx::gfx::GfxError&) {
  }
  return 0;
}
