// The prism clip environment: boundaries of two corners or a polygon with z bounds, crossings
// through vertices and along edges, polylines cut into pieces reported through reactors, and
// construction lines.
#include <gtest/gtest.h>
#include <string>
#include "gi/clipping/OdGiClipEnvironment.h"
#include "platform/kernel/OdError.h"
#include "tests/support/LoggingGeometrySink.h"

namespace {

using OdGiClip::Environment;

// Clips one polyline against the boundary held by env and returns each logged line in brackets, in
// the order reported, so one string checks the number, order and markers of the pieces. An empty
// string means that nothing was drawn. The optional answer receives the result of clipPolyline,
// which the tests below expect to be 1 for wholly inside, 0 for cut and 2 for wholly outside.
std::string clipText(Environment& env, std::vector<OdGePoint3d> pts, int* answer = nullptr,
                     OdInt32 marker = -1) {
  KxDrawLog log;
  KxLoggingGeometrySink sink(log);
  OdGePoint3dArray buffer;
  PolylineClipReactor reactor(sink, buffer, nullptr, nullptr, marker);
  const int result =
      env.clipPolyline(env.counterClockwise(), OdInt32(pts.size()), pts.data(), reactor);
  if (answer) *answer = result;
  std::string text;
  for (const std::string& line : log.lines) text += "[" + line + "]";
  return text;
}

TEST(ClipEnvironment, RectanglesOfEitherCornerOrderClipTheSame) {
  // Two points are taken as opposite corners and become a four-vertex rectangle, so both orders
  // must give the same clip: the line from x = -5 to x = 15 keeps only 0 to 10.
  for (const auto& corners :
       {OdGePoint2dArray({{10, 10}, {0, 0}}), OdGePoint2dArray({{0, 0}, {10, 10}})}) {
    Environment env;
    env.setBoundary(corners, OdGiClip::kNoLowerZ, OdGiClip::kNoUpperZ);
    EXPECT_EQ(env.counterClockwise().size(), 4u);
    int answer = -1;
    EXPECT_EQ(clipText(env, {{-5, 5, 0}, {15, 5, 0}}, &answer),
              "[drawPolyline 2 (0,5,0) (10,5,0)]");
    EXPECT_EQ(answer, 0);
    EXPECT_TRUE(env.containsPoint2d({5, 5}));
    EXPECT_FALSE(env.containsPoint2d({10, 5})) << "strictly inside";
  }
}

TEST(ClipEnvironment, ZBoundsNarrowSegmentsWithinTheirTolerance) {
  Environment env;
  // An empty point array sets no outline, so only the lower bound z = 0 cuts here. The segment
  // from z = -1 to z = 1 loses its first half.
  env.setBoundary(OdGePoint2dArray(), 0.0, OdGiClip::kNoUpperZ);
  EXPECT_EQ(clipText(env, {{0, 0, -1}, {0, 0, 1}}), "[drawPolyline 2 (0,0,0) (0,0,1)]");
  int answer = -1;
  // The second end lies 1e-12 below the bound, yet the points must come out unchanged rather than
  // be moved onto z = 0.
  EXPECT_EQ(clipText(env, {{0, 0, 1e-12}, {5, 0, -1e-12}}, &answer),
            "[drawPolyline 2 (0,0,1e-12) (5,0,-1e-12)]");
  EXPECT_EQ(answer, 1) << "lying in the bound within its tolerance: whole";
  EXPECT_TRUE(env.zInRange(1.0));
  EXPECT_FALSE(env.zInRange(0.0)) << "no tolerance for the point test";
}

TEST(ClipEnvironment, PolylinesInsideCutAndOutside) {
  // An L: the square [0,10]^2 with its upper right quarter cut away.
  Environment env;
  env.setBoundary(OdGePoint2dArray({{0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, 10}, {0, 10}}),
                  OdGiClip::kNoLowerZ, OdGiClip::kNoUpperZ);
  struct Case {
    const char* what;
    std::vector<OdGePoint3d> points;
    int answer;
    std::string pieces;
    // With -1 the log line carries no marker. Otherwise a piece gets this value plus the index of
    // the segment it starts in: with 5, a piece that begins in the fifth segment (index 4) reports
    // 9.
    OdInt32 marker = -1;
  };
  // In the second case the diagonal leaves through the inner corner (5,5), and the next segment,
  // running down x = 8, comes back in at y = 5.
  const Case cases[] = {
      {"inside: one piece with every vertex",
       {{1, 1, 0}, {2, 1, 0}, {2, 2, 0}},
       1,
       "[drawPolyline 3 (1,1,0) (2,1,0) (2,2,0)]"},
      {"leaves and comes back: two pieces",
       {{2, 2, 0}, {8, 8, 0}, {8, 2, 0}},
       0,
       "[drawPolyline 2 (2,2,0) (5,5,0) marker=5][drawPolyline 2 (8,5,0) (8,2,0) marker=6]",
       5},
      {"outside in the notch", {{6, 6, 0}, {9, 9, 0}}, 2, ""},
      {"markers from the segment of each piece's start",
       {{-1, 1, 0}, {1, 1, 0}, {1, 2, 0}, {1, 3, 0}, {-1, 3, 0}, {1, 4, 0}},
       0,
       "[drawPolyline 5 (0,1,0) (1,1,0) (1,2,0) (1,3,0) (0,3,0) marker=5]"
       "[drawPolyline 2 (0,3.5,0) (1,4,0) marker=9]",
       5},
      {"no marker stays none", {{-1, 1, 0}, {1, 1, 0}}, 0, "[drawPolyline 2 (0,1,0) (1,1,0)]"},
      {"a zero-length segment inside keeps its point",
       {{1, 1, 0}, {1, 1, 0}},
       1,
       "[drawPolyline 2 (1,1,0) (1,1,0)]"},
      {"a zero-length segment outside yields nothing", {{7, 7, 0}, {7, 7, 0}}, 2, ""},
      {"one point inside", {{1, 1, 0}}, 1, "[drawPolyline 1 (1,1,0)]"},
  };
  for (const Case& c : cases) {
    // No case expects -1, so an answer that was never written fails the check.
    int answer = -1;
    EXPECT_EQ(clipText(env, c.points, &answer, c.marker), c.pieces) << c.what;
    EXPECT_EQ(answer, c.answer) << c.what;
  }
}

TEST(ClipEnvironment, CrossingsThroughVerticesAndAlongEdgesCountOnce) {
  // A diamond: a horizontal line through its top vertex touches it, one through its side
  // vertices crosses twice.
  Environment diamond;
  diamond.setBoundary(OdGePoint2dArray({{0, -5}, {5, 0}, {0, 5}, {-5, 0}}), OdGiClip::kNoLowerZ,
                      OdGiClip::kNoUpperZ);
  // The widest range a double can hold stands for an unbounded line. Both values are set again
  // before each further call, so that no result depends on what an earlier call left in them.
  double t0 = -1.7976931348623157e308, t1 = 1.7976931348623157e308;
  EXPECT_EQ(diamond.classifyLine({-10, 5, 0}, {1, 0, 0}, t0, t1), 0) << "touching the top";
  t0 = -1.7976931348623157e308;
  t1 = 1.7976931348623157e308;
  EXPECT_EQ(diamond.classifyLine({-10, 0, 0}, {1, 0, 0}, t0, t1), 2) << "through two vertices";
  // The size is asserted before the elements are read. The crossings are parameters along the
  // line, not coordinates: starting from x = -10 with a unit direction, the vertices at x = -5 and
  // x = 5 give 5 and 15.
  ASSERT_EQ(diamond.crossings().size(), 2u);
  EXPECT_DOUBLE_EQ(diamond.crossings()[0], 5.0);
  EXPECT_DOUBLE_EQ(diamond.crossings()[1], 15.0);

  // A notch whose floor the line runs along and then continues across: one crossing there.
  Environment stair;
  // The floor runs from (6,5) to (3,5), and both edges next to it go up to y = 10. The boundary
  // therefore stays on one side of the line there, and the count must not change.
  stair.setBoundary(
      OdGePoint2dArray({{0, 0}, {10, 0}, {10, 10}, {6, 10}, {6, 5}, {3, 5}, {3, 10}, {0, 10}}),
      OdGiClip::kNoLowerZ, OdGiClip::kNoUpperZ);
  t0 = -1.7976931348623157e308;
  t1 = 1.7976931348623157e308;
  EXPECT_EQ(stair.classifyLine({-5, 5, 0}, {1, 0, 0}, t0, t1), 2)
      << "in at x = 0, along the floor of the notch (coming from below, leaving below: none), "
         "out at x = 10";
  t0 = -1.7976931348623157e308;
  t1 = 1.7976931348623157e308;
  // At y = 2 the line passes beneath the notch and meets just the two outer sides, which gives the
  // same count without any edge lying along it.
  EXPECT_EQ(stair.classifyLine({-5, 2, 0}, {1, 0, 0}, t0, t1), 2);
}

TEST(ClipEnvironment, BoundariesAreValidatedAndCanBeRemoved) {
  Environment env;
  env.setBoundary(OdGePoint2dArray({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), 0.0, 1.0);
  // A single point is neither two corners nor a polygon. The call must throw before it changes the
  // stored boundary, which the next check confirms.
  EXPECT_THROW(env.setBoundary(OdGePoint2dArray({{0, 0}}), 0.0, 1.0), OdError);
  EXPECT_EQ(env.counterClockwise().size(), 4u) << "the previous boundary stays";
  env.setBoundary(OdGePoint2dArray(), 0.0, 1.0);
  EXPECT_TRUE(env.counterClockwise().empty());
  EXPECT_EQ(clipText(env, {{50, 50, 0.5}, {60, 50, 0.5}}),
            "[drawPolyline 2 (50,50,0.5) (60,50,0.5)]")
      << "only the z bounds remain";
  // Starting the range at 0 makes this a ray. It runs level at z = 2, above the upper bound of 1,
  // so it never enters the z range; that is reported as -1, distinct from a count of 0 crossings.
  double t0 = 0, t1 = 1.7976931348623157e308;
  EXPECT_EQ(env.classifyLine({0, 0, 2}, {1, 0, 0}, t0, t1), -1) << "a ray above the top";

  // A clockwise boundary is turned round.
  Environment cw;
  cw.setBoundary(OdGePoint2dArray({{0, 0}, {0, 10}, {10, 10}, {10, 0}}), OdGiClip::kNoLowerZ,
                 OdGiClip::kNoUpperZ);
  // In the order given, the vertex at index 1 is (0,10); an x of 10 there shows that the order was
  // reversed.
  EXPECT_EQ(cw.counterClockwise()[1].point->x, 10.0);
  EXPECT_TRUE(cw.containsPoint2d({5, 5}));
  // Only the returned answer matters here, so the pieces go to a reactor whose output is not
  // looked at.
  EmptyClipReactor nothing;
  const OdGePoint3d across[2] = {{-5, 5, 0}, {15, 5, 0}};
  EXPECT_EQ(cw.clipPolyline(cw.counterClockwise(), 2, across, nothing), 0);
}

TEST(ClipEnvironment, MoveZReactorFlattensItsPieces) {
  Environment env;
  env.setBoundary(OdGePoint2dArray({{0, 0}, {10, 10}}), OdGiClip::kNoLowerZ, OdGiClip::kNoUpperZ);
  KxDrawLog log;
  KxLoggingGeometrySink sink(log);
  OdGePoint3dArray buffer;
  PolylineClipReactorMoveZ reactor(sink, buffer, nullptr, nullptr, -1, 3.0);
  // The line enters at x = 0, where its own z would be 1.5, but both ends of the piece must come
  // out at the reactor's z of 3.
  const OdGePoint3d pts[2] = {{-5, 5, 1}, {5, 5, 2}};
  env.clipPolyline(env.counterClockwise(), 2, pts, reactor);
  EXPECT_EQ(log.lines, std::vector<std::string>{"drawPolyline 2 (0,5,3) (5,5,3)"});
}

}  // namespace
