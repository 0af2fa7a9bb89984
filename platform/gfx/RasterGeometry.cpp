#include "platform/gfx/RasterGeometry.h"
#include <algorithm>

namespace kx::gfx::detail {
std::optional<std::pair<PointD, PointD>> clipSegment(PointD a, PointD b, double minX, double minY,
                                                     double maxX, double maxY) {
  // Cohen–Sutherland: a point moved onto a side takes that side's coordinate exactly and
  // only the other one is interpolated, so a long axis-parallel line stays on its row.
  enum : unsigned { kLeft = 1, kRight = 2, kTop = 4, kBottom = 8 };
  const auto outside = [&](PointD p) {
    return (p.x < minX   ? kLeft
            : p.x > maxX ? kRight
                         : 0u) |
           (p.y < minY   ? kTop
            : p.y > maxY ? kBottom
                         : 0u);
  };
  unsigned codeA = outside(a), codeB = outside(b);
  for (int round = 0; round < 8; ++round) {
    if ((codeA | codeB) == 0) return std::make_pair(a, b);
    if ((codeA & codeB) != 0) return std::nullopt;
    const bool moveA = codeA != 0;
    PointD& p = moveA ? a : b;
    const PointD& q = moveA ? b : a;
    const unsigned code = moveA ? codeA : codeB;
    if (code & (kLeft | kRight)) {
      const double x = (code & kLeft) ? minX : maxX;
      p = PointD{x, p.y + (q.y - p.y) * ((x - p.x) / (q.x - p.x))};
    } else {
      const double y = (code & kTop) ? minY : maxY;
      p = PointD{p.x + (q.x - p.x) * ((y - p.y) / (q.y - p.y)), y};
    }
    (moveA ? codeA : codeB) = outside(p);
  }
  // Rounding can leave a point a hair outside after every side was tried.
  if ((codeA | codeB) == 0) return std::make_pair(a, b);
  return std::nullopt;
}

std::vector<PointD> clipPolygon(std::span<const PointD> polygon, double minX, double minY,
                                double maxX, double maxY) {
  std::vector<PointD> current(polygon.begin(), polygon.end());
  // One pass per side: keep what is inside, add the crossing points on the side.
  const auto pass = [&current](auto inside, auto cross) {
    std::vector<PointD> next;
    if (current.empty()) return;
    PointD previous = current.back();
    bool previousInside = inside(previous);
    for (const PointD& point : current) {
      const bool pointInside = inside(point);
      if (pointInside != previousInside) next.push_back(cross(previous, point));
      if (pointInside) next.push_back(point);
      previous = point;
      previousInside = pointInside;
    }
    current.swap(next);
  };
  const auto atX = [](double x) {
    return [x](PointD a, PointD b) {
      return PointD{x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)};
    };
  };
  const auto atY = [](double y) {
    return [y](PointD a, PointD b) {
      return PointD{a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y};
    };
  };
  pass([minX](PointD p) { return p.x >= minX; }, atX(minX));
  pass([maxX](PointD p) { return p.x <= maxX; }, atX(maxX));
  pass([minY](PointD p) { return p.y >= minY; }, atY(minY));
  pass([maxY](PointD p) { return p.y <= maxY; }, atY(maxY));
  return current;
}

}  // namespace kx::gfx::detail
