// The primitive set that travels down the conveyor from the vectorizer to the device, in model,
// eye or device coordinates depending on where it is, and the drawing state every conveyor node
// may consult (OdGiConveyorContext). Not reference counted. An extrusion argument is the
// thickness vector, or null for none.
#pragma once

#include <span>
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiGeometry.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/ge/OdGePoint2d.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"
#include "platform/kernel/OdArray.h"

class OdGeBoundBlock3d;
class OdGsView;

// One text of drawTextsWithExtents: where it stands, its characters and its box as
// drawTextWithExtents takes it (`passedOn`).
struct OdGiTextWithExtents {
  OdGePoint3d position;
  const OdChar* msg = nullptr;
  OdInt32 length = 0;
  const void* passedOn = nullptr;
};

class OdGiConveyorGeometry {
 public:
  virtual ~OdGiConveyorGeometry() = default;

  // `xform` is a transform still to apply, or null; segments from firstSegment, all when
  // numSegments is 0.
  virtual void plineProc(const OdGiPolyline& polyline, const OdGeMatrix3d* xform = nullptr,
                         OdUInt32 firstSegment = 0, OdUInt32 numSegments = 0) = 0;
  virtual void unusedProc(int, int, int, int, int) {}
  virtual void drawPolyline(OdInt32 numPoints, const OdGePoint3d* vertexList, const OdGeVector3d* normal = nullptr,
                            const OdGeVector3d* extrusion = nullptr, OdInt32 baseSubEntMarker = -1) = 0;
  // Polylines one after another with one normal, extrusion and marker (the strokes of a
  // string): `counts` gives each one's number of points, all of them positive, and `points`
  // holds them all in order. A destination that takes them at once overrides this; the default
  // draws them one by one.
  virtual void drawPolylineRun(std::span<const OdInt32> counts, const OdGePoint3d* points,
                               const OdGeVector3d* normal, const OdGeVector3d* extrusion,
                               OdInt32 baseSubEntMarker) {
    for (const OdInt32 count : counts) {
      drawPolyline(count, points, normal, extrusion, baseSubEntMarker);
      points += count;
    }
  }
  // Whether drawPolylineRun here draws what the polylines drawn one by one would, reading
  // nothing of the drawable being drawn (its descriptor, its marker) on the way: a caller may
  // then hand the polylines of several drawables down as one run. A stage that would draw them
  // one by one anyway, or looks at whose they are, says no.
  virtual bool takesPolylineRuns() const { return false; }
  virtual void drawPolygon(OdInt32 numPoints, const OdGePoint3d* vertexList, const OdGeVector3d* normal = nullptr,
                           const OdGeVector3d* extrusion = nullptr) = 0;
  virtual void drawXline2pt(const OdGePoint3d& first, const OdGePoint3d& second) = 0;
  virtual void drawRay2pt(const OdGePoint3d& basePoint, const OdGePoint3d& throughPoint) = 0;
  virtual void drawMesh(OdInt32 numRows, OdInt32 numColumns, const OdGePoint3d* vertexList,
                        const OdGiEdgeData* edgeData = nullptr, const OdGiFaceData* faceData = nullptr,
                        const OdGiVertexData* vertexData = nullptr) = 0;
  virtual void drawShell(OdInt32 numVertices, const OdGePoint3d* vertexList, OdInt32 faceListSize,
                         const OdInt32* faceList, const OdGiEdgeData* edgeData = nullptr,
                         const OdGiFaceData* faceData = nullptr, const OdGiVertexData* vertexData = nullptr) = 0;
  virtual void drawCircle3pt(const OdGePoint3d& p1, const OdGePoint3d& p2, const OdGePoint3d& p3,
                             const OdGeVector3d* extrusion = nullptr) = 0;
  virtual void drawCircle(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                          const OdGeVector3d* extrusion = nullptr) = 0;
  virtual void drawCircularArc3pt(const OdGePoint3d& start, const OdGePoint3d& point, const OdGePoint3d& end,
                                  OdGiArcType arcType = kOdGiArcSimple, const OdGeVector3d* extrusion = nullptr) = 0;
  virtual void drawCircularArc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                               const OdGeVector3d& startVector, double sweepAngle,
                               OdGiArcType arcType = kOdGiArcSimple, const OdGeVector3d* extrusion = nullptr) = 0;
  virtual void drawEllipArc(const OdGeEllipArc3d& ellipArc, const OdGePoint3d* endPointOverrides = nullptr,
                            OdGiArcType arcType = kOdGiArcSimple, const OdGeVector3d* extrusion = nullptr) = 0;
  virtual void drawNurbs(const OdGeNurbCurve3d& nurbsCurve) = 0;
  // u runs along the baseline with the length of one character cell, v up with the height.
  virtual void drawText(const OdGePoint3d& position, const OdGeVector3d& u, const OdGeVector3d& v,
                        const OdChar* msg, OdInt32 length, bool raw, const OdGiTextStyle* style,
                        const OdGeVector3d* extrusion = nullptr) = 0;
  virtual void drawTextWithExtents(const OdGePoint3d& position, const OdGeVector3d& u, const OdGeVector3d& v,
                                   const OdChar* msg, OdInt32 length, bool raw, const OdGiTextStyle* style,
                                   const OdGeVector3d* extrusion, const void* passedOn) = 0;
  // Texts of one style, axes and extrusion, each as drawTextWithExtents draws it, in their order;
  // a node that maps or checks what they share does it once.
  virtual void drawTextsWithExtents(const OdGeVector3d& u, const OdGeVector3d& v, bool raw,
                                    const OdGiTextStyle* style, const OdGeVector3d* extrusion,
                                    const OdGiTextWithExtents* texts, OdUInt32 count) {
    for (OdUInt32 i = 0; i < count; ++i)
      drawTextWithExtents(texts[i].position, u, v, texts[i].msg, texts[i].length, raw, style,
                          extrusion, texts[i].passedOn);
  }
  virtual void drawShape(const OdGePoint3d& position, const OdGeVector3d& u, const OdGeVector3d& v,
                         int shapeNumber, const OdGiTextStyle* style, const OdGeVector3d* extrusion = nullptr) = 0;
  virtual void drawRasterImage(const OdGePoint3d& origin, const OdGeVector3d& u, const OdGeVector3d& v,
                               const OdGiRasterImage* image, const OdGePoint2d* uvBoundary, OdUInt32 numBoundPts,
                               bool transparency = false, double brightness = 50.0, double contrast = 50.0,
                               double fade = 0.0) = 0;
  virtual void drawMetafile(const OdGePoint3d& origin, const OdGeVector3d& u, const OdGeVector3d& v,
                            const OdGiMetafile* metafile, bool dcAligned = true, bool allowClipping = false) = 0;
  virtual void drawXline(const OdGePoint3d& basePoint, const OdGeVector3d& direction) = 0;
  virtual void drawRay(const OdGePoint3d& basePoint, const OdGeVector3d& direction) = 0;
  // Extents of what follows: two corner points.
  virtual void passExtents(const OdGePoint3d* extents, bool valid) = 0;
  virtual int ttfCharSupportFlags() const = 0;
  // True when the destination drew the character itself.
  virtual bool drawTtfChar(OdChar character, const OdGePoint3d& position, const OdGeBoundBlock3d* box) = 0;
  virtual void drawTtfPolygons(OdInt32 numVertices, const OdGePoint3d* vertexList, OdInt32 faceListSize,
                               const OdInt32* faceList, const void* passedOn, const OdGiFaceData* faceData) = 0;
  virtual void passBoundaryInfo(OdGeBoundBlock3d& box, OdUInt32& flags) = 0;
  virtual void drawPolypoint(OdInt32 numPoints, const OdGePoint3d* vertexList, const OdCmEntityColor* colors,
                             const OdUInt32* transparency, const OdGeVector3d* normals,
                             const OdGeVector3d* extrusions, const OdInt32* subEntMarkers, OdInt32 pointSize) = 0;
  virtual void drawRowOfDots(OdInt32 numPoints, const OdGePoint3d& startPoint, const OdGeVector3d& step) = 0;
  virtual void edgeProc(const OdArray<OdGeCurve2d*>& edges, const OdGeMatrix3d* xform = nullptr) = 0;
};

// The chord deviation allowed near a point, by kind.
class OdGiDeviation {
 public:
  virtual ~OdGiDeviation() = default;
  virtual double deviationFor(OdGiDeviationType kind, const OdGePoint3d& point) const = 0;
};

struct OdGiSubEntityTraitsData;

// What every conveyor node may ask of the drawing in progress.
class OdGiConveyorContext {
 public:
  virtual ~OdGiConveyorContext() = default;

  virtual OdGiContext& giContext() const = 0;
  virtual OdGiSubEntityTraits& subEntityTraits() const = 0;
  // The traits after ByLayer and ByBlock resolution.
  virtual const OdGiSubEntityTraitsData& effectiveTraits() const = 0;
  // Applies a whole record as the current traits; answers the new effective traits.
  virtual const OdGiSubEntityTraitsData& setEffectiveTraits(const OdGiSubEntityTraitsData& traits,
                                                            const OdGeVector3d* fillNormal = nullptr) = 0;
  // False when the effective traits mark the layer off or frozen.
  virtual bool effectivelyVisible() const = 0;
  virtual const OdGiDrawableDesc* currentDrawableDesc() const = 0;
  virtual const OdGiDrawable* currentDrawable() const = 0;
  virtual OdGiViewport& giViewport() const = 0;
  virtual const OdGsView* gsView() const = 0;
  // Called before each primitive leaves the vectorizer.
  virtual void onTraitsModified() = 0;
  virtual void onTextProcessing(const OdGePoint3d& /*position*/, const OdGeVector3d& /*u*/,
                                const OdGeVector3d& /*v*/) {}
  virtual bool regenAborted() const = 0;
  // The current descriptor with the current selection marker copied in.
  virtual const OdGiDrawableDesc* currentDrawablePath() const = 0;
  virtual const OdGiDeviation& worldDeviation() const = 0;
  virtual const OdGiDeviation& modelDeviation() const = 0;
  virtual const OdGiDeviation& eyeDeviation() const = 0;
  virtual OdGeMatrix3d modelToWorldMatrix() const = 0;
  virtual OdGeMatrix3d worldToModelMatrix() const = 0;
  virtual OdRxObject* auxiliaryContextObject() const { return nullptr; }
  virtual OdUInt32 drawContextFlags() const { return 0; }
  virtual double contextScale() const { return 1.0; }
};
