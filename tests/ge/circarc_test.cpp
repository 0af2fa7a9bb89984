// Circular arcs in 3D: construction, three-point status, queries, transforms, intersections.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "curve_test_util.h"
#include "platform/ge/OdGeCircArc3d.h"
#include "platform/ge/OdGeLineSeg3d.h"
#include "platform/ge/OdGePlane.h"
#include "platform/ge/OdGeScale3d.h"

namespace {

// Three equal points match each of the equal-argument codes; the expected answer is the first
// pair, which fixes the order of the checks.
TEST(CircArc3d, ThreePointStatus) {
  const OdGePoint3d a(0, 0, 0), b(1, 1, 0), c(2, 0, 0);
  const struct {
    OdGePoint3d p1, p2, p3;
    int status;
  } cases[] = {
      {a, b, c, OdGe::kOk},
      {a, OdGePoint3d(1, 0, 0), c, 8},                       // collinear
      {a, OdGePoint3d(5, 0, 0), c, 8},                       // collinear, middle point outside
      {a, a, c, OdGe::kEqualArg1Arg2},
      {a, b, a, OdGe::kEqualArg1Arg3},
      {a, b, b, OdGe::kEqualArg2Arg3},
      {a, a, a, OdGe::kEqualArg1Arg2},
  };
  for (const auto& k : cases) {
    OdGeCircArc3d arc;
    OdGe::ErrorCondition status;
    arc.set(k.p1, k.p2, k.p3, status);
    EXPECT_EQ(static_cast<int>(status), k.status);
    // The two ways in fail differently: set() reports a status and leaves the arc alone, while the
    // constructor has no status to fill and throws.
    if (k.status != OdGe::kOk) {  // untouched: still the unit circle
      EXPECT_EQ(arc.radius(), 1.0);
      EXPECT_EQ(thrownCode([&] { OdGeCircArc3d(k.p1, k.p2, k.p3); }), eDegenerateGeometry);
    }
  }
}

// The last triple has a chord of 2e-3 and a height of 1e-6, giving a radius of about (1e-3)^2 / (2
// * 1e-6) = 0.5. A collinearity test that is too coarse would reject this ordinary circle.
TEST(CircArc3d, ThreePointArcRunsThroughItsPoints) {
  const OdGePoint3d pts[][3] = {
      {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}},          // counter-clockwise seen from -z: normal -z
      {{2, 0, 0}, {1, 1, 0}, {0, 0, 0}},
      {{1, 0, 5}, {0, 3, 1}, {-2, -1, 0}},        // skew in space
      {{0, 0, 0}, {1e-3, 1e-6, 0}, {2e-3, 0, 0}}, // nearly flat but a valid circle
  };
  for (const auto& p : pts) {
    const OdGeCircArc3d arc(p[0], p[1], p[2]);
    expectNear(arc.startPoint(), p[0], 1e-9);
    expectNear(arc.endPoint(), p[2], 1e-9);
    double t;
    // isOn() also hands back the parameter. It must lie strictly between the two ends, otherwise
    // the arc would have taken the other way round the circle and missed the middle point.
    EXPECT_TRUE(arc.isOn(p[1], t, OdGeTol(1e-9)));
    EXPECT_GT(t, arc.startAng());
    EXPECT_LT(t, arc.endAng());
    EXPECT_NEAR(arc.normal().length(), 1.0, 1e-12);
    EXPECT_NEAR(arc.refVec().dotProduct(arc.normal()), 0.0, 1e-12);
  }
}

TEST(CircArc3d, QueriesOnAQuarterArc) {
  const OdGeCircArc3d arc(OdGePoint3d(1, 1, 0), OdGeVector3d(0, 0, 1), OdGeVector3d(1, 0, 0), 2.0,
                          0.0, OdaPI2);
  // Parameters are angles from the reference vector: at 45 degrees each coordinate is 1 + 2 *
  // cos(pi/4) = 1 + sqrt(2).
  expectNear(arc.evalPoint(OdaPI4), OdGePoint3d(1 + std::sqrt(2.0), 1 + std::sqrt(2.0), 0), 1e-12);
  // The point is off the plane and off the circle; only its direction from the centre, straight
  // along +y, counts.
  EXPECT_NEAR(arc.paramOf(OdGePoint3d(1, 9, 7)), OdaPI2, 1e-12);
  // Beyond the arc: the nearer end.
  EXPECT_EQ(arc.paramOf(OdGePoint3d(1, -5, 0)), 0.0);
  // The point's own angle is about 175 degrees, past the end at 90. The end (1, 3, 0) is about 6.2
  // away and the start (3, 1, 0) about 8.0, so the end wins.
  expectNear(arc.closestPointTo(OdGePoint3d(-5, 1.5, 0)), arc.endPoint(), 1e-12);
  EXPECT_NEAR(arc.length(0.0, OdaPI2), OdaPI, 1e-14);
  // Length divided by radius is the angle: 1.0 / 2.0 = 0.5. The false below walks the same
  // distance backwards from the given parameter.
  EXPECT_NEAR(arc.paramAtLength(0.0, 1.0), 0.5, 1e-14);
  EXPECT_NEAR(arc.paramAtLength(OdaPI2, 1.0, false), OdaPI2 - 0.5, 1e-14);
  EXPECT_EQ(arc.paramAtLength(0.0, 100.0), OdaPI2);  // stops at the end
  expectNear(OdGePoint3d() + arc.startTangent(), OdGePoint3d(0, 1, 0), 1e-15);
  expectNear(OdGePoint3d() + arc.endTangent(), OdGePoint3d(-1, 0, 0), 1e-15);
  OdGeVector3dArray d;
  arc.evalPoint(0.3, 2, d);
  ASSERT_EQ(d.size(), 2u);
  // The first derivative is as long as the radius, and the second points to the centre, hence at
  // right angles to the first.
  EXPECT_NEAR(d[0].length(), 2.0, 1e-14);
  EXPECT_NEAR(d[1].dotProduct(d[0]), 0.0, 1e-13);
  EXPECT_FALSE(arc.isClosed());
  EXPECT_TRUE(OdGeCircArc3d(OdGePoint3d(), OdGeVector3d(0, 0, 1), 1.0).isClosed());
}

TEST(CircArc3d, ChordAreaAndReverse) {
  OdGeCircArc3d arc(OdGePoint3d(), OdGeVector3d(0, 0, 1), OdGeVector3d(1, 0, 0), 2.0, 0.0, OdaPI);
  double a = 0;
  ASSERT_TRUE(arc.area(0.0, OdaPI, a));
  EXPECT_NEAR(a, OdaPI * 2.0, 1e-12);  // half disc of radius 2
  // The range runs past the arc's own end at pi; the area follows the parameters given, not the
  // arc's limits, and yields the full disc.
  ASSERT_TRUE(arc.area(0.0, Oda2PI, a));
  EXPECT_NEAR(a, OdaPI * 4.0, 1e-12);
  // These points are taken before the reversal, because the call changes the arc in place.
  const OdGePoint3d s = arc.startPoint(), m = arc.evalPoint(1.0), e = arc.endPoint();
  arc.reverseParam();
  expectNear(arc.startPoint(), e, 1e-12);
  expectNear(arc.endPoint(), s, 1e-12);
  EXPECT_GE(arc.startAng(), 0.0);
  // The point from the middle checks that the reversed arc still covers the same half; swapped
  // ends alone would also fit the opposite half circle.
  EXPECT_NEAR(arc.distanceTo(m), 0.0, 1e-12);
}

TEST(CircArc3d, TransformBySimilarityKeepsParameters) {
  const OdGeCircArc3d arc(OdGePoint3d(1, 2, 3), OdGeVector3d(1, 1, 1), OdGeVector3d(1, -1, 0), 1.5,
                          0.2, 2.5);
  OdGeMatrix3d m = OdGeMatrix3d::rotation(0.7, OdGeVector3d(0, 1, 2), OdGePoint3d(3, 0, 0)) *
                   OdGeMatrix3d::scaling(2.5, OdGePoint3d(1, 1, 1));
  OdGeMatrix3d mirror;
  mirror.setToMirroring(OdGePlane(OdGePoint3d(0, 0, 1), OdGeVector3d(0.3, 0, 1)));
  // The mirror is the hard case: it turns the sense of rotation round, and the arc must make up
  // for that or the same parameter would land on a different point.
  for (const OdGeMatrix3d& x : {m, mirror, OdGeMatrix3d::translation(OdGeVector3d(5, 6, 7))}) {
    OdGeCircArc3d t = arc;
    t.transformBy(x);
    for (double p : {0.2, 1.0, 2.5}) {
      OdGePoint3d q = arc.evalPoint(p);
      q.transformBy(x);
      expectNear(t.evalPoint(p), q, 1e-12);
    }
  }
  OdGeCircArc3d t = arc;
  OdGeMatrix3d stretch;
  stretch.setToScaling(OdGeScale3d(1, 2, 1));
  // Doubling y alone would make an ellipse, which a circular arc cannot hold. The refusal must
  // come before any member changes, as the radius below shows.
  EXPECT_EQ(thrownCode([&] { t.transformBy(stretch); }), eInvalidInput);
  EXPECT_EQ(t.radius(), 1.5);  // unchanged
}

TEST(CircArc3d, IntersectionsWithLinesAndCircles) {
  const OdGeCircArc3d circle(OdGePoint3d(), OdGeVector3d(0, 0, 1), 1.0);
  int n = -1;
  OdGePoint3d p1, p2;
  // Secant, tangent, miss, segment too short, crossing the plane.
  EXPECT_TRUE(circle.intersectWith(OdGeLineSeg3d(OdGePoint3d(-2, 0, 0), OdGePoint3d(2, 0, 0)), n, p1, p2));
  EXPECT_EQ(n, 2);
  // The two points come in the order of the line's direction, x = -1 before x = 1.
  expectNear(p1, OdGePoint3d(-1, 0, 0), 1e-12);
  expectNear(p2, OdGePoint3d(1, 0, 0), 1e-12);
  EXPECT_TRUE(circle.intersectWith(OdGeLine3d(OdGePoint3d(-2, 1, 0), OdGeVector3d(1, 0, 0)), n, p1, p2));
  // A tangent counts as one point, not as two equal ones.
  EXPECT_EQ(n, 1);
  expectNear(p1, OdGePoint3d(0, 1, 0), 1e-12);
  EXPECT_FALSE(circle.intersectWith(OdGeLine3d(OdGePoint3d(-2, 1.1, 0), OdGeVector3d(1, 0, 0)), n, p1, p2));
  // A miss sets the count to 0, so the 1 left by the previous call does not linger.
  EXPECT_EQ(n, 0);
  EXPECT_TRUE(circle.intersectWith(OdGeLineSeg3d(OdGePoint3d(0, 0, 0), OdGePoint3d(2, 0, 0)), n, p1, p2));
  // The whole line would hit at x = -1 and x = 1, but the segment covers only 0 to 2.
  EXPECT_EQ(n, 1);
  // This line is parallel to the normal and pierces the plane at (0, 1, 0), exactly one radius
  // from the centre.
  EXPECT_TRUE(circle.intersectWith(OdGeLine3d(OdGePoint3d(0, 1, 5), OdGeVector3d(0, 0, 1)), n, p1, p2));
  EXPECT_EQ(n, 1);
  expectNear(p1, OdGePoint3d(0, 1, 0), 1e-12);
  // Only the part of a circle that is on the arc counts.
  const OdGeCircArc3d upper(OdGePoint3d(), OdGeVector3d(0, 0, 1), OdGeVector3d(1, 0, 0), 1.0, 0.0, OdaPI);
  EXPECT_TRUE(upper.intersectWith(OdGeLine3d(OdGePoint3d(0.5, -3, 0), OdGeVector3d(0, 1, 0)), n, p1, p2));
  // The line x = 0.5 meets the full circle at y = 0.866 and y = -0.866; the lower point is not on
  // the arc.
  EXPECT_EQ(n, 1);
  EXPECT_GT(p1.y, 0.0);
  // Circle and circle: two points, touching, apart, concentric, not coplanar.
  const OdGeCircArc3d other(OdGePoint3d(1, 0, 0), OdGeVector3d(0, 0, -1), 1.0);
  // The opposite normal does not matter, as the circles still share a plane. With centres 1 apart
  // they meet at x = 0.5, y = +/-sqrt(1 - 0.25).
  EXPECT_TRUE(circle.intersectWith(other, n, p1, p2));
  EXPECT_EQ(n, 2);
  EXPECT_NEAR(p1.x, 0.5, 1e-12);
  // The sign is left open, so the test does not fix which of the two points comes first.
  EXPECT_NEAR(std::fabs(p1.y), std::sqrt(0.75), 1e-12);
  // The centres are 3 apart, the sum of the radii 1 and 2, so the circles touch from outside.
  EXPECT_TRUE(circle.intersectWith(OdGeCircArc3d(OdGePoint3d(3, 0, 0), OdGeVector3d(0, 0, 1), 2.0), n, p1, p2));
  EXPECT_EQ(n, 1);
  expectNear(p1, OdGePoint3d(1, 0, 0), 1e-12);
  EXPECT_FALSE(circle.intersectWith(OdGeCircArc3d(OdGePoint3d(5, 0, 0), OdGeVector3d(0, 0, 1), 1.0), n, p1, p2));
  // The two circles are the same, with no finite number of common points to report, so the answer
  // is false.
  EXPECT_FALSE(circle.intersectWith(OdGeCircArc3d(OdGePoint3d(), OdGeVector3d(0, 0, 1), 1.0), n, p1, p2));
  // The first circle meets the plane x = 1 only at (1, 0, 0), which is the other's centre, so they
  // truly have no common point.
  EXPECT_FALSE(circle.intersectWith(OdGeCircArc3d(OdGePoint3d(1, 0, 0), OdGeVector3d(1, 0, 0), 1.0), n, p1, p2));
}

TEST(CircArc3d, BadInputIsRefused) {
  OdGeCircArc3d arc;
  // A zero vector gives no plane for the arc.
  EXPECT_EQ(thrownCode([&] { arc.set(OdGePoint3d(), OdGeVector3d(), 1.0); }), eInvalidInput);
  EXPECT_EQ(thrownCode([&] {
              arc.set(OdGePoint3d(), OdGeVector3d(0, 0, 1), OdGeVector3d(1, 0, 0),
                      std::numeric_limits<double>::infinity(), 0, 1);
            }),
            eInvalidInput);
  // Both refused calls left the default unit circle as it was.
  EXPECT_EQ(arc.radius(), 1.0);
  // A reference vector along the normal falls back to the arbitrary axis.
  arc.set(OdGePoint3d(), OdGeVector3d(0, 0, 2), OdGeVector3d(0, 0, 1), 1.0, 0.0, 1.0);
  // For a normal along z the arbitrary axis is Y x Z = X. The normal passed has length 2, so this
  // also holds for one that is not a unit vector.
  EXPECT_NEAR(arc.refVec().dotProduct(OdGeVector3d(1, 0, 0)), 1.0, 1e-15);
}

}  // namespace
