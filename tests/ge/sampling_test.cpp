// The arc step rule and the sample-point operations of arcs, ellipses and NURBS curves.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "curve_test_util.h"
#include "platform/ge/OdGeArcStep.h"
#include "platform/ge/OdGeCircArc3d.h"
#include "platform/ge/OdGeEllipArc3d.h"
#include "platform/ge/OdGeLineSeg3d.h"
#include "platform/ge/OdGePolyline3d.h"
#include "platform/ge/OdGeNurbCurve3d.h"

namespace {

struct StepCase {
  double e, r, step;
};

TEST(ArcStep, EveryBranchOfTheRule) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const StepCase cases[] = {
      {0.0, 1.0, OdaPI / 16},                      // e/r = 0
      {-0.5, 1.0, OdaPI / 16},                     // negative deviation
      {nan, 1.0, OdaPI / 16},                      // no usable deviation
      {1e-7, 1.0, Oda2PI / 1000},                  // below 5e-6
      {4.99e-6, 1.0, Oda2PI / 1000},               // just below the bound
      {5e-6, 1.0, 2 * std::acos(1 - 5e-6)},        // the bound itself uses the formula
      {0.01, 1.0, 2 * std::acos(0.99)},            // formula
      {0.05, 2.0, 2 * std::acos(1 - 0.025)},       // formula, ratio of e and r
      {0.2, 1.0, OdaPI / 4},                       // formula exceeds the cap
      {2.0, 1.0, OdaPI / 2},                       // e/r = 2
      {10.0, 1.0, OdaPI / 2},                      // beyond
  };
  for (const StepCase& c : cases)
    EXPECT_DOUBLE_EQ(odGeArcSampleStep(c.e, c.r), c.step) << "e=" << c.e << " r=" << c.r;
}

TEST(ArcStep, SegmentCounts) {
  EXPECT_EQ(odGeArcSegmentCount(Oda2PI, 0.0, 1.0), 32);
  EXPECT_EQ(odGeArcSegmentCount(Oda2PI, 1e-9, 1.0), 1000);
  EXPECT_EQ(odGeArcSegmentCount(-OdaPI, 0.0, 1.0), 16);  // the sweep's sign does not matter
  EXPECT_EQ(odGeArcSegmentCount(Oda2PI, 0.1, 0.0), 0);   // no radius, no segments
  EXPECT_EQ(odGeArcSegmentCount(0.0, 0.1, 1.0), 0);
  EXPECT_EQ(odGeArcSegmentCount(1e300, 0.1, 1.0), 1000000);  // bounded, no overflow
}

// A full circle sampled at deviation e: the count of the rule, every point on the circle,
// and every chord within e of the arc it replaces.
TEST(ArcSampling, CircleStaysWithinDeviationWithTheRuleCount) {
  const struct {
    double r, e;
  } cases[] = {{1.0, 0.01}, {100.0, 0.5}, {5.0, 1e-6}, {0.001, 0.5}, {3.0, 0.0}, {2.0, 1.9}};
  for (const auto& c : cases) {
    const OdGeCircArc3d circle(OdGePoint3d(1, 2, 3), OdGeVector3d(0, 0, 1), c.r);
    OdGePoint3dArray pts;
    OdGeDoubleArray params;
    circle.getSamplePoints(0.0, Oda2PI, c.e, pts, &params);
    const int n = static_cast<int>(std::ceil(Oda2PI / odGeArcSampleStep(c.e, c.r)));
    ASSERT_EQ(static_cast<int>(pts.size()), n + 1) << "r=" << c.r << " e=" << c.e;
    // Within e whenever the rule's formula applies; the fixed steps (tiny or zero e) bound
    // the chord height by their own sagitta instead.
    const double ratio = c.e / c.r;
    const double step = odGeArcSampleStep(c.e, c.r);
    const double allowed = ratio >= 5e-6 && ratio < 2 ? c.e : c.r * (1 - std::cos(step / 2));
    for (int i = 0; i < n; ++i) {
      EXPECT_NEAR(pts[i].distanceTo(circle.center()), c.r, 1e-12 * c.r + 1e-15);
      const OdGePoint3d arcMid = circle.evalPoint(0.5 * (params[i] + params[i + 1]));
      const OdGePoint3d chordMid = pts[i] + (pts[i + 1] - pts[i]) * 0.5;
      EXPECT_LE(arcMid.distanceTo(chordMid), allowed * (1 + 1e-9));
    }
    EXPECT_DOUBLE_EQ(params[0], 0.0);
    EXPECT_DOUBLE_EQ(params[n], Oda2PI);
  }
}

TEST(ArcSampling, ArcEndsAreExactAndStepsEqual) {
  const OdGeCircArc3d arc(OdGePoint3d(0, 0, 0), OdGeVector3d(0, 0, 1), OdGeVector3d(1, 0, 0), 2.0,
                          0.3, 2.0);
  OdGePoint3dArray pts;
  OdGeDoubleArray params;
  arc.getSamplePoints(0.3, 2.0, 0.0, pts, &params);  // pi/16 steps: ceil(1.7 / 0.19635) = 9
  ASSERT_EQ(pts.size(), 10u);
  EXPECT_EQ(params[0], 0.3);
  EXPECT_EQ(params[9], 2.0);
  expectNear(pts[0], arc.startPoint(), 0.0);
  expectNear(pts[9], arc.endPoint(), 0.0);
  for (int i = 1; i < 9; ++i)
    EXPECT_NEAR(params[i] - params[i - 1], 1.7 / 9, 1e-15);
  // A reversed range runs backwards.
  arc.getSamplePoints(2.0, 0.3, 0.0, pts, &params);
  EXPECT_EQ(params[0], 2.0);
  EXPECT_EQ(params.last(), 0.3);
}

TEST(ArcSampling, ZeroRadiusGivesOnePoint) {
  const OdGeCircArc3d arc(OdGePoint3d(4, 5, 6), OdGeVector3d(0, 0, 1), 0.0);
  OdGePoint3dArray pts;
  arc.getSamplePoints(0.0, Oda2PI, 0.1, pts);
  ASSERT_EQ(pts.size(), 1u);
  expectNear(pts[0], OdGePoint3d(4, 5, 6), 0.0);
}

TEST(EllipseSampling, StepFollowsTheMajorRadius) {
  const OdGeEllipArc3d ell(OdGePoint3d(), OdGeVector3d(1, 0, 0), OdGeVector3d(0, 1, 0), 10.0, 1.0);
  OdGePoint3dArray pts;
  ell.getSamplePoints(0.0, Oda2PI, 0.1, pts);
  EXPECT_EQ(static_cast<int>(pts.size()),
            static_cast<int>(std::ceil(Oda2PI / odGeArcSampleStep(0.1, 10.0))) + 1);
  // A minor radius larger than the major one still uses the larger radius.
  const OdGeEllipArc3d tall(OdGePoint3d(), OdGeVector3d(1, 0, 0), OdGeVector3d(0, 1, 0), 1.0, 10.0);
  tall.getSamplePoints(0.0, Oda2PI, 0.1, pts);
  EXPECT_EQ(static_cast<int>(pts.size()),
            static_cast<int>(std::ceil(Oda2PI / odGeArcSampleStep(0.1, 10.0))) + 1);
}

// Adaptive NURBS sampling: every chord within the deviation of the curve between its ends.
TEST(NurbsSampling, ChordsStayWithinDeviation) {
  OdGePoint3dArray fit;
  for (int i = 0; i <= 12; ++i)
    fit.push_back(OdGePoint3d(i, std::sin(i * 0.9) * 3.0, std::cos(i * 0.4)));
  const OdGeNurbCurve3d wavy(fit, OdGeVector3d(), OdGeVector3d(), false, false);
  const OdGeNurbCurve3d circle(OdGeCircArc3d(OdGePoint3d(), OdGeVector3d(0, 0, 1), 5.0));
  for (const OdGeNurbCurve3d* c : {&wavy, &circle}) {
    for (double e : {0.1, 0.01, 1e-4}) {
      OdGePoint3dArray pts;
      OdGeDoubleArray params;
      c->getSamplePoints(c->startParam(), c->endParam(), e, pts, &params);
      ASSERT_GE(pts.size(), 2u);
      EXPECT_EQ(params[0], c->startParam());
      EXPECT_EQ(params.last(), c->endParam());
      for (unsigned i = 0; i + 1 < pts.size(); ++i) {
        for (double f : {0.25, 0.5, 0.75}) {
          const OdGePoint3d on = c->evalPoint(params[i] + (params[i + 1] - params[i]) * f);
          const OdGeVector3d chord = pts[i + 1] - pts[i];
          const double s = std::clamp((on - pts[i]).dotProduct(chord) / chord.lengthSqrd(), 0.0, 1.0);
          EXPECT_LE(on.distanceTo(pts[i] + chord * s), e * 1.05) << "e=" << e << " i=" << i;
        }
      }
    }
  }
}

TEST(NurbsSampling, EmptyCurveAndBadDeviation) {
  const OdGeNurbCurve3d empty;
  OdGePoint3dArray pts;
  empty.getSamplePoints(0.0, 1.0, 0.1, pts);
  EXPECT_TRUE(pts.isEmpty());
  // A zero or NaN deviation still gives a finite, bounded sampling.
  const OdGeNurbCurve3d circle(OdGeCircArc3d(OdGePoint3d(), OdGeVector3d(0, 0, 1), 1.0));
  for (double e : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
    circle.getSamplePoints(circle.startParam(), circle.endParam(), e, pts);
    EXPECT_GT(pts.size(), 8u);
    EXPECT_LT(pts.size(), 2000u);
    for (const OdGePoint3d& p : pts)
      EXPECT_TRUE(allFinite(p));
  }
}

// A deviation far below the curve's size cannot make the sampling exhaust memory.
TEST(NurbsSampling, TinyDeviationIsBounded) {
  OdGePoint3dArray fit;
  for (int i = 0; i < 200; ++i)
    fit.push_back(OdGePoint3d(i, (i % 2) * 5.0, 0));
  const OdGeNurbCurve3d zigzag(fit, OdGeVector3d(), OdGeVector3d(), false, false);
  OdGePoint3dArray pts;
  zigzag.getSamplePoints(zigzag.startParam(), zigzag.endParam(), 1e-300, pts);
  EXPECT_LE(pts.size(), 1000000u + 2000u);
  expectNear(pts.last(), fit.last(), 1e-9);
}

// A range that is not a number gives no points rather than NaN points.
TEST(Sampling, NonFiniteRangeGivesNoPoints) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const OdGeCircArc3d arc(OdGePoint3d(), OdGeVector3d(0, 0, 1), 1.0);
  const OdGeEllipArc3d ell(OdGePoint3d(), OdGeVector3d(1, 0, 0), OdGeVector3d(0, 1, 0), 2.0, 1.0);
  const OdGeLineSeg3d seg(OdGePoint3d(), OdGePoint3d(1, 1, 1));
  const OdGeNurbCurve3d nurbs(arc);
  const OdGePolyline3d pl(OdGePoint3dArray{OdGePoint3d(), OdGePoint3d(1, 0, 0)});
  for (const OdGeCurve3d* c : std::initializer_list<const OdGeCurve3d*>{&arc, &ell, &seg, &nurbs, &pl}) {
    for (auto range : {std::pair{nan, 1.0}, std::pair{0.0, inf}}) {
      OdGePoint3dArray pts;
      c->getSamplePoints(range.first, range.second, 0.01, pts);
      EXPECT_TRUE(pts.isEmpty()) << c->type();
    }
  }
}

}  // namespace
