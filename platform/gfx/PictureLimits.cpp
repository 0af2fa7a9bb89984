/*
 * Each check returns silently or throws GfxError naming the offending values; the raster check
 * runs the general one first, then limits each side.
 */
#include "platform/gfx/PictureLimits.h"
#include <cstdio>
#include <string>
#include "platform/gfx/GfxError.h"

namespace kx::gfx {

namespace {

// As the settings give it ("2147483647", "0.5"), not with std::to_string's six decimals.
std::string dpiText(double dpi) {
  char text[32];
  std::snprintf(text, sizeof text, "%.10g", dpi);
  return text;
}

}  // namespace

void checkPictureSize(long long width, long long height, double dpi) {
  // Written as a negated range so that NaN, for which both comparisons are false, is refused too.
  if (!(dpi >= kMinDpi && dpi <= kMaxDpi)) {
    throw GfxError("invalid picture resolution " + dpiText(dpi) +
                   " DPI: it must be between 1 and 1000000");
  }
  // Comes before the division below, which a zero height would break and a negative side would
  // enter as a huge unsigned value.
  if (width <= 0 || height <= 0) {
    throw GfxError("invalid picture size " + std::to_string(width) + " x " +
                   std::to_string(height) + " pixels: both sides must be at least 1");
  }
  // Compared by division so that the product cannot overflow.
  if (static_cast<unsigned long long>(width) >
      kMaxPixelCount / static_cast<unsigned long long>(height)) {
    throw GfxError("picture size " + std::to_string(width) + " x " + std::to_string(height) +
                   " pixels is too large: at most " + std::to_string(kMaxPixelCount) +
                   " pixels are allowed");
  }
}

void checkRasterSize(long long width, long long height, double dpi) {
  checkPictureSize(width, height, dpi);
  // 40000 x 100 is only 4 million pixels and passes the check above, but is refused here for its
  // width.
  if (width > kMaxRasterSide || height > kMaxRasterSide) {
    throw GfxError("picture size " + std::to_string(width) + " x " + std::to_string(height) +
                   " pixels is too large: a side may have at most " +
                   std::to_string(kMaxRasterSide) + " pixels");
  }
}

}  // namespace kx::gfx
