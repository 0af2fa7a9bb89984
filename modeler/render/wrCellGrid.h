// The adaptive cell grid of a NURBS face: the face's (u, v) box is split in two at the middle
// of a u or v range, again and again, until every cell is flat enough and its chords short
// enough; the face's boundary polygons are then cut into the leaf cells. A leaf the boundary
// does not touch gives two triangles from its corners when its centre lies inside the face;
// a leaf the boundary crosses is closed into polygons along its own border and tessellated.
// The result is a list of grid vertex records and a face list of triangles (3, a, b, c) over
// them: what the grid form of the shell output writes.
#pragma once

#include <cstdint>
#include <vector>
#include "modeler/render/wrGridCellSteps.h"
#include "modeler/render/wrRenderSettings.h"
#include "platform/ge/OdGeInterval.h"
#include "platform/ge/OdGePoint2d.h"

class OdGeSurface;
class wrFaceLoops;

struct wrCellSegment {
  std::int32_t start = -1;
  std::int32_t end = -1;
  // The boundary polygon the segment belongs to runs clockwise.
  std::uint8_t clockwise = 0;
};

struct wrGridCell {
  std::int32_t parent = -1;
  // -1 in a leaf; the upper child is always the lower child + 1.
  std::int32_t lowerChild = -1;
  std::int32_t upperChild = -1;
  // -1 not split, 0 split at a u value, 1 at a v value.
  std::int32_t splitDirection = -1;
  double splitValue = 0.0;
  double uMin = 1e20, vMin = 1e20, uMax = -1e20, vMax = -1e20;
  // Indices into the grid's points: (uMin, vMin), (uMin, vMax), (uMax, vMax), (uMax, vMin).
  std::int32_t corners[4] = {-1, -1, -1, -1};
  // A leaf's boundary pieces: their distinct end points, the segment that starts at each
  // point (the last one added, -1 for none) and the segments.
  std::vector<wrGridVertex> leafPoints;
  std::vector<std::int32_t> nextSegment;
  std::vector<wrCellSegment> segments;

  bool isLeaf() const { return lowerChild < 0; }
  // The boundary segment p -> q, unless it has no length or runs along the cell's border
  // against the direction the border is walked in.
  void addSegment(const wrGridVertex& p, const wrGridVertex& q, bool clockwise);
  std::int32_t findOrAddPoint(const wrGridVertex& record);
  // The leaf's segments closed into polygons along its border, appended to `out`; false when
  // a chain cannot be closed (the polygons closed before it stay).
  bool leafPolygons(std::vector<std::vector<wrGridVertex>>& out) const;
};

class wrCellGrid {
 public:
  explicit wrCellGrid(const OdGeSurface& surface) : m_surface(surface) {}

  // Cells beyond this many are not split further: the grid stays a few tens of MB whatever
  // the surface and settings.
  static constexpr std::size_t kMaxCells = 1 << 17;

  void build(const OdGeInterval& uRange, const OdGeInterval& vRange,
             const wrRenderSettings& settings);
  // The new lower child, or -1 when the value lies on a side of the cell (within 1e-10).
  std::int32_t splitCell(std::int32_t cell, int direction, double value);
  // Hands the boundary segment p -> q down from `cell` to the leaves, clamping its ends into
  // each cell's box on the way.
  void insertSegment(wrGridVertex p, wrGridVertex q, bool clockwise, std::int32_t cell = 0);
  // Appends the vertex records and the triangles (3, a, b, c) of every leaf.
  void triangulate(std::vector<wrGridVertex>& vertexRecords, std::vector<std::int32_t>& faceList,
                   const std::vector<std::vector<OdGePoint2d>>& facePolygons) const;

  const std::vector<OdGePoint2d>& points() const { return m_points; }
  const std::vector<wrGridCell>& cells() const { return m_cells; }

 private:
  const wrGridCell& cellAt(std::int32_t index) const;

  std::vector<OdGePoint2d> m_points;
  std::vector<wrGridCell> m_cells;
  const OdGeSurface& m_surface;
};

// Triangulates every group of a face list (a positive count, then loops of negative count)
// over `points`, appending groups 3, a, b, c to `triangles`; false for an empty list.
bool tessellateFaceList(const std::vector<std::int32_t>& faceList,
                        std::vector<std::int32_t>& triangles,
                        const std::vector<OdGePoint2d>& points);

// Half the shoelace sum: positive for a counter-clockwise polygon, 0 for an empty one.
double polygonSignedArea(const std::vector<OdGePoint2d>& polygon);
// Inside by the ray-crossing rule, or on one of its edges (onEdge then says so).
bool pointInPolygon(const std::vector<OdGePoint2d>& polygon, const OdGePoint2d& point, bool& onEdge,
                    double tolerance);
// Counter-clockwise polygons around the point count +1, clockwise ones -1 (not when the point
// is on their boundary); inside when the count is positive.
bool pointInFace(const std::vector<std::vector<OdGePoint2d>>& polygons, const OdGePoint2d& point,
                 double tolerance);

// The whole NURBS grid branch for a face whose loops are prepared and subdivided: the loops'
// polygons (reversed when the face is not oriented with its surface), the grid over their box
// with the cell test's settings (it sets surfaceDeviation to 0.1 and maxEdgeLength to 10000 in
// `settings`, the caller's working copy), the boundary cut into the cells and the triangles.
void wrTriangulateNurbsCells(wrFaceLoops& loops, wrRenderSettings& settings,
                             std::vector<wrGridVertex>& vertexRecords,
                             std::vector<std::int32_t>& faceList);
