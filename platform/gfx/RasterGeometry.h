#pragma once

// Internal to the graphics layer: the integer and clipping arithmetic under the raster surface,
// kept apart from Cairo so that it can be reasoned about (and tested) on its own.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kx::gfx::detail {

struct PointD {
  double x = 0.0;
  double y = 0.0;
};

// Calls visit(x, y) for each pixel of a one-pixel line from pixel (x0, y0) to pixel (x1, y1),
// both ends included, that lies on a surface of width × height. Along the longer axis every
// pixel is visited once; the other coordinate is the line's value there rounded half away from
// the start. Only the part on the surface is walked, so far-away end points cost nothing.
template <typename Visit>
void forEachThinLinePixel(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
                          int width, int height, Visit visit);

// Cuts the segment to the box [minX, maxX] × [minY, maxY]; none when it misses.
std::optional<std::pair<PointD, PointD>> clipSegment(PointD a, PointD b, double minX, double minY,
                                                     double maxX, double maxY);

// Cuts a closed polygon to the box (Sutherland–Hodgman). Points inside the box keep their
// winding number, so even-odd filling inside the box is unchanged.
std::vector<PointD> clipPolygon(std::span<const PointD> polygon, double minX, double minY,
                                double maxX, double maxY);

namespace thinline {

__extension__ typedef __int128 Wide;

// Steps i (along the major axis) for which the major coordinate u0 + su*i lies in [0, limit).
template <typename Int>
bool visibleSteps(std::int64_t u0, std::int64_t su, Int du, int limit, Int& first, Int& last) {
  first = 0;
  last = du;
  if (su > 0) {
    first = std::max<Int>(first, -Int{u0});
    last = std::min<Int>(last, Int{limit - 1} - u0);
  } else {
    first = std::max<Int>(first, Int{u0} - (limit - 1));
    last = std::min<Int>(last, Int{u0});
  }
  return first <= last;
}

// The walk's start along the major axis u: the visible steps, and the minor offset with its
// Bresenham remainder at the first of them.
struct Start {
  std::int64_t firstStep = 0, lastStep = 0, offset = 0, remainder = 0, twoDu = 0, twoDv = 0;
};

// `Int` holds the lengths and the first offset's numerator: 64 bits when the end points lie
// within ±2^30 (2·i·dv + du stays below 2^63 and no 128-bit division is made), else 128.
template <typename Int>
bool startWalk(std::int64_t u0, std::int64_t v0, std::int64_t u1, std::int64_t v1, std::int64_t su,
               std::int64_t sv, int uLimit, Start& start) {
  const Int du = su * (Int{u1} - u0), dv = sv * (Int{v1} - v0);
  Int first = 0, last = 0;
  if (!visibleSteps<Int>(u0, su, du, uLimit, first, last)) return false;
  // The minor offset at step i is floor((2·i·dv + du) / (2·du)); computed exactly at the
  // first visible step, then carried forward Bresenham-style (it grows by at most one a step,
  // as dv <= du). Past the first step everything fits in 64 bits: the end points are 32-bit
  // or near it.
  start.twoDu = static_cast<std::int64_t>(2 * du);
  start.twoDv = static_cast<std::int64_t>(2 * dv);
  if (du != 0) {
    const Int numerator = 2 * first * dv + du;
    start.offset = static_cast<std::int64_t>(numerator / (2 * du));
    start.remainder = static_cast<std::int64_t>(numerator % (2 * du));
  }
  start.firstStep = static_cast<std::int64_t>(first);
  start.lastStep = static_cast<std::int64_t>(last);
  return true;
}

}  // namespace thinline

template <typename Visit>
void forEachThinLinePixel(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
                          int width, int height, Visit visit) {
  const bool steep = (y1 > y0 ? y1 - y0 : y0 - y1) > (x1 > x0 ? x1 - x0 : x0 - x1);
  // Walk along the major axis u and compute the minor axis v; swap back when visiting.
  const std::int64_t u0 = steep ? y0 : x0, v0 = steep ? x0 : y0;
  const std::int64_t u1 = steep ? y1 : x1, v1 = steep ? x1 : y1;
  const int uLimit = steep ? height : width, vLimit = steep ? width : height;
  const std::int64_t su = u1 >= u0 ? 1 : -1, sv = v1 >= v0 ? 1 : -1;
  // A line with both ends on the surface (nearly every one): every step is visible and the
  // first offset is floor(du / 2du) = 0 with du left over, so nothing needs cutting or dividing.
  const auto onSurface = [](std::int64_t c, int limit) { return c >= 0 && c < limit; };
  if (onSurface(x0, width) && onSurface(x1, width) && onSurface(y0, height) &&
      onSurface(y1, height)) {
    const std::int64_t du = su * (u1 - u0), twoDu = 2 * du, twoDv = 2 * sv * (v1 - v0);
    std::int64_t offset = 0, remainder = du;
    for (std::int64_t i = 0; i <= du; ++i) {
      const auto u = static_cast<int>(u0 + su * i), v = static_cast<int>(v0 + sv * offset);
      if (steep)
        visit(v, u);
      else
        visit(u, v);
      remainder += twoDv;
      if (twoDu != 0 && remainder >= twoDu) {
        remainder -= twoDu;
        ++offset;
      }
    }
    return;
  }
  constexpr std::int64_t kNarrow = std::int64_t{1} << 30;
  const auto narrow = [](std::int64_t c) { return c > -kNarrow && c < kNarrow; };
  thinline::Start start;
  const bool visible =
      narrow(x0) && narrow(y0) && narrow(x1) && narrow(y1)
          ? thinline::startWalk<std::int64_t>(u0, v0, u1, v1, su, sv, uLimit, start)
          : thinline::startWalk<thinline::Wide>(u0, v0, u1, v1, su, sv, uLimit, start);
  if (!visible) return;
  std::int64_t offset = start.offset, remainder = start.remainder;
  for (std::int64_t i = start.firstStep; i <= start.lastStep; ++i) {
    const std::int64_t v = v0 + sv * offset;
    if (v >= 0 && v < vLimit) {
      const auto u = static_cast<int>(u0 + su * i);
      if (steep)
        visit(static_cast<int>(v), u);
      else
        visit(u, static_cast<int>(v));
    }
    remainder += start.twoDv;
    if (start.twoDu != 0 && remainder >= start.twoDu) {
      remainder -= start.twoDu;
      ++offset;
    }
  }
}

}  // namespace kx::gfx::detail
