// The primitive set a drawable draws with: OdGiGeometry, and its two forms handed to the
// view-independent pass (OdGiWorldGeometry) and the view-dependent pass (OdGiViewportGeometry).
// Arrays are a count plus a pointer to contiguous elements. Where a pointer may be null the
// comment says so.
#pragma once

#include "gi/OdGiClipBoundary.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"
#include "platform/kernel/OdArray.h"
#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdRxMembers.h"
#include "platform/kernel/OdSmartPtr.h"
#include "platform/kernel/OdString.h"

class OdCmEntityColor;
class OdGeCurve2d;
class OdGeEllipArc3d;
class OdGeNurbCurve3d;
class OdGiBgraImageData;
class OdGiDrawable;
class OdGiEdgeData;
class OdGiFaceData;
class OdGiMetafile;
class OdGiPolyline;
class OdGiRasterImage;
class OdGiTextStyle;
class OdGiVertexData;
struct OdGiDrawableDesc;
class OdDbStub;

// One text of drawMeasuredTexts: where it stands, its characters and its measured box (as
// drawMeasuredText takes them).
struct OdGiMeasuredText {
  OdGePoint3d position;
  const OdChar* msg = nullptr;
  OdInt32 length = 0;
  OdGePoint3d box[2];
};

// One line of drawNestedLineRun: the drawable and its id as drawNested would see them, and the
// one polyline its world drawing draws (its two ends, its normal).
struct OdGiNestedLine {
  const OdGiDrawable* drawable = nullptr;
  OdDbStub* id = nullptr;
  OdGePoint3d ends[2];
  OdGeVector3d normal;
};

// drawMeasuredTexts text by text, through the geometry's own drawMeasuredText.
template <class Geometry>
void odGiDrawEachMeasuredText(Geometry& geometry, const OdGeVector3d& normal,
                              const OdGeVector3d& direction, bool raw,
                              const OdGiTextStyle* textStyle, const OdGiMeasuredText* texts,
                              OdUInt32 count) {
  for (OdUInt32 i = 0; i < count; ++i)
    geometry.drawMeasuredText(texts[i].position, normal, direction, texts[i].msg, texts[i].length,
                              raw, textStyle, texts[i].box);
}

// How an arc is closed: not at all, as a sector through the centre, or by its chord.
enum OdGiArcType { kOdGiArcSimple = 0, kOdGiArcSector = 1, kOdGiArcChord = 2 };

class OdGiGeometry : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdGiGeometry);

  virtual OdGeMatrix3d modelToWorldMatrix() const = 0;
  virtual OdGeMatrix3d worldToModelMatrix() const = 0;
  // Pushes a model transform, composed with the current one.
  virtual void beginModelTransform(const OdGeMatrix3d& xform) = 0;
  // Pushes the plane-to-world transform of the arbitrary-axis frame of `normal`.
  virtual void beginModelTransformByNormal(const OdGeVector3d& normal) = 0;
  virtual void endModelTransform() = 0;

  virtual void drawCircle3pt(const OdGePoint3d& p1, const OdGePoint3d& p2, const OdGePoint3d& p3) = 0;
  virtual void drawCircle(const OdGePoint3d& center, double radius, const OdGeVector3d& normal) = 0;
  virtual void drawCircularArc3pt(const OdGePoint3d& start, const OdGePoint3d& point, const OdGePoint3d& end,
                           OdGiArcType arcType = kOdGiArcSimple) = 0;
  virtual void drawCircularArc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                           const OdGeVector3d& startVector, double sweepAngle,
                           OdGiArcType arcType = kOdGiArcSimple) = 0;
  // `normal` may be null; baseSubEntMarker -1 means none.
  virtual void drawPolyline(OdInt32 numVertices, const OdGePoint3d* vertexList,
                        const OdGeVector3d* normal = nullptr, OdInt32 baseSubEntMarker = -1) = 0;
  // The interface's answer drops the normal and draws a plain polygon.
  virtual void drawPolygonWithNormal(OdInt32 numVertices, const OdGePoint3d* vertexList, const OdGeVector3d* normal) {
    (void)normal;
    drawPolygon(numVertices, vertexList);
  }
  virtual void drawPolygon(OdInt32 numVertices, const OdGePoint3d* vertexList) = 0;
  // Passed on unchanged to the conveyor's plineProc.
  virtual void drawPline(const OdGiPolyline& polyline, OdUInt32 fromIndex = 0, OdUInt32 numSegs = 0) = 0;
  virtual void drawMesh(OdInt32 numRows, OdInt32 numColumns, const OdGePoint3d* vertexList,
                    const OdGiEdgeData* edgeData = nullptr, const OdGiFaceData* faceData = nullptr,
                    const OdGiVertexData* vertexData = nullptr) = 0;
  // faceList: for each face its vertex count, then that many indices.
  virtual void drawShell(OdInt32 numVertices, const OdGePoint3d* vertexList, OdInt32 faceListSize,
                     const OdInt32* faceList, const OdGiEdgeData* edgeData = nullptr,
                     const OdGiFaceData* faceData = nullptr, const OdGiVertexData* vertexData = nullptr) = 0;
  virtual void drawText(const OdGePoint3d& position, const OdGeVector3d& normal, const OdGeVector3d& direction,
                    const OdChar* msg, OdInt32 length, bool raw, const OdGiTextStyle* textStyle) = 0;
  // Text whose caller has measured it already: `box` is its minimum and maximum as the drawing
  // context's textExtentsBox gives them for this very style and string. A geometry that only
  // measures takes the box rather than measuring again; every other draws the text.
  virtual void drawMeasuredText(const OdGePoint3d& position, const OdGeVector3d& normal,
                                const OdGeVector3d& direction, const OdChar* msg, OdInt32 length,
                                bool raw, const OdGiTextStyle* textStyle, const OdGePoint3d box[2]) {
    (void)box;
    drawText(position, normal, direction, msg, length, raw, textStyle);
  }
  // Measured texts of one style in one plane, drawn in their order as drawMeasuredText draws
  // each (the words of a paragraph): a geometry that works out the plane or takes the style once
  // for all of them answers as it would text by text.
  virtual void drawMeasuredTexts(const OdGeVector3d& normal, const OdGeVector3d& direction,
                                 bool raw, const OdGiTextStyle* textStyle,
                                 const OdGiMeasuredText* texts, OdUInt32 count) {
    odGiDrawEachMeasuredText(*this, normal, direction, raw, textStyle, texts, count);
  }
  // One glyph of a shape file: `shapeNumber` in the shape font of `textStyle` (a shape-file
  // style), placed like text. Geometries that keep no glyphs (the recorders of traits) ignore it.
  virtual void drawShape(const OdGePoint3d& position, const OdGeVector3d& normal, const OdGeVector3d& direction,
                         int shapeNumber, const OdGiTextStyle* textStyle) {
    (void)position, (void)normal, (void)direction, (void)shapeNumber, (void)textStyle;
  }
  virtual void drawSimpleText(const OdGePoint3d& position, const OdGeVector3d& normal, const OdGeVector3d& direction,
                    double height, double width, double oblique, const OdString& msg) = 0;
  virtual void drawXline(const OdGePoint3d& firstPoint, const OdGePoint3d& secondPoint) = 0;
  virtual void drawRay(const OdGePoint3d& basePoint, const OdGePoint3d& throughPoint) = 0;
  virtual void drawNurbs(const OdGeNurbCurve3d& nurbsCurve) = 0;
  // endPointOverrides: two points, or null.
  virtual void drawEllipArc(const OdGeEllipArc3d& ellipArc, const OdGePoint3d* endPointOverrides = nullptr,
                        OdGiArcType arcType = kOdGiArcSimple) = 0;
  virtual void drawNested(const OdGiDrawable* drawable) = 0;
  // Lines drawn nested one after the other, each as drawNested would draw it, for a caller that
  // vouches that `previous` is the drawable it drew nested on this geometry last, that applying
  // each line's traits after it would change none of them, and that each line draws nothing but
  // its polyline with no overrule taking part. Answers how many lines, from the first, were
  // drawn: the caller draws the rest through drawNested. A geometry that keeps no state to
  // reuse between drawables draws none.
  virtual OdUInt32 drawNestedLineRun(const OdGiDrawable* previous, const OdGiNestedLine* lines,
                                     OdUInt32 count) {
    (void)previous, (void)lines, (void)count;
    return 0;
  }
  // The interface's answer ignores the absolute boundary.
  virtual void beginClipBoundaryWithAbsolute(OdGiClipBoundary* boundary, OdGiAbstractClipBoundary* absBoundary) {
    (void)absBoundary;
    beginClipBoundary(boundary);
  }
  virtual void beginClipBoundary(OdGiClipBoundary* boundary) = 0;
  virtual void endClipBoundary() = 0;
  // Two points in world coordinates.
  virtual void drawWorldLine(const OdGePoint3d points[2]) = 0;
  virtual void drawImage(const OdGiBgraImageData& img, const OdGePoint3d& origin, const OdGeVector3d& uVec,
                     const OdGeVector3d& vVec, int transparencyMode = 0) = 0;
  virtual void drawEdge(const OdArray<OdGeCurve2d*>& edges) = 0;
  virtual const OdGiDrawableDesc* currentDrawablePath() const { return nullptr; }
  // The interface's answers: with normals -> with colours -> the full form, which
  // draws each point as a two-point polyline from the point to itself.
  virtual void drawPolypointWithNormals(OdInt32 numPoints, const OdGePoint3d* vertexList, const OdGeVector3d* pNormals,
                         const OdInt32* pSubEntMarkers) {
    drawPolypointWithColors(numPoints, vertexList, nullptr, pNormals, pSubEntMarkers);
  }
  virtual void drawPolypointWithColors(OdInt32 numPoints, const OdGePoint3d* vertexList, const OdCmEntityColor* pColors,
                         const OdGeVector3d* pNormals, const OdInt32* pSubEntMarkers) {
    drawPolypoint(numPoints, vertexList, pColors, nullptr, pNormals, pSubEntMarkers, 0);
  }
  virtual void drawPolypoint(OdInt32 numPoints, const OdGePoint3d* vertexList, const OdCmEntityColor* pColors,
                         const OdUInt32* pTransparency, const OdGeVector3d* pNormals,
                         const OdInt32* pSubEntMarkers, OdInt32 pointSize);
  // `numPoints` two-point polylines from start + i * step to itself; nothing for a count <= 0.
  virtual void drawRowOfDots(OdInt32 numPoints, const OdGePoint3d& startPoint, const OdGeVector3d& dirToNextPoint);
};
using OdGiGeometryPtr = OdSmartPtr<OdGiGeometry>;

class OdGiWorldGeometry : public OdGiGeometry {
 public:
  ODRX_DECLARE_MEMBERS(OdGiWorldGeometry);
  virtual void declareExtents(const OdGePoint3d* newExtents) = 0;
  virtual void openAttributesSegment() {}
};
using OdGiWorldGeometryPtr = OdSmartPtr<OdGiWorldGeometry>;

class OdGiViewportGeometry : public OdGiGeometry {
 public:
  ODRX_DECLARE_MEMBERS(OdGiViewportGeometry);
  // Eye coordinates.
  virtual void drawPolylineEye(OdUInt32 numVertices, const OdGePoint3d* vertexList) = 0;
  virtual void drawPolygonEye(OdUInt32 numVertices, const OdGePoint3d* vertexList) = 0;
  // Device coordinates.
  virtual void drawPolylineDc(OdUInt32 numVertices, const OdGePoint3d* vertexList) = 0;
  virtual void drawPolygonDc(OdUInt32 numVertices, const OdGePoint3d* vertexList) = 0;
  virtual void drawRasterImageDc(const OdGePoint3d& origin, const OdGeVector3d& u, const OdGeVector3d& v,
                             const OdGiRasterImage* image, const OdGePoint2d* uvBoundary, OdUInt32 numBoundPts,
                             bool transparency = false, double brightness = 50.0, double contrast = 50.0,
                             double fade = 0.0) = 0;
  virtual void drawMetafileDc(const OdGePoint3d& origin, const OdGeVector3d& u, const OdGeVector3d& v,
                          const OdGiMetafile* metafile, bool dcAligned = true, bool allowClipping = false) = 0;
  virtual void drawOwnerDc(const OdGePoint3d& /*origin*/, const OdGeVector3d& /*u*/, const OdGeVector3d& /*v*/,
                           const OdRxObject* /*ownerDraw*/, bool /*dcAligned*/ = true,
                           bool /*allowClipping*/ = false) {}
};
using OdGiViewportGeometryPtr = OdSmartPtr<OdGiViewportGeometry>;
