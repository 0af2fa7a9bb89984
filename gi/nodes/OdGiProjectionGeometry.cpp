/*
 * Flattens geometry onto a plane, at right angles to it, and hands the result to target().
 * setPlane derives the unit direction, its reverse and the projection matrix, and the draw calls
 * use these through a few helpers for points, vectors and normals. Shapes that keep their form
 * under the projection stay what they are, while circles and arcs tilted against the plane go out
 * as elliptical arcs. Projected points, normals and the extrusion sit in member buffers that the
 * next call overwrites, so the pointers handed to the target hold good just for the call in
 * progress.
 */
#include "gi/nodes/OdGiProjectionGeometry.h"
#include <cmath>
#include <numbers>
#include "platform/ge/OdGeBoundBlock3d.h"
#include "platform/ge/OdGeCircArc3d.h"
#include "platform/ge/OdGeEllipArc3d.h"
#include "platform/ge/OdGeNurbCurve3d.h"
#include "platform/kernel/OdError.h"

namespace {
// Serves as both tolerances in parallelToPlane, and so decides whether a circle stays a circle or
// becomes an ellipse.
constexpr double kParallel = 1e-10;
}

// Starts with the XY plane through the origin, so that direction and matrix are usable before
// setPlane is called.
OdGiProjectionGeometry::OdGiProjectionGeometry() {
  setPlane(OdGePlane(OdGePoint3d::kOrigin, OdGeVector3d::kZAxis));
}

// The plane, both directions and the matrix belong together and have to change together: points
// are flattened with the direction, curves with the matrix, and the two must agree.
void OdGiProjectionGeometry::setPlane(const OdGePlane& plane) {
  m_plane = plane;
  // The direction needs unit length, because projectPoint and projectVector take a dot product
  // with it as a distance.
  m_direction = plane.normal().normal();
  // Subtracting from zero keeps zero components positive.
  m_reversed = OdGeVector3d() - m_direction;
  m_projection.setToProjection(plane, m_direction);
}

// Removes the signed distance from the plane. For the plane z = 2 the point (3, 4, 7) is 5 above
// it and lands on (3, 4, 2); points below the plane move up in the same way.
OdGePoint3d OdGiProjectionGeometry::projectPoint(const OdGePoint3d& point) const {
  return point - m_direction * (point - m_plane.pointOnPlane()).dotProduct(m_direction);
}

// A vector has no position, so the point on the plane plays no part. With the direction along z,
// (1, 1, 5) becomes (1, 1, 0), and a vector along the direction becomes zero.
OdGeVector3d OdGiProjectionGeometry::projectVector(const OdGeVector3d& vector) const {
  return vector - m_direction * vector.dotProduct(m_direction);
}

// Every flattened normal has to be one of the two plane directions, and this picks the one on the
// vector's side. A vector lying in the plane gives a dot product of 0 and gets m_direction. The
// reference is to a member, so setPlane changes what it shows.
const OdGeVector3d& OdGiProjectionGeometry::orientedNormal(const OdGeVector3d& vector) const {
  return m_direction.dotProduct(vector) >= 0.0 ? m_direction : m_reversed;
}

// Takes the normal of a curve's plane, not a vector lying in it. A normal that points the opposite
// way counts as parallel too.
bool OdGiProjectionGeometry::parallelToPlane(const OdGeVector3d& normal) const {
  return normal.isParallelTo(m_direction, OdGeTol(kParallel, kParallel));
}

// Returns the shared m_points buffer, so a second call replaces the result of the first. A count
// of zero or less, or a null list, empties the buffer.
const OdGePoint3d* OdGiProjectionGeometry::projectPoints(OdInt32 count, const OdGePoint3d* points) {
  m_points.resize(count > 0 && points ? std::size_t(count) : 0);
  for (std::size_t i = 0; i < m_points.size(); ++i) m_points[i] = projectPoint(points[i]);
  return m_points.data();
}

// An extrusion along the plane's direction flattens to nothing, and null then tells the target
// that there is none. There is one buffer, so a single extrusion can be held at a time.
const OdGeVector3d* OdGiProjectionGeometry::projectedExtrusion(const OdGeVector3d* extrusion) {
  if (!extrusion) return nullptr;
  m_extrusion = projectVector(*extrusion);
  return m_extrusion.isZeroLength() ? nullptr : &m_extrusion;
}

// Data without normals goes through as it came. Otherwise the caller's data stays unchanged: a
// member copy keeps its other settings and has just the normals replaced. The normals array must
// hold at least faceCount entries.
const OdGiFaceData* OdGiProjectionGeometry::orientFaces(const OdGiFaceData* faceData,
                                                        OdInt32 faceCount) {
  if (!faceData || !faceData->normals()) return faceData;
  m_faceNormals.resize(std::size_t(std::max(faceCount, 0)));
  for (std::size_t i = 0; i < m_faceNormals.size(); ++i)
    m_faceNormals[i] = orientedNormal(faceData->normals()[i]);
  m_faceData = *faceData;
  m_faceData.setNormals(m_faceNormals.data());
  return &m_faceData;
}

// The counterpart of orientFaces with buffers of its own, so that one drawMesh or drawShell call
// can hold face and vertex normals at once.
const OdGiVertexData* OdGiProjectionGeometry::orientVertices(const OdGiVertexData* vertexData,
                                                             OdInt32 vertexCount) {
  if (!vertexData || !vertexData->normals()) return vertexData;
  m_vertexNormals.resize(std::size_t(std::max(vertexCount, 0)));
  for (std::size_t i = 0; i < m_vertexNormals.size(); ++i)
    m_vertexNormals[i] = orientedNormal(vertexData->normals()[i]);
  m_vertexData = *vertexData;
  m_vertexData.setNormals(m_vertexNormals.data());
  return &m_vertexData;
}

// Projects the base corner and the three edge vectors, which gives a flat block. On the plane z =
// 0 a base of (0, 0, 5) moves to the origin and an edge of (0, 0, 2) shrinks to zero.
OdGeBoundBlock3d OdGiProjectionGeometry::projectBlock(const OdGeBoundBlock3d& box) const {
  OdGePoint3d base;
  OdGeVector3d d1, d2, d3;
  box.get(base, d1, d2, d3);
  OdGeBoundBlock3d projected;
  projected.set(projectPoint(base), projectVector(d1), projectVector(d2), projectVector(d3));
  return projected;
}

void OdGiProjectionGeometry::plineProc(const OdGiPolyline& polyline, const OdGeMatrix3d* xform,
                                       OdUInt32 firstSegment, OdUInt32 numSegments) {
  // The polyline itself is passed on unchanged and the flattening is left to the matrix. The
  // projection stands on the left so that it acts after xform; swapped, xform could lift the
  // result off the plane again.
  const OdGeMatrix3d matrix = xform ? m_projection * *xform : m_projection;
  target().plineProc(polyline, &matrix, firstSegment, numSegments);
}

void OdGiProjectionGeometry::drawPolyline(OdInt32 numPoints, const OdGePoint3d* vertexList,
                                          const OdGeVector3d* normal, const OdGeVector3d* extrusion,
                                          OdInt32 marker) {
  const OdGePoint3d* points = projectPoints(numPoints, vertexList);
  target().drawPolyline(numPoints, points, normal ? &orientedNormal(*normal) : nullptr,
                        projectedExtrusion(extrusion), marker);
}

void OdGiProjectionGeometry::drawPolygon(OdInt32 numPoints, const OdGePoint3d* vertexList,
                                         const OdGeVector3d* normal,
                                         const OdGeVector3d* extrusion) {
  const OdGePoint3d* points = projectPoints(numPoints, vertexList);
  target().drawPolygon(numPoints, points, normal ? &orientedNormal(*normal) : nullptr,
                       projectedExtrusion(extrusion));
}

void OdGiProjectionGeometry::drawXline2pt(const OdGePoint3d& a, const OdGePoint3d& b) {
  target().drawXline2pt(projectPoint(a), projectPoint(b));
}
void OdGiProjectionGeometry::drawRay2pt(const OdGePoint3d& a, const OdGePoint3d& b) {
  target().drawRay2pt(projectPoint(a), projectPoint(b));
}
void OdGiProjectionGeometry::drawXline(const OdGePoint3d& p, const OdGeVector3d& d) {
  target().drawXline(projectPoint(p), projectVector(d));
}
void OdGiProjectionGeometry::drawRay(const OdGePoint3d& p, const OdGeVector3d& d) {
  target().drawRay(projectPoint(p), projectVector(d));
}

void OdGiProjectionGeometry::drawMesh(OdInt32 rows, OdInt32 columns, const OdGePoint3d* vertexList,
                                      const OdGiEdgeData* edgeData, const OdGiFaceData* faceData,
                                      const OdGiVertexData* vertexData) {
  if (rows <= 0 || columns <= 0 || !vertexList) return;
  // Multiplied in 64 bits, because 50000 rows by 50000 columns make 2500000000 points, more than
  // an OdInt32 holds. Such a mesh is dropped.
  const long long count = static_cast<long long>(rows) * columns;
  if (count > 0x7FFFFFFF) return;
  const OdGePoint3d* points = projectPoints(OdInt32(count), vertexList);
  // A grid of 3 rows and 4 columns has 12 points but 2 * 3 = 6 faces. The product cannot overflow,
  // being smaller than the count checked above.
  const OdGiFaceData* faces = orientFaces(faceData, (rows - 1) * (columns - 1));
  const OdGiVertexData* vertices = orientVertices(vertexData, OdInt32(count));
  target().drawMesh(rows, columns, points, edgeData, faces, vertices);
}

namespace {
// Counts the faces of a face list, where each loop is its length followed by that many indices and
// a negative length marks a hole. For {4, 0, 1, 2, 3, -3, 4, 5, 6, 3, 7, 8, 9} the loop stops at
// 0, 5 and 9 and returns 2.
OdInt32 outerLoops(OdInt32 faceListSize, const OdInt32* faceList) {
  OdInt32 faces = 0;
  for (long long at = 0; faceList && at < faceListSize;) {
    if (faceList[at] > 0) ++faces;
    // The added 1 steps over the length itself, so even a length of 0 moves on. The 64-bit
    // arithmetic keeps a very large length from overflowing the position.
    at += 1 + std::llabs(static_cast<long long>(faceList[at]));
  }
  return faces;
}
}  // namespace

void OdGiProjectionGeometry::drawShell(OdInt32 numVertices, const OdGePoint3d* vertexList,
                                       OdInt32 faceListSize, const OdInt32* faceList,
                                       const OdGiEdgeData* edgeData, const OdGiFaceData* faceData,
                                       const OdGiVertexData* vertexData) {
  const OdGePoint3d* points = projectPoints(numVertices, vertexList);
  // Face normals come one per face and holes have none, so the number of normals to read is the
  // number of outer loops. The face list needs no change, since projecting keeps the vertex order.
  const OdGiFaceData* faces = orientFaces(faceData, outerLoops(faceListSize, faceList));
  const OdGiVertexData* vertices = orientVertices(vertexData, numVertices);
  target().drawShell(numVertices, points, faceListSize, faceList, edgeData, faces, vertices);
}

void OdGiProjectionGeometry::drawTtfPolygons(OdInt32 numVertices, const OdGePoint3d* vertexList,
                                             OdInt32 faceListSize, const OdInt32* faceList,
                                             const void* passedOn, const OdGiFaceData* faceData) {
  const OdGePoint3d* points = projectPoints(numVertices, vertexList);
  const OdGiFaceData* faces = orientFaces(faceData, outerLoops(faceListSize, faceList));
  target().drawTtfPolygons(numVertices, points, faceListSize, faceList, passedOn, faces);
}

void OdGiProjectionGeometry::drawCircle(const OdGePoint3d& center, double radius,
                                        const OdGeVector3d& normal, const OdGeVector3d* extrusion) {
  // Seen straight on, a circle keeps its radius and only its center moves. This test comes first,
  // so a parallel circle of radius 0 still goes out as a circle.
  if (parallelToPlane(normal)) {
    target().drawCircle(projectPoint(center), radius, orientedNormal(normal),
                        projectedExtrusion(extrusion));
    return;
  }
  if (std::fabs(radius) > OdGeContext::gTol.equalVector() && !normal.isZeroLength()) {
    OdGeEllipArc3d ellipse(OdGeCircArc3d(center, normal, std::fabs(radius)));
    ellipse.transformBy(m_projection);
    // Both ends are the start point, which marks the projected ellipse as a closed one.
    const OdGePoint3d ends[2] = {ellipse.startPoint(), ellipse.startPoint()};
    target().drawEllipArc(ellipse, ends, kOdGiArcChord, projectedExtrusion(extrusion));
    return;
  }
  // With a radius near zero or no usable normal there is no ellipse to build, so the center is
  // drawn as a single point.
  const OdGePoint3d point = projectPoint(center);
  target().drawPolyline(1, &point, nullptr, projectedExtrusion(extrusion), -1);
}

void OdGiProjectionGeometry::drawCircle3pt(const OdGePoint3d& p1, const OdGePoint3d& p2,
                                           const OdGePoint3d& p3, const OdGeVector3d* extrusion) {
  OdGeCircArc3d arc;
  OdGe::ErrorCondition status = OdGe::kOk;
  arc.set(p1, p2, p3, status);
  if (status != OdGe::kOk) {
    const OdGePoint3d points[3] = {projectPoint(p1), projectPoint(p2), projectPoint(p3)};
    // Three points on one line have no circle through them, and the line through all three is
    // drawn. After any other failure just the projected p1 is drawn.
    const OdInt32 count = status == OdGe::kLinearlyDependentArg1Arg2Arg3 ? 3 : 1;
    target().drawPolyline(count, points, nullptr, projectedExtrusion(extrusion), -1);
    return;
  }
  // The arc through the points ends at p3, so its angles are opened to a full turn. This path has
  // no parallel case: the result goes out as an elliptical arc even when it is round.
  arc.setAngles(0.0, 2.0 * std::numbers::pi);
  OdGeEllipArc3d ellipse(arc);
  ellipse.transformBy(m_projection);
  target().drawEllipArc(ellipse, nullptr, kOdGiArcChord, projectedExtrusion(extrusion));
}

void OdGiProjectionGeometry::drawCircularArc(const OdGePoint3d& center, double radius,
                                             const OdGeVector3d& normal,
                                             const OdGeVector3d& startVector, double sweepAngle,
                                             OdGiArcType arcType, const OdGeVector3d* extrusion) {
  // In the parallel case the oriented normal stays on the side of the given one, so the sweep
  // keeps turning the same way. A normal forced to m_direction would mirror arcs that face away.
  if (parallelToPlane(normal)) {
    target().drawCircularArc(projectPoint(center), radius, orientedNormal(normal),
                             projectVector(startVector), sweepAngle, arcType,
                             projectedExtrusion(extrusion));
    return;
  }
  // Without a normal the arc has no plane, and nothing is drawn; drawCircle draws a point in that
  // case.
  if (normal.isZeroLength()) return;
  OdGeEllipArc3d ellipse(OdGeCircArc3d(center, normal, startVector, radius, 0.0, sweepAngle));
  ellipse.transformBy(m_projection);
  target().drawEllipArc(ellipse, nullptr, arcType, projectedExtrusion(extrusion));
}

void OdGiProjectionGeometry::drawCircularArc3pt(const OdGePoint3d& start, const OdGePoint3d& point,
                                                const OdGePoint3d& end, OdGiArcType arcType,
                                                const OdGeVector3d* extrusion) {
  OdGeCircArc3d arc;
  OdGe::ErrorCondition status = OdGe::kOk;
  arc.set(start, point, end, status);
  const OdGePoint3d points[3] = {projectPoint(start), projectPoint(point), projectPoint(end)};
  if (status != OdGe::kOk) {
    // When no arc fits the points, a simple arc falls back to an open line through them, while the
    // other arc types, which are closed, fall back to a polygon.
    if (arcType == kOdGiArcSimple)
      target().drawPolyline(3, points, nullptr, projectedExtrusion(extrusion), -1);
    else
      target().drawPolygon(3, points, nullptr, projectedExtrusion(extrusion));
    return;
  }
  OdGeEllipArc3d ellipse(arc);
  ellipse.transformBy(m_projection);
  // The target gets the projected input points as ends, so that the arc meets neighbouring
  // geometry without the rounding of a point computed from the ellipse.
  const OdGePoint3d ends[2] = {points[0], points[2]};
  target().drawEllipArc(ellipse, ends, arcType, projectedExtrusion(extrusion));
}

void OdGiProjectionGeometry::drawEllipArc(const OdGeEllipArc3d& ellipArc,
                                          const OdGePoint3d* endPointOverrides, OdGiArcType arcType,
                                          const OdGeVector3d* extrusion) {
  // The caller's arc is const, so a copy is transformed. End points given by the caller are
  // projected along with it, since the old ones would lie off the plane; null stays null.
  OdGeEllipArc3d ellipse(ellipArc);
  ellipse.transformBy(m_projection);
  OdGePoint3d ends[2];
  if (endPointOverrides) {
    ends[0] = projectPoint(endPointOverrides[0]);
    ends[1] = projectPoint(endPointOverrides[1]);
  }
  target().drawEllipArc(ellipse, endPointOverrides ? ends : nullptr, arcType,
                        projectedExtrusion(extrusion));
}

void OdGiProjectionGeometry::drawNurbs(const OdGeNurbCurve3d& nurbsCurve) {
  OdGeNurbCurve3d curve(nurbsCurve);
  // Fit data would no longer match the flattened control points.
  if (curve.numControlPoints() == 0) return;
  if (curve.hasFitData()) curve.purgeFitData();
  // The projection is affine, so moving the control points moves the whole curve exactly and it
  // can stay a NURBS curve.
  curve.transformBy(m_projection);
  target().drawNurbs(curve);
}

// The u and v vectors lose their part along the plane's direction, so text tilted against the
// plane comes out shortened or slanted. The characters, length and style are passed on as they
// are.
void OdGiProjectionGeometry::drawText(const OdGePoint3d& position, const OdGeVector3d& u,
                                      const OdGeVector3d& v, const OdChar* msg, OdInt32 length,
                                      bool raw, const OdGiTextStyle* style,
                                      const OdGeVector3d* extrusion) {
  target().drawText(projectPoint(position), projectVector(u), projectVector(v), msg, length, raw,
                    style, projectedExtrusion(extrusion));
}

void OdGiProjectionGeometry::drawTextWithExtents(const OdGePoint3d& position, const OdGeVector3d& u,
                                                 const OdGeVector3d& v, const OdChar* msg,
                                                 OdInt32 length, bool raw,
                                                 const OdGiTextStyle* style,
                                                 const OdGeVector3d* extrusion,
                                                 const void* passedOn) {
  target().drawTextWithExtents(projectPoint(position), projectVector(u), projectVector(v), msg,
                               length, raw, style, projectedExtrusion(extrusion), passedOn);
}

void OdGiProjectionGeometry::drawShape(const OdGePoint3d& position, const OdGeVector3d& u,
                                       const OdGeVector3d& v, int shapeNumber,
                                       const OdGiTextStyle* style, const OdGeVector3d* extrusion) {
  target().drawShape(projectPoint(position), projectVector(u), projectVector(v), shapeNumber, style,
                     projectedExtrusion(extrusion));
}

// The origin, u and v alone place the image in space and are projected; the 2d boundary points are
// passed on unchanged.
void OdGiProjectionGeometry::drawRasterImage(const OdGePoint3d& origin, const OdGeVector3d& u,
                                             const OdGeVector3d& v, const OdGiRasterImage* image,
                                             const OdGePoint2d* uvBoundary, OdUInt32 numBoundPts,
                                             bool transparency, double brightness, double contrast,
                                             double fade) {
  target().drawRasterImage(projectPoint(origin), projectVector(u), projectVector(v), image,
                           uvBoundary, numBoundPts, transparency, brightness, contrast, fade);
}

void OdGiProjectionGeometry::drawMetafile(const OdGePoint3d& origin, const OdGeVector3d& u,
                                          const OdGeVector3d& v, const OdGiMetafile* metafile,
                                          bool dcAligned, bool allowClipping) {
  target().drawMetafile(projectPoint(origin), projectVector(u), projectVector(v), metafile,
                        dcAligned, allowClipping);
}

void OdGiProjectionGeometry::passExtents(const OdGePoint3d* extents, bool valid) {
  if (!valid || !extents) {
    target().passExtents(extents, valid);
    return;
  }
  // The corners may come in any order, so they are sorted per axis before a box is made of them.
  OdGePoint3d lo(std::min(extents[0].x, extents[1].x), std::min(extents[0].y, extents[1].y),
                 std::min(extents[0].z, extents[1].z));
  OdGePoint3d hi(std::max(extents[0].x, extents[1].x), std::max(extents[0].y, extents[1].y),
                 std::max(extents[0].z, extents[1].z));
  OdGeBoundBlock3d box;
  box.set(lo, hi);
  // The whole box is projected, because its two corners are not enough. With the direction along
  // (1, 0, 1) and a plane through the origin, (0, 0, 0) and (1, 0, 1) both land on the origin,
  // while the corner (1, 0, 0) lands on (0.5, 0, -0.5).
  box.transformBy(m_projection);
  OdGePoint3d corners[2];
  box.getMinMaxPoints(corners[0], corners[1]);
  target().passExtents(corners, true);
}

int OdGiProjectionGeometry::ttfCharSupportFlags() const { return target().ttfCharSupportFlags(); }

bool OdGiProjectionGeometry::drawTtfChar(OdChar character, const OdGePoint3d& position,
                                         const OdGeBoundBlock3d* box) {
  // A null box stays null, so the target can tell that none was given.
  if (!box) return target().drawTtfChar(character, projectPoint(position), nullptr);
  const OdGeBoundBlock3d projected = projectBlock(*box);
  return target().drawTtfChar(character, projectPoint(position), &projected);
}

void OdGiProjectionGeometry::passBoundaryInfo(OdGeBoundBlock3d& box, OdUInt32& flags) {
  // The target gets a projected copy and the caller's box keeps its values. The flags are the
  // caller's own variable: the three lowest bits are set in it, so 8 becomes 15, before the target
  // sees it.
  OdGeBoundBlock3d projected = projectBlock(box);
  flags |= 7;
  target().passBoundaryInfo(projected, flags);
}

void OdGiProjectionGeometry::drawPolypoint(OdInt32 numPoints, const OdGePoint3d* vertexList,
                                           const OdCmEntityColor* colors,
                                           const OdUInt32* transparency,
                                           const OdGeVector3d* normals,
                                           const OdGeVector3d* extrusions,
                                           const OdInt32* subEntMarkers, OdInt32 pointSize) {
  const OdGePoint3d* points = projectPoints(numPoints, vertexList);
  const std::size_t count = numPoints > 0 ? std::size_t(numPoints) : 0;
  // Local arrays are used because m_extrusion holds a single vector. An extrusion that flattens to
  // zero stays in its array, so that entry i still belongs to point i.
  std::vector<OdGeVector3d> projectedNormals, projectedExtrusions;
  if (normals)
    for (std::size_t i = 0; i < count; ++i) projectedNormals.push_back(orientedNormal(normals[i]));
  if (extrusions)
    for (std::size_t i = 0; i < count; ++i)
      projectedExtrusions.push_back(projectVector(extrusions[i]));
  target().drawPolypoint(
      numPoints, points, colors, transparency, normals ? projectedNormals.data() : nullptr,
      extrusions ? projectedExtrusions.data() : nullptr, subEntMarkers, pointSize);
}

void OdGiProjectionGeometry::drawRowOfDots(OdInt32 numPoints, const OdGePoint3d& startPoint,
                                           const OdGeVector3d& step) {
  // Projecting the start and the step gives the same dots as projecting each dot by itself, since
  // the projection is linear along the row.
  target().drawRowOfDots(numPoints, projectPoint(startPoint), projectVector(step));
}

void OdGiProjectionGeometry::edgeProc(const OdArray<OdGeCurve2d*>& edges,
                                      const OdGeMatrix3d* xform) {
  // The edges are 2d curves and cannot be flattened themselves, so the matrix carries the
  // projection, applied after xform as in plineProc.
  const OdGeMatrix3d matrix = xform ? m_projection * *xform : m_projection;
  target().edgeProc(edges, &matrix);
}
