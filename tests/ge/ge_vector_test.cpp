// Points, vectors, tolerances and intervals.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ge/OdGeInterval.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/ge/OdGePoint2d.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeScale3d.h"
#include "platform/ge/OdGeVector3d.h"
#include "platform/kernel/OdError.h"

// Pins down the numeric behaviour of the basic geometry types: default tolerances, normalizing and
// comparing vectors, angle ranges, matrices acting on points and vectors, scale factors and
// parameter intervals. Each test builds its own operands, so none needs another to run first. The
// relation tests rest on the default vector tolerance checked here, and the interval tests on the
// tighter interval tolerance. Inputs are often chosen just inside or just outside such a limit.
TEST(GeTolerance, DefaultsAndConstants) {
  EXPECT_EQ(OdGeContext::gTol.equalPoint(), 1e-10);
  EXPECT_EQ(OdGeContext::gTol.equalVector(), 1e-10);
  EXPECT_EQ(Oda2PI, 6.283185307179586);
  EXPECT_DOUBLE_EQ(OdaPI2 * 4.0, Oda2PI);
  EXPECT_EQ(OdGeInterval().tolerance(), 1e-12);
  const OdGeTol t(1e-3, 1e-6);
  EXPECT_EQ(t.equalPoint(), 1e-3);
  EXPECT_EQ(t.equalVector(), 1e-6);
}

TEST(GeVector3d, ZeroVectorNormalThrowsInvalidInput) {
  // The length 1e-12 is not zero but lies below the 1e-10 vector tolerance, so it has no usable
  // direction. A try block is used because the error code matters as well as the throw.
  try {
    (void)OdGeVector3d(0, 0, 1e-12).normal();
    FAIL() << "no exception";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eInvalidInput);
  }
  EXPECT_THROW(OdGeVector2d(0, 0).normal(), OdError);

  // The flag form reports instead of throwing and leaves the vector alone.
  OdGeVector3d v(0, 0, 0);
  OdGe::ErrorCondition flag = OdGe::kOk;
  // The flag starts as kOk, so finding k0This afterwards proves that the call wrote it.
  v.normalize(OdGeContext::gTol, flag);
  EXPECT_EQ(flag, OdGe::k0This);
  EXPECT_EQ(v.x, 0.0);
  EXPECT_EQ(v.normalizeGetLength(), 0.0);

  OdGeVector3d w(3, 4, 12);
  EXPECT_DOUBLE_EQ(w.normalizeGetLength(), 13.0);
  EXPECT_TRUE(w.isUnitLength());
}

TEST(GeVector3d, RelationsUseTheToleranceOnDirections) {
  const OdGeVector3d x(2, 0, 0);
  // Parallel ignores length and sense. This vector leans off the axis by 1e-11 / 5 = 2e-12, inside
  // the tolerance of 1e-10.
  EXPECT_TRUE(x.isParallelTo(OdGeVector3d(-5, 1e-11, 0)));
  EXPECT_FALSE(x.isCodirectionalTo(OdGeVector3d(-5, 0, 0)));
  EXPECT_TRUE(x.isCodirectionalTo(OdGeVector3d(7, 0, 0)));
  EXPECT_TRUE(x.isPerpendicularTo(OdGeVector3d(0, 0, 3)));
  EXPECT_FALSE(x.isParallelTo(OdGeVector3d(1, 1e-6, 0)));
  // A zero vector is neither parallel nor perpendicular to anything.
  EXPECT_FALSE(x.isParallelTo(OdGeVector3d()));
  EXPECT_FALSE(x.isPerpendicularTo(OdGeVector3d()));
  EXPECT_TRUE(OdGeVector3d(1e-11, 0, 0).isZeroLength());
}

TEST(GeVector3d, AnglesAndRotation) {
  const OdGeVector3d x = OdGeVector3d::kXAxis, y = OdGeVector3d::kYAxis, z = OdGeVector3d::kZAxis;
  EXPECT_DOUBLE_EQ(x.angleTo(y), OdaPI2);
  EXPECT_DOUBLE_EQ(x.angleTo(-x), OdaPI);
  // The cosine of 1e-9 differs from 1 by about 5e-19, which a double cannot hold, so an arccosine
  // would return 0.
  EXPECT_NEAR(x.angleTo(OdGeVector3d(1, 1e-9, 0)), 1e-9, 1e-20);  // no acos precision loss
  EXPECT_DOUBLE_EQ(x.angleTo(y, z), OdaPI2);
  // The reference vector sets the sense of turning: seen from -z, the quarter turn from x to y
  // becomes 2pi - pi/2.
  EXPECT_DOUBLE_EQ(x.angleTo(y, -z), 3 * OdaPI2);
  EXPECT_EQ(x.angleTo(x, z), 0.0);

  OdGeVector3d v = x;
  v.rotateBy(OdaPI2, z);
  EXPECT_TRUE(v.isEqualTo(y));
  v.rotateBy(1.0, OdGeVector3d());  // a zero axis leaves it alone
  EXPECT_TRUE(v.isEqualTo(y));

  EXPECT_TRUE(x.crossProduct(y).isEqualTo(z));
  EXPECT_DOUBLE_EQ(OdGeVector3d(1, 2, 3).dotProduct(OdGeVector3d(4, 5, 6)), 32.0);
}

TEST(GeVector3d, PerpendicularAndProjection) {
  // The inputs have different lengths and directions, because the perpendicular must be a unit
  // vector whatever the length of n.
  for (const OdGeVector3d& n : {OdGeVector3d(0, 0, 1), OdGeVector3d(1, 2, 3), OdGeVector3d(0, -4, 0)}) {
    const OdGeVector3d p = n.perpVector();
    EXPECT_TRUE(p.isUnitLength());
    EXPECT_TRUE(p.isPerpendicularTo(n));
  }
  EXPECT_TRUE(OdGeVector3d().perpVector().isZeroLength());

  const OdGeVector3d v(1, 2, 3);
  // Removes the part along the normal: (1, 2, 3) - 3 * (0, 0, 1).
  EXPECT_TRUE(v.orthoProject(OdGeVector3d::kZAxis).isEqualTo(OdGeVector3d(1, 2, 0)));
  // Oblique projection onto z = 0 along (1, 0, 1).
  EXPECT_TRUE(v.project(OdGeVector3d::kZAxis, OdGeVector3d(1, 0, 1)).isEqualTo(OdGeVector3d(-2, 2, 0)));
  OdGe::ErrorCondition flag;
  // The x axis lies in the plane z = 0, so moving along it can never reach the plane, and the flag
  // has to say so.
  v.project(OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, flag);
  EXPECT_EQ(flag, OdGe::kPerpendicularArg1Arg2);
}

TEST(GeVector2d, PolarAnglesAndCross) {
  struct Case {
    OdGeVector2d v;
    double angle;
  } cases[] = {{{1, 0}, 0.0}, {{0, 1}, OdaPI2}, {{-1, 0}, OdaPI}, {{0, -1}, 3 * OdaPI2}, {{1, -1e-300}, 0.0}};
  for (const Case& c : cases) {
    const double a = c.v.angle();
    EXPECT_GE(a, 0.0);
    // The range is half open. For (1, -1e-300), adding a full turn to the tiny negative angle
    // rounds to exactly 2pi, so the answer must fold to 0.
    EXPECT_LT(a, Oda2PI);
    EXPECT_NEAR(a, c.angle, 1e-15) << c.v.x << "," << c.v.y;
  }
  EXPECT_EQ(OdGeVector2d().angle(), 0.0);
  EXPECT_DOUBLE_EQ(OdGeVector2d(1, 0).crossProduct(OdGeVector2d(0, 2)), 2.0);
  EXPECT_DOUBLE_EQ(OdGeVector2d(1, 0).angleTo(OdGeVector2d(0, -1)), OdaPI2);
  // Counterclockwise from x to -y is three quarters of a turn, while angleTo above gives the
  // shorter way.
  EXPECT_DOUBLE_EQ(OdGeVector2d(1, 0).angleToCCW(OdGeVector2d(0, -1)), 3 * OdaPI2);
  EXPECT_TRUE(OdGeVector2d(2, 3).perpVector().isEqualTo(OdGeVector2d(-3, 2)));
  EXPECT_DOUBLE_EQ(OdGePoint2d(1, 1).distanceTo(OdGePoint2d(4, 5)), 5.0);
}

TEST(GePoint3d, TransformAffineAndProjective) {
  OdGeMatrix3d m;
  m.setToTranslation(OdGeVector3d(1, 2, 3));
  EXPECT_TRUE((m * OdGePoint3d(1, 1, 1)).isEqualTo(OdGePoint3d(2, 3, 4)));
  // A vector ignores the translation.
  EXPECT_TRUE((m * OdGeVector3d(1, 1, 1)).isEqualTo(OdGeVector3d(1, 1, 1)));

  // A perspective row: w = 1 + z.
  OdGeMatrix3d p;
  p.entry[3][2] = 1.0;
  OdGePoint3d q(2, 4, 1);
  // At z = 1 the divisor w is 2, which halves every coordinate. The copy keeps q unchanged for the
  // affine check, which ignores the perspective row.
  EXPECT_TRUE(OdGePoint3d(q).transformBy(p).isEqualTo(OdGePoint3d(1, 2, 0.5)));
  EXPECT_TRUE(OdGePoint3d(q).transformByAffine(p).isEqualTo(q));
  // w = 0 must not produce infinities.
  OdGePoint3d atInfinity(0, 0, -1);
  atInfinity.transformBy(p);
  EXPECT_TRUE(std::isfinite(atInfinity.x) && std::isfinite(atInfinity.z));
}

TEST(GeScale3d, MatrixRoundTrip) {
  OdGeMatrix3d m;
  OdGeScale3d(2, 3, 4).getMatrix(m);
  // The rotation acts after the scale, so the matrix columns keep the lengths 2, 3 and 4.
  m.preMultBy(OdGeMatrix3d::rotation(0.3, OdGeVector3d(1, 1, 0)));
  OdGeScale3d s;
  s.extractScale(m);
  EXPECT_TRUE(s.isEqualTo(OdGeScale3d(2, 3, 4)));
  EXPECT_FALSE(s.isProportional());
  EXPECT_TRUE(OdGeScale3d(2).isProportional());
  EXPECT_FALSE(OdGeScale3d(1, 0, 1).isValid());
}

TEST(GeInterval, BoundsContainmentAndPeriods) {
  const OdGeInterval i(0.0, 2.0);
  EXPECT_TRUE(i.contains(2.0 + 5e-13));
  EXPECT_FALSE(i.contains(2.0 + 1e-11));
  EXPECT_DOUBLE_EQ(i.length(), 2.0);
  // The bounds are reversed by 1e-13, which is within the tolerance and counts as one value.
  EXPECT_TRUE(OdGeInterval(1e-13, 0.0).isSingleton());

  OdGeInterval r;
  ASSERT_TRUE(i.intersectWith(OdGeInterval(1.0, 5.0), r));
  EXPECT_EQ(r.lowerBound(), 1.0);
  EXPECT_EQ(r.upperBound(), 2.0);
  EXPECT_FALSE(i.intersectWith(OdGeInterval(3.0, 5.0), r));
  ASSERT_TRUE(i.intersectWith(OdGeInterval(true, 1.5), r));  // [1.5, ∞)
  EXPECT_TRUE(r.isBounded());
  EXPECT_EQ(r.lowerBound(), 1.5);

  OdGeInterval merged;
  i.getMerge(OdGeInterval(-1.0, 0.5), merged);
  EXPECT_EQ(merged.lowerBound(), -1.0);
  EXPECT_EQ(merged.upperBound(), 2.0);

  OdGeInterval lo, hi;
  // The result counts the pieces left: [0, 3] and [4, 10].
  EXPECT_EQ(OdGeInterval(0.0, 10.0).subtract(OdGeInterval(3.0, 4.0), lo, hi), 2);
  EXPECT_EQ(lo.upperBound(), 3.0);
  EXPECT_EQ(hi.lowerBound(), 4.0);

  const OdGeInterval circle(0.0, Oda2PI);
  double v = -OdaPI2;
  // The value is shifted by whole periods and written back: -pi/2 + 2pi = 3pi/2.
  EXPECT_TRUE(circle.isPeriodicallyOn(Oda2PI, v));
  EXPECT_DOUBLE_EQ(v, 3 * OdaPI2);
  double w = 1.0;
  // Steps of 10 from 1 give -9, 1 and 11, and none falls in [2, 3].
  EXPECT_FALSE(OdGeInterval(2.0, 3.0).isPeriodicallyOn(10.0, w));
  double nan = std::nan("");
  EXPECT_FALSE(circle.isPeriodicallyOn(Oda2PI, nan));
}
