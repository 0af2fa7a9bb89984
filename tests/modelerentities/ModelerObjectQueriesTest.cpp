// The modeler object's queries over its model: the B-rep view and B-rep entities bound by a
// subentity path, the faces' double-sided flag, the render cache switch, the single-face NURBS
// queries and the boolean that no modeler here computes.
#include <gtest/gtest.h>
#include <string>
#include "ModelerTestSupport.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "modeler/entities/OdDb3dSolid.h"
#include "modeler/entities/OdModelerGeometryImpl.h"
#include "modeler/entities/OdModelerGeometryOnDemand.h"
#include "modeler/entities/OdModelerInitInfo.h"
#include "modeler/model/topology/AcisTopology.h"
#include "modeler/render/OdBrEdge.h"
#include "modeler/render/OdBrFace.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdMemoryStream.h"

namespace {

const char* const kHeader =
    "700 0 1 0 \r\n@33 Zozo Zivoro Duvuzori ACIS Builder @12 ACIS 7.00 NT @24 Mon Dec 28 08:00:00 "
    "2026 \r\n1 9.9999999999999995e-07 1e-10 \r\n";

// One face on the surface record given, bounded by a square of four straight edges.
std::string oneFaceBody(const std::string& surfaceRecord) {
  // References such as $4 count records from zero in the order written: body 0, lump 1, shell 2,
  // face 3, loop 4, surface 5, coedges 6 to 9, edges 10 to 13, vertices 14 to 17, curves 18 to 21,
  // points 22 to 25. The surface given must therefore be exactly one record; a second one would
  // shift every later reference. Edge 10, for example, runs from vertex 14 at parameter 0 to
  // vertex 15 at parameter 10.
  return std::string(kHeader) +
         "body $-1 -1 $-1 $1 $-1 $-1 #\r\n"
         "lump $-1 -1 $-1 $-1 $2 $0 #\r\n"
         "shell $-1 -1 $-1 $-1 $-1 $3 $-1 $1 #\r\n"
         "face $-1 -1 $-1 $-1 $4 $2 $-1 $5 forward double out #\r\n"
         "loop $-1 -1 $-1 $-1 $6 $3 #\r\n" +
         surfaceRecord +
         "coedge $-1 -1 $-1 $7 $9 $-1 $10 forward $4 $-1 #\r\n"
         "coedge $-1 -1 $-1 $8 $6 $-1 $11 forward $4 $-1 #\r\n"
         "coedge $-1 -1 $-1 $9 $7 $-1 $12 forward $4 $-1 #\r\n"
         "coedge $-1 -1 $-1 $6 $8 $-1 $13 forward $4 $-1 #\r\n"
         "edge $-1 -1 $-1 $14 0 $15 10 $6 $18 forward @7 unknown #\r\n"
         "edge $-1 -1 $-1 $15 0 $16 10 $7 $19 forward @7 unknown #\r\n"
         "edge $-1 -1 $-1 $16 0 $17 10 $8 $20 forward @7 unknown #\r\n"
         "edge $-1 -1 $-1 $17 0 $14 10 $9 $21 forward @7 unknown #\r\n"
         "vertex $-1 -1 $-1 $10 $22 #\r\n"
         "vertex $-1 -1 $-1 $11 $23 #\r\n"
         "vertex $-1 -1 $-1 $12 $24 #\r\n"
         "vertex $-1 -1 $-1 $13 $25 #\r\n"
         "straight-curve $-1 -1 $-1 0 0 0 1 0 0 I I #\r\n"
         "straight-curve $-1 -1 $-1 10 0 0 0 1 0 I I #\r\n"
         "straight-curve $-1 -1 $-1 10 10 0 -1 0 0 I I #\r\n"
         "straight-curve $-1 -1 $-1 0 10 0 0 -1 0 I I #\r\n"
         "point $-1 -1 $-1 0 0 0 #\r\n"
         "point $-1 -1 $-1 10 0 0 #\r\n"
         "point $-1 -1 $-1 10 10 0 #\r\n"
         "point $-1 -1 $-1 0 10 0 #\r\n"
         "End-of-ACIS-data \r\n";
}

// The plane passes through the origin with its normal along +Z, so the square of edges at z = 0
// lies in it.
const char* const kPlane = "plane-surface $-1 -1 $-1 0 0 0 0 0 1 1 0 0 forward_v I I I I #\r\n";
// A bilinear patch 0 <= u, v <= 1 over the points (u·2, v·3, u·v), three control points in u
// (the data lists them u fastest).
const char* const kSpline =
    "spline-surface $-1 -1 $-1 forward { exactsur full nubs 1 1 open open none none 3 2\r\n"
    " 0 1 0.5 1 1 1\r\n"
    " 0 1 1 1\r\n"
    " 0 0 0\r\n"
    " 1 0 0\r\n"
    " 2 0 0\r\n"
    " 0 3 0\r\n"
    " 1 3 0.5\r\n"
    " 2 3 1\r\n"
    " 0\r\n"
    " 0 0 0\r\n"
    " 0 0 0\r\n"
    " F 0 F 1 F 0 F 1 } I I I I #\r\n";

class ModelerObjectQueriesTest : public ModelerTest {
 protected:
  // A modeler object of the module holding the model the text gives.
  OdModelerGeometryPtr modelerOf(const std::string& text) {
    // The creator class has to be available, so this works only after the fixture's SetUp has
    // loaded the modules.
    OdRxClassPtr cls = odModelerCreatorClass();
    EXPECT_FALSE(cls.isNull());
    OdRxObjectPtr made = cls->create();
    OdModelerGeometryPtr modeler =
        dynamic_cast<OdModelerGeometryCreator*>(made.get())->createModelerObject();
    auto stream = OdFlatMemStream::createNew(text.data(), text.size());
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value. A failed read is reported, but the modeler still goes back to the caller.
    EXPECT_EQ(eOk, modeler->readFromStream(stream.get(), nullptr, 1));
    return modeler;
  }
  // The box replaces the single face read first: the tests find six faces and twelve edges here,
  // and face 7 is refused.
  OdModelerGeometryPtr box() {
    OdModelerGeometryPtr modeler = modelerOf(oneFaceBody(kPlane));
    modeler->buildBoxSolid(1, 2, 3);
    return modeler;
  }
};

// The path names a solid in a database, while the faces and edges come from the modeler asked. The
// solid is given no model of its own, and face 6 of the box is still found.
TEST_F(ModelerObjectQueriesTest, BrepEntitiesAreBoundBySubentityPaths) {
  OdModelerGeometryPtr modeler = box();
  OdBrBrep brep;
  EXPECT_TRUE(modeler->getBrep(brep));
  EXPECT_FALSE(brep.isNull());

  OdDbDatabasePtr db = m_host.newDatabase(true, 0);
  OdDb3dSolidPtr solid = OdDb3dSolid::createObject();
  OdDbBlockTableRecordPtr space =
      OdDbBlockTableRecord::cast(db->idOfModelSpaceBlock().openObject(OdDb::kForWrite).get());
  space->appendOdDbEntity(solid.get());
  // The id is taken while the solid is at hand; after the release the solid is reached only
  // through the id in the paths.
  const OdDbObjectId solidId = solid->selfId();
  solid.release();
  // Type 1 selects faces and type 2 edges. The index counts from 1 within its type, so the box has
  // (1, 1) to (1, 6) and (2, 1) to (2, 12).
  const auto path = [&](int type, int index) {
    OdSubentityPath p;
    p.objectIds = {solidId.stub()};
    p.type = type;
    p.index = index;
    return p;
  };

  OdBrFace face;
  OdBrLoop loop;
  OdBrEdge edge;
  // The target is a pointer because several rows aim at the same entity, and the last successful
  // binding is looked at after the loop.
  struct Case {
    OdBrEntity* target;
    OdSubentityPath path;
    OdResult expected;
  };
  // Each refusal has one cause: a loop cannot be bound at all, an empty path has no object id, and
  // the path's type must suit the target. Index 0 and an index past the end give different codes,
  // eInvalidIndex for 0 and eInvalidInput for 7. The last two rows bind the highest face and edge
  // of the box.
  const Case cases[] = {
      {&loop, path(1, 1), eNotApplicable},
      {&face, OdSubentityPath(), eNullObjectId},
      {&face, path(2, 3), eWrongSubentityType},
      {&face, path(1, 0), eInvalidIndex},
      {&brep, path(1, 1), eWrongSubentityType},
      {&face, path(1, 7), eInvalidInput},
      {&face, path(1, 6), eOk},
      {&edge, path(2, 12), eOk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.path.type << "," << c.path.index);
    EXPECT_EQ(c.expected, modeler->initBrEntityFromSubentPath(*c.target, c.path));
  }
  // Row (1, 6) is the only one that binds the face, so the path read back must be that one. A
  // further row binding the face would change the numbers expected here.
  OdSubentityPath back;
  ASSERT_EQ(odbrOK, face.getSubentPath(back));
  EXPECT_EQ(1, back.type);
  EXPECT_EQ(6, back.index);

  // An id that opens nothing.
  OdSubentityPath stale = path(1, 1);
  // A handle beyond the next free one belongs to no object, so the path carries an id, unlike the
  // empty path above, but nothing can be opened through it.
  stale.objectIds = {db->getOdDbObjectId(db->nextFreeHandle() + 100).stub()};
  EXPECT_EQ(eInvalidInput, modeler->initBrEntityFromSubentPath(face, stale));
}

TEST_F(ModelerObjectQueriesTest, FacesDoubleSidedRenderCacheAndBoolean) {
  OdModelerGeometryPtr modeler = box();
  // The file and the cache switch are reached through the implementation class. The raw pointer
  // stays valid while modeler holds the object, also after clear() has emptied it.
  auto* real = dynamic_cast<OdModelerGeometryImpl*>(modeler.get());
  ASSERT_TRUE(real);
  EXPECT_EQ(eOk, modeler->setAllFacesDoubleSided(true));
  // Subentities count from 1, so the loop includes faceCount() itself. Type 1 asks for faces,
  // which is what makes the static cast right.
  for (int i = 1; i <= real->file()->faceCount(); ++i)
    EXPECT_TRUE(static_cast<ACIS::Face*>(real->file()->subentity(1, i))->isDoubleSided());

  // Clearing the caches keeps caching on.
  EXPECT_FALSE(real->isRenderCacheEnabled());
  real->enableRenderCache();
  real->clearCaches();
  EXPECT_TRUE(real->isRenderCacheEnabled());
  real->disableRenderCache(true);
  EXPECT_FALSE(real->isRenderCacheEnabled());

  EXPECT_EQ(eNotImplementedYet, modeler->booleanOperation(0, box()));
  // From here the object lives on without file or body. Having no faces to set is reported as a
  // failure, not passed over as a success.
  EXPECT_EQ(eOk, modeler->clear());
  EXPECT_EQ(eGeneralModelingFailure, modeler->setAllFacesDoubleSided(false));
  EXPECT_EQ(1, real->hasNoFile());
  EXPECT_EQ(1, real->hasNoBody());
}

// When one side is empty the result follows without any computing: operation 0 keeps the model
// there is, 2 keeps only the first solid's, and 1 leaves nothing. Two models need a real boolean,
// which gives eNotImplementedYet and leaves both as they were.
TEST_F(ModelerObjectQueriesTest, BooleansWithAnEmptySideAndBetweenTwoModels) {
  OdDbDatabasePtr db = m_host.newDatabase(true, 0);
  OdDbBlockTableRecordPtr space =
      OdDbBlockTableRecord::cast(db->idOfModelSpaceBlock().openObject(OdDb::kForWrite).get());
  const auto solid = [&](bool withModel) {
    OdDb3dSolidPtr made = OdDb3dSolid::createObject();
    space->appendOdDbEntity(made.get());
    if (withModel) made->setModelerObject(box());
    return made;
  };
  // Asks the implementation whether a modeler object is held, so that the check itself does not go
  // through modelerObject().
  const auto holds = [](OdDb3dSolid* s) {
    return static_cast<OdDb3dSolidImpl*>(OdDbObjectImpl::getImpl(s))->hasModeler();
  };
  struct Case {
    bool mine, others;
    int operation;
    OdResult expected;
    bool mineAfter, othersAfter;
  };
  // In the rows that succeed the other solid ends up without a model, even where its model was not
  // used; in the rows that fail both solids keep theirs. Operation 3 is refused as invalid
  // although both models are there.
  const Case cases[] = {
      {true, true, 3, eInvalidInput, true, true},
      {true, false, 1, eOk, false, false},
      {true, false, 0, eOk, true, false},
      {true, false, 2, eOk, true, false},
      {false, true, 0, eOk, true, false},
      {false, true, 2, eOk, false, false},
      {true, true, 0, eNotImplementedYet, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mine << c.others << c.operation);
    OdDb3dSolidPtr mine = solid(c.mine);
    OdDb3dSolidPtr others = solid(c.others);
    // Taken before the operation, because the other solid may have given its model up afterwards.
    // The counted reference also keeps the object alive, so the address compared below cannot have
    // been reused.
    OdModelerGeometryPtr theirs =
        c.others ? OdModelerGeometryPtr(others->modelerObject()) : nullptr;
    const OdUInt32 before = mine->modelerChangeCount();
    EXPECT_EQ(c.expected, mine->booleanOper(c.operation, others.get()));
    EXPECT_EQ(c.mineAfter, holds(mine.get()));
    EXPECT_EQ(c.othersAfter, holds(others.get()));
    // A success counts as one change even if nothing visible changed: an empty solid minus a model
    // stays empty and still adds 1. A failure adds nothing.
    EXPECT_EQ(before + (c.expected == eOk ? 1u : 0u), mine->modelerChangeCount());
    // Reached by the row {false, true, 0}. The same pointer must turn up in the first solid, so
    // the model is handed over and not copied.
    if (!c.mine && c.mineAfter) {
      EXPECT_EQ(theirs.get(), mine->modelerObject());
    }
  }
  EXPECT_EQ(eInvalidInput, solid(true)->booleanOper(0, nullptr));
}

TEST_F(ModelerObjectQueriesTest, ANewSolidBuildsItsBox) {
  // Its holder has read nothing: the box is made in an empty modeler object.
  OdDb3dSolidPtr solid = OdDb3dSolid::createObject();
  EXPECT_EQ(eOk, solid->createBox(1, 2, 3));
  auto* real = dynamic_cast<OdModelerGeometryImpl*>(solid->modelerObject());
  ASSERT_TRUE(real);
  EXPECT_EQ(6, real->file()->faceCount());
  EXPECT_EQ(2, real->classifyBody());
}

TEST_F(ModelerObjectQueriesTest, SingleFaceNurbsQueries) {
  OdModelerGeometryPtr spline = modelerOf(oneFaceBody(kSpline));
  int degreeU = 0, degreeV = 0, uCount = 0, vCount = 0;
  bool rational = true;
  OdGePoint3dArray points;
  OdGeDoubleArray weights;
  // A marker value: the surface is not rational, and one remaining element shows that the query
  // neither filled nor emptied the array.
  weights.push_back(7.0);
  OdGeKnotVector uKnots, vKnots;
  ASSERT_EQ(eOk, spline->nurbSurfaceData(degreeU, degreeV, rational, uCount, vCount, points,
                                         weights, uKnots, vKnots));
  EXPECT_EQ(1, degreeU);
  EXPECT_EQ(1, degreeV);
  EXPECT_FALSE(rational);
  EXPECT_EQ(3, uCount);
  EXPECT_EQ(2, vCount);
  ASSERT_EQ(6u, points.size());
  EXPECT_EQ(1u, weights.size());  // left alone
  int knots = 0;
  EXPECT_EQ(eOk, spline->surfaceKnotCountU(knots));
  EXPECT_EQ(uKnots.length(), knots);
  // The U knots 0, 0.5 and 1 lie evenly about the middle one, so the middle entry is 0.5 however
  // often the two end knots are repeated.
  EXPECT_DOUBLE_EQ(0.5, uKnots[uKnots.length() / 2]);

  // Point (i, j) where surfaceControlPoints lists it: i × V count + j.
  OdGePoint3d point;
  // The starting values differ from the results expected, so a query that returned eOk without
  // setting its outs would be noticed.
  double weight = -1;
  bool closed = true;
  EXPECT_EQ(eOk, spline->surfaceControlPointAt(1, 1, point, weight, closed));
  EXPECT_EQ(OdGePoint3d(1, 3, 0.5), point);
  // Point (1, 1) is at 1 × 2 + 1 = 3. The file lists u fastest and has (0, 3, 0) in that place, so
  // this also checks that the points are reordered on reading.
  EXPECT_EQ(points[3], point);
  EXPECT_EQ(0.0, weight);
  EXPECT_FALSE(closed);
  // U indices run from 0 to 2. One past the end throws, where the other failures here come back as
  // result codes.
  EXPECT_THROW(spline->surfaceControlPointAt(3, 0, point, weight, closed), OdError);
  bool periodic = true;
  double period = -1;
  EXPECT_EQ(eOk, spline->isSurfacePeriodicInV(periodic));
  EXPECT_FALSE(periodic);
  EXPECT_EQ(eOk, spline->surfacePeriodU(period));
  EXPECT_EQ(0.0, period);

  // A plane face, two or more faces, no model: 5 and the outs as they were.
  OdModelerGeometryPtr plane = modelerOf(oneFaceBody(kPlane));
  OdModelerGeometryPtr solid = box();
  OdModelerGeometryPtr empty = box();
  empty->clear();
  for (OdModelerGeometry* other : {plane.get(), solid.get(), empty.get()}) {
    int degree = 42;
    EXPECT_EQ(eInvalidInput, other->surfaceDegreeU(degree));
    EXPECT_EQ(42, degree);
  }
  // The holder passes the queries on.
  OdModelerGeometryPtr slot;
  // The slot exists before its holder because the holder is given the slot's address.
  slot = OdModelerGeometryOnDemand::createForOwner(&slot);
  const std::string text = oneFaceBody(kSpline);
  auto stream = OdFlatMemStream::createNew(text.data(), text.size());
  // A second reference keeps the holder alive whatever reading does to the slot, and the count
  // below is asked of the holder itself.
  OdModelerGeometryPtr holder = slot;
  holder->readFromStream(stream.get(), nullptr, 1);
  int count = 0;
  EXPECT_EQ(eOk, holder->surfaceControlPointCountU(count));
  EXPECT_EQ(3, count);
}

TEST_F(ModelerObjectQueriesTest, FacesAndEdgesKeepColoursMaterialsAndMappersOfTheirOwn) {
  OdModelerGeometryPtr modeler = box();  // 6 faces, 12 edges
  const OdDbSubentId face1{OdDb::kFaceSubentType, 1};
  const OdDbSubentId face2{OdDb::kFaceSubentType, 2};
  const OdDbSubentId edge12{OdDb::kEdgeSubentType, 12};
  OdCmEntityColor red, rgb;
  red.setColorIndex(1);
  rgb.setColor(0xC2FF8000);

  // Subentities the model does not have, or that carry no colour.
  for (const OdDbSubentId id :
       {OdDbSubentId{OdDb::kVertexSubentType, 1}, OdDbSubentId{OdDb::kFaceSubentType, 0},
        OdDbSubentId{OdDb::kFaceSubentType, 7}, OdDbSubentId{OdDb::kEdgeSubentType, 13}})
    EXPECT_EQ(eInvalidInput, modeler->assignSubentityColor(id, red));
  // A face that exists but has no colour gives eNotApplicable, as opposed to eInvalidInput for a
  // subentity that cannot have one.
  OdCmEntityColor got;
  EXPECT_EQ(eNotApplicable, modeler->subentityColor(face1, got));

  // A face's colour goes to its four edges.
  ASSERT_EQ(eOk, modeler->assignSubentityColor(face1, red));
  ASSERT_EQ(eOk, modeler->subentityColor(face1, got));
  EXPECT_EQ(got.color(), red.color());
  // All twelve edges are tried, so a count of exactly 4 also shows that the other eight stayed
  // uncoloured.
  int redEdges = 0;
  for (OdGsMarker i = 1; i <= 12; ++i)
    if (modeler->subentityColor({OdDb::kEdgeSubentType, i}, got) == eOk &&
        got.color() == red.color())
      ++redEdges;
  EXPECT_EQ(redEdges, 4);
  EXPECT_FALSE(modeler->hasColoredSubentities());  // an index is no true colour

  // A true colour replaces the index, and an index the true colour.
  ASSERT_EQ(eOk, modeler->assignSubentityColor(edge12, rgb));
  EXPECT_TRUE(modeler->hasColoredSubentities());
  ASSERT_EQ(eOk, modeler->subentityColor(edge12, got));
  EXPECT_EQ(got.color(), rgb.color());

  // Materials and mappers belong to faces.
  OdUInt64 material = 77;
  // The out value must survive a failed query, hence the 77. A face without a material, a face
  // number past the end and an edge each have a code of their own.
  EXPECT_EQ(eKeyNotFound, modeler->subentityMaterial(face2, material));
  EXPECT_EQ(77u, material);
  EXPECT_EQ(eOutOfRange, modeler->subentityMaterial({OdDb::kFaceSubentType, 7}, material));
  EXPECT_EQ(eInvalidInput, modeler->subentityMaterial(edge12, material));
  OdDbDatabasePtr db = m_host.newDatabase(true, 0);
  // The material comes back as a handle, so the dictionary's own id is enough to check that it is
  // kept.
  const OdDbObjectId dictionary = db->idOfMaterialDictionary();
  EXPECT_EQ(eInvalidInput, modeler->assignSubentityMaterial(edge12, dictionary));
  ASSERT_EQ(eOk, modeler->assignSubentityMaterial(face2, dictionary));
  OdModelerMaterialMapper mapper, gotMapper;
  // The face already has its material at this point: the mapper is a separate attribute and is
  // reported missing by itself.
  EXPECT_EQ(eDeletedEntry, modeler->subentityMaterialMapper(face2, gotMapper));
  mapper.transform = OdGeMatrix3d::translation(OdGeVector3d(1, 2, 3));
  mapper.projection = 2;
  mapper.tiling = 1;
  mapper.autoTransform = 4;
  ASSERT_EQ(eOk, modeler->assignSubentityMaterialMapper(face2, mapper));
  EXPECT_EQ(1, modeler->hasMaterialAttributes());

  // Everything goes through the model's text and back.
  OdMemoryStreamPtr saved = odCreateMemoryStream();
  ASSERT_EQ(eOk, modeler->writeToStream(saved.get(), kOdModelerSatKind, 1));
  OdUInt64 length = saved->length();
  std::string text(std::size_t(length), '\0');
  // Writing leaves the stream at its end, so it has to go back to the start before the bytes are
  // read.
  saved->rewind();
  saved->getBytes(text.data(), OdUInt32(length));
  // A fresh modeler reads the text, so whatever it reports can only have come through the text.
  OdModelerGeometryPtr back = modelerOf(text);
  ASSERT_EQ(eOk, back->subentityColor(edge12, got));
  EXPECT_EQ(got.color(), rgb.color());
  ASSERT_EQ(eOk, back->subentityMaterial(face2, material));
  EXPECT_EQ(material, OdUInt64(dictionary.handle()));
  ASSERT_EQ(eOk, back->subentityMaterialMapper(face2, gotMapper));
  EXPECT_TRUE(gotMapper.transform.isEqualTo(mapper.transform));
  EXPECT_EQ(gotMapper.projection, 2);
  EXPECT_EQ(gotMapper.tiling, 1);
  EXPECT_EQ(gotMapper.autoTransform, 4);

  // Colours, materials and mappers are removed by separate calls. The first takes index colours as
  // well as true ones: face 1 had only an index.
  back->removeColorAttributes();
  EXPECT_FALSE(back->hasColoredSubentities());
  EXPECT_EQ(eNotApplicable, back->subentityColor(face1, got));
  back->removeMaterialAttributes();
  back->removeMaterialMapperAttributes();
  EXPECT_EQ(0, back->hasMaterialAttributes());
  EXPECT_EQ(eDeletedEntry, back->subentityMaterialMapper(face2, gotMapper));
}

}  // namespace
