// The simplifier's state, decisions, curves, polylines and polygons. Meshes and shells are in
// OdGiSimplifierShells.cpp, wide polylines in OdGiSimplifierPline.cpp, text and raster frames
// in OdGiSimplifierText.cpp.
#include "gi/simplifier/OdGiGeometrySimplifier.h"
#include <algorithm>
#include <cmath>
#include "gi/OdGiContext.h"
#include "gi/OdGiFinite.h"
#include "gi/simplifier/OdGiSimplifierTraitsScope.h"
#include "gi/traits/OdGiSubEntityTraits.h"
#include "gi/traits/OdGiSubEntityTraitsData.h"
#include "platform/ge/OdGeInterval.h"
#include "platform/ge/OdGeNurbCurve3d.h"
#include "platform/kernel/OdError.h"

namespace df = OdGiSimplifierDrawFlags;

// Turns circles, arcs, ellipses, NURBS curves and point sets into polylines and polygons, and
// passes those on to a few output methods. A curve is sampled into a shared point buffer at the
// deviation allowed for its kind, then a fill decision sends it to drawPolygon or drawPolyline.
// Without an extrusion these end in polygonFaceOut or polylineOut; with one, the outline is swept
// into a mesh, shell or segment. Fill decisions combine the render mode, the option bits and the
// draw flags and fill type of the current traits, so temporary flags must be set before the
// decision is asked for. The indexed output methods read vertices through the list set by
// bindVertexList, which must be bound first.
OdGiGeometrySimplifier::OdGiGeometrySimplifier() { m_fixedDeviations.resize(5, 0.0); }

OdGiGeometrySimplifier::~OdGiGeometrySimplifier() = default;

// Resets the render mode to 0 on each call, so a caller that needs another mode has to set it
// after attaching. The fill option is copied from the context at this moment; a later change of
// the context's fill mode is not seen until the next attach. Attaching null drops the traits but
// leaves the fill option as it was.
void OdGiGeometrySimplifier::attachConveyorContext(OdGiConveyorContext* context) {
  m_context = context;
  m_renderMode = 0;
  if (!context) {
    m_traits = nullptr;
    return;
  }
  m_traits = &context->subEntityTraits();
  if (context->giContext().fillModeEnabled())
    m_options &= ~kFillModeOff;
  else
    m_options |= kFillModeOff;
}

// Clearing the source is what makes the table take effect, because deviationFor asks a source
// first and reads the table only when there is none.
void OdGiGeometrySimplifier::useFixedDeviations(const OdArray<double>& deviations) {
  m_fixedDeviations = deviations;
  m_deviationSource = nullptr;
}

double OdGiGeometrySimplifier::deviationFor(OdGiDeviationType kind,
                                            const OdGePoint3d& point) const {
  if (m_deviationSource) return m_deviationSource->deviationFor(kind, point);
  // The cast makes a negative kind a huge unsigned number, so one comparison rejects both ends.
  // With the constructor's five entries, kinds 0 to 4 pass; a shorter array given to
  // useFixedDeviations narrows that range.
  if (static_cast<unsigned>(kind) >= m_fixedDeviations.size()) throw OdError_InvalidIndex();
  return m_fixedDeviations[kind];
}

// Only the pointers are kept, so the caller's arrays must outlive every indexed output call made
// against them. A new call replaces the binding, and nothing here restores the previous one.
void OdGiGeometrySimplifier::bindVertexList(OdInt32 count, const OdGePoint3d* vertices,
                                            const OdGiVertexData* vertexData) {
  m_vertexCount = count;
  m_vertices = vertices;
  m_vertexData = vertexData;
}

bool OdGiGeometrySimplifier::regenAborted() const { return m_context && m_context->regenAborted(); }

void OdGiGeometrySimplifier::notifyTraits() const {
  if (m_context) m_context->onTraitsModified();
}

OdUInt32 OdGiGeometrySimplifier::drawContextFlags() const {
  return m_context ? m_context->drawContextFlags() : 0;
}

// Guards reads of the bound vertex list: valid indices run from 0 to m_vertexCount - 1, and with a
// count of 0 every index throws.
void OdGiGeometrySimplifier::checkIndex(OdInt32 index) const {
  if (index < 0 || index >= m_vertexCount) throw OdError(eInvalidIndex);
}

// The arc is created on first use and then reused, so each caller gets the same object. A
// reference held across another call that sets the arc will see the new geometry.
OdGeCircArc3d& OdGiGeometrySimplifier::cachedCircArc() {
  if (!m_circArc3d) m_circArc3d = std::make_unique<OdGeCircArc3d>();
  return *m_circArc3d;
}
OdGeEllipArc3d& OdGiGeometrySimplifier::cachedEllipArc() {
  if (!m_ellipArc3d) m_ellipArc3d = std::make_unique<OdGeEllipArc3d>();
  return *m_ellipArc3d;
}
OdGeCircArc2d& OdGiGeometrySimplifier::cachedCircArc2d() {
  if (!m_circArc2d) m_circArc2d = std::make_unique<OdGeCircArc2d>();
  return *m_circArc2d;
}
OdGeLineSeg2d& OdGiGeometrySimplifier::cachedLineSeg2d(int index) {
  // Index 0 or below selects the single segment, 1 the first of the pair, and 2 or more the
  // second. For example, index 5 is cut to 2 and gives m_lineSegPair[1], so large indices share
  // one object.
  std::unique_ptr<OdGeLineSeg2d>& slot =
      index <= 0 ? m_lineSeg2d : m_lineSegPair[std::min(index, 2) - 1];
  if (!slot) slot = std::make_unique<OdGeLineSeg2d>();
  return *slot;
}
OdGeLine2d& OdGiGeometrySimplifier::cachedLine2d(int index) {
  // Out-of-range indices are clamped to the four slots: -1 gives slot 0 and 7 gives slot 3, so
  // callers that need distinct lines must stay within 0 to 3.
  std::unique_ptr<OdGeLine2d>& slot = m_lines2d[std::clamp(index, 0, 3)];
  if (!slot) slot = std::make_unique<OdGeLine2d>();
  return *slot;
}

// ---- fill and edge decisions ----

OdUInt32 OdGiGeometrySimplifier::decisionDrawFlags() const {
  // The context's effective traits win over the simplifier's own traits, and with neither present
  // no flag is set. decisionFillType uses the same order, so flags and fill type come from the
  // same place.
  const OdUInt32 flags = m_context  ? m_context->effectiveTraits().drawFlags
                         : m_traits ? m_traits->currentDrawFlags()
                                    : 0;
  return (m_options & kIgnoreFillInversion) ? flags & ~df::kInvertModeFill : flags;
}

OdGiFillType OdGiGeometrySimplifier::decisionFillType() const {
  if (m_context) return m_context->effectiveTraits().fillType;
  return m_traits ? m_traits->currentFillType() : kOdGiFillNever;
}

// Returns whether to fill, and reports through edges whether the outline is drawn too. The
// secondary and by-fill-type flags are tested before the render mode, with the secondary flag
// taking priority when both are set. When secondary is supplied it is always written, so the
// caller need not initialise it.
bool OdGiGeometrySimplifier::fillDecisionByFillType(bool& edges, bool* secondary) const {
  // Render mode -1 ignores the draw flags, which skips the flag branch below and lands in the
  // default case: no fill, edges on.
  const OdUInt32 flags = m_renderMode == -1 ? 0 : decisionDrawFlags();
  const bool filled = decisionFillType() == kOdGiFillAlways;
  if (secondary) *secondary = false;
  if (flags & (df::kSecondaryFill | df::kFillByFillType)) {
    if (flags & df::kSecondaryFill) {
      edges = !filled;
      if (secondary) *secondary = filled;
    } else {
      // Mode 0 draws either the fill or the edges; the other modes keep the edges with the fill.
      edges = m_renderMode != 0 || !filled;
    }
    return filled;
  }
  bool fill = false;
  switch (m_renderMode) {
    case 0:
      // The fill mode option matters only in render mode 0. With a fill type of always and fill
      // mode off, the result is edges without fill, unless kFillDespiteFillMode is set, which
      // gives fill without edges.
      fill = filled && (!(m_options & kFillModeOff) || (flags & df::kFillDespiteFillMode));
      edges = !fill;
      break;
    case 1:
      // Modes 1 and 2 read kInvertModeFill in opposite senses: with the flag set and a fill type
      // of always, mode 1 fills and mode 2 does not. Mode 2 also keeps its edges in both cases.
      fill = (flags & df::kInvertModeFill) && filled;
      edges = !fill;
      break;
    case 2:
      fill = !(flags & df::kInvertModeFill) && filled;
      edges = true;
      break;
    case 3:
    case 4:
      fill = filled;
      edges = !fill;
      break;
    case 5:
    case 6:
      fill = filled;
      edges = true;
      break;
    default:
      edges = true;
      break;
  }
  return fill;
}

bool OdGiGeometrySimplifier::fillDecisionByDrawFlags(bool& edges, bool* secondary) const {
  const OdUInt32 flags = decisionDrawFlags();
  // kPolygonRule is the flag drawPolygon adds, so a shell made from a polygon is decided by fill
  // type, as the polygon itself would be. Without these flags, modes 1 to 6 below ignore the fill
  // type.
  if (flags & (df::kSecondaryFill | df::kFillByFillType | df::kPolygonRule))
    return fillDecisionByFillType(edges, secondary);
  if (secondary) *secondary = false;
  switch (m_renderMode) {
    case 0:
      return fillDecisionByFillType(edges);
    case 1:
      edges = !(flags & df::kNoShellEdges);
      return (flags & df::kInvertModeFill) != 0;
    case 2:
      edges = !(flags & (df::kNoShellEdges | df::kNoHiddenLineEdges));
      return !(flags & df::kInvertModeFill);
    case 3:
    case 4:
      // In modes 3 and 4 faces are filled in any case, and edges have to be requested through
      // kInvertModeFill; kNoShellEdges still overrides that request.
      edges = (flags & df::kInvertModeFill) && !(flags & df::kNoShellEdges);
      return true;
    case 5:
    case 6:
      edges = !(flags & df::kNoShellEdges);
      return true;
    default:
      edges = true;
      return false;
  }
}

bool OdGiGeometrySimplifier::fillModeQuery() const {
  bool edges = false;
  return fillDecisionByFillType(edges);
}
bool OdGiGeometrySimplifier::fillModeWithEdges(bool& edges) const {
  return fillDecisionByFillType(edges);
}
bool OdGiGeometrySimplifier::shellFillWithEdges(bool& edges) const {
  return fillDecisionByDrawFlags(edges);
}

// ---- curves ----

namespace {
void sampleWholeCurve(const OdGeCurve3d& curve, double deviation, OdGePoint3dArray& points) {
  OdGeInterval interval;
  curve.getInterval(interval);
  // appendSamplePoints adds to what is already in the array, so the points of the previous curve
  // must be cleared first.
  points.clear();
  curve.appendSamplePoints(interval.lowerBound(), interval.upperBound(), deviation, points);
}

// A null and a zero-length extrusion both mean a flat drawing, so callers can pass either.
bool usable(const OdGeVector3d* extrusion) { return extrusion && !extrusion->isZeroLength(); }

}  // namespace

void OdGiGeometrySimplifier::drawSampledCircle(const OdGeVector3d& normal,
                                               const OdGeVector3d* extrusion,
                                               bool needMoreThanTwo) {
  // A closed outline must close exactly, whatever the last sine and cosine gave.
  if (m_curvePoints.size() > 1) m_curvePoints.last() = m_curvePoints.first();
  OdGiTraitsScope scope(m_traits, m_context);
  // The flag must be in place before fillModeQuery runs. It lets a circle with a fill type of
  // always pass the fill mode test in render mode 0 even when fill mode is off.
  if (m_options & kFillModeOff) scope.addDrawFlags(df::kFillDespiteFillMode);
  const OdInt32 count = static_cast<OdInt32>(m_curvePoints.size());
  // needMoreThanTwo keeps a circle sampled to one or two points on the polyline path, since such a
  // result encloses no area.
  if (fillModeQuery() && (!needMoreThanTwo || count > 2))
    drawPolygon(count, m_curvePoints.getPtr(), &normal, extrusion);
  else
    drawPolyline(count, m_curvePoints.getPtr(), &normal, extrusion, -1);
}

void OdGiGeometrySimplifier::drawCircle(const OdGePoint3d& center, double radius,
                                        const OdGeVector3d& normal, const OdGeVector3d* extrusion) {
  // A zero or non-finite normal has no plane to draw in.
  if (normal.isZeroLength() || !odGiIsFinite(normal) || !odGiIsFinite(center) ||
      !std::isfinite(radius))
    return;
  OdGeCircArc3d& arc = cachedCircArc();
  arc.set(center, normal, radius);
  const double deviation = deviationFor(kOdGiMaxDevForCircle, center);
  m_curvePoints.clear();
  arc.appendSamplePoints(0.0, 2.0 * M_PI, deviation, m_curvePoints);
  drawSampledCircle(arc.normal(), extrusion, true);
}

void OdGiGeometrySimplifier::drawCircle3pt(const OdGePoint3d& p1, const OdGePoint3d& p2,
                                           const OdGePoint3d& p3, const OdGeVector3d* extrusion) {
  OdGeCircArc3d& arc = cachedCircArc();
  // Points that define no circle, such as three on one line, make set throw. The three points are
  // then joined by a polyline, so something is still drawn.
  try {
    arc.set(p1, p2, p3);
  } catch (const OdError&) {
    const OdGePoint3d points[3] = {p1, p2, p3};
    drawPolyline(3, points, extrusion, nullptr, -1);
    return;
  }
  const double deviation = deviationFor(kOdGiMaxDevForCircle, p2);
  m_curvePoints.clear();
  // Sampling starts at the arc's own start angle and covers one full turn, so the closing step in
  // drawSampledCircle joins samples that already nearly coincide.
  arc.appendSamplePoints(arc.startAng(), arc.startAng() + 2.0 * M_PI, deviation, m_curvePoints);
  drawSampledCircle(arc.normal(), extrusion, false);
}

void OdGiGeometrySimplifier::drawCircularArc(const OdGePoint3d& center, double radius,
                                             const OdGeVector3d& normal,
                                             const OdGeVector3d& startVector, double sweepAngle,
                                             OdGiArcType arcType, const OdGeVector3d* extrusion) {
  if (normal.isZeroLength() || !odGiIsFinite(normal) || !odGiIsFinite(center) ||
      !odGiIsFinite(startVector) || !std::isfinite(radius) || !std::isfinite(sweepAngle))
    return;
  OdGeVector3d reference = startVector;
  // The reference vector fixes where angle 0 lies and must not be zero or parallel to the normal.
  // If it is, any perpendicular serves: the radius and sweep are kept, but the start position is
  // then arbitrary.
  if (reference.isZeroLength() || reference.isParallelTo(normal)) reference = normal.perpVector();
  OdGeCircArc3d& arc = cachedCircArc();
  // A negative sweep runs clockwise: the same arc counter-clockwise about the reversed normal.
  if (sweepAngle < 0.0)
    arc.set(center, -normal, reference, radius, 0.0, -sweepAngle);
  else
    arc.set(center, normal, reference, radius, 0.0, sweepAngle);
  const double deviation = deviationFor(kOdGiMaxDevForCircle, center);
  // An arc no larger than the allowed deviation cannot be told from its chord, so two points are
  // enough. With radius 0.01 and deviation 0.05, for example, no sampling is done. The arc type is
  // not considered on this path.
  if (std::fabs(radius) <= deviation) {
    const OdGePoint3d ends[2] = {arc.startPoint(), arc.endPoint()};
    drawPolyline(2, ends, extrusion, nullptr, -1);
    return;
  }
  sampleWholeCurve(arc, deviation, m_curvePoints);
  closeArcByType(arcType, center, m_curvePoints, &normal, extrusion);
}

void OdGiGeometrySimplifier::drawCircularArc3pt(const OdGePoint3d& start, const OdGePoint3d& point,
                                                const OdGePoint3d& end, OdGiArcType arcType,
                                                const OdGeVector3d* extrusion) {
  OdGeCircArc3d& arc = cachedCircArc();
  try {
    arc.set(start, point, end);
  } catch (const OdError&) {
    const OdGePoint3d points[3] = {start, point, end};
    drawPolyline(3, points, extrusion, nullptr, -1);
    return;
  }
  const double deviation = deviationFor(kOdGiMaxDevForCircle, arc.center());
  sampleWholeCurve(arc, deviation, m_curvePoints);
  if (!m_curvePoints.empty()) {
    // The arc is computed from the three points, so its sampled ends can differ from the input by
    // rounding. Writing the given points back lets neighbouring geometry that uses the same
    // coordinates meet exactly.
    m_curvePoints.first() = start;
    m_curvePoints.last() = end;
  }
  const OdGeVector3d normal = arc.normal();
  closeArcByType(arcType, arc.center(), m_curvePoints, &normal, extrusion);
}

// Changes samples in place: a sector gains the centre, and an unfilled sector or chord also gains
// a closing point. Callers pass m_curvePoints, so its contents after this call are no longer just
// the curve.
void OdGiGeometrySimplifier::closeArcByType(OdGiArcType arcType, const OdGePoint3d& center,
                                            OdGePoint3dArray& samples, const OdGeVector3d* normal,
                                            const OdGeVector3d* extrusion) {
  OdGiTraitsScope scope(m_traits, m_context);
  if (m_options & kFillModeOff) scope.addDrawFlags(df::kFillDespiteFillMode);
  switch (arcType) {
    case kOdGiArcSimple:
      drawPolyline(static_cast<OdInt32>(samples.size()), samples.getPtr(), normal, extrusion, -1);
      return;
    case kOdGiArcSector:
      // Adding the centre after the last arc point produces both straight sides once the outline
      // closes: end to centre, then centre to start. From there a sector is handled as a chord.
      samples.append(center);
      [[fallthrough]];
    case kOdGiArcChord:
      if (fillModeQuery()) {
        drawPolygon(static_cast<OdInt32>(samples.size()), samples.getPtr(), normal, extrusion);
        return;
      }
      // A polyline needs its closing point written out, while the polygon path above closes
      // implicitly. An outline that already ends at its start is left alone, to avoid a
      // zero-length segment.
      if (samples.size() > 2 && !samples.last().isEqualTo(samples.first()))
        samples.append(OdGePoint3d(samples.first()));
      drawPolyline(static_cast<OdInt32>(samples.size()), samples.getPtr(), normal, extrusion, -1);
      return;
    default:
      return;
  }
}

void OdGiGeometrySimplifier::drawEllipArc(const OdGeEllipArc3d& ellipArc,
                                          const OdGePoint3d* endPointOverrides, OdGiArcType arcType,
                                          const OdGeVector3d* extrusion) {
  if (!odGiIsFinite(ellipArc.center()) || !std::isfinite(ellipArc.majorRadius()) ||
      !std::isfinite(ellipArc.minorRadius()))
    return;
  const double deviation = deviationFor(kOdGiMaxDevForCurve, ellipArc.center());
  sampleWholeCurve(ellipArc, deviation, m_curvePoints);
  if (m_curvePoints.empty()) return;
  // Overrides are applied before the closed test below, so the supplied end points, not the
  // ellipse's angles, decide whether the outline counts as closed.
  if (endPointOverrides) {
    m_curvePoints.first() = endPointOverrides[0];
    m_curvePoints.last() = endPointOverrides[1];
  } else if (std::fabs(ellipArc.endAng() - ellipArc.startAng()) >= 2.0 * M_PI - 1e-12 &&
             m_curvePoints.size() > 1) {
    // A full ellipse closes exactly, as a full circle does: no hairline gap, no sliver.
    m_curvePoints.last() = m_curvePoints.first();
  }
  // With a zero radius the ellipse collapses to a line, which has no area to fill; the polyline
  // path is taken without a normal.
  const bool hasArea = ellipArc.majorRadius() > 0.0 && ellipArc.minorRadius() > 0.0;
  const OdGeVector3d normal = ellipArc.normal();
  // A closed simple ellipse may be filled, like a circle. closeArcByType would only ever draw an
  // outline for the simple type, so this case is decided here.
  if (arcType == kOdGiArcSimple && m_curvePoints.first().isEqualTo(m_curvePoints.last())) {
    if (!hasArea) {
      closeArcByType(arcType, ellipArc.center(), m_curvePoints, nullptr, extrusion);
      return;
    }
    OdGiTraitsScope scope(m_traits, m_context);
    if (m_options & kFillModeOff) scope.addDrawFlags(df::kFillDespiteFillMode);
    const OdInt32 count = static_cast<OdInt32>(m_curvePoints.size());
    if (fillModeQuery() && count > 2)
      drawPolygon(count, m_curvePoints.getPtr(), &normal, extrusion);
    else
      drawPolyline(count, m_curvePoints.getPtr(), &normal, extrusion, -1);
    return;
  }
  closeArcByType(arcType, ellipArc.center(), m_curvePoints, hasArea ? &normal : nullptr, extrusion);
}

void OdGiGeometrySimplifier::drawNurbs(const OdGeNurbCurve3d& nurbsCurve) {
  const int count = nurbsCurve.numControlPoints();
  if (count == 0) return;
  double deviation = deviationFor(kOdGiMaxDevForCurve, nurbsCurve.controlPointAt(0));
  // A deviation of exactly 0 is passed on unchanged, skipping both the tightening for render mode
  // 0 and the lower limit.
  if (deviation != 0.0) {
    if (m_renderMode == 0) deviation *= 0.007;
    // The size is taken from the control points, whose box encloses the curve when the weights are
    // positive, so no sampling is needed to find it.
    OdGePoint3d low = nurbsCurve.controlPointAt(0), high = low;
    for (int i = 1; i < count; ++i) {
      const OdGePoint3d p = nurbsCurve.controlPointAt(i);
      low.set(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
      high.set(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
    }
    // The longest box side sets the lower limit on deviation. For a side of 1000 the limit is
    // 0.01: a deviation of 0.5 in mode 0 becomes 0.0035 and is raised to 0.01.
    double side = high.x - low.x;
    if (high.y - low.y > side + 1e-10) side = high.y - low.y;
    if (high.z - low.z > side + 1e-10) side = high.z - low.z;
    // A tiny deviation on a large curve would ask for millions of points.
    if (side * 1e-5 > deviation + 1e-10) deviation = side * 1e-5;
  }
  m_curvePoints.clear();
  nurbsCurve.appendSamplePoints(nurbsCurve.startParam(), nurbsCurve.endParam(), deviation,
                                m_curvePoints);
  if (!m_curvePoints.empty())
    drawPolyline(static_cast<OdInt32>(m_curvePoints.size()), m_curvePoints.getPtr(), nullptr,
                 nullptr, -1);
}

// ---- polylines and polygons ----

void OdGiGeometrySimplifier::drawPolyline(OdInt32 numPoints, const OdGePoint3d* vertexList,
                                          const OdGeVector3d*, const OdGeVector3d* extrusion,
                                          OdInt32 baseSubEntMarker) {
  if (numPoints <= 0 || !vertexList) return;
  if (!odGiAllFinite(numPoints, vertexList)) return nonFiniteRefused();
  if (!usable(extrusion)) {
    // The marker is handed to polylineOut through a member, so it is valid only during that call.
    // It is put back on a throw as well, otherwise later output would carry this polyline's
    // marker.
    const OdInt32 saved = m_outputMarker;
    m_outputMarker = baseSubEntMarker;
    try {
      polylineOut(numPoints, vertexList);
    } catch (...) {
      m_outputMarker = saved;
      throw;
    }
    m_outputMarker = saved;
    return;
  }
  // A single point or a coincident pair sweeps to a line, not a surface. The count is tested first
  // so that vertexList[1] is not read when there is only one point.
  if (numPoints == 1 || (numPoints == 2 && vertexList[0].isEqualTo(vertexList[1]))) {
    const OdGePoint3d segment[2] = {vertexList[0], vertexList[0] + *extrusion};
    polylineOut(2, segment);
    return;
  }
  // Each point is followed by its extruded copy, giving rows of two: p0, p0+e, p1, p1+e. Three
  // points therefore make a 3 by 2 mesh of six vertices, in the order drawMesh is told to expect.
  OdGePoint3dArray grid;
  grid.reserve(static_cast<unsigned>(numPoints) * 2);
  for (OdInt32 i = 0; i < numPoints; ++i) {
    grid.append(vertexList[i]);
    grid.append(vertexList[i] + *extrusion);
  }
  drawMesh(numPoints, 2, grid.getPtr());
}

void OdGiGeometrySimplifier::drawPolygon(OdInt32 numPoints, const OdGePoint3d* vertexList,
                                         const OdGeVector3d* normal,
                                         const OdGeVector3d* extrusion) {
  if (numPoints <= 0 || !vertexList) return;
  if (!odGiAllFinite(numPoints, vertexList)) return nonFiniteRefused();
  OdGiTraitsScope scope(m_traits, m_context);
  if (m_traits) scope.addDrawFlags(df::kPolygonRule);
  if (usable(extrusion)) {
    drawPrism(numPoints, vertexList, *extrusion);
    return;
  }
  // With a secondary fill, the face takes the secondary colour and a closed outline is drawn over
  // it. The inner block ends the colour scope before polylineOut, so the outline is not drawn in
  // the secondary colour.
  if (m_traits && (m_traits->currentDrawFlags() & df::kSecondaryFill) && fillModeQuery() &&
      m_renderMode != 2) {
    OdGePoint3dArray outline(static_cast<unsigned>(numPoints) + 1);
    outline.resize(static_cast<unsigned>(numPoints));
    std::copy(vertexList, vertexList + numPoints, outline.begin());
    outline.append(vertexList[0]);
    {
      OdGiTraitsScope colour(m_traits, m_context);
      colour.setTrueColor(m_traits->currentSecondaryTrueColor());
      polygonFaceOut(numPoints, vertexList, normal);
    }
    polylineOut(numPoints + 1, outline.getPtr());
    return;
  }
  polygonFaceOut(numPoints, vertexList, normal);
}

// Builds a closed shell: extruded points come first, original points after them, then two caps and
// one quad per side. For a triangle the vertices are 0 to 2 and 3 to 5, and the face list has 2 *
// 4 + 5 * 3 = 23 entries.
void OdGiGeometrySimplifier::drawPrism(OdInt32 count, const OdGePoint3d* points,
                                       const OdGeVector3d& extrusion) {
  OdGePoint3dArray vertices(static_cast<unsigned>(count) * 2);
  for (OdInt32 i = 0; i < count; ++i) vertices.append(points[i] + extrusion);
  for (OdInt32 i = 0; i < count; ++i) vertices.append(points[i]);
  OdInt32Array faces(static_cast<unsigned>(2 * (count + 1) + 5 * count));
  faces.append(count);
  for (OdInt32 i = 0; i < count; ++i) faces.append(i);
  faces.append(count);
  // The second cap is listed backwards so that it faces away from the first. For a triangle the
  // caps are 0, 1, 2 and 5, 4, 3.
  for (OdInt32 i = 2 * count - 1; i >= count; --i) faces.append(i);
  for (OdInt32 i = 0; i + 1 < count; ++i) {
    for (OdInt32 index : {4, i + 1, i, count + i, count + i + 1}) faces.append(index);
  }
  // The last side joins the final point to the first, which the loop above cannot reach. For a
  // triangle it is 0, 2, 5, 3.
  for (OdInt32 index : {4, 0, count - 1, 2 * count - 1, count}) faces.append(index);
  drawShell(2 * count, vertices.getPtr(), static_cast<OdInt32>(faces.size()), faces.getPtr());
}

// The base output discards its points; they are drawn only where an override takes them.
void OdGiGeometrySimplifier::polylineOut(OdInt32, const OdGePoint3d*) {}

void OdGiGeometrySimplifier::polygonFaceOut(OdInt32 count, const OdGePoint3d* points,
                                            const OdGeVector3d* normal) {
  if (count < 3) {
    polylineOut(count, points);
    return;
  }
  // The base face output makes a shell whose triangles come back here: a device that overrides
  // neither this nor triangleFaceOut draws no faces, rather than recursing without end.
  if (m_inBaseFaceOut) return;
  // The destructor clears the flag even if drawShell throws; otherwise later faces would be
  // dropped silently.
  struct Guard {
    bool& flag;
    explicit Guard(bool& f) : flag(f) { flag = true; }
    ~Guard() { flag = false; }
  } guard(m_inBaseFaceOut);
  OdGiFaceData faceData;
  if (normal) faceData.setNormals(normal);
  if (count <= 4) {
    // Triangles and quads use a fixed list to avoid an allocation. For a triangle, count + 1
    // passes a length of 4, so the trailing 3 is not part of the list.
    const OdInt32 list[5] = {count, 0, 1, 2, 3};
    drawShell(count, points, count + 1, list, nullptr, normal ? &faceData : nullptr);
    return;
  }
  OdInt32Array list(static_cast<unsigned>(count) + 1);
  list.append(count);
  for (OdInt32 i = 0; i < count; ++i) list.append(i);
  drawShell(count, points, count + 1, list.getPtr(), nullptr, normal ? &faceData : nullptr);
}

// Copies the indexed vertices into a shared buffer that the next indexed call overwrites. An
// override of polylineOut must copy the points if it needs them later.
void OdGiGeometrySimplifier::indexedPolylineOut(OdInt32 count, const OdInt32* indices) {
  m_gatheredPoints.resize(static_cast<unsigned>(std::max(count, 0)));
  OdGePoint3d* out = m_gatheredPoints.asArrayPtr();
  for (OdInt32 i = 0; i < count; ++i) {
    checkIndex(indices[i]);
    out[i] = m_vertices[indices[i]];
  }
  polylineOut(count, m_gatheredPoints.getPtr());
}

void OdGiGeometrySimplifier::triangleFaceOut(const OdInt32* indices, const OdGeVector3d* normal) {
  for (int i = 0; i < 3; ++i) checkIndex(indices[i]);
  // The corners are copied to a local array, so they stay valid if polygonFaceOut goes on to bind
  // another vertex list.
  const OdGePoint3d points[3] = {m_vertices[indices[0]], m_vertices[indices[1]],
                                 m_vertices[indices[2]]};
  polygonFaceOut(3, points, normal);
}

void OdGiGeometrySimplifier::indexedPolygonOut(const OdInt32* faceRecord, const OdInt32*,
                                               const OdGeVector3d* normal) {
  // The record starts with its vertex count, followed by that many indices. The sign of the count
  // is dropped: {-3, 7, 8, 9} gathers the same three vertices as {3, 7, 8, 9}.
  const OdInt32 count = std::abs(faceRecord[0]);
  m_gatheredPoints.resize(static_cast<unsigned>(count));
  OdGePoint3d* out = m_gatheredPoints.asArrayPtr();
  for (OdInt32 i = 0; i < count; ++i) {
    checkIndex(faceRecord[i + 1]);
    out[i] = m_vertices[faceRecord[i + 1]];
  }
  // polygonFaceOut may bind other vertices through drawShell: hand it its own copy.
  const OdGePoint3dArray points = m_gatheredPoints;
  polygonFaceOut(count, points.getPtr(), normal);
}

// ---- point sets ----

void OdGiGeometrySimplifier::drawPolypoint(OdInt32 numPoints, const OdGePoint3d* vertexList,
                                           const OdCmEntityColor* colors,
                                           const OdUInt32* transparency,
                                           const OdGeVector3d* normals,
                                           const OdGeVector3d* extrusions,
                                           const OdInt32* subEntMarkers, OdInt32) {
  if (!vertexList) return;
  for (OdInt32 i = 0; i < numPoints; ++i) {
    // A new scope per point confines its colour and transparency to that point, so they do not
    // carry over to the next.
    OdGiTraitsScope scope(m_traits, m_context);
    OdInt32 marker = -1;
    if (m_traits) {
      if (colors) scope.setTrueColor(colors[i]);
      if (transparency) scope.setTransparency(transparency[i]);
      if (subEntMarkers) m_traits->assignSelectionMarker(subEntMarkers[i]);
      if (colors || transparency || subEntMarkers) notifyTraits();
    } else if (subEntMarkers && !m_context) {
      marker = subEntMarkers[i];
    }
    // A dot is sent as a segment of zero length. If it has an extrusion, drawPolyline's
    // coincident-pair case turns it into a line from the point along the extrusion.
    const OdGePoint3d pair[2] = {vertexList[i], vertexList[i]};
    drawPolyline(2, pair, normals ? &normals[i] : nullptr, extrusions ? &extrusions[i] : nullptr,
                 marker);
  }
}

void OdGiGeometrySimplifier::drawRowOfDots(OdInt32 numPoints, const OdGePoint3d& startPoint,
                                           const OdGeVector3d& step) {
  for (OdInt32 i = 0; i < numPoints; ++i) {
    // Each position is computed from the start instead of adding step repeatedly, so rounding does
    // not build up along the row. Three dots from x = 0 with a step of 2 land at 0, 2 and 4.
    const OdGePoint3d dot = startPoint + step * double(i);
    const OdGePoint3d pair[2] = {dot, dot};
    drawPolyline(2, pair, nullptr, nullptr, -1);
  }
}
