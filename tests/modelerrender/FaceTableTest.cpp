// The edge samples wire drawing shares between the faces of an edge, and the face table with
// its adapter choice, over models read from SAT.
#include <gtest/gtest.h>
#include "modeler/render/OdBrTraversers.h"
#include "modeler/render/wrAnalyticSurfaces.h"
#include "modeler/render/wrCurveFunctions.h"
#include "modeler/render/wrEdgeSampleCache.h"
#include "modeler/render/wrFaceTable.h"
#include "tests/modelerrender/BrepTestModels.h"

namespace {

using namespace rendertest;

TEST(EdgeTracing, AnEdgeUsedByTwoLoopsIsSampledOnceAndDroppedAfterItsLastUse) {
  auto model = readSat(boxRecords(1, 2, 3));
  ASSERT_TRUE(model);
  OdBrBrep brep;
  brep.set(model.get());
  OdBrBrepEdgeTraverser edges;
  ASSERT_EQ(edges.setBrep(brep), odbrOK);
  const OdBrEdge first = edges.getEdge();
  edges.next();
  const OdBrEdge second = edges.getEdge();
  EXPECT_EQ(wrEdgeSampleCache::edgeLoopCount(first), 2);

  wrEdgeSampleCache cache;
  cache.selectEdge(first, true);
  EXPECT_EQ(cache.currentIndex(), 1);
  EXPECT_EQ(cache.entry(1).remainingUses, 1);
  cache.currentPoints().push_back(OdGePoint3d(1, 2, 3));
  cache.selectEdge(second, true);  // another shared edge: the first is still wanted
  EXPECT_EQ(cache.currentIndex(), 2);
  cache.selectEdge(first, true);
  EXPECT_EQ(cache.currentIndex(), 1);
  EXPECT_EQ(cache.entry(1).remainingUses, 0);
  EXPECT_EQ(cache.currentPoints().size(), 1u);  // the first face's samples
  cache.selectEdge(second, false);              // the first edge's last use is over
  EXPECT_EQ(cache.currentIndex(), 0);
  EXPECT_EQ(cache.entryCount(), 2u);
  EXPECT_TRUE(cache.currentPoints().isEmpty());
}

TEST(EdgeTracing, TracingFillsTheSharedSamplesOnceForBothFacesOfAnEdge) {
  auto model = readSat(boxRecords(1, 2, 3));
  ASSERT_TRUE(model);
  OdBrBrep brep;
  brep.set(model.get());
  OdBrBrepEdgeTraverser edges;
  ASSERT_EQ(edges.setBrep(brep), odbrOK);
  const OdBrEdge edge = edges.getEdge();
  const std::unique_ptr<OdGeCurve3d> curve = edge.getCurve();
  ASSERT_TRUE(curve);
  OdGePoint3d start, end;
  ASSERT_TRUE(edgeEndPoints(edge, &start, &end));

  wrEdgeSampleCache cache;
  wrPlane plane(std::make_unique<OdGePlane>());
  plane.edgeCache = &cache;
  cache.selectEdge(edge, true);
  plane.traceEdge(start, end, true, true, *curve, nullptr, nullptr);  // fills only
  ASSERT_EQ(cache.currentPoints().size(), 2u);
  cache.currentPoints()[1] = OdGePoint3d(9, 9, 9);  // marks the samples as the ones reused
  cache.selectEdge(edge, true);
  OdGePoint2dArray uv;
  plane.traceEdge(start, end, true, true, *curve, nullptr, &uv);
  EXPECT_EQ(cache.currentPoints()[1], OdGePoint3d(9, 9, 9));
  EXPECT_EQ(uv.size(), 2u);
}

TEST(FaceTable, EveryFaceGetsItsAdapterUnderItsIndex) {
  struct Case {
    std::string records;
    std::vector<OdGe::EntityId> kinds;
  } cases[] = {
      {boxRecords(1, 2, 3), std::vector<OdGe::EntityId>(6, OdGe::kPlane)},
      {acistest::kConeRecords, {OdGe::kCone, OdGe::kPlane}},
  };
  for (const Case& c : cases) {
    auto model = readSat(c.records);
    ASSERT_TRUE(model);
    OdBrBrep brep;
    brep.set(model.get());
    wrRenderSettings settings;
    wrFaceTable table;
    table.build(brep, &settings);
    ASSERT_EQ(table.size(), c.kinds.size());
    EXPECT_EQ(table.faceCount(), std::int32_t(c.kinds.size()));
    OdBrBrepFaceTraverser faces;
    ASSERT_EQ(faces.setBrep(brep), odbrOK);
    for (std::int32_t i = 0; !faces.done(); faces.next(), ++i) {
      const auto found = table.find(faces.getFace());
      ASSERT_NE(found, table.end());
      const wrFaceEntry& entry = found->second;
      EXPECT_EQ(entry.index, i);
      EXPECT_EQ(entry.adapter->geSurface().type(), c.kinds[std::size_t(i)]);
      EXPECT_EQ(entry.adapter->settings, &settings);
      EXPECT_FALSE(entry.adapter->wireMode);
      EXPECT_EQ(entry.adapter->orientedToSurface, faces.getFace().getOrientToSurface());
    }
  }
}

}  // namespace
