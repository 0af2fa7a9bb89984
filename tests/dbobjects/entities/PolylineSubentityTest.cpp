// Selection of polyline segments and vertices: markers answered for existing segments and
// vertices only, and an edge turned into a line or arc lying exactly on the segment.
#include <cmath>
#include <optional>
#include "OldPolylineTestSupport.h"
#include "db/entities/curves/OdDbArc.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/entities/polylines/OdDbPolyline.h"
#include "platform/kernel/OdError.h"

namespace {
// One marker question and the result code that expectMarkers wants from the lookup in both
// directions.
struct MarkerCase {
  OdDb::SubentType type;
  OdGsMarker marker;
  OdResult expected;
};

// Both directions of the marker mapping agree for every case.
void expectMarkers(const OdDbEntity* entity, const std::vector<MarkerCase>& cases) {
  for (const MarkerCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " marker " << c.marker);
    OdDbFullSubentPathArray paths;
    EXPECT_EQ(
        entity->getSubentPathsAtGsMarker(c.type, c.marker, OdGePoint3d(), OdGeMatrix3d(), paths),
        c.expected);
    // This path is built by hand, not taken from the answer above, so refused markers are asked in
    // the reverse direction too.
    OdDbFullSubentPath path;
    path.objectIds.push_back(entity->selfId());
    path.subentId.type = c.type;
    path.subentId.index = c.marker;
    OdGsMarkerArray markers;
    EXPECT_EQ(entity->getGsMarkersAtSubentPath(path, markers), c.expected);
    // A refusal must leave both output arrays empty. The continue also keeps the checks below from
    // indexing into them.
    if (c.expected != eOk) {
      EXPECT_TRUE(paths.empty());
      EXPECT_TRUE(markers.empty());
      continue;
    }
    // ASSERT leaves this helper before paths[0] is read from an empty array. It also drops the
    // remaining cases, but the calling test carries on.
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths[0].objectIds.size(), 1u);
    EXPECT_EQ(paths[0].objectIds[0], entity->selfId());
    EXPECT_EQ(paths[0].subentId.type, c.type);
    EXPECT_EQ(paths[0].subentId.index, c.marker);
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_EQ(markers[0], c.marker);
  }
}

// The path carries no object ids, only a type and an index. Passing kVertexSubentType lets the
// tests show that a vertex yields no object.
OdDbFullSubentPath edge(OdGsMarker index, OdDb::SubentType type = OdDb::kEdgeSubentType) {
  OdDbFullSubentPath path;
  path.subentId.type = type;
  path.subentId.index = index;
  return path;
}

// What an edge must turn into: ends, and for an arc its centre and radius.
struct EdgeCase {
  OdGsMarker index;
  // When false, a null result is expected and the remaining fields are not read.
  bool exists;
  OdGePoint3d start, end;
  // Empty means the edge must come back as something other than an arc.
  std::optional<std::pair<OdGePoint3d, double>> arc;
};

// Handles indices that give a curve or null. An index that makes subentityObject throw needs its
// own EXPECT_THROW, since nothing here catches.
void expectEdges(const OdDbEntity* entity, const std::vector<EdgeCase>& cases) {
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "edge " << c.index);
    OdDbEntityPtr piece = entity->subentityObject(edge(c.index));
    if (!c.exists) {
      EXPECT_TRUE(piece.isNull());
      continue;
    }
    ASSERT_FALSE(piece.isNull());
    const auto* curve = dynamic_cast<const OdDbCurve*>(piece.get());
    ASSERT_NE(curve, nullptr);
    // The piece must be a free-standing object, not one added to the drawing.
    EXPECT_FALSE(piece->isInDatabase());
    OdGePoint3d start, end;
    ASSERT_EQ(curve->startPointOf(start), eOk);
    ASSERT_EQ(curve->endPointOf(end), eOk);
    const auto* arc = dynamic_cast<const OdDbArc*>(piece.get());
    EXPECT_EQ(arc != nullptr, c.arc.has_value());
    // Both tests are needed: the EXPECT above does not stop on a mismatch, so either side may be
    // missing here.
    if (arc && c.arc) {
      EXPECT_TRUE(arc->centerPoint().isEqualTo(c.arc->first)) << arc->centerPoint().x;
      EXPECT_NEAR(arc->radiusValue(), c.arc->second, 1e-9);
      // An arc's direction is always counter-clockwise about its normal: the ends may swap.
      if (!start.isEqualTo(c.start)) std::swap(start, end);
    }
    EXPECT_TRUE(start.isEqualTo(c.start)) << start.x << "," << start.y << "," << start.z;
    EXPECT_TRUE(end.isEqualTo(c.end)) << end.x << "," << end.y << "," << end.z;
  }
}

class PolylineSubentityTest : public OldPolylineTest {};

TEST_F(PolylineSubentityTest, LightweightSegmentsAndVertices) {
  OdDbPolylinePtr pl = OdDbPolyline::createObject();
  appendToModelSpace(pl.get());
  pl->insertVertex(0, OdGePoint2d(0, 0));
  // A bulge is the tangent of a quarter of the arc's angle, so 1.0 is a half circle. From (10,0)
  // to (10,10) the chord is 10, giving centre (10,5) and radius 5.
  pl->insertVertex(1, OdGePoint2d(10, 0), 1.0);
  // The last vertex's bulge shapes only the closing segment, so it has no effect on an edge until
  // setClosed(true) below.
  pl->insertVertex(2, OdGePoint2d(10, 10), -1.0);
  pl->setElevation(2.0);
  pl->setColorIndex(3);
  // Markers count from 1 up to the number of vertices. Edge 3 is accepted although the polyline is
  // open and has only two segments.
  expectMarkers(pl.get(), {{OdDb::kEdgeSubentType, 1, eOk},
                           {OdDb::kEdgeSubentType, 3, eOk},
                           {OdDb::kVertexSubentType, 3, eOk},
                           {OdDb::kEdgeSubentType, 0, eInvalidInput},
                           {OdDb::kVertexSubentType, 4, eInvalidInput},
                           {OdDb::kEdgeSubentType, -1, eInvalidInput},
                           {OdDb::kFaceSubentType, 1, eInvalidInput}});
  // The elevation supplies z = 2 for ends and centre. Index 4, past the last vertex, gives null,
  // whereas 0 and 3 throw below.
  expectEdges(pl.get(), {{1, true, {0, 0, 2}, {10, 0, 2}, {}},
                         {2, true, {10, 0, 2}, {10, 10, 2}, {{OdGePoint3d(10, 5, 2), 5.0}}},
                         {4, false, {}, {}, {}}});
  // The piece takes the polyline's colour, unlike the pieces of a 3D polyline.
  EXPECT_EQ(pl->subentityObject(edge(1))->colorIndex(), 3);
  EXPECT_TRUE(pl->subentityObject(edge(1, OdDb::kVertexSubentType)).isNull());
  // The third edge would close an open polyline; index 0 names no segment at all.
  EXPECT_THROW(pl->subentityObject(edge(3)), OdError);
  EXPECT_THROW(pl->subentityObject(edge(0)), OdError);
  pl->setClosed(true);
  // The closing half circle runs from (10,10) to (0,0): its chord is sqrt(200), so the radius is
  // sqrt(50) about the midpoint (5,5).
  expectEdges(pl.get(),
              {{3, true, {10, 10, 2}, {0, 0, 2}, {{OdGePoint3d(5, 5, 2), std::sqrt(50.0)}}}});
}

TEST_F(PolylineSubentityTest, OldStyle2dCountsCurveVerticesOnly) {
  // The frame point is not a curve vertex: the four curve vertices are numbered 1 to 4.
  OdDb2dPolylinePtr pl =
      add2d({{0, 0}, {5, 5, 0, 0, 0, kOdDb2dVertexSplineFrame}, {10, 0, 1.0}, {10, 10}, {0, 10}});
  pl->setElevation(1.0);
  // As with the lightweight polyline, the edge marker equal to the vertex count, here 4, is
  // accepted while the polyline is open.
  expectMarkers(pl.get(), {{OdDb::kEdgeSubentType, 4, eOk},
                           {OdDb::kVertexSubentType, 1, eOk},
                           {OdDb::kEdgeSubentType, 5, eInvalidInput},
                           {OdDb::kVertexSubentType, 0, eInvalidInput},
                           {OdDb::kNullSubentType, 1, eInvalidInput}});
  // Edge 1 runs straight from (0,0) to (10,0), passing over the frame point between them. Edges 0,
  // 4 and 5 give null here, where the lightweight polyline throws for 0 and for its missing
  // closing edge.
  expectEdges(pl.get(), {{1, true, {0, 0, 1}, {10, 0, 1}, {}},
                         {2, true, {10, 0, 1}, {10, 10, 1}, {{OdGePoint3d(10, 5, 1), 5.0}}},
                         {4, false, {}, {}, {}},
                         {0, false, {}, {}, {}},
                         {5, false, {}, {}, {}}});
  EXPECT_TRUE(pl->subentityObject(edge(1, OdDb::kVertexSubentType)).isNull());
  pl->markClosed();
  expectEdges(pl.get(), {{4, true, {0, 10, 1}, {0, 0, 1}, {}}});
}

TEST_F(PolylineSubentityTest, ThreeDimensionalCurveThenFrame) {
  OdDb3dPolylinePtr pl =
      add3d({{OdGePoint3d(0, 0, 0), 0}, {OdGePoint3d(10, 0, 5), 0}, {OdGePoint3d(10, 10, 0), 0}});
  pl->setColorIndex(3);
  // Edge markers follow the real segments here: three vertices make two while open, so 3 is
  // refused.
  expectMarkers(pl.get(), {{OdDb::kEdgeSubentType, 2, eOk},
                           {OdDb::kVertexSubentType, 1, eOk},
                           {OdDb::kEdgeSubentType, 3, eInvalidInput},
                           {OdDb::kEdgeSubentType, 0, eInvalidInput},
                           {OdDb::kFaceSubentType, 1, eInvalidInput}});
  expectEdges(pl.get(), {{2, true, {10, 0, 5}, {10, 10, 0}, {}}, {3, false, {}, {}, {}}});
  // Nothing is copied from the polyline.
  EXPECT_NE(pl->subentityObject(edge(1))->colorIndex(), 3);
  pl->markClosed();
  expectEdges(pl.get(), {{3, true, {10, 10, 0}, {0, 0, 0}, {}}});

  // A spline-fit polyline: two fit vertices (one segment), then the open frame's two
  // segments when SPLFRAME shows them.
  OdDb3dPolylinePtr fit = add3d({{OdGePoint3d(0, 0, 0), kOdDb3dVertexControl},
                                 {OdGePoint3d(1, 1, 0), kOdDb3dVertexFit},
                                 {OdGePoint3d(2, 2, 0), kOdDb3dVertexFit},
                                 {OdGePoint3d(4, 0, 0), kOdDb3dVertexControl},
                                 {OdGePoint3d(4, 4, 0), kOdDb3dVertexControl}});
  // The vertices were flagged by hand and no fit was run, so the spline-fit bit must be set
  // directly too.
  static_cast<OdDb3dPolylineImpl*>(fit->impl())->m_flags |= 0x04;
  setSplineFrame(false);
  expectMarkers(fit.get(),
                {{OdDb::kEdgeSubentType, 1, eOk}, {OdDb::kEdgeSubentType, 2, eInvalidInput}});
  setSplineFrame(true);
  // Frame segments are numbered on from the curve's: 1 is the fit segment, 2 and 3 join the three
  // control vertices.
  expectMarkers(fit.get(), {{OdDb::kEdgeSubentType, 2, eOk},
                            {OdDb::kEdgeSubentType, 3, eOk},
                            {OdDb::kEdgeSubentType, 4, eInvalidInput}});
  // Edge 2 joins the first and fourth vertices of the list, since the fit vertices between them
  // are not part of the frame.
  expectEdges(fit.get(), {{1, true, {1, 1, 0}, {2, 2, 0}, {}},
                          {2, true, {0, 0, 0}, {4, 0, 0}, {}},
                          {3, true, {4, 0, 0}, {4, 4, 0}, {}}});

  // Outside a drawing whether the frame shows is unknown.
  OdDb3dPolylinePtr loose = OdDb3dPolyline::createObject();
  // With the spline-fit bit set, the answer depends on SPLFRAME, so the marker query reports
  // eNotApplicable, not eInvalidInput, and no edge object is made.
  static_cast<OdDb3dPolylineImpl*>(loose->impl())->m_flags |= 0x04;
  OdDbFullSubentPathArray paths;
  EXPECT_EQ(loose->getSubentPathsAtGsMarker(OdDb::kEdgeSubentType, 1, OdGePoint3d(), OdGeMatrix3d(),
                                            paths),
            eNotApplicable);
  EXPECT_TRUE(loose->subentityObject(edge(1)).isNull());
}
}  // namespace
