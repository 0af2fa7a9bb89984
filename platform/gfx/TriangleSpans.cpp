#include "platform/gfx/TriangleSpans.h"
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace kx::gfx {

namespace {

std::int64_t floorDivision(std::int64_t numerator, std::int64_t denominator) {
  std::int64_t quotient = numerator / denominator;
  if (numerator % denominator != 0 && (numerator < 0) != (denominator < 0)) --quotient;
  return quotient;
}

// The crossing of edge p -> q (p above q) with row y's sample line, in 1/256 pixel.
std::int64_t crossing(PointI p, PointI q, std::int64_t y) {
  const std::int64_t down = (y - p.y) * 256 + 127;
  return std::int64_t{p.x} * 256 +
         floorDivision(down * (std::int64_t{q.x} - p.x), std::int64_t{q.y} - p.y);
}

// The pixel boundary a crossing rounds to.
std::int64_t boundaryOf(std::int64_t fixed) { return (fixed + 127) >> 8; }

void appendClipped(std::int64_t y, std::int64_t x0, std::int64_t x1, int width,
                   std::vector<PixelRowSpan>& spans) {
  x0 = std::max<std::int64_t>(x0, 0);
  x1 = std::min<std::int64_t>(x1, width);
  if (x0 < x1) spans.push_back({static_cast<int>(y), static_cast<int>(x0), static_cast<int>(x1)});
}

}  // namespace

bool withinTriangleSpanLimit(std::span<const PointI> corners) {
  return std::all_of(corners.begin(), corners.end(), [](PointI p) {
    return std::abs(std::int64_t{p.x}) <= kTriangleSpanCoordinateLimit &&
           std::abs(std::int64_t{p.y}) <= kTriangleSpanCoordinateLimit;
  });
}

void appendTriangleSpans(PointI a, PointI b, PointI c, int width, int height,
                         std::vector<PixelRowSpan>& spans) {
  if (a.y > b.y) std::swap(a, b);
  if (b.y > c.y) std::swap(b, c);
  if (a.y > b.y) std::swap(a, b);
  // Row y is sampled between y and y + 1: the rows from a's to the one above c's.
  const std::int64_t first = std::max<std::int64_t>(a.y, 0);
  const std::int64_t end = std::min<std::int64_t>(c.y, height);
  for (std::int64_t y = first; y < end; ++y) {
    const std::int64_t longSide = crossing(a, c, y);
    const std::int64_t shortSide = y < b.y ? crossing(a, b, y) : crossing(b, c, y);
    appendClipped(y, boundaryOf(std::min(longSide, shortSide)),
                  boundaryOf(std::max(longSide, shortSide)), width, spans);
  }
}

void appendPolygonSpans(std::span<const PointI> polygon, int width, int height,
                        std::vector<PixelRowSpan>& spans, PolygonSpanRoom& room) {
  std::vector<PolygonSpanRoom::Edge>& edges = room.edges;
  edges.clear();
  // An outline of level and upright edges alone Cairo fills as boxes, exactly its inside: no
  // gap is closed.
  bool rectilinear = true;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    PointI p = polygon[i], q = polygon[(i + 1) % polygon.size()];
    rectilinear = rectilinear && (p.x == q.x || p.y == q.y);
    if (p.y == q.y) continue;  // a level edge crosses no sample line
    if (p.y > q.y) std::swap(p, q);
    edges.push_back({p, q});
  }
  if (edges.empty()) return;
  std::sort(edges.begin(), edges.end(),
            [](const PolygonSpanRoom::Edge& l, const PolygonSpanRoom::Edge& r) {
              return l.top.y < r.top.y;
            });
  std::vector<PolygonSpanRoom::Edge>& active = room.active;
  std::vector<std::int64_t>& crossings = room.crossings;
  active.clear();
  std::size_t next = 0;
  for (std::int64_t y = std::max(edges.front().top.y, 0); y < height;) {
    // An edge crosses the rows from its top's to the one above its bottom's.
    if (active.empty()) {
      if (next == edges.size()) break;
      y = std::max<std::int64_t>(y, edges[next].top.y);
    }
    while (next < edges.size() && edges[next].top.y <= y) active.push_back(edges[next++]);
    crossings.clear();
    for (std::size_t k = 0; k < active.size();) {
      if (active[k].bottom.y <= y) {
        active[k] = active.back();
        active.pop_back();
        continue;
      }
      crossings.push_back(boundaryOf(crossing(active[k].top, active[k].bottom, y)));
      ++k;
    }
    std::sort(crossings.begin(), crossings.end());
    std::int64_t start = 0;
    bool inside = false;
    for (std::size_t k = 0; k < crossings.size(); ++k) {
      if (k % 2 == 0) {
        if (!inside) start = crossings[k];
        inside = true;
        continue;
      }
      // On through a gap of one pixel or none to the next part.
      if (k + 1 < crossings.size() && crossings[k + 1] <= crossings[k] + (rectilinear ? 0 : 1))
        continue;
      appendClipped(y, start, crossings[k], width, spans);
      inside = false;
    }
    ++y;
  }
}

}  // namespace kx::gfx
