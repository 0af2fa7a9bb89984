// NURBS curves: definition checks, exact conics, fit interpolation, splitting, closing,
// reversing, transforming and the measuring operations.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <tuple>
#include <vector>
#include "curve_test_util.h"
#include "platform/ge/OdGeCircArc3d.h"
#include "platform/ge/OdGeEllipArc3d.h"
#include "platform/ge/OdGeLineSeg3d.h"
#include "platform/ge/OdGeNurbCurve3d.h"
#include "platform/ge/OdGeNurbsMath.h"
#include "platform/ge/OdGePlane.h"

namespace {

// Checks NURBS curves against shapes and properties with known answers. Curves come from control
// data, such as this exact quarter circle, from fit points, such as those of wavePoints, or from
// converted lines and arcs, and are then evaluated, split, reversed, closed and measured. Where a
// definition must be refused, the test also checks that the curve keeps its former state. The last
// test goes below the curve class, to the basis functions in OdGeNurbs.
OdGeNurbCurve3d quarterCircle() {
  const double k[] = {0, 0, 0, 1, 1, 1};
  const OdGePoint3dArray pts{OdGePoint3d(1, 0, 0), OdGePoint3d(1, 1, 0), OdGePoint3d(0, 1, 0)};
  // The middle weight is the cosine of half the 90 degree sweep. With it the quadratic is a true
  // circular arc; with equal weights it would be a parabola.
  const OdGeDoubleArray w{1.0, std::sqrt(0.5), 1.0};
  return OdGeNurbCurve3d(2, OdGeKnotVector(6, k), pts, w);
}

// Makes n points whose x steps grow (0, 1.6, 3.4), so chord, square root and uniform parameters
// differ. The sine in y and the rise in z make the five points used by the planarity test leave
// any single plane.
OdGePoint3dArray wavePoints(int n) {
  OdGePoint3dArray fit;
  for (int i = 0; i < n; ++i)
    fit.push_back(OdGePoint3d(i * 1.5 + 0.1 * i * i, std::sin(i * 1.1) * 2.0, 0.3 * i));
  return fit;
}

TEST(NurbCurve3d, RationalQuarterCircleIsExact) {
  const OdGeNurbCurve3d c = quarterCircle();
  EXPECT_TRUE(c.isRational());
  EXPECT_EQ(c.degree(), 2);
  for (int i = 0; i <= 100; ++i) {
    const double t = i / 100.0;
    OdGeVector3dArray d;
    // The point is the return value and d holds derivatives only: d[0] is the first and d[1] the
    // second.
    const OdGePoint3d p = c.evalPoint(t, 2, d);
    EXPECT_NEAR(p.distanceTo(OdGePoint3d()), 1.0, 1e-12) << t;
    ASSERT_EQ(d.size(), 2u);
    EXPECT_NEAR(d[0].dotProduct(p.asVector()), 0.0, 1e-12);  // tangent perpendicular to radius
    // First derivative against a central difference.
    if (i > 0 && i < 100) {
      // The two ends are left out because a step of 1e-6 to either side would leave the domain [0,
      // 1].
      const OdGeVector3d fd = (c.evalPoint(t + 1e-6) - c.evalPoint(t - 1e-6)) / 2e-6;
      EXPECT_LE((fd - d[0]).length(), 1e-7);
    }
  }
  // With w = 0.7071 both x and y are (0.25 + 0.5w) / (0.5 + 0.5w) = 0.6036 / 0.8536 = 0.7071.
  expectNear(c.evalPoint(0.5), OdGePoint3d(std::sqrt(0.5), std::sqrt(0.5), 0), 1e-15);
  EXPECT_NEAR(c.length(0, 1), OdaPI2, 1e-10);
}

TEST(NurbCurve3d, ConversionsFromLinesAndArcs) {
  // The arcs cover a tilted ellipse over most of a turn, a full circle from the default angles and
  // a short piece of 0.2 radians.
  const OdGeEllipArc3d arcs[] = {
      OdGeEllipArc3d(OdGePoint3d(1, 2, 3), OdGeVector3d(1, 1, 0), OdGeVector3d(-1, 1, 2), 5.0, 2.0,
                     0.3, 5.9),
      OdGeEllipArc3d(OdGePoint3d(), OdGeVector3d(1, 0, 0), OdGeVector3d(0, 1, 0), 2.0, 2.0),
      OdGeEllipArc3d(OdGePoint3d(), OdGeVector3d(1, 0, 0), OdGeVector3d(0, 1, 0), 2.0, 1.0, 0.0,
                     0.2),
  };
  for (const OdGeEllipArc3d& e : arcs) {
    const OdGeNurbCurve3d n(e);
    EXPECT_EQ(n.startParam(), e.startAng());
    EXPECT_EQ(n.endParam(), e.endAng());
    expectNear(n.startPoint(), e.startPoint(), 1e-12);
    expectNear(n.endPoint(), e.endPoint(), 1e-12);
    for (int i = 0; i <= 50; ++i) {
      // The parameter range equals the angle range, but between the ends a rational parameter is
      // not the angle. The points are therefore tested by their distance from the arc, not against
      // the arc point of the same parameter.
      const OdGePoint3d p = n.evalPoint(n.startParam() + (n.endParam() - n.startParam()) * i / 50);
      EXPECT_LE(e.distanceTo(p), 1e-9);
    }
    EXPECT_NEAR(n.length(n.startParam(), n.endParam()), e.length(e.startAng(), e.endAng()), 1e-8);
  }
  const OdGeNurbCurve3d circle(OdGeCircArc3d(OdGePoint3d(), OdGeVector3d(0, 0, 1), 1.0));
  EXPECT_TRUE(circle.isClosed());
  double a = 0;
  ASSERT_TRUE(circle.area(circle.startParam(), circle.endParam(), a));
  EXPECT_NEAR(a, OdaPI, 1e-9);
  OdGeLineSeg3d seg(OdGePoint3d(1, 1, 1), OdGeVector3d(0, 0, 1));
  // The direction has unit length, so the parameter is the distance, and the degree 1 curve must
  // keep it: 2.5 gives (1, 1, 3.5) on both.
  seg.setInterval(OdGeInterval(0.0, 4.0));
  const OdGeNurbCurve3d line(seg);
  EXPECT_EQ(line.degree(), 1);
  expectNear(line.evalPoint(2.5), seg.evalPoint(2.5), 1e-15);
}

TEST(NurbCurve3d, InvalidDefinitionsAreRefused) {
  // A valid open definition has points + degree + 1 knots. Three points of degree 2 need 3 + 2 + 1
  // = 6, so these four are refused.
  const double k4[] = {0, 0, 1, 1};
  const double k6[] = {0, 0, 0, 1, 1, 1};
  const double kDown[] = {0, 0, 0, 1, 0.5, 1};
  const double kFlat[] = {1, 1, 1, 1, 1, 1};
  const OdGePoint3dArray three{OdGePoint3d(), OdGePoint3d(1, 0, 0), OdGePoint3d(1, 1, 0)};
  const OdGePoint3dArray nanPts{OdGePoint3d(), OdGePoint3d(NAN, 0, 0), OdGePoint3d(1, 1, 0)};
  const struct {
    int degree;
    OdGeKnotVector knots;
    OdGePoint3dArray pts;
    OdGeDoubleArray w;
  } cases[] = {
      {2, OdGeKnotVector(4, k4), three, {}},               // knot count
      {0, OdGeKnotVector(6, k6), three, {}},               // degree
      {3, OdGeKnotVector(6, k6), three, {}},               // too few points for the degree
      {2, OdGeKnotVector(6, k6), three, {1.0, 2.0}},       // weight count
      {2, OdGeKnotVector(6, k6), three, {1.0, 0.0, 1.0}},  // zero weight
      {2, OdGeKnotVector(6, kDown), three, {}},            // decreasing knots
      {2, OdGeKnotVector(6, kFlat), three, {}},            // empty domain
      {2, OdGeKnotVector(6, k6), nanPts, {}},              // not finite
  };
  for (const auto& c : cases) {
    EXPECT_EQ(OdGeNurbCurve3d::checkDefinition(c.degree, c.knots, c.pts, c.w, false),
              eInvalidInput);
    OdGeNurbCurve3d curve = quarterCircle();
    // The check above returns the error code, while set throws the same code and must do so before
    // it changes the curve.
    EXPECT_EQ(thrownCode([&] { curve.set(c.degree, c.knots, c.pts, c.w); }), eInvalidInput);
    EXPECT_EQ(curve.numControlPoints(), 3);  // unchanged
    // The refused data also has three points, so the weights are what show that the quarter circle
    // is still there.
    EXPECT_TRUE(curve.isRational());
  }
  const OdGeNurbCurve3d empty;
  EXPECT_EQ(thrownCode([&] { empty.evalPoint(0.0); }), eDegenerateGeometry);
  EXPECT_EQ(empty.length(0, 1), 0.0);
}

// Interpolation passes through every fit point for every parameterization, with and
// without end tangents, and honours the tangent directions.
TEST(NurbCurve3d, FitInterpolationPassesThroughFitPoints) {
  const OdGe::OdGeKnotParameterization kinds[] = {OdGe::kChord, OdGe::kSqrtChord, OdGe::kUniform};
  const OdGeVector3d tanS(0, 1, 0), tanE(1, 0, 1);
  for (int count : {2, 3, 4, 9}) {
    const OdGePoint3dArray fit = wavePoints(count);
    for (auto kind : kinds) {
      // The counter is a two-bit mask: bit 0 gives a start tangent and bit 1 an end tangent, so 0
      // to 3 covers the four combinations.
      for (int tangents = 0; tangents < 4; ++tangents) {
        const bool s = tangents & 1, e = tangents & 2;
        const OdGeNurbCurve3d c(fit, s ? tanS : OdGeVector3d(), e ? tanE : OdGeVector3d(), s, e,
                                kind);
        for (const OdGePoint3d& p : fit)
          EXPECT_LE(c.distanceTo(p), 1e-9) << count << " " << kind << " " << tangents;
        expectNear(c.startPoint(), fit.first(), 1e-12);
        expectNear(c.endPoint(), fit.last(), 1e-12);
        OdGeVector3dArray d;
        if (s) {
          c.evalPoint(c.startParam(), 1, d);
          // A dot product of 1 between unit vectors compares direction only; the length of the
          // derivative is left free.
          EXPECT_NEAR(d[0].normal().dotProduct(tanS.normal()), 1.0, 1e-9);
        }
        if (e) {
          c.evalPoint(c.endParam(), 1, d);
          EXPECT_NEAR(d[0].normal().dotProduct(tanE.normal()), 1.0, 1e-9);
        }
        // An end without a tangent has no curvature (the natural cubic spline's end), and
        // every two points have a piece of their own: a cubic with two control points more
        // than there are points, its inner knots at the points' parameters.
        EXPECT_EQ(c.degree(), 3);
        // For 4 points this gives 6 control points and 6 + 3 + 1 = 10 knots: four at each end and
        // two inside.
        EXPECT_EQ(c.numControlPoints(), count + 2);
        if (!s) {
          c.evalPoint(c.startParam(), 2, d);
          EXPECT_LE(d[1].length(), 1e-9) << count << " " << kind << " " << tangents;
        }
        if (!e) {
          c.evalPoint(c.endParam(), 2, d);
          EXPECT_LE(d[1].length(), 1e-9) << count << " " << kind << " " << tangents;
        }
        // Knots 0 to 3 all hold the start parameter, so the inner fit point i sits at knot 3 + i.
        // The end points were compared above.
        for (int i = 1; i + 1 < count; ++i) expectNear(c.evalPoint(c.knotAt(3 + i)), fit[i], 1e-9);
        EXPECT_EQ(c.getFitKnotParameterization(), kind);
        EXPECT_EQ(c.numFitPoints(), count);
      }
    }
  }
  // Custom parameters: the fit points sit exactly at the given parameters.
  const OdGePoint3dArray fit = wavePoints(5);
  const double params[] = {0.0, 1.0, 1.5, 4.0, 4.2};
  OdGeNurbCurve3d c;
  // These are parameters, one for each fit point, not a full knot vector with repeated ends.
  c.setFitData(OdGeKnotVector(5, params), fit, OdGeVector3d(), OdGeVector3d());
  EXPECT_EQ(c.getFitKnotParameterization(), OdGe::kCustomParameterization);
  for (int i = 0; i < 5; ++i) expectNear(c.evalPoint(params[i]), fit[i], 1e-10);
}

TEST(NurbCurve3d, DefaultSplineAndFitEdgeCases) {
  // Two points with tangents along them: the straight cubic a new spline starts as.
  const OdGeNurbCurve3d s(OdGePoint3dArray{OdGePoint3d(), OdGePoint3d(1, 0, 0)},
                          OdGeVector3d(1, 0, 0), OdGeVector3d(1, 0, 0));
  EXPECT_EQ(s.degree(), 3);
  EXPECT_EQ(s.numControlPoints(), 4);
  // Control points spaced by thirds make the cubic a straight line run at constant speed.
  for (int i = 0; i < 4; ++i) expectNear(s.controlPointAt(i), OdGePoint3d(i / 3.0, 0, 0), 1e-15);
  // Repeated fit points count once; a single distinct point is refused.
  OdGeNurbCurve3d c;
  c.setFitData(
      OdGePoint3dArray{OdGePoint3d(), OdGePoint3d(), OdGePoint3d(1, 1, 0), OdGePoint3d(2, 0, 0)},
      OdGeVector3d(), OdGeVector3d());
  // The repeated point still counts as stored fit data although it adds nothing to the shape.
  EXPECT_EQ(c.numFitPoints(), 4);
  EXPECT_LE(c.distanceTo(OdGePoint3d(1, 1, 0)), 1e-10);
  EXPECT_EQ(thrownCode([&] {
              c.setFitData(OdGePoint3dArray{OdGePoint3d(1, 1, 1), OdGePoint3d(1, 1, 1)},
                           OdGeVector3d(), OdGeVector3d());
            }),
            eInvalidInput);
  EXPECT_EQ(c.numFitPoints(), 4);  // unchanged
  // Switching parameterization re-interpolates through the same points.
  ASSERT_TRUE(c.setFitKnotParameterization(OdGe::kUniform));
  EXPECT_LE(c.distanceTo(OdGePoint3d(1, 1, 0)), 1e-10);
  // Uniform steps give the three distinct points the parameters 0, 1 and 2. A step for the
  // repeated point would have ended at 3.
  EXPECT_NEAR(c.endParam(), 2.0, 1e-15);
}

TEST(NurbCurve3d, SplitPiecesMatchTheCurve) {
  const OdGeNurbCurve3d c(wavePoints(7), OdGeVector3d(), OdGeVector3d(), false, false);
  const double a = c.startParam(), b = c.endParam();
  for (double f : {0.1, 0.5, 0.77}) {
    const double t = a + (b - a) * f;
    std::unique_ptr<OdGeNurbCurve3d> p1, p2;
    c.getSplitCurves(t, p1, p2);
    ASSERT_TRUE(p1 && p2);
    // The pieces keep the parameters of the whole curve, [a, t] and [t, b], which is why the same
    // u can be evaluated on a piece and on c below.
    EXPECT_EQ(p1->endParam(), t);
    EXPECT_EQ(p2->startParam(), t);
    EXPECT_FALSE(p1->hasFitData());
    for (int i = 0; i <= 10; ++i) {
      const double u1 = a + (t - a) * i / 10, u2 = t + (b - t) * i / 10;
      expectNear(p1->evalPoint(u1), c.evalPoint(u1), 1e-10);
      expectNear(p2->evalPoint(u2), c.evalPoint(u2), 1e-10);
    }
  }
  std::unique_ptr<OdGeNurbCurve3d> p1, p2;
  // At the start there is nothing to the left, so the first pointer comes back null. It was
  // declared afresh here, and the next split replaces what the second one holds.
  c.getSplitCurves(a, p1, p2);
  EXPECT_FALSE(p1);
  ASSERT_TRUE(p2);
  c.getSplitCurves(b + 1.0, p1, p2);
  EXPECT_TRUE(p1);
  EXPECT_FALSE(p2);
  OdGeNurbCurve3d trimmed = c;
  // Trimming changes the curve itself, so it works on a copy.
  trimmed.hardTrimByParams(a + 1.0, b - 1.0);
  EXPECT_NEAR(trimmed.startParam(), a + 1.0, 1e-12);
  expectNear(trimmed.startPoint(), c.evalPoint(a + 1.0), 1e-10);
}

TEST(NurbCurve3d, ReverseTransformAndLengthRoundTrip) {
  const OdGeNurbCurve3d c(wavePoints(6), OdGeVector3d(1, 0, 0), OdGeVector3d(0, 1, 0));
  const double a = c.startParam(), b = c.endParam();
  OdGeNurbCurve3d r = c;
  r.reverseParam();
  EXPECT_EQ(r.startParam(), a);
  for (double f : {0.0, 0.3, 1.0})
    expectNear(r.evalPoint(a + b - (a + (b - a) * f)), c.evalPoint(a + (b - a) * f), 1e-10);
  expectNear(r.fitPoints().first(), c.fitPoints().last(), 0.0);

  OdGeMatrix3d skew;
  // The matrix maps x to x + 0.5y and raises z by 7. Such an affine map may be applied to the
  // control points alone, so the transformed curve must match the transformed points at equal
  // parameters.
  skew[0][1] = 0.5;
  skew[2][3] = 7.0;
  OdGeNurbCurve3d t = c;
  t.transformBy(skew);
  for (double f : {0.0, 0.4, 1.0}) {
    OdGePoint3d p = c.evalPoint(a + (b - a) * f);
    expectNear(t.evalPoint(a + (b - a) * f), p.transformBy(skew), 1e-10);
  }

  const double total = c.length(a, b);
  EXPECT_GT(total, 0.0);
  for (double len : {0.01, 1.0, total * 0.5, total * 0.99}) {
    const double p = c.paramAtLength(a, len);
    EXPECT_NEAR(c.length(a, p), len, 1e-8);
    // With false the length is measured backwards, so walking back from p by the same length must
    // return to a.
    EXPECT_NEAR(c.paramAtLength(p, len, false), a, 1e-8);
  }
  // A length beyond the end stops exactly at the end parameter.
  EXPECT_EQ(c.paramAtLength(a, total * 2), b);
}

TEST(NurbCurve3d, MakeClosedAndPeriodic) {
  // Control data: a straight closing piece keeps the old shape.
  const double k[] = {0, 0, 0, 0, 1, 1, 1, 1};
  const OdGePoint3dArray pts{OdGePoint3d(0, 0, 0), OdGePoint3d(1, 2, 0), OdGePoint3d(3, 2, 0),
                             OdGePoint3d(4, 0, 0)};
  OdGeNurbCurve3d c(3, OdGeKnotVector(8, k), pts);
  // Taken before closing, because makeClosed extends the curve in place and must not move its
  // existing part.
  const OdGePoint3d mid = c.evalPoint(0.5);
  c.makeClosed();
  EXPECT_TRUE(c.isClosed());
  expectNear(c.evalPoint(0.5), mid, 1e-12);
  expectNear(c.evalPoint(1.0), OdGePoint3d(4, 0, 0), 1e-12);
  // The closing piece goes from (4, 0, 0) to the origin, and 2 past the old end parameter is 2
  // units along it.
  expectNear(c.evalPoint(1.0 + 2.0), OdGePoint3d(2, 0, 0), 1e-12);  // halfway back
  c.makePeriodic();
  double period = 0;
  EXPECT_TRUE(c.isPeriodic(period));
  EXPECT_NEAR(period, c.endParam() - c.startParam(), 1e-15);
  // Fit data: a closed loop through the points.
  const OdGePoint3dArray ring{OdGePoint3d(1, 0, 0), OdGePoint3d(0, 1, 0), OdGePoint3d(-1, 0, 0),
                              OdGePoint3d(0, -1, 0)};
  // The first point is not repeated at the end of the ring; makePeriodic has to add the piece from
  // the last point back to it.
  OdGeNurbCurve3d f(ring, OdGeVector3d(), OdGeVector3d(), false, false);
  f.makePeriodic();
  EXPECT_TRUE(f.isClosed());
  EXPECT_TRUE(f.isPeriodic(period));
  for (const OdGePoint3d& p : ring) EXPECT_LE(f.distanceTo(p), 1e-9);
  // Smooth across the seam: equal end derivatives.
  OdGeVector3dArray d0, d1;
  f.evalPoint(f.startParam(), 1, d0);
  f.evalPoint(f.endParam(), 1, d1);
  EXPECT_LE((d0[0] - d1[0]).length(), 1e-9 * d0[0].length());
  // A periodic curve given in closed form (knots = points + 1) evaluates as a loop.
  const double pk[] = {0, 1, 2, 3, 4};
  const OdGePoint3dArray sq{OdGePoint3d(1, 1, 0), OdGePoint3d(-1, 1, 0), OdGePoint3d(-1, -1, 0),
                            OdGePoint3d(1, -1, 0)};
  // Four points of degree 3 in open form would need 8 knots. The closed form takes 5, and the
  // whole range from 0 to 4 is the domain.
  const OdGeNurbCurve3d loop(3, OdGeKnotVector(5, pk), sq, OdGeDoubleArray(), true);
  EXPECT_TRUE(loop.isClosed());
  EXPECT_EQ(loop.startParam(), 0.0);
  EXPECT_EQ(loop.endParam(), 4.0);
}

TEST(NurbCurve3d, PlanarityAndArea) {
  OdGePlane plane;
  const OdGeNurbCurve3d flat(
      OdGePoint3dArray{OdGePoint3d(0, 0, 5), OdGePoint3d(1, 1, 5), OdGePoint3d(2, 0, 5)},
      OdGeVector3d(), OdGeVector3d(), false, false);
  ASSERT_TRUE(flat.isPlanar(plane));
  // The plane may face either way, so the sign of the normal is dropped.
  EXPECT_NEAR(std::fabs(plane.normal().z), 1.0, 1e-12);
  const OdGeNurbCurve3d twisted(wavePoints(5), OdGeVector3d(), OdGeVector3d(), false, false);
  EXPECT_FALSE(twisted.isPlanar(plane));
  double a = 0;
  EXPECT_FALSE(twisted.area(twisted.startParam(), twisted.endParam(), a));
  // A quarter circle and its chord bound pi/4 - 1/2.
  const OdGeNurbCurve3d q = quarterCircle();
  // The curve is open, and its chord closes the region: the sector of pi/4 less the triangle of
  // 1/2 leaves about 0.285.
  ASSERT_TRUE(q.area(0, 1, a));
  EXPECT_NEAR(a, OdaPI / 4 - 0.5, 1e-10);
}

// The basis derivatives write every value of the rows asked for, whatever the caller's rows
// held: orders above the degree are zero, the values sum to 1 and their derivatives to 0.
TEST(NurbsBasis, DerivativeRowsAreWrittenWhole) {
  // The knot 1.5 is double, which makes an empty span, and the parameters below include that knot
  // and both ends of the domain.
  const std::vector<double> knots{0, 0, 0, 0, 0.5, 1.5, 1.5, 3, 3, 3, 3};
  for (const auto& [degree, orders, u] : {std::tuple{3, 5, 1.0}, std::tuple{3, 1, 0.0},
                                          std::tuple{3, 3, 3.0}, std::tuple{2, 4, 1.5}}) {
    SCOPED_TRACE(testing::Message() << "degree " << degree << " orders " << orders << " u " << u);
    const int count = int(knots.size()) - degree - 1;
    // At u = 3, the end of the domain, the span has to be the last one with length, from 1.5 to 3.
    const int span = OdGeNurbs::findSpan(degree, count - 1, knots, u);
    // There is one row for the values and one for each derivative order, each holding the degree +
    // 1 functions that can be nonzero on the span. Degree 3 with 5 orders takes 6 * 4 = 24
    // numbers.
    const std::size_t size = std::size_t(orders + 1) * (degree + 1);
    // One buffer starts as zeros and the other as NaN, so a slot that is never written differs
    // between them. Zeros alone would hide it.
    std::vector<double> clean(size, 0.0), dirty(size, std::numeric_limits<double>::quiet_NaN());
    OdGeNurbs::basisDerivatives(span, u, degree, orders, knots, clean.data());
    OdGeNurbs::basisDerivatives(span, u, degree, orders, knots, dirty.data());
    // The bytes are compared because NaN is unequal even to itself.
    EXPECT_EQ(std::memcmp(clean.data(), dirty.data(), size * sizeof(double)), 0);
    double sum = 0.0, slope = 0.0;
    for (int j = 0; j <= degree; ++j) {
      sum += dirty[j];
      // Row 1, the first derivatives, starts at offset degree + 1.
      slope += dirty[std::size_t(degree + 1) + j];
    }
    EXPECT_NEAR(sum, 1.0, 1e-12);
    EXPECT_NEAR(slope, 0.0, 1e-12);
    // Derivatives above the degree vanish. For degree 3 and 5 orders this checks slots 16 to 23;
    // when the orders do not exceed the degree, the loop does not run.
    for (std::size_t i = std::size_t(degree + 1) * (std::min(orders, degree) + 1); i < size; ++i)
      EXPECT_EQ(dirty[i], 0.0) << i;
  }
}

}  // namespace
