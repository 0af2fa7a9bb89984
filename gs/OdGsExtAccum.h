// The extents accumulator of cache regeneration. It measures like the plain accumulator it wraps
// and adds what the cache needs on top of the geometric box: primitives drawn under a model-space
// lineweight override grow by half their line width, points larger than one pixel by two pixels
// at their place, and otherwise the largest lineweight met is kept so that the caller can widen
// the box in device units later. Nothing is passed to the destination.
#pragma once

#include "gi/OdGiConveyorGeometry.h"
#include "gi/extents/OdGiExtAccum.h"

class OdGsViewImpl;

class OdGsExtAccum : public OdGiConveyorNodeImpl<OdGsExtAccum, OdGiExtAccum>,
                     public OdGiConveyorGeometry {
 public:
  ODRX_DECLARE_MEMBERS(OdGsExtAccum);
  OdGsExtAccum();

  void attachConveyorContext(OdGiConveyorContext* context) override;
  OdGiConveyorGeometry& geometry() override { return *this; }
  bool getExtents(OdGeExtents3d& extents) const override { return m_inner->getExtents(extents); }
  // Both start a new measurement: the largest lineweight goes back to 0.
  void setExtents(const OdGeExtents3d& extents) override;
  void resetExtents() override;
  void addExtents(const OdGeExtents3d& extents) override { m_inner->addExtents(extents); }

  // The view whose lineweights and point sizes count; null switches every widening off.
  void setLineweightView(OdGsViewImpl* view) { m_view = view; }
  OdGsViewImpl* lineweightView() const { return m_view; }
  int maxLineweight() const { return m_maxLineweight; }
  void raiseMaxLineweight(int lineweight);

  // ---- geometry ----
  void plineProc(const OdGiPolyline& polyline, const OdGeMatrix3d* xform, OdUInt32 firstSegment,
                 OdUInt32 numSegments) override;
  void drawPolyline(OdInt32 numPoints, const OdGePoint3d* vertexList, const OdGeVector3d* normal,
                    const OdGeVector3d* extrusion, OdInt32 baseSubEntMarker) override;
  void drawPolygon(OdInt32 numPoints, const OdGePoint3d* vertexList, const OdGeVector3d* normal,
                   const OdGeVector3d* extrusion) override;
  void drawXline2pt(const OdGePoint3d& first, const OdGePoint3d& second) override;
  void drawRay2pt(const OdGePoint3d& basePoint, const OdGePoint3d& throughPoint) override;
  void drawMesh(OdInt32 numRows, OdInt32 numColumns, const OdGePoint3d* vertexList,
                const OdGiEdgeData* edgeData, const OdGiFaceData* faceData,
                const OdGiVertexData* vertexData) override;
  void drawShell(OdInt32 numVertices, const OdGePoint3d* vertexList, OdInt32 faceListSize,
                 const OdInt32* faceList, const OdGiEdgeData* edgeData,
                 const OdGiFaceData* faceData, const OdGiVertexData* vertexData) override;
  void drawCircle3pt(const OdGePoint3d& p1, const OdGePoint3d& p2, const OdGePoint3d& p3,
                     const OdGeVector3d* extrusion) override;
  void drawCircle(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                  const OdGeVector3d* extrusion) override;
  void drawCircularArc3pt(const OdGePoint3d& start, const OdGePoint3d& point,
                          const OdGePoint3d& end, OdGiArcType arcType,
                          const OdGeVector3d* extrusion) override;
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
  int ttfCharSupportFlags() const override { return 0; }
  bool drawTtfChar(OdChar, const OdGePoint3d&, const OdGeBoundBlock3d*) override { return false; }
  void drawTtfPolygons(OdInt32 numVertices, const OdGePoint3d* vertexList, OdInt32 faceListSize,
                       const OdInt32* faceList, const void* passedOn,
                       const OdGiFaceData* faceData) override;
  void passBoundaryInfo(OdGeBoundBlock3d&, OdUInt32&) override {}
  void drawPolypoint(OdInt32 numPoints, const OdGePoint3d* vertexList,
                     const OdCmEntityColor* colors, const OdUInt32* transparency,
                     const OdGeVector3d* normals, const OdGeVector3d* extrusions,
                     const OdInt32* subEntMarkers, OdInt32 pointSize) override;
  void drawRowOfDots(OdInt32 numPoints, const OdGePoint3d& startPoint,
                     const OdGeVector3d& step) override;
  void edgeProc(const OdArray<OdGeCurve2d*>& edges, const OdGeMatrix3d* xform) override;

 private:
  // Draws one primitive into the inner accumulator, widened by the model-space line width when an
  // override applies, else noting its lineweight.
  template <class Draw>
  void widened(Draw&& draw);
  OdGiConveyorGeometry& inner() { return m_inner->geometry(); }

  OdGiExtAccumPtr m_inner;
  OdGsViewImpl* m_view = nullptr;
  int m_maxLineweight = 0;
};
using OdGsExtAccumPtr = OdSmartPtr<OdGsExtAccum>;
