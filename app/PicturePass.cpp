// The pictures of raster images that only name their file, drawn from their files on top of the
// vector drawing once the render is done (pictures with pixels are drawn in place by the device).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include "app/ConsoleCapture.h"
#include "app/IMGOpenDwg.h"
#include "app/MetafilePictures.h"
#include "app/OutputSurface.h"
#include "app/PictureFiles.h"
#include "app/SurfaceWorker.h"
#include "devices/ExSurfacePainter.h"
#include "platform/gfx/DecodedPicture.h"
#include "platform/gfx/GfxError.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/PictureReduction.h"
#include "platform/kernel/OdMemoryBudget.h"

void CIMGOpenDwg::notePicture(const COleDataCentent& item) { oleItems.push_back(item); }

namespace {

// The device rectangle of a noted picture, y turned down; nothing when it has no area.
std::optional<kx::gfx::RectF> pictureDestination(const COleDataCentent& item, double pictureHeight) {
  const double x1 = std::trunc(item.corner1.x + 0.5);
  const double x2 = std::trunc(item.corner2.x + 0.5);
  const double y1 = pictureHeight - std::trunc(item.corner1.y + 0.5);
  const double y2 = pictureHeight - std::trunc(item.corner2.y + 0.5);
  if (!std::isfinite(x1) || !std::isfinite(x2) || !std::isfinite(y1) || !std::isfinite(y2))
    return std::nullopt;
  const kx::gfx::RectF destination{std::min(x1, x2), std::min(y1, y2), std::fabs(x2 - x1),
                                   std::fabs(y2 - y1)};
  if (destination.width <= 0.0 || destination.height <= 0.0) return std::nullopt;
  return destination;
}

// A mapped picture on its parallelogram, inside its clip, as the device places a picture it has
// the pixels of.
DeviceRasterImage mappedPlacement(const COleDataCentent& item, const kx::gfx::Image& image) {
  DeviceRasterImage placed;
  placed.pixels = image.pixels().data();
  placed.width = image.width();
  placed.height = image.height();
  placed.topLeft = item.upperLeft;
  placed.right = {item.across.x / image.width(), item.across.y / image.width(), 0.0};
  placed.down = {item.down.x / image.height(), item.down.y / image.height(), 0.0};
  placed.clip = item.clip;
  return placed;
}

}  // namespace

void CIMGOpenDwg::drawCollectedPictures(const std::string& drawingFolder) {
  // Raster output draws on its surface, metafile output as bitmap records.
  if (canvas.sharedGraphics == nullptr && !metafileDc) return;
  // The pictures go on top of everything the render handed to the surface's worker.
  if (canvas.surfaceWorker != nullptr) canvas.surfaceWorker->drain();
  // One decoded copy per picture file, however many pictures name it and in whatever order,
  // its pixels asked of the conversion's memory budget before they are decoded.
  struct PassPicture {
    std::optional<kx::gfx::Image> image;
    OdMemoryClaim memory;
  };
  std::map<std::string, PassPicture> decoded;
  OdDbNamedFileFolders allowed = services.pictureFolders(nullptr);
  allowed.allowDrawingFolders(drawingFolder);
  for (const COleDataCentent& item : oleItems) {
    if (item.filePath.empty()) continue;
    std::string refused;
    const std::string file = findPictureFile(item.filePath, drawingFolder, &refused, &allowed);
    if (!refused.empty()) {
      const std::size_t colon = refused.rfind(": ");
      services.fileRefused(OdString::fromUtf8(refused.substr(0, colon)),
                           OdString::fromUtf8(refused.substr(colon + 2)));
    }
    if (file.empty()) {
      omissions_.imageNotFound(item.filePath);
      continue;
    }
    const std::optional<kx::gfx::RectF> destination = pictureDestination(item, OutPixHeight);
    if (!destination) continue;
    const auto [known, fresh] = decoded.try_emplace(file);
    if (fresh) {
      PassPicture& picture = known->second;
      try {
        long long width = 0, height = 0;
        kx::gfx::readPictureSize(file, width, height);
        // A picture larger than the budget comes reduced to it, and holds as many pixels.
        const kx::gfx::PictureSize held =
            kx::gfx::reducedPictureSize(width, height, pictureBudget());
        const std::uint64_t pixels =
            std::uint64_t(std::max(held.width, 0)) * std::uint64_t(std::max(held.height, 0));
        if (pixels <= pictureBudget() && !picture.memory.grow(pixels * 4))
          throw kx::gfx::GfxError("the picture needs more memory than the conversion's budget of " +
                                  std::to_string(picture.memory.limit() >> 20) + " MB leaves");
        picture.image = kx::gfx::loadImage(file, pictureBudget());
      } catch (const kx::gfx::GfxError& error) {
        // A picture that cannot be read leaves its area showing the drawing alone.
        printConversionError("kestrix: picture " + file + " not drawn: " + error.what());
        omissions_.imageNotReadable(file);
      }
    }
    const std::optional<kx::gfx::Image>& loaded = known->second.image;
    if (!loaded) continue;
    if (item.mapped) {
      if (loaded->empty()) continue;
      const DeviceRasterImage placed = mappedPlacement(item, *loaded);
      if (canvas.sharedGraphics != nullptr) {
        ExSurfacePainter::rasterImage(*canvas.sharedGraphics, OutPixHeight, placed);
        ++primitivesDrawn_;
      } else if (MetafilePictures::drawInPlace(*metafileDc, OutPixHeight, placed)) {
        ++primitivesDrawn_;
      }
    } else if (canvas.sharedGraphics != nullptr) {
      canvas.sharedGraphics->drawImage(*loaded, *destination);
      ++primitivesDrawn_;
    } else if (MetafilePictures::drawScaled(*metafileDc, *loaded, *destination)) {
      ++primitivesDrawn_;
    }
  }
}
