#include <gtest/gtest.h>
#include <cmath>
#include <random>
#include <span>
#include <vector>
#include "devices/ExSurfacePainter.h"

namespace {

using kx::gfx::Pen;
using kx::gfx::RasterSurface;

constexpr kx::gfx::Argb kWhite = 0xFFFFFFFF;

// A run of polylines paints what its polylines paint one by one: strokes of neighbouring
// pixels, polylines that fall on one pixel (dots), a single point, a NaN and a far point, up to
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
    if (round % 5 == 0) points[3].x = std::nan("");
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

}  // namespace
