// Drawing the edges of models read from SAT into a recording draw object.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <map>
#include "modeler/render/OdBrTraversers.h"
#include "modeler/render/wrEdgeDrawing.h"
#include "tests/modelerrender/BrepTestModels.h"
#include "tests/modelerrender/RecordingDraw.h"

namespace {

using namespace rendertest;

struct DrawnModel {
  std::unique_ptr<ACIS::File> model;
  OdBrBrep brep;
  OdStaticRxObject<RecordingDraw> draw;
  explicit DrawnModel(const std::string& records) : model(readSat(records)) {
    if (model) brep.set(model.get());
  }
  const std::vector<Primitive>& drawn() const { return draw.geometry.drawn; }
};

TEST(EdgeDrawing, AllEdgesOfABoxAreTwelveSegmentsInTraversalOrderWithTheirMarkers) {
  DrawnModel box(boxRecords(1, 2, 3));
  ASSERT_TRUE(box.model);
  EXPECT_EQ(wrDrawAllEdges(box.brep, &box.draw), 0);
  ASSERT_EQ(box.drawn().size(), 12u);

  OdBrBrepEdgeTraverser edges;
  ASSERT_EQ(edges.setBrep(box.brep), odbrOK);
  for (std::size_t i = 0; i < 12; ++i, edges.next()) {
    const Primitive& p = box.drawn()[i];
    EXPECT_EQ(p.kind, "polyline");
    EXPECT_EQ(p.marker, OdInt32(4 * (i + 1) + 2));
    OdGePoint3d start, end;
    ASSERT_TRUE(edgeEndPoints(edges.getEdge(), &start, &end));
    ASSERT_EQ(p.points.size(), 2u);
    EXPECT_EQ(p.points[0], start);
    EXPECT_EQ(p.points[1], end);
    EXPECT_DOUBLE_EQ(start.distanceTo(end), start.x != end.x ? 1 : start.y != end.y ? 2 : 3);
    // The curve deviation is asked at the edge's start.
    EXPECT_EQ(box.draw.deviationsAsked[i].first, kOdGiMaxDevForCurve);
    EXPECT_EQ(box.draw.deviationsAsked[i].second, start);
  }
  // Edges without colour neither read nor change the traits' colour; the box has no placement.
  EXPECT_EQ(box.draw.traits.colorReads, 0);
  EXPECT_EQ(box.draw.traits.colorWrites, 0);
  EXPECT_EQ(box.draw.geometry.transformsBegun, 0);
  // Every edge bounds faces: free-edge drawing draws nothing.
  box.draw.geometry.drawn.clear();
  EXPECT_EQ(wrDrawFreeEdges(box.brep, &box.draw), 0);
  EXPECT_TRUE(box.drawn().empty());
  // Without a draw object nothing happens.
  EXPECT_EQ(wrDrawAllEdges(box.brep, nullptr), 0);
}

TEST(EdgeDrawing, FaceLoopEdgesOfABoxRunAroundEachLoopAndMarkEveryEdgeTwice) {
  DrawnModel box(boxRecords(1, 2, 3));
  ASSERT_TRUE(box.model);
  EXPECT_EQ(wrDrawEdgesMode8(box.brep, &box.draw), 0);
  ASSERT_EQ(box.drawn().size(), 24u);
  std::map<OdInt32, int> uses;
  for (const Primitive& p : box.drawn()) {
    EXPECT_EQ(p.kind, "polyline");
    ++uses[p.marker];
  }
  ASSERT_EQ(uses.size(), 12u);
  for (const auto& [marker, count] : uses) {
    EXPECT_EQ((marker - 2) % 4, 0);
    EXPECT_EQ(count, 2) << marker;
  }
  // The segments of one loop join head to tail: end points go in loop order, not edge order.
  for (std::size_t face = 0; face < 6; ++face)
    for (std::size_t k = 0; k < 4; ++k) {
      const Primitive& here = box.drawn()[4 * face + k];
      const Primitive& next = box.drawn()[4 * face + (k + 1) % 4];
      EXPECT_EQ(here.points[1], next.points[0]) << "face " << face << " coedge " << k;
    }
}

TEST(EdgeDrawing, TheConesBaseIsACircleAndItsApexDrawsNothing) {
  DrawnModel cone(acistest::kConeRecords);
  ASSERT_TRUE(cone.model);
  // All edges: the closed base arc as a whole ellipse; the apex (second edge) is a point.
  EXPECT_EQ(wrDrawAllEdges(cone.brep, &cone.draw), 0);
  ASSERT_EQ(cone.drawn().size(), 1u);
  EXPECT_EQ(cone.drawn()[0].kind, "ellipse");
  EXPECT_EQ(cone.drawn()[0].marker, 6);
  EXPECT_EQ(cone.drawn()[0].center, OdGePoint3d(0, 0, -1));
  EXPECT_DOUBLE_EQ(cone.drawn()[0].radius, 1.0);

  // Face loops: the base edge once for the cone face and once for the base face, as a circle;
  // the apex loop is passed over.
  cone.draw.geometry.drawn.clear();
  EXPECT_EQ(wrDrawEdgesMode8(cone.brep, &cone.draw), 0);
  ASSERT_EQ(cone.drawn().size(), 2u);
  for (const Primitive& p : cone.drawn()) {
    EXPECT_EQ(p.kind, "circle");
    EXPECT_EQ(p.marker, 6);
    EXPECT_EQ(p.center, OdGePoint3d(0, 0, -1));
    EXPECT_DOUBLE_EQ(p.radius, 1.0);
    EXPECT_TRUE(p.normal.isParallelTo(OdGeVector3d::kZAxis));
  }
}

TEST(EdgeDrawing, AnOpenCircularArcOfAFaceLoopIsAThreePointArcThroughItsMiddle) {
  const struct {
    OdGePoint3d from, to;
    double fromAngle, toAngle;
    bool reversedUse;
    OdGePoint3d middle;
  } cases[] = {
      {{1, 0, 0}, {-1, 0, 0}, 0, M_PI, false, {0, 1, 0}},  // the upper half
      // The right half, across the circle's zero angle.
      {{0, -1, 0}, {0, 1, 0}, 3 * M_PI / 2, 5 * M_PI / 2, false, {1, 0, 0}},
      // The upper half run backwards by its loop: from its end to its start.
      {{1, 0, 0}, {-1, 0, 0}, 0, M_PI, true, {0, 1, 0}},
  };
  for (const auto& c : cases) {
    DrawnModel region(arcRegionRecords(c.from, c.to, c.fromAngle, c.toAngle, c.reversedUse));
    const OdGePoint3d& loopStart = c.reversedUse ? c.to : c.from;
    const OdGePoint3d& loopEnd = c.reversedUse ? c.from : c.to;
    ASSERT_TRUE(region.model);
    EXPECT_EQ(wrDrawEdgesMode8(region.brep, &region.draw), 0);
    ASSERT_EQ(region.draw.geometry.kinds(), (std::vector<std::string>{"arc3pt", "polyline"}));
    const Primitive& arc = region.drawn()[0];
    EXPECT_EQ(arc.marker, 6);
    EXPECT_TRUE(arc.points[0].isEqualTo(loopStart)) << c.middle.x;
    EXPECT_TRUE(arc.points[1].isEqualTo(c.middle, OdGeTol(1e-9))) << c.middle.x;
    EXPECT_TRUE(arc.points[2].isEqualTo(loopEnd)) << c.middle.x;
    EXPECT_EQ(region.drawn()[1].marker, 10);
    EXPECT_EQ(region.drawn()[1].points, (std::vector<OdGePoint3d>{c.to, c.from}));

    // All edges: the arc as the elliptical arc of its own interval.
    region.draw.geometry.drawn.clear();
    wrDrawAllEdges(region.brep, &region.draw);
    ASSERT_EQ(region.draw.geometry.kinds(), (std::vector<std::string>{"ellipse", "polyline"}));
    EXPECT_EQ(region.drawn()[0].center, OdGePoint3d::kOrigin);
  }
}

TEST(EdgeDrawing, AnEdgeOnACurveNotReadableYetIsLeftOutAndCounted) {
  DrawnModel region(regionWithIntcurveEdge());
  ASSERT_TRUE(region.model);
  EXPECT_EQ(wrDrawAllEdges(region.brep, &region.draw), 1);
  EXPECT_EQ(region.draw.geometry.kinds(), std::vector<std::string>(3, "polyline"));
  EXPECT_EQ(region.draw.geometry.markers(), (std::vector<OdInt32>{6, 14, 18}));
  region.draw.geometry.drawn.clear();
  EXPECT_EQ(wrDrawEdgesMode8(region.brep, &region.draw), 1);
  EXPECT_EQ(region.drawn().size(), 3u);
}

TEST(EdgeDrawing, FreeEdgeDrawingDrawsOnlyTheEdgeThatBoundsNoFace) {
  DrawnModel region(regionWithWireEdge());
  ASSERT_TRUE(region.model);
  ASSERT_EQ(region.model->edgeCount(), 5);
  EXPECT_EQ(wrDrawFreeEdges(region.brep, &region.draw), 0);
  ASSERT_EQ(region.drawn().size(), 1u);
  EXPECT_EQ(region.drawn()[0].marker, 6);
  EXPECT_EQ(region.drawn()[0].points, (std::vector<OdGePoint3d>{{0, 0, 5}, {1, 0, 5}}));
  // Face-loop drawing never meets it; all-edge drawing draws it with the four others.
  region.draw.geometry.drawn.clear();
  wrDrawEdgesMode8(region.brep, &region.draw);
  EXPECT_EQ(region.draw.geometry.markers(), (std::vector<OdInt32>{10, 14, 18, 22}));
}

TEST(EdgeDrawing, ThePlacementOfTheBodyIsPushedForTheDrawingAndTakenOffAfter) {
  // Scaled by 2 and moved by (5, 0, 0).
  DrawnModel region(placedBody(acistest::kRegionRecords, 26, "1 0 0 0 1 0 0 0 1 5 0 0 2"));
  ASSERT_TRUE(region.model);
  EXPECT_EQ(wrDrawAllEdges(region.brep, &region.draw), 0);
  EXPECT_EQ(region.draw.geometry.transformsBegun, 1);
  EXPECT_TRUE(region.draw.geometry.transforms.empty());
  ASSERT_EQ(region.drawn().size(), 4u);
  for (const Primitive& p : region.drawn()) EXPECT_EQ(p.transformDepth, 1);
  // The points stay in the model's own coordinates.
  EXPECT_EQ(region.drawn()[0].points[0], OdGePoint3d(0, 0, 0));
  EXPECT_EQ(region.drawn()[0].points[1], OdGePoint3d(10, 0, 0));
}

}  // namespace
