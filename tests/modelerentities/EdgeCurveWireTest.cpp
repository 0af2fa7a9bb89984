// Edge-curve wires: a wire of kind 4 names a curve of the entity's cached edge model by its
// index. The edge model and the wires come from DWG data, survive a save (also after the entity
// was moved) and are replayed as the curves themselves.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "ModelerTestSupport.h"
#include "gi/OdGiContext.h"
#include "modeler/entities/OdAcisDataFiling.h"
#include "modeler/entities/OdDb3dSolid.h"
#include "modeler/entities/OdDbModelerGeometryImpl.h"
#include "modeler/entities/OdModelerGeometryOnDemand.h"
#include "modeler/entities/OdModelerWireDrawing.h"
#include "modeler/model/topology/AcisFile.h"
#include "platform/dwg/OdDwgFileStream.h"
#include "platform/ge/OdGeEllipArc3d.h"
#include "platform/ge/OdGeNurbCurve3d.h"
#include "platform/kernel/OdMemoryStream.h"
#include "tests/support/RecordingGeometry.h"

namespace {

// A wire body of three edges: a quadratic NURBS curve through (0,0,0)..(2,0,0) with its middle
// control point at (1,2,0), half an ellipse about (5,0,0) (major radius 2 along x, minor 1) and
// a straight line, in this edge order.
const char* const kEdgeModelSat =
    "700 0 1 0 \r\n@33 Zozo Zivoro Duvuzori ACIS Builder @12 ACIS 7.00 NT @24 Mon Dec 28 "
    "08:00:00 2026 \r\n1 9.9999999999999995e-07 1e-10 \r\n"
    "body $-1 -1 $-1 $-1 $1 $-1 #\r\n"
    "wire $-1 -1 $-1 $-1 $2 $0 $-1 out #\r\n"
    // 2..8: the NURBS edge
    "coedge $-1 -1 $-1 $9 $-1 $-1 $3 forward $1 $-1 #\r\n"
    "edge $-1 -1 $-1 $4 0 $5 1 $2 $6 forward @7 unknown #\r\n"
    "vertex $-1 -1 $-1 $3 $7 #\r\n"
    "vertex $-1 -1 $-1 $3 $8 #\r\n"
    "intcurve-curve $-1 -1 $-1 forward { exactcur full nubs 2 open 2 0 2 1 2 0 0 0 1 2 0 2 0 0 "
    "0 null_surface null_surface nullbs nullbs I I 0 0 0 F -1 F 6 } I I #\r\n"
    "point $-1 -1 $-1 0 0 0 #\r\n"
    "point $-1 -1 $-1 2 0 0 #\r\n"
    // 9..15: the elliptical arc
    "coedge $-1 -1 $-1 $16 $2 $-1 $10 forward $1 $-1 #\r\n"
    "edge $-1 -1 $-1 $11 0 $12 3.1415926535897931 $9 $13 forward @7 unknown #\r\n"
    "vertex $-1 -1 $-1 $10 $14 #\r\n"
    "vertex $-1 -1 $-1 $10 $15 #\r\n"
    "ellipse-curve $-1 -1 $-1 5 0 0 0 0 1 2 0 0 0.5 I I #\r\n"
    "point $-1 -1 $-1 7 0 0 #\r\n"
    "point $-1 -1 $-1 3 0 0 #\r\n"
    // 16..22: the line
    "coedge $-1 -1 $-1 $-1 $9 $-1 $17 forward $1 $-1 #\r\n"
    "edge $-1 -1 $-1 $18 0 $19 1 $16 $20 forward @7 unknown #\r\n"
    "vertex $-1 -1 $-1 $17 $21 #\r\n"
    "vertex $-1 -1 $-1 $17 $22 #\r\n"
    "straight-curve $-1 -1 $-1 0 0 0 0 0 1 I I #\r\n"
    "point $-1 -1 $-1 0 0 0 #\r\n"
    "point $-1 -1 $-1 0 0 1 #\r\n"
    "End-of-ACIS-data \r\n";

// The edge model as the authoring program keeps it with a surface's isolines: edges of no
// body, here a full ellipse (radii 2 and 1 about (0, 0, 3)) and a line.
const char* const kBareEdgesSat =
    "700 0 1 0 \r\n@33 Zozo Zivoro Duvuzori ACIS Builder @12 ACIS 7.00 NT @24 Mon Dec 28 "
    "08:00:00 2026 \r\n1 9.9999999999999995e-07 1e-10 \r\n"
    "edge $-1 -1 $-1 $1 -3.1415926535897931 $1 3.1415926535897931 $-1 $2 forward @7 unknown #\r\n"
    "vertex $-1 -1 $-1 $0 $3 #\r\n"
    "ellipse-curve $-1 -1 $-1 0 0 3 0 0 1 2 0 0 0.5 I I #\r\n"
    "point $-1 -1 $-1 -2 0 3 #\r\n"
    "edge $-1 -1 $-1 $5 0 $6 1 $-1 $7 forward @7 unknown #\r\n"
    "vertex $-1 -1 $-1 $4 $8 #\r\n"
    "vertex $-1 -1 $-1 $4 $9 #\r\n"
    "straight-curve $-1 -1 $-1 0 0 0 0 0 1 I I #\r\n"
    "point $-1 -1 $-1 0 0 0 #\r\n"
    "point $-1 -1 $-1 0 0 1 #\r\n"
    "End-of-ACIS-data \r\n";

OdModelerGeometryPtr edgeModelFromSat(OdModelerGeometryPtr& slot, const std::string& sat) {
  slot = OdModelerGeometryOnDemand::createForOwner(&slot);
  auto in = OdFlatMemStream::createNew(sat.data(), sat.size());
  EXPECT_EQ(eOk, slot->readFromStream(in.get(), nullptr, 1));
  return slot;
}

constexpr int kEdgeWireVersion = 23;  // AC1015: the models in the record as SAT blocks

void writeEdgeCurveWire(OdDbDwgFiler& out, OdInt32 acisIndex, bool placed) {
  out.wrUInt8(4);
  out.wrInt32(0);  // no face
  out.wrInt16(2);  // yellow
  out.wrInt32(acisIndex);
  out.wrInt32(0);  // no points
  out.wrBool(placed);
  if (placed) {
    out.wrVector3d(OdGeVector3d::kXAxis);
    out.wrVector3d(OdGeVector3d::kYAxis);
    out.wrVector3d(OdGeVector3d::kZAxis);
    out.wrPoint3d(OdGePoint3d(0, 0, 10));
    out.wrDouble(1.0);
    for (int i = 0; i < 3; ++i) out.wrBool(false);
  }
}

OdResult readEdgeWireFields(OdDbModelerGeometryImpl& impl, const std::vector<OdUInt8>& data) {
  OdStaticRxObject<OdDwgFileStream> reader;
  reader.setVersion(kEdgeWireVersion);
  reader.setStreams(DwgBitReader(data.data(), data.size(), kEdgeWireVersion), std::nullopt,
                    std::nullopt);
  return impl.readDwgModelerFields(&reader);
}

std::vector<OdUInt8> savedEdgeWireFields(OdDbModelerGeometryImpl& impl) {
  OdStaticRxObject<OdDwgFileStreamWriter> writer(kEdgeWireVersion);
  writer.setInline(true, true);
  impl.writeDwgModelerFields(&writer);
  return writer.main().bytes();
}

// Geometry that notes the NURBS curves and elliptical arcs it is given.
class EdgeCurveGeometry : public KxRecordingGeometry {
 public:
  using KxRecordingGeometry::KxRecordingGeometry;
  void drawNurbs(const OdGeNurbCurve3d& curve) override {
    KxRecordingGeometry::drawNurbs(curve);
    nurbs.push_back(curve);
  }
  void drawEllipArc(const OdGeEllipArc3d& arc, const OdGePoint3d* ends, OdGiArcType type) override {
    KxRecordingGeometry::drawEllipArc(arc, ends, type);
    arcs.push_back(arc);
  }
  std::vector<OdGeNurbCurve3d> nurbs;
  std::vector<OdGeEllipArc3d> arcs;
};

class EdgeCurveWireTest : public ModelerTest {
 protected:
  // DWG data with a box, four kind 4 wires (indices 0, 1 placed 10 up, 2 and -1) and the edge
  // model above.
  std::vector<OdUInt8> fileData() {
    OdStaticRxObject<OdDwgFileStreamWriter> out(kEdgeWireVersion);
    out.setInline(true, true);
    ACIS::File box;
    box.buildBox(1, 1, 1);
    OdMemoryStreamPtr boxSat = OdMemoryStream::createNew();
    EXPECT_TRUE(box.writeStream(*boxSat, ACIS::kTypeWordSat | 700, true));
    boxSat->rewind();
    OdModelerGeometryPtr model;
    model = OdModelerGeometryOnDemand::createForOwner(&model);
    EXPECT_EQ(eOk, model->readFromStream(boxSat.get(), nullptr, 1));
    odWriteDwgAcisBlock(&out, model.get(), 1);
    out.wrBool(true);   // wireframe data
    out.wrBool(false);  // no wire point
    out.wrInt32(4);     // isoline key
    out.wrBool(true);
    out.wrInt32(4);
    writeEdgeCurveWire(out, 0, false);
    writeEdgeCurveWire(out, 1, true);
    writeEdgeCurveWire(out, 2, false);   // a line: not drawn
    writeEdgeCurveWire(out, -1, false);  // a NURBS curve the grabber saw: not drawn
    out.wrInt32(0);                      // no silhouettes
    OdModelerGeometryPtr edges;
    edgeModelFromSat(edges, kEdgeModelSat);
    odWriteDwgAcisBlock(&out, edges.get(), 1);
    return out.main().bytes();
  }

  KxDrawLog replay(OdDbModelerGeometryImpl& impl, EdgeCurveGeometry*& geometry) {
    KxDrawLog log;
    KxRecordingWorldDraw draw(log);
    m_geometry = std::make_unique<EdgeCurveGeometry>(log);
    geometry = m_geometry.get();
    odReplayWires(draw, *m_geometry, impl.cachedIsolines().wires, &impl);
    return log;
  }
  std::unique_ptr<EdgeCurveGeometry> m_geometry;
};

TEST_F(EdgeCurveWireTest, TheEdgeModelGivesItsCurvesInEdgeOrder) {
  OdModelerGeometryPtr edges;
  edgeModelFromSat(edges, kEdgeModelSat);
  std::vector<std::shared_ptr<OdGeCurve3d>> curves;
  ASSERT_TRUE(edges->collectEdgeCurves(curves));
  ASSERT_EQ(curves.size(), 3u);
  EXPECT_EQ(curves[0]->type(), OdGe::kNurbCurve3d);
  EXPECT_EQ(curves[1]->type(), OdGe::kEllipArc3d);
  EXPECT_EQ(curves[2]->type(), OdGe::kLineSeg3d);
  // Edges without a body are a model too, read on demand like any other.
  OdModelerGeometryPtr bare;
  edgeModelFromSat(bare, kBareEdgesSat);
  std::vector<std::shared_ptr<OdGeCurve3d>> bareCurves;
  ASSERT_TRUE(bare->collectEdgeCurves(bareCurves));
  ASSERT_EQ(bareCurves.size(), 2u);
  EXPECT_EQ(bareCurves[0]->type(), OdGe::kEllipArc3d);
  EXPECT_TRUE(bareCurves[0]->evalPoint(0.0).isEqualTo(OdGePoint3d(2, 0, 3)));
  EXPECT_EQ(bareCurves[1]->type(), OdGe::kLineSeg3d);
  // An empty modeler object has no edges to give.
  OdModelerGeometryPtr empty;
  empty = OdModelerGeometryOnDemand::createForOwner(&empty);
  std::vector<std::shared_ptr<OdGeCurve3d>> none;
  EXPECT_TRUE(empty->collectEdgeCurves(none));
  EXPECT_TRUE(none.empty());
}

TEST_F(EdgeCurveWireTest, WiresOfEdgeCurvesAreReadReplayedAndKeptThroughASave) {
  OdDb3dSolidImpl impl;
  ASSERT_EQ(eOk, readEdgeWireFields(impl, fileData()));
  ASSERT_EQ(impl.cachedIsolines().wires.size(), 4u);
  ASSERT_FALSE(impl.edgesModeler().isNull());

  EdgeCurveGeometry* geometry = nullptr;
  const KxDrawLog first = replay(impl, geometry);
  // The NURBS curve and the elliptical arc, the arc under its wire's placement; the line and
  // the index -1 draw nothing.
  EXPECT_EQ(first.only({"drawNurbs", "drawEllipArc", "beginModelTransform", "endModelTransform",
                        "drawPolyline"}),
            (std::vector<std::string>{"drawNurbs", "beginModelTransform", "drawEllipArc 0",
                                      "endModelTransform"}));
  ASSERT_EQ(geometry->nurbs.size(), 1u);
  ASSERT_EQ(geometry->nurbs[0].numControlPoints(), 3);
  EXPECT_TRUE(geometry->nurbs[0].controlPointAt(1).isEqualTo(OdGePoint3d(1, 2, 0)));
  ASSERT_EQ(geometry->arcs.size(), 1u);
  EXPECT_NEAR(geometry->arcs[0].majorRadius(), 2.0, 1e-12);
  EXPECT_NEAR(geometry->arcs[0].minorRadius(), 1.0, 1e-12);

  // Moved, then saved: the file keeps the wires where they are drawn, so the unplaced edge
  // wires get a placement of the move and the placed one the move after its own.
  OdGeMatrix3d move = OdGeMatrix3d::translation(OdGeVector3d(0, 5, 0));
  ASSERT_EQ(eOk, impl.transformModeler(move));
  OdDb3dSolidImpl back;
  ASSERT_EQ(eOk, readEdgeWireFields(back, savedEdgeWireFields(impl)));
  const std::vector<wrWire>& wires = back.cachedIsolines().wires;
  ASSERT_EQ(wires.size(), 4u);
  for (std::size_t i = 0; i < wires.size(); ++i) {
    EXPECT_EQ(wires[i].kind, 4);
    EXPECT_EQ(wires[i].acisIndex, i < 3 ? OdInt32(i) : -1);
    ASSERT_TRUE(wires[i].transform.has_value()) << i;
    EXPECT_TRUE(wires[i].transform->origin.isEqualTo(OdGePoint3d(0, 5, i == 1 ? 10 : 0))) << i;
  }
  EXPECT_TRUE(back.cachedIsolines().wireTransform.isEqualTo(OdGeMatrix3d::kIdentity));
  const KxDrawLog second = replay(back, geometry);
  EXPECT_EQ(second.only({"drawNurbs", "drawEllipArc"}),
            (std::vector<std::string>{"drawNurbs", "drawEllipArc 0"}));

  // New wires drop the curves with the edge model.
  back.invalidateDrawCaches();
  EXPECT_TRUE(back.edgesModeler().isNull());
  EXPECT_TRUE(back.edgeCurves().empty());
}

}  // namespace
