// Geometry that passes every primitive on to another geometry of the same kind, for a draw
// object that puts itself in front of a real one to watch what a drawable draws; it overrides
// only the primitives it watches. The wrapped geometry is not owned: whoever makes the wrapper
// keeps it alive.
//
// Three calls stay with the wrapper: the clip-boundary start with an absolute boundary goes to
// the wrapper's own clip-boundary start, the drawable path is none, and points with normals or
// colours go through the interface's chain to the wrapper's own (forwarded) point drawing.
#pragma once

#include "gi/OdGiGeometry.h"

// Derives from the interface it wraps, so it can stand wherever a TGeometry is expected; a derived
// watcher overrides a primitive, looks at it, and calls this class's version to let it through.
// Watching works one level deep: whatever the wrapped geometry breaks a primitive into is drawn on
// itself and does not come back here. If it uses OdGiGeometry's default drawPolypoint, three
// points become three drawPolyline calls that a watcher of drawPolyline does not see.
template <class TGeometry>
class OdGiWrapperGeometry : public TGeometry {
 public:
  // Explicit, so that a geometry is not turned into a wrapper unnoticed in a call. The reference
  // cannot be pointed at another geometry later; a new target needs a new wrapper.
  explicit OdGiWrapperGeometry(TGeometry& wrapped) : m_wrapped(wrapped) {}

  // A derived class's way to the private reference. The result is not const even on a const
  // wrapper, because constness does not reach through a reference member.
  TGeometry& wrappedGeometry() const { return m_wrapped; }

  // Both matrices are asked of the wrapped geometry at each call. The wrapper keeps no copy, so a
  // transform begun directly on the wrapped geometry cannot leave it with a stale answer.
  OdGeMatrix3d modelToWorldMatrix() const override { return m_wrapped.modelToWorldMatrix(); }
  OdGeMatrix3d worldToModelMatrix() const override { return m_wrapped.worldToModelMatrix(); }
  // Begins and ends are passed on uncounted. An override that holds back a begin, here or in the
  // by-normal form, must hold back the matching endModelTransform too, or the wrapped geometry's
  // nesting goes out of step.
  void beginModelTransform(const OdGeMatrix3d& xform) override {
    m_wrapped.beginModelTransform(xform);
  }
  void beginModelTransformByNormal(const OdGeVector3d& normal) override {
    m_wrapped.beginModelTransformByNormal(normal);
  }
  void endModelTransform() override { m_wrapped.endModelTransform(); }
  void drawCircle3pt(const OdGePoint3d& p1, const OdGePoint3d& p2,
                     const OdGePoint3d& p3) override {
    m_wrapped.drawCircle3pt(p1, p2, p3);
  }
  void drawCircle(const OdGePoint3d& center, double radius, const OdGeVector3d& normal) override {
    m_wrapped.drawCircle(center, radius, normal);
  }
  void drawCircularArc3pt(const OdGePoint3d& start, const OdGePoint3d& point,
                          const OdGePoint3d& end, OdGiArcType arcType) override {
    m_wrapped.drawCircularArc3pt(start, point, end, arcType);
  }
  void drawCircularArc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                       const OdGeVector3d& startVector, double sweepAngle,
                       OdGiArcType arcType) override {
    m_wrapped.drawCircularArc(center, radius, normal, startVector, sweepAngle, arcType);
  }
  // The pointers go on as they came and nothing is read through them here, so a null normal
  // reaches the wrapped geometry as null and the vertices are not copied.
  void drawPolyline(OdInt32 numVertices, const OdGePoint3d* vertexList, const OdGeVector3d* normal,
                    OdInt32 baseSubEntMarker) override {
    m_wrapped.drawPolyline(numVertices, vertexList, normal, baseSubEntMarker);
  }
  void drawPolygonWithNormal(OdInt32 numVertices, const OdGePoint3d* vertexList,
                             const OdGeVector3d* normal) override {
    m_wrapped.drawPolygonWithNormal(numVertices, vertexList, normal);
  }
  void drawPolygon(OdInt32 numVertices, const OdGePoint3d* vertexList) override {
    m_wrapped.drawPolygon(numVertices, vertexList);
  }
  // fromIndex and numSegs are passed on unresolved: an override that needs the actual stretch of
  // the polyline has to work it out itself.
  void drawPline(const OdGiPolyline& polyline, OdUInt32 fromIndex, OdUInt32 numSegs) override {
    m_wrapped.drawPline(polyline, fromIndex, numSegs);
  }
  void drawMesh(OdInt32 numRows, OdInt32 numColumns, const OdGePoint3d* vertexList,
                const OdGiEdgeData* edgeData, const OdGiFaceData* faceData,
                const OdGiVertexData* vertexData) override {
    m_wrapped.drawMesh(numRows, numColumns, vertexList, edgeData, faceData, vertexData);
  }
  void drawShell(OdInt32 numVertices, const OdGePoint3d* vertexList, OdInt32 faceListSize,
                 const OdInt32* faceList, const OdGiEdgeData* edgeData,
                 const OdGiFaceData* faceData, const OdGiVertexData* vertexData) override {
    m_wrapped.drawShell(numVertices, vertexList, faceListSize, faceList, edgeData, faceData,
                        vertexData);
  }
  // The length travels with msg and the wrapper does not look for a terminator, so an override
  // that changes the text has to change both together.
  void drawText(const OdGePoint3d& position, const OdGeVector3d& normal,
                const OdGeVector3d& direction, const OdChar* msg, OdInt32 length, bool raw,
                const OdGiTextStyle* textStyle) override {
    m_wrapped.drawText(position, normal, direction, msg, length, raw, textStyle);
  }
  void drawMeasuredText(const OdGePoint3d& position, const OdGeVector3d& normal,
                        const OdGeVector3d& direction, const OdChar* msg, OdInt32 length,
                        bool raw, const OdGiTextStyle* textStyle,
                        const OdGePoint3d box[2]) override {
    m_wrapped.drawMeasuredText(position, normal, direction, msg, length, raw, textStyle, box);
  }
  // Forwarded as one call for the whole batch, so a watcher that overrides only drawMeasuredText
  // does not see these texts; it has to override this one as well.
  void drawMeasuredTexts(const OdGeVector3d& normal, const OdGeVector3d& direction, bool raw,
                         const OdGiTextStyle* textStyle, const OdGiMeasuredText* texts,
                         OdUInt32 count) override {
    m_wrapped.drawMeasuredTexts(normal, direction, raw, textStyle, texts, count);
  }
  void drawShape(const OdGePoint3d& position, const OdGeVector3d& normal,
                 const OdGeVector3d& direction, int shapeNumber,
                 const OdGiTextStyle* textStyle) override {
    m_wrapped.drawShape(position, normal, direction, shapeNumber, textStyle);
  }
  void drawSimpleText(const OdGePoint3d& position, const OdGeVector3d& normal,
                      const OdGeVector3d& direction, double height, double width, double oblique,
                      const OdString& msg) override {
    m_wrapped.drawSimpleText(position, normal, direction, height, width, oblique, msg);
  }
  void drawXline(const OdGePoint3d& firstPoint, const OdGePoint3d& secondPoint) override {
    m_wrapped.drawXline(firstPoint, secondPoint);
  }
  void drawRay(const OdGePoint3d& basePoint, const OdGePoint3d& throughPoint) override {
    m_wrapped.drawRay(basePoint, throughPoint);
  }
  void drawNurbs(const OdGeNurbCurve3d& nurbsCurve) override { m_wrapped.drawNurbs(nurbsCurve); }
  void drawEllipArc(const OdGeEllipArc3d& ellipArc, const OdGePoint3d* endPointOverrides,
                    OdGiArcType arcType) override {
    m_wrapped.drawEllipArc(ellipArc, endPointOverrides, arcType);
  }
  // Hands on the drawable alone. Nothing in the call tells the wrapped geometry that a wrapper
  // stands in front of it, so a watcher interested in nested drawables has to act here.
  void drawNested(const OdGiDrawable* drawable) override { m_wrapped.drawNested(drawable); }
  // Paired with endClipBoundary in the same way as the transform calls; the pointer is passed on
  // and not kept.
  void beginClipBoundary(OdGiClipBoundary* boundary) override {
    m_wrapped.beginClipBoundary(boundary);
  }
  void endClipBoundary() override { m_wrapped.endClipBoundary(); }
  void drawWorldLine(const OdGePoint3d points[2]) override { m_wrapped.drawWorldLine(points); }
  void drawImage(const OdGiBgraImageData& img, const OdGePoint3d& origin, const OdGeVector3d& uVec,
                 const OdGeVector3d& vVec, int transparencyMode) override {
    m_wrapped.drawImage(img, origin, uVec, vVec, transparencyMode);
  }
  void drawEdge(const OdArray<OdGeCurve2d*>& edges) override { m_wrapped.drawEdge(edges); }
  // Overridden although the interface has a default: that default would turn the points into
  // zero-length polylines and drop colours, transparency and point size before the wrapped
  // geometry could use them.
  void drawPolypoint(OdInt32 numPoints, const OdGePoint3d* vertexList,
                     const OdCmEntityColor* pColors, const OdUInt32* pTransparency,
                     const OdGeVector3d* pNormals, const OdInt32* pSubEntMarkers,
                     OdInt32 pointSize) override {
    m_wrapped.drawPolypoint(numPoints, vertexList, pColors, pTransparency, pNormals,
                            pSubEntMarkers, pointSize);
  }
  // Forwarded whole for a similar reason: the default would reach the wrapped geometry as one
  // drawPolyline per dot.
  void drawRowOfDots(OdInt32 numPoints, const OdGePoint3d& startPoint,
                     const OdGeVector3d& dirToNextPoint) override {
    m_wrapped.drawRowOfDots(numPoints, startPoint, dirToNextPoint);
  }

 private:
  TGeometry& m_wrapped;
};

// Takes over the base's constructor and adds the calls particular to a world geometry. The base
// depends on the template argument, so wrappedGeometry has to be reached through this->; the bare
// name would not be looked up there.
template <class TWorldGeometry = OdGiWorldGeometry>
class OdGiWrapperWorldGeometry : public OdGiWrapperGeometry<TWorldGeometry> {
 public:
  using OdGiWrapperGeometry<TWorldGeometry>::OdGiWrapperGeometry;

  void declareExtents(const OdGePoint3d* newExtents) override {
    this->wrappedGeometry().declareExtents(newExtents);
  }
  void openAttributesSegment() override { this->wrappedGeometry().openAttributesSegment(); }
};

// The counterpart for viewport geometry, built the same way. The template argument lets a more
// derived viewport interface be wrapped; pure virtuals which that interface adds still have to be
// overridden in a subclass.
template <class TViewportGeometry = OdGiViewportGeometry>
class OdGiWrapperViewportGeometry : public OdGiWrapperGeometry<TViewportGeometry> {
 public:
  using OdGiWrapperGeometry<TViewportGeometry>::OdGiWrapperGeometry;

  // The vertex count here and in the next three calls is unsigned, unlike that of drawPolyline, so
  // a negative count converted to it would become a huge one.
  void drawPolylineEye(OdUInt32 numVertices, const OdGePoint3d* vertexList) override {
    this->wrappedGeometry().drawPolylineEye(numVertices, vertexList);
  }
  void drawPolygonEye(OdUInt32 numVertices, const OdGePoint3d* vertexList) override {
    this->wrappedGeometry().drawPolygonEye(numVertices, vertexList);
  }
  void drawPolylineDc(OdUInt32 numVertices, const OdGePoint3d* vertexList) override {
    this->wrappedGeometry().drawPolylineDc(numVertices, vertexList);
  }
  void drawPolygonDc(OdUInt32 numVertices, const OdGePoint3d* vertexList) override {
    this->wrappedGeometry().drawPolygonDc(numVertices, vertexList);
  }
  void drawRasterImageDc(const OdGePoint3d& origin, const OdGeVector3d& u, const OdGeVector3d& v,
                         const OdGiRasterImage* image, const OdGePoint2d* uvBoundary,
                         OdUInt32 numBoundPts, bool transparency, double brightness,
                         double contrast, double fade) override {
    this->wrappedGeometry().drawRasterImageDc(origin, u, v, image, uvBoundary, numBoundPts,
                                              transparency, brightness, contrast, fade);
  }
  void drawMetafileDc(const OdGePoint3d& origin, const OdGeVector3d& u, const OdGeVector3d& v,
                      const OdGiMetafile* metafile, bool dcAligned, bool allowClipping) override {
    this->wrappedGeometry().drawMetafileDc(origin, u, v, metafile, dcAligned, allowClipping);
  }
  void drawOwnerDc(const OdGePoint3d& origin, const OdGeVector3d& u, const OdGeVector3d& v,
                   const OdRxObject* ownerDraw, bool dcAligned, bool allowClipping) override {
    this->wrappedGeometry().drawOwnerDc(origin, u, v, ownerDraw, dcAligned, allowClipping);
  }
};
