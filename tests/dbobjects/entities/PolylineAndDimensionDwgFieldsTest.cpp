// DWG fields of the old-style polylines, their vertices and face records, and the dimensions:
// round trips through the recording DWG filer for each group of file versions, the forms that
// only a file uses, the owned-entity lists (listed from R2004, chained before) and the filer
// kinds that change what a dimension keeps.
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>
#include "db/annotation/dimensions/OdDb2LineAngularDimension.h"
#include "db/annotation/dimensions/OdDb3PointAngularDimension.h"
#include "db/annotation/dimensions/OdDbAlignedDimension.h"
#include "db/annotation/dimensions/OdDbDiametricDimension.h"
#include "db/annotation/dimensions/OdDbOrdinateDimension.h"
#include "db/annotation/dimensions/OdDbRadialDimension.h"
#include "db/annotation/dimensions/OdDbRotatedDimension.h"
#include "db/core/OdDbContainers.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseModule.h"
#include "db/core/database/OdDbHostAppServices.h"
#include "db/entities/polylines/OdDb2dPolyline.h"
#include "db/entities/polylines/OdDb2dVertex.h"
#include "db/entities/polylines/OdDb3dPolyline.h"
#include "db/entities/polylines/OdDb3dPolylineVertex.h"
#include "db/entities/curves/OdDbFaceRecord.h"
#include "db/entities/polylines/OdDbPolyFaceMesh.h"
#include "db/entities/polylines/OdDbPolyFaceMeshVertex.h"
#include "db/entities/polylines/OdDbPolygonMesh.h"
#include "db/entities/polylines/OdDbPolygonMeshVertex.h"
#include "db/entities/polylines/OdDbPolylineOwnedList.h"
#include "db/entities/polylines/OdDbSequenceEnd.h"
#include "db/objects/OdDbObjectsModule.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/kernel/OdKernel.h"
#include "platform/kernel/OdRxModule.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdRxSystemServices.h"
#include "tests/support/DxfGroupsText.h"

namespace {

// Sends polylines, vertices, face records and dimensions through an in-memory DWG filer and
// compares what is read with what was written. roundTrip carries most tests: it writes, rewinds,
// reads into a target and checks that the whole log was used up. Fields are mostly set straight on
// the implementation records through implOf, and records with many fields are compared by the DXF
// text they produce. Tests loop over kVersions where the layout changes with the version, or pick
// one version where a single form is at stake. The fixture starts the kernel and loads the
// database module before it makes the database, and takes them down in reverse order.
const OdStaticModuleEntry kPolylineAndDimensionModules[] = {
    {kOdDbModuleName, &odDbCreateObjectModelModule},
    ODRX_END_STATIC_MODULE_MAP(),
};

// One version of each group whose fields differ: R14, R2000, R2004, R2007, R2010, R2018.
const int kVersions[] = {OdDb::vAC14, OdDb::vAC15, OdDb::vAC18,
                         OdDb::vAC21, OdDb::vAC24, OdDb::vAC32};

// The cast is unchecked, so T must be the object's implementation class or a base of it. It also
// gives write access through a const object, which the tests use to fill records.
template <class T>
T* implOf(const OdDbObject* object) {
  return static_cast<T*>(object->impl());
}

// The DXF groups an object writes, as text: what it holds, in a form that compares and shows
// where two objects differ.
std::string dxfText(const OdDbObject* object, OdDbDatabase* db) {
  // The DXF version is the current one whatever DWG version was used, so both sides of a
  // comparison are written in the same layout.
  return kxsupport::dxfGroupsText(object, OdDb::kDHL_CURRENT, db);
}

class PolylineAndDimensionDwgFields : public ::testing::Test {
 protected:
  void SetUp() override {
    odInitialize(&m_services);
    // The map must be registered before the load below, which finds the module in it by name.
    odrxInitStaticModuleMap(kPolylineAndDimensionModules);
    ASSERT_FALSE(odrxLoadModule(kOdDbModuleName, false).isNull());
    // The tests count on this database having model and paper space blocks and a "Standard"
    // dimension style.
    m_db = m_host.newDatabase(true, 0);
  }
  void TearDown() override {
    // The database goes first, while the module and the kernel that its objects depend on are
    // still up.
    m_db.release();
    odrxUnloadModule(kOdDbModuleName);
    odUninitialize();
  }

  OdDbMemoryDwgFilerPtr filer(int version, OdDb::FilerType type = OdDb::kFileFiler) {
    return OdDbMemoryDwgFiler::createObject(type, version, m_db.get());
  }

  // Writes `source`, reads into `target` and checks that the reader took exactly what the
  // writer gave.
  void roundTrip(const OdDbObject* source, OdDbObject* target, int version,
                 OdDb::FilerType type = OdDb::kFileFiler) {
    OdDbMemoryDwgFilerPtr dwg = filer(version, type);
    source->writeDwgFields(dwg.get());
    dwg->rewind();
    // A failed ASSERT leaves only this helper. The calling test carries on, so its later checks
    // may fail as a result of the same bad read.
    ASSERT_EQ(target->readDwgFields(dwg.get()), eOk);
    // A reader that skips a field leaves the position short of the size, even when every field the
    // test looks at came back right.
    EXPECT_EQ(dwg->log().position(), dwg->log().size()) << "version " << version;
  }

  OdDbObjectId appendToModelSpace(OdDbEntity* entity) {
    OdDbBlockTableRecordPtr space =
        OdDbBlockTableRecord::cast(m_db->idOfModelSpaceBlock().openObject(OdDb::kForWrite).get());
    return space->appendOdDbEntity(entity);
  }

  OdDbObjectId standardDimStyle() {
    // The id is looked up on each call, and serves both to fill a source dimension and as the
    // value expected after reading.
    OdDbObjectPtr table = m_db->idOfDimStyleTable().openObject();
    return odDbRecordTable(table.get())->recordId(OdString(u"Standard"));
  }

  OdStaticRxObject<OdPlainSystemServices> m_services;
  OdStaticRxObject<OdDbHostAppServices> m_host;
  OdDbDatabasePtr m_db;
};

// ---- vertices and face records ----

TEST_F(PolylineAndDimensionDwgFields, VertexRecordsKeepTheirFieldsInEveryVersion) {
  for (int version : kVersions) {
    SCOPED_TRACE(version);
    OdDb2dVertexPtr v2 = OdDb2dVertex::createObject();
    auto* r2 = implOf<OdDb2dVertexImpl>(v2.get());
    // Sets the bits 0x01, 0x02 and 0x08 together, so a flag lost on the way shows up.
    r2->m_vertexFlags = 0x0B;
    r2->m_position.set(1.5, -2.25, 7.0);
    r2->setStartWidth(0.5);
    r2->setEndWidth(0.75);
    r2->setBulge(-0.4);
    r2->setTangent(1.25);
    r2->m_identifier = 42;
    // The target is a new vertex with default fields, so the values checked below can only have
    // come from the filer.
    OdDb2dVertexPtr v2Back = OdDb2dVertex::createObject();
    roundTrip(v2.get(), v2Back.get(), version);
    const auto* b2 = implOf<OdDb2dVertexImpl>(v2Back.get());
    EXPECT_EQ(b2->m_vertexFlags, 0x0B);
    EXPECT_EQ(b2->m_position, OdGePoint3d(1.5, -2.25, 7.0));  // z travels, though unused
    EXPECT_EQ(b2->startWidth(), 0.5);
    EXPECT_EQ(b2->endWidth(), 0.75);
    EXPECT_EQ(b2->bulge(), -0.4);
    EXPECT_EQ(b2->tangent(), 1.25);
    // Vertex identifiers came with R2010.
    EXPECT_EQ(b2->m_identifier, version >= OdDb::vAC24 ? 42 : 0);

    // The three kinds that share the point-and-flags record, and the face record.
    const std::vector<std::pair<OdDbObjectPtr, OdDbObjectPtr>> shared = {
        {OdDb3dPolylineVertex::createObject(), OdDb3dPolylineVertex::createObject()},
        {OdDbPolygonMeshVertex::createObject(), OdDbPolygonMeshVertex::createObject()},
        {OdDbPolyFaceMeshVertex::createObject(), OdDbPolyFaceMeshVertex::createObject()}};
    // All three kinds are filled and checked through OdDb3dPolylineVertexImpl, which holds only as
    // long as their implementation classes share that record.
    for (const auto& [source, target] : shared) {
      auto* record = implOf<OdDb3dPolylineVertexImpl>(source.get());
      record->m_flags = 0xC0;
      record->m_position.set(3.0, 4.0, -5.0);
      roundTrip(source.get(), target.get(), version);
      EXPECT_EQ(implOf<OdDb3dPolylineVertexImpl>(target.get())->m_flags, 0xC0);
      EXPECT_EQ(implOf<OdDb3dPolylineVertexImpl>(target.get())->m_position,
                OdGePoint3d(3.0, 4.0, -5.0));
    }
    OdDbFaceRecordPtr face = OdDbFaceRecord::createObject();
    // Mixed signs, because the sign of a face index has a meaning of its own: a negative one marks
    // an invisible edge.
    const OdInt16 indices[4] = {1, -2, 3, -4};
    std::copy(indices, indices + 4, implOf<OdDbFaceRecordImpl>(face.get())->m_vertices);
    OdDbFaceRecordPtr faceBack = OdDbFaceRecord::createObject();
    roundTrip(face.get(), faceBack.get(), version);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(faceBack->vertexAt(i), indices[i]);
  }
}

// A file keeps equal widths as one negative real; every other case, and every other filer, as
// two reals.
TEST_F(PolylineAndDimensionDwgFields, TwoDVertexWidthsTakeTheirShortFormOnlyInFiles) {
  struct Case {
    double start, end;
    OdDb::FilerType type;
    bool oneReal;
  };
  // Equal widths of zero stay in the long form: the short form is known by its negative sign, and
  // a negated zero is not below zero.
  const Case cases[] = {
      {2.0, 2.0, OdDb::kFileFiler, true},
      {0.0, 0.0, OdDb::kFileFiler, false},
      {2.0, 3.0, OdDb::kFileFiler, false},
      {2.0, 2.0, OdDb::kCopyFiler, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + " " + std::to_string(c.end) + " kind " +
                 std::to_string(c.type));
    OdDb2dVertexPtr v = OdDb2dVertex::createObject();
    implOf<OdDb2dVertexImpl>(v.get())->setStartWidth(c.start);
    implOf<OdDb2dVertexImpl>(v.get())->setEndWidth(c.end);
    // Widths of 1 and 9 differ, so this vertex takes two reals with every kind of filer. It is the
    // yardstick for the length of the other log.
    OdDb2dVertexPtr reference = OdDb2dVertex::createObject();
    implOf<OdDb2dVertexImpl>(reference.get())->setStartWidth(1.0);
    implOf<OdDb2dVertexImpl>(reference.get())->setEndWidth(9.0);
    OdDbMemoryDwgFilerPtr a = filer(OdDb::vAC15, c.type);
    OdDbMemoryDwgFilerPtr b = filer(OdDb::vAC15, c.type);
    v->writeDwgFields(a.get());
    reference->writeDwgFields(b.get());
    // For 2.0 and 2.0 in a file the log is one entry shorter than the reference, so adding 1 makes
    // the sizes equal. In the other cases they are equal already.
    EXPECT_EQ(a->log().size() + (c.oneReal ? 1 : 0), b->log().size());

    OdDb2dVertexPtr back = OdDb2dVertex::createObject();
    // The length alone does not show that the short form is understood. The single real must come
    // back as both widths, 2.0 and 2.0.
    roundTrip(v.get(), back.get(), OdDb::vAC15, c.type);
    EXPECT_EQ(back->startWidth(), c.start);
    EXPECT_EQ(back->endWidth(), c.end);
  }
}

// ---- polyline and mesh headers ----

TEST_F(PolylineAndDimensionDwgFields, PolylineHeadersKeepTheirFieldsInEveryVersion) {
  for (int version : kVersions) {
    SCOPED_TRACE(version);
    OdDb2dPolylinePtr p2 = OdDb2dPolyline::createObject();
    auto* r2 = implOf<OdDb2dPolylineImpl>(p2.get());
    r2->m_flags = 0x85;
    r2->m_curveType = 6;
    r2->m_defaultStartWidth = 0.25;
    r2->m_defaultEndWidth = 0.5;
    r2->m_thickness = 3.0;
    r2->m_elevation = -1.5;
    // A unit vector, since 0.36 + 0.64 = 1, and not the z axis, so a normal that fell back to the
    // default would be noticed.
    r2->m_normal = OdGeVector3d(0.0, 0.6, 0.8);
    OdDb2dPolylinePtr p2Back = OdDb2dPolyline::createObject();
    roundTrip(p2.get(), p2Back.get(), version);
    // The DXF text covers the header fields in one comparison, and on failure it shows which group
    // differs.
    EXPECT_EQ(dxfText(p2.get(), m_db.get()), dxfText(p2Back.get(), m_db.get()));

    OdDbPolygonMeshPtr mesh = OdDbPolygonMesh::createObject();
    auto* rm = implOf<OdDbPolygonMeshImpl>(mesh.get());
    rm->m_flags = 0x35;
    rm->m_surfaceType = 8;
    // The sizes and densities are four different numbers, so that two of them read in the wrong
    // order cannot pass.
    rm->m_mSize = 4;
    rm->m_nSize = 5;
    rm->m_mDensity = 6;
    rm->m_nDensity = 7;
    OdDbPolygonMeshPtr meshBack = OdDbPolygonMesh::createObject();
    roundTrip(mesh.get(), meshBack.get(), version);
    EXPECT_EQ(dxfText(mesh.get(), m_db.get()), dxfText(meshBack.get(), m_db.get()));

    OdDbPolyFaceMeshPtr face = OdDbPolyFaceMesh::createObject();
    // The counts are header fields here: the mesh owns no vertices or faces, and 8 and 6 must
    // still come back.
    implOf<OdDbPolyFaceMeshImpl>(face.get())->m_vertexCount = 8;
    implOf<OdDbPolyFaceMeshImpl>(face.get())->m_faceCount = 6;
    OdDbPolyFaceMeshPtr faceBack = OdDbPolyFaceMesh::createObject();
    roundTrip(face.get(), faceBack.get(), version);
    EXPECT_EQ(faceBack->numVertices(), 8);
    EXPECT_EQ(faceBack->numFaces(), 6);
  }
}

// The file keeps the fit in a byte of its own and, of the flags, only "closed".
TEST_F(PolylineAndDimensionDwgFields, ThreeDPolylineKeepsClosedAndFitOnly) {
  // `flagsBack` is what polylineFlags() gives after the read, made up of the closed bit and the
  // bit that follows from the fit.
  struct Case {
    OdUInt16 flags;
    OdInt16 curveType;
    OdUInt16 flagsBack;
  };
  // 0x09 loses its 0x08 and comes back as 0x01. 0x0C with fit 5 comes back as 0x04, a bit that
  // reading sets from the fit byte, and 0x0D with fit 6 as 0x05. Curve type 7 is not a known fit,
  // so it reads as 0 and sets no bit.
  const Case cases[] = {{0x09, 0, 0x01}, {0x0C, 5, 0x04}, {0x0D, 6, 0x05}, {0x08, 7, 0x00}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    OdDb3dPolylinePtr p = OdDb3dPolyline::createObject();
    implOf<OdDb3dPolylineImpl>(p.get())->m_flags = c.flags;
    implOf<OdDb3dPolylineImpl>(p.get())->m_curveType = c.curveType;
    OdDb3dPolylinePtr back = OdDb3dPolyline::createObject();
    roundTrip(p.get(), back.get(), OdDb::vAC18);
    EXPECT_EQ(back->polylineFlags(), c.flagsBack);
    EXPECT_EQ(back->curveType(), c.curveType == 7 ? 0 : c.curveType);
  }
}

// ---- owned vertices ----

class OwnedVertexListTest : public PolylineAndDimensionDwgFields {
 protected:
  // A 3D polyline in model space with three vertices and its SEQEND.
  void SetUp() override {
    // The base comes first because it makes the database that the polyline is added to.
    PolylineAndDimensionDwgFields::SetUp();
    m_polyline = OdDb3dPolyline::createObject();
    appendToModelSpace(m_polyline.get());
    // Refers to the container inside the polyline's implementation, so it is usable only while the
    // polyline exists.
    OdEntitySeqEndContainer& list = implOf<OdDb3dPolylineImpl>(m_polyline.get())->m_owned;
    for (int i = 0; i < 3; ++i) {
      OdDb3dPolylineVertexPtr v = OdDb3dPolylineVertex::createObject();
      m_vertices.push_back(list.addOwnedEntity(m_polyline.get(), v.get()));
    }
    OdDbSequenceEndPtr seqEnd = OdDbSequenceEnd::createObject();
    // The database gives the marker its id and its owner, and setSeqEndId then names it in the
    // list. Keeping the id lets the tests check that reading restores it.
    m_seqEnd = m_db->addObjectWithOwner(seqEnd.get(), m_polyline->selfId());
    list.setSeqEndId(m_seqEnd);
  }

  // The next-entity links an older file gives its vertices.
  void link(std::size_t from, const OdDbObjectId& next) {
    OdDbObjectPtr vertex = m_vertices[from].openObject(OdDb::kForWrite);
    // Each call puts a new links record in place of the old one, with the first member empty and
    // only the next id set. Calling again with a null id therefore cuts the chain at this vertex.
    implOf<OdDbEntityImpl>(vertex.get())->entityRareForWrite().m_links =
        std::make_unique<OdDbEntityLinks>(OdDbEntityLinks{{}, next});
  }

  // The polyline read again from what it wrote, as a file gives it to the polyline that owns
  // the vertices.
  OdDb3dPolylinePtr readBack(int version) {
    // Writing is finished before reading starts, so one polyline can be both source and target.
    // The result is m_polyline itself, changed by the read, and not a second object.
    roundTrip(m_polyline.get(), m_polyline.get(), version);
    return m_polyline;
  }

  OdDb3dPolylinePtr m_polyline;
  std::vector<OdDbObjectId> m_vertices;
  OdDbObjectId m_seqEnd;
};

TEST_F(OwnedVertexListTest, NewerFilesListTheVerticesThemselves) {
  // The first version group that lists the ids, and the newest one.
  for (int version : {OdDb::vAC18, OdDb::vAC32}) {
    OdDb3dPolylinePtr back = readBack(version);
    EXPECT_EQ(odDbPolylineOwnedIds(back.get()), m_vertices);
    EXPECT_EQ(implOf<OdDb3dPolylineImpl>(back.get())->m_owned.seqEndId(), m_seqEnd);
  }
}

TEST_F(OwnedVertexListTest, OlderFilesChainTheVerticesFromFirstToLast) {
  // The last vertex links on to the SEQEND, as a file whose records follow each other does.
  link(0, m_vertices[1]);
  // The older form stores just the ends of the list, so without these links the vertices in
  // between could not be found.
  link(1, m_vertices[2]);
  link(2, m_seqEnd);
  OdDb3dPolylinePtr back = readBack(OdDb::vAC15);
  const OdEntitySeqEndContainer& list = implOf<OdDb3dPolylineImpl>(back.get())->m_owned;
  // These two checks must come before the ids are asked for: after the read only the ends of the
  // chain are known.
  EXPECT_EQ(list.firstId(), m_vertices.front());
  EXPECT_EQ(list.lastId(), m_vertices.back());
  // Asking for the ids walks the chain from the first vertex and fills the list, which also clears
  // the pending first id checked next.
  EXPECT_EQ(odDbPolylineOwnedIds(back.get()), m_vertices);
  EXPECT_TRUE(list.firstId().isNull());  // no longer pending
  EXPECT_EQ(list.seqEndId(), m_seqEnd);

  // Written again to a newer version, the list goes with it.
  OdDb3dPolylinePtr again = OdDb3dPolyline::createObject();
  appendToModelSpace(again.get());
  // The target is another polyline this time. The newer form names each vertex, so no chain has to
  // be followed.
  roundTrip(back.get(), again.get(), OdDb::vAC18);
  EXPECT_EQ(odDbPolylineOwnedIds(again.get()), m_vertices);
}

TEST_F(OwnedVertexListTest, DamagedChainsEndWithoutLooping) {
  // `kept` is the number of vertices, counted from the first, that must survive the walk.
  struct Case {
    const char* what;
    // Called only after the links have been reset, so each damage function states every link its
    // case has.
    std::function<void()> damage;
    std::size_t kept;
  };
  // In the first case v0 leads to v1, which has no next link, so two vertices are kept although
  // the stored last id is v2. In the second v1 points back to v0, which has been visited, and in
  // the third v0 points to itself and is the only one kept.
  const Case cases[] = {
      {"broken after the second", [&] { link(0, m_vertices[1]); }, 2},
      {"second links back to the first",
       [&] {
         link(0, m_vertices[1]);
         link(1, m_vertices[0]);
       },
       2},
      {"first links to itself", [&] { link(0, m_vertices[0]); }, 1},
      {"second links to an entity of model space",
       [&] {
         link(0, m_vertices[1]);
         // The polyline belongs to the model space block and not to itself, so the walk must stop
         // before it and keep the two vertices found so far.
         link(1, m_polyline->selfId());
       },
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from the whole list (the previous read shortened it).
    OdEntitySeqEndContainer& list = implOf<OdDb3dPolylineImpl>(m_polyline.get())->m_owned;
    list.clear();
    for (const OdDbObjectId& id : m_vertices)
      list.addOwnedEntity(m_polyline.get(), id.openObject(OdDb::kForWrite).get());
    list.setSeqEndId(m_seqEnd);
    // Null links everywhere, so that no link set by an earlier case can mend or break the chain of
    // this one.
    for (std::size_t i = 0; i < m_vertices.size(); ++i) link(i, OdDbObjectId());
    c.damage();
    OdDb3dPolylinePtr back = readBack(OdDb::vAC15);
    const std::vector<OdDbObjectId> ids = odDbPolylineOwnedIds(back.get());
    // What is kept is a prefix of the original order: nothing beyond the break is added from the
    // stored last id.
    EXPECT_EQ(ids, std::vector<OdDbObjectId>(m_vertices.begin(), m_vertices.begin() + c.kept));
  }
}

// ---- dimensions ----

struct DimensionKind {
  const char* name;
  std::function<OdDbDimensionPtr()> create;
  // Gets the base record and casts it down unchecked, so it must match the class that `create`
  // makes.
  std::function<void(OdDbDimensionImpl*)> fill;
};

// Sets the fields that all kinds share to values other than their defaults, so that a field
// dropped on the way is noticed. It assigns the flags outright and sets the normal and the
// elevation, so it has to run before the `fill` of a kind.
void fillCommon(OdDbDimensionImpl* d) {
  d->setNormalField(OdGeVector3d(0.0, 0.0, -1.0));
  d->m_textPosition.set(1.0, 2.0, 3.5);  // z is the elevation
  d->m_definingPoint.set(4.0, 5.0, 6.0);
  d->m_dimensionText = OdString(u"<> mm");
  d->setBlockInsertionPoint(OdGePoint2d(0.5, 0.25));
  // Two flags at once, to which the ordinate kind adds a third.
  d->m_flags = OdDbDimensionImpl::kBlockReferencedOnce | OdDbDimensionImpl::kTextAtUserPosition;
  d->m_textAttachment = 5;
  d->m_lineSpacingStyle = 2;
  d->setLineSpacingFactorField(1.5);
  d->m_measurement = 12.75;
  d->m_flipArrow1 = true;
  d->m_flipArrow2 = false;
  d->setBlockRotation(0.1);
  d->setHorizontalDirectionField(0.2);
  d->setObliqueAngleField(0.3);
  d->setTextRotationField(0.4);
  d->m_classVersion = 1;
  d->setBlockScale(OdGeScale3d(2.0, 3.0, 4.0));
  d->m_dwgFlag40 = true;
}

const std::vector<DimensionKind>& dimensionKinds() {
  // Built on the first call and shared from then on. The entries hold functions and no objects, so
  // nothing in the table is tied to the database of one test.
  static const std::vector<DimensionKind> kinds = {
      {"aligned", [] { return OdDbDimensionPtr(OdDbAlignedDimension::createObject()); },
       [](OdDbDimensionImpl* d) {
         auto* k = static_cast<OdDbAlignedDimensionImpl*>(d);
         k->m_xLine1Point.set(1, 1, 1);
         k->m_xLine2Point.set(2, 2, 2);
       }},
      {"rotated", [] { return OdDbDimensionPtr(OdDbRotatedDimension::createObject()); },
       [](OdDbDimensionImpl* d) {
         auto* k = static_cast<OdDbRotatedDimensionImpl*>(d);
         k->m_xLine1Point.set(1, 1, 1);
         k->m_xLine2Point.set(2, 2, 2);
         k->m_rotation = 0.7;
       }},
      {"two-line angular",
       [] { return OdDbDimensionPtr(OdDb2LineAngularDimension::createObject()); },
       [](OdDbDimensionImpl* d) {
         // The arc point depends on the normal and elevation from fillCommon: the plane point (7,
         // 8, 3.5) is turned into world coordinates. Any other z would not come back, since
         // reading puts the elevation in its place.
         auto* k = static_cast<OdDb2LineAngularDimensionImpl*>(d);
         k->m_xLine1Start.set(1, 1, 1);
         k->m_xLine1End.set(2, 2, 2);
         k->m_xLine2Start.set(3, 3, 3);
         // In the plane of the normal at the elevation, as every arc point of a file is.
         k->m_arcPoint =
             OdGeMatrix3d::planeToWorld(k->normal()) * OdGePoint3d(7, 8, k->m_textPosition.z);
       }},
      {"three-point angular",
       [] { return OdDbDimensionPtr(OdDb3PointAngularDimension::createObject()); },
       [](OdDbDimensionImpl* d) {
         auto* k = static_cast<OdDb3PointAngularDimensionImpl*>(d);
         k->m_xLine1Point.set(1, 1, 1);
         k->m_xLine2Point.set(2, 2, 2);
         k->m_centerPoint.set(3, 3, 3);
       }},
      {"diametric", [] { return OdDbDimensionPtr(OdDbDiametricDimension::createObject()); },
       [](OdDbDimensionImpl* d) {
         auto* k = static_cast<OdDbDiametricDimensionImpl*>(d);
         k->m_chordPoint.set(9, 8, 7);
         k->m_leaderLength = 2.5;
       }},
      {"radial", [] { return OdDbDimensionPtr(OdDbRadialDimension::createObject()); },
       [](OdDbDimensionImpl* d) {
         auto* k = static_cast<OdDbRadialDimensionImpl*>(d);
         k->m_chordPoint.set(9, 8, 7);
         k->m_leaderLength = 2.5;
       }},
      {"ordinate", [] { return OdDbDimensionPtr(OdDbOrdinateDimension::createObject()); },
       [](OdDbDimensionImpl* d) {
         auto* k = static_cast<OdDbOrdinateDimensionImpl*>(d);
         k->m_definingPointOrdinate.set(1, 2, 0);
         k->m_leaderEndPoint.set(3, 4, 0);
         // Added with |= to keep the flags that fillCommon has already set.
         k->m_flags |= OdDbDimensionImpl::kOrdinateX;
       }},
  };
  return kinds;
}

// Every kind in every version group: what the version carries comes back, what it does not
// carry comes back at its default.
TEST_F(PolylineAndDimensionDwgFields, DimensionsKeepWhatTheirVersionCarries) {
  // Seven kinds in six version groups make 42 round trips, each with a new source and target.
  for (const DimensionKind& kind : dimensionKinds()) {
    for (int version : kVersions) {
      SCOPED_TRACE(std::string(kind.name) + " version " + std::to_string(version));
      OdDbDimensionPtr source = kind.create();
      OdDbDimensionImpl* record = implOf<OdDbDimensionImpl>(source.get());
      fillCommon(record);
      record->m_dimStyleId = standardDimStyle();
      // An existing block record serves as the dimension's block, as only its id has to travel.
      record->m_blockId = m_db->idOfPaperSpaceBlock();
      kind.fill(record);
      OdDbDimensionPtr back = kind.create();
      roundTrip(source.get(), back.get(), version);

      // The fields a version lacks are at their defaults after reading it.
      if (version < OdDb::vAC15) {
        // The source has been written by now, so changing it does not affect the read. These edits
        // turn it into the expected result for the text comparison below.
        record->m_textAttachment = 0;
        record->m_lineSpacingStyle = 1;
        record->setLineSpacingFactorField(1.0);
        record->m_measurement = 0.0;
      }
      // The arrowhead flips are carried from R2007 on, and the class version below from R2010 on.
      // An R2004 read thus has both at their defaults, an R2007 read only the class version.
      if (version < OdDb::vAC21) record->m_flipArrow1 = record->m_flipArrow2 = false;
      if (version < OdDb::vAC24) record->m_classVersion = 0;
      // Only the linear kinds keep an oblique angle in DWG.
      if (record->dimensionKind() > 1) record->setObliqueAngleField(0.0);
      EXPECT_EQ(dxfText(source.get(), m_db.get()), dxfText(back.get(), m_db.get()));
      const OdDbDimensionImpl* read = implOf<OdDbDimensionImpl>(back.get());
      // The text comparison shows only what DXF output contains, so these fields are also checked
      // on the record itself.
      EXPECT_EQ(read->m_blockId, m_db->idOfPaperSpaceBlock());
      EXPECT_EQ(read->m_dimStyleId, standardDimStyle());
      EXPECT_EQ(read->blockPlacement().scale, OdGeScale3d(2.0, 3.0, 4.0));
      EXPECT_TRUE(read->m_dwgFlag40);
    }
  }
}

TEST_F(PolylineAndDimensionDwgFields, DimensionFlagsFollowTheFlagByte) {
  struct Case {
    OdUInt8 flags;
    bool ordinateX;
  };
  const Case cases[] = {{0, false},
                        {OdDbDimensionImpl::kTextAtUserPosition, true},
                        {OdDbDimensionImpl::kBlockReferencedOnce, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.flags));
    OdDbOrdinateDimensionPtr d = OdDbOrdinateDimension::createObject();
    // The ordinate bit is joined to the case's flags, so the second case writes two bits and the
    // other two cases at most one.
    implOf<OdDbDimensionImpl>(d.get())->m_flags =
        OdUInt8(c.flags | (c.ordinateX ? OdDbDimensionImpl::kOrdinateX : 0));
    // The target starts with every flag set: reading must clear what the record lacks.
    OdDbOrdinateDimensionPtr back = OdDbOrdinateDimension::createObject();
    // In the first case the record carries no flag, so 0xE0 must come down to 0.
    implOf<OdDbDimensionImpl>(back.get())->m_flags = 0xE0;
    roundTrip(d.get(), back.get(), OdDb::vAC18);
    EXPECT_EQ(implOf<OdDbDimensionImpl>(back.get())->m_flags,
              implOf<OdDbDimensionImpl>(d.get())->m_flags);
  }
}

// Copies get a block of their own: a copy filer drops the block id, a deep clone the flag that
// the block belongs to this dimension alone.
TEST_F(PolylineAndDimensionDwgFields, CopiesDoNotShareTheDimensionBlock) {
  OdDbRotatedDimensionPtr d = OdDbRotatedDimension::createObject();
  OdDbDimensionImpl* record = implOf<OdDbDimensionImpl>(d.get());
  record->m_blockId = m_db->idOfPaperSpaceBlock();
  record->m_flags = OdDbDimensionImpl::kBlockReferencedOnce;
  record->m_measurement = 3.0;

  OdDbRotatedDimensionPtr copy = OdDbRotatedDimension::createObject();
  roundTrip(d.get(), copy.get(), OdDb::kDHL_CURRENT, OdDb::kCopyFiler);
  EXPECT_TRUE(copy->dimensionBlockId().isNull());
  // The measurement shows that the copy filer leaves out the block id and not the rest of the
  // record.
  EXPECT_EQ(implOf<OdDbDimensionImpl>(copy.get())->m_measurement, 3.0);

  OdDbRotatedDimensionPtr clone = OdDbRotatedDimension::createObject();
  roundTrip(d.get(), clone.get(), OdDb::kDHL_CURRENT, OdDb::kDeepCloneFiler);
  // A deep clone still carries the block id. The flags come back as 0 because the one bit set on
  // the source is the one dropped.
  EXPECT_EQ(clone->dimensionBlockId(), m_db->idOfPaperSpaceBlock());
  EXPECT_EQ(implOf<OdDbDimensionImpl>(clone.get())->m_flags, 0);
}

// A filer that sets the first bool after the text position: the leading flag of the three
// arrowhead bools of R2007 and later.
class LeadingFlagFiler : public OdDbRecordingDwgFilerT<OdDbDwgFiler> {
 public:
  // Arms the filer at a 2D point. Once the flag has been set, further points change nothing.
  void wrPoint2d(const OdGePoint2d& value) override {
    m_afterTextPosition = true;
    OdDbRecordingDwgFilerT<OdDbDwgFiler>::wrPoint2d(value);
  }
  void wrBool(bool value) override {
    // One assignment raises the value and marks the work as done, so a single bool is changed and
    // those after it go through as written.
    if (m_afterTextPosition && !m_done) value = m_done = true;
    OdDbRecordingDwgFilerT<OdDbDwgFiler>::wrBool(value);
  }

 private:
  // Neither member is ever reset, so a filer object serves one record. The test makes a new one
  // for each pass.
  bool m_afterTextPosition = false;
  bool m_done = false;
};

TEST_F(PolylineAndDimensionDwgFields, LeadingArrowheadFlagInvertsTheSecondFlip) {
  for (bool second : {false, true}) {
    OdDbAlignedDimensionPtr d = OdDbAlignedDimension::createObject();
    implOf<OdDbDimensionImpl>(d.get())->m_flipArrow1 = true;
    implOf<OdDbDimensionImpl>(d.get())->m_flipArrow2 = second;
    OdStaticRxObject<LeadingFlagFiler> dwg;
    dwg.setFilerType(OdDb::kFileFiler);
    // R2007 is the first version with the three arrowhead bools. An older one would have no
    // leading flag to raise.
    dwg.setDwgVersion(OdDb::vAC21);
    dwg.setDatabase(m_db.get());
    d->writeDwgFields(&dwg);
    dwg.rewind();
    OdDbAlignedDimensionPtr back = OdDbAlignedDimension::createObject();
    ASSERT_EQ(back->readDwgFields(&dwg), eOk);
    EXPECT_TRUE(implOf<OdDbDimensionImpl>(back.get())->m_flipArrow1);
    // With the leading flag raised, a second flip written as false reads as true, and one written
    // as true reads as false. The first flip is not touched by it.
    EXPECT_EQ(implOf<OdDbDimensionImpl>(back.get())->m_flipArrow2, !second);
  }
}

// The file holds the arc point in the plane without its z: reading takes the elevation.
TEST_F(PolylineAndDimensionDwgFields, TwoLineArcPointTakesTheElevationAsItsPlaneZ) {
  // The default normal, its opposite and a tilted one, so the change between plane and world axes
  // is tested beyond the simple case.
  for (const OdGeVector3d& normal :
       {OdGeVector3d::kZAxis, OdGeVector3d(0.0, 0.0, -1.0), OdGeVector3d(0.0, 0.6, 0.8)}) {
    OdDb2LineAngularDimensionPtr d = OdDb2LineAngularDimension::createObject();
    auto* record = implOf<OdDb2LineAngularDimensionImpl>(d.get());
    record->setNormalField(normal);
    record->m_textPosition.set(0.0, 0.0, 2.0);
    // The point is put at plane z 9 while the elevation is 2, so that the two can be told apart
    // after reading.
    record->m_arcPoint = OdGeMatrix3d::planeToWorld(normal) * OdGePoint3d(5.0, 6.0, 9.0);
    OdDb2LineAngularDimensionPtr back = OdDb2LineAngularDimension::createObject();
    roundTrip(d.get(), back.get(), OdDb::vAC18);
    // The plane coordinates 5 and 6 are kept, and the z of 9 gives way to the elevation 2.
    const OdGePoint3d expected = OdGeMatrix3d::planeToWorld(normal) * OdGePoint3d(5.0, 6.0, 2.0);
    // Compared within a tolerance, because the point passes through the plane's matrices and may
    // pick up rounding errors.
    EXPECT_TRUE(implOf<OdDb2LineAngularDimensionImpl>(back.get())->m_arcPoint.isEqualTo(expected));
  }
}

}  // namespace
