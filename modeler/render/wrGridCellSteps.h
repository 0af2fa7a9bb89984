// Small steps of the adaptive parameter grid of NURBS faces: whether a parameter cell must be
// split and in which direction, the side of a box a point lies on, the ray-crossing test of
// point-in-polygon decisions, the grid vertex record, and the reading of one loop of a shell
// face list into a tessellator contour.
#pragma once

#include <cstdint>
#include <vector>
#include "modeler/render/wrGridVertex.h"
#include "modeler/render/wrRenderSettings.h"
#include "platform/ge/OdGeInterval.h"
#include "platform/ge/OdGePoint2d.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeTess2.h"

class OdGeSurface;

// A record at the point with both bytes clear and a zero 3D point.
wrGridVertex gridVertexInit(const OdGePoint2d& point);

// -1 when the cell is flat enough and its chords are no longer than the settings'
// maxEdgeLength; else 0 to split it in u (its u chords too long or it bends along u), 1 in v.
int cellSplitDirection(const wrRenderSettings& settings, const OdGeSurface& surface,
                       const OdGeInterval& vRange, const OdGeInterval& uRange);

// The box is {uMin, vMin, uMax, vMax}. 0 u at uMin, 1 v at vMin, 2 u at uMax, 3 v at vMax, in
// that order of testing (within 1e-10); -1 on no side.
int boxSideOfPoint(const double box[4], const OdGePoint2d& point);

// Whether the ray from `point` towards larger u crosses the segment from `from` to `to`; an
// end at the ray's height counts only as the segment's lower end, so that a vertex the ray
// passes through is crossed once. onSegment, when given, says whether the point lies on a
// segment that straddles its height.
bool rayCrossesSegment(const OdGePoint2d& point, const OdGePoint2d& from, const OdGePoint2d& to,
                       double tol, bool* onSegment);

// A position in a shell face list (a count, then that many vertex indices, per loop; a
// negative count marks a hole) with the running number every contour vertex is tagged with.
struct wrFaceListReader {
  const std::vector<std::int32_t>* faceList = nullptr;
  std::size_t position = 0;
  std::int32_t counter = 1;

  bool atEnd() const { return !faceList || position >= faceList->size(); }
  std::int32_t count() const { return atEnd() ? 0 : (*faceList)[position]; }
};

// Reads one loop at the reader's position into the contour and moves past it; false when the
// list ends inside the loop (the vertices read so far stay).
bool faceListLoopToContour(wrFaceListReader& reader, OdGeTess2::Contour& contour);
OdGeTess2::Contour& newTessContour(OdGeTess2& holder);
