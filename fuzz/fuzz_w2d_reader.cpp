// Fuzzes the W2D opcode reader: a stream from outside (given a W2D header when it lacks one, so
// the opcodes are reached) is read into a sink that checks what it is handed: every contour
// count is matched by its points, and no image claims more data than the stream held.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "dwfimport/W2dImageBmp.h"
#include "dwfimport/W2dImageTiff.h"
#include "dwfimport/W2dReader.h"

namespace {

void requireW2d(bool condition) {
  if (!condition) std::abort();
}

class CheckingSink : public TD_DWF_IMPORT::W2dSink {
 public:
  explicit CheckingSink(std::size_t size) : size_(size) {}
  void contourSet(std::span<const TD_DWF_IMPORT::W2dPoint> points, std::span<const std::int32_t> counts,
                  const TD_DWF_IMPORT::W2dRendition&) override {
    std::size_t total = 0;
    for (std::int32_t c : counts) {
      requireW2d(c >= 0);
      total += static_cast<std::size_t>(c);
    }
    requireW2d(total == points.size());
  }
  void image(const TD_DWF_IMPORT::W2dImage& img, const TD_DWF_IMPORT::W2dRendition&) override {
    requireW2d(img.data.size() <= size_);
    // A BMP of raw pixels is no larger than its pixels, their padding and a palette.
    if (const auto bmp = TD_DWF_IMPORT::w2dImageAsBmp(img))
      requireW2d(bmp->size() <= 54 + 1024 + img.data.size() + 3 * std::size_t{img.rows});
    // A fax picture's TIFF is its data behind a fixed header.
    if (const auto tiff = TD_DWF_IMPORT::w2dImageAsFaxTiff(img))
      requireW2d(tiff->size() <= 256 + img.data.size());
  }

 private:
  std::size_t size_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> stream;
  if (size < 12 || std::memcmp(data, "(W2D V", 6) != 0) {
    const char* header = "(W2D V06.00)";
    stream.assign(header, header + 12);
  }
  stream.insert(stream.end(), data, data + size);
  CheckingSink sink(stream.size());
  try {
    TD_DWF_IMPORT::W2dReader(stream, sink).read();
  } catch (const TD_DWF_IMPORT::W2dFormatError&) {
  }
  return 0;
}
