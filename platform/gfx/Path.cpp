/*
 * Keeps all polygons' points in one array and returns each polygon as a view into it.
 */
#include "platform/gfx/Path.h"

namespace kx::gfx {

Path Path::rectangle(int x0, int y0, int x1, int y1) {
  const PointI corners[] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  return Path(corners);
}

void Path::addPolygon(std::span<const PointI> polygon) {
  starts_.push_back(points_.size());
  points_.insert(points_.end(), polygon.begin(), polygon.end());
  counts_.push_back(polygon.size());
}

// A later addPolygon may reallocate points_ and leave this view dangling.
std::span<const PointI> Path::polygon(std::size_t index) const {
  return std::span<const PointI>(points_).subspan(starts_.at(index), counts_[index]);
}

}  // namespace kx::gfx
