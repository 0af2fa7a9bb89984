// Clip polygons: contours with holes, inverted and disjoint boundaries; point, box and sphere
// tests; crossings of lines, rays, polylines and curves; and clipping loops by the polygon.
#include <gtest/gtest.h>
#include <cmath>
#include <numbers>
#include <optional>
#include <utility>
#include "gi/clipengine/ClipPlane.h"
#include "gi/clipengine/ClipPoly.h"
#include "gi/clipengine/ClipSpace.h"
#include "platform/ge/OdGeCircArc3d.h"
#include "tests/gi/ClipTestShapes.h"

using namespace ExClip;
using clip_test::area;
using clip_test::loopOf;
using clip_test::polyOf;
using clip_test::square;

namespace {

// Normal handed over with each contour built by hand here. The contours lie in z = 0, so with this
// normal the shape extends along z and only x and y decide what is inside.
const OdGeVector3d kUp(0, 0, 1);

}  // namespace

TEST(ClipPoly, PointsInsideOnAndOutsideASquare) {
  ClipSpace space;
  auto poly = polyOf(space, {square(0, 0, 1, 1)});
  // pointInContour works in the polygon's own frame, so a world point has to go through toFrame
  // first. The answer has three values: 1 inside, -1 on an edge or a corner, 0 outside.
  const auto frame = [&](double x, double y) {
    const OdGePoint3d f = poly->toFrame({x, y, 0});
    return poly->pointInContour(0, f.x, f.y);
  };
  EXPECT_EQ(frame(0.5, 0.5), 1);
  EXPECT_EQ(frame(1, 1), -1);
  EXPECT_EQ(frame(0.5, 0), -1);
  EXPECT_EQ(frame(3, 0.5), 0);
  EXPECT_TRUE(space.containsPoint({0.5, 0, 7})) << "the boundary counts as inside, at any height";
  EXPECT_FALSE(space.containsPoint({1.5, 0.5, 0}));
}

TEST(ClipPoly, DegenerateContoursAreRefusedOrCleaned) {
  ClipSpace space;
  auto poly = space.createPoly();
  // Three points are given but only two differ, so dropping the repeat leaves too few for an area
  // and addContour refuses. The count that matters is the one after cleaning.
  const OdGePoint3d twoDistinct[3] = {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}};
  EXPECT_FALSE(poly->addContour({twoDistinct, 3, kUp}, 0));
  const OdGePoint3d two[2] = {{0, 0, 0}, {1, 0, 0}};
  EXPECT_FALSE(poly->addContour({two, 2, kUp}, 0));
  const OdGePoint3d nan[3] = {{0, 0, 0}, {1, 0, 0}, {std::nan(""), 1, 0}};
  EXPECT_FALSE(poly->addContour({nan, 3, kUp}, 0));
  // The same cleaning on a usable contour: (1, 0, 0) occurs twice in a row, one copy goes, and the
  // five points given are stored as four.
  const OdGePoint3d repeated[5] = {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  ASSERT_TRUE(poly->addContour({repeated, 5, kUp}, 0));
  EXPECT_EQ(poly->contour(0).vertices.size(), 4u);
}

TEST(ClipPoly, HolesInvertedAndDisjointContours) {
  ClipSpace space;
  // The last list holds one sense per contour: 0 keeps the inside of the outer square, 1 marks the
  // inner one as a boundary that keeps its outside. The kept region is the 10 by 10 square without
  // its middle.
  auto poly = polyOf(space, {square(0, 0, 10, 10), square(4, 4, 6, 6)}, {0, 1});
  EXPECT_FALSE(poly->contour(1).flags & kClipPolyOuterContour) << "inside the first: a hole";
  EXPECT_FALSE(space.containsPoint({5, 5, 0}));
  EXPECT_TRUE(space.containsPoint({2, 2, 0}));
  // The hole runs from 4 to 6 both ways, so a radius of 0.5 round its centre stays in it: 0. Moved
  // to x = 4 the sphere straddles the hole's edge: -1. In the solid part it gives 1, and its
  // height of 3 plays no part.
  EXPECT_EQ(space.classifySphere({{5, 5, 0}, 0.5}), 0);
  EXPECT_EQ(space.classifySphere({{4, 5, 0}, 0.5}), -1);
  EXPECT_EQ(space.classifySphere({{2, 2, 3}, 0.5}), 1);
  EXPECT_EQ(space.classifyExtents({{4.5, 4.5, 0}, {5.5, 5.5, 1}}), 0);
  EXPECT_EQ(space.classifyExtents({{1, 1, 0}, {3, 3, 1}}), 1);
  EXPECT_EQ(space.classifyExtents({{1, 1, 0}, {5, 5, 1}}), -1);
  // All four corners of this box lie in the solid part, yet the hole from 4 to 6 is within it.
  // Testing corners alone would answer 1; the contours inside the box have to be considered too.
  EXPECT_EQ(space.classifyExtents({{1, 1, 0}, {9, 9, 1}}), -1) << "around the hole";

  // A single contour with sense 1 keeps everything outside the square, so the answers swap: a box
  // within the square gives 0 and one far away gives 1.
  ClipSpace inverted;
  polyOf(inverted, {square(0, 0, 1, 1)}, {1});
  EXPECT_TRUE(inverted.containsPoint({3, 3, 0}));
  EXPECT_FALSE(inverted.containsPoint({0.5, 0.5, 0}));
  EXPECT_EQ(inverted.classifyExtents({{5, 5, 0}, {6, 6, 1}}), 1);
  EXPECT_EQ(inverted.classifyExtents({{0.25, 0.25, 0}, {0.75, 0.75, 1}}), 0);
  // These cases have to come out the same with and without the precise flag. Radius 0.2 at the
  // centre stays in the removed square; radius 0.7 passes the edges, which are 0.5 away, and so
  // reaches the kept part.
  for (bool precise : {false, true}) {
    EXPECT_EQ(inverted.classifySphere({{0.5, 0.5, 0}, 0.2}, precise), 0);
    EXPECT_EQ(inverted.classifySphere({{0.5, 0.5, 0}, 0.7}, precise), -1);
    EXPECT_EQ(inverted.classifySphere({{0.5, 1.5, 0}, 0.2}, precise), 1)
        << "beside the square, within its x range";
    EXPECT_EQ(inverted.classifyBox({{0.2, 0.2, 0}, {0.5, 0, 0}, {0, 0.5, 0}, {0, 0, 1}}, precise),
              0);
    // This box runs from x = -0.5 to 2.5 at heights y = 0.2 to 0.7, straight through the square.
    // Its corners all lie in the kept region, so only a test of edges against the contour finds
    // the overlap.
    EXPECT_EQ(inverted.classifyBox({{-0.5, 0.2, 0}, {3, 0, 0}, {0, 0.5, 0}, {0, 0, 1}}, precise),
              -1);
  }

  // Two regions side by side: a point or sphere in the second is inside although the first
  // contour misses it.
  ClipSpace twin;
  // With no senses given, both squares are ordinary regions. Neither contains the other, so the
  // second is an outer contour as well and not a hole, and a query may stop with "outside" only
  // after both have been tried.
  auto both = polyOf(twin, {square(0, 0, 1, 1), square(5, 0, 6, 1)});
  EXPECT_TRUE(both->contour(1).flags & kClipPolyOuterContour);
  EXPECT_TRUE(twin.containsPoint({5.5, 0.5, 0}));
  EXPECT_EQ(twin.classifySphere({{5.5, 0.5, 0}, 0.1}), 1);
  EXPECT_EQ(twin.classifySphere({{3, 0.5, 0}, 0.1}), 0);
}

TEST(ClipPoly, CheapClassificationsLeaveHardCasesUndecided) {
  ClipSpace space;
  // The contour has a notch with its tip at (2, 1). At y = 2.5 the notch is open from x = 1 to x =
  // 3, so a box from 1.8 to 2.2 is wholly outside the polygon although it lies within the bounding
  // rectangle.
  auto poly = polyOf(space, {{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {2, 1, 0}, {0, 4, 0}}});
  EXPECT_FALSE(poly->isConvex());
  // Without the precise flag -1 can also mean "not decided", so a caller may not read it as a
  // proven crossing. The answer 0 is already final in the cheap mode, as the box beyond the
  // rectangle shows.
  EXPECT_EQ(poly->classifyExtents({{1.8, 2.5, 0}, {2.2, 3, 1}}, false), -1);
  EXPECT_EQ(poly->classifyExtents({{1.8, 2.5, 0}, {2.2, 3, 1}}, true), 0) << "in the notch";
  EXPECT_EQ(poly->classifyExtents({{9, 9, 0}, {10, 10, 1}}, false), 0)
      << "beyond the bounding rectangle";
  // The footprint has the corners (1, 0.2), (1.5, 0.7), (1.3, 0.9) and (0.8, 0.4). All stay below
  // the notch tip at y = 1, so the precise test can confirm that the turned box is fully inside.
  const ClipOrientedBox tilted{{1, 0.2, 0}, {0.5, 0.5, 0}, {-0.2, 0.2, 0}, {0, 0, 3}};
  EXPECT_EQ(poly->classifyBox(tilted, true), 1);
}

TEST(ClipPoly, ContoursGivenClockwiseClipTheSame) {
  ClipSpace ccw, cw;
  polyOf(ccw, {square(0, 0, 2, 2)});
  // Same square, opposite winding. The sense decides which side is kept, not the direction of the
  // vertices, so both spaces must leave the overlap from 1 to 2, with area 1.
  std::vector<OdGePoint3d> turned = square(0, 0, 2, 2);
  std::reverse(turned.begin(), turned.end());
  polyOf(cw, {turned});
  for (ClipSpace* space : {&ccw, &cw}) {
    ClipLoopList loops{loopOf(square(1, 1, 3, 3))};
    EXPECT_TRUE(space->clipLoops(loops));
    EXPECT_NEAR(area(loops), 1.0, 1e-12);
    EXPECT_EQ(space->classifyExtents({{0.5, 0.5, 0}, {1, 1, 1}}), 1);
  }
}

TEST(ClipPoly, LinesCrossAtEdgesAndCornersOnce) {
  ClipSpace space;
  auto poly = polyOf(space, {square(0, 0, 1, 1)});
  ClipParamChain out;
  // Along the line x = -1 + t, so the edges x = 0 and x = 1 are met at t = 1 and t = 2. The return
  // value gives the state ahead of the first crossing, here outside, and the crossings alternate
  // from there.
  EXPECT_FALSE(poly->clipLine({-1, 0.5, 0}, {1, 0, 0}, out, nullptr));
  ASSERT_EQ(out.size(), 2u);
  EXPECT_TRUE(out[0].entering);
  EXPECT_DOUBLE_EQ(out[0].value, 1.0);
  EXPECT_FALSE(out[1].entering);
  EXPECT_DOUBLE_EQ(out[1].value, 2.0);

  // Each corner belongs to two edges, so counting hits edge by edge would give four crossings. One
  // per corner is needed, or the alternation of entering and leaving breaks.
  out.clear();
  poly->clipLine({-1, -1, 0}, {1, 1, 0}, out, nullptr);
  EXPECT_EQ(out.size(), 2u) << "through two opposite corners";
  out.clear();
  EXPECT_FALSE(poly->clipLine({-1, 1, 0}, {1, 1, 0}, out, nullptr));
  EXPECT_TRUE(out.empty()) << "touching a corner from outside";
  out.clear();
  EXPECT_TRUE(poly->clipLine({0.5, 0.5, -3}, {0, 0, 1}, out, nullptr))
      << "along the normal: the base decides";
  EXPECT_TRUE(out.empty());

  out.clear();
  // The full line would cross at t = -0.5 and t = 0.5. A ray drops what lies behind its start, and
  // the returned true tells that the start itself is inside.
  EXPECT_TRUE(poly->clipRay({0.5, 0.5, 0}, {1, 0, 0}, out, nullptr));
  ASSERT_EQ(out.size(), 1u) << "only the exit ahead of the start";
  EXPECT_FALSE(out[0].entering);

  // For an inverted square the crossings stay at the same parameters but change their meaning: the
  // line starts visible, leaves at x = 0 and comes back at x = 1.
  ClipSpace inverted;
  auto outside = polyOf(inverted, {square(0, 0, 1, 1)}, {1});
  out.clear();
  EXPECT_TRUE(outside->clipLine({-1, 0.5, 0}, {1, 0, 0}, out, nullptr));
  ASSERT_EQ(out.size(), 2u);
  EXPECT_FALSE(out[0].entering);
  EXPECT_TRUE(out[1].entering);
}

// An infinite line keeps exactly the parameter ranges where it runs inside every shape; the
// unbounded ends of the line must never be taken for bounded ones when ranges are intersected.
TEST(ClipSpace, InfiniteLinesKeepTheirVisibleSegments) {
  using Range = std::pair<std::optional<double>, std::optional<double>>;
  // One line against a chain of an optional polygon followed by an optional plane. An empty senses
  // list leaves the default sense, an end without a value means the range is unbounded there, and
  // an empty expected list means nothing of the line is left.
  struct Case {
    const char* what;
    std::vector<std::vector<OdGePoint3d>> contours;
    std::vector<int> senses;
    std::optional<ClipPlaneDef> plane;
    OdGePoint3d base;
    OdGeVector3d direction;
    std::vector<Range> expected;
  };
  const auto box = square(0, 0, 10, 10);
  const ClipPlaneDef keepRight = ClipPlaneDef::through({0, 0, 0}, {1, 0, 0});
  const ClipPlaneDef keepLeftOf7 = ClipPlaneDef::through({7, 0, 0}, {-1, 0, 0});
  // Parameters count from the base point in units of the direction. From x = -20 the square is met
  // at 20 and 30 and the hole at 24 and 26, giving two ranges. A base inside the square gives the
  // negative start -5. Adding the plane x <= 7 shortens 20 to 30 into 20 to 27.
  const Case cases[] = {
      {"through a square", {box}, {}, {}, {-20, 5, 0}, {1, 0, 0}, {{20.0, 30.0}}},
      {"backwards through it", {box}, {}, {}, {20, 5, 0}, {-1, 0, 0}, {{10.0, 20.0}}},
      {"from inside it", {box}, {}, {}, {5, 5, 0}, {1, 0, 0}, {{-5.0, 5.0}}},
      {"missing it", {box}, {}, {}, {-20, 15, 0}, {1, 0, 0}, {}},
      {"along an edge, the boundary counting as inside",
       {box},
       {},
       {},
       {-20, 0, 0},
       {1, 0, 0},
       {{20.0, 30.0}}},
      {"through two corners", {box}, {}, {}, {-10, -10, 0}, {1, 1, 0}, {{10.0, 20.0}}},
      {"touching a corner", {box}, {}, {}, {0, 20, 0}, {1, -1, 0}, {}},
      {"across a hole",
       {box, square(4, 4, 6, 6)},
       {0, 1},
       {},
       {-20, 5, 0},
       {1, 0, 0},
       {{20.0, 24.0}, {26.0, 30.0}}},
      {"through an inverted square",
       {box},
       {1},
       {},
       {-20, 5, 0},
       {1, 0, 0},
       {{std::nullopt, 20.0}, {30.0, std::nullopt}}},
      {"leaving a plane", {}, {}, keepRight, {5, 0, 0}, {-1, 0, 0}, {{std::nullopt, 5.0}}},
      {"entering a plane", {}, {}, keepRight, {-5, 0, 0}, {1, 0, 0}, {{5.0, std::nullopt}}},
      {"a square, then a plane", {box}, {}, keepLeftOf7, {-20, 5, 0}, {1, 0, 0}, {{20.0, 27.0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClipSpace space;
    // Plane cases add no polygon at all, so the chain then holds the plane alone.
    if (!c.contours.empty()) polyOf(space, c.contours, c.senses);
    if (c.plane) space.appendShape(space.createPlane(*c.plane, false));
    ClipIntervalList list;
    // The result is true only if something was cut and something remains. A line that misses the
    // shapes gives false with an empty list, so the list has to be looked at as well.
    const bool changed = space.clipLine(c.base, c.direction, list);
    EXPECT_EQ(changed, !c.expected.empty());
    EXPECT_EQ(list.size(), c.expected.size());
    // The EXPECT above does not stop the test, so this skips a case of the wrong size before the
    // loop indexes c.expected beyond its end.
    if (list.size() != c.expected.size()) continue;
    for (std::size_t i = 0; i < list.size(); ++i) {
      const auto& [start, end] = c.expected[i];
      EXPECT_EQ(list[i].start.has_value(), start.has_value()) << i;
      EXPECT_EQ(list[i].end.has_value(), end.has_value()) << i;
      if (start && list[i].start) {
        EXPECT_NEAR(list[i].start->value, *start, 1e-9) << i;
      }
      if (end && list[i].end) {
        EXPECT_NEAR(list[i].end->value, *end, 1e-9) << i;
      }
    }
    // Only a single range with both ends set can be turned back into points. For the first case 20
    // gives (0, 5, 0) and 30 gives (10, 5, 0), and both must count as inside since they lie on the
    // boundary.
    if (c.expected.size() == 1 && c.expected[0].first && c.expected[0].second) {
      const OdGePoint3d a = ClipSpace::pointAtLineParam(c.base, c.direction, *list[0].start);
      const OdGePoint3d b = ClipSpace::pointAtLineParam(c.base, c.direction, *list[0].end);
      EXPECT_TRUE(space.containsPoint(a) && space.containsPoint(b));
    }
  }
}

TEST(ClipPoly, PolylinesCrossAtVerticesOnTheBoundaryOnce) {
  ClipSpace space;
  auto poly = polyOf(space, {square(0, 0, 1, 1)});
  // The middle vertex lies on the edge x = 1 and is both the end of one segment and the start of
  // the next. The exit must be reported by just one of them. The count passed to clipPolyline is
  // that of segments, not points.
  const OdGePoint3d across[3] = {{0.5, 0.5, 0}, {1, 0.5, 0}, {2, 0.5, 0}};
  ClipParamChain out;
  EXPECT_TRUE(poly->clipPolyline(2, across, out, nullptr));
  ASSERT_EQ(out.size(), 1u);
  EXPECT_FALSE(out[0].entering);
  EXPECT_EQ(ClipSpace::pointAtPolylineParam(across, out[0]), OdGePoint3d(1, 0.5, 0));

  const OdGePoint3d inside[3] = {{0.2, 0.2, 0}, {0.8, 0.2, 0}, {0.8, 0.8, 0}};
  out.clear();
  EXPECT_TRUE(poly->clipPolyline(2, inside, out, nullptr));
  EXPECT_TRUE(out.empty());

  ClipIntervalList list;
  // Segment 0 enters at x = 0, two thirds along; segment 1 leaves at y = 1, one third along;
  // segment 2 comes back in through y = 1 and ends inside. The second interval therefore ends at
  // the polyline's own end, written as segment 2 with fraction 1.
  const OdGePoint3d zigzag[4] = {{-1, 0.5, 0}, {0.5, 0.5, 0}, {0.5, 2, 0}, {0.7, 0.2, 0}};
  EXPECT_TRUE(space.clipPolyline(3, zigzag, list));
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(ClipSpace::pointAtPolylineParam(zigzag, *list[0].start), OdGePoint3d(0, 0.5, 0));
  EXPECT_EQ(ClipSpace::pointAtPolylineParam(zigzag, *list[0].end), OdGePoint3d(0.5, 1, 0));
  EXPECT_EQ(list[1].end->segment, 2);
  EXPECT_DOUBLE_EQ(list[1].end->value, 1.0);
}

TEST(ClipPoly, CurvesKeepTheirPartsInside) {
  ClipSpace space;
  // Only x >= 0 cuts the unit circle, since the other sides of this rectangle are 2 away from its
  // centre. The kept arc passes angle 0, and its end is given beyond a full turn, 2.5 pi, so that
  // start stays below end.
  polyOf(space, {square(0, -2, 2, 2)});
  const OdGeCircArc3d circle({0, 0, 0}, {0, 0, 1}, 1.0);
  ClipIntervalList list;
  EXPECT_TRUE(space.clipCurve(circle, list));
  ASSERT_EQ(list.size(), 1u) << "the right half, joined over the seam";
  EXPECT_NEAR(list[0].start->value, 1.5 * std::numbers::pi, 1e-9);
  EXPECT_NEAR(list[0].end->value, 2.5 * std::numbers::pi, 1e-9);
}

TEST(ClipPoly, LoopsAreClippedConvexly) {
  ClipSpace space;
  polyOf(space, {square(0, 0, 2, 2)});
  // One loop for each outcome: the first overlaps from 1 to 2 and is cut to area 1, the second
  // lies inside, the third is dropped. The survivors keep their order, which the indices below
  // rely on.
  ClipLoopList loops{loopOf(square(1, 1, 3, 3)), loopOf(square(0.5, 0.5, 1, 1)),
                     loopOf(square(5, 5, 6, 6))};
  EXPECT_TRUE(space.clipLoops(loops));
  ASSERT_EQ(loops.size(), 2u);
  EXPECT_NEAR(area({loops[0]}), 1.0, 1e-12);
  EXPECT_EQ(loops[1].vertices, square(0.5, 0.5, 1, 1)) << "kept unchanged";
  const ClipLoopStats stats = space.lastLoopStats();
  EXPECT_EQ(stats.cut, 1);
  EXPECT_EQ(stats.inside, 1);
  EXPECT_EQ(stats.outside, 1);

  ClipLoopList touching{loopOf({{0.5, 0.5, 0}, {2, 1, 0}, {0.5, 1.5, 0}})};
  space.clipLoops(touching);
  ASSERT_EQ(touching.size(), 1u);
  EXPECT_EQ(touching[0].vertices.size(), 3u) << "a vertex on the edge adds nothing";
}

TEST(ClipPoly, ConcaveAndInvertedPolygonsClipThroughTheBooleanClipper) {
  // An arrow head: concave with four vertices.
  const std::vector<OdGePoint3d> arrow = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {2, 1, 0}};
  // By the shoelace sum the arrow head has twice the area 16 - 4 = 12, so 6. The big square covers
  // it completely, and the result must be the contour itself and not its convex hull.
  ClipSpace space;
  polyOf(space, {arrow});
  ClipLoopList big{loopOf(square(-10, -10, 10, 10))};
  EXPECT_TRUE(space.clipLoops(big));
  EXPECT_NEAR(area(big), 6.0, 1e-9) << "the whole arrow head, notch excluded";

  // A five-pointed star drawn in one stroke turns left at every corner; under the even-odd
  // rule its middle is outside, so cutting by its edge planes would keep exactly the wrong part.
  std::vector<OdGePoint3d> star;
  // Each step turns by 144 degrees, so five steps make two full turns and the outline winds round
  // the centre twice. Twice is even, which puts the middle outside.
  for (int k = 0; k < 5; ++k) {
    const double angle = std::numbers::pi / 2 + k * 4 * std::numbers::pi / 5;
    star.push_back({std::cos(angle), std::sin(angle), 0});
  }
  ClipSpace starred;
  auto starPoly = polyOf(starred, {star});
  EXPECT_FALSE(starPoly->isConvex());
  EXPECT_FALSE(starred.containsPoint({0, 0, 0}));
  ClipLoopList centre{loopOf(square(-0.1, -0.1, 0.1, 0.1))};
  starred.clipLoops(centre);
  EXPECT_TRUE(centre.empty());

  ClipSpace inverted;
  polyOf(inverted, {square(0, 0, 1, 1)}, {1});
  // The input is 3 by 3 at height z = 3 and the removed square has area 1, so 9 - 1 = 8 remains.
  // It comes back as an outer loop followed by its hole, and the height must survive the trip
  // through the polygon's plane.
  ClipLoopList around{loopOf(square(-1, -1, 2, 2, 3))};
  EXPECT_TRUE(inverted.clipLoops(around));
  ASSERT_EQ(around.size(), 2u);
  EXPECT_FALSE(around[0].isHole());
  EXPECT_TRUE(around[1].isHole());
  EXPECT_NEAR(area(around), 8.0, 1e-9);
  for (const ClipLoop& l : around)
    for (const OdGePoint3d& p : l.vertices)
      EXPECT_DOUBLE_EQ(p.z, 3.0) << "back in the input's plane";

  // A clip square inside the input: the clip square itself, with the input's attributes.
  ClipSpace inner;
  polyOf(inner, {square(0, 0, 1, 1), square(3, 0, 4, 1)});
  ClipLoop withAttrs = loopOf(square(-1, -1, 5, 2));
  // Red is set to each vertex's x, a function that is linear over the loop. Whatever new vertices
  // the clipping makes, their interpolated red must equal their own x, so no table of expected
  // colours is needed.
  for (int k = 0; k < 4; ++k) {
    ClipVertexAttrs a;
    a.flags = kClipAttrsColor;
    a.color = {static_cast<float>(withAttrs.vertices[static_cast<std::size_t>(k)].x), 0, 0, 1};
    withAttrs.attrs.push_back(a);
  }
  ClipLoopList loops{withAttrs};
  EXPECT_TRUE(inner.clipLoops(loops));
  ASSERT_EQ(loops.size(), 2u);
  EXPECT_NEAR(area(loops), 2.0, 1e-9);
  ASSERT_TRUE(loops[0].hasAttrs());
  for (std::size_t i = 0; i < loops[0].vertices.size(); ++i)
    EXPECT_NEAR(loops[0].attrs[i].color[0], loops[0].vertices[i].x, 1e-6)
        << "colour follows x along the edges";
}

TEST(ClipPoly, PolygonsEdgeOnAreCutIntoStrips) {
  ClipSpace space;
  polyOf(
      space,
      {{{0, 0, 0}, {3, 0, 0}, {3, 3, 0}, {2, 3, 0}, {2, 1, 0}, {1, 1, 0}, {1, 3, 0}, {0, 3, 0}}});
  // A wall standing along y = 2 across both prongs of the U.
  ClipLoopList wall{loopOf({{-1, 2, 0}, {4, 2, 0}, {4, 2, 5}, {-1, 2, 5}})};
  // Seen along the polygon's normal the wall is only a line and has no area to clip. At y = 2 that
  // line is inside for x from 0 to 1 and from 2 to 3, so two strips of width 1 remain.
  EXPECT_TRUE(space.clipLoops(wall));
  ASSERT_EQ(wall.size(), 2u);
  double width = 0;
  for (const ClipLoop& l : wall) {
    double lo = 1e9, hi = -1e9;
    for (const OdGePoint3d& p : l.vertices) {
      lo = std::min(lo, p.x);
      hi = std::max(hi, p.x);
      EXPECT_DOUBLE_EQ(p.y, 2.0);
    }
    width += hi - lo;
  }
  EXPECT_NEAR(width, 2.0, 1e-12);
}

TEST(ClipSpace, OverlapsShapeTestsTheBoundingPrism) {
  ClipSpace space;
  space.appendShape(space.createPlane(ClipPlaneDef::through({5, 0, 0}, {1, 0, 0}), false));
  // The tested polygons belong to another space and are never appended to a chain; overlapsShape
  // only asks about their extent. The plane keeps x >= 5, which the square from 0 to 1 misses and
  // the one from 4 to 6 reaches.
  ClipSpace other;
  auto near = other.createPoly();
  const auto a = square(0, 0, 1, 1);
  ASSERT_TRUE(near->addContour({a.data(), a.size(), kUp}, 0));
  EXPECT_FALSE(space.overlapsShape(*near));
  auto far = other.createPoly();
  const auto b = square(4, 0, 6, 1);
  ASSERT_TRUE(far->addContour({b.data(), b.size(), kUp}, 0));
  EXPECT_TRUE(space.overlapsShape(*far));
}

TEST(ClipPoly, ObliquePrismsAreNarrowedToWhereTheyCrossThePolygon) {
  ClipSpace space;
  auto poly = polyOf(space, {square(0, 0, 1, 1)});
  ClipPrism prism;
  // The corners lie at the centre plus or minus u and v, and at distance s along the axis their x
  // is -10 + s / sqrt(2) plus or minus 0.5. Solving for x = 0 with the leading side and x = 1 with
  // the trailing side gives 9.5 and 11.5 times sqrt(2).
  prism.centre = {-10, 0, 0};
  prism.axis = OdGeVector3d(1, 0, 1) / std::sqrt(2.0);
  prism.u = {0, 0.5, 0};
  prism.v = {0.5, 0, -0.5};
  EXPECT_TRUE(poly->clipPrism(prism));
  ASSERT_TRUE(prism.min && prism.max);
  EXPECT_NEAR(*prism.min, 9.5 * std::sqrt(2.0), 1e-9) << "the leading corner reaches x = 0";
  EXPECT_NEAR(*prism.max, 11.5 * std::sqrt(2.0), 1e-9) << "the trailing corner leaves x = 1";

  // The prism is changed in place, so min from the first call is still set. A max of 5 lies before
  // the polygon is reached at about 13.4, the range becomes empty, and the failure shows in the
  // return value and in result.
  prism.max = 5.0;
  EXPECT_FALSE(poly->clipPrism(prism)) << "cut off before it gets there";
  EXPECT_FALSE(prism.result);
}
