// How edges are sampled for shaded faces: a straight edge by its ends, a NURBS edge at its
// knots with extra samples spread evenly over the spans, an arc whose own sampling gives only
// its ends by its middle as well; and the table that maps every edge's samples into the faces
// that use it.
#include <gtest/gtest.h>
#include <numbers>
#include "modeler/render/wrEdgeSampleTable.h"
#include "modeler/render/wrEdgeSampling.h"
#include "platform/ge/OdGeCircArc3d.h"
#include "platform/ge/OdGeLineSeg3d.h"
#include "platform/ge/OdGeNurbCurve3d.h"
#include "tests/modelermodel/AcisModelTexts.h"
#include "tests/modelerrender/BrepTestModels.h"

namespace {

struct Sampled {
  OdGeDoubleArray params;
  std::vector<std::int32_t> indices;
  OdGePoint3dArray points;
};

Sampled sample(const OdGeCurve3d& curve, double t0, double t1, int edgeSampleCount) {
  wrRenderSettings settings;
  settings.edgeSampleCount = edgeSampleCount;
  Sampled out;
  out.points.push_back(OdGePoint3d(9, 9, 9));  // samples of earlier edges keep their place
  sampleEdge(settings, OdBrEdge(), curve, out.params, out.indices, t0, t1, nullptr, nullptr,
             out.points);
  return out;
}

TEST(EdgeSampling, AStraightEdgeHasItsTwoEndsWhateverTheSettings) {
  const OdGeLineSeg3d line(OdGePoint3d(0, 0, 0), OdGePoint3d(4, 0, 0));
  for (int count : {0, 6, 40}) {
    const Sampled s = sample(line, 0.0, 1.0, count);
    ASSERT_EQ(s.params.size(), 2u);
    EXPECT_EQ(s.indices, (std::vector<std::int32_t>{1, 2}));
    EXPECT_TRUE(s.points[2].isEqualTo(OdGePoint3d(4, 0, 0)));
  }
}

TEST(EdgeSampling, ANurbsEdgeIsSampledAtItsKnotsAndEvenlyBetween) {
  const double knots[] = {0, 0, 0, 0.5, 1, 1, 1};
  OdGePoint3dArray poles = {OdGePoint3d(0, 0, 0), OdGePoint3d(1, 1, 0), OdGePoint3d(2, -1, 0),
                            OdGePoint3d(3, 0, 0)};
  const OdGeNurbCurve3d curve(2, OdGeKnotVector(7, knots), poles);
  const Sampled s = sample(curve, 0.0, 1.0, 6);
  const double expected[] = {0, 1.0 / 6, 1.0 / 3, 0.5, 2.0 / 3, 5.0 / 6, 1};
  ASSERT_EQ(s.params.size(), 7u);
  for (std::size_t i = 0; i < 7; ++i) {
    EXPECT_NEAR(s.params[i], expected[i], 1e-12) << i;
    EXPECT_TRUE(s.points[std::size_t(s.indices[i])].isEqualTo(curve.evalPoint(expected[i])));
  }
}

TEST(EdgeSampling, CurvesGetEvenStepsOrTheirOwnSampling) {
  const OdGeCircArc3d arc(OdGePoint3d(), OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, 1.0, 0.0,
                          std::numbers::pi);
  const Sampled even = sample(arc, 0.0, std::numbers::pi, 8);
  ASSERT_EQ(even.params.size(), 8u);
  EXPECT_NEAR(even.params[1], std::numbers::pi / 7, 1e-12);
  EXPECT_EQ(even.params.back(), std::numbers::pi);
  const Sampled own = sample(arc, 0.0, std::numbers::pi, 0);
  EXPECT_GE(own.params.size(), 3u);
  EXPECT_EQ(own.params.size(), own.indices.size());
}

}  // namespace

namespace {

// The cone's base circle is sampled once for the cone and the base plane; where it crosses the
// cone's seam two samples share one 3D point, one on each side of the seam.
TEST(EdgeSampleTable, ACircleCrossingASeamGetsASampleOnEachSideOfIt) {
  auto model = rendertest::readSat(acistest::kConeRecords);
  ASSERT_TRUE(model);
  OdBrBrep brep;
  brep.set(model.get());
  wrRenderSettings settings;
  wrFaceTable faces;
  faces.build(brep, &settings);
  OdGePoint3dArray points;
  wrEdgeSampleTable table(points);
  ASSERT_TRUE(table.build(brep, faces, settings, nullptr));
  ASSERT_EQ(table.edgeCount(), 1u);  // the apex edge has no curve
  EXPECT_EQ(table.vertexLoops().size(), 1u);
  const wrEdgeSamples& circle = table.edges().begin()->second;
  ASSERT_EQ(circle.uses.size(), 2u);
  const wrCoedgeSamples* onCone = nullptr;
  for (const wrCoedgeSamples& use : circle.uses)
    if (use.face->adapter->geSurface().type() == OdGe::kCone) onCone = &use;
  ASSERT_NE(onCone, nullptr);
  int seamPairs = 0;
  for (std::size_t i = 0; i + 1 < circle.count(); ++i) {
    const double v0 = onCone->uv[i].y, v1 = onCone->uv[i + 1].y;
    if (std::fabs(std::fabs(v0 - v1) - 2 * std::numbers::pi) < 1e-6) {
      ++seamPairs;
      EXPECT_EQ(circle.pointIndex[i], circle.pointIndex[i + 1]);
    }
  }
  EXPECT_EQ(seamPairs, 1);
}

}  // namespace
