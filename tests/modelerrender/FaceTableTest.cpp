// The edge samples wire drawing shares between the faces of an edge, and the face table with
// its adapter choice, over models read from SAT.
#include <gtest/gtest.h>
#include <numbers>
#include "modeler/render/OdBrTraversers.h"
#include "modeler/render/wrAnalyticSurfaces.h"
#include "modeler/render/wrCurveFunctions.h"
#include "modeler/render/wrEdgeSampleCache.h"
#include "modeler/render/wrFaceTable.h"
#include "tests/modelerrender/BrepTestModels.h"

namespace {

using namespace rendertest;

// Each test builds its own B-rep from SAT records, whose model is declared before the OdBrBrep set
// from its raw pointer and so outlives it. The first two follow one protocol: selectEdge makes an
// edge's samples current and uses up one of its loops' uses, then traceEdge fills or reuses them.
// The others check what wire and shaded drawing take per face and per edge: the adapter table, an
// edge's parameter interval, and whether a pcurve fits its edge.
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
  // Two loops use the edge and both selections have now been counted, 2 - 1 - 1 = 0. The samples
  // must still be readable here, so the entry can go only when another edge is selected.
  EXPECT_EQ(cache.entry(1).remainingUses, 0);
  EXPECT_EQ(cache.currentPoints().size(), 1u);  // the first face's samples
  cache.selectEdge(second, false);              // the first edge's last use is over
  EXPECT_EQ(cache.currentIndex(), 0);
  // Indices 0, 1 and 2 have all been current by now, so a count of 2 means one entry was dropped.
  // Index 0 is what an edge selected with false gets, and it starts without points.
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
  // The adapter keeps the cache by address, so the cache is declared first and outlives it.
  plane.edgeCache = &cache;
  cache.selectEdge(edge, true);
  // With no array for (u, v) points the trace has only the cache to write to; a straight edge
  // needs just its two ends.
  plane.traceEdge(start, end, true, true, *curve, nullptr, nullptr);  // fills only
  ASSERT_EQ(cache.currentPoints().size(), 2u);
  cache.currentPoints()[1] = OdGePoint3d(9, 9, 9);  // marks the samples as the ones reused
  // Selected again as the second face would do it, which takes the edge's last use. Tracing
  // without this step would not count that use.
  cache.selectEdge(edge, true);
  OdGePoint2dArray uv;
  plane.traceEdge(start, end, true, true, *curve, nullptr, &uv);
  EXPECT_EQ(cache.currentPoints()[1], OdGePoint3d(9, 9, 9));
  EXPECT_EQ(uv.size(), 2u);
}

TEST(FaceTable, EveryFaceGetsItsAdapterUnderItsIndex) {
  struct Case {
    std::string records;
    // Listed in the order the face traverser visits them, since the loop below pairs kinds[i] with
    // the i-th face.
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
    // Fatal on a mismatch, because kinds is indexed by the face's position further down.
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
      // Compared by address: the adapters share the caller's settings, which therefore have to
      // outlive the table.
      EXPECT_EQ(entry.adapter->settings, &settings);
      EXPECT_FALSE(entry.adapter->wireMode);
      EXPECT_EQ(entry.adapter->orientedToSurface, faces.getFace().getOrientToSurface());
    }
  }
}

TEST(CurveFunctions, AnArcEdgeAcrossAngleZeroGetsAnIncreasingIntervalNearZero) {
  const double from = 5.5, to = 0.5;
  // The arc is written as 5.5 to 0.5 + 2 pi, about 6.783, so that its end parameter is above its
  // start although the end angle is the smaller one.
  auto model = readSat(arcRegionRecords(OdGePoint3d(std::cos(from), std::sin(from), 0),
                                        OdGePoint3d(std::cos(to), std::sin(to), 0), from,
                                        to + 2.0 * std::numbers::pi, false));
  ASSERT_TRUE(model);
  OdBrBrep brep;
  brep.set(model.get());
  OdBrBrepEdgeTraverser edges;
  ASSERT_EQ(edges.setBrep(brep), odbrOK);
  const OdBrEdge arc = edges.getEdge();
  const std::unique_ptr<OdGeCurve3d> curve = arc.getCurve();
  ASSERT_TRUE(curve);
  double t0 = 0.0, t1 = 0.0;
  EXPECT_TRUE(edgeInterval(arc, *curve, t0, t1));
  // Both ends move back by one whole turn: 5.5 becomes about -0.783 and 6.783 becomes 0.5. The
  // length stays about 1.283 and the interval still increases.
  EXPECT_NEAR(t0, from - 2.0 * std::numbers::pi, 1e-9);
  EXPECT_NEAR(t1, to, 1e-9);
}

TEST(CurveFunctions, APcurveRunningAgainstItsEdgeMatchesTurnedRound) {
  auto model = readSat(boxRecords(1, 2, 3));
  ASSERT_TRUE(model);
  OdBrBrep brep;
  brep.set(model.get());
  OdBrBrepEdgeTraverser edges;
  ASSERT_EQ(edges.setBrep(brep), odbrOK);
  const OdBrEdge edge = edges.getEdge();  // in the plane z = 0
  const std::unique_ptr<OdGeCurve3d> curve = edge.getCurve();
  ASSERT_TRUE(curve);
  double t0 = 0.0, t1 = 0.0;
  edgeInterval(edge, *curve, t0, t1);
  OdGePoint3d start, end;
  ASSERT_TRUE(edgeEndPoints(edge, &start, &end));
  const OdGePlane plane;  // u = x, v = y
  // The pcurve of a coedge running against the edge: over [-t1, -t0], from the end to the start.
  const double knots[] = {-t1, -t1, -t0, -t0};
  // Control points follow the knots, so the edge's end comes first, at -t1. The pcurve at s is
  // then the edge at -s.
  OdGePoint2dArray points;
  points.push_back(plane.paramOf(end));
  points.push_back(plane.paramOf(start));
  OdGeNurbCurve2d pcurve(1, OdGeKnotVector(4, knots), points);
  // The pcurve is changed by the call: on a match against the edge's direction it is reversed in
  // place, which turns [-t1, -t0] into [t0, t1].
  EXPECT_TRUE(paramCurveMatchesEdge(edge, curve.get(), pcurve, plane));
  OdGeInterval interval;
  pcurve.getInterval(interval);  // left turned round
  EXPECT_NEAR(interval.lowerBound(), t0, 1e-12);
  EXPECT_NEAR(interval.upperBound(), t1, 1e-12);
  // A pcurve somewhere else matches neither way.
  OdGePoint2dArray elsewhere;
  elsewhere.push_back(OdGePoint2d(5, 5));
  elsewhere.push_back(OdGePoint2d(6, 5));
  // Same knots as before, so the place of the points is what rules this one out.
  OdGeNurbCurve2d off(1, OdGeKnotVector(4, knots), elsewhere);
  EXPECT_FALSE(paramCurveMatchesEdge(edge, curve.get(), off, plane));
}

TEST(CurveFunctions, ACoedgeWithoutPcurveLeavesTheStatusAsItWas) {
  auto model = readSat(boxRecords(1, 2, 3));
  ASSERT_TRUE(model);
  OdBrBrep brep;
  brep.set(model.get());
  OdBrBrepFaceTraverser faces;
  ASSERT_EQ(faces.setBrep(brep), odbrOK);
  OdBrFaceLoopTraverser loops;
  ASSERT_EQ(loops.setFace(faces.getFace()), odbrOK);
  OdBrLoopEdgeTraverser coedges;
  ASSERT_EQ(coedges.setLoop(loops.getLoop()), odbrOK);
  OdGeNurbCurve2d pcurve;
  // An arbitrary marker: any write to the status would show, so a caller can tell that no pcurve
  // was there from one that reported a status.
  int status = 77;
  EXPECT_FALSE(coedgeParamCurve(coedges, coedges.getEdge(), nullptr, OdGePlane(), pcurve, status));
  EXPECT_EQ(status, 77);
  OdGeNurbCurve2d scratch;
  EXPECT_FALSE(wrCheckFaceParamCurves(faces.getFace(), OdGePlane(), scratch));
}

}  // namespace
