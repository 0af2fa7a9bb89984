/*
 * Copies a top-down picture into a bottom-up raster image that owns its pixels, so the source need
 * not outlive the constructor.
 */
#include "app/PixelRasterImage.h"

#include <algorithm>
#include "platform/kernel/OdRxObjectImpl.h"

PixelRasterImage::PixelRasterImage(const std::uint32_t* pixels, std::uint32_t width,
                                   std::uint32_t height, std::size_t rowPixels)
    : OdGiRasterImageBGRA32(&m_frame, 0), m_pixels(std::size_t(width) * height) {
  // With height 3, row 0 takes source row 2. rowPixels is the source's stride; the copy is packed
  // at width.
  for (std::size_t row = 0; row < height; ++row)
    std::copy_n(pixels + (height - 1 - row) * rowPixels, width, m_pixels.begin() + std::ptrdiff_t(row * width));
  m_frame.pixels = m_pixels.data();
  m_frame.width = width;
  m_frame.height = height;
}

OdGiRasterImagePtr PixelRasterImage::fromImage(const kx::gfx::Image& image) {
  return OdGiRasterImagePtr(
      static_cast<OdGiRasterImage*>(new OdRxObjectImpl<PixelRasterImage>(
          image.pixels().data(), std::uint32_t(image.width()), std::uint32_t(image.height()),
          std::size_t(image.width()))),
      kOdRxObjAttach);
}
