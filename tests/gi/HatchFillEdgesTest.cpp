// The outline of a hatch fill among the edges of its pieces: only the cuts between pieces are
// hidden, whatever the boundary.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include "gi/simplifier/OdGiHatchFillEdges.h"

namespace hatch_fill_edges_test {

using Loop2d = std::vector<OdGePoint2d>;

// The total length of the visible piece edges, and of the invisible ones.
struct Lengths {
  double visible = 0, hidden = 0;
  double area = 0, piecesArea = 0;  // of the faces, and of the pieces they are made from
};

// Turns the loops into one flat list of segments, cuts the fill into trapezoids and sums their
// sides by visibility flag. Each loop is flagged external, so under style 0 a loop inside another
// leaves a hole.
Lengths fillEdgeLengths(const std::vector<Loop2d>& loops) {
  std::vector<OdGeHatchSegment> segments;
  std::vector<std::uint32_t> flags;
  for (const Loop2d& loop : loops)
    for (size_t i = 0; i < loop.size(); ++i) {
      // The modulo joins the last point back to the first, so a loop must not repeat its first
      // point at the end.
      segments.push_back({loop[i], loop[(i + 1) % loop.size()]});
      flags.push_back(kHatchLoopExternal);
    }
  std::vector<OdGeHatchTrapezoid> pieces;
  EXPECT_TRUE(odHatchFillTrapezoids(segments, flags, 0, {}, pieces, true));
  Lengths lengths;
  // Summed before the outline call, so the test can compare it with the area of the pieces as they
  // stand afterwards.
  for (const OdGeHatchTrapezoid& t : pieces)
    lengths.piecesArea += (t.x1 - t.x0) * ((t.upper0 - t.lower0) + (t.upper1 - t.lower1)) / 2;
  const std::vector<OdUInt8> visibility = odHatchFillOutline(pieces);
  EXPECT_EQ(visibility.size(), pieces.size() * 4);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const OdGeHatchTrapezoid& t = pieces[i];
    // The corner order must match the flags: side 0 is the lower one, 1 the upright at x1, 2 the
    // upper, 3 the upright at x0.
    const OdGePoint2d c[4] = {
        {t.x0, t.lower0}, {t.x1, t.lower1}, {t.x1, t.upper1}, {t.x0, t.upper0}};
    for (int k = 0; k < 4; ++k) {
      const OdGePoint2d& from = c[k];
      const OdGePoint2d& to = c[(k + 1) % 4];
      (visibility[4 * i + k] ? lengths.visible : lengths.hidden) += from.distanceTo(to);
      // Shoelace term, taken for hidden sides too: a piece 2 wide and 3 high gives 0 + 3 + 3 + 0 =
      // 6.
      lengths.area += (from.x * to.y - to.x * from.y) / 2;  // counter-clockwise pieces
    }
  }
  return lengths;
}

Loop2d circle(double cx, double cy, double r, int sides) {
  Loop2d points;
  for (int i = 0; i < sides; ++i) {
    const double a = 2 * M_PI * i / sides;
    points.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return points;
}

double perimeter(const Loop2d& loop) {
  double sum = 0;
  for (size_t i = 0; i < loop.size(); ++i) sum += loop[i].distanceTo(loop[(i + 1) % loop.size()]);
  return sum;
}

TEST(HatchFillEdges, OnlyTheBoundaryOfTheFillIsVisible) {
  struct Case {
    const char* name;
    std::vector<Loop2d> loops;
  };
  const Loop2d square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  const Loop2d triangleHole = {{3, 3}, {7, 3}, {5, 7}};
  // The upright at x = 6 is boundary only from y = 4 to 7; above and below, a cut there lies
  // inside the fill. The perimeter is 48.
  const Loop2d notch = {{0, 0}, {10, 0}, {10, 4}, {6, 4}, {6, 7}, {10, 7}, {10, 10}, {0, 10}};
  const Case cases[] = {
      {"square with a triangular hole", {square, triangleHole}},
      {"upright sides partly on the boundary", {notch}},
      {"polygon of a circle", {circle(0, 0, 5, 72)}},
  };
  for (const Case& c : cases) {
    double outline = 0;
    for (const Loop2d& loop : c.loops) outline += perimeter(loop);
    const Lengths lengths = fillEdgeLengths(c.loops);
    // A boundary side wrongly hidden lowers the sum, and a cut wrongly shown raises it.
    EXPECT_NEAR(lengths.visible, outline, 1e-9 * outline) << c.name;
    EXPECT_GT(lengths.hidden, 0.0) << c.name << ": the pieces are cut";
    EXPECT_NEAR(lengths.area, lengths.piecesArea, 1e-9 * lengths.piecesArea) << c.name;
  }
}

}  // namespace hatch_fill_edges_test
