// The dash-pattern linetyper node: curves are handed to its linetype applier as parametric
// curves, and the node, as the applier's taker, turns the parameters back into primitives for
// its destination. Lightweight polylines are walked segment by segment (or, with bulges or
// linetype generation, as one run of sampled points), wide ones with dashes as wide as the
// polyline.
#pragma once

#include <map>
#include <memory>
#include "gi/simplifier/OdGiGeometrySimplifier.h"
#include "gi/traits/OdGiTextStyle.h"
#include "gi/linetypers/OdGiLinetypeApplier.h"
#include "gi/linetypers/OdGiLinetyper.h"
#include "platform/ge/OdGeCircArc3d.h"
#include "platform/ge/OdGeLineSeg3d.h"
#include "platform/ge/OdGePolyline3d.h"
#include "platform/kernel/OdRxObjectImpl.h"

class OdGiLinetypeWidth;

// Takes geometry in as a simplifier, passes it on as a conveyor node and receives dashes as the
// applier's taker. Normal, extrusion, current curve and point buffers are members filled anew by
// the draw calls, so one object can serve one draw at a time.
class OdGiLinetyperImpl : public OdGiConveyorNodeImpl<OdGiLinetyperImpl, OdGiLinetyper>,
                          public OdGiGeometrySimplifier,
                          public OdGiLinetypeApplier::SegTaker {
 public:
  // 255 "Not initialized yet" when the applier class is not registered.
  OdGiLinetyperImpl();
  ~OdGiLinetyperImpl() override;

  // ---- OdGiLinetyper ----
  void attachConveyorContext(OdGiConveyorContext* context) override;
  void setDeviation(const OdGiDeviation* deviation) override { setDeviationSource(deviation); }
  void useFixedDeviations(const OdArray<double>& deviations) override {
    OdGiGeometrySimplifier::useFixedDeviations(deviations);
  }
  // The returned flags leave out kDisabled and kCaching; isEnabled() and isCaching() report those.
  OdUInt32 setLinetype(OdDbStub* linetypeId, double scale, double minimumLength) override;
  // Writes go straight into the current pattern and scale, but it is setLinetype() that hands them
  // to the applier.
  OdGiLinetypeTraits& linetypeTraits() override { return m_linetypeTraits; }
  void enable() override;
  // Tells of kDisabled alone: an enabled node can still pass geometry through undashed.
  bool isEnabled() const override { return !(m_flags & kDisabled); }
  void disable() override;
  // On: circles and arcs are walked as true curves and their dashes come out as arcs. Off: the
  // simplifier breaks them up first.
  void setArcsAsCurves(bool on) override { m_arcsAsCurves = on; }
  bool arcsAsCurves() const override { return m_arcsAsCurves; }
  // The same choice for elliptical arcs and NURBS curves.
  void setCurvesAsCurves(bool on) override { m_curvesAsCurves = on; }
  bool curvesAsCurves() const override { return m_curvesAsCurves; }
  OdGiConveyorGeometry* optionalGeometry() override;
  void enableCaching() override;
  void disableCaching() override;
  bool isCaching() const override { return (m_flags & kCaching) != 0; }
  void clearCache() override;
  void setDestinationDirect(OdGiConveyorGeometry& destination) override {
    replaceDestinationPointer(destination);
  }
  // Fit mode handed to the applier; 2 decides by the linetype and the kind of primitive.
  void setFitMode(int mode) { m_fitMode = mode; }
  OdGiTextStyleTraits& textStyleTraits() { return m_textStyleTraits; }
  // Not null once the constructor has returned, as it throws otherwise.
  OdGiLinetypeApplier& applier() { return *m_applier; }

  // ---- geometry side ----
  void plineProc(const OdGiPolyline& polyline, const OdGeMatrix3d* xform = nullptr,
                 OdUInt32 firstSegment = 0, OdUInt32 numSegments = 0) override;
  void drawPolyline(OdInt32 numPoints, const OdGePoint3d* vertexList,
                    const OdGeVector3d* normal = nullptr, const OdGeVector3d* extrusion = nullptr,
                    OdInt32 baseSubEntMarker = -1) override;
  void drawPolygon(OdInt32 numPoints, const OdGePoint3d* vertexList,
                   const OdGeVector3d* normal = nullptr,
                   const OdGeVector3d* extrusion = nullptr) override;
  // Construction lines and rays go on undashed, even while dashing() holds.
  void drawXline2pt(const OdGePoint3d& a, const OdGePoint3d& b) override {
    destination().drawXline2pt(a, b);
  }
  void drawRay2pt(const OdGePoint3d& a, const OdGePoint3d& b) override {
    destination().drawRay2pt(a, b);
  }
  void drawMesh(OdInt32 numRows, OdInt32 numColumns, const OdGePoint3d* vertexList,
                const OdGiEdgeData* edgeData = nullptr, const OdGiFaceData* faceData = nullptr,
                const OdGiVertexData* vertexData = nullptr) override;
  void drawShell(OdInt32 numVertices, const OdGePoint3d* vertexList, OdInt32 faceListSize,
                 const OdInt32* faceList, const OdGiEdgeData* edgeData = nullptr,
                 const OdGiFaceData* faceData = nullptr,
                 const OdGiVertexData* vertexData = nullptr) override;
  void drawCircle3pt(const OdGePoint3d& p1, const OdGePoint3d& p2, const OdGePoint3d& p3,
                     const OdGeVector3d* extrusion = nullptr) override;
  void drawCircle(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                  const OdGeVector3d* extrusion = nullptr) override;
  void drawCircularArc3pt(const OdGePoint3d& start, const OdGePoint3d& point,
                          const OdGePoint3d& end, OdGiArcType arcType = kOdGiArcSimple,
                          const OdGeVector3d* extrusion = nullptr) override;
  void drawCircularArc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                       const OdGeVector3d& startVector, double sweepAngle,
                       OdGiArcType arcType = kOdGiArcSimple,
                       const OdGeVector3d* extrusion = nullptr) override;
  void drawEllipArc(const OdGeEllipArc3d& ellipArc, const OdGePoint3d* endPointOverrides = nullptr,
                    OdGiArcType arcType = kOdGiArcSimple,
                    const OdGeVector3d* extrusion = nullptr) override;
  void drawNurbs(const OdGeNurbCurve3d& nurbsCurve) override;
  // Text, shapes, images, metafiles and point sets are handed on with their arguments unchanged,
  // whatever the linetype.
  void drawText(const OdGePoint3d& p, const OdGeVector3d& u, const OdGeVector3d& v,
                const OdChar* msg, OdInt32 length, bool raw, const OdGiTextStyle* style,
                const OdGeVector3d* extrusion = nullptr) override {
    destination().drawText(p, u, v, msg, length, raw, style, extrusion);
  }
  void drawShape(const OdGePoint3d& p, const OdGeVector3d& u, const OdGeVector3d& v, int shape,
                 const OdGiTextStyle* style, const OdGeVector3d* extrusion = nullptr) override {
    destination().drawShape(p, u, v, shape, style, extrusion);
  }
  void drawRasterImage(const OdGePoint3d& origin, const OdGeVector3d& u, const OdGeVector3d& v,
                       const OdGiRasterImage* image, const OdGePoint2d* uvBoundary,
                       OdUInt32 numBoundPts, bool transparency = false, double brightness = 50.0,
                       double contrast = 50.0, double fade = 0.0) override {
    destination().drawRasterImage(origin, u, v, image, uvBoundary, numBoundPts, transparency,
                                  brightness, contrast, fade);
  }
  void drawMetafile(const OdGePoint3d& o, const OdGeVector3d& u, const OdGeVector3d& v,
                    const OdGiMetafile* metafile, bool dcAligned = true,
                    bool allowClipping = false) override {
    destination().drawMetafile(o, u, v, metafile, dcAligned, allowClipping);
  }
  void drawXline(const OdGePoint3d& p, const OdGeVector3d& d) override {
    destination().drawXline(p, d);
  }
  void drawRay(const OdGePoint3d& p, const OdGeVector3d& d) override {
    destination().drawRay(p, d);
  }
  void passExtents(const OdGePoint3d* extents, bool valid) override {
    destination().passExtents(extents, valid);
  }
  void drawTtfPolygons(OdInt32 n, const OdGePoint3d* pts, OdInt32 faceListSize,
                       const OdInt32* faceList, const void* passedOn,
                       const OdGiFaceData* faceData) override {
    destination().drawTtfPolygons(n, pts, faceListSize, faceList, passedOn, faceData);
  }
  void passBoundaryInfo(OdGeBoundBlock3d& box, OdUInt32& flags) override {
    destination().passBoundaryInfo(box, flags);
  }
  void drawPolypoint(OdInt32 n, const OdGePoint3d* pts, const OdCmEntityColor* colors,
                     const OdUInt32* transparency, const OdGeVector3d* normals,
                     const OdGeVector3d* extrusions, const OdInt32* markers,
                     OdInt32 pointSize) override {
    destination().drawPolypoint(n, pts, colors, transparency, normals, extrusions, markers,
                                pointSize);
  }
  void drawRowOfDots(OdInt32 n, const OdGePoint3d& start, const OdGeVector3d& step) override {
    destination().drawRowOfDots(n, start, step);
  }
  void edgeProc(const OdArray<OdGeCurve2d*>& edges, const OdGeMatrix3d* xform = nullptr) override {
    destination().edgeProc(edges, xform);
  }
  // Wires the simplifier generates itself are dashed segment by segment.
  void polylineOut(OdInt32 count, const OdGePoint3d* points) override;

  // ---- SegTaker ----
  void takeDot(double param) override;
  // The parameters belong to m_currentCurve, so a call outside walk() does nothing.
  void takeDash(double fromParam, double toParam) override;
  void takeShape(double param, const OdGiLinetypeElement& element) override;
  bool isAborted() const override;

 protected:
  OdGiConveyorGeometry& entryGeometry() override;

 protected:
  // The symbol linetyper is this node with another applier and taker: it reaches these.
  friend class OdGiLinetyperPline;
  // A view onto the owner's members with no pattern of its own. loadLinetype() passes it to the
  // linetype record, which fills the owner through it.
  class LinetypeTraits : public OdGiLinetypeTraits {
   public:
    explicit LinetypeTraits(OdGiLinetyperImpl& owner) : m_owner(owner) {}
    double patternLength() override;
    void getElements(std::vector<OdGiLinetypeElement>& elements) const override;
    double patternScale() const override { return m_owner.m_patternScale; }
    void setElements(const std::vector<OdGiLinetypeElement>& elements) override;
    // Leaves m_givenScale alone, so setLinetype() still compares with the scale its caller passed.
    void setPatternScale(double scale) override { m_owner.m_patternScale = scale; }
    void setPatternLength(double length) override { m_owner.m_linetype.setPatternLength(length); }

   private:
    OdGiLinetyperImpl& m_owner;
  };
  // Copies the style out of and into the owner's m_elementStyle.
  class TextStyleTraits : public OdGiTextStyleTraits {
   public:
    explicit TextStyleTraits(OdGiLinetyperImpl& owner) : m_owner(owner) {}
    void getTextStyle(OdGiTextStyle& style) const override { style = m_owner.m_elementStyle; }
    void setTextStyle(const OdGiTextStyle& style) override { m_owner.m_elementStyle = style; }

   private:
    OdGiLinetyperImpl& m_owner;
  };
  // One loaded linetype, stored under its id alone; scaleRatio adapts it to the scale asked for.
  struct CacheEntry {
    OdUInt32 flags = 0;
    double scaleRatio = 1.0;
    // Left empty for continuous and symbol linetypes.
    OdGiLinetype linetype;
    // The pattern as the applier returned it after being set; not filled for symbol linetypes.
    OdGiLinetype repaired;
  };
  // The applier's fit mode for a curve (true) or a polyline or polygon (false).
  int fitFor(bool curve) const;
  // Can be null, which loadLinetype() and isAborted() test for.
  OdGiConveyorContext* drawing() const { return OdGiGeometrySimplifier::m_context; }
  // The test behind the routing and the draw methods: either flag is enough to send geometry on as
  // it came.
  bool dashing() const { return !(m_flags & (kDisabled | kPassThrough)); }
  // Overwrites m_flags as a whole, so a caller has to save kDisabled and kCaching and put them
  // back.
  void loadLinetype(OdDbStub* id);
  void reroute();
  // Walks one curve with the fill switched off around it; true when the walk produced anything.
  bool walk(const OdGeCurve3d& curve, int fitMode);
  // Draws with the stored normal and extrusion, so both have to be set for the current primitive
  // first.
  void dotsAt(const OdGePoint3d* points, OdInt32 count);
  // Null tells the destination that there is no normal. Otherwise the pointer is to the member,
  // whose value changes with the next setNormalFrom().
  const OdGeVector3d* outputNormal() const { return m_normalMissing ? nullptr : &m_normal; }
  // count and points are read just when normal is null and computeWhenMissing is true, so callers
  // with a normal may pass 0 and null.
  void setNormalFrom(const OdGeVector3d* normal, OdInt32 count, const OdGePoint3d* points,
                     bool computeWhenMissing);
  void dashPolylinePiece(const OdGePolyline3d& poly, double from, double to);
  bool loadElementStyle(OdDbStub* styleId);
  // Draws a dash of a wide polyline as a filled outline; false when the curve has no wide form.
  bool drawWideDash(double from, double to);
  // The outline of n points of a dash, as wide as the polyline there; with endsBack the last
  // point's width is that of the piece before it.
  void drawWideOutline(const OdGePoint3d* points, const double* params, unsigned n, bool endsBack);
  void walkPlineSegments(const OdGiPolyline& polyline, const OdGeMatrix3d* xform, unsigned first,
                         unsigned end);
  void walkPlineAsRun(const OdGiPolyline& polyline, const OdGeMatrix3d* xform, unsigned first,
                      unsigned end);

  // Built before the members it gives access to, which works because its constructor does no more
  // than bind the reference.
  OdStaticRxObject<LinetypeTraits> m_linetypeTraits{*this};
  OdStaticRxObject<TextStyleTraits> m_textStyleTraits{*this};
  OdGiLinetype m_linetype;
  // Id of the linetype last set. It goes back to null when the pattern is edited through
  // setElements() or the cache is cleared.
  OdDbStub* m_linetypeId = nullptr;
  // The scale as the caller passed it, kept to notice a change.
  double m_givenScale = 1.0;
  // The scale in effect, which differs from m_givenScale when the linetype record sets its own.
  double m_patternScale = 1.0;
  OdGiTextStyle m_elementStyle;
  OdDbStub* m_loadedStyleId = nullptr;
  bool m_styleLoaded = false;
  // The loaded style is a shape file that was not found: its shapes stay undrawn.
  bool m_styleShapesMissing = false;
  // Borrowed from the caller of the current draw method and valid for that call; null means no
  // extrusion.
  const OdGeVector3d* m_extrusion = nullptr;
  OdGeVector3d m_extrusionCopy;
  // Starts true, so output before the first stored normal carries none.
  bool m_normalMissing = true;
  // Unit length, and meaningful just while m_normalMissing is false.
  OdGeVector3d m_normal;
  // Vertices of the polyline or polygon being walked, including a closing point that was added.
  OdGePoint3dArray m_points;
  // Matches the empty linetype the constructor starts with.
  OdUInt32 m_flags = kContinuous;
  bool m_arcsAsCurves = false;
  bool m_curvesAsCurves = false;
  int m_fitMode = 2;
  // When true, a polyline of three or more points that comes without a normal uses the one already
  // stored.
  bool m_keepNormal = false;
  OdGiLinetypeApplierPtr m_applier;
  // Non-null during walk() and null again after it.
  const OdGeCurve3d* m_currentCurve = nullptr;
  // Null for plain dashes. When set, dashes and dots take the polyline's width, and walk() leaves
  // the fill as it is.
  const OdGiLinetypeWidth* m_width = nullptr;
  // Filled by setLinetype() while caching is on, and emptied when caching is switched on or off.
  std::map<OdDbStub*, CacheEntry> m_cache;
  // The segment and polyline are members because walk() keeps a pointer to its curve while the
  // callbacks run.
  OdGeLineSeg3d m_segment;
  OdGePolyline3d m_polyline;
  // Set by the first dash or dot of a walk; if it stays false, polylines and polygons fall back to
  // dots.
  bool m_walkProduced = false;
};
