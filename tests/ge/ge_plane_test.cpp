// Planes, planarity of point sets, polygon helpers.
#include <gtest/gtest.h>

#include "platform/ge/OdGeMatrix3d.h"
#include "platform/ge/OdGePlanarity.h"
#include "platform/ge/OdGePlane.h"
#include "platform/ge/OdGePolygon.h"
#include "platform/kernel/OdError.h"

TEST(GePlane, ConstructionAndDegenerateInput) {
  // The point order sets the side the normal faces: (1,0,0) x (0,1,0) gives +Z, and swapping the
  // last two points would turn it to -Z.
  const OdGePlane p(OdGePoint3d(0, 0, 1), OdGePoint3d(1, 0, 1), OdGePoint3d(0, 1, 1));
  EXPECT_TRUE(p.normal().isEqualTo(OdGeVector3d::kZAxis));
  EXPECT_DOUBLE_EQ(p.signedDistanceTo(OdGePoint3d(5, 5, 4)), 3.0);
  EXPECT_DOUBLE_EQ(p.distanceTo(OdGePoint3d(5, 5, -1)), 2.0);
  EXPECT_TRUE(p.isOn(OdGePoint3d(7, -3, 1)));
  double a, b, c, d;
  p.getCoefficients(a, b, c, d);
  // The plane is a*x + b*y + c*z + d = 0, so z = 1 with a unit normal along +Z gives d = -1.
  EXPECT_DOUBLE_EQ(d, -1.0);

  // Both rejected calls below work on this one plane, so the later check of its normal covers both
  // of them.
  OdGePlane q;
  try {
    q.set(OdGePoint3d(), OdGeVector3d());
    FAIL() << "no exception";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eInvalidInput);
  }
  try {
    // Three points on one line span no plane. They are reported with another code than the zero
    // normal above.
    q.set(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 1, 1), OdGePoint3d(2, 2, 2));
    FAIL() << "no exception";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eDegenerateGeometry);
  }
  EXPECT_TRUE(q.normal().isEqualTo(OdGeVector3d::kZAxis));  // unchanged
  // trySet answers false for unusable points, here two equal ones, where set throws.
  EXPECT_FALSE(q.trySet(OdGePoint3d(), OdGePoint3d(), OdGePoint3d(1, 0, 0)));
}

TEST(GePlane, ProjectionAndIntersection) {
  // The normal is given with length 3, so these results hold only if its length does not scale the
  // distances.
  const OdGePlane p(OdGePoint3d(0, 0, 2), OdGeVector3d(0, 0, 3));
  EXPECT_TRUE(p.closestPointTo(OdGePoint3d(1, 2, 7)).isEqualTo(OdGePoint3d(1, 2, 2)));
  EXPECT_TRUE(OdGePoint3d(1, 2, 7).orthoProject(p).isEqualTo(OdGePoint3d(1, 2, 2)));
  // The slanted projection may run against its direction: z must drop from 4 to 2, so the step is
  // -2 * (1,0,1) and x ends at -2.
  EXPECT_TRUE(OdGePoint3d(0, 0, 4).project(p, OdGeVector3d(1, 0, 1)).isEqualTo(OdGePoint3d(-2, 0, 2)));

  OdGePoint3d hit;
  double t = 0;
  // The parameter counts in lengths of the direction vector, not in drawing units: 0 + 4t = 2
  // gives t = 0.5.
  ASSERT_TRUE(p.intersectWithLine(OdGePoint3d(1, 1, 0), OdGeVector3d(0, 0, 4), hit, OdGeContext::gTol, &t));
  EXPECT_TRUE(hit.isEqualTo(OdGePoint3d(1, 1, 2)));
  EXPECT_DOUBLE_EQ(t, 0.5);
  EXPECT_FALSE(p.intersectWithLine(OdGePoint3d(), OdGeVector3d(1, 1, 0), hit));
  EXPECT_FALSE(p.intersectWithLine(OdGePoint3d(), OdGeVector3d(), hit));

  OdGePoint3d lp;
  OdGeVector3d ld;
  // The planes z = 2 and x = 5 meet in a line along Y. Its base point may have any y, so only x
  // and the distance from the plane are checked.
  ASSERT_TRUE(p.intersectWith(OdGePlane(OdGePoint3d(5, 0, 0), OdGeVector3d::kXAxis), lp, ld));
  EXPECT_TRUE(ld.isParallelTo(OdGeVector3d::kYAxis));
  EXPECT_TRUE(p.isOn(lp));
  EXPECT_NEAR(lp.x, 5.0, 1e-12);

  // Parameters round-trip through the plane's frame.
  const OdGePlane tilted(OdGePoint3d(1, 2, 3), OdGeVector3d(1, 1, 1));
  const OdGePoint3d q = tilted.evalPoint(OdGePoint2d(2.5, -1.5));
  EXPECT_TRUE(tilted.isOn(q));
  EXPECT_TRUE(tilted.paramOf(q).isEqualTo(OdGePoint2d(2.5, -1.5)));
  EXPECT_TRUE(q.convert2d(tilted).isEqualTo(OdGePoint2d(2.5, -1.5)));

  OdGePlane moved = tilted;
  // The shift of 1 along Z has a part of about 0.58 along the tilted normal, which leaves the
  // plane parallel but no longer the same.
  moved.transformBy(OdGeMatrix3d::translation(OdGeVector3d(0, 0, 1)));
  EXPECT_TRUE(moved.isParallelTo(tilted));
  EXPECT_FALSE(moved.isCoplanarTo(tilted));
}

TEST(GePlanarity, PointSetKinds) {
  OdGePlane plane;
  const OdGePoint3d flat[] = {{0, 0, 5}, {1, 0, 5}, {1, 1, 5}, {0, 1, 5}, {0.5, 0.5, 5}};
  EXPECT_EQ(odgeCalculatePlanarity(flat, 5, plane), OdGe::kPlanar);
  EXPECT_TRUE(plane.normal().isParallelTo(OdGeVector3d::kZAxis));
  EXPECT_TRUE(plane.isOn(OdGePoint3d(3, 3, 5)));

  // The last point is 1e-12 off the diagonal, which the default tolerance must absorb. The
  // returned plane must still hold all four points.
  const OdGePoint3d line[] = {{0, 0, 0}, {1, 1, 1}, {3, 3, 3}, {2, 2, 2 + 1e-12}};
  EXPECT_EQ(odgeCalculatePlanarity(line, 4, plane), OdGe::kLinear);
  for (const OdGePoint3d& p : line) EXPECT_TRUE(plane.isOn(p));

  // Coincident points and an empty set have no kind of their own here: both count as linear.
  const OdGePoint3d same[] = {{1, 2, 3}, {1, 2, 3}};
  EXPECT_EQ(odgeCalculatePlanarity(same, 2, plane), OdGe::kLinear);
  EXPECT_EQ(odgeCalculatePlanarity(same, 0, plane), OdGe::kLinear);

  // A height of 1e-6 must already count as off the plane, so this and the 1e-12 above hold the
  // default tolerance between them.
  const OdGePoint3d tetra[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1e-6}};
  EXPECT_EQ(odgeCalculatePlanarity(tetra, 4, plane), OdGe::kNonPlanar);
}

TEST(GePolygon, AreaNormalAndPointInside) {
  const OdGePoint2d square[] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
  EXPECT_DOUBLE_EQ(odgePolygonSignedArea(square, 4), 4.0);
  const OdGePoint2d clockwise[] = {{0, 0}, {0, 2}, {2, 2}, {2, 0}};
  EXPECT_DOUBLE_EQ(odgePolygonSignedArea(clockwise, 4), -4.0);
  EXPECT_EQ(odgePolygonSignedArea(square, 0), 0.0);

  const OdGePoint3d tilted[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 1}, {0, 1, 1}};
  OdGeVector3d n;
  ASSERT_TRUE(odgePolygonNormal(tilted, 4, n));
  EXPECT_TRUE(n.isEqualTo(OdGeVector3d(0, -1, 1).normal()));
  // n still holds the normal of the tilted face, so the zero length shows that a failing call
  // overwrites it.
  const OdGePoint3d collinear[] = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}};
  EXPECT_FALSE(odgePolygonNormal(collinear, 3, n));
  EXPECT_TRUE(n.isZeroLength());

  // The answer has three values: 1 inside, 0 outside and -1 on the border. As -1 converts to true,
  // a plain truth test would count the border as inside.
  EXPECT_EQ(odgePointInPolygon(OdGePoint2d(1, 1), square, 4), 1);
  EXPECT_EQ(odgePointInPolygon(OdGePoint2d(3, 1), square, 4), 0);
  EXPECT_EQ(odgePointInPolygon(OdGePoint2d(2, 1), square, 4), -1);
}

TEST(GePolygon, SelfIntersection) {
  struct Case {
    const char* name;
    std::vector<OdGePoint2d> points;
    // True also for a loop that touches itself or runs back along its own side. Equal neighbouring
    // points and a repeated closing point do not count.
    bool crossing;
  } cases[] = {
      {"square", {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, false},
      {"bow-tie", {{0, 0}, {2, 2}, {2, 0}, {0, 2}}, true},
      {"closed with repeated first point", {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}}, false},
      {"repeated vertex", {{0, 0}, {2, 0}, {2, 0}, {2, 2}, {0, 2}}, false},
      {"touching itself at a vertex", {{0, 0}, {4, 0}, {4, 4}, {2, 0}, {0, 4}}, true},
      {"doubling back", {{0, 0}, {4, 0}, {2, 0}, {2, 3}}, true},
      {"concave but simple", {{0, 0}, {4, 0}, {4, 4}, {2, 1}, {0, 4}}, false},
      {"triangle", {{0, 0}, {1, 0}, {0, 1}}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(odgeIsPolygonSelfIntersecting(c.points.data(), static_cast<unsigned>(c.points.size())), c.crossing)
        << c.name;
}

TEST(GePolygon, ClipByHalfPlane) {
  const OdGePoint2d square[] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
  OdGePoint2dArray out;
  // The normal points to the side that is kept. Corners (0,0) and (0,2) stay and the cuts add
  // (1,0) and (1,2), which gives four points and an area of 2.
  odgeClipPolygonByHalfPlane(square, 4, OdGePoint2d(1, 0), OdGeVector2d(-1, 0), out);  // keep x <= 1
  ASSERT_EQ(out.length(), 4u);
  EXPECT_DOUBLE_EQ(odgePolygonSignedArea(out), 2.0);
  for (const OdGePoint2d& p : out) EXPECT_LE(p.x, 1.0);

  // out still holds the previous four points, so an empty result shows that it is replaced, not
  // appended to.
  odgeClipPolygonByHalfPlane(square, 4, OdGePoint2d(5, 0), OdGeVector2d(1, 0), out);  // all outside
  EXPECT_TRUE(out.isEmpty());
  odgeClipPolygonByHalfPlane(square, 4, OdGePoint2d(-5, 0), OdGeVector2d(1, 0), out);  // all inside
  EXPECT_EQ(out.length(), 4u);

  // One corner lies below z = 0. The two sides leaving it are cut at (1,0,0) and (0,1,0), so the
  // triangle becomes a quadrilateral.
  const OdGePoint3d tri[] = {{0, 0, -1}, {2, 0, 1}, {0, 2, 1}};
  OdGePoint3dArray out3;
  odgeClipPolygonByPlane(tri, 3, OdGePlane(OdGePoint3d(), OdGeVector3d::kZAxis), out3);
  ASSERT_EQ(out3.length(), 4u);
  for (const OdGePoint3d& p : out3) EXPECT_GE(p.z, 0.0);
}

TEST(GePlanarity, PlaneFitAnswers) {
  OdGePlane plane;
  const OdGePoint3d flat[] = {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}};
  const OdGePoint3d off[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 1}};
  const OdGePoint3d line[] = {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}};
  const OdGePoint3d point[] = {{1, 1, 1}, {1, 1, 1}};
  EXPECT_EQ(odgeFitPlane(flat, 3, plane), OdGe::kOk);
  // The refusals differ by number: 12 for points off a common plane, 13 for collinear points or
  // none, 14 for coincident points.
  EXPECT_EQ(odgeFitPlane(off, 4, plane), 12);
  EXPECT_EQ(odgeFitPlane(line, 3, plane), 13);
  EXPECT_EQ(odgeFitPlane(line, 0, plane), 13);
  EXPECT_EQ(odgeFitPlane(point, 2, plane), 14);
}

TEST(GePolygon, CrossingPointsAreInsertedOnBothSides) {
  const OdGePoint2d bowTie[] = {{0, 0}, {2, 2}, {2, 0}, {0, 2}};
  OdGePoint2dArray out;
  // The return value counts crossings, not inserted points: one crossing puts (1,1) on both sides,
  // so four points become six.
  EXPECT_EQ(odgeInsertSelfIntersections(bowTie, 4, out), 1u);
  ASSERT_EQ(out.length(), 6u);
  EXPECT_TRUE(out[1].isEqualTo(OdGePoint2d(1, 1)));  // after (0,0) on side 0
  EXPECT_TRUE(out[4].isEqualTo(OdGePoint2d(1, 1)));  // after (2,0) on side 2

  const OdGePoint2d square[] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};
  EXPECT_EQ(odgeInsertSelfIntersections(square, 4, out), 0u);
  EXPECT_EQ(out.length(), 4u);
}
