// Clipping polygons by clip polygons with simple, non-convex or inverted contours: the tracing
// walk, its hand-over to the boolean clipper at contacts it cannot decide, and agreement with
// the boolean clipper on random polygons.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include "gi/clipengine/ClipPolygonClipper.h"
#include "gi/clipengine/ClipSpace.h"
#include "tests/gi/ClipTestShapes.h"

using namespace ExClip;
using clip_test::area;
using clip_test::loopOf;
using clip_test::polyOf;
using clip_test::square;

namespace {

using Points = std::vector<OdGePoint3d>;

// An L: the square (0,0)-(4,4) without its upper right quarter.
Points lShape() { return {{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {2, 2, 0}, {2, 4, 0}, {0, 4, 0}}; }

}  // namespace

// Each case gets a fresh space and clip polygon, so the expected counts of 1 and 0 belong to a
// single clipLoops call. A polygon that ends up wholly inside or outside is expected to count as
// traced as well.
TEST(ClipTracing, SimpleConcaveAndInvertedContoursAreTraced) {
  struct Case {
    const char* name;
    std::vector<Points> contours;
    int sense;
    std::vector<std::pair<Points, bool>> input;  // loops with their hole flags
    double area;
    // These count polygons, not loops: the case with a hole passes two loops and still expects one
    // cut.
    int inside, outside, cut;
  };
  // The L covers 16 - 4 = 12. Across the notch, the 2 by 2 square loses the unit square
  // (2,2)-(3,3), leaving 3. The hole in it has area 1, but 0.25 of that lies in the notch and is
  // gone already, so it takes only 0.75 more. In the inverted cases the L is what gets removed: 36
  // - 12 = 24.
  const std::vector<Case> cases = {
      {"half inside the L's foot", {lShape()}, 0, {{square(3, -1, 5, 1), false}}, 1, 0, 0, 1},
      {"across the notch", {lShape()}, 0, {{square(1, 1, 3, 3), false}}, 3, 0, 0, 1},
      {"inside whole", {lShape()}, 0, {{square(0.5, 0.5, 1.5, 1.5), false}}, 1, 1, 0, 0},
      {"in the notch", {lShape()}, 0, {{square(2.5, 2.5, 3.5, 3.5), false}}, 0, 0, 1, 0},
      {"around it all", {lShape()}, 0, {{square(-1, -1, 5, 5), false}}, 12, 0, 0, 1},
      {"with a hole across the corner",
       {lShape()},
       0,
       {{square(1, 1, 3, 3), false}, {square(1.5, 1.5, 2.5, 2.5), true}},
       3 - 0.75,
       0,
       0,
       1},
      {"inverted, around it", {lShape()}, 1, {{square(-1, -1, 5, 5), false}}, 36 - 12, 0, 0, 1},
      {"inverted, across", {lShape()}, 1, {{square(3, 1, 5, 3), false}}, 4 - 1, 0, 0, 1},
      {"two disjoint squares",
       {square(0, 0, 1, 1), square(2, 0, 3, 1)},
       0,
       {{square(0.5, -1, 2.5, 0.5), false}},
       0.5,
       0,
       0,
       1},
      {"square with a square hole",
       {square(0, 0, 4, 4), square(1, 1, 3, 3)},
       0,
       {{square(2, -1, 5, 2), false}},
       4 - 1,
       0,
       0,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClipSpace space;
    auto poly = polyOf(space, c.contours, std::vector<int>(c.contours.size(), c.sense));
    ASSERT_TRUE(poly->computeSimplicity());
    ClipLoopList loops;
    for (const auto& [points, hole] : c.input) loops.push_back(loopOf(points, hole));
    space.clipLoops(loops);
    EXPECT_NEAR(area(loops), c.area, 1e-9);
    EXPECT_EQ(space.lastLoopStats().inside, c.inside);
    EXPECT_EQ(space.lastLoopStats().outside, c.outside);
    EXPECT_EQ(space.lastLoopStats().cut, c.cut);
    EXPECT_EQ(poly->methodCounts().traced, 1u);
    EXPECT_EQ(poly->methodCounts().boolean, 0u);
    // Outer loops run counter-clockwise like the input, holes the other way, each hole
    // behind its outer loop.
    for (std::size_t i = 0; i < loops.size(); ++i) {
      EXPECT_EQ(loops[i].signedArea2d() < 0, loops[i].isHole());
      if (loops[i].isHole()) {
        EXPECT_GT(i, 0u);
      }
    }
  }
}

TEST(ClipTracing, ContourVerticesLieOnTheInputPlaneWithItsAttributes) {
  // A sloping polygon (z = x) over a clip L in z = 0; red grows with x.
  Points slope = square(-1, -1, 5, 5);
  for (OdGePoint3d& p : slope) p.z = p.x;
  ClipLoop input = loopOf(slope);
  for (const OdGePoint3d& p : slope) {
    ClipVertexAttrs a;
    a.flags = kClipAttrsColor;
    // Red is a linear function of position, so a colour interpolated at a new vertex equals that
    // vertex's x, within float precision.
    a.color = {static_cast<float>(p.x), 0, 0, 1};
    input.attrs.push_back(a);
  }
  // Running clockwise, it keeps its facing.
  input.reverse();
  // Clearing the flag makes the clockwise order the loop's own, so the result is expected
  // clockwise too. Points and colours have to turn together in the reversal for the comparison of
  // red with x to hold.
  input.flags &= ~kClipLoopReversed;
  ClipSpace space;
  auto poly = polyOf(space, {lShape()});
  ClipLoopList loops{input};
  EXPECT_TRUE(space.clipLoops(loops));
  EXPECT_EQ(poly->methodCounts().traced, 1u);
  ASSERT_EQ(loops.size(), 1u);
  // The L lies wholly inside the polygon, so the result has its six corners and none of the
  // input's. At (4,2), for example, both z and red must come out as 4.
  EXPECT_EQ(loops[0].vertices.size(), 6u);
  EXPECT_LT(loops[0].signedArea2d(), 0) << "clockwise as given";
  ASSERT_TRUE(loops[0].hasAttrs());
  for (std::size_t i = 0; i < loops[0].vertices.size(); ++i) {
    const OdGePoint3d& p = loops[0].vertices[i];
    EXPECT_NEAR(p.z, p.x, 1e-9) << "on the sloping plane, not the clip plane";
    EXPECT_NEAR(loops[0].attrs[i].color[0], p.x, 1e-5) << "interpolated across the polygon";
  }
}

TEST(ClipTracing, ContactsGoToTheBooleanClipperAndKeepTheirShape) {
  struct Case {
    const char* name;
    Points input;
    double area;
    std::size_t vertices;
  };
  // Area and vertex count must both match the input: the first triangle has base 1 and height 1,
  // so 0.5 and 3 vertices. A clipper that added a point where the shapes touch would fail the
  // count.
  const std::vector<Case> cases = {
      // Touching the L's inner corner edge from inside: no crossing, nothing lost.
      {"vertex on an edge from inside", {{1, 2.5, 0}, {2, 3, 0}, {1, 3.5, 0}}, 0.5, 3},
      {"edge along the L's foot", square(1, 0, 3, 1), 2, 4},
      {"vertex on the inner corner", {{1, 1, 0}, {2, 2, 0}, {1, 3, 0}}, 1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClipSpace space;
    auto poly = polyOf(space, {lShape()});
    ClipLoopList loops{loopOf(c.input)};
    space.clipLoops(loops);
    EXPECT_EQ(poly->methodCounts().boolean, 1u);
    ASSERT_EQ(loops.size(), 1u);
    EXPECT_NEAR(area(loops), c.area, 1e-9);
    EXPECT_EQ(loops[0].vertices.size(), c.vertices);
  }
}

TEST(ClipTracing, TouchingContoursAreNotSimple) {
  ClipSpace space;
  // Two squares sharing a corner, and a bow tie.
  EXPECT_FALSE(polyOf(space, {square(0, 0, 1, 1), square(1, 1, 2, 2)})->computeSimplicity());
  EXPECT_FALSE(polyOf(space, {{{0, 0, 0}, {2, 2, 0}, {2, 0, 0}, {0, 2, 0}}})->computeSimplicity());
  EXPECT_TRUE(polyOf(space, {lShape(), square(10, 10, 11, 11)})->computeSimplicity());
}

TEST(ClipTracing, AgreesWithTheBooleanClipperOnRandomPolygons) {
  // A 24-point star and an inverted one, against random star-shaped polygons, some with a hole.
  Points star;
  for (int i = 0; i < 24; ++i) {
    // Even points lie at radius 5 and odd ones at 3, every 15 degrees, which gives twelve tips
    // with notches between them.
    const double a = 2 * std::numbers::pi * i / 24, r = i % 2 ? 3 : 5;
    star.push_back({r * std::cos(a), r * std::sin(a), 0});
  }
  // The fixed seed repeats the same polygons on each run with a given standard library.
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> at(-6, 6), radius(0.5, 4), unit(0, 1);
  for (int sense = 0; sense < 2; ++sense) {
    ClipSpace space;
    // One clip polygon serves all 400 rounds of a sense, so its method counts add up for the check
    // after the loop.
    auto poly = polyOf(space, {star}, {sense});
    ClipContourSet clip{{{}, sense == 1}};
    for (const OdGePoint3d& p : star) clip[0].points.push_back({p.x, p.y, 0});
    for (int round = 0; round < 400; ++round) {
      const double cx = at(rng), cy = at(rng), r = radius(rng);
      const int n = 3 + static_cast<int>(unit(rng) * 12);
      ClipLoopList loops(1);
      ClipContourSet subject(1);
      for (int k = 0; k < n; ++k) {
        // Point k stays within the first 0.8 of its own sector, so the angles increase and the
        // outline cannot cross itself. With n = 4, point 1 lies between 90 and 162 degrees and
        // point 2 starts at 180.
        const double a = 2 * std::numbers::pi * (k + unit(rng) * 0.8) / n;
        const double rr = r * (0.3 + 0.7 * unit(rng));
        loops[0].vertices.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a), 0});
        subject[0].points.push_back({loops[0].vertices.back().x, loops[0].vertices.back().y, 0});
      }
      const Points hole = square(cx - r / 20, cy - r / 20, cx + r / 20, cy + r / 20);
      // The centre can fall outside: with three points the gap between neighbours can reach 1.8
      // sectors, or 216 degrees. All four corners are therefore tested before the hole is used.
      const bool holeInside = std::all_of(hole.begin(), hole.end(), [&](const OdGePoint3d& p) {
        return pointInLoop2d(p, loops[0], 0.0) == 1;
      });
      if (round % 3 == 0 && holeInside) {
        // The hole runs clockwise here but counter-clockwise in subject; both copies are flagged
        // as holes.
        loops.push_back(loopOf({hole.rbegin(), hole.rend()}, true));
        subject.push_back({{}, true});
        for (const OdGePoint3d& p : hole) subject[1].points.push_back({p.x, p.y, 0});
      }
      ClipContourSet expected;
      ASSERT_TRUE(clipContours(
          subject, clip, sense ? PolyClipOperation::kDifference : PolyClipOperation::kIntersection,
          expected));
      double expectedArea = 0;
      for (const ClipContour& c : expected) expectedArea += contourArea(c.points);
      space.clipLoops(loops);
      EXPECT_NEAR(area(loops), expectedArea, 1e-7) << "round " << round;
    }
    EXPECT_GT(poly->methodCounts().traced, 300u) << "general position is traced";
  }
}

TEST(ClipTracing, ContoursWhoseNormalPointsDownClipTheSame) {
  for (const double nz : {1.0, -1.0}) {
    ClipSpace space;
    auto poly = space.createPoly();
    const Points l = lShape();
    // Added directly because polyOf fixes the normal at +z. The points keep their order; only the
    // normal flips.
    ASSERT_TRUE(poly->addContour({l.data(), l.size(), {0, 0, nz}}, 0));
    space.appendShape(poly);
    ClipLoopList loops{loopOf(square(1, 1, 3, 3))};
    space.clipLoops(loops);
    EXPECT_NEAR(area(loops), 3, 1e-9) << nz;
    EXPECT_EQ(poly->methodCounts().traced, 1u);
  }
}

TEST(ClipTracing, RepeatedVerticesAreStillTraced) {
  ClipSpace space;
  auto poly = polyOf(space, {lShape()});
  // Closed by repeating the first vertex, with a doubled corner as well.
  ClipLoopList loops{loopOf({{1, 1, 0}, {3, 1, 0}, {3, 1, 0}, {3, 3, 0}, {1, 3, 0}, {1, 1, 0}})};
  // The zero-length edges at (3,1) and (1,1) must not be taken for contacts, which would send the
  // polygon to the boolean clipper. The area is 4 - 1 = 3, as for the plain square.
  EXPECT_TRUE(space.clipLoops(loops));
  EXPECT_EQ(poly->methodCounts().traced, 1u);
  EXPECT_NEAR(area(loops), 3, 1e-9);
}
