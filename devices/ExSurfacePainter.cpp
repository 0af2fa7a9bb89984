#include "devices/ExSurfacePainter.h"
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include "platform/kernel/OdStackRoom.h"
#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#endif

using kx::gfx::PointF;
using kx::gfx::PointI;

namespace ExSurfacePainter {

namespace {
// A coordinate outside the int range: saturated, or refused when it is not finite.
[[gnu::noinline]] int truncatedPixelOutside(double v) {
  if (!std::isfinite(v)) throw PointNotFinite();
  return truncatedPixel(v);
}

// Every point of every line passes here: the common case, a coordinate well inside the int
// range, is answered before the tests for NaN and the limits (which it fails anyway).
inline int truncatedPixelInRange(double v) {
#if defined(__SSE2__) && defined(__x86_64__)
  // The processor's truncation answers the int minimum for anything it cannot hold (and NaN):
  // only then are the limits asked, so a coordinate in range costs one conversion.
  const int truncated = _mm_cvttsd_si32(_mm_set_sd(v));
  return truncated != std::numeric_limits<int>::min() ? truncated : truncatedPixelOutside(v);
#else
  if (v > static_cast<double>(std::numeric_limits<int>::min()) &&
      v < static_cast<double>(std::numeric_limits<int>::max()))
    return static_cast<int>(v);
  return truncatedPixelOutside(v);
#endif
}

// surfacePixel for the point loops of this file, inlined there.
inline PointI surfacePixelInline(int height, const DevicePoint& p) {
  return {truncatedPixelInRange(p.x + 0.5), truncatedPixelInRange(height - p.y + 0.5)};
}
#if defined(__SSE2__) && defined(__x86_64__)
// surfacePixelInline with both coordinates in one register: x + 0 + 0.5 and
// height + -y + 0.5 are x + 0.5 and height - y + 0.5 to the last bit (adding a zero changes
// nothing but a negative zero's sign, which the half then drops; subtracting is adding the
// negated value), and the processor truncates both at once. A coordinate it cannot hold comes
// back as the int minimum, as it does one at a time: then the point is worked out one
// coordinate at a time.
struct PixelLanes {
  __m128d flipY, offset, half;
  explicit PixelLanes(int height)
      : flipY(_mm_set_pd(-0.0, 0.0)),
        offset(_mm_set_pd(double(height), 0.0)),
        half(_mm_set1_pd(0.5)) {}
  [[gnu::always_inline]] PointI operator()(int height, const DevicePoint& p) const {
    return pointOf(bits(height, p));
  }
  // The pixel as the 64 bits of a PointI, x in the low half: compared and stored in one go.
  [[gnu::always_inline]] std::uint64_t bits(int height, const DevicePoint& p) const {
    const __m128d at = _mm_add_pd(_mm_add_pd(_mm_xor_pd(_mm_loadu_pd(&p.x), flipY), offset), half);
    const __m128i pixel = _mm_cvttpd_epi32(at);
    const __m128i outside = _mm_cmpeq_epi32(pixel, _mm_set1_epi32(std::numeric_limits<int>::min()));
    if ((_mm_movemask_epi8(outside) & 0xFF) != 0) return bitsOf(surfacePixelInline(height, p));
    return static_cast<std::uint64_t>(_mm_cvtsi128_si64(pixel));
  }
  static std::uint64_t bitsOf(PointI p) {
    return std::uint64_t{static_cast<std::uint32_t>(p.x)} |
           std::uint64_t{static_cast<std::uint32_t>(p.y)} << 32;
  }
  static PointI pointOf(std::uint64_t bits) {
    return {static_cast<std::int32_t>(static_cast<std::uint32_t>(bits)),
            static_cast<std::int32_t>(static_cast<std::uint32_t>(bits >> 32))};
  }
};
#endif

// The pixels where the line changes pixel, written from `steps` on; answers how many. Every
// point of every stroke passes here (the last pixel is kept in hand, not read back).
#if defined(__SSE2__) && defined(__x86_64__)
[[gnu::always_inline]] inline std::size_t changedSurfacePixels(const PixelLanes& lanes, int height,
                                                               std::span<const DevicePoint> points,
                                                               PointI* steps) {
  std::size_t count = 1;
  std::uint64_t last = lanes.bits(height, points[0]);
  std::construct_at(steps, PixelLanes::pointOf(last));
  for (std::size_t i = 1; i < points.size(); ++i) {
    const std::uint64_t next = lanes.bits(height, points[i]);
    if (next != last) {
      std::construct_at(steps + count++, PixelLanes::pointOf(next));
      last = next;
    }
  }
  return count;
}
#endif

[[gnu::always_inline]] inline std::size_t changedSurfacePixels(int height,
                                                               std::span<const DevicePoint> points,
                                                               PointI* steps) {
#if defined(__SSE2__) && defined(__x86_64__)
  return changedSurfacePixels(PixelLanes(height), height, points, steps);
#else
  const auto pixelOf = [height](const DevicePoint& p) { return surfacePixelInline(height, p); };
  std::size_t count = 1;
  PointI last = pixelOf(points[0]);
  std::construct_at(steps, last);
  for (std::size_t i = 1; i < points.size(); ++i) {
    const PointI next = pixelOf(points[i]);
    if (next.x != last.x || next.y != last.y) {
      std::construct_at(steps + count++, next);
      last = next;
    }
  }
  return count;
#endif
}

}  // namespace

int truncatedPixel(double v) {
  if (std::isnan(v)) return 0;
  if (v >= static_cast<double>(std::numeric_limits<int>::max()))
    return std::numeric_limits<int>::max();
  if (v <= static_cast<double>(std::numeric_limits<int>::min()))
    return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

PointI surfacePixel(int height, double x, double y) {
  return surfacePixelInline(height, DevicePoint{x, y, 0.0});
}

std::vector<PointI> surfacePixels(int height, std::span<const DevicePoint> points) {
  std::vector<PointI> pixels;
  pixels.reserve(points.size());
#if defined(__SSE2__) && defined(__x86_64__)
  const PixelLanes lanes(height);
  for (const DevicePoint& p : points) pixels.push_back(lanes(height, p));
#else
  for (const DevicePoint& p : points) pixels.push_back(surfacePixel(height, p.x, p.y));
#endif
  return pixels;
}

std::vector<PointI> surfacePixels(int height, std::span<const DevicePointI> points) {
  std::vector<PointI> pixels;
  pixels.reserve(points.size());
  for (const DevicePointI& p : points)
    pixels.push_back(surfacePixel(height, double(p.x), double(p.y)));
  return pixels;
}

void polyline(kx::gfx::RasterSurface& surface, int height, const kx::gfx::Pen& pen,
              std::span<const DevicePoint> points) {
  if (points.empty()) return;
  // Handed to the surface at once (a glyph's stroke fits on the stack).
  OdStackRoom<PointI, 32> room(points.size());
  const std::size_t count = changedSurfacePixels(height, points, room.data());
  // A point (all its points on one pixel) would vanish with every step skipped: it is a dot.
  if (count > 1)
    surface.drawPolyline(pen, std::span<const PointI>(room.data(), count));
  else
    surface.drawDot(pen, room.data()[0]);
}

void polylines(kx::gfx::RasterSurface& surface, int height, const kx::gfx::Pen& pen,
               std::span<const DevicePoint> points, std::span<const int> counts) {
  // A wide pen draws through the surface's paths, one polyline at a time.
  if (pen.width > 1.0f) {
    std::size_t first = 0;
    for (const int count : counts) {
      if (count <= 0 || static_cast<std::size_t>(count) > points.size() - first) break;
      polyline(surface, height, pen, points.subspan(first, static_cast<std::size_t>(count)));
      first += static_cast<std::size_t>(count);
    }
    return;
  }
  // The changed pixels of every polyline, one after another, drawn with one set-up; a polyline
  // left with one pixel is drawn as a dot after them (in one colour with a thin pen, a pixel
  // comes out the same whatever the order of the lines that write it). The strokes of a string
  // fit on the stack.
  constexpr std::size_t kOnStack = 256;
  OdStackRoom<PointI, kOnStack> pixels(points.size());
  OdStackRoom<std::size_t, kOnStack / 2> lengths(counts.size());
  OdStackRoom<PointI, kOnStack / 2> dots(counts.size());
  std::size_t first = 0, pixelCount = 0, lineCount = 0, dotCount = 0;
#if defined(__SSE2__) && defined(__x86_64__)
  // Made once for the run rather than once a polyline (a glyph's stroke has a few points).
  const PixelLanes lanes(height);
#endif
  for (const int count : counts) {
    if (count <= 0 || static_cast<std::size_t>(count) > points.size() - first) break;
    const auto piece = points.subspan(first, static_cast<std::size_t>(count));
    first += piece.size();
    PointI* start = pixels.data() + pixelCount;
#if defined(__SSE2__) && defined(__x86_64__)
    const std::size_t changed = changedSurfacePixels(lanes, height, piece, start);
#else
    const std::size_t changed = changedSurfacePixels(height, piece, start);
#endif
    if (changed > 1) {
      pixelCount += changed;
      lengths.data()[lineCount++] = changed;
    } else {
      dots.data()[dotCount++] = start[0];
    }
  }
  surface.drawPolylines(pen, std::span<const PointI>(pixels.data(), pixelCount),
                        std::span<const std::size_t>(lengths.data(), lineCount));
  for (std::size_t i = 0; i < dotCount; ++i) surface.drawDot(pen, dots.data()[i]);
}

void extrudedPolyline(kx::gfx::RasterSurface& surface, int height, const kx::gfx::Pen& pen,
                      std::span<const DevicePoint> points, const DevicePoint& extrusion) {
  if (points.empty()) return;
  // Every pixel first: a point that has none stops the primitive before any line is drawn.
  OdStackRoom<PointI, 32> bases(points.size()), tops(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    std::construct_at(bases.data() + i, surfacePixel(height, points[i].x, points[i].y));
    std::construct_at(tops.data() + i,
                      surfacePixel(height, points[i].x + extrusion.x, points[i].y + extrusion.y));
  }
  surface.drawLine(pen, bases.data()[0], tops.data()[0]);
  for (std::size_t i = 1; i < points.size(); ++i) {
    surface.drawLine(pen, bases.data()[i - 1], bases.data()[i]);
    surface.drawLine(pen, bases.data()[i], tops.data()[i]);
    surface.drawLine(pen, tops.data()[i], tops.data()[i - 1]);
  }
}

void polygonOutline(kx::gfx::RasterSurface& surface, int height, const kx::gfx::Pen& pen,
                    std::span<const DevicePoint> points) {
  if (points.empty()) return;
  const std::vector<PointI> pixels = surfacePixels(height, points);
  for (std::size_t i = 1; i < pixels.size(); ++i) surface.drawLine(pen, pixels[i - 1], pixels[i]);
  surface.drawLine(pen, pixels.back(), pixels.front());
}

namespace {
// When every pixel lies on one line, the two that end the run of them along it (the same pixel
// twice when all are one); otherwise false.
bool pixelsAlongOneLine(std::span<const PointI> pixels, PointI& from, PointI& to) {
  __extension__ typedef __int128 Wide;
  const PointI first = pixels[0];
  std::size_t i = 1;
  while (i < pixels.size() && pixels[i] == first) ++i;
  from = to = first;
  if (i == pixels.size()) return true;
  const std::int64_t ax = std::int64_t{pixels[i].x} - first.x;
  const std::int64_t ay = std::int64_t{pixels[i].y} - first.y;
  Wide least = 0, most = 0;
  for (; i < pixels.size(); ++i) {
    const std::int64_t bx = std::int64_t{pixels[i].x} - first.x;
    const std::int64_t by = std::int64_t{pixels[i].y} - first.y;
    if (Wide{ax} * by != Wide{ay} * bx) return false;
    const Wide along = Wide{ax} * bx + Wide{ay} * by;
    if (along < least) least = along, from = pixels[i];
    if (along > most) most = along, to = pixels[i];
  }
  return true;
}
}  // namespace

void fill(kx::gfx::RasterSurface& surface, kx::gfx::Argb colour, std::span<const PointI> pixels,
          FillEdges edges) {
  PointI from, to;
  if (edges == FillEdges::kLineWhenThin && pixels.size() >= 3 &&
      pixelsAlongOneLine(pixels, from, to)) {
    // Drawn as a line of no width there would be, rather than vanishing.
    const kx::gfx::Pen thin{colour, 1.0f};
    if (from == to)
      surface.drawDot(thin, from);
    else
      surface.drawLine(thin, from, to);
    return;
  }
  surface.fillPolygon(colour, pixels);
  if (edges != FillEdges::kOutline) return;
  const kx::gfx::Pen pen{colour, 0.01f};
  for (std::size_t i = 1; i < pixels.size(); ++i) surface.drawLine(pen, pixels[i - 1], pixels[i]);
}

FillEdges fillEdgesOf(const ExConverterRoutines& converter) {
  if (converter.outlineGlyphs != 0) return FillEdges::kOutline;
  return converter.thinFillAsLine != 0 ? FillEdges::kLineWhenThin : FillEdges::kNone;
}

kx::gfx::Path clipPath(int height, std::span<const DevicePointI> points,
                       std::span<const int> loopCounts) {
  kx::gfx::Path path;
  std::size_t first = 0;
  for (const int count : loopCounts) {
    // Loops that claim more points than were handed over end the list.
    if (count < 0 || static_cast<std::size_t>(count) > points.size() - first) break;
    const auto loop = points.subspan(first, static_cast<std::size_t>(count));
    first += loop.size();
    if (loop.size() > 2) path.addPolygon(surfacePixels(height, loop));
  }
  return path;
}

void rasterImage(kx::gfx::RasterSurface& surface, int height, const DeviceRasterImage& image) {
  if (image.pixels == nullptr || image.width <= 0 || image.height <= 0) return;
  // Device point (x, y), y up, lies at (x + 0.5, height - y + 0.5) on the surface: a device
  // point falls in the pixel of its rounded coordinates, as the lines and fills do.
  const auto at = [height](const DevicePoint& p) { return PointF{p.x + 0.5, height - p.y + 0.5}; };
  std::vector<PointF> clip;
  clip.reserve(image.clip.size());
  for (const DevicePoint& p : image.clip) clip.push_back(at(p));
  const kx::gfx::PixelView view{image.pixels, image.width, image.height,
                                static_cast<std::size_t>(image.width), 96.0};
  surface.drawImageMapped(view, at(image.topLeft), {image.right.x, -image.right.y},
                          {image.down.x, -image.down.y}, clip);
}

}  // namespace ExSurfacePainter
