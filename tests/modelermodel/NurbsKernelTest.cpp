// The model's NURBS kernel: knot vectors, evaluation against closed forms, derivatives, knot
// insertion and Bezier splitting, reversal, the elliptical-arc builder and the vector helpers.
#include <gtest/gtest.h>
#include <cmath>
#include "modeler/model/nurbs/NurbsCurve.h"
#include "modeler/model/nurbs/NurbsEllipse.h"
#include "modeler/model/nurbs/NurbsKnotVector.h"
#include "modeler/model/nurbs/NurbsVectorOps.h"
#include "platform/ge/OdGe.h"
#include "platform/ge/OdGeCircArc3d.h"
#include "platform/ge/OdGeEllipArc3d.h"
#include "platform/ge/OdGeNurbCurve3d.h"

namespace {

using ACIS::ABc_KnotVector;
using ACIS::ABc_NURBSCurve;
using ACIS::ABc_NURBSEllipse;
using ACIS::AUXpPoint;

// With X and Y as axes and both radii 1, the angle a lies at (cos a, sin a, 0). The arc tests rely
// on this when they compute expected end points, so changing the axes or radii would break them.
OdGeEllipArc3d unitCircle() {
  return OdGeEllipArc3d(OdGePoint3d(0, 0, 0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, 1.0, 1.0);
}

// A cubic with two interior knots, not rational.
ABc_NURBSCurve wavyCubic() {
  // Six control points of degree 3 need 6 + 3 + 1 = 10 knots. The four equal knots at each end
  // make the curve start at its first control point and end at its last; 0.3 and 0.6 divide it
  // into three spans.
  const double k[] = {0, 0, 0, 0, 0.3, 0.6, 1, 1, 1, 1};
  const OdGePoint3dArray pts{OdGePoint3d(0, 0, 0), OdGePoint3d(1, 2, 0), OdGePoint3d(2, -1, 1),
                             OdGePoint3d(3, 3, 0), OdGePoint3d(4, 0, 2), OdGePoint3d(5, 1, 0)};
  // The curve is built through the platform class, so tests that use it also depend on
  // fromPlatformCurve keeping knots and points.
  return ABc_NURBSCurve::fromPlatformCurve(OdGeNurbCurve3d(3, OdGeKnotVector(10, k), pts));
}

// Covers the queries on a knot vector first, then the operations that change one. The later steps
// reuse the same knots, so their expected values follow from the array at the top.
TEST(NurbsKnotVector, SpanSearchRangeAndMultiplicity) {
  const double k[] = {0, 0, 0, 1, 2, 2, 3, 3, 3};  // n = 5, order 3
  // The first argument is the index of the last control point, not the number of them: 5 + 3 + 1 =
  // 9 knots.
  const ABc_KnotVector kv(5, 3, k);
  EXPECT_EQ(kv.knotCount(), 9);
  EXPECT_DOUBLE_EQ(kv.rangeStart(), 0.0);
  EXPECT_DOUBLE_EQ(kv.rangeEnd(), 3.0);
  // A span is the index i with knot[i] <= x < knot[i+1]. At 2.0 the answer is 5, not 4, because
  // knots 4 and 5 are equal and the span between them is empty. The end value 3.0 belongs to the
  // last span that has a length, which is also 5. Values outside the range give -1.
  struct Case {
    double x;
    int span;
  } cases[] = {{0.0, 2}, {0.5, 2},        {1.0, 3},   {1.999, 3}, {2.0, 5},
               {3.0, 5}, {3.0 - 3e-7, 5}, {-0.1, -1}, {3.1, -1}};
  for (const Case& c : cases) EXPECT_EQ(kv.findSpan(c.x), c.span) << c.x;
  // The argument is a knot index, not a knot value: index 4 holds 2, which occurs twice. Index 9
  // is one past the last knot and gives 0.
  EXPECT_EQ(kv.multiplicity(0), 3);
  EXPECT_EQ(kv.multiplicity(4), 2);
  EXPECT_EQ(kv.multiplicity(9), 0);
  // An index outside the vector gives the marker -9999.0 on either side, so a caller has to tell
  // it from a real knot.
  EXPECT_DOUBLE_EQ(kv.knotAt(-1), -9999.0);
  EXPECT_DOUBLE_EQ(kv.knotAt(9), -9999.0);
  EXPECT_TRUE(ABc_KnotVector(0, 3).isEmpty());
  EXPECT_TRUE(ABc_KnotVector(4, 0).isEmpty());

  // A copy is reversed because the insertion below still needs the original knots.
  ABc_KnotVector r(kv);
  r.reverse();
  // Reversal mirrors each knot within the range, 0 + 3 - k, and turns the order round: the double
  // knot 2 becomes a double 1, and the single 1 becomes 2.
  const double reversed[] = {0, 0, 0, 1, 1, 2, 3, 3, 3};
  for (int i = 0; i < 9; ++i) EXPECT_DOUBLE_EQ(r.knotAt(i), reversed[i]) << i;
  r.reparametrize(10, 16);
  // Mapping [0, 3] onto [10, 16] doubles the distances, so the knot 1 at index 3 goes to 10 + 1 *
  // 2 = 12.
  EXPECT_DOUBLE_EQ(r.knotAt(3), 12.0);
  EXPECT_DOUBLE_EQ(r.rangeEnd(), 16.0);

  // The last argument is the span that holds the new knot; 0.5 lies in span 2, as in the table
  // above. The knot goes in right after that index, so 0.5 lands at 3 and the old knot 1 moves
  // from 3 to 4.
  const ABc_KnotVector inserted = ABc_KnotVector::withInsertedKnot(kv, 0.5, 2);
  EXPECT_EQ(inserted.lastIndex(), 6);
  EXPECT_DOUBLE_EQ(inserted.knotAt(3), 0.5);
  EXPECT_DOUBLE_EQ(inserted.knotAt(4), 1.0);
}

TEST(NurbsKnotVector, BasisFunctionsSumToOne) {
  const double k[] = {0, 0, 0, 0, 0.3, 0.6, 1, 1, 1, 1};
  const ABc_KnotVector kv(5, 4, k);
  std::vector<double> values, table;
  // The values include an interior knot (0.3) and both ends of the range, where the choice of span
  // decides which functions are evaluated.
  for (double x : {0.0, 0.1, 0.3, 0.45, 0.99, 1.0}) {
    ASSERT_GE(kv.basisFunctions(x, values), 0) << x;
    double sum = 0.0;
    for (double v : values) sum += v;
    EXPECT_NEAR(sum, 1.0, 1e-14) << x;
    ASSERT_GE(kv.basisDerivatives(x, 2, table), 0);
    double dsum = 0.0;
    // The table is laid out row after row with one row per derivative order and four functions in
    // each, so the first derivatives start at entry 4.
    for (int j = 0; j < 4; ++j) dsum += table[4 + j];
    EXPECT_NEAR(dsum, 0.0, 1e-12) << x;  // the derivatives of a partition of unity
  }
}

TEST(NurbsCurve, LineSegmentEvaluatesToItsClosedForm) {
  const OdGePoint3d a(1, 2, 3), b(4, -2, 3);
  // The interval is 5 wide and starts at 2, so the parameter 4.5 is halfway and has to give (2.5,
  // 0, 3).
  const ABc_NURBSCurve line = ABc_NURBSCurve::lineSegment(a, b, OdGeInterval(2.0, 7.0));
  EXPECT_EQ(line.order(), 2);
  EXPECT_DOUBLE_EQ(line.rangeStart(), 2.0);
  EXPECT_DOUBLE_EQ(line.rangeEnd(), 7.0);
  for (double t : {2.0, 3.0, 4.5, 7.0}) {
    OdGePoint3d p;
    ASSERT_TRUE(line.pointAt(t, p));
    const OdGePoint3d expected = a + (b - a) * ((t - 2.0) / 5.0);
    EXPECT_NEAR(p.distanceTo(expected), 0.0, 1e-14) << t;
    std::vector<OdGePoint3d> d;
    ASSERT_TRUE(line.derivativesAt(t, 2, d));
    // The chord (3, -4, 0) is 5 long, as is the interval, so the first derivative is (0.6, -0.8,
    // 0) and has length 1.
    EXPECT_NEAR((d[1].asVector() - (b - a) / 5.0).length(), 0.0, 1e-14);
    // A second derivative may be asked of a curve of degree 1; it comes back as zero instead of
    // failing the call.
    EXPECT_NEAR(d[2].asVector().length(), 0.0, 1e-14);
  }
  EXPECT_NEAR((line.tangentAt(3.0) - (b - a).normal()).length(), 0.0, 1e-14);
  OdGePoint3d p;
  EXPECT_FALSE(line.pointAt(7.5, p));  // outside every span, and not closed
  EXPECT_DOUBLE_EQ(ABc_NURBSCurve::lineSegment(a, b).rangeEnd(), 1.0);  // unbounded: [0, 1]
}

TEST(NurbsCurve, DerivativeCountsAndMissingData) {
  const ABc_NURBSCurve line = ABc_NURBSCurve::lineSegment(OdGePoint3d(), OdGePoint3d(1, 0, 0));
  std::vector<OdGePoint3d> d;
  // The number of derivatives is accepted up to 4 even though the line has degree 1, so the limit
  // does not come from the degree. Both 5 and 0 are refused.
  EXPECT_TRUE(line.derivativesAt(0.5, 4, d));
  EXPECT_FALSE(line.derivativesAt(0.5, 5, d));
  EXPECT_FALSE(line.derivativesAt(0.5, 0, d));
  // A default-made curve holds no data. Evaluation reports this by returning false, while the
  // tangent, which has no status to return, is a zero vector.
  const ABc_NURBSCurve empty;
  AUXpPoint h;
  EXPECT_FALSE(empty.evaluate(0.0, h));
  EXPECT_TRUE(empty.tangentAt(0.0).isZeroLength());
  // A curve that stands still has no tangent.
  const ABc_NURBSCurve still =
      ABc_NURBSCurve::lineSegment(OdGePoint3d(1, 1, 1), OdGePoint3d(1, 1, 1));
  EXPECT_TRUE(still.tangentAt(0.5).isZeroLength());
}

// One arc and what the builder has to make of it. Angles are in radians, and an end below the
// start means that the arc runs on through angle zero.
struct ArcCase {
  double start, end;
  int segments;
  std::vector<double> knots;  // knot mode 0
};

// A segment spans at most a quarter turn, and neighbours share a control point, so n segments have
// 2n + 1 control points and 2n + 4 knots. The last case runs from 300 to 60 degrees, a sweep of
// 120, and so takes two segments with 8 knots.
TEST(NurbsEllipse, ArcsGetTheirSegmentsKnotsAndWeights) {
  const ArcCase cases[] = {
      {0.0, OdaPI2, 1, {0, 0, 0, 1, 1, 1}},
      {0.0, OdaPI, 2, {0, 0, 0, 0.5, 0.5, 1, 1, 1}},
      {0.0, 3 * OdaPI2, 3, {0, 0, 0, 1.0 / 3, 1.0 / 3, 2.0 / 3, 2.0 / 3, 1, 1, 1}},
      {0.0, Oda2PI, 4, {0, 0, 0, 0.25, 0.25, 0.5, 0.5, 0.75, 0.75, 1, 1, 1}},
      {300 * OdaPI / 180, 60 * OdaPI / 180, 2, {0, 0, 0, 0.5, 0.5, 1, 1, 1}},
  };
  for (const ArcCase& c : cases) {
    // The final argument is the least number of segments; with 1 the sweep alone decides the
    // split.
    const ABc_NURBSEllipse arc(unitCircle(), c.start, c.end, ABc_NURBSEllipse::kUnitKnots,
                               OdGeInterval(), 1);
    ASSERT_EQ(arc.segmentCount(), c.segments) << c.start << " " << c.end;
    ASSERT_EQ(arc.controlPointCount(), 2 * c.segments + 1);
    // The sizes have to agree before the loop, because it indexes the built knots with the
    // expected count.
    ASSERT_EQ(arc.knotValues().size(), c.knots.size());
    for (std::size_t i = 0; i < c.knots.size(); ++i)
      EXPECT_NEAR(arc.knotValues()[i], c.knots[i], 1e-15);
    // The middle point of a segment has the cosine of half the segment's angle as its weight:
    // about 0.7071 for a quarter turn, and about 0.8660 for the 60-degree segments of the last
    // case.
    EXPECT_NEAR(arc.homogeneousPointAt(1).weight(), std::cos(arc.anglePerSegment() / 2), 1e-15);
    // Every point lies on the unit circle, the ends where the angles say.
    for (int i = 0; i <= 40; ++i) {
      OdGePoint3d p;
      ASSERT_TRUE(arc.pointAt(i / 40.0, p));
      EXPECT_NEAR(p.asVector().length(), 1.0, 1e-14);
    }
    // Being on the circle would not show an arc that starts at the wrong angle or runs the other
    // way, so the two ends are compared with their angles as well.
    OdGePoint3d p0, p1;
    arc.pointAt(0.0, p0);
    arc.pointAt(1.0, p1);
    EXPECT_NEAR(p0.distanceTo(OdGePoint3d(std::cos(c.start), std::sin(c.start), 0)), 0, 1e-14);
    EXPECT_NEAR(p1.distanceTo(OdGePoint3d(std::cos(c.end), std::sin(c.end), 0)), 0, 1e-14);
  }
  EXPECT_NEAR(
      ABc_NURBSEllipse(unitCircle(), 300 * OdaPI / 180, 60 * OdaPI / 180, 0, OdGeInterval(), 1)
          .anglePerSegment(),
      OdaPI / 3, 1e-14);
}

TEST(NurbsEllipse, QuarterCircleIsTheRationalQuadratic) {
  const ABc_NURBSEllipse arc(unitCircle(), 0.0, OdaPI2, ABc_NURBSEllipse::kUnitKnots,
                             OdGeInterval(), 1);
  OdGePoint3d middle;
  ASSERT_TRUE(arc.controlPointAt(1, middle));
  // The middle control point is where the tangents at (1, 0, 0) and (0, 1, 0) meet. It lies off
  // the circle; its weight pulls the curve back.
  EXPECT_NEAR(middle.distanceTo(OdGePoint3d(1, 1, 0)), 0.0, 1e-14);
  EXPECT_NEAR(arc.homogeneousPointAt(1).weight(), std::cos(OdaPI4), 1e-15);
  // The rational quadratic's closed form: C(t) = ((1-t)^2 + w·2t(1-t)·(1,1) + t^2) / W.
  const double w = std::cos(OdaPI4);
  for (int i = 0; i <= 10; ++i) {
    const double t = i / 10.0;
    const double b0 = (1 - t) * (1 - t), b1 = 2 * t * (1 - t) * w, b2 = t * t;
    // At t = 0.5 the terms are 0.25, 0.3536 and 0.25, so both coordinates are 0.6036 / 0.8536 =
    // 0.7071, the point at 45 degrees.
    const OdGePoint3d expected((b0 + b1) / (b0 + b1 + b2), (b1 + b2) / (b0 + b1 + b2), 0);
    OdGePoint3d p;
    ASSERT_TRUE(arc.pointAt(t, p));
    EXPECT_NEAR(p.distanceTo(expected), 0.0, 1e-15) << t;
  }
  // Derivatives against central differences.
  std::vector<OdGePoint3d> d;
  ASSERT_TRUE(arc.derivativesAt(0.3, 2, d));
  // The second difference divides by h * h = 1e-10, which magnifies rounding errors near 1e-16 to
  // about 1e-6. That is why its tolerance is far wider than the one for the first derivative; a
  // smaller step would make it worse.
  const double h = 1e-5;
  OdGePoint3d pm, pp, p0;
  arc.pointAt(0.3 - h, pm);
  arc.pointAt(0.3 + h, pp);
  arc.pointAt(0.3, p0);
  EXPECT_NEAR((d[1].asVector() - (pp - pm) / (2 * h)).length(), 0.0, 1e-8);
  EXPECT_NEAR(
      (d[2].asVector() - (pp.asVector() + pm.asVector() - p0.asVector() * 2) / (h * h)).length(),
      0.0, 1e-4);
  EXPECT_NEAR(d[1].asVector().dotProduct(p0.asVector()), 0.0, 1e-13);  // tangent ⟂ radius
}

TEST(NurbsEllipse, KnotModesAndEllipseShape) {
  // The ellipse lies in the plane y = 2 with radius 3 along X and 1.5 along Z, so the checks below
  // undo the centre and the radii before they test for the unit circle.
  OdGeEllipArc3d e(OdGePoint3d(1, 2, 3), OdGeVector3d::kXAxis, OdGeVector3d::kZAxis, 3.0, 1.5);
  // In this mode the knots run from the start angle to the end angle, so the curve is evaluated
  // over [0.5, 2.5] instead of [0, 1].
  const ABc_NURBSEllipse byAngle(e, 0.5, 2.5, ABc_NURBSEllipse::kAngleKnots, OdGeInterval(), 1);
  EXPECT_DOUBLE_EQ(byAngle.rangeStart(), 0.5);
  EXPECT_DOUBLE_EQ(byAngle.rangeEnd(), 2.5);
  for (int i = 0; i <= 20; ++i) {
    OdGePoint3d p;
    ASSERT_TRUE(byAngle.pointAt(0.5 + 2.0 * i / 20, p));
    const double x = (p.x - 1) / 3.0, z = (p.z - 3) / 1.5;
    EXPECT_NEAR(x * x + z * z, 1.0, 1e-13);
    EXPECT_NEAR(p.y, 2.0, 1e-14);
  }
  const ABc_NURBSEllipse byRange(e, 0.0, 1.0, ABc_NURBSEllipse::kRangeKnots, OdGeInterval(4.0, 9.0),
                                 1);
  EXPECT_DOUBLE_EQ(byRange.rangeStart(), 4.0);
  EXPECT_DOUBLE_EQ(byRange.rangeEnd(), 9.0);
  // An interval without length cannot carry knots and is not used: the range ends at 1, not at 4.
  const ABc_NURBSEllipse badRange(e, 0.0, 1.0, ABc_NURBSEllipse::kRangeKnots,
                                  OdGeInterval(4.0, 4.0), 1);
  EXPECT_DOUBLE_EQ(badRange.rangeEnd(), 1.0);
  // The minimum segment count raises the split; a zero sweep keeps the minimum.
  EXPECT_EQ(ABc_NURBSEllipse(e, 0.0, 1.0, 0, OdGeInterval(), 3).segmentCount(), 3);
  // Equal angles still give a curve with a full set of control points, 2 * 2 + 1 = 5, so callers
  // do not meet an empty one here.
  const ABc_NURBSEllipse none(e, 1.0, 1.0, 0, OdGeInterval(), 2);
  EXPECT_EQ(none.segmentCount(), 2);
  EXPECT_EQ(none.controlPointCount(), 5);
  // A circular arc is built through its ellipse.
  const OdGeCircArc3d circle(OdGePoint3d(0, 0, 0), OdGeVector3d::kZAxis, 2.0);
  EXPECT_EQ(ABc_NURBSEllipse(circle, 0.0, Oda2PI, 0, OdGeInterval(), 1).segmentCount(), 4);
  // The limit of a quarter turn is sharp to within 1e-9: a sweep that little above it already
  // needs a second segment.
  EXPECT_EQ(ABc_NURBSEllipse::segmentsForSweep(OdaPI2 + 1e-9), 2);
}

// On a closed curve a parameter outside [0, 1] is moved by one period, so -0.25 reads as 0.75 and
// 1.25 as 0.25. An open curve refuses such a parameter, as the line segment test shows.
TEST(NurbsCurve, ClosedCurveWrapsOnePeriod) {
  const ABc_NURBSEllipse circle(unitCircle(), 0.0, Oda2PI, 0, OdGeInterval(), 1);
  ASSERT_TRUE(circle.isClosed());
  OdGePoint3d before, inside;
  ASSERT_TRUE(circle.pointAt(-0.25, before));
  ASSERT_TRUE(circle.pointAt(0.75, inside));
  EXPECT_NEAR(before.distanceTo(inside), 0.0, 1e-14);
  ASSERT_TRUE(circle.pointAt(1.25, before));
  ASSERT_TRUE(circle.pointAt(0.25, inside));
  EXPECT_NEAR(before.distanceTo(inside), 0.0, 1e-14);
}

TEST(NurbsCurve, InsertionSplittingAndReversalKeepTheShape) {
  const ABc_NURBSCurve cubic = wavyCubic();
  ASSERT_EQ(cubic.order(), 4);
  // The value 0.45 lies between knots 4 (0.3) and 5 (0.6), hence the span 4. One inserted knot
  // adds one control point, 6 to 7, and leaves the shape alone.
  const ABc_NURBSCurve inserted = ABc_NURBSCurve::withInsertedKnot(cubic, 0.45, 4);
  EXPECT_EQ(inserted.controlPointCount(), 7);
  const ABc_NURBSCurve bezier = cubic.toBezierSegments();
  // Each interior knot raised to a multiple of the degree: 4 + 3 + 3 + 4 knots, 3 spans.
  ASSERT_EQ(bezier.knotCount(), 14);
  // After the split the indices 4 to 6 hold 0.3 and 7 to 9 hold 0.6, so these two calls look at
  // the two interior knots.
  EXPECT_EQ(bezier.knotVector()->multiplicity(4), 3);
  EXPECT_EQ(bezier.knotVector()->multiplicity(7), 3);
  // Reversal works in place, so it is done on a copy; the original is the reference for the
  // comparisons below.
  ABc_NURBSCurve reversed(cubic);
  reversed.reverse();
  for (int i = 0; i <= 50; ++i) {
    const double t = i / 50.0;
    OdGePoint3d a, b, c, r;
    ASSERT_TRUE(cubic.pointAt(t, a));
    ASSERT_TRUE(inserted.pointAt(t, b));
    ASSERT_TRUE(bezier.pointAt(t, c));
    // The range stays [0, 1] after reversal, so the point at t is found at 1 - t.
    ASSERT_TRUE(reversed.pointAt(1.0 - t, r));
    EXPECT_NEAR(a.distanceTo(b), 0.0, 1e-13) << t;
    EXPECT_NEAR(a.distanceTo(c), 0.0, 1e-13) << t;
    EXPECT_NEAR(a.distanceTo(r), 0.0, 1e-13) << t;
  }
  // Inserting into a curve without data gives back a curve without control points.
  EXPECT_EQ(ABc_NURBSCurve::withInsertedKnot(ABc_NURBSCurve(), 0.5, 3).controlPointCount(), 0);
}

TEST(NurbsCurve, PlatformConversionsAgree) {
  // The sweep of 2.7 is more than a quarter turn, so the arc has two segments, and the conversion
  // has to carry an interior double knot as well as the weights.
  const ABc_NURBSEllipse arc(unitCircle(), 0.2, 2.9, ABc_NURBSEllipse::kAngleKnots, OdGeInterval(),
                             1);
  OdGeNurbCurve3d platform;
  arc.toPlatformCurve(platform);
  EXPECT_EQ(platform.degree(), 2);
  EXPECT_TRUE(platform.isRational());
  const ABc_NURBSCurve back = ABc_NURBSCurve::fromPlatformCurve(platform);
  EXPECT_EQ(back.controlPointCount(), arc.controlPointCount());
  // The same parameters are used on all three curves, so a conversion that rescaled the knots
  // would fail here even if it kept the shape. Losing the weights would move points off the
  // circle.
  for (double t : {0.2, 1.0, 2.0, 2.9}) {
    OdGePoint3d a, b;
    ASSERT_TRUE(arc.pointAt(t, a));
    ASSERT_TRUE(back.pointAt(t, b));
    EXPECT_NEAR(a.distanceTo(platform.evalPoint(t)), 0.0, 1e-14) << t;
    EXPECT_NEAR(a.distanceTo(b), 0.0, 1e-14) << t;
    EXPECT_NEAR(a.asVector().length(), 1.0, 1e-14) << t;
  }
  // The knots are the angles: the ends lie where the angles say.
  EXPECT_NEAR(platform.evalPoint(2.9).distanceTo(OdGePoint3d(std::cos(2.9), std::sin(2.9), 0)), 0.0,
              1e-14);
}

TEST(NurbsVectorOps, PerpendicularsAndFrames) {
  // The list holds the axes, where two components are zero, a vector with one component close to
  // zero, and one with three equal components, where no component is the smallest.
  const OdGeVector3d vectors[] = {{1, 0, 0},    {0, 1, 0},    {0, 0, 1}, {3, -2, 1},
                                  {1e-7, 5, 2}, {-4, 0.5, 7}, {2, 2, 2}};
  for (const OdGeVector3d& v : vectors) {
    const OdGeVector3d p = ACIS::anyPerpendicular(v);
    EXPECT_NEAR(p.dotProduct(v), 0.0, 1e-14);
    EXPECT_GT(p.length(), 0.0);
    // Here x goes in as a wish for the direction and z as the vector to align with; y is only
    // filled in. Afterwards x is square to z and all three have unit length, with x cross y giving
    // z.
    OdGeVector3d x(1, 1, 0), y, z(v);
    ACIS::orthonormalFrame(x, y, z);
    EXPECT_NEAR(x.length(), 1.0, 1e-14);
    EXPECT_NEAR(y.length(), 1.0, 1e-14);
    EXPECT_NEAR(x.dotProduct(z), 0.0, 1e-14);
    EXPECT_NEAR((x.crossProduct(y) - z).length(), 0.0, 1e-14);
  }
  // The smallest component is replaced by zero, and the other two change places with one sign
  // turned: (1, 2, 3) gives (0, -3, 2), and the dot product is -6 + 6 = 0. The result is not
  // scaled to unit length.
  EXPECT_EQ(ACIS::anyPerpendicular(OdGeVector3d(1, 2, 3)), OdGeVector3d(0, -3, 2));
  EXPECT_EQ(ACIS::anyPerpendicular(OdGeVector3d(1, 3, 2)), OdGeVector3d(0, 2, -3));
  // With nothing but zero vectors to go by, the frame falls back to the Z axis for z.
  OdGeVector3d x, y, z;
  ACIS::orthonormalFrame(x, y, z);
  EXPECT_EQ(z, OdGeVector3d::kZAxis);
  OdGeVector3d along, across;
  // The second vector is split by the direction of the first: one part along it and one across,
  // which add up to (1, 2, 3) again.
  ACIS::perpendicularComponent(OdGeVector3d::kZAxis, OdGeVector3d(1, 2, 3), along, across);
  EXPECT_EQ(along, OdGeVector3d(0, 0, 3));
  EXPECT_EQ(across, OdGeVector3d(1, 2, 0));
}

}  // namespace
