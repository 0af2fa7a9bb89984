// The subdivision mesh: its DXF groups read from drawings (edges made from the faces when the
// file has none, counts that promise more than the data holds), its DWG fields through the file
// and copy filers, what it draws at each regeneration kind and level, its subentity markers and
// its per-vertex xrecords.
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>
#include "ModelerTestSupport.h"
#include "db/core/xdata/OdDbXrecord.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "gi/simplifier/OdGiShellData.h"
#include "modeler/entities/meshes/OdDbSubDMesh.h"
#include "platform/dwg/OdDwgFileStream.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"
#include "platform/ge/OdGeExtents3d.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/kernel/OdMemoryStream.h"
#include "tests/support/RecordingGeometry.h"

namespace {

using Groups = std::vector<std::pair<int, std::string>>;

// The cast is unchecked, so the object must be a SubD mesh. A const mesh still yields a writable
// implementation, through which the tests set fields directly; the pointer is not owned and is
// good while the mesh lives.
OdDbSubDMeshImpl* implOf(const OdDbSubDMesh* mesh) {
  return static_cast<OdDbSubDMeshImpl*>(OdDbObjectImpl::getImpl(mesh));
}

std::string dxfText(const Groups& mesh) {
  // The smallest frame used here for a readable drawing: a header that names the version and an
  // entities section, with no tables or blocks.
  Groups groups = {{0, "SECTION"}, {2, "HEADER"},  {9, "$ACADVER"}, {1, "AC1024"},
                   {0, "ENDSEC"},  {0, "SECTION"}, {2, "ENTITIES"}};
  groups.insert(groups.end(), mesh.begin(), mesh.end());
  groups.insert(groups.end(), {{0, "ENDSEC"}, {0, "EOF"}});
  std::string text;
  // Each group takes two lines, code then value: {92, "4"} becomes "92", newline, "4", newline.
  for (const auto& [code, value] : groups) text += std::to_string(code) + "\n" + value + "\n";
  return text;
}

// The mesh record: the entity part, the subclass, then `body`.
Groups meshRecord(const Groups& body) {
  // The handle 2A is the one readMesh looks up as 0x2A after the read; the two must change
  // together.
  Groups record = {{0, "MESH"}, {5, "2A"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbSubDMesh"}};
  record.insert(record.end(), body.begin(), body.end());
  return record;
}

Groups points(int count) {
  Groups groups;
  // Points fill a grid two wide, row by row: 0 to 3 are (0,0), (1,0), (0,1) and (1,1), all at z =
  // 0. The count group 92 is left to the caller, so that a test can make it disagree with the
  // points.
  for (int i = 0; i < count; ++i)
    groups.insert(groups.end(),
                  {{10, std::to_string(i % 2)}, {20, std::to_string(i / 2)}, {30, "0"}});
  return groups;
}

Groups ints(int code, const std::vector<int>& values) {
  Groups groups;
  // One group for each value and no count before them; callers write the 93 or 94 themselves,
  // truthful or not.
  for (const int value : values) groups.emplace_back(code, std::to_string(value));
  return groups;
}

Groups operator+(Groups a, const Groups& b) {
  // The left side was taken by value, so it can grow in place while the caller's list stays as it
  // was, which lets the cases share one base record.
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The unit cube, every face turned outwards.
void makeCube(OdDbSubDMeshImpl& mesh, int level) {
  mesh.clear();
  // The bits of i are the coordinates, x lowest: vertex 6 (binary 110) is (0,1,1).
  for (int i = 0; i < 8; ++i) mesh.m_vertices.emplace_back(i & 1, (i >> 1) & 1, (i >> 2) & 1);
  // Each face is its corner count followed by its corners, so six quads take 6 * 5 = 30 entries.
  // The first face, 0 2 3 1, runs clockwise seen from above, which turns the bottom side down. The
  // order of faces and corners fixes the face and edge numbers the tests below expect.
  mesh.m_faceList = {4, 0, 2, 3, 1, 4, 4, 5, 7, 6, 4, 0, 1, 5, 4,
                     4, 2, 6, 7, 3, 4, 0, 4, 6, 2, 4, 1, 3, 7, 5};
  // Needs the finished face list. Edges are numbered as their sides are first met, so the first
  // face gives edges 0 to 3 as (0,2), (2,3), (1,3) and (0,1).
  mesh.buildEdgesFromFaces();
  mesh.m_smoothLevel = OdUInt8(level);
}

// A marker is eight times the index plus a code for the type: 1 for a face, 2 for an edge, 3 for a
// vertex. So 9 is face 1 and 10 is edge 1. Green and blue are fixed at 2 and 3; red tells the
// overrides of a test apart.
OdDbSubDMeshImpl::Override colorOverride(OdInt32 marker, OdUInt8 red) {
  OdDbSubDMeshImpl::Property property;
  property.kind = 0;
  property.color.assignRgb(red, 2, 3);
  return {marker, {property}};
}

class SubDMeshTest : public ModelerTest {
 protected:
  // The mesh the drawing holds, or null.
  OdDbSubDMeshPtr readMesh(const Groups& body) {
    const std::string text = dxfText(meshRecord(body));
    auto stream = OdMemoryStream::createNew();
    stream->putBytes(text.data(), OdUInt32(text.size()));
    // Writing leaves the position at the end of the stream; without the rewind the reader would
    // start there.
    stream->rewind();
    // The database is kept in the fixture so that it outlives the returned mesh. Each successful
    // read replaces the one before, so a mesh from an earlier call must be let go first.
    db = m_host.readDrawingStream(stream.get());
    if (db.isNull()) return OdDbSubDMeshPtr();
    OdDbObjectPtr object = db->getOdDbObjectId(0x2A).openObject();
    // An object of another class, or none at handle 2A, gives null here, which the callers assert
    // on.
    return OdDbSubDMeshPtr(dynamic_cast<OdDbSubDMesh*>(object.get()));
  }
  void TearDown() override {
    // The database goes before the base class takes down its own part.
    db.release();
    ModelerTest::TearDown();
  }
  OdDbDatabasePtr db;
};

TEST_F(SubDMeshTest, DxfGroupsReadWithEdgesMadeFromTheFaces) {
  const struct {
    const char* what;
    Groups body;
    // The number of vertices the data really holds, which in two of the cases differs from the
    // count in group 92.
    std::vector<OdGePoint3d>::size_type vertices;
    // Flat pairs of vertex indices. Edges made from faces are written smaller index first and once
    // each, so side 3-0 of the quad is 0, 3 and the two triangles give five edges from six sides.
    // Edges read from the file keep their order, as 3, 1 does.
    std::vector<OdInt32> edges;
    // 257 is 0x101, whose low 8 bits are 1. The cases without a group 91 expect level 0.
    int level;
  } cases[] = {
      {"one quad",
       Groups{{71, "2"}, {72, "0"}, {91, "1"}, {92, "4"}} + points(4) + Groups{{93, "5"}} +
           ints(90, {4, 0, 1, 2, 3}) + Groups{{94, "0"}, {95, "0"}, {90, "0"}},
       4,
       {0, 1, 1, 2, 2, 3, 0, 3},
       1},
      {"two triangles share an edge once",
       Groups{{91, "0"}, {92, "4"}} + points(4) + Groups{{93, "8"}} +
           ints(90, {3, 0, 1, 2, 3, 0, 2, 3}),
       4,
       {0, 1, 1, 2, 0, 2, 2, 3, 0, 3},
       0},
      // Only the low 8 bits of the level are kept; a count only reserves room.
      {"a level of 257 and a vertex count of 10 over three vertices",
       Groups{{91, "257"}, {92, "10"}} + points(3) + Groups{{93, "4"}} + ints(90, {3, 0, 1, 2}),
       3,
       {0, 1, 1, 2, 0, 2},
       1},
      {"edges as the file gives them",
       Groups{{92, "4"}} + points(4) + Groups{{93, "5"}} + ints(90, {4, 0, 1, 2, 3}) +
           Groups{{94, "1"}} + ints(90, {3, 1}) + Groups{{95, "1"}, {140, "-1"}},
       4,
       {3, 1},
       0},
      // Counts beyond the groups that follow take only what is there.
      {"counts promising more than the data",
       Groups{{92, "2000000000"}} + points(4) + Groups{{93, "2000000000"}} +
           ints(90, {4, 0, 1, 2, 3}) + Groups{{94, "1000000000"}} + ints(90, {0, 1}) +
           Groups{{95, "2000000000"}, {140, "0"}},
       4,
       {0, 1},
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OdDbSubDMeshPtr mesh = readMesh(c.body);
    ASSERT_FALSE(mesh.isNull());
    EXPECT_EQ(mesh->vertices().size(), c.vertices);
    EXPECT_EQ(mesh->edges(), c.edges);
    // The edge list has two entries per edge and creases have one, so each edge needs its crease
    // even when the file gave no edges or no crease values.
    EXPECT_EQ(mesh->creases().size(), c.edges.size() / 2);
    EXPECT_EQ(mesh->smoothLevel(), c.level);
  }
}

TEST_F(SubDMeshTest, OverridesReadFromDxfAndBrokenSequencesAreRefused) {
  // The face list and the override groups after it both use code 90; only the count 5 in group 93
  // tells where the list ends. The first 90 of an appended tail is therefore the number of
  // overrides.
  const Groups base = Groups{{92, "4"}} + points(4) + Groups{{93, "5"}} + ints(90, {4, 0, 1, 2, 3});
  // A face colour (RGB in group 421), a transparency, a mapper and a kind no one knows.
  OdDbSubDMeshPtr mesh = readMesh(base + Groups{{90, "1"},
                                                {91, "1"},
                                                {92, "4"},
                                                {90, "0"},
                                                {63, "1"},
                                                {421, "66051"},
                                                {90, "2"},
                                                {90, "33554559"},
                                                {90, "3"},
                                                {90, "7"}});
  ASSERT_FALSE(mesh.isNull());
  // A reference into the mesh, not to be used after the release below.
  const auto& overrides = implOf(mesh.get())->m_overrides;
  ASSERT_EQ(overrides.size(), 1u);
  EXPECT_EQ(overrides[0].marker, 1);
  ASSERT_EQ(overrides[0].properties.size(), 4u);
  // 66051 is 1 * 65536 + 2 * 256 + 3, hence the colour (1, 2, 3); it is the true colour in group
  // 421 that counts, not the index in 63.
  EXPECT_EQ(overrides[0].properties[0].color.color(), OdCmEntityColor(1, 2, 3).color());
  EXPECT_EQ(overrides[0].properties[1].transparency, 33554559u);
  // A kind that is not known is kept with its number, not dropped, so the count stays at four.
  EXPECT_EQ(overrides[0].properties[3].kind, 7);
  // Let go before the next read, which would replace the database the mesh belongs to.
  mesh.release();

  // Each tail breaks off where one particular group is due: the 92 after the marker, the id after
  // kind 1, the value after kind 2. The last has a code outside the mesh's set.
  const struct {
    const char* what;
    Groups tail;
  } broken[] = {
      {"a marker without its property count", {{90, "1"}, {91, "1"}, {90, "0"}}},
      {"a material without its id", {{90, "1"}, {91, "1"}, {92, "1"}, {90, "1"}, {62, "1"}}},
      {"a transparency without its value", {{90, "1"}, {91, "1"}, {92, "1"}, {90, "2"}, {70, "1"}}},
      {"a group the mesh has none of", {{73, "1"}}},
  };
  // The plain read refuses the drawing (the program's recover read then says so).
  for (const auto& c : broken) {
    SCOPED_TRACE(c.what);
    // The exception leaves readMesh before db is assigned, so one failed case does not disturb the
    // next.
    EXPECT_THROW(readMesh(base + c.tail), OdError);
  }
}

TEST_F(SubDMeshTest, DwgFieldsComeBackThroughTheFileAndCopyFilers) {
  db = m_host.newDatabase(true);
  OdDbSubDMeshPtr mesh = OdDbSubDMesh::createObject();
  OdDbSubDMeshImpl& impl = *implOf(mesh.get());
  makeCube(impl, 3);
  impl.m_blendCrease = true;
  // Writing by index relies on makeCube having given each of the 12 edges a crease entry.
  impl.m_creases[5] = -1.0;
  impl.m_overrides = {colorOverride(9, 200)};
  OdDbSubDMeshImpl::Property material, transparency, mapper;
  material.kind = 1;
  // Any id of this database that is not null will do to see whether ids travel; the block stands
  // in for a material.
  material.material = db->idOfModelSpaceBlock();
  transparency.kind = 2;
  transparency.transparency = 0x02000040;
  mapper.kind = 3;
  // Marker 18 is 8 * 2 + 2, edge 2, so together with the face override above both subentity types
  // make the trip.
  impl.m_overrides.push_back({18, {material, transparency, mapper}});
  // One entry for each of the cube's 8 vertices in all three arrays.
  impl.m_vertexNormals.assign(8, OdGeVector3d::kZAxis);
  impl.m_vertexColors.assign(8, OdCmEntityColor(9, 8, 7));
  impl.m_vertexTexCoords.assign(8, OdGePoint3d(0.5, 0.25, 0));
  // (The file stream here has no handle resolver: its ids read as null.)
  const auto sameFields = [&](const OdDbSubDMeshImpl& copy, bool perVertex) {
    EXPECT_TRUE(copy.m_blendCrease);
    EXPECT_EQ(copy.m_smoothLevel, 3);
    EXPECT_EQ(copy.m_vertices, impl.m_vertices);
    EXPECT_EQ(copy.m_faceList, impl.m_faceList);
    EXPECT_EQ(copy.m_edges, impl.m_edges);
    EXPECT_EQ(copy.m_creases, impl.m_creases);
    // A failed assertion inside the lambda leaves the lambda alone; the test goes on with its next
    // filer.
    ASSERT_EQ(copy.m_overrides.size(), 2u);
    EXPECT_EQ(copy.m_overrides[0].marker, 9);
    EXPECT_EQ(copy.m_overrides[0].properties[0].color.color(), OdCmEntityColor(200, 2, 3).color());
    ASSERT_EQ(copy.m_overrides[1].properties.size(), 3u);
    // The flag also guards the material id, which is compared for the memory DWG filer and not for
    // the file stream or DXF.
    if (perVertex) {
      EXPECT_EQ(copy.m_overrides[1].properties[0].material, db->idOfModelSpaceBlock());
    }
    EXPECT_EQ(copy.m_overrides[1].properties[1].transparency, 0x02000040u);
    EXPECT_EQ(copy.m_overrides[1].properties[2].kind, 3);
    // Without the flag the arrays must be empty: a filer that carried them where it should not
    // would fail here, not pass unseen.
    EXPECT_EQ(copy.m_vertexNormals.size(), perVertex ? 8u : 0u);
    EXPECT_EQ(copy.m_vertexColors.size(), perVertex ? 8u : 0u);
    EXPECT_EQ(copy.m_vertexTexCoords.size(), perVertex ? 8u : 0u);
    if (perVertex) {
      EXPECT_EQ(copy.m_vertexColors[3].color(), OdCmEntityColor(9, 8, 7).color());
    }
  };

  for (const int version : {OdDb::vAC24, OdDb::vAC32}) {
    SCOPED_TRACE(version);
    OdStaticRxObject<OdDwgFileStreamWriter> writer(version);
    writer.setDatabase(db.get());
    // Writer and reader must agree that handles lie inline: the reader below is told the same and
    // gets the main stream, with nothing for the other two.
    writer.setInline(true, true);
    impl.writeDwgData(&writer);
    // A reference to the writer's own buffer, which the reader then works on, so the writer must
    // stay alive through the read.
    const std::vector<OdUInt8>& data = writer.main().bytes();
    OdStaticRxObject<OdDwgFileStream> reader;
    reader.setVersion(version);
    reader.setDatabase(db.get());
    reader.setIdsInline(true);
    reader.setStreams(DwgBitReader(data.data(), data.size(), version), std::nullopt, std::nullopt);
    // A new implementation for each version, so nothing left from the previous pass can satisfy
    // the comparison.
    OdDbSubDMeshImpl copy;
    ASSERT_EQ(copy.readDwgData(&reader), eOk);
    // Files keep the per-vertex arrays in xrecords.
    sameFields(copy, false);
  }

  // The DXF groups carry the same fields (the per-vertex arrays stay behind).
  auto dxf = OdDbMemoryDxfFiler::createObject(OdDb::kCopyFiler, OdDb::vAC32, db.get());
  mesh->writeDxfFields(dxf.get());
  // Reading starts at the current position, which the write left at the end.
  dxf->rewind();
  OdDbSubDMeshPtr fromDxf = OdDbSubDMesh::createObject();
  ASSERT_EQ(fromDxf->readDxfFields(dxf.get()), eOk);
  sameFields(*implOf(fromDxf.get()), false);

  auto filer = OdDbMemoryDwgFiler::createObject(OdDb::kCopyFiler, OdDb::vAC32, db.get());
  mesh->writeDwgFields(filer.get());
  filer->rewind();
  OdDbSubDMeshPtr copy = OdDbSubDMesh::createObject();
  ASSERT_EQ(copy->readDwgFields(filer.get()), eOk);
  // The copy filer brings the per-vertex arrays along by itself, with no xrecords involved, and
  // ids survive as well.
  sameFields(*implOf(copy.get()), true);
}

TEST_F(SubDMeshTest, DwgCountsBeyondTheDataAreRefused) {
  db = m_host.newDatabase(true);
  const struct {
    const char* what;
    OdInt32 vertices;
    OdInt32 faceListLength;
  } cases[] = {
      {"a negative vertex count", -1, 0},
      {"more vertices than the data", 1 << 30, 0},
      {"a negative face-list length", 0, -5},
      {"a face list longer than the data", 0, 1 << 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OdStaticRxObject<OdDwgFileStreamWriter> writer(OdDb::vAC32);
    writer.setDatabase(db.get());
    writer.setInline(true, true);
    // The record is written field by field because the counts must lie, which writeDwgData has no
    // reason to do. The order has to match what readDwgData expects up to the two counts.
    writer.wrInt16(2);
    writer.wrBool(false);
    writer.wrInt32(0);
    writer.wrInt32(c.vertices);
    writer.wrInt32(c.faceListLength);
    // Some data follows the counts, so the stream does not simply end there, yet far less than 1
    // << 30 entries would need.
    for (int i = 0; i < 8; ++i) writer.wrInt32(0);
    const std::vector<OdUInt8>& data = writer.main().bytes();
    OdStaticRxObject<OdDwgFileStream> reader;
    reader.setVersion(OdDb::vAC32);
    reader.setDatabase(db.get());
    reader.setIdsInline(true);
    reader.setStreams(DwgBitReader(data.data(), data.size(), OdDb::vAC32), std::nullopt,
                      std::nullopt);
    OdDbSubDMeshImpl mesh;
    // The refusal comes back as a result code, with no exception, and before memory for a huge
    // count becomes a matter of concern to the caller.
    EXPECT_EQ(mesh.readDwgData(&reader), eDwgObjectImproperlyRead);
  }
}

class SubDMeshDrawTest : public ModelerTest {
 protected:
  // draw works on log, so log must stay declared ahead of it: members are built in the order of
  // their declaration.
  SubDMeshDrawTest() : draw(log) {}
  void SetUp() override {
    ModelerTest::SetUp();
    mesh = OdDbSubDMesh::createObject();
    makeCube(*implOf(mesh.get()), 0);
    // The recorder hands over the raw arrays of each shell; what the tests look at is copied out
    // during the call, so nothing depends on the arrays afterwards.
    draw.geometry().onShell = [this](OdInt32 vertices, const OdGePoint3d*, OdInt32 faceListSize,
                                     const OdInt32*, const OdGiEdgeData*,
                                     const OdGiFaceData* faces) {
      shellVertices = vertices;
      shellFaceListSize = faceListSize;
      // Holds because every face drawn here is a quad of five entries: 30 / 5 = 6 for the cube. A
      // face of another size would upset the count and the copies below.
      const OdInt32 faceCount = faceListSize / 5;
      markers.assign(faces->selectionMarkers(), faces->selectionMarkers() + faceCount);
      // Cleared even when the shell has no face colours, so those of an earlier shell cannot pass
      // for its own.
      colors.clear();
      if (faces->trueColors())
        for (OdInt32 i = 0; i < faceCount; ++i) colors.push_back(faces->trueColors()[i].color());
    };
  }
  void TearDown() override {
    mesh.release();
    ModelerTest::TearDown();
  }
  OdDbSubDMeshImpl::DrawOutcome drawAt(OdGiRegenType kind) {
    // The log then holds this draw alone. The shell fields are not reset: after a draw without a
    // shell they still show the last one.
    log.lines.clear();
    draw.setRegenType(kind);
    return implOf(mesh.get())->draw(*mesh, draw);
  }
  std::vector<std::string> polylines() const { return log.only({"drawPolyline"}); }

  KxDrawLog log;
  KxRecordingWorldDraw draw;
  OdDbSubDMeshPtr mesh;
  OdInt32 shellVertices = 0, shellFaceListSize = 0;
  std::vector<OdInt32> markers;
  std::vector<OdUInt32> colors;
};

TEST_F(SubDMeshDrawTest, TheControlMeshDrawsItsEdgesWithTheirMarkersAndPickPoints) {
  EXPECT_EQ(drawAt(kOdGiStandardDisplay), OdDbSubDMeshImpl::DrawOutcome::kDrawn);
  const std::vector<std::string> lines = polylines();
  // 12 edges, then 8 selection points.
  ASSERT_EQ(lines.size(), 20u);
  // Edge 3 is (0, 1), the closing side of the first face: marker 26 assigned before it.
  const auto& all = log.lines;
  // 26 is 8 * 3 + 2. The search runs over the whole log because the marker is a line of its own,
  // ahead of the polyline it applies to.
  const auto edge3 = std::find(all.begin(), all.end(), "assignSelectionMarker 26");
  ASSERT_NE(edge3, all.end());
  // The first polyline after the marker is the edge itself. The 36 characters compared end right
  // after "m-", so whatever the line says beyond that is ignored.
  EXPECT_EQ(std::find_if(edge3, all.end(),
                         [](const std::string& line) { return line.starts_with("drawPolyline"); })
                ->substr(0, 36),
            "drawPolyline 2 (0,0,0) (1,0,0) n- m-");
  // The selection points follow the 12 edges in vertex order, each a polyline of two equal points.
  // Vertex 2 is (0,1,0), and its marker 8 * 2 + 3 = 19 is passed in the call itself.
  EXPECT_EQ(lines[12 + 2], "drawPolyline 2 (0,1,0) (0,1,0) n- m19");
  // Kinds 6 and 7 draw the edges alone.
  for (const OdGiRegenType kind : {kOdGiSaveWorldDrawForProxy, kOdGiForExtents}) {
    drawAt(kind);
    // 12 and not 20: the eight selection points are missing.
    EXPECT_EQ(polylines().size(), 12u) << kind;
  }
}

TEST_F(SubDMeshDrawTest, ShadedKindsDrawOneShellWithFaceMarkersAndOverrides) {
  // 9 names face 1 and 10 names edge 1, the same index under two types, so a mix-up of the types
  // would show in the colours.
  implOf(mesh.get())->m_overrides = {colorOverride(9, 100), colorOverride(10, 50)};
  for (const OdGiRegenType kind : {kOdGiHideOrShadeCommand, kOdGiRenderCommand, kOdGiForExplode}) {
    SCOPED_TRACE(kind);
    ASSERT_EQ(drawAt(kind), OdDbSubDMeshImpl::DrawOutcome::kDrawn);
    EXPECT_EQ(log.only({"drawShell"}), std::vector<std::string>{"drawShell 8 30"});
    EXPECT_EQ(markers, (std::vector<OdInt32>{1, 9, 17, 25, 33, 41}));
    // Face 1 takes the face override; the edge override (10) plays no part.
    ASSERT_EQ(colors.size(), 6u);
    // One overridden face is enough for the shell to carry a colour for all six; the others share
    // one and the same colour.
    EXPECT_EQ(colors[1], OdCmEntityColor(100, 2, 3).color());
    EXPECT_EQ(colors[0], colors[2]);
    EXPECT_TRUE(polylines().empty());
  }
  // Smoothed: four children of each quad at level 1 with their parent's marker and colour.
  implOf(mesh.get())->m_smoothLevel = 1;
  drawAt(kOdGiHideOrShadeCommand);
  // One level gives 8 corner, 12 edge and 6 face points, 26 in all.
  EXPECT_EQ(shellVertices, 26);
  ASSERT_EQ(markers.size(), 24u);
  // The children of face f lie at 4f to 4f + 3, so entry 4 is the first child of face 1 and entry
  // 7, checked below, its last.
  EXPECT_EQ(markers[4], 9);
  EXPECT_EQ(colors[7], OdCmEntityColor(100, 2, 3).color());
}

TEST_F(SubDMeshDrawTest, SmoothedWiresFollowTheControlEdgesOnly) {
  OdDbSubDMeshImpl& impl = *implOf(mesh.get());
  impl.m_overrides = {colorOverride(10, 77)};
  for (const int level : {1, 2, 3, 4}) {
    SCOPED_TRACE(level);
    impl.m_smoothLevel = OdUInt8(level);
    ASSERT_EQ(drawAt(kOdGiStandardDisplay), OdDbSubDMeshImpl::DrawOutcome::kDrawn);
    // Each level halves the pieces of a control edge, so level 3 gives 12 * 8 = 96 lines. The
    // exact count also rules out the edges inside the faces and the selection points.
    EXPECT_EQ(polylines().size(), 12u << level);
    // The children of edge 1 carry its marker and its override colour.
    const auto& all = log.lines;
    const auto first = std::find(all.begin(), all.end(), "assignSelectionMarker 10");
    ASSERT_NE(first, all.end());
    // The colour must come straight after the marker, before the piece is drawn.
    EXPECT_EQ(*(first + 1), "assignTrueColor " + KxDrawLog::hex(OdCmEntityColor(77, 2, 3).color()));
    // The marker is set again for each piece of the edge, 16 times at level 4.
    EXPECT_EQ(std::count(all.begin(), all.end(), "assignSelectionMarker 10"), 1 << level);
  }
}

TEST_F(SubDMeshDrawTest, WhatTheLevelAndTheDataLeaveToDraw) {
  OdDbSubDMeshImpl& impl = *implOf(mesh.get());
  // Vertex colours keep the control mesh at any level, and go with the shell.
  impl.m_smoothLevel = 3;
  impl.m_vertexColors.assign(8, OdCmEntityColor(1, 2, 3));
  // Seven normals for eight vertices, one short on purpose.
  impl.m_vertexNormals.assign(7, OdGeVector3d::kZAxis);
  OdUInt32 firstVertexColor = 0;
  // Starts as true, so the false expected below also proves that the callback ran.
  bool normals = true;
  draw.geometry().onShellVertexData = [&](const OdGiVertexData* data) {
    firstVertexColor = data && data->trueColors() ? data->trueColors()[0].color() : 0;
    normals = data && data->normals();
  };
  drawAt(kOdGiHideOrShadeCommand);
  EXPECT_EQ(log.only({"drawShell"}), std::vector<std::string>{"drawShell 8 30"});
  EXPECT_EQ(firstVertexColor, OdCmEntityColor(1, 2, 3).color());
  // Normals for fewer vertices than the display mesh has are not passed.
  EXPECT_FALSE(normals);
  drawAt(kOdGiStandardDisplay);
  // 12 edges and 8 selection points, the picture of the control mesh; smoothed to level 3 there
  // would be 96 lines.
  EXPECT_EQ(polylines().size(), 20u);
  // The colours must go before the levels below are tried, since they hold the mesh at its control
  // form whatever the level.
  impl.m_vertexColors.clear();
  impl.m_vertexNormals.clear();

  // Above level 4 nothing is drawn, and the draw says so.
  impl.m_smoothLevel = 5;
  EXPECT_EQ(drawAt(kOdGiStandardDisplay), OdDbSubDMeshImpl::DrawOutcome::kAboveLevel4);
  EXPECT_TRUE(log.lines.empty() || polylines().empty());
  EXPECT_EQ(drawAt(kOdGiHideOrShadeCommand), OdDbSubDMeshImpl::DrawOutcome::kAboveLevel4);
  EXPECT_TRUE(log.only({"drawShell"}).empty());

  // Faces naming missing vertices: nothing shaded or smoothed, and said.
  impl.m_smoothLevel = 1;
  // Entry 0 is the corner count, so entry 3 is the third corner of the first face; 99 lies beyond
  // the 8 vertices.
  impl.m_faceList[3] = 99;
  EXPECT_EQ(drawAt(kOdGiHideOrShadeCommand), OdDbSubDMeshImpl::DrawOutcome::kBroken);
  EXPECT_EQ(drawAt(kOdGiStandardDisplay), OdDbSubDMeshImpl::DrawOutcome::kBroken);
  EXPECT_TRUE(log.only({"drawShell", "drawPolyline"}).empty());

  // No vertices: nothing to draw, nothing to say.
  impl.clear();
  // An empty mesh has an outcome of its own, apart from a broken one, so a caller can stay silent
  // about it.
  EXPECT_EQ(drawAt(kOdGiStandardDisplay), OdDbSubDMeshImpl::DrawOutcome::kNothing);
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(SubDMeshDrawTest, ALevelPastTheFaceBudgetIsSmoothedLess) {
  // 33 x 32 quads reach 270 336 faces at level 4, past the budget: level 3 is drawn.
  OdDbSubDMeshImpl& impl = *implOf(mesh.get());
  impl.clear();
  const int columns = 33, rows = 32;
  // Both loops include their end: 32 rows of 33 quads need 33 * 34 = 1122 vertices.
  for (int y = 0; y <= rows; ++y)
    for (int x = 0; x <= columns; ++x) impl.m_vertices.emplace_back(x, y, 0);
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < columns; ++x) {
      // A row has columns + 1 = 34 vertices. For x = 1, y = 2 the corner is 69, and the quad runs
      // round as 69, 70, 104, 103.
      const OdInt32 corner = y * (columns + 1) + x;
      impl.m_faceList.insert(impl.m_faceList.end(),
                             {4, corner, corner + 1, corner + columns + 2, corner + columns + 1});
    }
  impl.buildEdgesFromFaces();
  impl.m_smoothLevel = 4;
  // Guards the premise: 1056 quads times 4 to the fourth is 270 336. If the budget is raised past
  // that, this line fails first and the grid has to grow.
  ASSERT_GT(odSmoothedFaceCount(impl.m_faceList, 4), OdDbSubDMeshImpl::kMaxSmoothedFaces);
  EXPECT_EQ(drawAt(kOdGiHideOrShadeCommand), OdDbSubDMeshImpl::DrawOutcome::kSmoothedLess);
  // Level 3 has 1056 * 64 = 67 584 quads at five entries each, 337 920 in the list.
  EXPECT_EQ(shellFaceListSize, OdInt32(5 * odSmoothedFaceCount(impl.m_faceList, 3)));
}

TEST_F(SubDMeshTest, ExtentsTransformAndSubentityMarkers) {
  OdDbSubDMeshPtr mesh = OdDbSubDMesh::createObject();
  OdGeExtents3d extents;
  // A mesh without vertices has no box and nothing to move; both calls say so by their result.
  EXPECT_EQ(mesh->geometricExtents(extents), eInvalidContextOfExecution);
  EXPECT_EQ(mesh->transformBy(OdGeMatrix3d::translation({1, 0, 0})), eInvalidContextOfExecution);
  makeCube(*implOf(mesh.get()), 2);
  ASSERT_EQ(mesh->transformBy(OdGeMatrix3d::translation({1, 2, 3})), eOk);
  ASSERT_EQ(mesh->geometricExtents(extents), eOk);
  // The box is that of the moved control cube, although the level is 2 and the smoothed surface
  // lies inside it.
  EXPECT_TRUE(extents.minPoint().isEqualTo({1, 2, 3}));
  EXPECT_TRUE(extents.maxPoint().isEqualTo({2, 3, 4}));

  // 17 is 8 * 2 + 1, face 2; 18 is 8 * 2 + 2, an edge, and is refused when a face is asked for; 8
  // has type code 0, which names no subentity.
  const struct {
    OdDb::SubentType type;
    OdGsMarker marker;
    OdResult result;
    OdGsMarker index;
  } cases[] = {
      {OdDb::kFaceSubentType, 17, eOk, 2},
      {OdDb::kFaceSubentType, 18, eWrongSubentityType, 0},
      {OdDb::kEdgeSubentType, 26, eOk, 3},
      {OdDb::kVertexSubentType, 19, eOk, 2},
      {OdDb::kNullSubentType, 8, eWrongSubentityType, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.marker);
    OdDbFullSubentPathArray paths;
    EXPECT_EQ(mesh->getSubentPathsAtGsMarker(c.type, c.marker, {}, {}, paths), c.result);
    // For the refused cases the index column has no meaning and there is no path to turn back.
    if (c.result != eOk) continue;
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths[0].subentId.index, c.index);
    OdGsMarkerArray markers;
    // The way back: the path found from the marker must give that marker and no other.
    ASSERT_EQ(mesh->getGsMarkersAtSubentPath(paths[0], markers), eOk);
    EXPECT_EQ(markers, OdGsMarkerArray{c.marker});
  }
}

TEST_F(SubDMeshTest, PerVertexArraysTravelInXrecordsOfMeshesInADatabase) {
  db = m_host.newDatabase(true);
  OdDbSubDMeshPtr mesh = OdDbSubDMesh::createObject();
  OdDbSubDMeshImpl& impl = *implOf(mesh.get());
  makeCube(impl, 0);
  // Two normals, one colour and one coordinate for eight vertices: the lengths differ, so each
  // array has to come back with its own.
  impl.m_vertexNormals = {OdGeVector3d(0, 0, 1), OdGeVector3d(0, 1, 0)};
  impl.m_vertexColors = {OdCmEntityColor(10, 20, 30)};
  impl.m_vertexTexCoords = {OdGePoint3d(0.5, 0.25, 0.125)};
  // Not in a database: nothing to keep them in.
  impl.convertForSaveVersion(mesh.get(), 0, OdDb::vAC32);
  EXPECT_TRUE(mesh->xdictionaryId().isNull());

  // Joining model space puts the mesh in the database, which is what allows it an extension
  // dictionary for the xrecords.
  const OdDbObjectId id =
      OdDbBlockTableRecordPtr(db->idOfModelSpaceBlock().openObject(OdDb::kForWrite))
          ->appendOdDbEntity(mesh.get());
  impl.convertForSaveVersion(mesh.get(), 0, OdDb::vAC32);
  ASSERT_FALSE(mesh->xdictionaryId().isNull());
  // Emptied so that what the restore yields can come only from the xrecords.
  impl.m_vertexNormals.clear();
  impl.m_vertexColors.clear();
  impl.m_vertexTexCoords.clear();
  impl.restoreFromExtDictAfterLoad(mesh.get(), 0, OdDb::vAC32);
  EXPECT_EQ(impl.m_vertexNormals, (std::vector<OdGeVector3d>{{0, 0, 1}, {0, 1, 0}}));
  ASSERT_EQ(impl.m_vertexColors.size(), 1u);
  EXPECT_EQ(impl.m_vertexColors[0].color(), OdCmEntityColor(10, 20, 30).color());
  EXPECT_EQ(impl.m_vertexTexCoords, (std::vector<OdGePoint3d>{{0.5, 0.25, 0.125}}));
  // A second restore takes them afresh.
  impl.restoreFromExtDictAfterLoad(mesh.get(), 0, OdDb::vAC32);
  // Two, not four: a restore replaces the arrays and does not append to them.
  EXPECT_EQ(impl.m_vertexNormals.size(), 2u);
  (void)id;
}

}  // namespace
