#pragma once

#include <cstdint>
#include <string>
#include <vector>
#include "platform/gfx/PixelView.h"

namespace kx::gfx {

// A picture in memory: 32-bit premultiplied ARGB pixels, top row first, with its resolution.
// Used for pictures loaded from files and drawn onto a surface, and as encoder input.
class Image {
 public:
  Image() = default;
  // Throws GfxError for a refused size (see checkPictureSize) or a pixel count that does
  // not match width × height.
  Image(int width, int height, double dpi, std::vector<std::uint32_t> premultipliedPixels);
  // An image of one colour (straight ARGB).
  static Image filled(int width, int height, double dpi, Argb colour);

  int width() const { return width_; }
  int height() const { return height_; }
  double dpi() const { return dpi_; }
  bool empty() const { return pixels_.empty(); }
  std::uint32_t pixel(int x, int y) const {
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                   static_cast<std::size_t>(x)];
  }
  const std::vector<std::uint32_t>& pixels() const { return pixels_; }
  PixelView view() const;

 private:
  int width_ = 0;
  int height_ = 0;
  double dpi_ = 96.0;
  std::vector<std::uint32_t> pixels_;
};

// Loads a picture file of a format a drawing's pictures come in (BMP, PNG, JPEG, GIF, TIFF, PCX,
// Targa: PictureSignature.h), the format found from the file's content. The size is checked
// before the pixels are decoded; a picture of more than `maxPixels` when that is not 0 (the budget
// of the picture it is drawn into) comes reduced to fit it (PictureReduction.h), its resolution
// with it. Throws GfxError when the file cannot be read, is not a picture or is beyond the picture
// limits.
Image loadImage(const std::string& utf8Path, unsigned long long maxPixels = 0);

}  // namespace kx::gfx
