/*
 * Allocates the packed rows and reads or writes single pixels in them; neither accessor checks its
 * coordinates, so callers stay within width and height.
 */
#include "platform/gfx/OneBitImage.h"
#include "platform/gfx/PictureLimits.h"

namespace kx::gfx {

OneBitImage::OneBitImage(int width, int height, double dpi)
    : width_(width), height_(height), dpi_(dpi) {
  checkPictureSize(width, height, dpi);
  // Rounds up to whole bytes: a width of 10 gives 17 / 8 = 2 bytes.
  bytesPerRow_ = (static_cast<std::size_t>(width) + 7) / 8;
  bits_.assign(bytesPerRow_ * static_cast<std::size_t>(height), 0);
}

bool OneBitImage::isWhite(int x, int y) const { return (row(y)[x / 8] >> (7 - x % 8)) & 1; }

void OneBitImage::setWhite(int x, int y, bool white) {
  std::uint8_t& byte =
      bits_[static_cast<std::size_t>(y) * bytesPerRow_ + static_cast<std::size_t>(x / 8)];
  const auto mask = static_cast<std::uint8_t>(0x80u >> (x % 8));
  byte = white ? static_cast<std::uint8_t>(byte | mask) : static_cast<std::uint8_t>(byte & ~mask);
}

}  // namespace kx::gfx
