// The geometry side of the projector nodes: every primitive projected onto one plane along the
// plane's normal and drawn once on the target.
#pragma once

#include <vector>
#include "gi/OdGiConveyorGeometry.h"
#include "gi/simplifier/OdGiShellData.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/ge/OdGePlane.h"

// Receives primitives, projects them along the plane's normal and sends the flattened result to
// target(), which a derived class supplies. The plane, its two directions and the matrix are
// shared state that has to describe one and the same projection before the first primitive
// arrives. Points, vectors and normals each need their own treatment: a point keeps the plane's
// offset, a vector has none, and a normal keeps just its side. The member arrays and data objects
// give changed input a place to live while the target draws it, so one object serves one call at a
// time.
class OdGiProjectionGeometry : public OdGiConveyorGeometry {
 public:
  // OdGiXYProjectorImpl sets no plane of its own, so the plane set up here is the one it projects
  // onto.
  OdGiProjectionGeometry();

  // The direction, its reverse and the matrix depend on the plane, so all of them must change
  // together.
  void setPlane(const OdGePlane& plane);
  // A reference to the member: what the caller sees through it changes with the next setPlane.
  const OdGePlane& plane() const { return m_plane; }
  const OdGeVector3d& direction() const { return m_direction; }

  // On the plane z = 7, the point (3, 4, 5) lands on (3, 4, 7).
  OdGePoint3d projectPoint(const OdGePoint3d& point) const;
  // Unlike a point, a vector ignores the plane's offset: on z = 7, (1, 2, 3) becomes (1, 2, 0),
  // and a vector along the normal becomes zero.
  OdGeVector3d projectVector(const OdGeVector3d& vector) const;
  // The plane's normal turned to the side the vector points to (a vector in the plane gets the
  // normal as it is).
  const OdGeVector3d& orientedNormal(const OdGeVector3d& vector) const;

  void plineProc(const OdGiPolyline& polyline, const OdGeMatrix3d* xform, OdUInt32 firstSegment,
                 OdUInt32 numSegments) override;
  void drawPolyline(OdInt32 numPoints, const OdGePoint3d* vertexList, const OdGeVector3d* normal,
                    const OdGeVector3d* extrusion, OdInt32 baseSubEntMarker) override;
  void drawPolygon(OdInt32 numPoints, const OdGePoint3d* vertexList, const OdGeVector3d* normal,
                   const OdGeVector3d* extrusion) override;
  // A line along the plane's normal has a single point as its image, so its direction is lost.
  void drawXline2pt(const OdGePoint3d& first, const OdGePoint3d& second) override;
  void drawRay2pt(const OdGePoint3d& basePoint, const OdGePoint3d& throughPoint) override;
  // Vertices and faces differ in number: 3 rows by 4 columns give 12 vertices but 2 * 3 = 6 faces.
  void drawMesh(OdInt32 numRows, OdInt32 numColumns, const OdGePoint3d* vertexList,
                const OdGiEdgeData* edgeData, const OdGiFaceData* faceData,
                const OdGiVertexData* vertexData) override;
  // Projection moves vertices but leaves the indices valid. faceListSize is not the face count: 4,
  // 0, 1, 2, 3, 3, 0, 1, 4 has nine entries and two faces.
  void drawShell(OdInt32 numVertices, const OdGePoint3d* vertexList, OdInt32 faceListSize,
                 const OdInt32* faceList, const OdGiEdgeData* edgeData,
                 const OdGiFaceData* faceData, const OdGiVertexData* vertexData) override;
  void drawCircle3pt(const OdGePoint3d& p1, const OdGePoint3d& p2, const OdGePoint3d& p3,
                     const OdGeVector3d* extrusion) override;
  // A circle of radius 10 tilted by 60 degrees has an ellipse with half axes 10 and 5 as its
  // image; seen edge on, it covers just a segment of length 20.
  void drawCircle(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                  const OdGeVector3d* extrusion) override;
  void drawCircularArc3pt(const OdGePoint3d& start, const OdGePoint3d& point,
                          const OdGePoint3d& end, OdGiArcType arcType,
                          const OdGeVector3d* extrusion) override;
  // The side of the normal matters here, because reversing it would turn the sweep the other way.
  void drawCircularArc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                       const OdGeVector3d& startVector, double sweepAngle, OdGiArcType arcType,
                       const OdGeVector3d* extrusion) override;
  void drawEllipArc(const OdGeEllipArc3d& ellipArc, const OdGePoint3d* endPointOverrides,
                    OdGiArcType arcType, const OdGeVector3d* extrusion) override;
  void drawNurbs(const OdGeNurbCurve3d& nurbsCurve) override;
  void drawText(const OdGePoint3d& position, const OdGeVector3d& u, const OdGeVector3d& v,
                const OdChar* msg, OdInt32 length, bool raw, const OdGiTextStyle* style,
                const OdGeVector3d* extrusion) override;
  void drawTextWithExtents(const OdGePoint3d& position, const OdGeVector3d& u,
                           const OdGeVector3d& v, const OdChar* msg, OdInt32 length, bool raw,
                           const OdGiTextStyle* style, const OdGeVector3d* extrusion,
                           const void* passedOn) override;
  void drawShape(const OdGePoint3d& position, const OdGeVector3d& u, const OdGeVector3d& v,
                 int shapeNumber, const OdGiTextStyle* style,
                 const OdGeVector3d* extrusion) override;
  void drawRasterImage(const OdGePoint3d& origin, const OdGeVector3d& u, const OdGeVector3d& v,
                       const OdGiRasterImage* image, const OdGePoint2d* uvBoundary,
                       OdUInt32 numBoundPts, bool transparency, double brightness, double contrast,
                       double fade) override;
  void drawMetafile(const OdGePoint3d& origin, const OdGeVector3d& u, const OdGeVector3d& v,
                    const OdGiMetafile* metafile, bool dcAligned, bool allowClipping) override;
  void drawXline(const OdGePoint3d& basePoint, const OdGeVector3d& direction) override;
  void drawRay(const OdGePoint3d& basePoint, const OdGeVector3d& direction) override;
  void passExtents(const OdGePoint3d* extents, bool valid) override;
  int ttfCharSupportFlags() const override;
  bool drawTtfChar(OdChar character, const OdGePoint3d& position,
                   const OdGeBoundBlock3d* box) override;
  void drawTtfPolygons(OdInt32 numVertices, const OdGePoint3d* vertexList, OdInt32 faceListSize,
                       const OdInt32* faceList, const void* passedOn,
                       const OdGiFaceData* faceData) override;
  void passBoundaryInfo(OdGeBoundBlock3d& box, OdUInt32& flags) override;
  void drawPolypoint(OdInt32 numPoints, const OdGePoint3d* vertexList,
                     const OdCmEntityColor* colors, const OdUInt32* transparency,
                     const OdGeVector3d* normals, const OdGeVector3d* extrusions,
                     const OdInt32* subEntMarkers, OdInt32 pointSize) override;
  void drawRowOfDots(OdInt32 numPoints, const OdGePoint3d& startPoint,
                     const OdGeVector3d& step) override;
  void edgeProc(const OdArray<OdGeCurve2d*>& edges, const OdGeMatrix3d* xform) override;

 protected:
  // Where the projected geometry goes.
  virtual OdGiConveyorGeometry& target() const = 0;

 private:
  const OdGePoint3d* projectPoints(OdInt32 count, const OdGePoint3d* points);
  const OdGeVector3d* projectedExtrusion(const OdGeVector3d* extrusion);
  // Face normals replaced by their oriented normals, for `faceCount` faces.
  const OdGiFaceData* orientFaces(const OdGiFaceData* faceData, OdInt32 faceCount);
  const OdGiVertexData* orientVertices(const OdGiVertexData* vertexData, OdInt32 vertexCount);
  // Two opposite corners are not enough on a slanted plane: with the normal along (1, 1, 0), the
  // unit cube's corners (0, 0, 0) and (1, 1, 1) land on (0, 0, 0) and (0, 0, 1), but (1, 0, 0)
  // lands on (0.5, -0.5, 0).
  OdGeBoundBlock3d projectBlock(const OdGeBoundBlock3d& box) const;
  // A circle parallel to the plane keeps its shape and radius; a tilted one does not, so curves
  // need this distinction.
  bool parallelToPlane(const OdGeVector3d& normal) const;

  OdGePlane m_plane;
  // orientedNormal returns a reference, so both senses of the normal are kept as members.
  OdGeVector3d m_direction, m_reversed;
  OdGeMatrix3d m_projection;
  std::vector<OdGePoint3d> m_points;
  // Kept apart because one mesh or shell can carry face normals and vertex normals at the same
  // time.
  std::vector<OdGeVector3d> m_faceNormals, m_vertexNormals;
  OdGeVector3d m_extrusion;
  // The caller's face data is const, so replaced normals need an object of our own to be passed on
  // in.
  OdGiFaceData m_faceData;
  OdGiVertexData m_vertexData;
};
