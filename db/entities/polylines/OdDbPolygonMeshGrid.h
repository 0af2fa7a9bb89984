// The vertex grid of a polygon mesh as drawing and explode use it: rows of positions, closed
// directions repeated, a partly filled last row completed by filler points at the origin.
#pragma once

#include <vector>
#include "platform/ge/OdGePoint3d.h"
#include "platform/kernel/OdResult.h"

class OdDbDatabase;
class OdDbPolygonMesh;

struct OdDbPolygonMeshGrid {
  int rows = 0;
  int columns = 0;
  std::vector<OdGePoint3d> points;  // rows x columns, row after row
  std::vector<bool> filler;         // per point: completes a partly filled row
  // Whether the face between (row, column) and (row + 1, column + 1) touches a filler point.
  bool faceTouchesFiller(int row, int column) const;
};

// The grid of the smoothed surface when the mesh has one and `considerSurface` (its fit
// vertices at the densities, or with SPLFRAME on its control vertices at the counts), else of
// its plain vertices. 147 "Degenerate geometry" for fewer than two rows or columns. The grid
// never holds more points than the mesh has vertices plus one row and column, whatever counts
// a file gives.
OdResult odDbPolygonMeshGrid(const OdDbPolygonMesh* mesh, const OdDbDatabase* db,
                             bool considerSurface, OdDbPolygonMeshGrid& grid);
