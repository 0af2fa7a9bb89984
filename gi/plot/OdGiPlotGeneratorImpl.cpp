// The plot generator's routing: which primitives pass on, which are tessellated so that their
// lines reach the stroke builder, and the circles and arcs it widens as whole rings.
#include "gi/plot/OdGiPlotGeneratorImpl.h"
#include <cmath>
#include "gi/traits/OdGiSharedTables.h"
#include "gi/traits/OdGiTextStyle.h"
#include "platform/ge/OdGe.h"
#include "platform/ge/OdGeCircArc3d.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"

// Sorts incoming primitives between three routes: straight to the destination, through the
// simplifier so that their lines come back to the stroke builder, or, for solid wide circles and
// simple arcs, out as one filled polygon. The choice rests on the plot style, the device
// lineweight derived from it and the context's draw flags, so the style and the lineweight scale
// have to be set before the primitives they should affect. Three-point circles and arcs are first
// turned into centre form and then take the same routes. Curves sent to the simplifier go through
// tessellateCurve, which marks them for the builders.
ODRX_CONS_DEFINE_MEMBERS(OdGiPlotGenerator, OdGiConveyorNode, OdGiPlotGeneratorImpl)

OdGiPlotGeneratorImpl::OdGiPlotGeneratorImpl() {
  rebuildFillPatterns();
  // The returned tables are not kept; setPlotStyle asks for them again when a record names a
  // linetype.
  odGiSharedTables(OdGiSharedTables::kDashArrays);
}

// The answer depends on m_enabled, which is why enable calls refreshEntry after changing it. While
// disabled, primitives go to the destination without touching any of the routing below.
OdGiConveyorGeometry& OdGiPlotGeneratorImpl::entryGeometry() {
  if (m_enabled) return static_cast<OdGiGeometrySimplifier&>(*this);
  return destination();
}

void OdGiPlotGeneratorImpl::enable(bool on) {
  if (on == m_enabled) return;
  m_enabled = on;
  refreshEntry();
}

void OdGiPlotGeneratorImpl::rebuildFillPatterns() {
  m_fillPatterns.clear();
  // Eight patterns starting at fill style 65 match the range 65 to 72 that drawShell and drawMesh
  // test for. The scale is dots per inch over 100, the same factor setPlotStyle gives the dash
  // pattern.
  odGiBuildFillHatchPatterns(&m_fillPatterns, m_resolution / 100.0, 65, 8);
}

void OdGiPlotGeneratorImpl::setResolution(double dotsPerInch) {
  // Checked before anything is stored, so a rejected value leaves the old resolution and patterns
  // in place.
  if (!std::isfinite(dotsPerInch) || dotsPerInch <= 0.0)
    throw OdError(eInvalidInput, OdString(u"a resolution must be a positive number"));
  if (std::fabs(dotsPerInch - m_resolution) > OdGeDefaultTol) {
    // Stored before the rebuild because rebuildFillPatterns reads the member. A change within the
    // tolerance skips the rebuild.
    m_resolution = dotsPerInch;
    rebuildFillPatterns();
  }
  m_resolution = dotsPerInch;
}

void OdGiPlotGeneratorImpl::setLineweightToDeviceScale(double scale) {
  // A scale that is not finite becomes 0, which makes lineweightToDevice fall back to the
  // resolution.
  m_lineweightScale = std::isfinite(scale) ? scale : 0.0;
  m_deviceLineweight = lineweightToDevice(m_style.lineweight);
}

// The view scale counts hundredths of a millimetre, hence the factor 100: 0.5 mm at scale 2 gives
// 100 units. Without a scale, 1 mm at 48 dots per inch gives 1 / 25.4 * 48, about 1.89 units. A
// negative lineweight such as the default -1 stays negative and so never counts as wide.
double OdGiPlotGeneratorImpl::lineweightToDevice(double millimetres) const {
  const double units = std::fabs(m_lineweightScale) > OdGeDefaultTol ? m_lineweightScale * millimetres * 100.0
                                                           : millimetres / 25.4 * m_resolution;
  return std::isfinite(units) ? units : 0.0;
}

void OdGiPlotGeneratorImpl::setPlotStyle(const PlotStyleRecord& style) {
  // Stored first because linetypeNone() reads the member and has to see the new record.
  m_style = style;
  if (!linetypeNone()) {
    const std::vector<OdGiLinetype>& table =
        odGiSharedTables(OdGiSharedTables::kDashArrays).dashArrays();
    // The sign is tested before the cast, since a negative number cast to size_t would become a
    // huge index.
    if (style.linetype < 0 || std::size_t(style.linetype) >= table.size())
      throw OdError(eInvalidIndex);
    m_applier.setLinetype(table[std::size_t(style.linetype)], m_resolution / 100.0);
    // Stretching needs something to stretch: a pattern without a visible dash or with practically
    // no length turns the adaptive mode off even when the record asks for it.
    m_adaptive = style.adaptiveLinetype && m_applier.hasVisibleDash() &&
                 m_applier.scaledPatternLength() > OdGeDefaultTol;
  } else {
    m_adaptive = false;
  }
  m_deviceLineweight = lineweightToDevice(style.lineweight);
}

// Gives a deviation that is finite and above zero whatever the source does; 0.5 device units
// stands in when the lookup throws or its value is unusable. appendArc relies on this, because a
// zero deviation would give a zero step.
double OdGiPlotGeneratorImpl::circleDeviation(const OdGePoint3d& at) const {
  double deviation = 0.5;
  try {
    deviation = deviationFor(kOdGiMaxDevForCircle, at);
  } catch (const OdError&) {
  }
  return std::isfinite(deviation) && deviation > 0.0 ? deviation : 0.5;
}

void OdGiPlotGeneratorImpl::appendArc(OdGePoint3dArray& out, const OdGePoint3d& center,
                                      double radius, double startAngle, double sweep) const {
  const double r = std::fabs(radius);
  const double deviation = circleDeviation(center);
  // A chord over the angle 2 * acos(1 - d / r) strays from the circle by exactly d. With r = 100
  // and d = 0.5 the step is about 0.2 radians, so a full turn needs 31.4 chords, rounded up to 32.
  // A radius no larger than the deviation takes the whole turn as one step.
  double step = r > deviation ? 2.0 * std::acos(1.0 - deviation / r) : 2.0 * M_PI;
  // Written as a negated comparison so that NaN is caught along with zero; either would spoil the
  // division below.
  if (!(step > 0.0)) step = 2.0 * M_PI;
  double segments = std::ceil(std::fabs(sweep) / step);
  if (!std::isfinite(segments) || segments < 1.0) segments = 1.0;
  // A full turn needs at least a triangle; no arc grows past the sample cap.
  if (std::fabs(sweep) >= 2.0 * M_PI - OdGeDefaultTol && segments < 3.0) segments = 3.0;
  // The cap is applied while the count is still a double, which also keeps the conversion to int
  // in range.
  const int n = int(std::min(segments, double(kMaxArcSamples)));
  // Runs to n inclusive, so n segments give n + 1 points and a full turn repeats its first point,
  // up to rounding.
  for (int i = 0; i <= n; ++i) {
    const double a = startAngle + sweep * double(i) / double(n);
    out.push_back(OdGePoint3d(center.x + r * std::cos(a), center.y + r * std::sin(a), center.z));
  }
}

// Empties the caller's array after sending it, so a reused buffer starts fresh. An empty array
// sends nothing.
void OdGiPlotGeneratorImpl::emitPolygon(OdGePoint3dArray& points) {
  if (!points.empty()) destination().drawPolygon(OdInt32(points.size()), points.data());
  points.clear();
}

void OdGiPlotGeneratorImpl::emitPolyline(OdInt32 count, const OdGePoint3d* points) {
  destination().drawPolyline(count, points, nullptr, nullptr, -1);
}

template <class Draw>
void OdGiPlotGeneratorImpl::tessellateCurve(bool closed, Draw draw) {
  // Puts the flags back in its destructor, so they are restored even when draw throws, and a
  // nested call returns to the values of the outer one.
  struct Restore {
    OdGiPlotGeneratorImpl& self;
    bool tessellating, closed;
    ~Restore() {
      self.m_tessellatingCurve = tessellating;
      self.m_curveClosed = closed;
    }
  } restore{*this, m_tessellatingCurve, m_curveClosed};
  m_tessellatingCurve = true;
  m_curveClosed = closed;
  draw();
}

// ---- circles and arcs ----

void OdGiPlotGeneratorImpl::drawCircle(const OdGePoint3d& center, double radius,
                                       const OdGeVector3d& normal, const OdGeVector3d* extrusion) {
  // A native circle is kept only when nothing about its look changes and the context keeps arcs.
  // An extrusion also rules it out here.
  if (keepsArcs(drawContextFlags()) && linetypeNone() && !wide() && !extrusion) {
    destination().drawCircle(center, radius, normal, extrusion);
    return;
  }
  // Thin circles that cannot stay native and all dashed ones, wide or not, become lines. What is
  // left below is wide and solid.
  if (!linetypeNone() || !wide()) {
    tessellateCurve(true,
                    [&] { OdGiGeometrySimplifier::drawCircle(center, radius, normal, extrusion); });
    return;
  }
  const double h = halfWidth();
  // Once the half width reaches the radius there is no hole. The test matters because appendArc
  // takes the absolute radius: radius 3 with half width 4 would otherwise get a false inner ring
  // of radius 1. Fill mode closes the hole as well.
  const bool isDisk = h + OdGeDefaultTol >= radius || fillModeQuery();
  OdGePoint3dArray ring;
  appendArc(ring, center, radius + h, 0.0, 2.0 * M_PI);
  OdGePoint3dArray inner;
  if (!isDisk && ring.size() > 2) appendArc(inner, center, radius - h, 0.0, 2.0 * M_PI);
  if (inner.size() >= 3) {
    // The inner circle is walked backwards, so the outline runs round the outside, crosses at
    // angle 0 and returns round the inside, making the ring one polygon. For radius 10 and width 4
    // the two circles have radii 12 and 8.
    for (std::size_t i = inner.size(); i-- > 0;) ring.push_back(inner[i]);
    ring.push_back(ring.front());
  } else {
    // The last sample matches the first only up to rounding; copying it closes the outline
    // exactly.
    ring.back() = ring.front();
  }
  OdGiTraitsScope scope(traitsSink(), OdGiGeometrySimplifier::conveyorContext());
  // The traits sink may be null, so it is tested before its flags are read, and the flag is added
  // only when not already set.
  if (traitsSink() && !(traitsSink()->currentDrawFlags() & 0x10)) scope.addDrawFlags(0x10);
  // The polygon is the line's own body, so it has to be filled whatever fill type the object has.
  scope.setFillType(kOdGiFillAlways);
  destination().drawPolygon(OdInt32(ring.size()), ring.data(), &normal, extrusion);
}

void OdGiPlotGeneratorImpl::drawCircle3pt(const OdGePoint3d& p1, const OdGePoint3d& p2,
                                          const OdGePoint3d& p3, const OdGeVector3d* extrusion) {
  OdGeCircArc3d circle;
  try {
    circle = OdGeCircArc3d(p1, p2, p3);
  } catch (const OdError&) {
    // Three points that define no circle are left to the simplifier as they came.
    OdGiGeometrySimplifier::drawCircle3pt(p1, p2, p3, extrusion);
    return;
  }
  drawCircle(circle.center(), circle.radius(), circle.normal(), extrusion);
}

void OdGiPlotGeneratorImpl::drawCircularArc(const OdGePoint3d& center, double radius,
                                            const OdGeVector3d& normal,
                                            const OdGeVector3d& startVector, double sweepAngle,
                                            OdGiArcType arcType, const OdGeVector3d* extrusion) {
  const double h = halfWidth();
  // Only a solid, wide, simple arc is built as a band. The start vector needs some length because
  // its direction gives the start angle. Thin, dashed, sector and chord arcs go to the simplifier.
  if (!(wide() && arcType == kOdGiArcSimple && linetypeNone() &&
        std::fabs(sweepAngle) > circleDeviation(center) && startVector.length() > OdGeDefaultTol)) {
    tessellateCurve(false, [&] {
      OdGiGeometrySimplifier::drawCircularArc(center, radius, normal, startVector, sweepAngle,
                                              arcType, extrusion);
    });
    return;
  }
  // Device space: the arc lies in the XY plane; a normal pointing away turns the sweep round.
  const double turn = normal.z < 0.0 ? -sweepAngle : sweepAngle;
  const double start = std::atan2(startVector.y, startVector.x);
  OdGePoint3dArray band;
  appendArc(band, center, radius + h, start, turn);
  // With the half width at or over the radius the inner edge would vanish or turn negative, so the
  // band closes through the centre as a pie slice.
  const bool sector = radius <= h + OdGeDefaultTol;
  if (sector) {
    band.push_back(center);
  } else {
    OdGePoint3dArray inner;
    appendArc(inner, center, radius - h, start, turn);
    // Walked backwards so that the outline goes out along the outer edge and back along the inner
    // one without crossing itself.
    for (std::size_t i = inner.size(); i-- > 0;) band.push_back(inner[i]);
  }
  band.push_back(band.front());
  OdGiTraitsScope scope(traitsSink(), OdGiGeometrySimplifier::conveyorContext());
  if (traitsSink() && !(traitsSink()->currentDrawFlags() & 0x10)) scope.addDrawFlags(0x10);
  scope.setFillType(kOdGiFillAlways);
  destination().drawPolygon(OdInt32(band.size()), band.data(), &normal, extrusion);
  // A pie slice gets no end caps.
  if (sector) return;
  // Caps sit on the centre line of the stroke, so the end points use the plain radius.
  const OdGePoint3d first(center.x + radius * std::cos(start), center.y + radius * std::sin(start),
                          center.z);
  const OdGePoint3d last(center.x + radius * std::cos(start + turn),
                         center.y + radius * std::sin(start + turn), center.z);
  const int cap = m_style.endStyle;
  // Style 4 puts a disk on each end, 1 to 3 need a direction, and 0, butt, adds nothing.
  if (cap == 4) {
    disk(first);
    disk(last);
  } else if (cap >= 1 && cap <= 3) {
    // Tangents that point into the arc at both ends.
    const OdGeVector3d up(0, 0, turn < 0.0 ? -1.0 : 1.0);
    // For a quarter turn from (r, 0) to (0, r) this gives +y at the start, and the line below
    // gives +x at the end, both leading into the arc. The sign of `up` keeps that true for
    // clockwise turns.
    OdGeVector3d atStart = up.crossProduct(first - center);
    OdGeVector3d atEnd = (last - center).crossProduct(up);
    if (atStart.length() > OdGeDefaultTol) capAt(first, atStart.normal(), cap);
    if (atEnd.length() > OdGeDefaultTol) capAt(last, atEnd.normal(), cap);
  }
}

void OdGiPlotGeneratorImpl::drawCircularArc3pt(const OdGePoint3d& start, const OdGePoint3d& point,
                                               const OdGePoint3d& end, OdGiArcType arcType,
                                               const OdGeVector3d* extrusion) {
  OdGeCircArc3d arc;
  try {
    arc = OdGeCircArc3d(start, point, end);
  } catch (const OdError&) {
    OdGiGeometrySimplifier::drawCircularArc3pt(start, point, end, arcType, extrusion);
    return;
  }
  // The vector from the centre to the start point supplies the start direction, and the difference
  // of the arc's own angles supplies the sweep, so the width rules stay in one place.
  drawCircularArc(arc.center(), arc.radius(), arc.normal(), start - arc.center(),
                  arc.endAng() - arc.startAng(), arcType, extrusion);
}

void OdGiPlotGeneratorImpl::drawEllipArc(const OdGeEllipArc3d& ellipArc,
                                         const OdGePoint3d* endPointOverrides, OdGiArcType arcType,
                                         const OdGeVector3d* extrusion) {
  // Unlike a circle, an elliptical arc also gives up its native form in fill mode.
  if (keepsArcs(drawContextFlags()) && linetypeNone() && !wide() && !extrusion &&
      !fillModeQuery()) {
    destination().drawEllipArc(ellipArc, endPointOverrides, arcType, extrusion);
    return;
  }
  tessellateCurve(ellipArc.isClosed(), [&] {
    OdGiGeometrySimplifier::drawEllipArc(ellipArc, endPointOverrides, arcType, extrusion);
  });
}

void OdGiPlotGeneratorImpl::drawNurbs(const OdGeNurbCurve3d& nurbsCurve) {
  // Splines pass on without asking whether the context keeps arcs; only a dash pattern or a wide
  // line forces tessellation.
  if (linetypeNone() && !wide()) {
    destination().drawNurbs(nurbsCurve);
    return;
  }
  tessellateCurve(false, [&] { OdGiGeometrySimplifier::drawNurbs(nurbsCurve); });
}

void OdGiPlotGeneratorImpl::drawText(const OdGePoint3d& position, const OdGeVector3d& u,
                                     const OdGeVector3d& v, const OdChar* msg, OdInt32 length,
                                     bool raw, const OdGiTextStyle* style,
                                     const OdGeVector3d* extrusion) {
  // Glyphs are never dashed by the plot style.
  struct Restore {
    OdInt16& linetype;
    OdInt16 saved;
    ~Restore() { linetype = saved; }
  } restore{m_style.linetype, m_style.linetype};
  // 31 makes linetypeNone() true while the simplifier draws the glyph strokes; the guard above
  // restores the style's own value even after an exception.
  m_style.linetype = 31;
  // SHX glyphs are made of strokes, so a wide pen has to thicken them here. Other fonts, a missing
  // style and thin text go on as text.
  if (style && style->isShxFont() && wide())
    OdGiGeometrySimplifier::drawText(position, u, v, msg, length, raw, style, extrusion);
  else
    destination().drawText(position, u, v, msg, length, raw, style, extrusion);
}

// ---- shells and meshes ----

namespace {

bool hasNormalsOrColors(const OdGiVertexData* data) {
  return data && (data->normals() || data->trueColors());
}

}  // namespace

void OdGiPlotGeneratorImpl::drawShell(OdInt32 numVertices, const OdGePoint3d* vertexList,
                                      OdInt32 faceListSize, const OdInt32* faceList,
                                      const OdGiEdgeData* edgeData, const OdGiFaceData* faceData,
                                      const OdGiVertexData* vertexData) {
  bool edges = false;
  // The call returns whether to fill and reports through its argument whether edges are drawn.
  const bool fill = shellFillWithEdges(edges);
  const bool patterned = m_style.fillStyle >= 65 && m_style.fillStyle <= 72;
  // The shell is taken apart only if that changes its look: a hatched fill, or visible edges that
  // are dashed or wide. Per-vertex normals or colours, or the draw flag, keep it whole.
  const bool ours = !hasNormalsOrColors(vertexData) && !(decisionDrawFlags() & 0x100000) &&
                    ((fill && patterned) || (edges && (!linetypeNone() || wide())));
  if (ours)
    OdGiGeometrySimplifier::drawShell(numVertices, vertexList, faceListSize, faceList, edgeData,
                                      faceData, vertexData);
  else
    destination().drawShell(numVertices, vertexList, faceListSize, faceList, edgeData, faceData,
                            vertexData);
}

void OdGiPlotGeneratorImpl::drawMesh(OdInt32 numRows, OdInt32 numColumns,
                                     const OdGePoint3d* vertexList, const OdGiEdgeData* edgeData,
                                     const OdGiFaceData* faceData,
                                     const OdGiVertexData* vertexData) {
  bool edges = false;
  const bool fill = shellFillWithEdges(edges);
  const bool patterned = m_style.fillStyle >= 65 && m_style.fillStyle <= 72;
  const bool plain = !hasNormalsOrColors(vertexData);
  if (plain && !(decisionDrawFlags() & 0x100000) &&
      ((fill && patterned) || (edges && (!linetypeNone() || wide())))) {
    OdGiGeometrySimplifier::drawMesh(numRows, numColumns, vertexList, edgeData, faceData,
                                     vertexData);
    return;
  }
  destination().drawMesh(numRows, numColumns, vertexList, edgeData, faceData, vertexData);
  if (plain && numRows >= 1 && numColumns >= 1) {
    // meshEdgesOut receives counts and attributes but no points, so the vertices have to be bound
    // first.
    bindVertexList(numRows * numColumns, vertexList, vertexData);
    meshEdgesOut(numRows, numColumns, edgeData, faceData);
  }
}

void OdGiPlotGeneratorImpl::meshFacesOut(OdInt32 rows, OdInt32 columns,
                                         const OdGiFaceData* faceData) {
  OdGiGeometrySimplifier::meshFacesOut(rows, columns, faceData);
  meshEdgesOut(rows, columns, nullptr, nullptr);
}

bool OdGiPlotGeneratorImpl::wideArcOut(const OdGeEllipArc3d& arc, double width) {
  // Only fill style 64 offers the arc to the device; false tells the caller that nothing was
  // drawn.
  if (m_wideArcDrawer && m_style.fillStyle == 64) return m_wideArcDrawer->drawWideArc(arc, width);
  return false;
}
