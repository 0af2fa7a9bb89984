// The pixels of an aliased triangle fill, row by row: what Cairo's fill of one triangle with
// whole-pixel corners covers, worked out without it. Cairo samples each row 127/256 of a pixel
// below its top, finds each edge's crossing there in 24.8 fixed point (rounded down), rounds
// each crossing to a pixel boundary (half a pixel less 1/256 added, then rounded down) and
// covers the pixels between the two. (One Cairo fill of many triangles is not the same: it
// closes a one-pixel gap between the parts of a row that the triangles filled apart leave.)
#pragma once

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

}  // namespace kx::gfx
