/*
 * Cuts integer polylines and closed contours to an axis-aligned box, computing in doubles and
 * rounding back to 32-bit coordinates. A polyline is cut segment by segment and the visible parts
 * are joined into runs. A contour passes through the finite sides of the box in turn, each pass
 * reading the ring the one before it left. An infinite side cuts nothing.
 */
#include "dwfimport/XamlClip.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace TD_DWF_IMPORT {

namespace {

struct XamlClipPoint {
  double x, y;
};

W2dPoint xamlClipRounded(const XamlClipPoint& p) {
  const auto round = [](double v) {
    // The clamp comes before the cast because converting a double outside the 32-bit range is
    // undefined.
    return static_cast<std::int32_t>(std::clamp(std::round(v), -2147483648.0, 2147483647.0));
  };
  return {round(p.x), round(p.y)};
}

// One side of the box: inside when the value along its axis is on the kept side of its edge.
struct XamlClipEdge {
  bool vertical;  // x = edge
  double edge;
  bool keepAbove;
  bool inside(const XamlClipPoint& p) const {
    const double v = vertical ? p.x : p.y;
    return keepAbove ? v >= edge : v <= edge;
  }
  // Needs a and b on opposite sides of the edge, which keeps vb - va from being zero. With x = 10,
  // (0,0) to (20,40) gives t = 0.5 and the point (10,20).
  XamlClipPoint cut(const XamlClipPoint& a, const XamlClipPoint& b) const {
    const double va = vertical ? a.x : a.y, vb = vertical ? b.x : b.y;
    const double t = (edge - va) / (vb - va);
    return vertical ? XamlClipPoint{edge, a.y + t * (b.y - a.y)}
                    : XamlClipPoint{a.x + t * (b.x - a.x), edge};
  }
};

std::array<XamlClipEdge, 4> xamlClipEdges(const XamlClipBox& box) {
  return {XamlClipEdge{true, box.minX, true}, XamlClipEdge{true, box.maxX, false},
          XamlClipEdge{false, box.minY, true}, XamlClipEdge{false, box.maxY, false}};
}

}  // namespace

bool XamlClipBox::unbounded() const {
  return !std::isfinite(minX) && !std::isfinite(minY) && !std::isfinite(maxX) &&
         !std::isfinite(maxY);
}

std::vector<std::vector<W2dPoint>> xamlClipPolyline(std::span<const W2dPoint> points,
                                                    const XamlClipBox& box) {
  std::vector<std::vector<W2dPoint>> runs;
  std::vector<W2dPoint> run;
  const auto flush = [&] {
    if (run.size() >= 2) runs.push_back(std::move(run));
    run.clear();
  };
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    // Liang-Barsky: the part t0..t1 of the segment inside the box.
    const XamlClipPoint a{double(points[i].x), double(points[i].y)};
    const XamlClipPoint b{double(points[i + 1].x), double(points[i + 1].y)};
    const double dx = b.x - a.x, dy = b.y - a.y;
    double t0 = 0.0, t1 = 1.0;
    bool visible = true;
    // A negative p enters through that side and raises t0; a positive p leaves and lowers t1. For
    // x from 0 to 20 and a box from 5 to 15, t0 = 0.25 and t1 = 0.75.
    for (const auto& [p, q] : {std::pair{-dx, a.x - box.minX}, std::pair{dx, box.maxX - a.x},
                              std::pair{-dy, a.y - box.minY}, std::pair{dy, box.maxY - a.y}}) {
      // Parallel to this side: there is no crossing to divide for, and a negative q means wholly
      // outside.
      if (p == 0.0) {
        if (q < 0.0) visible = false;
        continue;
      }
      const double t = q / p;
      if (p < 0.0) t0 = std::max(t0, t);
      else t1 = std::min(t1, t);
    }
    if (!visible || t0 > t1) {
      flush();
      continue;
    }
    // An uncut end reuses the input point, so it compares equal to the end of the run before it.
    const W2dPoint start = t0 == 0.0 ? points[i] : xamlClipRounded({a.x + t0 * dx, a.y + t0 * dy});
    const W2dPoint end = t1 == 1.0 ? points[i + 1] : xamlClipRounded({a.x + t1 * dx, a.y + t1 * dy});
    if (run.empty() || !(run.back() == start)) {
      flush();
      run.push_back(start);
    }
    run.push_back(end);
    if (t1 < 1.0) flush();
  }
  flush();
  return runs;
}

std::vector<W2dPoint> xamlClipContour(std::span<const W2dPoint> points, const XamlClipBox& box) {
  std::vector<XamlClipPoint> ring;
  ring.reserve(points.size());
  for (const W2dPoint& p : points) ring.push_back({double(p.x), double(p.y)});
  std::vector<XamlClipPoint> next;
  for (const XamlClipEdge& edge : xamlClipEdges(box)) {
    if (!std::isfinite(edge.edge)) continue;
    next.clear();
    for (std::size_t i = 0; i < ring.size(); ++i) {
      const XamlClipPoint& a = ring[i];
      // The index wraps so that the closing edge is cut too.
      const XamlClipPoint& b = ring[(i + 1) % ring.size()];
      const bool inA = edge.inside(a), inB = edge.inside(b);
      if (inA) next.push_back(a);
      if (inA != inB) next.push_back(edge.cut(a, b));
    }
    ring.swap(next);
    if (ring.size() < 3) return {};
  }
  std::vector<W2dPoint> out;
  out.reserve(ring.size());
  // Rounding waits until the last pass, so errors do not build up from side to side.
  for (const XamlClipPoint& p : ring) out.push_back(xamlClipRounded(p));
  return out;
}

}  // namespace TD_DWF_IMPORT
