// The checks a hatch runs on its boundary before trusting its shape: which loops are filled or
// holes, where the test ray passes through vertices, crossings, tolerance and closure.
#include <gtest/gtest.h>
#include <cmath>
#include "db/entities/hatches/OdDbHatchLoopChecks.h"

namespace {
using Points = std::vector<OdGePoint2d>;

// A boundary flattened the way the hatch drawing does it: loops one after another.
struct Boundary {
  std::vector<OdGeHatchSegment> segments;
  std::vector<std::int32_t> loopOf;
  std::vector<OdInt32> flags;
  std::vector<OdDbHatchLoop> loops;

  // The index i + 1 wraps by modulo, so the last segment returns to the first point: four points
  // give four segments, the fourth from point 3 to point 0. segments and loopOf grow in step, and
  // a loop's number is also its place in flags and loops. An empty point list adds a loop without
  // segments.
  Boundary& add(const Points& points, OdInt32 loopFlags = 0) {
    const auto loop = std::int32_t(flags.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
      segments.push_back({points[i], points[(i + 1) % points.size()]});
      loopOf.push_back(loop);
    }
    flags.push_back(loopFlags);
    OdDbHatchLoop record;
    // The record gets the polyline bit because its shape is held in vertices, while the flags
    // array keeps the bare value the test passed in.
    record.flags = loopFlags | OdDbHatchLoop::kPolyline;
    record.vertices = points;
    loops.push_back(record);
    return *this;
  }
};

// The corners run counterclockwise from the lower left one, which makes (x0, y0) the loop's first
// point and the one a parity test starts from.
Points squarePoints(double x0, double y0, double size) {
  return {{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}};
}

constexpr OdInt32 kExternal = OdDbHatchLoop::kExternal;
constexpr OdInt32 kTextbox = OdDbHatchLoop::kTextbox;

TEST(HatchLoopChecksTest, IslandStylesDecideWhichLoopsCountAndWhichAreHoles) {
  // Outer squarePoints (external) and an island inside it.
  Boundary nested;
  nested.add(squarePoints(0, 0, 10), kExternal).add(squarePoints(3, 3, 4));
  // Every loop external, so each style looks at them; the last starts inside the text box.
  Boundary textOuter;
  // Loop 2 starts at (3, 3), inside the text box that spans 2 to 4 on both axes, and the rows
  // below expect it to be left out under each of the three styles.
  textOuter.add(squarePoints(0, 0, 10), kExternal)
      .add(squarePoints(2, 2, 2), kExternal | kTextbox)
      .add(squarePoints(3, 3, 4), kExternal);
  Boundary loneText;
  loneText.add(squarePoints(0, 0, 2), kTextbox);
  struct Case {
    const char* what;
    const Boundary* boundary;
    int style, loop;
    bool counts, hole;
  };
  for (const Case& c : {
           Case{"normal: outer", &nested, 0, 0, true, false},
           Case{"normal: island is a hole", &nested, 0, 1, true, true},
           Case{"outer: island left out", &nested, 1, 1, false, false},
           Case{"outer: outer", &nested, 1, 0, true, false},
           Case{"ignore: outer", &nested, 2, 0, true, false},
           Case{"ignore: island left out", &nested, 2, 1, false, false},
           Case{"normal: a text box is a hole whatever the parity", &loneText, 0, 0, true, true},
           Case{"ignore: an external text box is a hole", &textOuter, 2, 1, true, true},
           Case{"normal: loop starting in a text box", &textOuter, 0, 2, false, false},
           Case{"outer: loop starting in a text box", &textOuter, 1, 2, false, false},
           Case{"ignore: loop starting in a text box", &textOuter, 2, 2, false, false},
       }) {
    // Preset to the opposite of the expected value, so the check further down passes only if the
    // call really wrote its output.
    bool hole = !c.hole;
    EXPECT_EQ(odHatchLoopIsFilled(c.boundary->segments, c.boundary->loopOf, c.boundary->flags,
                                  c.style, c.loop, hole),
              c.counts)
        << c.what;
    // For a loop that is left out the hole output carries no meaning here, so it is compared only
    // where the loop counts.
    if (c.counts) {
      EXPECT_EQ(hole, c.hole) << c.what;
    }
  }
}

TEST(HatchLoopChecksTest, RayThroughAVertexCountsOnlyWhenTheBoundaryPassesAcross) {
  // The ray runs upward from the test point. From (0, 0) it meets the top vertex, whose two edges
  // lie on either side of the ray, so that is one crossing. From (10, -20) it touches the vertex
  // (10, 0), whose edges both lie to the left, so the boundary does not pass across and the count
  // stays 0.
  const Points diamond = {{0, -10}, {10, 0}, {0, 10}, {-10, 0}};
  struct Case {
    const char* what;
    OdGePoint2d test;
    int crossings;
  };
  for (const Case& c : {
           Case{"below the top vertex", {0, 0}, 1},
           Case{"below the right-hand vertex", {10, -20}, 0},
           Case{"inside, off every vertex", {2, 1}, 1},
           Case{"outside to the left", {-20, 0}, 0},
       }) {
    Boundary b;
    // The test point opens a tiny triangle that becomes loop 0, and the diamond is loop 1. The
    // count is made for loop 0, so the crossings come from the diamond alone.
    b.add({c.test, c.test + OdGeVector2d(0.1, 0), c.test + OdGeVector2d(0, -0.1)}).add(diamond);
    // Neither loop carries the text box flag, so the call has to turn this to false.
    bool inText = true;
    EXPECT_EQ(odHatchCountLoopCrossings(b.segments, b.loopOf, b.flags, 0, 0, inText), c.crossings)
        << c.what;
    EXPECT_FALSE(inText) << c.what;
  }
}

TEST(HatchLoopChecksTest, IntersectionCheckTellsSelfCrossingsFromCrossingLoops) {
  // The first segment, (0, 0) to (4, 4), and the third, (4, 0) to (0, 4), cross at (2, 2) within
  // one loop.
  const Points figureEight = {{0, 0}, {4, 4}, {4, 0}, {0, 4}};
  struct Case {
    const char* what;
    Boundary boundary;
    bool usable, cross;
  };
  // Two loops crossing each other leave the boundary usable and set cross, while a loop crossing
  // itself makes it unusable. In the row that has both, the crossing pair comes first and decides
  // the result. That pair starts at x = 10, clear of the figure eight, which ends at x = 4.
  Case cases[] = {
      {"nested squares", Boundary().add(squarePoints(0, 0, 10), kExternal).add(squarePoints(3, 3, 4)), true,
       false},
      {"two overlapping squares", Boundary().add(squarePoints(0, 0, 4)).add(squarePoints(2, 2, 4)), true, true},
      {"a figure eight", Boundary().add(figureEight), false, false},
      {"a figure eight after a crossing pair",
       Boundary().add(squarePoints(10, 0, 4)).add(squarePoints(12, 2, 4)).add(figureEight), true, true},
      {"a loop marked not closed", Boundary().add(squarePoints(0, 0, 4), odDbHatchLoopBits::kNotClosed),
       false, false},
      {"only a repeated loop", Boundary().add(squarePoints(0, 0, 4), odDbHatchLoopBits::kDuplicate),
       false, false},
      {"no loops", Boundary(), false, false},
  };
  for (const Case& c : cases) {
    bool cross = !c.cross;
    EXPECT_EQ(odHatchCheckLoopIntersections(c.boundary.loops, c.boundary.segments,
                                            c.boundary.loopOf, cross),
              c.usable)
        << c.what;
    EXPECT_EQ(cross, c.cross) << c.what;
  }
}

TEST(HatchLoopChecksTest, ToleranceFollowsTheBoundarySizeAndDecidesClosure) {
  Boundary b;
  // The extents are 300 by 400, so the diagonal is 500, and 1e-7 of it gives 5e-5.
  b.add({{0, 0}, {300, 0}, {300, 400}});
  EXPECT_NEAR(odHatchLoopTolerance(b.loops), 5e-5, 1e-15);

  auto line = [](OdGePoint2d a, OdGePoint2d z) {
    OdDbHatchEdge e;
    e.start = a, e.end = z;
    return e;
  };
  OdDbHatchLoop open;
  // The last edge stops 1e-6 short of the first edge's start, a gap that lies between the two
  // tolerances tried below.
  open.edges = {line({0, 0}, {1, 0}), line({1, 0}, {1, 1}), line({1, 1}, {0, 1e-6})};
  EXPECT_TRUE(odHatchEdgeLoopIsClosed(open.edges, 1e-5));
  EXPECT_FALSE(odHatchEdgeLoopIsClosed(open.edges, 1e-7));
  // One open edge loop is enough to fail the whole list, although a polyline loop stands before
  // it.
  EXPECT_FALSE(odHatchEdgeLoopsAreClosed({b.loops[0], open}, 1e-7));
  EXPECT_TRUE(odHatchEdgeLoopIsClosed({}, 1e-7));

  // A spline without points has no ends: it closes nothing and widens nothing.
  OdDbHatchEdge empty;
  empty.kind = 4;
  // The tolerance of 1.0 below would bridge the 1e-6 gap easily, so the refusal comes from the
  // edge without ends. The extents stay 1 by 1, hence the square root of 2 in the tolerance.
  open.edges.push_back(empty);
  EXPECT_FALSE(odHatchEdgeLoopIsClosed(open.edges, 1.0));
  EXPECT_NEAR(odHatchLoopTolerance({open}), 1e-7 * std::sqrt(2.0), 1e-15);
}

}  // namespace
