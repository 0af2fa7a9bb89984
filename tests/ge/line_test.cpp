// Straight 3D curves: intersections with tolerance, degenerate segments, intervals.
#include <gtest/gtest.h>

#include "curve_test_util.h"
#include "platform/ge/OdGeLineSeg3d.h"

namespace {

// Fixes how straight 3D curves answer at their limits: near and past their ends, with no length,
// and when the parameter measures distance. The intersection cases run from a table in both
// orders, since whether two segments meet must not depend on which one is asked. Lines and rays
// then show how the extent of the curve alone changes the answer.
TEST(LineSeg3d, IntersectWithTable) {
  const OdGeLineSeg3d base(OdGePoint3d(0, 0, 0), OdGePoint3d(10, 0, 0));
  const struct {
    OdGePoint3d a, b;
    double tol;
    bool hit;
    OdGePoint3d at;
  } cases[] = {
      {{5, -1, 0}, {5, 1, 0}, 1e-10, true, {5, 0, 0}},       // crossing
      {{0, -1, 0}, {0, 1, 0}, 1e-10, true, {0, 0, 0}},       // at the start point
      {{10, 0, 0}, {12, 3, 0}, 1e-10, true, {10, 0, 0}},     // end to end
      {{11, -1, 0}, {11, 1, 0}, 1e-10, false, {}},           // beyond the end
      {{5, 1, 0}, {5, 2, 0}, 1e-10, false, {}},              // the other segment stops short
      {{0, 1, 0}, {10, 1, 0}, 1e-10, false, {}},             // parallel
      {{2, 0, 0}, {20, 0, 0}, 1e-10, false, {}},             // overlapping: no single point
      {{5, -1, 1e-6}, {5, 1, 1e-6}, 1e-10, false, {}},       // skew by 1e-6
      {{5, -1, 1e-6}, {5, 1, 1e-6}, 1e-5, true, {5, 0, 5e-7}},  // ... but within a looser tolerance
      {{10 + 1e-11, -1, 0}, {10 + 1e-11, 1, 0}, 1e-10, true, {10, 0, 0}},  // just past, within tol
  };
  for (const auto& c : cases) {
    OdGePoint3d p;
    const OdGeLineSeg3d other(c.a, c.b);
    EXPECT_EQ(base.intersectWith(other, p, OdGeTol(c.tol)), c.hit) << c.a.x << "," << c.a.y;
    // The point is compared only after a hit. For the skew pair it lies midway across the gap, at
    // z = 5e-7, and the 1e-9 limit tells that from a point on either segment.
    if (c.hit)
      expectNear(p, c.at, 1e-9);
    EXPECT_EQ(other.intersectWith(base, p, OdGeTol(c.tol)), c.hit);  // symmetric
  }
  // Unbounded lines meet where the segments would not.
  OdGePoint3d p;
  EXPECT_TRUE(OdGeLine3d(OdGePoint3d(0, 0, 0), OdGeVector3d(1, 0, 0))
                  .intersectWith(OdGeLine3d(OdGePoint3d(50, 5, 0), OdGeVector3d(0, 1, 0)), p));
  expectNear(p, OdGePoint3d(50, 0, 0), 1e-12);
  // The line crosses the x axis at -5, behind the start of the ray.
  EXPECT_FALSE(OdGeRay3d(OdGePoint3d(0, 0, 0), OdGeVector3d(1, 0, 0))
                   .intersectWith(OdGeLine3d(OdGePoint3d(-5, 5, 0), OdGeVector3d(0, 1, 0)), p));
}

TEST(LineSeg3d, ZeroLengthSegmentIsHandled) {
  const OdGeLineSeg3d dot(OdGePoint3d(1, 2, 3), OdGePoint3d(1, 2, 3));
  // Only the direction is undefined without length, so it throws, while the queries below still
  // have an answer.
  EXPECT_EQ(thrownCode([&] { dot.direction(); }), eDegenerateGeometry);
  EXPECT_EQ(dot.length(), 0.0);
  EXPECT_EQ(dot.paramOf(OdGePoint3d(5, 5, 5)), 0.0);
  expectNear(dot.closestPointTo(OdGePoint3d(9, 9, 9)), OdGePoint3d(1, 2, 3), 0.0);
  EXPECT_EQ(dot.paramAtLength(0.0, 1.0), 0.0);
  OdGePoint3d p;
  // The dot lies on the other segment, yet a segment without direction reports no intersection.
  EXPECT_FALSE(dot.intersectWith(OdGeLineSeg3d(OdGePoint3d(0, 2, 3), OdGePoint3d(2, 2, 3)), p));
  OdGePoint3dArray pts;
  dot.getSamplePoints(0.0, 1.0, 0.1, pts);
  EXPECT_EQ(pts.size(), 2u);
}

TEST(LineSeg3d, DistanceParameterisedSegment) {
  // A unit vector over [0, length]: the parameter is the distance from the start.
  OdGeLineSeg3d seg(OdGePoint3d(1, 0, 0), OdGeVector3d(0, 0.6, 0.8));
  // The direction has length sqrt(0.36 + 0.64) = 1, so parameter 5 lands at (1, 3, 4).
  ASSERT_TRUE(seg.setInterval(OdGeInterval(0.0, 5.0)));
  expectNear(seg.endPoint(), OdGePoint3d(1, 3, 4), 1e-15);
  EXPECT_DOUBLE_EQ(seg.length(), 5.0);
  EXPECT_DOUBLE_EQ(seg.paramOf(OdGePoint3d(1, 1.2, 1.6)), 2.0);
  EXPECT_DOUBLE_EQ(seg.paramAtLength(1.0, 2.0), 3.0);
  // Only 4 units remain after parameter 1, so asking for 10 stops at the end.
  EXPECT_DOUBLE_EQ(seg.paramAtLength(1.0, 10.0), 5.0);
  EXPECT_FALSE(seg.setInterval(OdGeInterval()));  // unbounded is refused
  // Both ends are saved first because reverseParam changes the segment in place.
  const OdGePoint3d s = seg.startPoint(), e = seg.endPoint();
  seg.reverseParam();
  expectNear(seg.startPoint(), e, 1e-15);
  expectNear(seg.endPoint(), s, 1e-15);
  EXPECT_TRUE(seg.isKindOf(OdGe::kLinearEnt3d));
  EXPECT_TRUE(seg.isKindOf(OdGe::kCurve3d));
  EXPECT_FALSE(seg.isKindOf(OdGe::kLine3d));
  const auto copy = seg.copy();
  EXPECT_EQ(copy->type(), OdGe::kLineSeg3d);
}

TEST(Ray3d, ClosestPointStaysOnTheRay) {
  const OdGeRay3d ray(OdGePoint3d(0, 0, 0), OdGeVector3d(1, 0, 0));
  // The foot of the perpendicular would be at x = -5, so the start of the ray is nearest.
  expectNear(ray.closestPointTo(OdGePoint3d(-5, 3, 0)), OdGePoint3d(), 0.0);
  expectNear(ray.closestPointTo(OdGePoint3d(5, 3, 0)), OdGePoint3d(5, 0, 0), 0.0);
  OdGeInterval i;
  ray.getInterval(i);
  EXPECT_TRUE(i.isBoundedBelow());
  EXPECT_FALSE(i.isBoundedAbove());
}

}  // namespace
