// The NURBS surface adapter: knot-span steps, inversion on a moved copy, poles from the
// surface's properties, isoline counts of ruled patches and iso-curve isolines.
#include <gtest/gtest.h>
#include "modeler/render/wrNurbSurface.h"
#include "tests/modelerrender/RecordingDraw.h"

namespace {

using namespace rendertest;

// A bicubic patch over [0, 3] x [0, 3] with knots {0, 0, 0, 0, 1, 2, 3, 3, 3, 3} both ways,
// its control net offset from the origin by `origin`.
std::unique_ptr<OdGeNurbSurface> bicubicPatch(const OdGePoint3d& origin, int propsU = 0) {
  const double knots[] = {0, 0, 0, 0, 1, 2, 3, 3, 3, 3};
  const OdGeKnotVector vector(10, knots);
  OdGePoint3dArray points;
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) points.push_back(origin + OdGeVector3d(i, j, 0.1 * ((i + j) % 2)));
  auto surface = std::make_unique<OdGeNurbSurface>();
  surface->set(3, 3, propsU, 0, 6, 6, points, OdGeDoubleArray(), vector, vector);
  return surface;
}

TEST(SurfaceAdapter, NurbsStepsAreAThirdOfTheShortestMergedKnotSpan) {
  wrNurbSurface patch(bicubicPatch(OdGePoint3d()));
  EXPECT_DOUBLE_EQ(patch.meanKnotSpanU(), 0.75);
  EXPECT_DOUBLE_EQ(patch.uStep(false, nullptr), 1.0 / 3.0);
  EXPECT_DOUBLE_EQ(patch.vStep(false, nullptr), 1.0 / 3.0);
  struct Case {
    std::vector<double> values;
    double mean, shortest;
    std::vector<double> merged;
  } cases[] = {
      {{0, 1, 2, 3}, 0.75, 1.0, {0, 1, 2, 3}},
      {{0, 0.1, 1, 2}, 0.5, 1.0, {0, 1, 2}},  // the short first span is merged
      {{0, 1, 1.1, 2}, 0.5, 1.0, {0, 1, 2}},  // an inner short span loses its far end
      {{0, 1, 1.9, 2}, 0.5, 0.9, {0, 1, 2}},  // the short last span loses its near end
      {{5}, 1.0, HUGE_VAL, {5}},
  };
  for (const Case& c : cases) {
    OdGeDoubleArray values;
    for (double v : c.values) values.push_back(v);
    const double shortest = wrShortestMergedSpan(values, c.mean);
    if (c.shortest == HUGE_VAL)
      EXPECT_EQ(shortest, HUGE_VAL);
    else
      EXPECT_NEAR(shortest, c.shortest, 1e-12);
    EXPECT_EQ(std::vector<double>(values.begin(), values.end()), c.merged);
  }
}

TEST(SurfaceAdapter, NurbsInversionFarFromTheOriginRunsOnAMovedCopy) {
  for (auto [origin, moved] :
       {std::pair{OdGePoint3d(5000, 0, 0), true}, std::pair{OdGePoint3d(10, 0, 0), false}}) {
    wrNurbSurface patch(bicubicPatch(origin));
    const OdGePoint3d point = patch.geSurface().evalPoint(OdGePoint2d(1.3, 2.2));
    const OdGePoint2d uv = patch.paramOfPoint(point, 0.0);
    EXPECT_NEAR(uv.x, 1.3, 1e-6);
    EXPECT_NEAR(uv.y, 2.2, 1e-6);
    EXPECT_EQ(patch.moveOffset() == origin, moved);
  }
}

TEST(SurfaceAdapter, NurbsPolesIsolineCountsAndTheSegmentOfAVertexOnAPole) {
  wrNurbSurface patch(bicubicPatch(OdGePoint3d(), OdGeNurbSurface::kPoleAtMin));
  EXPECT_TRUE(patch.hasDegenerateSide(kDegenerateUMin));
  EXPECT_FALSE(patch.hasDegenerateSide(kDegenerateUMax | kDegenerateVMin | kDegenerateVMax));
  patch.orientedToSurface = true;
  OdGePoint2dArray image;
  patch.vertexImage(patch.geSurface().evalPoint(OdGePoint2d(0.0, 0.0)), &image, nullptr);
  ASSERT_EQ(image.size(), 2u);
  EXPECT_EQ(image[0], OdGePoint2d(0.0, 0.0));
  EXPECT_EQ(image[1], OdGePoint2d(0.0, 3.0));

  wrIsolineRequest setting{4, 4, 0, 0};
  EXPECT_EQ(patch.uIsolineCount(&setting), 4);
  // Ruled in u (two control points that way): no isolines across u from the setting.
  OdGePoint3dArray points;
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 4; ++j) points.push_back(OdGePoint3d(i, j, j * j * 0.1));
  const double uKnots[] = {0, 0, 1, 1}, vKnots[] = {0, 0, 0, 0, 1, 1, 1, 1};
  auto ruled = std::make_unique<OdGeNurbSurface>();
  ruled->set(1, 3, 0, 0, 2, 4, points, OdGeDoubleArray(), OdGeKnotVector(4, uKnots),
             OdGeKnotVector(8, vKnots));
  wrNurbSurface ruledPatch(std::move(ruled));
  EXPECT_EQ(ruledPatch.uIsolineCount(&setting), 0);
  EXPECT_EQ(ruledPatch.vIsolineCount(&setting), 4);

  OdStaticRxObject<RecordingDraw> draw;
  patch.drawIsolineAtU(1.5, 0.0, 3.0, draw);
  patch.drawIsolineAtU(3.5, 0.0, 3.0, draw);  // beyond the knots: nothing
  ASSERT_EQ(draw.geometry.drawn.size(), 1u);
  for (const OdGePoint3d& p : draw.geometry.drawn[0].points) {
    const OdGePoint2d uv = patch.paramOfPoint(p, 0.0);
    EXPECT_NEAR(uv.x, 1.5, 1e-6);
  }
}

}  // namespace
