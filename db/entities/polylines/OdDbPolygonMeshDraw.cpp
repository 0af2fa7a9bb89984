// Drawing and exploding a polygon mesh through its vertex grid.
#include <algorithm>
#include <vector>
#include "db/entities/polylines/OdDb3dPolylineVertex.h"
#include "db/entities/curves/OdDbFace.h"
#include "db/entities/polylines/OdDbOldPolylineDraw.h"
#include "db/entities/polylines/OdDbPolygonMesh.h"
#include "db/entities/polylines/OdDbPolygonMeshGrid.h"
#include "db/entities/polylines/OdDbPolygonMeshVertex.h"
#include "db/entities/polylines/OdDbPolylineOwnedList.h"
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiGeometry.h"
#include "gi/simplifier/OdGiShellData.h"

namespace {
constexpr OdUInt16 kClosedInM = 0x01;
constexpr OdUInt16 kClosedInN = 0x20;

// Sorts a vertex into 1 for control, 2 for fit and 0 for plain. The control bit is tested first,
// so a vertex with both bits counts as a control vertex.
int vertexKind(OdUInt8 flags) {
  if (flags & kOdDb3dVertexControl) return 1;
  if (flags & kOdDb3dVertexFit) return 2;
  return 0;
}

// The grid of the surface first, then of the plain vertices.
OdResult meshGrid(const OdDbPolygonMesh* mesh, const OdDbDatabase* db, OdDbPolygonMeshGrid& grid) {
  const auto* record = static_cast<const OdDbPolygonMeshImpl*>(mesh->impl());
  // Any failure of the surface grid falls through to the plain vertices. The second call starts by
  // resetting the grid, so nothing of the first attempt is left in it.
  if (record->m_surfaceType != 0 && odDbPolygonMeshGrid(mesh, db, true, grid) == eOk) return eOk;
  return odDbPolygonMeshGrid(mesh, db, false, grid);
}
}  // namespace

// Indexes are not checked: callers keep row + 1 below rows and column + 1 below columns. With 4
// columns, face (1, 2) looks at points 6, 7, 10 and 11.
bool OdDbPolygonMeshGrid::faceTouchesFiller(int row, int column) const {
  const auto at = [&](int r, int c) { return filler[size_t(r) * size_t(columns) + size_t(c)]; };
  return at(row, column) || at(row, column + 1) || at(row + 1, column) || at(row + 1, column + 1);
}

OdResult odDbPolygonMeshGrid(const OdDbPolygonMesh* mesh, const OdDbDatabase* db,
                             bool considerSurface, OdDbPolygonMeshGrid& grid) {
  grid = OdDbPolygonMeshGrid();
  const auto* record = static_cast<const OdDbPolygonMeshImpl*>(mesh->impl());
  int rows = record->m_mSize;
  int columns = record->m_nSize;
  int kind = 0;
  if (considerSurface) {
    // Without a database the spline frame cannot be asked for, so the fit vertices are taken.
    if (db && odDbSplineFrameShown(db)) {
      kind = 1;
    } else {
      rows = record->m_mDensity;
      columns = record->m_nDensity;
      kind = 2;
    }
  }
  // This must come before the counts are used: it keeps a zero out of the divisions by columns
  // below and a negative count out of the size_t casts.
  if (rows < 2 || columns < 2) return eDegenerateGeometry;
  const bool closedInN = (record->m_flags & kClosedInN) != 0;
  const bool closedInM = (record->m_flags & kClosedInM) != 0;
  const int gridColumns = columns + (closedInN ? 1 : 0);

  // Only vertices the mesh has fill the grid: the counts of a damaged file cannot make it grow.
  const size_t wanted = size_t(rows) * size_t(columns);
  size_t taken = 0;
  OdGePoint3d rowStart;
  // Room for the vertices the mesh has (and each row's closing point), made once.
  const size_t held = std::min(wanted, odDbPolylineOwnedCount(mesh));
  grid.points.reserve(held + (closedInN ? held / size_t(columns) + 1 : 0));
  odDbForEachLiveEntity(mesh, [&](const OdDbObject* entity) {
    // Vertices beyond rows x columns are ignored, as are owned entities that are not mesh
    // vertices.
    if (taken == wanted || !entity->isKindOf(OdDbPolygonMeshVertex::desc())) return;
    const OdDb3dPolylineVertexImpl* vertex = odDb3dVertexRecord(entity);
    if (vertexKind(vertex->m_flags) != kind) return;
    const size_t column = taken % size_t(columns);
    if (column == 0) rowStart = vertex->m_position;
    grid.points.push_back(vertex->m_position);
    // Only a complete row gets its start point repeated. A short last row gets no closing point
    // here; filler takes that place as well.
    if (closedInN && column + 1 == size_t(columns)) grid.points.push_back(rowStart);
    ++taken;
  });
  // Rounds up, so a started row counts as a row while rows with no vertex at all are left out. For
  // counts 3 by 4 and only 6 vertices this gives (6 + 3) / 4 = 2 rows.
  const int filledRows = int((taken + size_t(columns) - 1) / size_t(columns));
  if (filledRows < 2) {
    grid.points.clear();
    return eDegenerateGeometry;
  }
  // The real points are marked first, while points still holds nothing else; growing points before
  // this line would mark the filler as real. With 6 vertices in 2 rows of 4, entries 0 to 5 are
  // false and 6 and 7 true. If the mesh is closed in N, rows are 5 wide, 7 points are real and
  // entries 7 to 9 are filler.
  grid.filler.assign(grid.points.size(), false);
  const size_t complete = size_t(filledRows) * size_t(gridColumns);
  grid.filler.resize(complete, true);
  grid.points.resize(complete, OdGePoint3d::kOrigin);
  grid.rows = filledRows;
  grid.columns = gridColumns;
  // Closing in M repeats row 0 after the last filled row, even when fewer rows were filled than
  // the count asks for. Row 0 is complete by now, because at least two rows were started, so the
  // copied row holds no filler.
  if (closedInM) {
    for (int column = 0; column < gridColumns; ++column) {
      grid.points.push_back(grid.points[size_t(column)]);
      grid.filler.push_back(grid.filler[size_t(column)]);
    }
    ++grid.rows;
  }
  return eOk;
}

bool OdDbPolygonMesh::drawInWorldImpl(OdGiWorldDraw* worldDraw) const {
  assertReadEnabled();
  const OdDbDatabase* db = odDbOldPolylineDrawDatabase(this, worldDraw);
  OdDbPolygonMeshGrid grid;
  // A degenerate mesh draws nothing and still answers true.
  if (meshGrid(this, db, grid) != eOk) return true;
  odDbUseContinuousLinetype(db, worldDraw);

  // A grid of 3 rows and 4 columns has 2 x 3 = 6 faces and 3 x 3 + 4 x 2 = 17 edges.
  const int faceCount = (grid.rows - 1) * (grid.columns - 1);
  const int edgeCount = grid.rows * (grid.columns - 1) + grid.columns * (grid.rows - 1);
  std::vector<OdInt32> faceMarkers(static_cast<size_t>(faceCount));
  std::vector<OdInt32> edgeMarkers(static_cast<size_t>(edgeCount));
  // Faces get 5, 9, 13 and so on, edges 6, 10, 14 and so on. The remainder on division by 4 is 1
  // for a face and 2 for an edge, so the two never share a marker.
  for (int k = 0; k < faceCount; ++k) faceMarkers[size_t(k)] = 4 * (k + 1) + 1;
  for (int k = 0; k < edgeCount; ++k) edgeMarkers[size_t(k)] = 4 * (k + 1) + 2;
  std::vector<OdUInt8> faceVisibility;
  // Looks for the first filler point, builds the flags for the whole grid once and stops. Without
  // filler the vector stays empty and no visibility is handed over.
  for (size_t i = 0; i < grid.filler.size(); ++i) {
    if (!grid.filler[i]) continue;
    // Faces at filler points stay hidden.
    faceVisibility.reserve(size_t(faceCount));
    for (int row = 0; row + 1 < grid.rows; ++row)
      for (int column = 0; column + 1 < grid.columns; ++column)
        faceVisibility.push_back(grid.faceTouchesFiller(row, column) ? 0 : 1);
    break;
  }
  // The mesh hands its edges selection markers, so every edge would be drawn whatever the faces
  // say: an edge is shown only beside a shown face, or a short row would draw lines to the origin.
  std::vector<OdUInt8> edgeVisibility;
  if (!faceVisibility.empty()) {
    const auto faceShown = [&](int row, int column) {
      // The range tests come before the lookup because edges on the border ask for a neighbour
      // outside the grid. Such a neighbour counts as hidden, so a border edge depends on its one
      // real face.
      return row >= 0 && column >= 0 && row + 1 < grid.rows && column + 1 < grid.columns &&
             faceVisibility[size_t(row) * size_t(grid.columns - 1) + size_t(column)] != 0;
    };
    edgeVisibility.resize(size_t(edgeCount));
    // Edges along the rows come first, row after row, then edges along the columns, column after
    // column. In a 3 by 4 grid across is 9: the row edge at row 1, column 2 has index 1 x 3 + 2 =
    // 5, and the column edge at column 2, row 1 has index 9 + 2 x 2 + 1 = 14.
    const int across = grid.rows * (grid.columns - 1);
    for (int row = 0; row < grid.rows; ++row) {
      for (int column = 0; column < grid.columns; ++column) {
        if (column + 1 < grid.columns)
          edgeVisibility[size_t(row * (grid.columns - 1) + column)] =
              faceShown(row - 1, column) || faceShown(row, column) ? 1 : 0;
        if (row + 1 < grid.rows)
          edgeVisibility[size_t(across + column * (grid.rows - 1) + row)] =
              faceShown(row, column - 1) || faceShown(row, column) ? 1 : 0;
      }
    }
  }
  OdGiEdgeData edges;
  edges.setSelectionMarkers(edgeMarkers.data());
  if (!edgeVisibility.empty()) edges.setVisibility(edgeVisibility.data());
  OdGiFaceData faces;
  faces.setSelectionMarkers(faceMarkers.data());
  if (!faceVisibility.empty()) faces.setVisibility(faceVisibility.data());
  worldDraw->worldGeometry().drawMesh(grid.rows, grid.columns, grid.points.data(), &edges, &faces);
  return true;
}

// Works from the same grid choice as drawing, so the pieces match the faces shown. On failure
// pieces is left untouched; otherwise the new faces are added after whatever it already holds.
OdResult OdDbPolygonMesh::explodeDefault(OdRxObjectPtrArray& pieces) const {
  assertReadEnabled();
  OdDbPolygonMeshGrid grid;
  const OdResult result = meshGrid(this, odDbOldPolylineDrawDatabase(this, nullptr), grid);
  if (result != eOk) return result;
  const auto at = [&](int row, int column) {
    return grid.points[size_t(row) * size_t(grid.columns) + size_t(column)];
  };
  for (int row = 0; row + 1 < grid.rows; ++row) {
    for (int column = 0; column + 1 < grid.columns; ++column) {
      // With 6 vertices in rows of 4, face (0, 0) uses points 0, 1, 4 and 5 and is kept, while the
      // other two touch point 6 or 7 and are skipped.
      if (grid.faceTouchesFiller(row, column)) continue;
      OdDbFacePtr face = OdDbFace::createObject();
      auto* record = static_cast<OdDbFaceImpl*>(face->impl());
      // The corners run round the cell; swapping the last two would make the outline cross itself.
      record->m_corners[0] = at(row, column);
      record->m_corners[1] = at(row, column + 1);
      record->m_corners[2] = at(row + 1, column + 1);
      record->m_corners[3] = at(row + 1, column);
      face->setPropertiesFrom(this, false);
      pieces.push_back(OdRxObjectPtr(face.get()));
    }
  }
  return eOk;
}
