#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <span>
#include <vector>
#include "devices/ExSurfacePainter.h"

namespace {

using kx::gfx::Pen;
using kx::gfx::RasterSurface;

constexpr kx::gfx::Argb kWhite = 0xFFFFFFFF;

// A run of polylines paints what its polylines paint one by one: strokes of neighbouring
// pixels, polylines that fall on one pixel (dots), a single point, a far point, up to
// the first count that is not positive or runs past the points, with thin pens opaque and
// translucent and a wide pen.
TEST(SurfacePainter, PolylineRunsPaintWhatTheirPolylinesPaintOneByOne) {
  std::mt19937 random(5);
  std::uniform_real_distribution<double> near(-0.4, 0.4), anywhere(-2.0, 10.0);
  for (int round = 0; round < 120; ++round) {
    std::vector<DevicePoint> points;
    std::vector<int> counts;
    for (int line = 0; line < 6; ++line) {
      const int count = 1 + line % 4;
      counts.push_back(count);
      const DevicePoint start{anywhere(random), anywhere(random), 0.0};
      for (int i = 0; i < count; ++i) {
        const bool dot = line == 2;
        points.push_back(
            dot ? start : DevicePoint{start.x + i + near(random), start.y + near(random), 0.0});
      }
    }
    if (round % 7 == 0) points[5].y = 3e9;
    if (round % 4 == 1) counts.insert(counts.begin() + 3, round % 8 == 1 ? 0 : -2);
    if (round % 4 == 3) counts.push_back(1000);
    const Pen pen{round % 2 ? 0x80204080u : 0xFF000000u, round % 6 == 0 ? 3.0f : 1.0f};
    RasterSurface run(9, 8, 96, kWhite), oneByOne(9, 8, 96, kWhite);
    ExSurfacePainter::polylines(run, 8, pen, points, counts);
    std::size_t first = 0;
    for (const int count : counts) {
      if (count <= 0 || static_cast<std::size_t>(count) > points.size() - first) break;
      ExSurfacePainter::polyline(oneByOne, 8, pen,
                                 std::span<const DevicePoint>(points).subspan(first, count));
      first += static_cast<std::size_t>(count);
    }
    for (int y = 0; y < run.height(); ++y)
      for (int x = 0; x < run.width(); ++x)
        ASSERT_EQ(run.pixel(x, y), oneByOne.pixel(x, y)) << "round " << round;
  }
}

// Points converted many at a time land on the pixels each converted alone lands on: halves
// either side of a pixel's edge, negative zeros, the int range's ends and beyond, under heights
// that flip y across those edges.
TEST(SurfacePainter, PointsConvertedTogetherLandOnThePixelsOfEachAlone) {
  const double values[] = {
      0.0,  -0.0,         0.5,          -0.5,         0.49999999999, -0.5000000001, 1.5,
      -1.5, 2147483646.5, 2147483647.0, 2147483647.5, -2147483648.0, -2147483648.5, -2147483649.0,
      3e9,  -3e9,         1e300,        -1e308,       1.7e308};
  for (const int height : {0, 8, 2147483647}) {
    std::vector<DevicePoint> points;
    for (const double x : values)
      for (const double y : values) points.push_back({x, y, 0.0});
    const std::vector<kx::gfx::PointI> together = ExSurfacePainter::surfacePixels(height, points);
    ASSERT_EQ(together.size(), points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
      const kx::gfx::PointI alone =
          ExSurfacePainter::surfacePixel(height, points[i].x, points[i].y);
      EXPECT_TRUE(together[i] == alone)
          << "height " << height << " point " << points[i].x << ", " << points[i].y;
    }
  }
}

// A point that is not finite (a coordinate that overflowed on its way to the picture) has no
// pixel: converted alone or among others, and in every routine that paints, it is refused with
// PointNotFinite before anything of its primitive is painted. Left as it was, a NaN landed on
// pixel 0 (a stray column at the picture's edge) and an infinity on the int range's end (a
// line across the picture).
TEST(SurfacePainter, APointThatIsNotFiniteIsRefusedBeforeAnythingIsPainted) {
  const double inf = std::numeric_limits<double>::infinity();
  const Pen thin{0xFF000000u, 1.0f}, wide{0xFF000000u, 3.0f};
  const std::vector<DevicePoint> finite = {{1, 1, 0}, {7, 6, 0}, {2, 5, 0}};
  for (const double bad : {std::nan(""), inf, -inf}) {
    for (const bool inY : {false, true}) {
      std::vector<DevicePoint> points = finite;
      (inY ? points[1].y : points[1].x) = bad;
      const std::vector<int> oneRun = {1, 2};
      const struct {
        const char* name;
        std::function<void(RasterSurface&)> paint;
      } routines[] = {
          {"pixel",
           [&](RasterSurface&) { ExSurfacePainter::surfacePixel(8, points[1].x, points[1].y); }},
          {"pixels", [&](RasterSurface&) { ExSurfacePainter::surfacePixels(8, points); }},
          {"thin polyline",
           [&](RasterSurface& s) { ExSurfacePainter::polyline(s, 8, thin, points); }},
          {"wide polyline",
           [&](RasterSurface& s) { ExSurfacePainter::polyline(s, 8, wide, points); }},
          {"run",
           [&](RasterSurface& s) { ExSurfacePainter::polylines(s, 8, thin, points, oneRun); }},
          {"wide run",
           [&](RasterSurface& s) { ExSurfacePainter::polylines(s, 8, wide, points, oneRun); }},
          {"extruded polyline",
           [&](RasterSurface& s) {
             ExSurfacePainter::extrudedPolyline(s, 8, thin, points, DevicePoint{1, 1, 0});
           }},
          {"extrusion",
           [&](RasterSurface& s) {
             ExSurfacePainter::extrudedPolyline(
                 s, 8, thin, finite, inY ? DevicePoint{0, bad, 0} : DevicePoint{bad, 0, 0});
           }},
          {"outline",
           [&](RasterSurface& s) { ExSurfacePainter::polygonOutline(s, 8, thin, points); }},
      };
      for (const auto& routine : routines) {
        RasterSurface surface(9, 8, 96, kWhite);
        EXPECT_THROW(routine.paint(surface), PointNotFinite)
            << routine.name << " with " << bad << (inY ? " in y" : " in x");
        for (int y = 0; y < surface.height(); ++y)
          for (int x = 0; x < surface.width(); ++x)
            ASSERT_EQ(surface.pixel(x, y), kWhite) << routine.name << " at " << x << "," << y;
      }
    }
  }
}

// A polyline that falls on one pixel paints what four tiny strokes around that pixel paint:
// thin pens opaque, translucent, clear and NaN-wide, a wide pen; inside, on the edge of and off
// the surface; with no clip, a box clip and a triangle (a mask).
TEST(SurfacePainter, DotPaintsWhatFourTinyStrokesAroundItsPixelPaint) {
  const kx::gfx::PointI triangle[] = {{0, 0}, {9, 0}, {0, 8}};
  const std::vector<kx::gfx::Path> clips = {kx::gfx::Path(), kx::gfx::Path::rectangle(2, 1, 7, 6),
                                            kx::gfx::Path(triangle)};
  const Pen pens[] = {{0xFF102030u, 1.0f},
                      {0x80204080u, 1.0f},
                      {0x00FF0000u, 1.0f},
                      {0xC0405060u, std::nanf("")},
                      {0xFF000000u, 3.0f}};
  const DevicePoint places[] = {{4.2, 3.7, 0.0},  {0.0, 0.0, 0.0},  {8.4, 7.6, 0.0},
                                {-3.0, 2.0, 0.0}, {2.0, 40.0, 0.0}, {1e12, 3.0, 0.0}};
  for (std::size_t c = 0; c < clips.size(); ++c)
    for (const Pen& pen : pens)
      for (const DevicePoint& place : places) {
        RasterSurface dot(9, 8, 96, kWhite), strokes(9, 8, 96, kWhite);
        if (!clips[c].empty()) {
          dot.intersectClip(clips[c]);
          strokes.intersectClip(clips[c]);
        }
        const DevicePoint twice[] = {place, place};
        ExSurfacePainter::polyline(dot, 8, pen, twice);
        const kx::gfx::PointI at = ExSurfacePainter::surfacePixel(8, place.x, place.y);
        const kx::gfx::PointF p{double(at.x), double(at.y)};
        for (const kx::gfx::PointF end : {kx::gfx::PointF{p.x, p.y - 0.1},
                                          {p.x, p.y + 0.1},
                                          {p.x - 0.1, p.y},
                                          {p.x + 0.1, p.y}})
          strokes.drawLine(pen, p, end);
        for (int y = 0; y < dot.height(); ++y)
          for (int x = 0; x < dot.width(); ++x)
            ASSERT_EQ(dot.pixel(x, y), strokes.pixel(x, y))
                << "clip " << c << " pen " << pen.colour << " at " << place.x << "," << place.y;
      }
}

// A fill that stands alone and whose pixels all lie on one line (a wide polyline or a solid
// thinner than a pixel) covers no pixel centre: it is drawn as the line between the two pixels
// that end the run, or as a dot, rather than vanishing. A fill with an inside, one whose lobes
// cancel out in area, one among many that tile an area, and a glyph fill that outlines its own
// edges paint what they painted before.
TEST(SurfacePainter, FillThinnerThanAPixelIsDrawnAsItsLine) {
  using kx::gfx::PointI;
  using enum ExSurfacePainter::FillEdges;
  constexpr kx::gfx::Argb kBlue = 0xFF204080u;
  const Pen thin{kBlue, 1.0f};
  using Paint = std::function<void(RasterSurface&, std::span<const PointI>)>;
  const auto line = [thin](PointI from, PointI to) -> Paint {
    return
        [thin, from, to](RasterSurface& s, std::span<const PointI>) { s.drawLine(thin, from, to); };
  };
  const Paint dot = [thin](RasterSurface& s, std::span<const PointI> p) { s.drawDot(thin, p[0]); };
  const Paint fillOnly = [](RasterSurface& s, std::span<const PointI> p) {
    s.fillPolygon(kBlue, p);
  };
  const Paint edgesToo = [](RasterSurface& s, std::span<const PointI> p) {
    s.fillPolygon(kBlue, p);
    for (std::size_t i = 1; i < p.size(); ++i) s.drawLine(Pen{kBlue, 0.01f}, p[i - 1], p[i]);
  };
  const struct {
    std::vector<PointI> pixels;
    ExSurfacePainter::FillEdges edges;
    Paint wanted;
  } cases[] = {
      {{{2, 5}, {12, 5}, {12, 5}, {2, 5}}, kLineWhenThin, line({2, 5}, {12, 5})},
      {{{1, 1}, {4, 4}, {7, 7}, {4, 4}}, kLineWhenThin, line({1, 1}, {7, 7})},
      {{{5, 3}, {1, 3}, {9, 3}}, kLineWhenThin, line({1, 3}, {9, 3})},
      {{{4, 4}, {4, 4}, {4, 4}}, kLineWhenThin, dot},
      {{{1, 1}, {9, 1}, {9, 6}, {1, 6}}, kLineWhenThin, fillOnly},
      {{{0, 0}, {8, 8}, {8, 0}, {0, 8}}, kLineWhenThin, fillOnly},
      {{{2, 5}, {12, 5}, {12, 5}, {2, 5}}, kNone, fillOnly},
      {{{2, 5}, {12, 5}, {12, 5}, {2, 5}}, kOutline, edgesToo},
  };
  for (std::size_t c = 0; c < std::size(cases); ++c) {
    RasterSurface painted(14, 10, 96, kWhite), wanted(14, 10, 96, kWhite);
    ExSurfacePainter::fill(painted, kBlue, cases[c].pixels, cases[c].edges);
    cases[c].wanted(wanted, cases[c].pixels);
    for (int y = 0; y < painted.height(); ++y)
      for (int x = 0; x < painted.width(); ++x)
        ASSERT_EQ(painted.pixel(x, y), wanted.pixel(x, y))
            << "case " << c << " at " << x << "," << y;
  }
}

}  // namespace
