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
inline bool visibleSteps(std::int64_t u0, std::int64_t su, Wide du, int limit, Wide& first,
                         Wide& last) {
  first = 0;
  last = du;
  if (su > 0) {
    first = std::max<Wide>(first, -Wide{u0});
    last = std::min<Wide>(last, Wide{limit - 1} - u0);
  } else {
    first = std::max<Wide>(first, Wide{u0} - (limit - 1));
    last = std::min<Wide>(last, Wide{u0});
  }
  return first <= last;
}

}  // namespace thinline

template <typename Visit>
void forEachThinLinePixel(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1,
                          int width, int height, Visit visit) {
  using thinline::Wide;
  const bool steep = (y1 > y0 ? y1 - y0 : y0 - y1) > (x1 > x0 ? x1 - x0 : x0 - x1);
  // Walk along the major axis u and compute the minor axis v; swap back when visiting.
  const std::int64_t u0 = steep ? y0 : x0, v0 = steep ? x0 : y0;
  const std::int64_t u1 = steep ? y1 : x1, v1 = steep ? x1 : y1;
  const int uLimit = steep ? height : width, vLimit = steep ? width : height;
  const std::int64_t su = u1 >= u0 ? 1 : -1, sv = v1 >= v0 ? 1 : -1;
  const Wide du = su * Wide{u1 - u0}, dv = sv * Wide{v1 - v0};
  Wide first = 0, last = 0;
  if (!thinline::visibleSteps(u0, su, du, uLimit, first, last)) return;

  // The minor offset at step i is floor((2·i·dv + du) / (2·du)); computed exactly at the
  // first visible step, then carried forward Bresenham-style (it grows by at most one a step,
  // as dv <= du).
  // Past the first step everything fits in 64 bits: the end points are 32-bit or near it.
  const auto twoDu = static_cast<std::int64_t>(2 * du), twoDv = static_cast<std::int64_t>(2 * dv);
  std::int64_t offset = 0, remainder = 0;
  if (du != 0) {
    // Lines on a picture span less than 2^31 pixels along both axes, so the first offset needs
    // no 128-bit division (2·i·dv + du < 2^63); far longer ones take the wide one.
    constexpr Wide kNarrow = Wide{1} << 31;
    if (du < kNarrow && dv < kNarrow) {
      const std::int64_t numerator =
          2 * static_cast<std::int64_t>(first) * static_cast<std::int64_t>(dv) +
          static_cast<std::int64_t>(du);
      offset = numerator / twoDu;
      remainder = numerator % twoDu;
    } else {
      const Wide numerator = 2 * first * dv + du;
      offset = static_cast<std::int64_t>(numerator / twoDu);
      remainder = static_cast<std::int64_t>(numerator % twoDu);
    }
  }
  const auto firstStep = static_cast<std::int64_t>(first),
             lastStep = static_cast<std::int64_t>(last);
  for (std::int64_t i = firstStep; i <= lastStep; ++i) {
    const std::int64_t v = v0 + sv * offset;
    if (v >= 0 && v < vLimit) {
      const auto u = static_cast<int>(u0 + su * i);
      if (steep)
        visit(static_cast<int>(v), u);
      else
        visit(u, static_cast<int>(v));
    }
    remainder += twoDv;
    if (du != 0 && remainder >= twoDu) {
      remainder -= twoDu;
      ++offset;
    }
  }
}

}  // namespace kx::gfx::detail
