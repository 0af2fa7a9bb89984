// What a host does with a solid beyond drawing it: explode into faces or boundary curves, one
// face, edge or vertex as an entity, selection markers and the subentity paths they stand for,
// one colour or material for the whole body, and several models written as one.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include "ModelerTestSupport.h"
#include "db/entities/curves/OdDbArc.h"
#include "db/entities/curves/OdDbCircle.h"
#include "db/entities/curves/OdDbEllipse.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/entities/curves/OdDbPoint.h"
#include "db/entities/curves/OdDbSpline.h"
#include "db/entities/hatches/OdDbHatch.h"
#include "db/entities/sections/OdDbSection.h"
#include "db/entities/sections/OdDbSectionSettings.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/styles/OdDbStyleRoundTrip.h"
#include "modeler/entities/OdDb3dSolid.h"
#include "modeler/entities/OdDbBody.h"
#include "modeler/entities/OdDbEmbeddedASMEntPropsPE.h"
#include "modeler/entities/OdDbModelerGeometryImpl.h"
#include "modeler/entities/OdDbRegion.h"
#include "modeler/entities/OdModelerGeometryExplode.h"
#include "modeler/entities/OdModelerGeometryNRImpl.h"
#include "modeler/entities/OdModelerInitInfo.h"
#include "modeler/entities/surfaces/OdDbExtrudedSurface.h"
#include "modeler/entities/surfaces/OdDbPlaneSurface.h"
#include "modeler/entities/surfaces/OdDbSurface.h"
#include "modeler/model/records/AcisAttributes.h"
#include "modeler/model/topology/AcisTopology.h"
#include "platform/ge/OdGe.h"
#include "platform/ge/OdGeEllipArc3d.h"
#include "platform/ge/OdGeLineSeg3d.h"
#include "platform/ge/OdGeNurbCurve3d.h"
#include "platform/ge/OdGePlane.h"
#include "platform/kernel/OdMemoryStream.h"
#include "tests/support/Corpus.h"
#include "tests/support/RecordingGeometry.h"

namespace {

namespace fs = std::filesystem;

// The helpers are static and keep no state, so each test builds or reads its own solids and a
// change made to one cannot reach another test.
class SolidOperationsTest : public ModelerTest {
 protected:
  static OdModelerGeometryCreator* creator() {
    static OdRxObjectPtr made;
    made = odModelerCreatorClass()->create();
    return dynamic_cast<OdModelerGeometryCreator*>(made.get());
  }
  // A model that has no body yet. Calls that need a body, such as setBodyColor and
  // addSubentityHistory, answer eInvalidInput for it, while readFromStream and the create calls
  // fill it.
  static OdModelerGeometryPtr emptyModel() { return creator()->createModelerObject(); }
  // A box a × b × c centred on the origin, in a solid.
  static OdDb3dSolidPtr box(double a, double b, double c) {
    OdDb3dSolidPtr solid = OdDb3dSolid::createObject();
    solid->setModelerObject(emptyModel());
    // The arguments are full lengths, so box(2, 4, 6) spans -1..1, -2..2 and -3..3. The check is
    // an EXPECT because the ASSERT macros return no value, which a function that hands back a
    // solid cannot do.
    EXPECT_EQ(solid->createBox(a, b, c), eOk);
    return solid;
  }
  // Gives direct access to the faces, edges and attributes behind a model. The model must be a
  // non-null OdModelerGeometryNRImpl, since the result of the cast is used unchecked, and the
  // callers here keep the model alive while they use the reference.
  static ACIS::File& fileOf(const OdModelerGeometryPtr& model) {
    return *dynamic_cast<OdModelerGeometryNRImpl*>(model.get())->file();
  }
  // Each of the three classes is asked through its own modelerObject. An entity of another kind,
  // or a null pointer, fails all three casts and gives a null model.
  static OdModelerGeometryPtr modelOf(const OdDbEntity* entity) {
    if (auto* solid = dynamic_cast<const OdDb3dSolid*>(entity)) return solid->modelerObject();
    if (auto* region = dynamic_cast<const OdDbRegion*>(entity)) return region->modelerObject();
    if (auto* body = dynamic_cast<const OdDbBody*>(entity)) return body->modelerObject();
    return OdModelerGeometryPtr();
  }
};

OdRxObjectPtr lineFrom(const OdGePoint3d& a, const OdGePoint3d& b) {
  OdDbLinePtr line = OdDbLine::createObject();
  line->setStartPointValue(a);
  line->setEndPointValue(b);
  return OdRxObjectPtr(line.get());
}

// Compares the boxes axis by axis, and a box that touches the outer one's bound counts as inside.
// The tolerance is an absolute length, so callers must scale it to the model: 1e-9 for a box of a
// few units, 1e-6 of the diagonal for drawings.
bool inside(const OdGeExtents3d& inner, const OdGeExtents3d& outer, double tolerance) {
  for (int i = 0; i < 3; ++i)
    if (inner.minPoint()[i] < outer.minPoint()[i] - tolerance ||
        inner.maxPoint()[i] > outer.maxPoint()[i] + tolerance)
      return false;
  return true;
}

TEST_F(SolidOperationsTest, ABoxExplodesIntoSixRegionsPlacedWhereTheBodyIs) {
  OdDb3dSolidPtr solid = box(2, 4, 6);
  // The box is moved off the origin before it is exploded, so that pieces left in the body's
  // untransformed coordinates, at x -1..1, would fall outside the expected 9..11.
  ASSERT_EQ(solid->transformBy(OdGeMatrix3d::translation(OdGeVector3d(10, 0, 0))), eOk);
  OdRxObjectPtrArray pieces;
  ASSERT_EQ(solid->explode(pieces), eOk);
  ASSERT_EQ(pieces.size(), 6u);
  const OdGeExtents3d whole(OdGePoint3d(9, -2, -3), OdGePoint3d(11, 2, 3));
  // Counts the faces whose normal runs along x, y and z. The sign is dropped, so the two opposite
  // sides of the box fall into the same slot and each slot must end at 2.
  int normalsAlong[3] = {0, 0, 0};
  for (const OdRxObjectPtr& piece : pieces) {
    auto* region = dynamic_cast<OdDbRegion*>(piece.get());
    ASSERT_NE(region, nullptr);
    OdGeExtents3d extents;
    ASSERT_EQ(region->geometricExtents(extents), eOk);
    EXPECT_TRUE(inside(extents, whole, 1e-9));
    OdGeVector3d normal;
    ASSERT_EQ(region->getNormal(normal), eOk);
    for (int i = 0; i < 3; ++i)
      if (std::fabs(std::fabs(normal[i]) - 1) < 1e-12) ++normalsAlong[i];
    // The face lies on the box's side: one coordinate is fixed at its bound.
    int flat = 0;
    for (int i = 0; i < 3; ++i)
      if (extents.maxPoint()[i] - extents.minPoint()[i] < 1e-9) ++flat;
    // Exactly one axis may have no thickness. A count of 0 would mean a piece that is not a side
    // of the box, and a count of 2 or more one that has shrunk to a line or a point.
    EXPECT_EQ(flat, 1);
  }
  EXPECT_EQ(normalsAlong[0], 2);
  EXPECT_EQ(normalsAlong[1], 2);
  EXPECT_EQ(normalsAlong[2], 2);
}

TEST_F(SolidOperationsTest, ARegionExplodesIntoItsBoundaryLines) {
  const OdGePoint3d corners[] = {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}};
  OdRxObjectPtrArray curves;
  // The index wraps, so the fourth line runs from corner 3 back to corner 0 and closes the loop.
  // The region is made from that closed outline.
  for (int i = 0; i < 4; ++i) curves.push_back(lineFrom(corners[i], corners[(i + 1) % 4]));
  std::vector<OdModelerGeometryPtr> regions;
  ASSERT_EQ(creator()->createRegionsFromCurves(curves, regions), eOk);
  ASSERT_EQ(regions.size(), 1u);
  OdDbRegionPtr region = OdDbRegion::createObject();
  region->setModelerObject(regions.front());
  OdRxObjectPtrArray pieces;
  ASSERT_EQ(region->explode(pieces), eOk);
  ASSERT_EQ(pieces.size(), 4u);
  for (unsigned i = 0; i < 4; ++i) {
    auto* line = dynamic_cast<OdDbLine*>(pieces[i].get());
    ASSERT_NE(line, nullptr) << i;
    const OdGePoint3d from = line->startPointValue(), to = line->endPointValue();
    // The lines may come back in any order, but each must run from a corner to the next one. A
    // line with its ends swapped matches no pair and fails.
    bool found = false;
    for (int k = 0; k < 4; ++k)
      found = found || (from.isEqualTo(corners[k]) && to.isEqualTo(corners[(k + 1) % 4]));
    EXPECT_TRUE(found) << i;
  }
}

TEST_F(SolidOperationsTest, CurvesBecomeEntitiesOfTheirKind) {
  const OdGePoint3d centre(1, 2, 0);
  const OdGeEllipArc3d fullCircle(centre, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, 2, 2);
  // The same centre, axes and radii as the full circle, with an angle range of 0 to a quarter
  // turn. The range alone makes this case an arc instead of a circle.
  const OdGeEllipArc3d quarter(centre, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, 2, 2, 0,
                               M_PI / 2);
  // Also an OdGeEllipArc3d, as the circle and the arc are. Here the unequal radii 3 and 1 are what
  // call for an ellipse, so the conversion has to look at the values as well as at the class.
  const OdGeEllipArc3d ellipse(centre, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, 3, 1);
  const OdGeLineSeg3d segment(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 1, 1));
  // Straight in shape but a NURBS curve by class. The expected OdDbSpline pins down that the
  // conversion keeps the curve's class and does not simplify it to a line.
  const OdGeNurbCurve3d straightSpline(segment);
  const struct {
    const char* what;
    const OdGeCurve3d* curve;
    OdRxClass* made;
  } cases[] = {
      {"closed circular arc", &fullCircle, OdDbCircle::desc()},
      {"open circular arc", &quarter, OdDbArc::desc()},
      {"ellipse", &ellipse, OdDbEllipse::desc()},
      {"line segment", &segment, OdDbLine::desc()},
      {"degree-1 NURBS curve", &straightSpline, OdDbSpline::desc()},
  };
  for (const auto& c : cases) {
    OdDbEntityPtr entity = odModelerCurveToEntity(*c.curve);
    ASSERT_FALSE(entity.isNull()) << c.what;
    // isA gives the exact class, so an entity of a derived class would not pass here as it would
    // with isKindOf.
    EXPECT_EQ(entity->isA(), c.made) << c.what;
  }
  // The arc keeps its ends where the curve has them.
  OdDbArcPtr arc = OdDbArc::cast(odModelerCurveToEntity(quarter).get());
  EXPECT_NEAR(arc->startAngleValue(), 0.0, 1e-12);
  EXPECT_NEAR(arc->endAngleValue(), M_PI / 2, 1e-12);
  EXPECT_TRUE(arc->centerPoint().isEqualTo(centre));
}

TEST_F(SolidOperationsTest, MarkersOfFacesAndEdgesAndThePathsTheyStandFor) {
  OdDb3dSolidPtr solid = box(2, 4, 6);
  OdModelerGeometryPtr model = solid->modelerObject();
  OdDbFullSubentPath path;
  // A marker is 4 times the subentity's index plus its kind, 1 for a face and 2 for an edge. Face
  // 1 is therefore 4 * 1 + 1 = 5, and edges 1 to 4 are 6, 10, 14 and 18.
  OdGsMarkerArray markers;
  path.subentId = {OdDb::kFaceSubentType, 1};
  ASSERT_EQ(model->markersFromSubentityPath(path, markers), eOk);
  // Face 1 of the box: its own marker, then its loop's edges 1 to 4.
  EXPECT_EQ(markers, (OdGsMarkerArray{5, 6, 10, 14, 18}));
  // Edge 3 has the marker 4 * 3 + 2 = 14. The array still holds the five markers of the face, so
  // the comparison after the call also shows that the call replaces the old content.
  path.subentId = {OdDb::kEdgeSubentType, 3};
  ASSERT_EQ(model->markersFromSubentityPath(path, markers), eOk);
  EXPECT_EQ(markers, (OdGsMarkerArray{14}));
  // A vertex has no marker, even when its index is valid, so the type is what gets refused.
  path.subentId = {OdDb::kVertexSubentType, 1};
  EXPECT_EQ(model->markersFromSubentityPath(path, markers), eWrongSubentityType);
  // The box has six faces and the indices start at 1, which makes 7 the first index past the end.
  path.subentId = {OdDb::kFaceSubentType, 7};
  EXPECT_EQ(model->markersFromSubentityPath(path, markers), eInvalidIndex);

  const OdArray<OdDbObjectId> ids{OdDbObjectId()};
  OdDbFullSubentPathArray paths;
  // Empties the shared array before each call, so that the sizes checked below count the paths of
  // the last call alone.
  const auto pathsOf = [&](OdDb::SubentType type, OdGsMarker marker) {
    paths.clear();
    return model->subentityPathsFromMarker(type, marker, OdGePoint3d(), OdGeMatrix3d(), ids, paths);
  };
  // 4 is index 1 with the kind bits 0, so it names neither a face nor an edge and is refused
  // whatever subentity type is asked for.
  EXPECT_EQ(pathsOf(OdDb::kFaceSubentType, 4), eInvalidInput);
  EXPECT_EQ(pathsOf(OdDb::kFaceSubentType, 8), eInvalidInput);  // kind bits 0
  EXPECT_EQ(pathsOf(OdDb::kNullSubentType, 5), eWrongSubentityType);
  // Marker 5 is a face's, and a face marker is not turned into edges. The other way round is
  // allowed: the edge markers below are asked for faces.
  EXPECT_EQ(pathsOf(OdDb::kEdgeSubentType, 5), eWrongSubentityType);
  ASSERT_EQ(pathsOf(OdDb::kFaceSubentType, 5), eOk);
  ASSERT_EQ(paths.size(), 1u);
  EXPECT_EQ(paths[0].subentId.type, OdDb::kFaceSubentType);
  EXPECT_EQ(paths[0].subentId.index, 1);
  // Every edge marker gives the two faces beside the edge, and each face's markers name it.
  for (int edge = 1; edge <= 12; ++edge) {
    // Runs from 6 for edge 1 to 50 for edge 12.
    const OdGsMarker marker = 4 * edge + 2;
    ASSERT_EQ(pathsOf(OdDb::kFaceSubentType, marker), eOk) << edge;
    ASSERT_EQ(paths.size(), 2u) << edge;
    // Each edge of a closed box lies between two different faces, so the same face given twice
    // would be wrong even though the count is 2.
    EXPECT_NE(paths[0].subentId.index, paths[1].subentId.index) << edge;
    for (const OdDbFullSubentPath& face : paths) {
      // Goes back the other way: the markers of each face found must include the edge's marker, so
      // the two conversions have to agree on the numbering.
      ASSERT_EQ(model->markersFromSubentityPath(face, markers), eOk);
      EXPECT_NE(std::find(markers.begin(), markers.end(), marker), markers.end()) << edge;
    }
  }
  // Through the entity, with its own id.
  paths.clear();
  EXPECT_EQ(solid->getSubentPathsAtGsMarker(OdDb::kFaceSubentType, 6, OdGePoint3d(), OdGeMatrix3d(),
                                            paths),
            eOk);
  EXPECT_EQ(paths.size(), 2u);
}

TEST_F(SolidOperationsTest, AFaceEdgeOrVertexBecomesAnEntityOfItsOwn) {
  OdDb3dSolidPtr solid = box(2, 4, 6);
  ASSERT_EQ(solid->transformBy(OdGeMatrix3d::translation(OdGeVector3d(0, 0, 10))), eOk);
  OdModelerGeometryPtr model = solid->modelerObject();
  OdDbEntityPtr entity;
  // The type is checked before the index. Type null with index 1 is invalid input, while a valid
  // type with an index past the end, edge 13 of 12, is an invalid index. The output pointer stays
  // null on this failure.
  EXPECT_EQ(model->subentityAsEntity({OdDb::kNullSubentType, 1}, entity), eInvalidInput);
  EXPECT_TRUE(entity.isNull());
  EXPECT_EQ(model->subentityAsEntity({OdDb::kEdgeSubentType, 13}, entity), eInvalidIndex);

  ASSERT_EQ(solid->faceAsEntity({OdDb::kFaceSubentType, 1}, entity), eOk);
  ASSERT_TRUE(entity->isKindOf(OdDbRegion::desc()));
  OdGeExtents3d extents;
  ASSERT_EQ(entity->geometricExtents(extents), eOk);
  EXPECT_NEAR(extents.minPoint().z, 13, 1e-9);  // face 1 lies at z = C, moved up by 10
  // Index 1 exists both as a face and as an edge, so it is the type of the id that makes this
  // fail.
  EXPECT_EQ(solid->faceAsEntity({OdDb::kEdgeSubentType, 1}, entity), eInvalidInput);

  // Edge 9 runs from (-A, -B, C) to (-A, -B, -C).
  ASSERT_EQ(solid->edgeAsEntity({OdDb::kEdgeSubentType, 9}, entity), eOk);
  OdDbLinePtr line = OdDbLine::cast(entity.get());
  ASSERT_FALSE(line.isNull());
  // The half lengths A, B and C are 1, 2 and 3, and the solid was moved up by 10. The edge starts
  // at z = 3 + 10 = 13 and ends at z = -3 + 10 = 7.
  EXPECT_TRUE(line->startPointValue().isEqualTo(OdGePoint3d(-1, -2, 13)));
  EXPECT_TRUE(line->endPointValue().isEqualTo(OdGePoint3d(-1, -2, 7)));

  ASSERT_EQ(model->subentityAsEntity({OdDb::kVertexSubentType, 1}, entity), eOk);
  OdDbPointPtr point = OdDbPoint::cast(entity.get());
  ASSERT_FALSE(point.isNull());
  // Vertex 1 is the corner (A, -B, C), here (1, -2, 3), and takes the same move up by 10.
  EXPECT_TRUE(point->position().isEqualTo(OdGePoint3d(1, -2, 13)));

  // Through the entity's subentity query.
  OdDbFullSubentPath path;
  path.subentId = {OdDb::kEdgeSubentType, 1};
  EXPECT_TRUE(solid->subentityObject(path)->isKindOf(OdDbLine::desc()));
  OdGsMarkerArray markers;
  path.subentId = {OdDb::kEdgeSubentType, 2};
  ASSERT_EQ(solid->getGsMarkersAtSubentPath(path, markers), eOk);
  // Edge 2 gives 4 * 2 + 2 = 10, the same marker that the model itself gives for it.
  EXPECT_EQ(markers, (OdGsMarkerArray{10}));
}

TEST_F(SolidOperationsTest, ABodyColourOrMaterialGoesToEveryFaceAndEdgeAndIsDrawnAndSaved) {
  OdDb3dSolidPtr solid = box(2, 4, 6);
  OdModelerGeometryPtr model = solid->modelerObject();
  // The colour is kept on faces and edges, and a model without a body has none to take it.
  EXPECT_EQ(emptyModel()->setBodyColor(OdCmEntityColor()), eInvalidInput);
  OdCmEntityColor orange;
  orange.setRgbBytes(255, 128, 0);
  ASSERT_EQ(model->setBodyColor(orange), eOk);

  // Read back from what the model writes, as a save and a load would.
  OdMemoryStreamPtr stream = odCreateMemoryStream();
  ASSERT_EQ(model->writeToStream(stream.get(), kOdModelerSatKind, 0), eOk);
  // Writing leaves the stream's position at its end, so the read must first be taken back to the
  // start or it would find no data.
  stream->rewind();
  OdModelerGeometryPtr reread = emptyModel();
  ASSERT_EQ(reread->readFromStream(stream.get(), nullptr, 0), eOk);
  // The same checks run on the model in memory and on its reread copy, so a colour that is set but
  // not written, or written but not read, shows up in the second round.
  for (const OdModelerGeometryPtr& m : {model, reread}) {
    for (int face = 1; face <= 6; ++face) {
      OdCmEntityColor color;
      ASSERT_EQ(m->subentityColor({OdDb::kFaceSubentType, face}, color), eOk);
      EXPECT_EQ(color.color(), orange.color());
    }
    for (int edge = 1; edge <= 12; ++edge) {
      OdCmEntityColor color;
      ASSERT_EQ(m->subentityColor({OdDb::kEdgeSubentType, edge}, color), eOk);
      EXPECT_EQ(color.color(), orange.color());
    }
  }
  // An index colour replaces the true colour rather than standing beside it.
  OdCmEntityColor green;
  green.setColorIndex(3);
  ASSERT_EQ(model->setBodyColor(green), eOk);
  OdCmEntityColor color;
  ASSERT_EQ(model->subentityColor({OdDb::kEdgeSubentType, 5}, color), eOk);
  // Edge 5 had the true colour orange before. If the old colour were still attached beside the new
  // one, this could read back orange instead of index 3.
  EXPECT_EQ(color.colorIndex(), 3);
  // Orange is put back because the drawing check below looks for that colour in the log.
  ASSERT_EQ(model->setBodyColor(orange), eOk);

  // The edges are drawn in the body's colour.
  KxDrawLog log;
  KxRecordingWorldDraw draw(log);
  solid->drawInWorld(&draw);
  // Counts the log entries that set exactly this colour word. One is enough, because how often the
  // colour is set again while drawing is left open.
  int orangeAssigned = 0;
  for (const std::string& line : log.only({"assignTrueColor"}))
    if (line == "assignTrueColor " + KxDrawLog::hex(orange.color())) ++orangeAssigned;
  EXPECT_GE(orangeAssigned, 1);

  // A material handle for every face, also after a save.
  OdDbDatabasePtr db = m_host.newDatabase(true);
  // The id of layer 0 stands for a material here. Only its handle is compared after the reread, so
  // an object with a handle is all the test needs.
  const OdDbObjectId material = db->idOfLayerZero();
  ASSERT_EQ(model->setBodyMaterial(material), eOk);
  stream = odCreateMemoryStream();
  ASSERT_EQ(model->writeToStream(stream.get(), kOdModelerSatKind, 0), eOk);
  stream->rewind();
  // A new empty model is used for the reread, so a handle found in it can only have come from the
  // stream.
  reread = emptyModel();
  ASSERT_EQ(reread->readFromStream(stream.get(), nullptr, 0), eOk);
  for (int face = 1; face <= 6; ++face) {
    OdUInt64 handle = 0;
    ASSERT_EQ(reread->subentityMaterial({OdDb::kFaceSubentType, face}, handle), eOk);
    EXPECT_EQ(handle, OdUInt64(material.handle()));
  }
}

TEST_F(SolidOperationsTest, SubentityHistoryNumbersFacesThenEdgesThenVertices) {
  OdDb3dSolidPtr solid = box(2, 4, 6);
  auto* model = dynamic_cast<OdModelerGeometryNRImpl*>(solid->modelerObject());
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(dynamic_cast<OdModelerGeometryNRImpl*>(emptyModel().get())->addSubentityHistory(7),
            eInvalidInput);
  ASSERT_EQ(model->addSubentityHistory(7), eOk);
  // Read back from what the model writes: 6 faces, 12 edges, 8 vertices numbered 1 to 26.
  OdMemoryStreamPtr stream = odCreateMemoryStream();
  ASSERT_EQ(model->writeToStream(stream.get(), kOdModelerSatKind, 0), eOk);
  stream->rewind();
  OdModelerGeometryPtr reread = emptyModel();
  ASSERT_EQ(reread->readFromStream(stream.get(), nullptr, 0), eOk);
  ACIS::File& file = fileOf(reread);
  // Runs on across the three kinds instead of starting again at 1: faces take 1 to 6, edges 7 to
  // 18 and vertices 19 to 26.
  int expected = 1;
  // The kinds are 1 for faces, 2 for edges and 3 for vertices, in the order in which the numbers
  // are given out.
  for (int kind = 1; kind <= 3; ++kind) {
    const int count = kind == 1   ? file.faceCount()
                      : kind == 2 ? file.edgeCount()
                                  : file.vertexCount();
    for (int i = 1; i <= count; ++i, ++expected) {
      // The history must be the first attribute of the subentity. The box carries no colours or
      // materials, so nothing else is expected in front of it.
      ACIS::Attrib* attribute = file.subentity(kind, i)->firstAttribute();
      auto* history = dynamic_cast<ACIS::Adesksolidhistory_persubent*>(attribute);
      ASSERT_NE(history, nullptr) << kind << " " << i;
      ASSERT_EQ(history->entries().size(), 1u);
      // 7 is the value given to addSubentityHistory, followed by the subentity's running number.
      EXPECT_EQ(history->entries()[0], (std::array<std::int32_t, 3>{7, expected, 0}));
    }
  }
  // One past the last number. This also catches a reread model that reports too few subentities,
  // for which the loops above would run short and check less.
  EXPECT_EQ(expected, 27);
}

TEST_F(SolidOperationsTest, ASolidsHistoryTravelsInTheRoundTripXrecordOfOlderFiles) {
  OdDbDatabasePtr db = m_host.newDatabase(true);
  OdDb3dSolidPtr solid = box(1, 1, 1);
  {
    OdDbBlockTableRecordPtr space =
        OdDbBlockTableRecord::cast(db->idOfModelSpaceBlock().openObject(OdDb::kForWrite).get());
    // The solid has to be in the drawing to have a handle of its own, which the last part of this
    // test uses. The braces let go of the block, opened for write, before the solid is converted.
    space->appendOdDbEntity(solid.get());
  }
  // The test calls the save and load steps on the implementation directly, so no file has to be
  // written for each version.
  auto* impl = static_cast<OdDb3dSolidImpl*>(OdDbObjectImpl::getImpl(solid.get()));
  // Any object of the drawing stands for the history object here.
  const OdDbObjectId history = db->idOfLayerZero();
  // The xrecord is needed only where the file version has no field for the history id and
  // round-trip data is wanted. R2007 stores the id itself, so nothing is set aside for it.
  const struct {
    const char* what;
    int version;
    bool saveRoundTrip;
    bool kept;
  } cases[] = {
      {"R2000", OdDb::vAC15, true, true},
      {"R2004", OdDb::vAC18, true, true},
      {"R2000 without round-trip data", OdDb::vAC15, false, false},
      {"R2007, which files the id", OdDb::vAC21, true, false},
  };
  for (const auto& c : cases) {
    // Set afresh for each case, because the case before it cleared the id or left the restored
    // one.
    impl->m_historyId = history;
    impl->convertForSaveVersion(solid.get(), 0, c.version, c.saveRoundTrip);
    EXPECT_EQ(!OdDbRoundTrip::xrecordId(solid.get()).isNull(), c.kept) << c.what;
    // Read from a file of that version: no id in the fields, the xrecord gives it back.
    impl->m_historyId = OdDbObjectId();
    impl->restoreFromRoundTripXdata(solid.get(), nullptr, c.version);
    // In the R2007 case the result is null as well: a real file would supply the id in its fields,
    // and the test has just cleared that field.
    EXPECT_EQ(solid->historyId(), c.kept ? history : OdDbObjectId()) << c.what;
    // The xrecord is gone after the restore, so a later save starts without leftovers and the next
    // case's check for one is not misled.
    EXPECT_TRUE(OdDbRoundTrip::xrecordId(solid.get()).isNull()) << c.what;
  }
  // A chain naming another solid's handle gives nothing back, and is removed all the same.
  std::vector<OdResBufPtr> items = {
      OdResBuf::newRb(102, OdString(u"ACAD_SOLID_HIST")),
      OdResBuf::newRb(360, history),
      OdResBuf::newRb(102, OdString(u"ACAD_SOLID_HIST1")),
      OdResBuf::newRb(90, OdInt64(0)),
      OdResBuf::newRb(102, OdString(u"ACAD_SOLID_HIST2")),
      OdResBuf::newRb(90, OdInt64(OdUInt64(solid->selfId().handle()) + 1))};
  OdDbRoundTrip::appendItems(solid.get(), OdDbRoundTrip::fromList(items).get());
  impl->m_historyId = OdDbObjectId();
  // The chain holds a valid history id but names the solid's handle plus one. The restore must
  // therefore compare the handle before it takes the id, or a solid could pick up a history that
  // belongs to another.
  impl->restoreFromRoundTripXdata(solid.get(), nullptr, OdDb::vAC15);
  EXPECT_TRUE(solid->historyId().isNull());
  EXPECT_TRUE(OdDbRoundTrip::xrecordId(solid.get()).isNull());
}

TEST_F(SolidOperationsTest, TheSolidClassCarriesTheEmbeddedModelExtension) {
  OdDb3dSolidPtr solid = box(1, 1, 1);
  OdRxObjectPtr found = OdDb3dSolid::desc()->getX(OdDbEmbeddedASMEntPropsPE::desc());
  auto* extension = dynamic_cast<OdDbEmbeddedASMEntPropsPE*>(found.get());
  ASSERT_NE(extension, nullptr);
  // The extension is registered for the solid class alone, and a region class that had one would
  // show that it was attached to a shared base.
  EXPECT_TRUE(OdDbRegion::desc()->getX(OdDbEmbeddedASMEntPropsPE::desc()).isNull());
  auto* impl = static_cast<OdDbModelerGeometryImpl*>(OdDbObjectImpl::getImpl(solid.get()));
  EXPECT_FALSE(impl->asmEmbedded());
  // The extension belongs to the class and not to one solid, so the flag must be stored in the
  // entity passed in. The checks before and after read it from this solid's implementation.
  extension->setEmbedded(solid.get(), true);
  EXPECT_TRUE(impl->asmEmbedded());
  // A null entity must be ignored. There is no result to check, so the call passes by returning.
  extension->setEmbedded(nullptr, false);
}

TEST_F(SolidOperationsTest, SeveralModelsWriteAsOneModelOfSeveralBodies) {
  OdDb3dSolidPtr first = box(1, 2, 3);
  OdDb3dSolidPtr second = OdDb3dSolid::createObject();
  second->setModelerObject(emptyModel());
  ASSERT_EQ(second->createSphere(2), eOk);
  OdMemoryStreamPtr stream = odCreateMemoryStream();
  EXPECT_EQ(creator()->writeModelersToStream({}, nullptr, 0, 0), eInvalidInput);
  // The null model sits between two good ones and the call still answers eOk, so a short result is
  // not reported as an error. Callers must leave null entries out if they want the models that
  // follow.
  ASSERT_EQ(creator()->writeModelersToStream(
                {first->modelerObject(), OdModelerGeometryPtr(), second->modelerObject()},
                stream.get(), kOdModelerSatKind, 0),
            eOk);
  stream->rewind();
  std::vector<std::unique_ptr<ACIS::File>> bodies;
  ASSERT_TRUE(ACIS::File::readBodies(stream.get(), nullptr, false, bodies));
  // The walk stops at the null entry: the box alone.
  ASSERT_EQ(bodies.size(), 1u);

  // Entities: their colours go onto their bodies as RGB.
  OdCmColor red;
  red.setColorIndex(1);
  first->setColor(red);
  OdCmColor blue;
  // The top byte of the word says that the colour is RGB, and the lower three bytes are red, green
  // and blue. 200 fills the blue byte alone and reads back below as 0x0000C8.
  blue.setColor((OdUInt32(OdCmEntityColor::kByColor) << 24) | 200);
  second->setColor(blue);
  stream = odCreateMemoryStream();
  // The line has no model, yet here it is passed over and the sphere after it is still written.
  // This differs from the list of models above, where a null entry ends the walk.
  ASSERT_EQ(
      creator()->writeEntitiesToStream({first, OdDbEntityPtr(OdDbLine::createObject()), second},
                                       stream.get(), kOdModelerSatKind, 0),
      eOk);
  stream->rewind();
  bodies.clear();
  ASSERT_TRUE(ACIS::File::readBodies(stream.get(), nullptr, false, bodies));
  ASSERT_EQ(bodies.size(), 2u);
  // The six faces of the box and the single face of the sphere tell the bodies apart, which shows
  // that they keep the order of the entities.
  EXPECT_EQ(bodies[0]->faceCount(), 6);
  EXPECT_EQ(bodies[1]->faceCount(), 1);
  std::uint32_t word = 0;
  ASSERT_TRUE(dynamic_cast<ACIS::Face*>(bodies[0]->subentity(1, 1))->getTrueColor(word));
  // The mask drops the top byte, leaving red, green and blue. Colour index 1 is red, so it becomes
  // 0xFF0000.
  EXPECT_EQ(word & 0xFFFFFF, 0xFF0000u);
  ASSERT_TRUE(dynamic_cast<ACIS::Face*>(bodies[1]->subentity(1, 1))->getTrueColor(word));
  EXPECT_EQ(word & 0xFFFFFF, 0x0000C8u);
}

TEST_F(SolidOperationsTest, ASectionWithoutPlaneOperationsGivesItsAnswersAndTheSide) {
  OdDb3dSolidPtr solid = box(2, 2, 2);
  OdModelerGeometryPtr model = solid->modelerObject();
  // A plane section along x at y = y0: the box lies behind it or in front of it.
  const auto section = [](double y0) {
    return OdDbSection::createFromVertices({{-5, y0, 0}, {5, y0, 0}}, OdGeVector3d::kZAxis);
  };
  const struct {
    const char* what;
    double y0;
    // A set of bits. The cases use 4 for the background and 8 for the foreground, and the calls
    // further on show that 1 asks for boundaries and 2 for fills.
    OdUInt32 wanted;
    bool forcedCut;
    OdResult result;
    bool cut;
  } cases[] = {
      {"background wanted", 3, 4, false, eNotImplementedYet, false},
      {"foreground wanted", 3, 8, false, eNotImplementedYet, false},
      {"neither, box on one side", 3, 1, false, eOk, true},
      {"neither, box on the other side", -3, 1, false, eOk, false},
      {"cut forced, nothing wanted", -3, 0, true, eOk, false},
  };
  for (const auto& c : cases) {
    OdDbSectionPtr plane = section(c.y0);
    ASSERT_EQ(plane->stateValue(), 1);  // a plane
    OdModelerSectionContext context;
    context.section = plane.get();
    context.wanted = c.wanted;
    context.forcedCut = c.forcedCut;
    bool cut = false;
    // The request only points to the context, the solid and the answer, so all three must outlive
    // the call. The pointer to the answer may be null when the side is of no interest.
    OdModelerSectionRequest request{&context, solid.get(), &cut};
    EXPECT_EQ(model->generateSectionGeometry(request), c.result) << c.what;
    // The side test is the only answer; it and the viewing direction must agree both ways.
    if (c.result == eOk && c.y0 < 0) {
      // The box spans y -1..1, so sections at -3 and 3 have it on opposite sides and must give
      // opposite answers. The same context is used again with only its section changed.
      bool other = false;
      OdDbSectionPtr opposite = section(-c.y0);
      context.section = opposite.get();
      OdModelerSectionRequest back{&context, solid.get(), &other};
      ASSERT_EQ(model->generateSectionGeometry(back), eOk);
      EXPECT_NE(other, cut) << c.what;
    } else {
      // Where the call ends with eNotImplementedYet, the expected false is the value cut was given
      // beforehand, so a refused request must leave it alone.
      EXPECT_EQ(cut, c.cut) << c.what;
    }
    EXPECT_TRUE(context.foreground.empty() && context.background.empty()) << c.what;
  }
  // Entities collected from a cut become boundaries: a region gives its lines.
  OdRxObjectPtrArray faces;
  ASSERT_EQ(solid->explode(faces), eOk);
  OdDbSectionPtr plane = section(3);
  OdModelerSectionContext context;
  context.section = plane.get();
  context.wanted = 1;
  // The collected entities are input and have to be in the context before the call. With only bit
  // 1 wanted, the rectangular face is broken up into its outline of four lines and no fill is
  // made.
  context.intersections.push_back(faces[0]);
  ASSERT_EQ(model->generateSectionGeometry({&context, solid.get(), nullptr}), eOk);
  ASSERT_EQ(context.boundaries.size(), 4u);
  for (const OdRxObjectPtr& piece : context.boundaries)
    EXPECT_TRUE(piece->isKindOf(OdDbLine::desc()));
}

TEST_F(SolidOperationsTest, CollectedRegionsGetFillHatchesInTheirPlanes) {
  // The six faces of a box of 2 centred on the origin, a disc of radius 1 at z = 2 and a
  // cylinder's side, which is not planar and gets none.
  OdDb3dSolidPtr solid = box(2, 2, 2);
  OdRxObjectPtrArray collected;
  ASSERT_EQ(solid->explode(collected), eOk);
  ASSERT_EQ(collected.size(), 6u);
  OdDbCirclePtr circle = OdDbCircle::createObject();
  circle->setCenterPoint({0, 0, 2});
  circle->setRadiusValue(1);
  OdRxObjectPtrArray rim;
  // A circle closes on itself, so it alone is enough to bound a region.
  rim.push_back(circle);
  std::vector<OdModelerGeometryPtr> discs;
  ASSERT_EQ(creator()->createRegionsFromCurves(rim, discs), eOk);
  OdDbRegionPtr disc = OdDbRegion::createObject();
  disc->setModelerObject(discs.front());
  collected.push_back(disc);
  OdDbExtrudedSurfacePtr side = OdDbExtrudedSurface::createObject();
  ASSERT_EQ(side->createExtrudedSurface(circle.get(), {0, 0, 3}, OdDbSweepOptions()), eOk);
  // The side must be collected last. It gets no hatch, and with it at the end fill k still belongs
  // to collected entity k for the first seven, which the loop below relies on.
  collected.push_back(side);

  OdDbDatabasePtr db = m_host.newDatabase();
  OdDbSectionSettingsPtr settings = OdDbSectionSettings::createObject();
  OdDbSectionPtr plane =
      OdDbSection::createFromVertices({{-5, 3, 0}, {5, 3, 0}}, OdGeVector3d::kZAxis);
  OdModelerSectionContext context;
  context.section = plane.get();
  context.settings = settings.get();
  // Only fills are asked for, which is why the boundaries must stay empty even though the same
  // regions could give them.
  context.wanted = 2;
  context.intersections = collected;
  ASSERT_EQ(solid->modelerObject()->generateSectionGeometry({&context, solid.get(), nullptr}), eOk);
  EXPECT_TRUE(context.boundaries.empty());
  // Eight entities were collected: six box faces, the disc and the cylinder's side. The side is
  // left out without turning the whole call into a failure.
  ASSERT_EQ(context.fills.size(), 7u);
  OdInt32 patternType = 0;
  OdString patternName;
  // Whether a pattern is set depends on the settings, so its name is compared further down only if
  // there is one.
  const bool patterned = settings->hatchPattern(context.sectionType, 2, patternType, patternName);
  for (std::size_t k = 0; k < context.fills.size(); ++k) {
    SCOPED_TRACE(k);
    const OdDbHatchPtr hatch = OdDbHatch::cast(context.fills[k].get());
    ASSERT_FALSE(hatch.isNull());
    double area = 0;
    ASSERT_EQ(hatch->area(area), eOk);
    // The first six fills are 2 by 2 squares with area 4, and the seventh is the disc with area pi
    // * 1 * 1.
    EXPECT_NEAR(area, k < 6 ? 4.0 : OdaPI, 1e-6);
    // The hatch lies in its face's plane: through the face's middle, across its normal.
    OdGeExtents3d extents;
    ASSERT_EQ(OdDbEntity::cast(collected[k].get())->geometricExtents(extents), eOk);
    // For a flat square or disc the middle of its extents is its centre, which lies in its plane:
    // (1, 0, 0) for one box face, (0, 0, 2) for the disc.
    const OdGePoint3d middle = extents.minPoint() + (extents.maxPoint() - extents.minPoint()) / 2;
    OdGePlane hatchPlane;
    ASSERT_EQ(hatch->planeOf(hatchPlane), eOk);
    EXPECT_NEAR(hatchPlane.signedDistanceTo(middle), 0.0, 1e-9);
    // The direction from the origin to the middle serves as the face's normal. That works only
    // because the box is centred on the origin and the disc lies on the z axis; moving either
    // would break this check. The absolute value accepts a normal pointing either way.
    EXPECT_NEAR(std::fabs(hatchPlane.normal().dotProduct(middle.asVector().normal())), 1.0, 1e-9);
    EXPECT_EQ(hatch->colorIndex(), settings->color(context.sectionType, 2).colorIndex());
    if (patterned) {
      EXPECT_EQ(hatch->hatchImpl()->m_patternName.iCompare(patternName), 0);
    }
  }
}

TEST_F(SolidOperationsTest, APlaneSurfaceMadeFromARegionIsTheRegionsFaceAndExplodesBack) {
  const OdGePoint3d corners[] = {{0, 0, 1}, {4, 0, 1}, {4, 3, 1}, {0, 3, 1}};
  OdRxObjectPtrArray curves;
  for (int i = 0; i < 4; ++i) curves.push_back(lineFrom(corners[i], corners[(i + 1) % 4]));
  std::vector<OdModelerGeometryPtr> regions;
  ASSERT_EQ(creator()->createRegionsFromCurves(curves, regions), eOk);
  OdDbRegionPtr region = OdDbRegion::createObject();
  region->setModelerObject(regions.front());
  OdDbPlaneSurfacePtr surface = OdDbPlaneSurface::createObject();
  // Both a null region and a region that has no model are refused. The same surface object is then
  // used for the real call, so a refusal must leave it usable.
  EXPECT_EQ(surface->createFromRegion(nullptr), eInvalidInput);
  EXPECT_EQ(surface->createFromRegion(OdDbRegion::createObject().get()), eInvalidInput);
  ASSERT_EQ(surface->createFromRegion(region.get()), eOk);
  OdGeExtents3d extents;
  ASSERT_EQ(surface->geometricExtents(extents), eOk);
  EXPECT_TRUE(extents.minPoint().isEqualTo(corners[0]));
  EXPECT_TRUE(extents.maxPoint().isEqualTo(corners[2]));
  OdGePlane plane;
  ASSERT_EQ(surface->planeOf(plane), eOk);
  // Parallel holds for both +z and -z, so the side the surface faces is left open.
  EXPECT_TRUE(plane.normal().isParallelTo(OdGeVector3d::kZAxis));
  // The copy is the surface's own: moving the region leaves it.
  ASSERT_EQ(region->transformBy(OdGeMatrix3d::translation(OdGeVector3d(9, 9, 9))), eOk);
  // The region now starts at (9, 9, 10). If the surface shared its model, its lower corner would
  // have moved along from (0, 0, 1).
  ASSERT_EQ(surface->geometricExtents(extents), eOk);
  EXPECT_TRUE(extents.minPoint().isEqualTo(corners[0]));
  OdRxObjectPtrArray pieces;
  ASSERT_EQ(surface->explode(pieces), eOk);
  ASSERT_EQ(pieces.size(), 1u);
  ASSERT_TRUE(pieces[0]->isKindOf(OdDbRegion::desc()));
  OdGeExtents3d pieceExtents;
  ASSERT_EQ(OdDbRegion::cast(pieces[0].get())->geometricExtents(pieceExtents), eOk);
  EXPECT_TRUE(pieceExtents.maxPoint().isEqualTo(corners[2]));
}

// The solids, regions and bodies of a drawing, in handle order.
std::vector<OdDbEntityPtr> modelerEntities(OdDbDatabase* db, OdRxClass* only = nullptr) {
  std::vector<OdDbEntityPtr> found;
  // Tries each handle below the next free one, so entities in blocks are found as well as those in
  // model space. The order is repeatable, which lets callers pair the results by index.
  for (OdUInt64 handle = 1; handle < db->nextFreeHandle(); ++handle) {
    const OdDbObjectId id = db->getOdDbObjectId(handle);
    // Not every handle has an object behind it, and many that do are tables, styles or other
    // objects that are not entities. Both kinds are passed over.
    if (id.isNull()) continue;
    OdDbEntityPtr entity = OdDbEntity::cast(id.openObject(OdDb::kForRead).get());
    if (entity.isNull()) continue;
    // The conditional binds more loosely than the or operators, so without a class given the whole
    // chain of three tests applies.
    if (only ? entity->isKindOf(only)
             : entity->isKindOf(OdDb3dSolid::desc()) || entity->isKindOf(OdDbRegion::desc()) ||
                   entity->isKindOf(OdDbBody::desc()))
      found.push_back(entity);
  }
  return found;
}

TEST_F(SolidOperationsTest, CorpusSolidsExplodeIntoOneEntityPerFaceInsideTheSolid) {
  if (!kxtest::haveCorpus()) GTEST_SKIP() << kxtest::noCorpusMessage();
  const struct {
    const char* drawing;
    std::size_t solids;
  } cases[] = {{"2000/TS1.dwg", 1}, {"2007/ATMOS-DC22S.dwg", 58}};
  for (const auto& c : cases) {
    OdDbDatabasePtr db = readCorpus(c.drawing);
    ASSERT_FALSE(db.isNull()) << c.drawing;
    const std::vector<OdDbEntityPtr> solids = modelerEntities(db.get(), OdDb3dSolid::desc());
    ASSERT_EQ(solids.size(), c.solids) << c.drawing;
    for (const OdDbEntityPtr& solid : solids) {
      OdGeExtents3d whole;
      ASSERT_EQ(solid->geometricExtents(whole), eOk);
      const double size = whole.maxPoint().distanceTo(whole.minPoint());
      OdRxObjectPtrArray pieces;
      ASSERT_EQ(solid->explode(pieces), eOk) << c.drawing;
      // One piece is expected for each face, whatever its shape. A face that could not be turned
      // into an entity would show as a smaller count.
      EXPECT_EQ(int(pieces.size()), fileOf(modelOf(solid.get())).faceCount()) << c.drawing;
      for (const OdRxObjectPtr& piece : pieces) {
        auto* entity = dynamic_cast<OdDbEntity*>(piece.get());
        ASSERT_NE(entity, nullptr);
        // The pieces take the solid's layer and colour.
        EXPECT_EQ(entity->layerId(), solid->layerId());
        OdGeExtents3d extents;
        ASSERT_EQ(entity->geometricExtents(extents), eOk) << entity->isA()->name().toUtf8();
        // The bound grows with the solid's diagonal, so large and small solids are held to the
        // same relative accuracy.
        EXPECT_TRUE(inside(extents, whole, 1e-6 * size)) << c.drawing;
      }
    }
  }
  // TS1's box: six square regions; its region: four lines.
  OdDbDatabasePtr db = readCorpus("2000/TS1.dwg");
  OdRxObjectPtrArray pieces;
  ASSERT_EQ(modelerEntities(db.get(), OdDb3dSolid::desc()).front()->explode(pieces), eOk);
  for (const OdRxObjectPtr& piece : pieces) EXPECT_TRUE(piece->isKindOf(OdDbRegion::desc()));
  // Emptied before it is used again, so the count of 4 below cannot include the box's six regions.
  pieces.clear();
  const OdDbEntityPtr region = modelerEntities(db.get(), OdDbRegion::desc()).front();
  ASSERT_EQ(region->explode(pieces), eOk);
  ASSERT_EQ(pieces.size(), 4u);
  for (const OdRxObjectPtr& piece : pieces) EXPECT_TRUE(piece->isKindOf(OdDbLine::desc()));
  // A plane surface made from the region covers its square.
  OdDbPlaneSurfacePtr surface = OdDbPlaneSurface::createObject();
  ASSERT_EQ(surface->createFromRegion(OdDbRegion::cast(region.get()).get()), eOk);
  OdGeExtents3d square, covered;
  ASSERT_EQ(region->geometricExtents(square), eOk);
  ASSERT_EQ(surface->geometricExtents(covered), eOk);
  EXPECT_TRUE(covered.minPoint().isEqualTo(square.minPoint()));
  EXPECT_TRUE(covered.maxPoint().isEqualTo(square.maxPoint()));
}

// The faces and edges of every body of the stream as ezdxf's ACIS reader counts them; none when
// the system's python has no ezdxf.
std::optional<std::vector<std::pair<int, int>>> countedByPeer(OdMemoryStream& stream) {
  // The process id in the name keeps test processes that run side by side from overwriting each
  // other's file.
  const fs::path file =
      fs::temp_directory_path() / ("kx_bodies_" + std::to_string(::getpid()) + ".sat");
  {
    std::string bytes(std::size_t(stream.length()), '\0');
    // The caller hands over the stream as the writer left it, positioned at the end, and getBytes
    // reads from the current position.
    stream.rewind();
    stream.getBytes(bytes.data(), OdUInt32(bytes.size()));
    // The unnamed stream is closed at the end of this statement, so the whole text is in the file
    // before the script is started.
    std::ofstream(file, std::ios::binary) << bytes;
  }
  const std::string command = "/usr/bin/python3 '" KX_TEST_DATA_DIR "/count_acis_bodies.py' '" +
                              file.string() + "' 2>/dev/null";
  std::vector<std::pair<int, int>> counts;
  int status = -1;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    int faces = 0, edges = 0;
    while (std::fscanf(pipe, "%d %d", &faces, &edges) == 2) counts.emplace_back(faces, edges);
    // The loop above reads pairs, one for each body, until the output ends or stops matching.
    // Closing the pipe then waits for the script and gives its exit status, after which the file
    // can be removed.
    status = ::pclose(pipe);
  }
  fs::remove(file);
  // 127 is the shell's status for a command it cannot find, here python3, and 77 is taken as the
  // script saying that ezdxf is missing. With other statuses the counts are returned, even if
  // empty, so a script that breaks down fails the comparison instead of passing as not available.
  if (WIFEXITED(status) && (WEXITSTATUS(status) == 77 || WEXITSTATUS(status) == 127))
    return std::nullopt;
  return counts;
}

TEST_F(SolidOperationsTest, CorpusModelsWrittenAsOneStreamReadBackBodyByBody) {
  if (!kxtest::haveCorpus()) GTEST_SKIP() << kxtest::noCorpusMessage();
  OdDbDatabasePtr db = readCorpus("2007/ATMOS-DC22S.dwg");
  ASSERT_FALSE(db.isNull());
  std::vector<OdModelerGeometryPtr> models;
  std::vector<std::pair<int, int>> counts;
  for (const OdDbEntityPtr& entity : modelerEntities(db.get())) {
    models.push_back(modelOf(entity.get()));
    models.back()->classifyBody();  // the holder gives way to the model
    // The entity is asked again because classifyBody can put a different object in the place of
    // the first one. fileOf needs the real model, and the pointer taken before would still lead to
    // the holder.
    models.back() = modelOf(entity.get());
    counts.emplace_back(fileOf(models.back()).faceCount(), fileOf(models.back()).edgeCount());
  }
  // The same number as the solids found in this drawing by class in the explode test, so the wider
  // search adds no regions or bodies here.
  ASSERT_EQ(models.size(), 58u);
  // The same models go through the text form and the binary form, and both must bring back the
  // counts taken before writing.
  for (const OdUInt32 kind : {kOdModelerSatKind, kOdModelerSabKind}) {
    OdMemoryStreamPtr stream = odCreateMemoryStream();
    ASSERT_EQ(creator()->writeModelersToStream(models, stream.get(), kind, 0), eOk);
    stream->rewind();
    std::vector<OdModelerGeometryPtr> bodies;
    ASSERT_EQ(creator()->readBodiesFromStream(bodies, stream.get(), 0), eOk);
    ASSERT_EQ(bodies.size(), 58u);
    for (std::size_t i = 0; i < bodies.size(); ++i) {
      // Compared index by index, so bodies that come back complete but in another order fail as
      // well.
      EXPECT_EQ(fileOf(bodies[i]).faceCount(), counts[i].first) << i;
      EXPECT_EQ(fileOf(bodies[i]).edgeCount(), counts[i].second) << i;
    }
  }
  // The peer reads SAT text of the standard form in the layout of version 700 (before the
  // vertices' end index).
  OdMemoryStreamPtr stream = odCreateMemoryStream();
  // The version is combined into the same word as the kind, so the low digits 700 choose the
  // layout while the kind still says text.
  ASSERT_EQ(creator()->writeModelersToStream(models, stream.get(), kOdModelerSatKind | 700, 1),
            eOk);
  const auto peer = countedByPeer(*stream);
  // Without the peer there is nothing to compare with and the test rests on the reads above. With
  // it, the vectors must match in length, order and each pair of counts.
  if (peer) {
    EXPECT_EQ(*peer, counts) << "as ezdxf's ACIS reader reads them";
  }
}

}  // namespace
