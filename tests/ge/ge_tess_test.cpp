// The polygon tessellator.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/ge/OdGePolygon.h"
#include "platform/ge/OdGeTess2.h"

namespace {

// What the tests need to know about a triangulation. Without triangles the start values remain:
// area 0, smallestArea 1e300 and maxIndex -1, so a check of smallestArea says something only
// together with one of the area.
struct Result {
  double area = 0.0;          // sum of signed triangle areas
  double smallestArea = 1e300;
  std::vector<OdGePoint2d> centroids;
  int maxIndex = -1;
};

// Triangulates with the default tolerance and sums up the triangles. The tessellator is the
// caller's, so its added points can be examined afterwards.
Result run(OdGeTess2& tess, bool expectOk = true) {
  std::vector<OdGeTess2::Triangle> triangles;
  EXPECT_EQ(tess.triangulate(triangles), expectOk);
  Result r;
  for (const auto& t : triangles) {
    // point() takes the indices of given and of added points alike.
    const OdGePoint2d a = tess.point(t.v[0].index), b = tess.point(t.v[1].index), c = tess.point(t.v[2].index);
    // The area is signed: a clockwise triangle is negative, so it lowers the sum and shows in
    // smallestArea.
    const double area = (b - a).crossProduct(c - a) / 2.0;
    r.area += area;
    r.smallestArea = std::min(r.smallestArea, area);
    r.centroids.push_back(OdGePoint2d((a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3));
    for (const auto& v : t.v) r.maxIndex = std::max(r.maxIndex, static_cast<int>(v.index));
  }
  return r;
}

// Counter-clockwise from the lower left corner.
std::vector<OdGePoint2d> square(double x0, double y0, double size) {
  return {{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}};
}

// Points of several squares in one array, one contour per square.
OdGeTess2 squares(const std::vector<std::vector<OdGePoint2d>>& loops, std::vector<OdGePoint2d>& points) {
  OdGeTess2 tess;
  points.clear();
  // All loops are gathered before the array is handed over, since appending to the vector can move
  // its storage.
  for (const auto& l : loops) points.insert(points.end(), l.begin(), l.end());
  tess.setPoints(points.data(), static_cast<unsigned>(points.size()));
  // Indices run on through all loops, while the tags start again at 100 in each.
  std::int32_t next = 0;
  for (const auto& l : loops) {
    auto& c = tess.newContour();
    for (std::size_t i = 0; i < l.size(); ++i) c.addVertex(next++, static_cast<std::int32_t>(100 + i));
  }
  return tess;
}

}  // namespace

TEST(GeTess2, SquareWithSquareHole) {
  // Both contours counter-clockwise: under the even-odd rule the inner one is a hole anyway.
  std::vector<OdGePoint2d> points;
  OdGeTess2 tess = squares({square(0, 0, 10), square(3, 3, 4)}, points);
  const Result r = run(tess);
  EXPECT_NEAR(r.area, 84.0, 1e-9);
  // A strict comparison: even one triangle of zero area would fail here.
  EXPECT_GT(r.smallestArea, 0.0);  // every triangle counter-clockwise, none degenerate
  EXPECT_LE(r.maxIndex, 7);        // no new points for a ring
  const OdGePoint2d hole[] = {{3, 3}, {7, 3}, {7, 7}, {3, 7}};
  for (const OdGePoint2d& c : r.centroids) {
    // The answer must be 0, outside. A centroid on the hole's border would give -1 and fail as
    // well.
    EXPECT_EQ(odgePointInPolygon(c, hole, 4), 0) << c.x << "," << c.y;
    EXPECT_TRUE(c.x > 0 && c.x < 10 && c.y > 0 && c.y < 10);
  }
  EXPECT_TRUE(tess.addedPoints().empty());
}

TEST(GeTess2, NestingAndWindingRules) {
  std::vector<OdGePoint2d> points;
  struct Case {
    const char* name;
    std::vector<std::vector<OdGePoint2d>> loops;
    OdGeTess2::WindingRule rule;
    // The overlap of the two squares is 2 x 2 = 4. Even-odd leaves it empty, so it is taken off
    // both squares (-8); non-zero fills it once (-4).
    double area;
  } cases[] = {
      {"island in a hole", {square(0, 0, 10), square(2, 2, 6), square(4, 4, 2)}, OdGeTess2::kEvenOdd, 100 - 36 + 4},
      {"overlap, even-odd", {square(0, 0, 4), square(2, 2, 4)}, OdGeTess2::kEvenOdd, 16 + 16 - 8},
      {"overlap, non-zero", {square(0, 0, 4), square(2, 2, 4)}, OdGeTess2::kNonZero, 16 + 16 - 4},
      {"side by side, shared edge", {square(0, 0, 1), square(1, 0, 1)}, OdGeTess2::kEvenOdd, 2},
      {"far from the origin", {square(1e7, -3e6, 10), square(1e7 + 3, -3e6 + 3, 4)}, OdGeTess2::kEvenOdd, 84},
  };
  for (const Case& c : cases) {
    // points is refilled for each case, and the tessellator that used its former content is gone
    // by then.
    OdGeTess2 tess = squares(c.loops, points);
    // The rule can be set after the contours; it has to be in place before run triangulates.
    tess.setWindingRule(c.rule);
    EXPECT_NEAR(run(tess).area, c.area, 1e-6) << c.name;
  }
}

TEST(GeTess2, BowTieGetsItsCrossingPoint) {
  const OdGePoint2d pts[] = {{0, 0}, {2, 2}, {2, 0}, {0, 2}};
  OdGeTess2 tess;
  tess.setPoints(pts, 4);
  tess.addContour({0, 1, 2, 3});
  const Result r = run(tess);
  // The two halves of the outline turn in opposite directions. Signed by the outline their areas
  // would cancel to 0, so a sum of 2 also shows that both come out counter-clockwise.
  EXPECT_NEAR(r.area, 2.0, 1e-12);  // two unit triangles, no overlap counted twice
  ASSERT_EQ(tess.addedPoints().size(), 1u);
  EXPECT_TRUE(tess.addedPoints()[0].isEqualTo(OdGePoint2d(1, 1)));
  // Added points are numbered after the given ones: with inputs 0 to 3 the crossing gets index 4.
  EXPECT_EQ(r.maxIndex, 4);
  EXPECT_TRUE(tess.point(4).isEqualTo(OdGePoint2d(1, 1)));
}

// Far from the origin the crossings are still merged by their cells, whose numbers would
// pass the 64-bit range (the solid renderer met such a face).
TEST(GeTess2, BowTieFarFromTheOriginGetsItsCrossingPoint) {
  // Near 1e15 doubles are 0.125 apart, so the corners and the crossing at far + 1 are still exact.
  const double far = 1e15;
  const OdGePoint2d pts[] = {{far, far}, {far + 2, far + 2}, {far + 2, far}, {far, far + 2}};
  OdGeTess2 tess;
  tess.setPoints(pts, 4);
  tess.addContour({0, 1, 2, 3});
  const Result r = run(tess);
  EXPECT_NEAR(r.area, 2.0, 1e-9);
  ASSERT_EQ(tess.addedPoints().size(), 1u);
  EXPECT_TRUE(tess.addedPoints()[0].isEqualTo(OdGePoint2d(far + 1, far + 1)));
}

TEST(GeTess2, TagsTravelWithTheVertices) {
  const OdGePoint2d pts[] = {{0, 0}, {1, 0}, {0, 1}};
  OdGeTess2 tess;
  tess.setPoints(pts, 3);
  tess.newContour().addVertex(0, 70).addVertex(1, 71).addVertex(2, 72);
  std::vector<OdGeTess2::Polygon> polygons;
  ASSERT_TRUE(tess.tessellate(polygons));
  ASSERT_EQ(polygons.size(), 1u);
  ASSERT_EQ(polygons[0].size(), 3u);
  // Each tag was set to 70 plus the index, so this holds whichever corner the polygon starts with.
  for (const auto& v : polygons[0]) EXPECT_EQ(v.tag, 70 + v.index);
}

TEST(GeTess2, DegenerateInputGivesNoTriangles) {
  // Index 4 repeats the place of index 0, and indices 3 and 5 are not finite. The contours below
  // pick from these.
  const OdGePoint2d pts[] = {{0, 0}, {1, 0}, {2, 0}, {std::nan(""), 1}, {0, 0}, {INFINITY, 0}};
  struct Case {
    const char* name;
    std::vector<std::int32_t> contour;
  } cases[] = {
      {"no contour", {}},
      {"two vertices", {0, 1}},
      {"indices out of range", {0, 1, 17, -3}},
      {"repeated point", {0, 4, 0}},
      {"NaN and infinity dropped", {0, 3, 1, 5}},
      {"collinear", {0, 1, 2}},
  };
  for (const Case& c : cases) {
    OdGeTess2 tess;
    tess.setPoints(pts, 6);
    // The empty row adds no contour at all, so the tessellator runs with points alone.
    if (!c.contour.empty()) tess.addContour(c.contour.data(), static_cast<unsigned>(c.contour.size()));
    std::vector<OdGeTess2::Triangle> triangles;
    // Input without area is not an error: the call succeeds.
    EXPECT_TRUE(tess.triangulate(triangles)) << c.name;
    double area = 0;
    for (const auto& t : triangles) {
      const OdGePoint2d a = tess.point(t.v[0].index), b = tess.point(t.v[1].index), cc = tess.point(t.v[2].index);
      // Absolute values, so that triangles of opposite direction cannot cancel out. Triangles may
      // come back as long as each has exactly zero area.
      area += std::fabs((b - a).crossProduct(cc - a));
    }
    EXPECT_EQ(area, 0.0) << c.name;
  }
}

TEST(GeTess2, NearlyCoincidentVerticesMergeWithinTolerance) {
  // The second square starts 1e-12 away from the first one's corner: with the size-relative
  // default tolerance they share the edge and the union has no sliver.
  std::vector<OdGePoint2d> points;
  OdGeTess2 tess = squares({square(0, 0, 1), {{1 + 1e-12, 0}, {2, 0}, {2, 1}, {1, 1 - 1e-12}}}, points);
  const Result r = run(tess);
  EXPECT_NEAR(r.area, 2.0, 1e-9);
  EXPECT_TRUE(tess.addedPoints().empty());
}

TEST(GeTess2, HatchStylesAsFaceLists) {
  // Outer square 10, a hole of 6 inside it, an island of 2 inside the hole.
  OdGePoint2dArray points;
  for (const auto& sq : {square(0, 0, 10), square(2, 2, 6), square(4, 4, 2)})
    for (const OdGePoint2d& p : sq) points.append(p);
  // Each count takes that many of the following points as one contour, 12 points in all.
  const OdInt32Array counts = {4, 4, 4};
  struct Case {
    // Style 0 fills alternate levels (100 - 36 + 4 = 68), style 1 leaves out everything within the
    // hole (64) and style 2 fills the outer square whole (100).
    int style;
    double area;
  } cases[] = {{0, 100 - 36 + 4}, {1, 100 - 36}, {2, 100}};
  for (const Case& c : cases) {
    OdGePoint2dArray vertices;
    OdInt32Array faces;
    ASSERT_TRUE(odgePolygonSetToFaceList(points, counts, c.style, vertices, faces)) << c.style;
    // A face is stored as its corner count followed by its vertex indices, so a triangle takes
    // four entries. This check keeps the reads up to i + 3 in range.
    ASSERT_EQ(faces.length() % 4, 0u);
    double area = 0;
    for (unsigned i = 0; i < faces.length(); i += 4) {
      ASSERT_EQ(faces[i], 3);
      const OdGePoint2d a = vertices[faces[i + 1]], b = vertices[faces[i + 2]], d = vertices[faces[i + 3]];
      area += (b - a).crossProduct(d - a) / 2.0;
    }
    EXPECT_NEAR(area, c.area, 1e-9) << c.style;
  }
  OdGePoint2dArray vertices;
  OdInt32Array faces;
  // The counts add up to 13, one more than there are points, and the call refuses them.
  EXPECT_FALSE(odgePolygonSetToFaceList(points, OdInt32Array{4, 4, 5}, 0, vertices, faces));  // counts overrun
}

TEST(GeTess2, RandomTangledContoursFillTheRightArea) {
  // Points on a coarse grid: many coincident vertices, collinear overlaps and crossings. The
  // fill is checked against the winding rule at sample points: each sample inside must be
  // covered by exactly one triangle, each outside by none.
  std::uint32_t seed = 12345;
  // The fixed start value gives the same contours in each run, so an iteration number in a failure
  // message can be reproduced.
  auto next = [&seed](std::uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  };
  // Accepts triangles of either direction. The comparisons are strict, so a point on an edge
  // belongs to no triangle.
  auto covers = [](const OdGePoint2d& a, const OdGePoint2d& b, const OdGePoint2d& c, const OdGePoint2d& p) {
    const double d1 = (b - a).crossProduct(p - a), d2 = (c - b).crossProduct(p - b), d3 = (a - c).crossProduct(p - c);
    return (d1 > 0 && d2 > 0 && d3 > 0) || (d1 < 0 && d2 < 0 && d3 < 0);
  };
  int samples = 0, wrong = 0;
  for (int iteration = 0; iteration < 300; ++iteration) {
    std::vector<OdGePoint2d> pts;
    // 3 to 32 points fall on the 36 places of a 6 x 6 grid, which makes coincident points common.
    const std::uint32_t count = 3 + next(30);
    for (std::uint32_t i = 0; i < count; ++i)
      pts.push_back({static_cast<double>(next(6)), static_cast<double>(next(6))});
    OdGeTess2 tess;
    tess.setPoints(pts.data(), count);
    const bool evenOdd = iteration % 2 == 0;
    tess.setWindingRule(evenOdd ? OdGeTess2::kEvenOdd : OdGeTess2::kNonZero);
    const std::uint32_t contours = 1 + next(3);
    std::vector<std::vector<OdGePoint2d>> loops;
    for (std::uint32_t c = 0; c < contours; ++c) {
      auto& contour = tess.newContour();
      loops.emplace_back();
      const std::uint32_t n = 3 + next(count);
      for (std::uint32_t k = 0; k < n; ++k) {
        // Drawn anew at each step, so a contour can use a point several times, even twice in a
        // row.
        const std::uint32_t index = next(count);
        contour.addVertex(static_cast<std::int32_t>(index));
        // The same contour is kept as plain coordinates, so the expected fill is worked out
        // without the tessellator.
        loops.back().push_back(pts[index]);
      }
    }
    std::vector<OdGeTess2::Triangle> triangles;
    ASSERT_TRUE(tess.triangulate(triangles)) << iteration;
    // Valid indices cover the given points and the added ones after them.
    const auto limit = static_cast<std::int32_t>(count + tess.addedPoints().size());
    for (const auto& t : triangles)
      for (const auto& v : t.v) {
        ASSERT_GE(v.index, 0);
        ASSERT_LT(v.index, limit);
        const OdGePoint2d p = tess.point(v.index);
        ASSERT_TRUE(p.x >= 0 && p.x <= 5 && p.y >= 0 && p.y <= 5) << iteration;  // crossings stay inside
      }

    // Samples at irrational-ish offsets so that none lies on an edge of the integer grid.
    for (int sx = 0; sx < 23; ++sx)
      for (int sy = 0; sy < 23; ++sy) {
        // The samples run from about 0.12 to 4.90 in x and 0.08 to 4.78 in y, within the grid's 0
        // to 5.
        const OdGePoint2d p(0.1234567 + sx * 0.2171717, 0.0765432 + sy * 0.2139393);
        int winding = 0;
        for (const auto& loop : loops)
          for (std::size_t i = 0; i < loop.size(); ++i) {
            const OdGePoint2d& a = loop[i];
            const OdGePoint2d& b = loop[(i + 1) % loop.size()];
            // Counts the edges that a ray to the right of the sample crosses. One end counts as at
            // or below the ray and the other as above, so a shared vertex is not counted twice and
            // horizontal edges drop out, which keeps the division below from a zero divisor.
            if ((a.y <= p.y) != (b.y <= p.y)) {
              const double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
              // An edge going up adds 1 and one going down takes 1 off, so loops of opposite
              // direction cancel.
              if (x > p.x) winding += b.y > a.y ? 1 : -1;
            }
          }
        // The remainder of a negative odd winding is -1 in C++, so the test is against 0, not for
        // 1.
        const int expected = (evenOdd ? winding % 2 != 0 : winding != 0) ? 1 : 0;
        int covered = 0;
        // Counts all covering triangles instead of stopping at the first, so an overlap gives 2
        // and is wrong too.
        for (const auto& t : triangles)
          if (covers(tess.point(t.v[0].index), tess.point(t.v[1].index), tess.point(t.v[2].index), p)) ++covered;
        ++samples;
        // Misses are counted, not reported one by one: 300 iterations of 529 samples end in a
        // single message.
        if (covered != expected) ++wrong;
      }
  }
  EXPECT_EQ(wrong, 0) << wrong << " of " << samples;
}
