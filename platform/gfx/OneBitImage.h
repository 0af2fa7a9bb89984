#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>
#include "platform/gfx/PixelView.h"

namespace kx::gfx {

// A picture of one bit per pixel with the palette entry 0 black and entry 1 white, packed
// eight pixels to a byte with the leftmost pixel in the high bit, top row first, each row
// starting on a byte.
class OneBitImage {
 public:
  OneBitImage() = default;
  // All black. Throws GfxError for a refused size or resolution (checkPictureSize).
  OneBitImage(int width, int height, double dpi);

  int width() const { return width_; }
  int height() const { return height_; }
  double dpi() const { return dpi_; }
  bool empty() const { return width_ == 0; }
  std::size_t bytesPerRow() const { return bytesPerRow_; }
  const std::vector<std::uint8_t>& bits() const { return bits_; }
  const std::uint8_t* row(int y) const {
    return bits_.data() + static_cast<std::size_t>(y) * bytesPerRow_;
  }

  bool isWhite(int x, int y) const;
  void setWhite(int x, int y, bool white);

 private:
  int width_ = 0;
  int height_ = 0;
  double dpi_ = 96.0;
  std::size_t bytesPerRow_ = 0;
  std::vector<std::uint8_t> bits_;
};

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
};

// Black and white form of a picture: each pixel becomes the nearer of black and white by
// squared RGB distance, a tie going to black (so grey 128 becomes white and grey 127 black).
// Transparent parts count with their straight colour. Throws GfxError for an empty picture.
OneBitImage convertWB(const PixelView& picture);

// Keyed form: white where the pixel's straight colour is exactly the key, black elsewhere.
// Throws GfxError for an empty picture.
OneBitImage convertWB2(const PixelView& picture, Rgb key);

}  // namespace kx::gfx
