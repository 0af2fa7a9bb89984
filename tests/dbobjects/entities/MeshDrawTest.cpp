// Drawing and exploding the polyface and polygon meshes: the shell of faces with hidden edges,
// the vertex grid with its closed directions and short rows, and damaged counts and indices that
// must neither grow the drawing nor reach past the vertices.
#include <algorithm>
#include <string>
#include <vector>
#include "BlockRefTestSupport.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/entities/curves/OdDbFace.h"
#include "db/entities/curves/OdDbFaceRecord.h"
#include "db/entities/polylines/OdDbPolyFaceMesh.h"
#include "db/entities/polylines/OdDbPolyFaceMeshVertex.h"
#include "db/entities/polylines/OdDbPolygonMesh.h"
#include "db/entities/polylines/OdDbPolygonMeshVertex.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "gi/simplifier/OdGiShellData.h"
#include "tests/support/RecordingGeometry.h"

namespace {
using Face = std::vector<OdInt16>;

struct Shell {
  bool drawn = false;
  std::vector<OdInt32> faceList;
  std::vector<OdUInt8> edgeVisibility;
  std::vector<OdInt32> faceMarkers;
};

struct Mesh {
  bool drawn = false;
  int rows = 0, columns = 0;
  std::vector<OdGePoint3d> points;
  std::vector<int> faceVisibility;  // empty when the mesh passed none
  std::vector<int> edgeVisibility;  // the same for its edges
};

class MeshTest : public BlockRefTest {
 protected:
  void appendToModelSpace(OdDbEntity* entity) {
    OdDbBlockTableRecordPtr space =
        OdDbBlockTableRecord::cast(m_db->idOfModelSpaceBlock().openObject(OdDb::kForWrite).get());
    space->appendOdDbEntity(entity);
  }

  OdDbPolyFaceMeshPtr polyface(int vertexCount, const std::vector<Face>& faces) {
    OdDbPolyFaceMeshPtr mesh = OdDbPolyFaceMesh::createObject();
    appendToModelSpace(mesh.get());
    for (int i = 0; i < vertexCount; ++i) {
      OdDbPolyFaceMeshVertexPtr vertex = OdDbPolyFaceMeshVertex::createObject();
      static_cast<OdDb3dPolylineVertexImpl*>(vertex->impl())->m_position.set(i, i * i, 0);
      mesh->appendVertex(vertex.get());
    }
    for (const Face& indices : faces) {
      OdDbFaceRecordPtr face = OdDbFaceRecord::createObject();
      auto* record = static_cast<OdDbFaceRecordImpl*>(face->impl());
      for (size_t i = 0; i < indices.size(); ++i) record->m_vertices[i] = indices[i];
      mesh->appendFaceRecord(face.get());
    }
    return mesh;
  }

  // A mesh of m x n counts with vertices of the given flags, at (x0 + i, 0, 0) for the i-th.
  OdDbPolygonMeshPtr polygonMesh(OdInt16 m, OdInt16 n, const std::vector<OdUInt8>& vertexFlags,
                                 OdUInt16 meshFlags = 0x10, double x0 = 0) {
    OdDbPolygonMeshPtr mesh = OdDbPolygonMesh::createObject();
    appendToModelSpace(mesh.get());
    mesh->setMSize(m);
    mesh->setNSize(n);
    mesh->setMeshFlags(meshFlags);
    for (size_t i = 0; i < vertexFlags.size(); ++i) {
      OdDbPolygonMeshVertexPtr vertex = OdDbPolygonMeshVertex::createObject();
      auto* record = static_cast<OdDb3dPolylineVertexImpl*>(vertex->impl());
      record->m_position.set(x0 + double(i), 0, 0);
      record->m_flags = vertexFlags[i];
      mesh->appendVertex(vertex.get());
    }
    return mesh;
  }

  void setSplineFrame(bool on) { OdDbDatabaseImpl::getImpl(m_db.get())->m_header.splframe = on; }
};

Shell drawShell(const OdDbEntity* entity) {
  Shell shell;
  KxDrawLog log;
  KxRecordingWorldDraw draw(log);
  draw.geometry().onShell = [&](OdInt32, const OdGePoint3d*, OdInt32 size, const OdInt32* list,
                                const OdGiEdgeData* edges, const OdGiFaceData* faces) {
    shell.drawn = true;
    shell.faceList.assign(list, list + size);
    size_t edgeCount = 0;
    for (size_t i = 0; i < shell.faceList.size(); i += size_t(shell.faceList[i]) + 1)
      edgeCount += size_t(shell.faceList[i]);
    shell.edgeVisibility.assign(edges->visibility(), edges->visibility() + edgeCount);
    const size_t faceCount = shell.faceList.size() - edgeCount;
    shell.faceMarkers.assign(faces->selectionMarkers(), faces->selectionMarkers() + faceCount);
  };
  EXPECT_TRUE(entity->drawInWorld(&draw));
  return shell;
}

Mesh drawMesh(const OdDbEntity* entity) {
  Mesh mesh;
  KxDrawLog log;
  KxRecordingWorldDraw draw(log);
  draw.geometry().onMesh = [&](OdInt32 rows, OdInt32 columns, const OdGePoint3d* points,
                               const OdGiEdgeData* edges, const OdGiFaceData* faces) {
    mesh.drawn = true;
    mesh.rows = rows;
    mesh.columns = columns;
    mesh.points.assign(points, points + size_t(rows) * size_t(columns));
    if (faces->visibility())
      mesh.faceVisibility.assign(faces->visibility(),
                                 faces->visibility() + (rows - 1) * (columns - 1));
    if (edges->visibility())
      mesh.edgeVisibility.assign(edges->visibility(),
                                 edges->visibility() + rows * (columns - 1) + columns * (rows - 1));
  };
  EXPECT_TRUE(entity->drawInWorld(&draw));
  return mesh;
}
}  // namespace

TEST_F(MeshTest, PolyfaceFacesTakeTheirUsedCorners) {
  struct Case {
    Face face;
    std::vector<OdInt32> faceList;
  };
  const Case cases[] = {
      {{1, 2, 3, 3}, {3, 0, 1, 2}}, {{1, 2, 3, 0}, {3, 0, 1, 2}},    {{1, 2, 0, 0}, {2, 0, 1}},
      {{1, 0, 5, 6}, {1, 0}},       {{1, 2, 3, 4}, {4, 0, 1, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.face));
    const Shell shell = drawShell(polyface(6, {c.face}).get());
    ASSERT_TRUE(shell.drawn);
    EXPECT_EQ(shell.faceList, c.faceList);
  }
}

TEST_F(MeshTest, PolyfaceHidesEdgesOfNegativeIndicesUnlessSplframe) {
  OdDbPolyFaceMeshPtr mesh = polyface(4, {{1, -2, 3, 4}, {1, 3, 4, 0}});
  Shell shell = drawShell(mesh.get());
  EXPECT_EQ(shell.edgeVisibility, (std::vector<OdUInt8>{1, 0, 1, 1, 1, 1, 1}));
  EXPECT_EQ(shell.faceMarkers, (std::vector<OdInt32>{5, 9}));
  setSplineFrame(true);
  shell = drawShell(mesh.get());
  EXPECT_EQ(shell.edgeVisibility, (std::vector<OdUInt8>(7, 1)));
}

TEST_F(MeshTest, PolyfaceLeavesOutFacesBeyondItsVerticesAndDrawsNothingDegenerate) {
  // Index 9 names no vertex: that face goes, the other stays.
  const Shell shell = drawShell(polyface(3, {{1, 2, 9, 0}, {-1, 2, 3, 0}}).get());
  EXPECT_EQ(shell.faceList, (std::vector<OdInt32>{3, 0, 1, 2}));
  EXPECT_FALSE(drawShell(polyface(2, {{1, 2, 0, 0}}).get()).drawn);
  EXPECT_FALSE(drawShell(polyface(4, {}).get()).drawn);
  EXPECT_FALSE(drawShell(polyface(4, {{0, 1, 2, 3}}).get()).drawn);
  EXPECT_THROW(
      polyface(1, {{1, 0, 0, 0}})->appendVertex(OdDbPolyFaceMeshVertex::createObject().get()),
      OdError);
}

TEST_F(MeshTest, PolyfaceExplodesIntoOneFacePerRecord) {
  OdRxObjectPtrArray pieces;
  ASSERT_EQ(polyface(4, {{1, 2, -3, 0}, {0, 1, 2, 3}})->explode(pieces), eOk);
  ASSERT_EQ(pieces.size(), 1u);
  const auto* face =
      static_cast<const OdDbFaceImpl*>(static_cast<OdDbFace*>(pieces[0].get())->impl());
  EXPECT_EQ(face->m_corners[2], OdGePoint3d(2, 4, 0));
  EXPECT_EQ(face->m_corners[3], OdGePoint3d(2, 4, 0));
  // The hidden third edge carries over to the repeated corner.
  EXPECT_EQ(face->m_invisibleEdges, 0x0C);
  pieces.clear();
  EXPECT_EQ(polyface(2, {{1, 7, 0, 0}})->explode(pieces), eInvalidIndex);
}

TEST_F(MeshTest, PolygonMeshRepeatsItsClosedDirections) {
  // 3 x 4 closed in M and N: 4 rows of 5, the last row the first again, the last column each
  // row's first vertex.
  const Mesh mesh =
      drawMesh(polygonMesh(3, 4, std::vector<OdUInt8>(12, 0x40), 0x10 | 0x01 | 0x20).get());
  ASSERT_TRUE(mesh.drawn);
  EXPECT_EQ(mesh.rows, 4);
  EXPECT_EQ(mesh.columns, 5);
  EXPECT_EQ(mesh.points[4], OdGePoint3d(0, 0, 0));
  EXPECT_EQ(mesh.points[9], OdGePoint3d(4, 0, 0));
  EXPECT_EQ(mesh.points[15], mesh.points[0]);
  EXPECT_TRUE(mesh.faceVisibility.empty());
  EXPECT_TRUE(mesh.edgeVisibility.empty());
}

TEST_F(MeshTest, PolygonMeshCompletesAShortRowWithHiddenFaces) {
  // 3 x 3 with 7 vertices: the last row gets two filler points; both faces of the last row of
  // faces touch one and are hidden.
  const Mesh mesh = drawMesh(polygonMesh(3, 3, std::vector<OdUInt8>(7, 0x40)).get());
  ASSERT_TRUE(mesh.drawn);
  EXPECT_EQ(mesh.rows, 3);
  EXPECT_EQ(mesh.points[8], OdGePoint3d::kOrigin);
  EXPECT_EQ(mesh.faceVisibility, (std::vector<int>{1, 1, 0, 0}));
  // Only the edges beside the two shown faces: none of the hidden faces' own sides reaches the
  // filler points at the origin. Across edges row by row, then down edges column by column.
  EXPECT_EQ(mesh.edgeVisibility, (std::vector<int>{1, 1, 1, 1, 0, 0, 1, 0, 1, 0, 1, 0}));
  OdRxObjectPtrArray pieces;
  ASSERT_EQ(polygonMesh(3, 3, std::vector<OdUInt8>(7, 0x40))->explode(pieces), eOk);
  EXPECT_EQ(pieces.size(), 2u);
}

TEST_F(MeshTest, PolygonMeshExtentsLeaveOutTheFillerPoints) {
  // Far from the origin, a short row's filler points would pull the extents (and so the zoom)
  // to the origin. The last real vertex (106) lies only on hidden faces and edges, so nothing of
  // it shows either; a full mesh keeps every vertex.
  struct Case {
    size_t vertices;
    OdUInt16 flags;
    double maxX;
  } const cases[] = {{7, 0x10, 105}, {9, 0x10, 108}, {7, 0x10 | 0x01 | 0x20, 105}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vertices);
    OdGeExtents3d extents;
    ASSERT_EQ(polygonMesh(3, 3, std::vector<OdUInt8>(c.vertices, 0x40), c.flags, 100)
                  ->geometricExtents(extents),
              eOk);
    EXPECT_EQ(extents.minPoint(), OdGePoint3d(100, 0, 0));
    EXPECT_EQ(extents.maxPoint(), OdGePoint3d(c.maxX, 0, 0));
  }
}

TEST_F(MeshTest, PolygonMeshCountsFromADamagedFileDoNotGrowTheGrid) {
  // Counts far beyond the vertices: the grid holds what is there.
  const Mesh huge = drawMesh(polygonMesh(32767, 32767, std::vector<OdUInt8>(4, 0x40)).get());
  EXPECT_FALSE(huge.drawn);
  const Mesh wide = drawMesh(polygonMesh(32767, 2, std::vector<OdUInt8>(6, 0x40)).get());
  ASSERT_TRUE(wide.drawn);
  EXPECT_EQ(wide.rows, 3);
  EXPECT_FALSE(drawMesh(polygonMesh(-3, 4, std::vector<OdUInt8>(12, 0x40)).get()).drawn);
  OdRxObjectPtrArray pieces;
  EXPECT_EQ(polygonMesh(1, 4, std::vector<OdUInt8>(4, 0x40))->explode(pieces), eDegenerateGeometry);
}

TEST_F(MeshTest, SmoothedPolygonMeshShowsItsSurfaceOrWithSplframeItsControlVertices) {
  // 2 x 2 control vertices and a 3 x 2 surface of fit vertices.
  std::vector<OdUInt8> flags(4, 0x40 | 0x10);
  flags.insert(flags.end(), 6, 0x40 | 0x08);
  OdDbPolygonMeshPtr mesh = polygonMesh(2, 2, flags);
  mesh->setSurfaceType(6);
  mesh->setMSurfaceDensity(3);
  mesh->setNSurfaceDensity(2);
  Mesh drawn = drawMesh(mesh.get());
  EXPECT_EQ(drawn.rows, 3);
  EXPECT_EQ(drawn.points.front(), OdGePoint3d(4, 0, 0));
  setSplineFrame(true);
  drawn = drawMesh(mesh.get());
  EXPECT_EQ(drawn.rows, 2);
  EXPECT_EQ(drawn.points.front(), OdGePoint3d(0, 0, 0));

  // A surface type without fit vertices falls back to the plain ones: none here.
  setSplineFrame(false);
  OdDbPolygonMeshPtr controlsOnly = polygonMesh(2, 2, std::vector<OdUInt8>(4, 0x40 | 0x10));
  controlsOnly->setSurfaceType(6);
  controlsOnly->setMSurfaceDensity(2);
  controlsOnly->setNSurfaceDensity(2);
  EXPECT_FALSE(drawMesh(controlsOnly.get()).drawn);
}

TEST_F(MeshTest, PolyfaceAuditRemovesWhatItsIndicesCannotUseAndRecounts) {
  OdDbPolyFaceMeshPtr mesh = polyface(3, {{1, 2, 3, 0}, {1, 2, 8, 0}});
  // A vertex after the faces, and counts a damaged file got wrong.
  OdDbPolyFaceMeshVertexPtr late = OdDbPolyFaceMeshVertex::createObject();
  static_cast<OdDbPolyFaceMeshImpl*>(mesh->impl())->m_owned.addOwnedEntity(mesh.get(), late.get());
  static_cast<OdDbPolyFaceMeshImpl*>(mesh->impl())->m_vertexCount = 900;
  BlkRefAuditLog report;
  report.setFixErrors(true);
  mesh->auditObject(&report);
  // (The owned list's own audit adds the missing SEQEND.)
  for (const char* line :
       {"Invalid vertex index | Removed", "Polyface Mesh vertex after face | Removed",
        "Polyface Mesh vertex's number | Invalid | Updated",
        "Polyface Mesh face's number | Invalid | Updated"}) {
    EXPECT_EQ(
        std::count_if(report.lines.begin(), report.lines.end(),
                      [&](const std::string& l) { return l.find(line) != std::string::npos; }),
        1)
        << line;
  }
  EXPECT_EQ(mesh->numVertices(), 3);
  EXPECT_EQ(mesh->numFaces(), 1);
  EXPECT_TRUE(late->selfId().isErased());

  OdDbPolyFaceMeshPtr faceless = polyface(3, {{4, 5, 6, 0}});
  faceless->auditObject(&report);
  EXPECT_TRUE(faceless->selfId().isErased());
}
