#pragma once

#include <cstddef>
#include <span>
#include <utility>
#include <vector>
#include "platform/gfx/Geometry.h"

namespace kx::gfx {

// Closed polygons in whole pixels, filled or clipped with the alternate (even-odd) rule:
// a pixel is inside when a ray from its centre crosses the outlines an odd number of times.
class Path {
 public:
  Path() = default;
  // A path of one polygon.
  explicit Path(std::span<const PointI> polygon) { addPolygon(polygon); }
  // The rectangle from (x0, y0) to (x1, y1), e.g. the whole picture (0, 0)-(W, H).
  static Path rectangle(int x0, int y0, int x1, int y1);

  // Adds one closed polygon; a polygon of fewer than three points encloses nothing but is kept.
  void addPolygon(std::span<const PointI> polygon);

  std::size_t polygonCount() const { return counts_.size(); }
  std::span<const PointI> polygon(std::size_t index) const;
  bool empty() const { return counts_.empty(); }

 private:
  std::vector<PointI> points_;
  std::vector<std::size_t> counts_;
  std::vector<std::size_t> starts_;  // index of each polygon's first point
};

// The clip of a surface as a value: the intersection of its paths; no path at all means the
// whole surface. Copy it to save a clip and set it back to restore it.
class ClipRegion {
 public:
  ClipRegion() = default;
  static ClipRegion whole() { return {}; }

  void intersect(Path path) { paths_.push_back(std::move(path)); }
  bool isWhole() const { return paths_.empty(); }
  const std::vector<Path>& paths() const { return paths_; }

 private:
  std::vector<Path> paths_;
};

}  // namespace kx::gfx
