// The vertices of a mesh that show in the picture, for the extents passes.
#pragma once

#include "gi/simplifier/OdGiShellData.h"
#include "platform/ge/OdGePoint3d.h"

// Calls `add` with each vertex of a rows x columns mesh that something drawn touches. A mesh
// that hides faces and edges (a short row completed by filler points, say) would otherwise widen
// its extents to points nothing is drawn through; without both visibilities every vertex counts,
// since all faces, or all edges, are then drawn.
template <class AddPoint>
void odGiForEachShownMeshPoint(OdInt32 rows, OdInt32 columns, const OdGePoint3d* points,
                               const OdGiEdgeData* edges, const OdGiFaceData* faces,
                               AddPoint&& add) {
  const OdUInt8* faceShown = faces ? faces->visibility() : nullptr;
  const OdUInt8* edgeShown = edges ? edges->visibility() : nullptr;
  if (!faceShown || !edgeShown) {
    for (OdInt64 i = 0; i < OdInt64(rows) * OdInt64(columns); ++i) add(points[i]);
    return;
  }
  // Faces row by row; edges across the rows row by row, then down the columns column by column.
  const auto face = [&](OdInt32 row, OdInt32 column) {
    return row >= 0 && column >= 0 && row + 1 < rows && column + 1 < columns &&
           faceShown[OdInt64(row) * (columns - 1) + column] != 0;
  };
  const OdInt64 across = OdInt64(rows) * (columns - 1);
  const auto acrossEdge = [&](OdInt32 row, OdInt32 column) {
    return column >= 0 && column + 1 < columns &&
           edgeShown[OdInt64(row) * (columns - 1) + column] != 0;
  };
  const auto downEdge = [&](OdInt32 row, OdInt32 column) {
    return row >= 0 && row + 1 < rows &&
           edgeShown[across + OdInt64(column) * (rows - 1) + row] != 0;
  };
  for (OdInt32 row = 0; row < rows; ++row)
    for (OdInt32 column = 0; column < columns; ++column)
      if (face(row - 1, column - 1) || face(row - 1, column) || face(row, column - 1) ||
          face(row, column) || acrossEdge(row, column - 1) || acrossEdge(row, column) ||
          downEdge(row - 1, column) || downEdge(row, column))
        add(points[OdInt64(row) * columns + column]);
}
