// A raster image the device hands over with its pixels: drawn onto the picture in its turn,
// through the same device-to-surface mapping as every other primitive.
#include <algorithm>
#include <vector>
#include "app/IMGOpenDwg.h"
#include "app/OutputSurface.h"

unsigned long long CIMGOpenDwg::pictureBudget() const {
  const unsigned long long output = static_cast<unsigned long long>(std::max(OutPixWidth, 1)) *
                                    static_cast<unsigned long long>(std::max(OutPixHeight, 1));
  return std::max(4 * output, 16ull << 20);
}

void CIMGOpenDwg::drawRasterImage(const DeviceRasterImage& image) {
  // Metafile output has no raster surface: the picture is left out there.
  if (canvas.sharedGraphics == nullptr) return;
  if (image.pixels == nullptr || image.width <= 0 || image.height <= 0) return;
  notePrimitive(4);
  // Device point (x, y), y up, lies at (x + 0.5, height - y + 0.5) on the surface: a device
  // point falls in the pixel of its rounded coordinates, as the lines and fills do.
  const auto surfacePoint = [this](const DevicePoint& p) {
    return kx::gfx::PointF{p.x + 0.5, OutPixHeight - p.y + 0.5};
  };
  std::vector<kx::gfx::PointF> clip;
  clip.reserve(image.clip.size());
  for (const DevicePoint& p : image.clip) clip.push_back(surfacePoint(p));
  const kx::gfx::PixelView view{image.pixels, image.width, image.height,
                                static_cast<std::size_t>(image.width), 96.0};
  canvas.sharedGraphics->drawImageMapped(view, surfacePoint(image.topLeft),
                                         {image.right.x, -image.right.y},
                                         {image.down.x, -image.down.y}, clip);
}
