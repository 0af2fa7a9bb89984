// Regions built from curves, written as SAT, read back and drawn: the drawn edges are the
// curves the region was built from.
#include <gtest/gtest.h>
#include <cmath>
#include <memory>
#include "modeler/model/topology/AcisFile.h"
#include "modeler/render/wrEdgeDrawing.h"
#include "platform/ge/OdGeCircArc3d.h"
#include "platform/ge/OdGeLineSeg2d.h"
#include "platform/ge/OdGeLineSeg3d.h"
#include "platform/ge/OdGeNurbCurve2d.h"
#include "platform/ge/OdGeNurbCurve3d.h"
#include "platform/ge/OdGeNurbSurface.h"
#include "tests/modelermodel/AcisTestSupport.h"
#include "tests/modelerrender/RecordingDraw.h"

namespace {

using namespace rendertest;

// Takes the region through the writer and the reader, so what a test draws comes from the written
// data alone and not from the builder's own objects, which end with this function. Returns null
// when the curves make no region; callers check that before using the model.
std::unique_ptr<ACIS::File> builtAndReadBack(const std::vector<const OdGeCurve3d*>& curves) {
  ACIS::File built;
  if (!built.buildRegion(curves)) return nullptr;
  return acistest::readModel(acistest::writeModel(built, ACIS::kTypeWordSat | 21800));
}

TEST(RegionBuilderDrawing, ACircleRegionDrawsItsCircle) {
  const OdGeCircArc3d circle(OdGePoint3d(1, 2, 3), OdGeVector3d::kZAxis, 4.0);
  auto model = builtAndReadBack({&circle});
  ASSERT_TRUE(model);
  OdBrBrep brep;
  // The B-rep gets a plain pointer while model keeps ownership; model is declared first and so is
  // destroyed after brep.
  brep.set(model.get());
  OdStaticRxObject<RecordingDraw> draw;
  EXPECT_EQ(0, wrDrawEdgesMode8(brep, &draw));
  // Fatal on a mismatch, because drawn[0] is read next and would not exist if nothing had been
  // drawn.
  ASSERT_EQ(draw.geometry.kinds(), std::vector<std::string>{"circle"});
  const Primitive& p = draw.geometry.drawn[0];
  EXPECT_TRUE(p.center.isEqualTo(circle.center(), OdGeTol(1e-9)));
  EXPECT_NEAR(4.0, p.radius, 1e-9);
  // Parallel is enough: a normal along -Z would pass as well.
  EXPECT_TRUE(p.normal.isParallelTo(OdGeVector3d::kZAxis));
  EXPECT_EQ(6, p.marker);
}

TEST(RegionBuilderDrawing, AChainRegionDrawsItsLinesAndArcsInChainOrder) {
  // A slot: two lines joined by half circles of radius 1 around (0, 0) and (4, 0).
  const OdGeLineSeg3d bottom(OdGePoint3d(0, -1, 0), OdGePoint3d(4, -1, 0));
  // Runs from -90 to 90 degrees around (4, 0), so from (4, -1) through (5, 0) to (4, 1): it starts
  // where bottom ends and ends where top starts.
  const OdGeCircArc3d right(OdGePoint3d(4, 0, 0), OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, 1.0,
                            -M_PI / 2, M_PI / 2);
  const OdGeLineSeg3d top(OdGePoint3d(4, 1, 0), OdGePoint3d(0, 1, 0));
  // From 90 to 270 degrees around the origin: (0, 1), (-1, 0), (0, -1). The last point is the
  // start of bottom, which closes the chain.
  const OdGeCircArc3d left(OdGePoint3d(0, 0, 0), OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, 1.0,
                           M_PI / 2, 3 * M_PI / 2);
  auto model = builtAndReadBack({&bottom, &right, &top, &left});
  ASSERT_TRUE(model);
  OdBrBrep brep;
  brep.set(model.get());
  OdStaticRxObject<RecordingDraw> draw;
  EXPECT_EQ(0, wrDrawEdgesMode8(brep, &draw));
  ASSERT_EQ(draw.geometry.kinds(),
            (std::vector<std::string>{"polyline", "arc3pt", "polyline", "arc3pt"}));
  // Each arc is given by its start, the point at half its angle and its end, in the direction of
  // the chain; a reversed edge would fail the comparison.
  const std::vector<OdGePoint3d> expected[] = {
      {{0, -1, 0}, {4, -1, 0}},
      {{4, -1, 0}, {5, 0, 0}, {4, 1, 0}},
      {{4, 1, 0}, {0, 1, 0}},
      {{0, 1, 0}, {-1, 0, 0}, {0, -1, 0}},
  };
  for (std::size_t i = 0; i < 4; ++i) {
    const Primitive& p = draw.geometry.drawn[i];
    ASSERT_EQ(expected[i].size(), p.points.size()) << i;
    for (std::size_t k = 0; k < p.points.size(); ++k)
      EXPECT_TRUE(p.points[k].isEqualTo(expected[i][k], OdGeTol(1e-9)))
          << i << " " << k << ": " << p.points[k].x << " " << p.points[k].y;
  }
  // The markers start at 6, as for the single circle, and grow by 4 with each edge.
  EXPECT_EQ(draw.geometry.markers(), (std::vector<OdInt32>{6, 10, 14, 18}));
}

TEST(RegionBuilderDrawing, ATrimmedNurbsSurfaceBodyDrawsItsBoundaryCurvesAroundTheLoop) {
  // The flat patch (u, v) -> (4u, 4v, 0) trimmed by the square [1, 3] x [1, 3].
  OdGePoint3dArray points;
  // The v index runs fastest: the order is (0, 0), (0, 4), (4, 0), (4, 4). Swapping the loops
  // would exchange x and y against the parameter curves.
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) points.append(OdGePoint3d(4 * i, 4 * j, 0));
  const double knots[] = {0, 0, 1, 1};
  OdGeNurbSurface patch;
  patch.set(1, 1, OdGeNurbSurface::kOpen, OdGeNurbSurface::kOpen, 2, 2, points, OdGeDoubleArray(),
            OdGeKnotVector(4, knots), OdGeKnotVector(4, knots));
  // Corners in parameter space; the patch scales them by 4, so 0.25 becomes 1 and 0.75 becomes 3.
  const OdGePoint2d corners[] = {{0.25, 0.25}, {0.75, 0.25}, {0.75, 0.75}, {0.25, 0.75}};
  // These two vectors own the curves, and loop and paramLoop only point to them. The pointers stay
  // good while the vectors grow because each curve has its own allocation.
  std::vector<std::unique_ptr<OdGeNurbCurve3d>> curves;
  std::vector<std::unique_ptr<OdGeNurbCurve2d>> params;
  std::vector<const OdGeCurve3d*> loop;
  std::vector<const OdGeCurve2d*> paramLoop;
  for (int i = 0; i < 4; ++i) {
    const OdGePoint2d a = corners[i], b = corners[(i + 1) % 4];
    curves.push_back(std::make_unique<OdGeNurbCurve3d>(
        OdGeLineSeg3d(OdGePoint3d(4 * a.x, 4 * a.y, 0), OdGePoint3d(4 * b.x, 4 * b.y, 0))));
    params.push_back(std::make_unique<OdGeNurbCurve2d>(OdGeLineSeg2d(a, b)));
    loop.push_back(curves.back().get());
    paramLoop.push_back(params.back().get());
  }
  ACIS::File built;
  // Entry i of the parameter loop is the image of entry i of the space loop, with the same
  // direction, so both lists have to be filled in step.
  ASSERT_EQ(0, built.buildFromNurbSurface(patch, {loop}, {paramLoop}, {}));
  auto model = acistest::readModel(acistest::writeModel(built, ACIS::kTypeWordSat | 21800));
  ASSERT_TRUE(model);
  OdBrBrep brep;
  brep.set(model.get());
  OdStaticRxObject<RecordingDraw> draw;
  EXPECT_EQ(0, wrDrawEdgesMode8(brep, &draw));
  ASSERT_EQ(4u, draw.geometry.drawn.size());
  // Compares only the ends, whatever kind of primitive was drawn, so this checks the order and
  // direction of the edges around the loop. The size check comes first because front and back need
  // a point to read.
  for (std::size_t i = 0; i < 4; ++i) {
    const Primitive& p = draw.geometry.drawn[i];
    ASSERT_GE(p.points.size(), 2u) << p.kind;
    EXPECT_TRUE(p.points.front().isEqualTo(curves[i]->startPoint(), OdGeTol(1e-9))) << i;
    EXPECT_TRUE(p.points.back().isEqualTo(curves[i]->endPoint(), OdGeTol(1e-9))) << i;
  }
}

}  // namespace
