// Edges traced into the parameter space of a surface: from point inversion of the edge's
// samples, with the jump across a closed surface's seam made exact.
#include <gtest/gtest.h>
#include <numbers>
#include "modeler/render/wrAnalyticSurfaces.h"
#include "platform/ge/OdGeCircArc3d.h"
#include "platform/ge/OdGeLineSeg3d.h"
#include "platform/ge/OdGeNurbCurve3d.h"
#include "tests/modelerrender/AdapterTestShapes.h"

namespace {

using namespace rendertest;

TEST(EdgeTracing, AFullCircleOnACylinderRunsRoundItsHeightAndMeetsTheSeamExactly) {
  auto cylinder = unitCylinder();
  // A coarse deviation: the curve's own sampling gives too few points, six are taken.
  cylinder->curveDeviation = 10.0;
  const OdGeCircArc3d circle(OdGePoint3d(0, 0, 0.5), OdGeVector3d::kZAxis, 1.0);
  const OdGePoint3d start(1, 0, 0.5);
  OdGePoint2dArray uv;
  cylinder->traceEdge(start, start, true, true, circle, nullptr, &uv);
  ASSERT_GE(uv.size(), 6u);
  for (const OdGePoint2d& p : uv) EXPECT_NEAR(p.x, 0.5, 1e-9);
  EXPECT_NEAR(uv.first().y, 0.0, 1e-9);
  EXPECT_NEAR(uv.last().y, 0.0, 1e-9);
  // Once, the polyline jumps across the seam, from one end of v to the other.
  int seamPairs = 0;
  for (std::size_t i = 0; i + 1 < uv.size(); ++i) {
    if (std::fabs(uv[i].y - uv[i + 1].y) <= 1.5 * kPi) continue;
    ++seamPairs;
    EXPECT_EQ(uv[i].y, kPi);
    EXPECT_EQ(uv[i + 1].y, -kPi);
  }
  EXPECT_EQ(seamPairs, 1);
}

TEST(EdgeTracing, ARulingTracedAgainstItsCurveComesOutReversed) {
  auto cylinder = unitCylinder();
  const OdGePoint3d bottom(1, 0, 0), top(1, 0, 1);
  const OdGeLineSeg3d ruling(bottom, top);
  OdGePoint2dArray forward, backward;
  cylinder->traceEdge(bottom, top, true, true, ruling, nullptr, &forward);
  auto other = unitCylinder();
  other->traceEdge(bottom, top, true, false, ruling, nullptr, &backward);
  ASSERT_EQ(forward.size(), 2u);
  ASSERT_EQ(backward.size(), 2u);
  EXPECT_NEAR(forward[0].x, 0.0, 1e-9);
  EXPECT_NEAR(forward[1].x, 1.0, 1e-9);
  EXPECT_EQ(backward[0], forward[1]);
  EXPECT_EQ(backward[1], forward[0]);
}

TEST(EdgeTracing, ANurbsEdgeWithDecreasingParametersStillRunsAsTheOutputAsks) {
  const OdGeNurbCurve3d curve(OdGeLineSeg3d(OdGePoint3d(0, 0, 0), OdGePoint3d(4, 0, 0)));
  // The start point lies at the curve's end: the parameters come out decreasing.
  const OdGePoint3d start(4, 0, 0), end(0, 0, 0);
  for (bool outputForward : {true, false}) {
    wrPlane plane(std::make_unique<OdGePlane>());
    OdGePoint2dArray uv;
    plane.traceEdge(start, end, true, outputForward, curve, nullptr, &uv);
    ASSERT_GE(uv.size(), 2u);
    const OdGePoint2d first = outputForward ? OdGePoint2d(4, 0) : OdGePoint2d(0, 0);
    const OdGePoint2d last = outputForward ? OdGePoint2d(0, 0) : OdGePoint2d(4, 0);
    EXPECT_TRUE(uv.first().isEqualTo(first, OdGeTol(1e-9))) << outputForward;
    EXPECT_TRUE(uv.last().isEqualTo(last, OdGeTol(1e-9))) << outputForward;
  }
}

// Inversion is the costly part of tracing: an edge and a face get a bounded number of them.
// Past either bound the adapter says its budget is spent and inverts nothing more.
TEST(EdgeTracing, InversionsStopAtTheBudgetOfTheEdgeAndOfTheFace) {
  const OdGeCircArc3d circle(OdGePoint3d(0, 0, 0.5), OdGeVector3d::kZAxis, 1.0);
  const OdGePoint3d start(1, 0, 0.5);
  const auto trace = [&](double deviation, std::int64_t faceBudget, int edges = 1) {
    auto cylinder = unitCylinder();
    cylinder->curveDeviation = deviation;
    cylinder->faceInversionsLeft = faceBudget;
    OdGePoint2dArray uv;
    for (int edge = 0; edge < edges; ++edge) {
      uv.clear();
      cylinder->traceEdge(start, start, true, true, circle, nullptr, &uv);
    }
    return std::make_pair(std::move(cylinder), uv);
  };
  // What the coarse circle takes: its start, its inner samples and the seam's refinements.
  const auto [unbounded, whole] = trace(10.0, 1000);
  const std::int64_t used = 1000 - unbounded->faceInversionsLeft;
  EXPECT_FALSE(unbounded->tracingBudgetSpent);
  EXPECT_GE(used, 5);
  const auto [enough, same] = trace(10.0, used);
  EXPECT_FALSE(enough->tracingBudgetSpent);
  EXPECT_EQ(enough->faceInversionsLeft, 0);
  EXPECT_EQ(same, whole);
  EXPECT_TRUE(trace(10.0, used - 1).first->tracingBudgetSpent);
  // The edge's bound is its own: each edge of a face starts afresh while the face's goes on.
  EXPECT_FALSE(trace(10.0, 2 * used, 2).first->tracingBudgetSpent);
  EXPECT_TRUE(trace(10.0, 2 * used, 3).first->tracingBudgetSpent);
  // Without a face bound, an edge of more samples than its bound runs past it: a ruling of
  // the cylinder as a NURBS curve of 1500 spans, each span at least one sample.
  OdGePoint3dArray control;
  OdGeDoubleArray knots{0.0};
  for (int i = 0; i <= 1500; ++i) {
    control.push_back(OdGePoint3d(1, 0, 2.0 * i / 1500));
    knots.push_back(double(i));
  }
  knots.push_back(1500.0);
  const OdGeNurbCurve3d ruling(1, OdGeKnotVector(knots), control);
  auto cylinder = unitCylinder();
  OdGePoint2dArray cut;
  cylinder->traceEdge(control.first(), control.last(), true, true, ruling, nullptr, &cut);
  EXPECT_TRUE(cylinder->tracingBudgetSpent);
  EXPECT_LE(std::int64_t(cut.size()), kTracingInversionsPerEdge);
}

}  // namespace
