// A picture in memory handed to the geometry as a raster image: 32-bit premultiplied BGRA,
// rows bottom-up, owned by the image. The device brings the pixels of such a picture (it has no
// file) to the picture pass.
#pragma once

#include <vector>
#include "gi/raster/OdGiRasterImages.h"
#include "platform/gfx/Image.h"

class PixelRasterImage : public OdGiRasterImageBGRA32 {
 public:
  // `pixels`: width × height premultiplied ARGB, top row first (the graphics layer's order).
  PixelRasterImage(const std::uint32_t* pixels, std::uint32_t width, std::uint32_t height,
                   std::size_t rowPixels);
  static OdGiRasterImagePtr fromImage(const kx::gfx::Image& image);

 private:
  std::vector<OdUInt32> m_pixels;
  OdGiBgraImageData m_frame;
};
