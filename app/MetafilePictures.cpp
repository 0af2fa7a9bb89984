/*
 * Both entry points work out the area a picture covers, cut it to a box of whole pixels on the
 * page, draw on a tile of that size and copy the tile in at the box's corner. The same corner is
 * subtracted before drawing and given back to drawPixels, so the two must stay in step. Every
 * false return comes before the metafile is written to.
 */
#include "app/MetafilePictures.h"
#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <vector>
#include "devices/ExSurfacePainter.h"
#include "platform/gfx/RasterSurface.h"

namespace MetafilePictures {
namespace {

// Whole metafile pixels [left, right) × [top, bottom).
struct PixelBox {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// The pixels of the box (x0, y0)-(x1, y1) that lie on the page; nothing when none do.
std::optional<PixelBox> boxOnPage(double x0, double y0, double x1, double y1,
                                  const kx::gfx::Metafile& metafile) {
  // Converting NaN to int is undefined, and clamp would let it through.
  if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1))
    return std::nullopt;
  const auto limited = [](double v, int high) {
    // Limited while still a double: a value beyond int's range must not reach the cast.
    return static_cast<int>(std::clamp(v, 0.0, static_cast<double>(high)));
  };
  // Rounded outwards, with a spare pixel right and below: on a page 100 wide, 10.3 to 20.2 gives
  // left 10 and right 22, while an end at 99.5 is cut to 100.
  const PixelBox box{limited(std::floor(x0), metafile.width()),
                     limited(std::floor(y0), metafile.height()),
                     limited(std::ceil(x1) + 1.0, metafile.width()),
                     limited(std::ceil(y1) + 1.0, metafile.height())};
  if (box.right <= box.left || box.bottom <= box.top) return std::nullopt;
  return box;
}

// A transparent raster of the box, to draw the picture on before it goes into the metafile.
kx::gfx::RasterSurface tileOf(const PixelBox& box, const kx::gfx::Metafile& metafile) {
  return kx::gfx::RasterSurface(box.right - box.left, box.bottom - box.top, metafile.dpi(),
                                0x00000000);
}

}  // namespace

bool drawInPlace(kx::gfx::Metafile& metafile, int pictureHeight, const DeviceRasterImage& image) {
  if (image.pixels == nullptr || image.width <= 0 || image.height <= 0) return false;
  // The page area the picture can cover: its parallelogram, narrowed to its clip.
  const DevicePoint& o = image.topLeft;
  const double w = image.width, h = image.height;
  // right and down are steps per image pixel: 200 pixels at a step of 0.5 span 100.
  const DevicePoint across{image.right.x * w, image.right.y * w, 0.0};
  const DevicePoint down{image.down.x * h, image.down.y * h, 0.0};
  const std::vector<DevicePoint> corners = {o,
                                            {o.x + across.x, o.y + across.y, 0.0},
                                            {o.x + down.x, o.y + down.y, 0.0},
                                            {o.x + across.x + down.x, o.y + across.y + down.y, 0.0}};
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  const auto bound = [&](std::span<const DevicePoint> points) {
    // Starts inside out so that the first point sets all four bounds. Subtracting from
    // pictureHeight makes the highest device y the top.
    x0 = y0 = HUGE_VAL, x1 = y1 = -HUGE_VAL;
    for (const DevicePoint& p : points) {
      x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
      y0 = std::min(y0, pictureHeight - p.y), y1 = std::max(y1, pictureHeight - p.y);
    }
  };
  bound(corners);
  // Two points or fewer enclose no area, so they don't narrow the bounds.
  if (image.clip.size() > 2) {
    // Saved because bound overwrites all four.
    const double cx0 = x0, cy0 = y0, cx1 = x1, cy1 = y1;
    bound(image.clip);
    x0 = std::max(x0, cx0), y0 = std::max(y0, cy0), x1 = std::min(x1, cx1), y1 = std::min(y1, cy1);
  }
  const std::optional<PixelBox> box = boxOnPage(x0, y0, x1, y1, metafile);
  if (!box) return false;
  kx::gfx::RasterSurface tile = tileOf(*box, metafile);
  // Device points moved so that the tile's own device-to-surface mapping puts them where the
  // page's would, less the tile's corner.
  const double dx = -box->left, dy = double(tile.height() - pictureHeight + box->top);
  // With pictureHeight 1000, box top 300 and tile height 50, dy is -650: device y 680, page row
  // 320, becomes 30, which is tile row 20, or 320 - 300.
  const auto moved = [dx, dy](DevicePoint p) { return DevicePoint{p.x + dx, p.y + dy, p.z}; };
  std::vector<DevicePoint> clip;
  for (const DevicePoint& p : image.clip) clip.push_back(moved(p));
  // Only the position and clip change; a shift leaves the steps and size as they were.
  DeviceRasterImage onTile = image;
  onTile.topLeft = moved(image.topLeft);
  onTile.clip = clip;
  ExSurfacePainter::rasterImage(tile, tile.height(), onTile);
  metafile.drawPixels(tile.pixels(), {box->left, box->top});
  return true;
}

bool drawScaled(kx::gfx::Metafile& metafile, const kx::gfx::Image& image,
                const kx::gfx::RectF& destination) {
  if (image.empty()) return false;
  const std::optional<PixelBox> box =
      boxOnPage(destination.x, destination.y, destination.x + destination.width,
                destination.y + destination.height, metafile);
  if (!box) return false;
  kx::gfx::RasterSurface tile = tileOf(*box, metafile);
  // The full destination size is kept even when the box was cut, so the scale holds: x -30 and
  // width 100 give a tile 71 wide, with the picture starting 30 pixels left of it.
  tile.drawImage(image, {destination.x - box->left, destination.y - box->top, destination.width,
                         destination.height});
  metafile.drawPixels(tile.pixels(), {box->left, box->top});
  return true;
}

}  // namespace MetafilePictures
