// A raster image the device hands over with its pixels: drawn onto the picture in its turn,
// through the same device-to-surface mapping as every other primitive (on WMF and EMF output
// as bitmap records).
#include <algorithm>
#include "app/IMGOpenDwg.h"
#include "app/MetafilePictures.h"
#include "app/OutputSurface.h"
#include "app/SurfaceWorker.h"
#include "devices/ExSurfacePainter.h"

unsigned long long CIMGOpenDwg::pictureBudget() const {
  const unsigned long long output = static_cast<unsigned long long>(std::max(OutPixWidth, 1)) *
                                    static_cast<unsigned long long>(std::max(OutPixHeight, 1));
  return std::max(4 * output, 16ull << 20);
}

void CIMGOpenDwg::drawRasterImage(const DeviceRasterImage& image) {
  if (image.pixels == nullptr || image.width <= 0 || image.height <= 0) return;
  if (canvas.sharedGraphics == nullptr) {
    if (metafileDc && MetafilePictures::drawInPlace(*metafileDc, OutPixHeight, image))
      notePrimitive(4);
    return;
  }
  notePrimitive(4);
  // The image's pixels are the device's only for this call: drawn here, once the surface has
  // everything before it.
  canvas.surfaceWorker->drain();
  ExSurfacePainter::rasterImage(*canvas.sharedGraphics, OutPixHeight, image);
}
