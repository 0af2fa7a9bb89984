/*
 * Divides a pixel's colour channels by its alpha.
 */
#include "platform/gfx/PixelView.h"

namespace kx::gfx {

Argb unpremultiplyTranslucent(std::uint32_t premultiplied) {
  const std::uint32_t a = premultiplied >> 24;
  if (a == 0) return 0;
  const auto channel = [&](int shift) {
    const std::uint32_t c = (premultiplied >> shift) & 0xFF;
    // Rounds to nearest: 64 at alpha 128 gives 128.
    const std::uint32_t v = (c * 255 + a / 2) / a;
    // A channel above its alpha would spill into neighbouring bits.
    return (v > 255 ? 255u : v) << shift;
  };
  return (a << 24) | channel(16) | channel(8) | channel(0);
}

}  // namespace kx::gfx
