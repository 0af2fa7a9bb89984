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

}  // namespace kx::gfx
