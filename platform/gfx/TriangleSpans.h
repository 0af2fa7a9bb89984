// The pixels of aliased fills, row by row: what Cairo's fill of one triangle, or of one polygon
// lying on the surface, with whole-pixel corners covers, worked out without it. Cairo samples
// each row 127/256 of a pixel below its top, finds each edge's crossing there in 24.8 fixed
// point (rounded down) and rounds each crossing to a pixel boundary (half a pixel less 1/256
// added, then rounded down); the row is inside from an odd crossing to the next even one (the
// alternate rule), and where the inside ends and the next part begins at most one pixel further
// on, the row goes on through that pixel (not in an outline of level and upright edges alone,
// which Cairo fills as boxes, exactly its inside). One Cairo fill of many triangles is therefore
// not the same as the triangles filled one by one. A polygon with corners off the surface is
// cut by Cairo first, which these spans do not follow.
#pragma once

#include <cstdint>
#include <span>
#include <vector>
#include "platform/gfx/Geometry.h"

namespace kx::gfx {

// Pixels [x0, x1) of row y.
struct PixelRowSpan {
  int y = 0;
  int x0 = 0;
  int x1 = 0;
};

// Corners within this many pixels of the origin keep the arithmetic in 64 bits.
inline constexpr int kTriangleSpanCoordinateLimit = 1 << 20;

// Whether every corner lies within kTriangleSpanCoordinateLimit of the origin.
bool withinTriangleSpanLimit(std::span<const PointI> corners);

// Appends the spans of the triangle's pixels on a surface of `width` x `height` (the part on
// it, one span a row at most). Corners on one line cover nothing. The corners must lie within
// kTriangleSpanCoordinateLimit of the origin.
void appendTriangleSpans(PointI a, PointI b, PointI c, int width, int height,
                         std::vector<PixelRowSpan>& spans);

// Room appendPolygonSpans works in, kept from one call to the next.
struct PolygonSpanRoom {
  struct Edge {
    PointI top;
    PointI bottom;
  };
  std::vector<Edge> edges;   // by their top row
  std::vector<Edge> active;  // those the row crosses
  std::vector<std::int64_t> crossings;
};

// Appends the spans of the polygon's pixels (one closed outline, the alternate rule) on a
// surface of `width` x `height`, each row's from left to right. Every corner must lie on the
// surface, 0 to `width` across and 0 to `height` down.
void appendPolygonSpans(std::span<const PointI> polygon, int width, int height,
                        std::vector<PixelRowSpan>& spans, PolygonSpanRoom& room);

}  // namespace kx::gfx
