// The plot generator node: the routing of primitives (which pass, which are tessellated and
// widened) and the stroke builder that turns tessellated lines into bands, caps, joins, dots,
// dashes and hatch strokes. All widening works in the XY plane of device space.
#pragma once

#include "gi/OdGiFill.h"
#include "gi/simplifier/OdGiGeometrySimplifier.h"
#include "gi/plot/OdGiPlotGenerator.h"
#include "gi/simplifier/OdGiSimplifierTraitsScope.h"
#include "gi/linetypers/OdGiLinetypeApplier.h"
#include "platform/kernel/OdRxObjectImpl.h"

// Serves as both a conveyor node and a geometry: primitives arrive through entryGeometry, the draw
// overrides choose their route, and those that need work go into the simplifier base, whose
// outputs are overridden here too. Data thus loops through one object, and the style, device
// lineweight and curve flags are the state that the deciding half shares with the building half.
// The setters have to run before drawing, because they derive the cached lineweight, the dash
// pattern and the fill patterns the drawing uses.
class OdGiPlotGeneratorImpl : public OdGiConveyorNodeImpl<OdGiPlotGeneratorImpl, OdGiPlotGenerator>,
                              public OdGiGeometrySimplifier {
 public:
  // Lines up to this many device units wide stay lines.
  static constexpr double kWideThreshold = 1.25;
  // Arc samples of one circle at most: a huge radius must not take unbounded memory.
  static constexpr int kMaxArcSamples = 4096;
  // Hatch strokes of one patterned fill at most.
  static constexpr double kMaxHatchStrokes = 1000000.0;

  OdGiPlotGeneratorImpl();

  // The generator interface declares this as pure and the simplifier has its own under the same
  // name; forwarding joins the two, so the deviations a caller sets are the ones circleDeviation
  // and the tessellation work with.
  void setDeviationSource(const OdGiDeviation* source) override {
    OdGiGeometrySimplifier::setDeviationSource(source);
  }
  void useFixedDeviations(const OdArray<double>& deviations) override {
    OdGiGeometrySimplifier::useFixedDeviations(deviations);
  }
  // Each base is given the context separately. Attaching only the node would leave the simplifier
  // without it, and the traits scopes in the circle and arc code take their context from the
  // simplifier.
  void attachConveyorContext(OdGiConveyorContext* context) override {
    OdGiConveyorNodeImpl::attachConveyorContext(context);
    OdGiGeometrySimplifier::attachConveyorContext(context);
  }
  // Does nothing when the state is unchanged; otherwise the entry point is refreshed so that the
  // source draws into the right geometry.
  void enable(bool on) override;
  bool isEnabled() const override { return m_enabled; }
  double resolution() const override { return m_resolution; }
  // Throws eInvalidInput for zero, negative, infinite or NaN values and then changes nothing.
  void setResolution(double dotsPerInch) override;
  // Copies the record, so later changes to the caller's record have no effect until it is set
  // again.
  void setPlotStyle(const PlotStyleRecord& style) override;
  // Kept as a plain pointer and never deleted here: the caller owns the drawer and has to keep it
  // alive, or set null, for as long as this node may draw.
  void setStrokeDrawer(PolylineOut* drawer) override { m_strokeDrawer = drawer; }
  PolylineOut* strokeDrawer() const override { return m_strokeDrawer; }
  // Held without ownership, like the stroke drawer. Null is allowed and makes wideArcOut return
  // false.
  void setWideArcDrawer(WideArcOut* drawer) override { m_wideArcDrawer = drawer; }
  WideArcOut* wideArcDrawer() const override { return m_wideArcDrawer; }
  void setLineweightToDeviceScale(double scale) override;
  double deviceLineweight() const override { return m_deviceLineweight; }
  const PlotStyleRecord& plotStyle() const { return m_style; }
  // True only when the style asks for stretched dashes and its pattern has a visible dash and a
  // usable length, so it can differ from the flag in plotStyle().
  bool adaptiveActive() const { return m_adaptive; }
  // Millimetres to device units: through the view's scale when there is one, else the
  // resolution.
  double lineweightToDevice(double millimetres) const;

  // Primitives passed on unchanged.
  void drawRasterImage(const OdGePoint3d& origin, const OdGeVector3d& u, const OdGeVector3d& v,
                       const OdGiRasterImage* image, const OdGePoint2d* uvBoundary,
                       OdUInt32 numBoundPts, bool transparency, double brightness, double contrast,
                       double fade) override {
    destination().drawRasterImage(origin, u, v, image, uvBoundary, numBoundPts, transparency,
                                  brightness, contrast, fade);
  }
  void drawMetafile(const OdGePoint3d& origin, const OdGeVector3d& u, const OdGeVector3d& v,
                    const OdGiMetafile* metafile, bool dcAligned, bool allowClipping) override {
    destination().drawMetafile(origin, u, v, metafile, dcAligned, allowClipping);
  }
  void passExtents(const OdGePoint3d* extents, bool valid) override {
    destination().passExtents(extents, valid);
  }
  void drawTtfPolygons(OdInt32 numVertices, const OdGePoint3d* vertexList, OdInt32 faceListSize,
                       const OdInt32* faceList, const void* passedOn,
                       const OdGiFaceData* faceData) override {
    destination().drawTtfPolygons(numVertices, vertexList, faceListSize, faceList, passedOn,
                                  faceData);
  }
  // The box and the flags are passed by reference, so whatever the destination writes into them
  // reaches the caller.
  void passBoundaryInfo(OdGeBoundBlock3d& box, OdUInt32& flags) override {
    destination().passBoundaryInfo(box, flags);
  }
  // Points keep their own size; neither the lineweight nor the plot style's linetype is applied to
  // them.
  void drawPolypoint(OdInt32 numPoints, const OdGePoint3d* vertexList,
                     const OdCmEntityColor* colors, const OdUInt32* transparency,
                     const OdGeVector3d* normals, const OdGeVector3d* extrusions,
                     const OdInt32* subEntMarkers, OdInt32 pointSize) override {
    destination().drawPolypoint(numPoints, vertexList, colors, transparency, normals, extrusions,
                                subEntMarkers, pointSize);
  }
  void drawRowOfDots(OdInt32 numPoints, const OdGePoint3d& startPoint,
                     const OdGeVector3d& step) override {
    destination().drawRowOfDots(numPoints, startPoint, step);
  }

  // Primitives decided here.
  void drawCircle(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                  const OdGeVector3d* extrusion = nullptr) override;
  void drawCircle3pt(const OdGePoint3d& p1, const OdGePoint3d& p2, const OdGePoint3d& p3,
                     const OdGeVector3d* extrusion = nullptr) override;
  // Widens a solid simple arc into one band with caps; the sweep may have either sign, and a
  // normal with negative z reverses it.
  void drawCircularArc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                       const OdGeVector3d& startVector, double sweepAngle,
                       OdGiArcType arcType = kOdGiArcSimple,
                       const OdGeVector3d* extrusion = nullptr) override;
  void drawCircularArc3pt(const OdGePoint3d& start, const OdGePoint3d& point,
                          const OdGePoint3d& end, OdGiArcType arcType = kOdGiArcSimple,
                          const OdGeVector3d* extrusion = nullptr) override;
  void drawEllipArc(const OdGeEllipArc3d& ellipArc, const OdGePoint3d* endPointOverrides = nullptr,
                    OdGiArcType arcType = kOdGiArcSimple,
                    const OdGeVector3d* extrusion = nullptr) override;
  void drawNurbs(const OdGeNurbCurve3d& nurbsCurve) override;
  // Suspends the plot style's linetype for the length of the call, since the simplifier's strokes
  // would otherwise be dashed.
  void drawText(const OdGePoint3d& position, const OdGeVector3d& u, const OdGeVector3d& v,
                const OdChar* msg, OdInt32 length, bool raw, const OdGiTextStyle* style,
                const OdGeVector3d* extrusion = nullptr) override;
  void drawShell(OdInt32 numVertices, const OdGePoint3d* vertexList, OdInt32 faceListSize,
                 const OdInt32* faceList, const OdGiEdgeData* edgeData = nullptr,
                 const OdGiFaceData* faceData = nullptr,
                 const OdGiVertexData* vertexData = nullptr) override;
  void drawMesh(OdInt32 numRows, OdInt32 numColumns, const OdGePoint3d* vertexList,
                const OdGiEdgeData* edgeData = nullptr, const OdGiFaceData* faceData = nullptr,
                const OdGiVertexData* vertexData = nullptr) override;

  // The simplifier's outputs: the stroke builder.
  void polylineOut(OdInt32 count, const OdGePoint3d* points) override;
  void polygonFaceOut(OdInt32 count, const OdGePoint3d* points,
                      const OdGeVector3d* normal = nullptr) override;
  void meshFacesOut(OdInt32 rows, OdInt32 columns, const OdGiFaceData* faceData) override;
  // Returns true only when a drawer is set, the fill style is 64 and the drawer reports that it
  // drew the arc.
  bool wideArcOut(const OdGeEllipArc3d& arc, double width) override;

  // The shape builders; each sends what it builds to the destination's polygon primitive.
  void wideStroke(OdInt32 count, const OdGePoint3d* points, bool skipCaps, int startCap, int endCap,
                  int join);
  void segmentBands(OdInt32 count, const OdGePoint3d* points, int join);
  // 191 when nothing was drawn, 5 for fewer than two points, else 0.
  int curveOutline(OdInt32 count, const OdGePoint3d* points, bool closed);
  void polylineCap(OdInt32 count, const OdGePoint3d* points, OdInt32 index, int cap);
  // The arc code passes a unit vector that points from the end into the line, not outwards, and a
  // cap style from 1 to 3; butt ends are not sent here and disks go to disk().
  void capAt(const OdGePoint3d& point, const OdGeVector3d& direction, int cap);
  void joinAt(const OdGePoint3d& vertex, const OdGePoint3d& next, int join, const OdGeVector3d& pIn,
              const OdGeVector3d& pOut);
  void dot(const OdGePoint3d& point, int cap, int join);

 protected:
  OdGiConveyorGeometry& entryGeometry() override;

 private:
  class SegTaker;
  class WideSegTaker;
  class ClosedWideSegTaker;
  class DashTaker;
  friend class SegTaker;
  friend class WideSegTaker;
  friend class ClosedWideSegTaker;

  // The comparison is strict, so a line of exactly 1.25 units stays a line. At 48 dots per inch
  // without a view scale, 0.5 mm is about 0.94 units and stays thin, while 1 mm is about 1.89 and
  // becomes a band.
  bool wide() const { return m_deviceLineweight > kWideThreshold; }
  // Meaningful only when wide() holds; with the default lineweight of -1 the value is negative
  // once a style has been set.
  double halfWidth() const { return m_deviceLineweight / 2.0; }
  // Has to be tested before the applier is used or the shared table is indexed, as both stand for
  // no pattern.
  bool linetypeNone() const { return m_style.linetype == 0 || m_style.linetype == 31; }
  // Never throws an OdError and never returns zero or less; the point matters because the
  // deviation may depend on the position.
  double circleDeviation(const OdGePoint3d& at) const;
  // Points on the circle of `radius` around `center` in the XY plane from `startAngle` over
  // `sweep` (either sign), ends included.
  void appendArc(OdGePoint3dArray& out, const OdGePoint3d& center, double radius, double startAngle,
                 double sweep) const;
  // Takes the array by reference and leaves it empty, so a caller that still needs the points has
  // to copy them first.
  void emitPolygon(OdGePoint3dArray& points);
  void emitPolyline(OdInt32 count, const OdGePoint3d* points);
  void disk(const OdGePoint3d& center);
  void fillWithPattern(OdInt32 count, const OdGePoint3d* points);
  // Has to run after any change of m_resolution that matters, as the patterns are scaled by it.
  void rebuildFillPatterns();
  void adaptivePolyline(OdInt32 count, const OdGePoint3d* points);
  // Tessellates a curve with the curve flags set for the builders, restoring them afterwards.
  template <class Draw>
  void tessellateCurve(bool closed, Draw draw);

  bool m_enabled = true;
  // Not owned, and null until a device sets it.
  PolylineOut* m_strokeDrawer = nullptr;
  WideArcOut* m_wideArcDrawer = nullptr;
  double m_resolution = 48.0;
  PlotStyleRecord m_style;
  // Cached result of lineweightToDevice for the current style, worked out again by setPlotStyle
  // and setLineweightToDeviceScale. Until one of them runs it is 0, so nothing is wide.
  double m_deviceLineweight = 0.0;
  // Always finite; a value within the tolerance of 0 means there is no view scale and the
  // resolution decides.
  double m_lineweightScale = 0.0;
  bool m_adaptive = false;
  OdGePoint3dArray m_shape;
  OdGePoint3dArray m_copy;
  OdGePoint3dArray m_samples;
  // This flag and the next are set together by tessellateCurve and restored when it ends, so
  // outside such a call both are false.
  bool m_tessellatingCurve = false;
  bool m_curveClosed = false;
  // Holds the patterns for fill styles 65 to 72 at the current resolution; cleared and filled
  // again as a whole.
  OdArray<OdHatchPattern> m_fillPatterns;
  // Loaded only when a record names a pattern. A record without one leaves the earlier pattern in
  // here, so linetypeNone() and not the applier tells whether to dash.
  OdStaticRxObject<OdGiLinetypeApplierImpl> m_applier;
};
