// The 2D curves: line intersections, bulge arcs and chord areas, ellipses under affine
// matrices, NURBS and polylines.
#include <gtest/gtest.h>

#include <cmath>

#include "curve_test_util.h"
#include "platform/ge/OdGeCircArc2d.h"
#include "platform/ge/OdGeEllipArc2d.h"
#include "platform/ge/OdGeLineSeg2d.h"
#include "platform/ge/OdGeNurbCurve2d.h"
#include "platform/ge/OdGePolyline2d.h"
#include "platform/ge/OdGeSegmentChain2d.h"

namespace {

// Checks the 2D curves against closed-form answers: known points, lengths, areas and parameters.
// The intersection and bulge cases run from tables, where each row holds an input with the result
// expected for it. Transforms and reversals are judged by evaluating the curve before and after at
// matching parameters, so a curve may store itself differently as long as its points agree.
// Degenerate input goes through thrownCode, which turns an OdError into a code that can be
// compared. The tests share no state; each builds its own curves.
TEST(Line2d, IntersectWithTable) {
  const OdGeLineSeg2d base(OdGePoint2d(0, 0), OdGePoint2d(4, 4));
  const struct {
    OdGePoint2d a, b;
    bool hit;
    OdGePoint2d at;
  } cases[] = {
      {{0, 4}, {4, 0}, true, {2, 2}},
      {{4, 4}, {8, 0}, true, {4, 4}},      // shared end point
      {{5, 7}, {7, 5}, false, {}},         // on the line beyond the segment
      {{1, 0}, {5, 4}, false, {}},         // parallel
      {{1, 1}, {3, 3}, false, {}},         // overlapping
      {{0, 2}, {1, 2}, false, {}},         // the other one stops short
  };
  for (const auto& c : cases) {
    OdGePoint2d p;
    EXPECT_EQ(base.intersectWith(OdGeLineSeg2d(c.a, c.b), p), c.hit) << c.a.x << "," << c.a.y;
    // The row's point means something only on a hit; the misses leave it at its default.
    if (c.hit)
      expectNear(p, c.at, 1e-12);
  }
  OdGePoint2d p;
  // Unbounded lines have no ends to miss: the line through (5,7) and (7,5), refused above as a
  // segment, now meets y = x where x + y = 12, at (6,6).
  EXPECT_TRUE(OdGeLine2d(OdGePoint2d(0, 0), OdGeVector2d(1, 1))
                  .intersectWith(OdGeLine2d(OdGePoint2d(5, 7), OdGeVector2d(1, -1)), p));
  expectNear(p, OdGePoint2d(6, 6), 1e-12);
  // A segment of zero length is tolerated by the intersection, which just reports no hit, but it
  // has no direction to return and so throws there.
  const OdGeLineSeg2d dot(OdGePoint2d(1, 1), OdGePoint2d(1, 1));
  EXPECT_FALSE(dot.intersectWith(base, p));
  EXPECT_EQ(thrownCode([&] { dot.direction(); }), eDegenerateGeometry);
}

TEST(CircArc2d, BulgeArcs) {
  const struct {
    OdGePoint2d s, e;
    // The tangent of a quarter of the arc's angle: 1 is a half circle, tan(pi/8) a quarter. The
    // radius is half the chord over the sine of half the angle, so a chord of 2 and a quarter
    // circle give 1 / sin(pi/4) = sqrt(2).
    double bulge;
    OdGePoint2d center;
    double radius;
    bool cw;
  } cases[] = {
      {{1, 0}, {-1, 0}, 1.0, {0, 0}, 1.0, false},               // upper half, counter-clockwise
      {{1, 0}, {-1, 0}, -1.0, {0, 0}, 1.0, true},               // lower half, clockwise
      {{0, 0}, {2, 0}, std::tan(OdaPI / 8), {1, 1}, std::sqrt(2.0), false},  // quarter, below the chord
      {{0, 0}, {2, 0}, std::tan(3 * OdaPI / 8), {1, -1}, std::sqrt(2.0), false},  // three quarters
  };
  for (const auto& c : cases) {
    OdGeCircArc2d arc;
    arc.set(c.s, c.e, c.bulge);
    expectNear(arc.center(), c.center, 1e-12);
    EXPECT_NEAR(arc.radius(), c.radius, 1e-12);
    EXPECT_EQ(arc.isClockWise(), c.cw);
    // The ends must come back in the order they were given, for the clockwise row as well.
    expectNear(arc.startPoint(), c.s, 1e-12);
    expectNear(arc.endPoint(), c.e, 1e-12);
    // The middle of the arc bulges by the sagitta on the side the bulge sign says.
    const OdGePoint2d mid = arc.evalPoint(0.5 * (arc.startAng() + arc.endAng()));
    // Half the chord times the bulge. In the quarter row that is 1 * 0.4142, which matches the
    // radius 1.4142 less the centre's distance 1 from the chord.
    const double sagitta = (c.e - c.s).length() / 2 * std::fabs(c.bulge);
    const OdGeVector2d chord = c.e - c.s;
    // Signed distance of the middle from the chord, positive on its left. A positive bulge runs
    // counter-clockwise and lies on the right: in the first row the chord is (-2,0) and the middle
    // (0,1), giving -2 / 2 = -1.
    const double side = chord.crossProduct(mid - c.s) / chord.length();
    EXPECT_NEAR(side, c.bulge > 0 ? -sagitta : sagitta, 1e-12);
  }
  OdGeCircArc2d arc;
  // Equal ends leave no chord to build on, and a zero bulge is a straight line without a finite
  // radius. Both are refused with the same code.
  EXPECT_EQ(thrownCode([&] { arc.set(OdGePoint2d(1, 1), OdGePoint2d(1, 1), 0.5); }), eDegenerateGeometry);
  EXPECT_EQ(thrownCode([&] { arc.set(OdGePoint2d(0, 0), OdGePoint2d(1, 1), 0.0); }), eDegenerateGeometry);
}

TEST(CircArc2d, ChordAreaAndIntersections) {
  const OdGeCircArc2d arc(OdGePoint2d(0, 0), 2.0, 0.0, OdaPI2);
  double a = 0;
  ASSERT_TRUE(arc.area(arc.startAng(), arc.endAng(), a));
  EXPECT_NEAR(a, OdaPI - 2.0, 1e-12);  // quarter disc minus the triangle
  int n;
  OdGePoint2d p1, p2;
  EXPECT_TRUE(arc.intersectWith(OdGeLine2d(OdGePoint2d(0, 1), OdGeVector2d(1, 0)), n, p1, p2));
  EXPECT_EQ(n, 1);  // the other crossing is outside the quarter
  expectNear(p1, OdGePoint2d(std::sqrt(3.0), 1), 1e-12);
  // The full circles cross at x = 1, y = +-sqrt(3). Only the upper point lies within the arc's
  // range of 0 to pi/2, so one hit is left and it arrives in p1.
  const OdGeCircArc2d other(OdGePoint2d(2, 0), 2.0);
  EXPECT_TRUE(arc.intersectWith(other, n, p1, p2));
  EXPECT_EQ(n, 1);
  expectNear(p1, OdGePoint2d(1, std::sqrt(3.0)), 1e-12);
  OdGe::ErrorCondition status;
  OdGeCircArc2d three;
  // Three points on y = x have no circle through them. This overload reports that through status,
  // with no exception expected.
  three.set(OdGePoint2d(0, 0), OdGePoint2d(1, 1), OdGePoint2d(2, 2), status);
  EXPECT_EQ(static_cast<int>(status), 8);
}

TEST(EllipArc2d, SkewTransformKeepsPoints) {
  const OdGeEllipArc2d e(OdGePoint2d(1, 1), OdGeVector2d(1, 0), OdGeVector2d(0, 1), 3.0, 1.0, 0.5, 4.0);
  OdGeMatrix2d skew;
  // Indices are row, then column, with the translation in column 2: x' = x + 1.5y + 2 and y' =
  // -0.3x + y. The images of the two axes are no longer perpendicular, so the transform has to
  // find a new major and minor axis.
  skew[0][1] = 1.5;
  skew[1][0] = -0.3;
  skew[0][2] = 2.0;
  OdGeEllipArc2d t = e;
  t.transformBy(skew);
  // New axes put parameter zero at another place on the ellipse. Every parameter moves by the same
  // amount, so the difference of the start angles is enough to match points.
  const double shift = t.startAng() - e.startAng();
  for (double p : {0.5, 1.7, 2.9, 4.0}) {
    OdGePoint2d q = e.evalPoint(p);
    q.transformBy(skew);
    expectNear(t.evalPoint(p + shift), q, 1e-9);
  }
  EXPECT_GE(t.majorRadius(), t.minorRadius());
  EXPECT_NEAR(t.majorAxis().dotProduct(t.minorAxis()), 0.0, 1e-12);
  OdGeMatrix2d mirror;
  mirror[0][0] = -1.0;
  // Start again from the original, since transformBy changed t in place.
  t = e;
  t.transformBy(mirror);
  EXPECT_TRUE(t.isClockWise());
  expectNear(t.startPoint(), OdGePoint2d(-e.startPoint().x, e.startPoint().y), 1e-12);
}

TEST(NurbCurve2d, FitAndControlData) {
  const OdGePoint2dArray fit{OdGePoint2d(0, 0), OdGePoint2d(1, 2), OdGePoint2d(3, 1), OdGePoint2d(4, 4)};
  const OdGeNurbCurve2d c(fit, OdGeVector2d(), OdGeVector2d(), false, false);
  // The fit points are interpolated, not just approached, so each must lie on the curve.
  for (const OdGePoint2d& p : fit)
    EXPECT_LE(c.distanceTo(p), 1e-9);
  // Degree 1 with two control points takes 2 + 1 + 1 = 4 knots. These make the curve the plain
  // segment over parameters 0 to 1, so 0.25 is a quarter of the way along.
  const double k[] = {0, 0, 1, 1};
  const OdGeNurbCurve2d line(1, OdGeKnotVector(4, k), OdGePoint2dArray{OdGePoint2d(0, 0), OdGePoint2d(2, 2)});
  expectNear(line.evalPoint(0.25), OdGePoint2d(0.5, 0.5), 1e-15);
  EXPECT_NEAR(line.length(0, 1), std::sqrt(8.0), 1e-12);
  std::unique_ptr<OdGeNurbCurve2d> a, b;
  c.getSplitCurves(0.5 * (c.startParam() + c.endParam()), a, b);
  // Stops the test here if a half is absent, as the next line dereferences both.
  ASSERT_TRUE(a && b);
  expectNear(a->endPoint(), b->startPoint(), 1e-12);
  // Degree 2 with two control points would take five knots, and a quadratic needs at least three
  // control points. The constructor itself must refuse the four knots.
  EXPECT_EQ(thrownCode([&] {
              OdGeNurbCurve2d(2, OdGeKnotVector(4, k), OdGePoint2dArray{OdGePoint2d(), OdGePoint2d(1, 1)});
            }),
            eInvalidInput);
  OdGePoint2dArray pts;
  c.getSamplePoints(c.startParam(), c.endParam(), 0.01, pts);
  expectNear(pts.first(), fit.first(), 1e-12);
  expectNear(pts.last(), fit.last(), 1e-12);
}

TEST(Polyline2d, ParametersLengthAndSampling) {
  const OdGePolyline2d pl(OdGePoint2dArray{OdGePoint2d(0, 0), OdGePoint2d(3, 0), OdGePoint2d(3, 4)});
  // The whole part of a parameter picks the segment and the fraction runs linearly along it: 1.5
  // is halfway up the side from (3,0) to (3,4).
  expectNear(pl.evalPoint(1.5), OdGePoint2d(3, 2), 1e-15);
  EXPECT_DOUBLE_EQ(pl.length(0, 2), 7.0);
  // Of the 5 units, 3 use up the first side and 2 are half of the second, hence 1.5.
  EXPECT_DOUBLE_EQ(pl.paramAtLength(0, 5.0), 1.5);
  // With false the walk goes backwards: 4 units use up the second side and the fifth is a third of
  // the first, counted back from vertex 1.
  EXPECT_DOUBLE_EQ(pl.paramAtLength(2, 5.0, false), 1.0 - 1.0 / 3.0);
  EXPECT_NEAR(pl.paramOf(OdGePoint2d(5, 2)), 1.5, 1e-15);
  OdGePoint2dArray pts;
  pl.getSamplePoints(0.5, 2.0, 0.1, pts);
  // Straight sides need no points between vertices whatever the tolerance: the start at 0.5, the
  // corner and the end.
  ASSERT_EQ(pts.size(), 3u);
  expectNear(pts[1], OdGePoint2d(3, 0), 0.0);
  double a = 0;
  // An open polyline is closed by the chord from its end to its start, here a 3 by 4 right
  // triangle.
  ASSERT_TRUE(pl.area(0, 2, a));
  EXPECT_NEAR(a, 6.0, 1e-12);
  EXPECT_EQ(thrownCode([] { OdGePolyline2d().evalPoint(0.0); }), eDegenerateGeometry);
}

// A closed chain: a 2 x 2 square whose right side is a half circle bulging outwards.
TEST(SegmentChain2d, BulgedLoop) {
  const OdGePoint2dArray v{OdGePoint2d(0, 0), OdGePoint2d(2, 0), OdGePoint2d(2, 2), OdGePoint2d(0, 2)};
  // A bulge belongs to the segment that starts at its vertex, so 1.0 shapes the side from (2,0) to
  // (2,2). Going up, the right-hand side is the outside of the square.
  const OdGeDoubleArray b{0.0, 1.0};  // missing bulges count as 0
  OdGeSegmentChain2d chain(v, b, true);
  // The closed flag adds the fourth segment, from (0,2) back to the first vertex.
  EXPECT_EQ(chain.numSegments(), 4);
  EXPECT_TRUE(chain.isClosed());
  expectNear(chain.evalPoint(1.5), OdGePoint2d(3, 1), 1e-12);  // the arc's middle
  // Three straight sides of 2 and half the circumference of a unit circle; the area below likewise
  // adds half a unit disc to the square.
  EXPECT_NEAR(chain.length(0, 4), 6.0 + OdaPI, 1e-12);
  double a = 0;
  ASSERT_TRUE(chain.area(0, 4, a));
  EXPECT_NEAR(a, 4.0 + OdaPI / 2, 1e-9);
  OdGePoint2dArray pts;
  OdGeDoubleArray params;
  chain.getSamplePoints(0, 4, 0.0, pts, &params);  // the arc at pi/16 steps: 16 segments
  // Four vertices and the repeated first one, plus the 15 points that divide the arc into 16.
  EXPECT_EQ(pts.size(), 5u + 15u);
  expectNear(pts.last(), pts.first(), 1e-12);
  for (unsigned i = 0; i < pts.size(); ++i)
    EXPECT_LE(chain.distanceTo(pts[i]), 1e-12);
  EXPECT_NEAR(chain.paramOf(OdGePoint2d(4, 1)), 1.5, 1e-9);
  // Reversed: the same loop the other way, the arc still bulging outwards.
  chain.reverseParam();
  expectNear(chain.startPoint(), OdGePoint2d(0, 2), 0.0);
  // The arc is again segment 1 but now runs downwards, with the outside on its left, so reversing
  // must flip the bulge's sign as well as the vertex order.
  const OdGePoint2d mid = chain.evalPoint(1.5);  // vertices now (0,2) (2,2) (2,0) (0,0)
  expectNear(mid, OdGePoint2d(3, 1), 1e-12);
  // A mirror keeps the bulge on the outside.
  OdGeMatrix2d mirror;
  mirror[0][0] = -1.0;
  chain.transformBy(mirror);
  expectNear(chain.evalPoint(1.5), OdGePoint2d(-3, 1), 1e-12);
  EXPECT_EQ(thrownCode([] { OdGeSegmentChain2d().evalPoint(0.0); }), eDegenerateGeometry);
}

}  // namespace
