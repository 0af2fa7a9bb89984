// Records that several classes share (POLYLINE, VERTEX, DIMENSION) and records that follow
// another (vertices, attributes, SEQEND): the class each becomes, the fields the file gives it,
// and the groups it writes back so that the next read makes the same object.
#include <algorithm>
#include <cmath>

#include "DxfReadTestSupport.h"
#include "db/annotation/dimensions/OdDbAlignedDimension.h"
#include "db/annotation/dimensions/OdDbArcDimension.h"
#include "db/annotation/dimensions/OdDbDimension.h"
#include "db/annotation/dimensions/OdDbRadialDimensionLarge.h"
#include "db/annotation/dimensions/OdDbRotatedDimension.h"
#include "db/core/OdDbContainers.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/object/OdDbObjectImpl.h"
#include "db/entities/polylines/OdDb2dVertex.h"
#include "db/entities/polylines/OdDb3dPolylineVertex.h"
#include "db/entities/blockrefs/OdDbBlockReference.h"
#include "db/entities/curves/OdDbFaceRecord.h"
#include "db/entities/polylines/OdDbPolyFaceMesh.h"
#include "db/entities/polylines/OdDbSequenceEnd.h"
#include "db/entities/polylines/OdEntitySeqEndContainer.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"

using namespace dxfread;

namespace {

// The small drawing with `entities` appended to its ENTITIES section.
std::string drawingWith(const Groups& entities) {
  // Both finds work on the (code, value) pairs: the first stops at the section's name group, the
  // second at the first ENDSEC from there on, so an ENDSEC of an earlier section cannot match. The
  // new records go in front of it. The small drawing must hold an ENTITIES section: without one
  // both searches give end() and the records would land after the last group.
  Groups groups = smallDrawing();
  auto section = std::find(groups.begin(), groups.end(), std::make_pair(2, std::string("ENTITIES")));
  auto end = std::find(section, groups.end(), std::make_pair(0, std::string("ENDSEC")));
  groups.insert(end, entities.begin(), entities.end());
  return dxfText(groups);
}

// An entity record's common groups: handle, owner (model space), layer, then `subclasses`.
Groups head(const char* type, const char* handle, const char* owner, std::initializer_list<const char*> subclasses) {
  // The order of this list matters to the erase below, which removes the owner by its index.
  // Handles are hexadecimal text, so "40" here is the object that the tests look up as 0x40.
  Groups g = {{0, type}, {5, handle}, {330, owner}, {100, "AcDbEntity"}, {8, "0"}};
  // An empty owner string stands for a record with no 330 group. Index 2 is that group, after the
  // type and the handle.
  if (!*owner) g.erase(g.begin() + 2);  // no owner group at all
  for (const char* s : subclasses) g.push_back({100, s});
  return g;
}

// Joins group lists in the order written, which is the order the reader meets them. A record's
// fields must therefore follow its head(), and vertices their polyline. The left side is taken by
// value, so neither operand changes.
Groups operator+(Groups a, const Groups& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The handle is the number, not the file's text: 0x40 for a record written with group 5 = "40".
// Callers that need the object check the result for null, since a handle that names nothing
// openable gives no object.
OdDbObjectPtr objectAt(OdDbDatabase* db, OdUInt64 handle) {
  return db->getOdDbObjectId(handle).openObject(OdDb::kForRead);
}

// A missing object yields a text no class has, so a comparison fails with a readable value instead
// of a null being dereferenced.
std::string classAt(OdDbDatabase* db, OdUInt64 handle) {
  OdDbObjectPtr object = objectAt(db, handle);
  return object.isNull() ? std::string("(none)") : object->isA()->name().toUtf8();
}

// The groups an object writes, as "code value" lines.
std::vector<int> writtenCodes(OdDbDatabase* db, OdUInt64 handle) {
  // The filer collects the groups in memory, so a test can ask which codes the object chose to
  // write. Only the codes are returned, in writing order and with repeats. The handle must name an
  // object that opens, as the result is used unchecked.
  auto filer = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::kDHL_CURRENT, db);
  objectAt(db, handle)->writeDxfFields(filer.get());
  std::vector<int> codes;
  for (const OdDbDxfGroup& g : filer->groups()) codes.push_back(g.code);
  return codes;
}

bool has(const std::vector<int>& codes, int code) { return std::find(codes.begin(), codes.end(), code) != codes.end(); }

// The fixture for the tests that compare a first read with what comes back after writing. They
// look objects up by handle in both databases, so a class, an owner or a field that the writer
// drops shows up as a failure in the second one only.
class DxfReadComplexEntities : public DxfReadTest {
 protected:
  // Reads `bytes`, writes the database back and reads that: both databases, for comparisons.
  std::pair<OdDbDatabasePtr, OdDbDatabasePtr> readTwice(const std::string& bytes) {
    // A failed first read returns two null pointers, and a failed second read leaves only the
    // second null. Callers therefore need to assert the second alone to know that both are there.
    // Falling back to recover mode in either read is a failure, but not one that ends the test.
    kxdump::ReadResult first = read(bytes);
    EXPECT_FALSE(first.recovered) << first.normalError;
    if (first.db.isNull()) return {};
    kxdump::ReadResult second = read(kxdump::writeDxf(first.db.get()));
    EXPECT_FALSE(second.recovered) << second.normalError;
    return {first.db, second.db};
  }
};

// Each POLYLINE kind: the class of the header and of its vertices, in the file and read back.
TEST_F(DxfReadComplexEntities, PolylineKindsKeepTheirClassesThroughARoundTrip) {
  struct Case {
    const char* flags;
    const char* vertexFlags;
    const char* polyline;
    const char* vertex;
  };
  // The vertex flags go with the header's flags. A polyface vertex has 192 = 128 + 64, while 128
  // alone marks a face record, so both bits are needed to get AcDbPolyFaceMeshVertex.
  const Case cases[] = {
      {"0", "0", "AcDb2dPolyline", "AcDb2dVertex"},
      {"8", "32", "AcDb3dPolyline", "AcDb3dPolylineVertex"},
      {"16", "64", "AcDbPolygonMesh", "AcDbPolygonMeshVertex"},
      {"64", "192", "AcDbPolyFaceMesh", "AcDbPolyFaceMeshVertex"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.polyline);
    // R2000 files name the kind by subclass markers; the flags tell it in R12 files and decide here
    // only when the markers are missing.
    const Groups entities = head("POLYLINE", "40", "1F", {}) + Groups{{66, "1"}, {70, c.flags}} +
                            head("VERTEX", "41", "40", {}) + Groups{{10, "1.0"}, {20, "2.0"}, {30, "0.0"}, {70, c.vertexFlags}} +
                            head("SEQEND", "42", "40", {});
    // The two databases answer different questions: the first shows that the flags alone choose
    // the class, the second that what was written for that class leads back to it.
    auto [first, second] = readTwice(drawingWith(entities));
    ASSERT_FALSE(second.isNull());
    for (OdDbDatabase* db : {first.get(), second.get()}) {
      EXPECT_EQ(classAt(db, 0x40), c.polyline);
      EXPECT_EQ(classAt(db, 0x41), c.vertex);
      EXPECT_EQ(classAt(db, 0x42), "AcDbSequenceEnd");
      // The right class is not enough: the vertex must also belong to the polyline, not to the
      // model space block that owns the header.
      EXPECT_EQ(db->getOdDbObjectId(0x41).stub()->owner().handle(), 0x40u);
    }
  }
}

// Writers name the polyline as the vertices' owner, or their block, or none: the widths a vertex
// leaves out are the polyline's defaults whichever.
TEST_F(DxfReadComplexEntities, VerticesWithoutWidthsTakeThePolylineDefaults) {
  // "40" is the polyline itself, "1F" the block that holds it, and the empty string makes head()
  // leave the owner group out. The expected widths are the same for all three, so the defaults
  // must come from the polyline the vertices follow.
  for (const char* vertexOwner : {"40", "1F", ""}) {
    SCOPED_TRACE(std::string("vertex owner ") + vertexOwner);
    const Groups entities =
        head("POLYLINE", "40", "1F", {"AcDb2dPolyline"}) +
        Groups{{66, "1"}, {10, "0.0"}, {20, "0.0"}, {30, "4.0"}, {40, "0.5"}, {41, "0.25"}} +
        head("VERTEX", "41", vertexOwner, {"AcDbVertex", "AcDb2dVertex"}) +
        Groups{{10, "1.0"}, {20, "2.0"}, {30, "0.0"}} +
        head("VERTEX", "42", vertexOwner, {"AcDbVertex", "AcDb2dVertex"}) +
        Groups{{10, "3.0"}, {20, "4.0"}, {30, "0.0"}, {40, "2.0"}, {42, "0.5"}} +
        head("SEQEND", "43", vertexOwner, {});
    auto [first, second] = readTwice(drawingWith(entities));
    ASSERT_FALSE(second.isNull());
    for (OdDbDatabase* db : {first.get(), second.get()}) {
      OdDb2dVertexPtr plain = OdDb2dVertex::cast(objectAt(db, 0x41).get());
      OdDb2dVertexPtr own = OdDb2dVertex::cast(objectAt(db, 0x42).get());
      ASSERT_FALSE(plain.isNull());
      ASSERT_FALSE(own.isNull());
      // The polyline gives 40 = 0.5 and 41 = 0.25. Vertex 0x41 has neither group and takes both.
      // Vertex 0x42 has only 40 = 2.0, so its start width is its own and its end width is still
      // the polyline's 0.25: each width falls back separately.
      EXPECT_EQ(plain->startWidth(), 0.5);
      EXPECT_EQ(plain->endWidth(), 0.25);
      EXPECT_EQ(own->startWidth(), 2.0);
      EXPECT_EQ(own->endWidth(), 0.25);
      EXPECT_EQ(own->bulge(), 0.5);
    }
    // A vertex is written at its polyline's elevation, and leaves out the widths it shares.
    const std::vector<int> codes = writtenCodes(first.get(), 0x41);
    EXPECT_FALSE(has(codes, 40));
    EXPECT_FALSE(has(codes, 41));
  }
}

// The header claims 100 vertices (71) and 50 faces (72), but three vertices and one face record
// follow it. The expected counts of 3 and 1 can only come from the records the mesh owns, in the
// first read and after the round trip.
TEST_F(DxfReadComplexEntities, PolyfaceCountsFollowTheOwnedRecordsNotTheFile) {
  Groups entities = head("POLYLINE", "40", "1F", {"AcDbPolyFaceMesh"}) +
                    Groups{{66, "1"}, {70, "64"}, {71, "100"}, {72, "50"}};
  const char* handles[] = {"41", "42", "43"};
  for (int i = 0; i < 3; ++i)
    entities = entities + head("VERTEX", handles[i], "40", {"AcDbVertex", "AcDbPolyFaceMeshVertex"}) +
               Groups{{10, std::to_string(i)}, {20, "0.0"}, {30, "0.0"}, {70, "192"}};
  // The face names its corners by one-based vertex numbers in 71 to 73. The minus sign on the
  // third hides an edge and is not part of the number. There is no 74, as the face is a triangle.
  entities = entities + head("VERTEX", "44", "40", {"AcDbFaceRecord"}) +
             Groups{{10, "0.0"}, {20, "0.0"}, {30, "0.0"}, {70, "128"}, {71, "1"}, {72, "2"}, {73, "-3"}} +
             head("SEQEND", "45", "40", {});
  auto [first, second] = readTwice(drawingWith(entities));
  ASSERT_FALSE(second.isNull());
  for (OdDbDatabase* db : {first.get(), second.get()}) {
    OdDbPolyFaceMeshPtr mesh = OdDbPolyFaceMesh::cast(objectAt(db, 0x40).get());
    ASSERT_FALSE(mesh.isNull());
    EXPECT_EQ(mesh->numVertices(), 3);
    EXPECT_EQ(mesh->numFaces(), 1);
    OdDbFaceRecordPtr face = OdDbFaceRecord::cast(objectAt(db, 0x44).get());
    ASSERT_FALSE(face.isNull());
    // vertexAt counts from zero, so index 2 is group 73 and must keep its sign, which is the only
    // record of the hidden edge.
    EXPECT_EQ(face->vertexAt(2), -3);  // the edge from the third corner is hidden
    // The fourth corner, absent from the file, reads as 0. As vertex numbers start at 1, this
    // cannot be taken for a corner.
    EXPECT_EQ(face->vertexAt(3), 0);
  }
}

// Both records are named DIMENSION and share the AcDbDimension fields, so the class has to come
// from the markers after them. The second dimension ends with the aligned marker and must stay
// aligned, which shows that the first one's class comes from its extra marker.
TEST_F(DxfReadComplexEntities, DimensionKindsAndSharedFieldsSurviveARoundTrip) {
  // A rotated dimension carries "AcDbAlignedDimension" before its own marker; the last marker
  // decides. 73 = 1 inverts the second arrowhead's flip.
  const Groups entities =
      head("DIMENSION", "40", "1F", {"AcDbDimension"}) +
      Groups{{10, "5.0"}, {20, "3.0"}, {30, "0.0"}, {11, "2.5"}, {21, "3.5"}, {31, "0.0"}, {70, "160"}, {1, "<>mm"},
             {71, "5"}, {42, "5.0"}, {73, "1"}, {74, "1"}, {75, "1"}, {53, "90.0"}} +
      Groups{{100, "AcDbAlignedDimension"}, {13, "0.0"}, {23, "0.0"}, {33, "0.0"}, {14, "5.0"}, {24, "0.0"},
             {34, "0.0"}, {50, "30.0"}, {100, "AcDbRotatedDimension"}} +
      head("DIMENSION", "41", "1F", {"AcDbDimension"}) + Groups{{10, "1.0"}, {20, "1.0"}, {30, "0.0"}, {70, "1"}} +
      Groups{{100, "AcDbAlignedDimension"}, {13, "0.0"}, {23, "0.0"}, {33, "0.0"}, {14, "1.0"}, {24, "1.0"}, {34, "0.0"}};
  auto [first, second] = readTwice(drawingWith(entities));
  ASSERT_FALSE(second.isNull());
  for (OdDbDatabase* db : {first.get(), second.get()}) {
    EXPECT_EQ(classAt(db, 0x40), "AcDbRotatedDimension");
    EXPECT_EQ(classAt(db, 0x41), "AcDbAlignedDimension");
    OdDbObjectPtr object = objectAt(db, 0x40);
    // The cast to the record's own type is unchecked, so handle 0x40 has to hold a rotated
    // dimension. It gives the test the stored fields directly.
    const auto* record = static_cast<OdDbRotatedDimensionImpl*>(object->impl());
    // The file holds degrees and the record radians: 50 = 30.0 becomes pi / 6. The conversion goes
    // through rounded values, twice in the second database, hence a tolerance here and exact
    // comparison for the points.
    EXPECT_NEAR(record->m_rotation, M_PI / 6.0, 1e-12);
    EXPECT_EQ(record->m_xLine2Point, OdGePoint3d(5.0, 0.0, 0.0));
    EXPECT_EQ(record->m_dimensionText, OdString(u"<>mm"));
    // The file's 70 = 160 is 128 + 32 with nothing left in the low bits that number the kind. Only
    // the two flags remain in the record.
    EXPECT_EQ(record->m_flags, OdDbDimensionImpl::kBlockReferencedOnce | OdDbDimensionImpl::kTextAtUserPosition);
    // 74 = 1 flips the first arrowhead as it stands. The second has 75 = 1, but 73 = 1 inverts it,
    // so it ends up unflipped. Storing 75 without 73 would give true for both.
    EXPECT_TRUE(record->m_flipArrow1);
    EXPECT_FALSE(record->m_flipArrow2);
    EXPECT_EQ(record->m_textAttachment, 5);
  }
  // No block insertion point: no group 12.
  EXPECT_FALSE(has(writtenCodes(first.get(), 0x40), 12));
}

TEST_F(DxfReadComplexEntities, R12DimensionTakesItsElevationAndTheStandardStyle) {
  // An R12 record has no subclass markers, so the kind comes from 70 = 6 alone. The dimension
  // names no style and has no z for its text point, and its elevation stands apart in group 38.
  const Groups r12 = {
      {0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1009"}, {0, "ENDSEC"},
      {0, "SECTION"}, {2, "TABLES"},
      {0, "TABLE"}, {2, "DIMSTYLE"}, {70, "1"}, {0, "DIMSTYLE"}, {2, "STANDARD"}, {70, "0"}, {0, "ENDTAB"},
      {0, "ENDSEC"},
      {0, "SECTION"}, {2, "ENTITIES"},
      {0, "DIMENSION"}, {8, "0"}, {2, ""}, {10, "1.0"}, {20, "2.0"}, {30, "0.0"}, {11, "3.0"}, {21, "4.0"},
      {38, "5.0"}, {70, "6"}, {13, "1.0"}, {23, "1.0"}, {14, "2.0"}, {24, "2.0"},
      {0, "ENDSEC"}, {0, "EOF"},
  };
  kxdump::ReadResult r = read(dxfText(r12));
  ASSERT_FALSE(r.recovered) << r.normalError;
  // The file gives no handles, so the test cannot ask for a known one. It walks the objects in
  // handle order and keeps the dimension it finds, of which this drawing has one.
  OdDbObjectPtr dimension;
  for (OdDbStub* stub : OdDbDatabaseImpl::getImpl(r.db)->m_idMap->stubsInHandleOrder()) {
    OdDbObjectPtr object = OdDbObjectId(stub).openObject(OdDb::kForRead);
    if (!object.isNull() && object->isKindOf(OdDbDimension::desc())) dimension = object;
  }
  ASSERT_FALSE(dimension.isNull());
  EXPECT_EQ(dimension->isA()->name(), OdString(u"AcDbOrdinateDimension"));
  const auto* record = static_cast<OdDbDimensionImpl*>(dimension->impl());
  // The z of 5 is the elevation from group 38, although the record also has 30 = 0.0. The text
  // point, which has no 31 at all, gets the same height.
  EXPECT_EQ(record->m_definingPoint, OdGePoint3d(1.0, 2.0, 5.0));
  EXPECT_EQ(record->m_textPosition.z, 5.0);
  // The null check comes first because two null ids would also compare equal, and the next
  // comparison would then pass with no style found.
  EXPECT_FALSE(record->m_dimStyleId.isNull());
  EXPECT_EQ(record->m_dimStyleId, r.db->idOfStandardDimStyle());
}

// An INSERT with attributes: the ATTRIB records and the SEQEND after it join the insert, which
// then writes 66 so that the next reader looks for them, also in files without handles.
TEST_F(DxfReadComplexEntities, InsertOwnsItsAttributesAndEndMarker) {
  // The second attribute's tag, WOOD, has no ATTDEF in the block. It must join the insert all the
  // same, because membership follows from the record's place after the INSERT and not from the
  // block's definitions.
  const Groups r12 = {
      {0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1009"}, {0, "ENDSEC"},
      {0, "SECTION"}, {2, "BLOCKS"},
      {0, "BLOCK"}, {8, "0"}, {2, "TAG"}, {70, "2"}, {10, "0.0"}, {20, "0.0"}, {30, "0.0"},
      {0, "ATTDEF"}, {8, "0"}, {10, "0.0"}, {20, "0.0"}, {40, "1.0"}, {1, ""}, {3, "Name?"}, {2, "NAME"}, {70, "0"},
      {0, "ENDBLK"}, {8, "0"},
      {0, "ENDSEC"},
      {0, "SECTION"}, {2, "ENTITIES"},
      {0, "INSERT"}, {8, "0"}, {66, "1"}, {2, "TAG"}, {10, "5.0"}, {20, "5.0"},
      {0, "ATTRIB"}, {8, "0"}, {10, "5.0"}, {20, "5.0"}, {40, "1.0"}, {1, "Door"}, {2, "NAME"}, {70, "0"},
      {0, "ATTRIB"}, {8, "0"}, {10, "5.0"}, {20, "6.0"}, {40, "1.0"}, {1, "Oak"}, {2, "WOOD"}, {70, "0"},
      {0, "SEQEND"}, {8, "0"},
      {0, "ENDSEC"}, {0, "EOF"},
  };
  kxdump::ReadResult r = read(dxfText(r12));
  ASSERT_FALSE(r.recovered) << r.normalError;
  // Finds the insert by class, since its handle is assigned by the read. The cast gives null for
  // objects of other classes, which the loop passes over.
  auto insertOf = [](OdDbDatabase* db) {
    OdDbBlockReferencePtr found;
    for (OdDbStub* stub : OdDbDatabaseImpl::getImpl(db)->m_idMap->stubsInHandleOrder()) {
      OdDbBlockReferencePtr ref = OdDbBlockReference::cast(OdDbObjectId(stub).openObject(OdDb::kForRead).get());
      if (!ref.isNull()) found = ref;
    }
    return found;
  };
  // Runs the same checks on both databases. An ASSERT in here leaves only the lambda, which must
  // return nothing for that macro to compile.
  auto check = [&](OdDbDatabase* db) {
    OdDbBlockReferencePtr ref = insertOf(db);
    ASSERT_FALSE(ref.isNull());
    const std::vector<OdDbObjectId> attributes = ref->attributeIds();
    ASSERT_EQ(attributes.size(), 2u);
    for (const OdDbObjectId& id : attributes) {
      // Being in the insert's list and having the insert as owner are two separate links, and both
      // must be set.
      EXPECT_EQ(id.stub()->owner(), ref->selfId());
      OdDbObjectPtr attribute = id.openObject(OdDb::kForRead);
      ASSERT_FALSE(attribute.isNull());
      EXPECT_EQ(attribute->isA()->name(), OdString(u"AcDbAttribute"));
    }
    OdSmartPtr<OdDbSequenceEnd> end = ref->openSequenceEnd();
    ASSERT_FALSE(end.isNull());
    EXPECT_EQ(end->selfId().stub()->owner(), ref->selfId());
    EXPECT_TRUE(has(writtenCodes(db, ref->selfId().handle()), 66));
  };
  check(r.db.get());
  kxdump::ReadResult again = read(kxdump::writeDxf(r.db.get()));
  ASSERT_FALSE(again.recovered) << again.normalError;
  check(again.db.get());
}

// A record an insert cannot hold in its list is reported and left outside it; the read goes on.
TEST_F(DxfReadComplexEntities, VertexAfterAnInsertIsReportedNotFatal) {
  const Groups r12 = {
      {0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1009"}, {0, "ENDSEC"},
      {0, "SECTION"}, {2, "BLOCKS"},
      {0, "BLOCK"}, {8, "0"}, {2, "TAG"}, {70, "0"}, {10, "0.0"}, {20, "0.0"}, {30, "0.0"},
      {0, "ENDBLK"}, {8, "0"},
      {0, "ENDSEC"},
      {0, "SECTION"}, {2, "ENTITIES"},
      {0, "INSERT"}, {8, "0"}, {66, "1"}, {2, "TAG"}, {10, "5.0"}, {20, "5.0"},
      {0, "VERTEX"}, {8, "0"}, {10, "5.0"}, {20, "5.0"},
      {0, "SEQEND"}, {8, "0"},
      {0, "ENDSEC"}, {0, "EOF"},
  };
  // The host outlives a single read and gathers warnings, so the list is emptied first. What is in
  // it afterwards comes from this read.
  kernel().host().m_warnings.clear();
  kxdump::ReadResult r = read(dxfText(r12));
  ASSERT_FALSE(r.recovered) << r.normalError;
  EXPECT_FALSE(kernel().host().m_warnings.empty());
  for (OdDbStub* stub : OdDbDatabaseImpl::getImpl(r.db)->m_idMap->stubsInHandleOrder()) {
    OdDbBlockReferencePtr ref = OdDbBlockReference::cast(OdDbObjectId(stub).openObject(OdDb::kForRead).get());
    if (ref.isNull()) continue;
    // The refused vertex must not turn up among the attributes, and the insert must still have its
    // end marker, so one misplaced record does not cost the insert the rest of its sequence.
    EXPECT_TRUE(ref->attributeIds().empty());
    EXPECT_FALSE(ref->openSequenceEnd().isNull());
  }
}

// The two kinds with records of their own name: the arc length (70 = 2 in its own subclass is
// "partial", written back as 1) and the jogged large radial dimension.
TEST_F(DxfReadComplexEntities, ArcLengthAndLargeRadialDimensionsKeepTheirFieldsThroughARoundTrip) {
  // Group 70 occurs twice in the arc record with different meanings: under AcDbDimension it is 40
  // = 32 + 8, a flag and the kind, and under AcDbArcDimension it is 2, the partial state. The
  // large radial one has 41 = 32 + 9. The reader has to keep the subclasses apart.
  const Groups entities =
      head("ARC_DIMENSION", "40", "1F", {"AcDbDimension"}) +
      Groups{{10, "0.0"}, {20, "5.0"}, {30, "0.0"}, {11, "0.0"}, {21, "6.0"}, {31, "0.0"}, {70, "40"}} +
      Groups{{100, "AcDbArcDimension"}, {13, "4.0"}, {23, "0.0"}, {33, "0.0"}, {14, "0.0"}, {24, "4.0"},
             {34, "0.0"}, {15, "0.0"}, {25, "0.0"}, {35, "0.0"}, {70, "2"}, {40, "0.25"}, {41, "1.5"},
             {71, "1"}, {16, "3.0"}, {26, "3.0"}, {36, "0.0"}, {17, "4.0"}, {27, "5.0"}, {37, "0.0"}} +
      head("LARGE_RADIAL_DIMENSION", "41", "1F", {"AcDbDimension"}) +
      Groups{{10, "1.0"}, {20, "1.0"}, {30, "0.0"}, {11, "8.0"}, {21, "8.0"}, {31, "0.0"}, {70, "41"}} +
      Groups{{100, "AcDbRadialDimensionLarge"}, {13, "5.0"}, {23, "0.0"}, {33, "0.0"}, {14, "6.0"},
             {24, "3.0"}, {34, "0.0"}, {15, "7.0"}, {25, "7.0"}, {35, "0.0"}, {40, "9.0"}};
  auto [first, second] = readTwice(drawingWith(entities));
  ASSERT_FALSE(second.isNull());
  for (OdDbDatabase* db : {first.get(), second.get()}) {
    OdDbArcDimensionPtr arc = OdDbArcDimension::cast(objectAt(db, 0x40).get());
    ASSERT_FALSE(arc.isNull()) << classAt(db, 0x40);
    EXPECT_EQ(arc->dimensionKind(), 8);
    EXPECT_EQ(arc->arcPoint(), OdGePoint3d(0.0, 5.0, 0.0));
    EXPECT_EQ(arc->xLine1Point(), OdGePoint3d(4.0, 0.0, 0.0));
    EXPECT_EQ(arc->xLine2Point(), OdGePoint3d(0.0, 4.0, 0.0));
    EXPECT_EQ(arc->centerPoint(), OdGePoint3d(0.0, 0.0, 0.0));
    EXPECT_TRUE(arc->isPartial());
    EXPECT_EQ(arc->arcStartParam(), 0.25);
    EXPECT_EQ(arc->arcEndParam(), 1.5);
    EXPECT_TRUE(arc->hasLeader());
    EXPECT_EQ(arc->leader2Point(), OdGePoint3d(4.0, 5.0, 0.0));
    OdDbRadialDimensionLargePtr jogged = OdDbRadialDimensionLarge::cast(objectAt(db, 0x41).get());
    ASSERT_FALSE(jogged.isNull()) << classAt(db, 0x41);
    EXPECT_EQ(jogged->dimensionKind(), 9);
    // The shared group 10 is the centre for this kind, while for the arc length it is the point on
    // the dimension arc. Groups 13, 14 and 15 are likewise read as override centre, jog and chord
    // point.
    EXPECT_EQ(jogged->center(), OdGePoint3d(1.0, 1.0, 0.0));
    EXPECT_EQ(jogged->overrideCenter(), OdGePoint3d(5.0, 0.0, 0.0));
    EXPECT_EQ(jogged->jogPoint(), OdGePoint3d(6.0, 3.0, 0.0));
    EXPECT_EQ(jogged->chordPoint(), OdGePoint3d(7.0, 7.0, 0.0));
  }
  // The DWG fields too: written and read back, every field the same.
  for (OdUInt64 handle : {0x40, 0x41}) {
    OdDbObjectPtr original = objectAt(first.get(), handle);
    // The filer is both the target and the source: the fields are written into memory, then read
    // from the start by a new object of the same class. Without the rewind the read would begin
    // behind the last field written.
    OdDbMemoryDwgFilerPtr dwg = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, first.get());
    original->writeDwgFields(dwg.get());
    dwg->rewind();
    OdDbObjectPtr copy = OdDbObject::cast(original->isA()->create().get());
    ASSERT_FALSE(copy.isNull());
    ASSERT_EQ(copy->readDwgFields(dwg.get()), eOk);
    // Both objects are then written as DXF, so that comparing two group lists compares all the
    // fields that form holds without naming them one by one.
    OdDbMemoryDxfFilerPtr a = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::kDHL_CURRENT, first.get());
    OdDbMemoryDxfFilerPtr b = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::kDHL_CURRENT, first.get());
    original->writeDxfFields(a.get());
    copy->writeDxfFields(b.get());
    // From the dimension's own groups on: the copy is no object of the database.
    auto dimensionGroups = [](const OdDbMemoryDxfFiler& filer) {
      std::vector<OdDbDxfGroup> groups = filer.groups();
      // The code is tested before the value is taken as a string, because std::get throws when the
      // group holds another type, as coordinates and flags do.
      auto marker = std::find_if(groups.begin(), groups.end(), [](const OdDbDxfGroup& g) {
        return g.code == 100 && std::get<OdString>(g.value) == OdString(u"AcDbDimension");
      });
      return std::vector<OdDbDxfGroup>(marker, groups.end());
    };
    const std::vector<OdDbDxfGroup> want = dimensionGroups(*a), got = dimensionGroups(*b);
    ASSERT_EQ(want.size(), got.size());
    // If the marker were missing from both lists, both would be empty and pass the size check.
    // Requiring more than ten groups rules out comparing nothing.
    ASSERT_GT(want.size(), 10u);
    for (std::size_t i = 0; i < want.size(); ++i) {
      EXPECT_EQ(want[i].code, got[i].code);
      EXPECT_TRUE(want[i].value == got[i].value) << want[i].code;
    }
  }
  auto filer = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::kDHL_CURRENT, first.get());
  objectAt(first.get(), 0x40)->writeDxfFields(filer.get());
  // Each subclass marker sets this anew, so the 70 under AcDbDimension is passed over and only the
  // arc's own one is tested. The file's 2 must come out as 1.
  bool afterMarker = false;
  for (const OdDbDxfGroup& g : filer->groups()) {
    if (g.code == 100) afterMarker = std::get<OdString>(g.value) == OdString(u"AcDbArcDimension");
    if (afterMarker && g.code == 70) {
      EXPECT_EQ(std::get<OdInt64>(g.value), 1);
    }
  }
}

// The dimension block sits where the block insertion point (12) and rotation (54) put it; a
// dimension stored inside its own block has none to draw.
TEST_F(DxfReadComplexEntities, DimensionBlockIsPlacedByItsTransformAndNeverHoldsItsDimension) {
  // *D1 holds a line and is named by a dimension in the ENTITIES section, with 12, 22 and 54. *D2
  // holds a dimension that names *D2 itself and gives no placement. Drawing the latter's block
  // would lead back to the same dimension without end.
  const Groups r12 = {
      {0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1009"}, {0, "ENDSEC"},
      {0, "SECTION"}, {2, "BLOCKS"},
      {0, "BLOCK"}, {8, "0"}, {2, "*D1"}, {70, "1"}, {10, "0.0"}, {20, "0.0"}, {30, "0.0"},
      {0, "LINE"}, {8, "0"}, {10, "0.0"}, {20, "0.0"}, {11, "1.0"}, {21, "0.0"},
      {0, "ENDBLK"}, {8, "0"},
      {0, "BLOCK"}, {8, "0"}, {2, "*D2"}, {70, "1"}, {10, "0.0"}, {20, "0.0"}, {30, "0.0"},
      {0, "DIMENSION"}, {8, "0"}, {2, "*D2"}, {10, "1.0"}, {20, "0.0"}, {11, "0.5"}, {21, "1.0"}, {70, "1"},
      {13, "0.0"}, {23, "0.0"}, {14, "1.0"}, {24, "0.0"},
      {0, "ENDBLK"}, {8, "0"},
      {0, "ENDSEC"},
      {0, "SECTION"}, {2, "ENTITIES"},
      {0, "DIMENSION"}, {8, "0"}, {2, "*D1"}, {10, "1.0"}, {20, "0.0"}, {11, "0.5"}, {21, "1.0"},
      {12, "3.0"}, {22, "4.0"}, {54, "90.0"}, {70, "1"}, {13, "0.0"}, {23, "0.0"}, {14, "1.0"}, {24, "0.0"},
      {0, "ENDSEC"}, {0, "EOF"},
  };
  kxdump::ReadResult r = read(dxfText(r12));
  ASSERT_FALSE(r.recovered) << r.normalError;
  int seen = 0;
  for (OdDbStub* stub : OdDbDatabaseImpl::getImpl(r.db)->m_idMap->stubsInHandleOrder()) {
    OdDbDimensionPtr dimension = OdDbDimension::cast(OdDbObjectId(stub).openObject(OdDb::kForRead).get());
    if (dimension.isNull()) continue;
    ++seen;
    // Only the dimension in the ENTITIES section gives a placement, so a transform other than
    // identity tells the two apart without handles.
    const bool placed = !dimension->blockTransform().isIdentity();
    // Order matters in the transform: (1, 0) turned by 90 degrees is (0, 1), and moved by (3, 4)
    // it is (3, 5). Moving first would give (4, 4) and, once turned, (-4, 4).
    if (placed) {
      // Turned a quarter about z, then moved to (3, 4).
      EXPECT_TRUE((dimension->blockTransform() * OdGePoint3d(1.0, 0.0, 0.0)).isEqualTo(OdGePoint3d(3.0, 5.0, 0.0)));
      EXPECT_FALSE(dimension->findDimBlock().isNull());
    } else {
      EXPECT_TRUE(dimension->findDimBlock().isNull());  // the one inside *D2
    }
  }
  // Without this count the loop would pass even if a dimension had been lost in the read.
  EXPECT_EQ(seen, 2);
}

// The overrides of the "DSTYLE" group apply over the style; one whose value has the wrong type
// (DIMTXT as text) is left out and the others kept.
TEST_F(DxfReadComplexEntities, DimensionOverridesApplyOverTheStyleAndABadOneIsSkipped) {
  // Inside the braces the extended data alternates between a 1070 naming the variable and its
  // value. The pair 140 and "large" has to be skipped as a whole: dropping the name alone would
  // shift the pairs after it, and 77 and 176 would no longer be met as names.
  const Groups entities =
      head("DIMENSION", "40", "1F", {"AcDbDimension"}) +
      Groups{{10, "5.0"}, {20, "3.0"}, {30, "0.0"}, {11, "2.5"}, {21, "3.5"}, {31, "0.0"}, {70, "1"}} +
      Groups{{100, "AcDbAlignedDimension"}, {13, "0.0"}, {23, "0.0"}, {33, "0.0"}, {14, "5.0"}, {24, "0.0"},
             {34, "0.0"}} +
      Groups{{1001, "ACAD"}, {1000, "DSTYLE"}, {1002, "{"}, {1070, "40"}, {1040, "2.0"}, {1070, "140"},
             {1000, "large"}, {1070, "77"}, {1070, "1"}, {1070, "176"}, {1070, "1"}, {1002, "}"}};
  kxdump::ReadResult r = read(drawingWith(entities));
  ASSERT_FALSE(r.recovered) << r.normalError;
  OdDbDimensionPtr dimension = OdDbDimension::cast(objectAt(r.db.get(), 0x40).get());
  ASSERT_FALSE(dimension.isNull());
  // Starts at a value no count can have, so the expected 1 shows that the call filled it in.
  int skipped = -1;
  const OdDimensionInfo vars = dimension->effectiveDimensionVariables(&skipped);
  EXPECT_EQ(skipped, 1);
  EXPECT_EQ(vars.dimscale, 2.0);
  // The style in the small drawing leaves the text height at the default, which is why a fresh
  // OdDimensionInfo can serve as the expected value.
  EXPECT_EQ(vars.dimtxt, OdDimensionInfo().dimtxt);  // the style's, not the bad override
  EXPECT_EQ(vars.dimtad, 1);
  EXPECT_EQ(vars.dimclrd.colorIndex(), 1);
}

}  // namespace

// A complex entity whose SEQEND the file lacks gets one once every record is in, the step that
// does it going only to the entities that own a list: each polyline kind, and an insert with an
// attribute.
TEST_F(DxfReadComplexEntities, OwnersWithoutTheirSeqEndGetOneAfterTheRead) {
  struct Case {
    const char* name;
    Groups entities;
  };
  // Builds a polyline with two vertices and no SEQEND. The flags pick the kind as there are no
  // subclass markers, and the line at the end owns no such list.
  const auto polyline = [](const char* flags, const char* vertexFlags) {
    return head("POLYLINE", "40", "1F", {}) + Groups{{66, "1"}, {70, flags}} +
           head("VERTEX", "41", "40", {}) +
           Groups{{10, "1.0"}, {20, "2.0"}, {30, "0.0"}, {70, vertexFlags}} +
           head("VERTEX", "43", "40", {}) +
           Groups{{10, "3.0"}, {20, "2.0"}, {30, "0.0"}, {70, vertexFlags}} +
           // An entity of another kind in between, so that the step passes over one.
           head("LINE", "44", "1F", {"AcDbLine"}) +
           Groups{{10, "0.0"}, {20, "0.0"}, {30, "0.0"}, {11, "1.0"}, {21, "1.0"}, {31, "0.0"}};
  };
  const Case cases[] = {
      {"2d polyline", polyline("0", "0")},
      {"3d polyline", polyline("8", "32")},
      {"polygon mesh", polyline("16", "64")},
      {"insert", head("INSERT", "40", "1F", {"AcDbBlockReference"}) +
                     Groups{{66, "1"}, {2, "*Model_Space"}, {10, "0.0"}, {20, "0.0"}, {30, "0.0"}} +
                     head("ATTRIB", "41", "40", {"AcDbText"}) +
                     Groups{{10, "0.0"}, {20, "0.0"}, {30, "0.0"}, {40, "1.0"}, {1, "V"},
                            {100, "AcDbAttribute"}, {2, "TAG"}, {70, "0"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Only a database is asked for, so a read that had to use recover mode is accepted here too.
    // What counts is the state of the owner afterwards.
    kxdump::ReadResult r = read(drawingWith(c.entities));
    ASSERT_FALSE(r.db.isNull()) << r.normalError;
    OdDbObjectPtr owner = objectAt(r.db.get(), 0x40);
    ASSERT_FALSE(owner.isNull());
    // The container is reached through its general type, and only one that can hold an end marker
    // passes the cast. For an entity with another container, or with none, the result is null,
    // which is asserted before use.
    const auto* list = dynamic_cast<const OdEntitySeqEndContainer*>(
        OdDbObjectImpl::getImpl(owner.get())->entityContainer());
    ASSERT_NE(list, nullptr);
    // None of the drawings has a SEQEND for handle 0x40, so an id here can only belong to a marker
    // made during the read.
    EXPECT_FALSE(list->seqEndId().isNull());
  }
}
