/*
 * Draws curves and polylines as the dashes and dots of a linetype. setLinetype() loads the pattern
 * and decides by its flags whether geometry enters this node or goes straight to the destination.
 * While dashing, a draw method stores the normal and extrusion in members, then hands a parametric
 * curve to walk(), which runs the applier over it. The applier calls back takeDash() and takeDot()
 * with curve parameters, and these turn them into primitives for the destination. The stored
 * normal, extrusion and current curve are shared state, so they have to be set before the walk
 * starts.
 */
#include "gi/linetypers/OdGiLinetyperImpl.h"
#include <cmath>
#include <numbers>
#include "gi/OdGiContext.h"
#include "gi/simplifier/OdGiSimplifierTraitsScope.h"
#include "gi/linetypers/OdGiLinetypeWidth.h"
#include "platform/ge/OdGe.h"
#include "platform/ge/OdGeEllipArc3d.h"
#include "platform/ge/OdGeNurbCurve3d.h"
#include "platform/ge/OdGePlane.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"

ODRX_CONS_DEFINE_MEMBERS(OdGiLinetyper, OdGiConveyorNode, OdGiLinetyperImpl)

namespace {

// The starting state for a load: no dashes, with the pattern length flagged as known.
OdGiLinetype emptyLinetype() {
  OdGiLinetype linetype;
  linetype.setFlags(OdGiLinetype::kPatternLengthKnown);
  return linetype;
}

// Switches the fill off around one walk (dashes are lines, whatever the primitive's fill) and
// puts it back afterwards.
class FillOff {
 public:
  FillOff(OdGiSubEntityTraits* traits, OdGiConveyorContext* context, bool extruded)
      : m_scope(traits, context) {
    // Without traits there is nothing to switch, and an extruded walk keeps the fill it came with;
    // the scope member then changes nothing.
    if (!traits || extruded) return;
    OdGeVector3d plane;
    // The fill is touched just when it differs from the wanted state, that is when a fill type
    // other than never is current or a fill plane is reported.
    if (traits->currentFillType() != kOdGiFillNever || traits->currentFillPlane(plane))
      m_scope.setFillType(kOdGiFillNever, nullptr);
  }

 private:
  // Restoring is left to this member's destruction, so it also happens when the walk throws.
  OdGiTraitsScope m_scope;
};

}  // namespace

// The applier is created through its class descriptor, so that class has to be registered first.
// Both failures throw, which is why the other methods can use m_applier without a null test.
OdGiLinetyperImpl::OdGiLinetyperImpl() : m_linetype(emptyLinetype()) {
  if (!OdGiLinetypeApplier::desc()) throw OdError(eNotInitializedYet);
  OdRxObjectPtr made = OdGiLinetypeApplier::desc()->create();
  m_applier = OdGiLinetypeApplier::cast(made.get());
  if (m_applier.isNull()) throw OdError(eNotThatKindOfClass);
}

OdGiLinetyperImpl::~OdGiLinetyperImpl() = default;

// The simplifier base holds its own context pointer, the one drawing() reads, so it has to be told
// as well as the node base.
void OdGiLinetyperImpl::attachConveyorContext(OdGiConveyorContext* context) {
  OdGiConveyorNodeImpl::attachConveyorContext(context);
  OdGiGeometrySimplifier::attachConveyorContext(context);
}

// ---- linetype -----------------------------------------------------------------------------------

double OdGiLinetyperImpl::LinetypeTraits::patternLength() {
  return m_owner.m_linetype.patternLength();
}

void OdGiLinetyperImpl::LinetypeTraits::getElements(
    std::vector<OdGiLinetypeElement>& elements) const {
  elements = m_owner.m_linetype.dashes();
}

void OdGiLinetyperImpl::LinetypeTraits::setElements(
    const std::vector<OdGiLinetypeElement>& elements) {
  m_owner.m_linetype.setDashes(elements);
  m_owner.m_linetypeId = nullptr;  // the next setLinetype reloads
}

// The record writes its pattern into m_linetype through m_linetypeTraits, and it may also replace
// m_patternScale there. Starting from an empty linetype keeps dashes of the previous one from
// surviving. A null id, no context or a record that does not open all end as continuous.
void OdGiLinetyperImpl::loadLinetype(OdDbStub* id) {
  m_linetype = emptyLinetype();
  OdGiContext* context = drawing() ? &drawing()->giContext() : nullptr;
  OdGiDrawablePtr record = context && id ? context->openDrawable(id) : OdGiDrawablePtr();
  if (record.isNull()) {
    m_flags = kContinuous;
    return;
  }
  m_flags = record->applyTraits(&m_linetypeTraits);
  // A record without dashes that is neither by block nor by layer counts as continuous, so the
  // later steps need not handle an empty pattern.
  if (!(m_flags & (kByBlock | kByLayer | kContinuous)) && m_linetype.dashes().empty())
    m_flags |= kContinuous;
}

// Reloads when the id or the scale differs from the last call, then compares the scaled pattern
// length with minimumLength. A pattern 0.5 long at scale 2 measures 1.0: with a minimum of 1.0 it
// passes the test, with 1.5 it gets kTooSmall.
OdUInt32 OdGiLinetyperImpl::setLinetype(OdDbStub* id, double scale, double minimumLength) {
  const OdUInt32 kept = m_flags & (kDisabled | kCaching);
  // Read before the flags change, because the last step compares the routing before and after.
  const bool wasPassing = (m_flags & kPassThrough) != 0;
  bool setApplier = true;
  if (!(m_flags & kCaching)) {
    if (id != m_linetypeId || scale != m_givenScale) {
      // Both scales are set before the load: the record may then change m_patternScale, while
      // m_givenScale keeps the caller's value for the next comparison.
      m_givenScale = m_patternScale = scale;
      loadLinetype(id);
      // loadLinetype() overwrites m_flags, so the node's own two bits are put back here.
      m_flags |= kept;
      // Stored after the load, since the record may call setElements(), which clears the id.
      m_linetypeId = id;
    }
  } else {
    // This branch sets up the applier itself where the linetype changes, so the common setLinetype
    // call further down is skipped.
    setApplier = false;
    if (id != m_linetypeId || scale != m_givenScale) {
      m_givenScale = m_patternScale = scale;
      auto found = m_cache.find(id);
      if (found == m_cache.end()) {
        loadLinetype(id);
        m_flags |= kept;
        CacheEntry entry;
        // kDisabled and kCaching describe the node and not the linetype, so they stay out of the
        // entry.
        entry.flags = m_flags & ~(kDisabled | kCaching);
        // Keeps the record's scale change as a ratio, so that one entry serves other scales. If
        // the caller gave 2 and the record set 3, the ratio is 1.5, and a later request at scale 4
        // gets a pattern scale of 6.
        entry.scaleRatio =
            std::fabs(m_patternScale - m_givenScale) > OdGeDefaultTol ? m_patternScale / m_givenScale : 1.0;
        if (!(m_flags & kSymbolLinetype)) {
          if (!(m_flags & kContinuous)) entry.linetype = m_linetype;
          m_applier->setLinetype(m_linetype, m_patternScale);
          // The applier's form of the pattern is read back after it was set, so that a later hit
          // can return it through setLinetypeAsIs.
          m_applier->getLinetype(entry.repaired);
        }
        m_cache.emplace(id, std::move(entry));
      } else {
        const CacheEntry& entry = found->second;
        m_flags = entry.flags | kept;
        // With a ratio of 1 within tolerance, m_patternScale keeps the scale assigned before the
        // lookup.
        if (std::fabs(entry.scaleRatio - 1.0) > OdGeDefaultTol) m_patternScale = entry.scaleRatio * scale;
        if (!(m_flags & kSymbolLinetype)) {
          if (!(m_flags & kContinuous)) m_linetype = entry.linetype;
          m_applier->setLinetypeAsIs(entry.repaired, m_patternScale);
        }
      }
      m_linetypeId = id;
    }
  }
  // Symbol linetypes leave here, before the length test, the applier setup and the rerouting.
  if (m_flags & kSymbolLinetype) return m_flags & ~(kDisabled | kCaching);
  // Written as a negated comparison so that a product that is not a number also counts as too
  // small.
  if ((m_flags & kContinuous) || !(m_linetype.patternLength() * m_patternScale >= minimumLength))
    m_flags |= kTooSmall;
  else
    m_flags &= ~kTooSmall;
  // Without caching this runs even when id and scale are unchanged, so a pattern edited through
  // linetypeTraits() reaches the applier.
  if (setApplier && !(m_flags & kPassThrough)) m_applier->setLinetype(m_linetype, m_patternScale);
  // Rerouting is skipped just when caching is on and the node passed geometry through both before
  // and now, as the entry is the destination in both cases.
  if (!((m_flags & kCaching) && wasPassing && (m_flags & kPassThrough))) reroute();
  return m_flags & ~(kDisabled | kCaching);
}

// While not dashing, the caller is given the destination itself and this node drops out of the
// path.
OdGiConveyorGeometry& OdGiLinetyperImpl::entryGeometry() {
  if (dashing()) return static_cast<OdGiGeometrySimplifier&>(*this);
  return destination();
}

// Has to follow a change of the flags that dashing() reads, because entryGeometry() chooses by
// them.
void OdGiLinetyperImpl::reroute() { refreshEntry(); }

void OdGiLinetyperImpl::enable() {
  m_flags &= ~kDisabled;
  reroute();
}

void OdGiLinetyperImpl::disable() {
  m_flags |= kDisabled;
  reroute();
}

// Returns null while not dashing, so a caller has to test the result.
OdGiConveyorGeometry* OdGiLinetyperImpl::optionalGeometry() {
  return dashing() ? static_cast<OdGiGeometrySimplifier*>(this) : nullptr;
}

void OdGiLinetyperImpl::enableCaching() {
  m_flags |= kCaching;
  clearCache();
}

void OdGiLinetyperImpl::disableCaching() {
  m_flags &= ~kCaching;
  clearCache();
}

// Forgetting the id and scale along with the entries makes the next setLinetype with a non-null id
// load again. The current pattern and flags stay in force until then.
void OdGiLinetyperImpl::clearCache() {
  m_cache.clear();
  m_givenScale = 1.0;
  m_linetypeId = nullptr;
}

bool OdGiLinetyperImpl::isAborted() const { return drawing() && drawing()->regenAborted(); }

// An explicit mode wins over everything. With mode 2, a linetype flagged kScaledToFit gives
// kFitAlways for both kinds; otherwise a circle gets kFitWhenClosed and a polyline kCentre.
int OdGiLinetyperImpl::fitFor(bool curve) const {
  if (m_fitMode != 2) return m_fitMode;
  if (m_flags & kScaledToFit) return OdGiLinetypeApplier::kFitAlways;
  return curve ? OdGiLinetypeApplier::kFitWhenClosed : OdGiLinetypeApplier::kCentre;
}

// ---- walking --------------------------------------------------------------------------------

bool OdGiLinetyperImpl::walk(const OdGeCurve3d& curve, int fitMode) {
  // Wide dashes are outlines filled as the polyline is; plain ones are lines.
  FillOff fill(m_width ? nullptr : m_traits, drawing(), m_extrusion != nullptr);
  // takeDash() and takeDot() evaluate their parameters on this curve. The pointer is borrowed from
  // the caller, and Forget clears it on leaving, also by an exception, so it does not outlive the
  // curve.
  m_currentCurve = &curve;
  m_walkProduced = false;
  struct Forget {
    const OdGeCurve3d*& curve;
    ~Forget() { curve = nullptr; }
  } forget{m_currentCurve};
  // The callbacks arrive on this object during the call, which is why m_walkProduced can be read
  // right after it.
  m_applier->applyToCurve(&curve, this, fitMode);
  return m_walkProduced;
}

void OdGiLinetyperImpl::dotsAt(const OdGePoint3d* points, OdInt32 count) {
  for (OdInt32 i = 0; i < count; ++i)
    destination().drawPolyline(1, points + i, outputNormal(), m_extrusion, -1);
}

void OdGiLinetyperImpl::setNormalFrom(const OdGeVector3d* normal, OdInt32 count,
                                      const OdGePoint3d* points, bool computeWhenMissing) {
  // A given normal decides alone: zero length marks it as missing, otherwise it is stored at unit
  // length.
  if (normal) {
    m_normalMissing = normal->isZeroLength();
    if (!m_normalMissing) m_normal = normal->normal();
    return;
  }
  // With nothing given and nothing to compute, the normal from before stays in place.
  if (!computeWhenMissing) return;
  // Adds up the cross products of neighbouring edges and keeps the longest running sum, so turns
  // that cancel out do not lose the plane. For (0,0), (1,0), (1,1), (2,1) the products are +1 and
  // -1 along Z: the sum ends at zero, but best still holds +1. Collinear points leave the normal
  // missing.
  OdGeVector3d sum, best;
  for (OdInt32 i = 1; i + 1 < count; ++i) {
    sum += (points[i] - points[i - 1]).crossProduct(points[i + 1] - points[i]);
    if (sum.lengthSqrd() > best.lengthSqrd()) best = sum;
  }
  m_normalMissing = best.isZeroLength();
  if (!m_normalMissing) m_normal = best.normal();
}

void OdGiLinetyperImpl::drawPolyline(OdInt32 numPoints, const OdGePoint3d* vertexList,
                                     const OdGeVector3d* normal, const OdGeVector3d* extrusion,
                                     OdInt32 baseSubEntMarker) {
  if (numPoints < 2 || !vertexList || !dashing()) {
    destination().drawPolyline(numPoints, vertexList, normal, extrusion, baseSubEntMarker);
    return;
  }
  m_extrusion = extrusion;
  const bool patternedDots = !m_applier->hasVisibleDash();
  if (numPoints == 2) {
    if (normal) setNormalFrom(normal, 0, nullptr, false);
    if (!normal) m_normalMissing = true;
    const double length = vertexList[0].distanceTo(vertexList[1]);
    // A segment shorter than the tolerance would put two dots on the same spot, so it gets one.
    const OdInt32 dots = length < OdGeDefaultTol ? 1 : 2;
    // A segment shorter than one pattern is not walked: it is drawn solid, or as dots at its ends
    // when the pattern has no visible dash. With a pattern of 3, a segment of 2 takes this path
    // and one of 3 is walked.
    if (m_applier->scaledPatternLength() > length) {
      if (!patternedDots)
        destination().drawPolyline(2, vertexList, normal, extrusion, baseSubEntMarker);
      else
        dotsAt(vertexList, dots);
      return;
    }
    m_segment.set(vertexList[0], vertexList[1]);
    // A walk that yields nothing would make the segment vanish, so its ends are marked with dots
    // instead.
    if (!walk(m_segment, fitFor(false))) dotsAt(vertexList, dots);
    return;
  }
  // Unless m_keepNormal asks for the normal set earlier, a missing one is computed from the
  // points.
  if (normal)
    setNormalFrom(normal, numPoints, vertexList, false);
  else if (!m_keepNormal)
    setNormalFrom(nullptr, numPoints, vertexList, true);
  m_points.assign(vertexList, vertexList + numPoints);
  m_polyline.set(m_points);
  if (!walk(m_polyline, fitFor(false))) {
    // An explicit fit mode marks just the two ends; mode 2 marks each vertex.
    if (m_fitMode != 2) {
      const OdGePoint3d ends[2] = {vertexList[0], vertexList[numPoints - 1]};
      dotsAt(ends, 2);
    } else {
      dotsAt(vertexList, numPoints);
    }
  }
}

// Four points give three separate walks, so the pattern does not run on across a vertex. A single
// point goes to the destination as a dot, and a count of zero draws nothing.
void OdGiLinetyperImpl::polylineOut(OdInt32 count, const OdGePoint3d* points) {
  for (OdInt32 i = 0; i + 1 < count; ++i) drawPolyline(2, points + i);
  if (count == 1) destination().drawPolyline(1, points);
}

void OdGiLinetyperImpl::drawPolygon(OdInt32 numPoints, const OdGePoint3d* vertexList,
                                    const OdGeVector3d* normal, const OdGeVector3d* extrusion) {
  if (numPoints < 2 || !vertexList || !dashing()) {
    destination().drawPolygon(numPoints, vertexList, normal, extrusion);
    return;
  }
  bool edges = false, secondary = false;
  const bool filled = fillDecisionByFillType(edges, &secondary);
  // A polygon that is filled without a secondary fill goes on whole, without dashes.
  if (filled && !secondary) {
    destination().drawPolygon(numPoints, vertexList, normal, extrusion);
    return;
  }
  // The secondary fill is drawn first, and its scope closes before the outline is walked, so the
  // dashes lie over it in the original colour and line weight.
  if (secondary && m_traits) {
    OdGiTraitsScope scope(m_traits, drawing());
    scope.setTrueColor(m_traits->currentSecondaryTrueColor());
    scope.setLineWeight(0);
    destination().drawPolygon(numPoints, vertexList, normal, extrusion);
  }
  m_extrusion = extrusion;
  setNormalFrom(normal, numPoints, vertexList, true);
  m_points.assign(vertexList, vertexList + numPoints);
  // The walk needs a closed run: a triangle given as 3 points becomes 4, while one that already
  // repeats its first point is left alone.
  if (!m_points.first().isEqualTo(m_points.last())) m_points.append(m_points.first());
  m_polyline.set(m_points);
  // Uses the caller's vertices and not m_points, so the added closing point gets no second dot.
  if (!walk(m_polyline, fitFor(false))) dotsAt(vertexList, numPoints);
}

void OdGiLinetyperImpl::drawMesh(OdInt32 numRows, OdInt32 numColumns, const OdGePoint3d* vertexList,
                                 const OdGiEdgeData* edgeData, const OdGiFaceData* faceData,
                                 const OdGiVertexData* vertexData) {
  // A mesh is broken into wires for dashing just when it is unfilled and the render mode is 0.
  // Otherwise, and also without traits, it goes on whole.
  if (dashing() && m_traits && m_traits->currentFillType() == kOdGiFillNever && m_renderMode == 0) {
    OdGiGeometrySimplifier::drawMesh(numRows, numColumns, vertexList, edgeData, faceData,
                                     vertexData);
    return;
  }
  destination().drawMesh(numRows, numColumns, vertexList, edgeData, faceData, vertexData);
}

void OdGiLinetyperImpl::drawShell(OdInt32 numVertices, const OdGePoint3d* vertexList,
                                  OdInt32 faceListSize, const OdInt32* faceList,
                                  const OdGiEdgeData* edgeData, const OdGiFaceData* faceData,
                                  const OdGiVertexData* vertexData) {
  const bool secondaryFill = m_traits && (m_traits->currentDrawFlags() & 0x8000);
  if (dashing() && m_traits &&
      ((m_traits->currentFillType() == kOdGiFillNever && m_renderMode == 0) || secondaryFill)) {
    // The faces go out before the wires, in a scope of their own, so the secondary colour and zero
    // line weight do not carry over to the dashes.
    if (secondaryFill) {
      OdGiTraitsScope scope(m_traits, drawing());
      scope.setTrueColor(m_traits->currentSecondaryTrueColor());
      scope.setLineWeight(0);
      destination().drawShell(numVertices, vertexList, faceListSize, faceList, edgeData, faceData,
                              vertexData);
    }
    // Only the wires: the faces were drawn above or are not filled.
    OdGiTraitsScope fill(m_traits, drawing());
    fill.setFillType(kOdGiFillNever, nullptr);
    OdGiGeometrySimplifier::drawShell(numVertices, vertexList, faceListSize, faceList, edgeData,
                                      faceData, vertexData);
    return;
  }
  destination().drawShell(numVertices, vertexList, faceListSize, faceList, edgeData, faceData,
                          vertexData);
}

// ---- curves ---------------------------------------------------------------------------------

void OdGiLinetyperImpl::drawCircle(const OdGePoint3d& center, double radius,
                                   const OdGeVector3d& normal, const OdGeVector3d* extrusion) {
  if (!dashing()) {
    destination().drawCircle(center, radius, normal, extrusion);
    return;
  }
  // A zero normal or a radius that is not positive cannot be walked as a circle and is left to the
  // simplifier.
  if (m_arcsAsCurves && !normal.isZeroLength() && radius > 0.0) {
    m_extrusion = extrusion;
    setNormalFrom(&normal, 0, nullptr, false);
    const OdGeCircArc3d circle(center, normal, radius);
    // The tolerance depends on where the circle lies, so it is set before each walk.
    m_applier->setTolerance(deviationFor(kOdGiMaxDevForCircle, center));
    walk(circle, fitFor(true));
    return;
  }
  // The simplifier's pieces come back through this node's own methods, where fitFor() reads
  // m_fitMode. The swap holds for this one call and is undone on both ways out.
  const int saved = m_fitMode;
  m_fitMode = OdGiLinetypeApplier::kFitAlways;
  try {
    OdGiGeometrySimplifier::drawCircle(center, radius, normal, extrusion);
  } catch (...) {
    m_fitMode = saved;
    throw;
  }
  m_fitMode = saved;
}

void OdGiLinetyperImpl::drawCircle3pt(const OdGePoint3d& p1, const OdGePoint3d& p2,
                                      const OdGePoint3d& p3, const OdGeVector3d* extrusion) {
  if (!dashing()) {
    destination().drawCircle3pt(p1, p2, p3, extrusion);
    return;
  }
  OdGeCircArc3d arc;
  OdGe::ErrorCondition status = OdGe::kOk;
  arc.set(p1, p2, p3, status);
  // If no circle can be set through the points, they are drawn as a closed loop back to p1.
  if (status != OdGe::kOk) {
    const OdGePoint3d loop[4] = {p1, p2, p3, p1};
    drawPolyline(4, loop, nullptr, extrusion);
    return;
  }
  drawCircle(arc.center(), arc.radius(), arc.normal(), extrusion);
}

void OdGiLinetyperImpl::drawCircularArc(const OdGePoint3d& center, double radius,
                                        const OdGeVector3d& normal, const OdGeVector3d& startVector,
                                        double sweepAngle, OdGiArcType arcType,
                                        const OdGeVector3d* extrusion) {
  if (!dashing()) {
    destination().drawCircularArc(center, radius, normal, startVector, sweepAngle, arcType,
                                  extrusion);
    return;
  }
  if (m_arcsAsCurves && !normal.isZeroLength() && radius > 0.0 && std::isfinite(sweepAngle)) {
    m_extrusion = extrusion;
    setNormalFrom(&normal, 0, nullptr, false);
    // The arc is built with a positive sweep, so a negative one turns the axis round: -90 degrees
    // about +Z becomes 90 degrees about -Z, which covers the same points. The normal stored for
    // output is still the caller's.
    const bool clockwise = sweepAngle < 0.0;
    const OdGeVector3d axis = clockwise ? -normal : normal;
    const OdGeCircArc3d arc(center, axis, startVector, radius, 0.0, std::fabs(sweepAngle));
    m_applier->setTolerance(deviationFor(kOdGiMaxDevForCircle, center));
    walk(arc, fitFor(true));
    return;
  }
  OdGiGeometrySimplifier::drawCircularArc(center, radius, normal, startVector, sweepAngle, arcType,
                                          extrusion);
}

void OdGiLinetyperImpl::drawCircularArc3pt(const OdGePoint3d& start, const OdGePoint3d& point,
                                           const OdGePoint3d& end, OdGiArcType arcType,
                                           const OdGeVector3d* extrusion) {
  if (!dashing()) {
    destination().drawCircularArc3pt(start, point, end, arcType, extrusion);
    return;
  }
  if (m_arcsAsCurves) {
    OdGeCircArc3d arc;
    OdGe::ErrorCondition status = OdGe::kOk;
    arc.set(start, point, end, status);
    // If no arc can be set through the points, they are drawn as an open run, without the closing
    // segment a circle gets.
    if (status != OdGe::kOk) {
      const OdGePoint3d run[3] = {start, point, end};
      drawPolyline(3, run, nullptr, extrusion);
      return;
    }
    m_extrusion = extrusion;
    const OdGeVector3d arcNormal = arc.normal();
    setNormalFrom(&arcNormal, 0, nullptr, false);
    m_applier->setTolerance(deviationFor(kOdGiMaxDevForCircle, arc.center()));
    walk(arc, fitFor(true));
    return;
  }
  OdGiGeometrySimplifier::drawCircularArc3pt(start, point, end, arcType, extrusion);
}

void OdGiLinetyperImpl::drawEllipArc(const OdGeEllipArc3d& ellipArc,
                                     const OdGePoint3d* endPointOverrides, OdGiArcType arcType,
                                     const OdGeVector3d* extrusion) {
  if (!dashing()) {
    destination().drawEllipArc(ellipArc, endPointOverrides, arcType, extrusion);
    return;
  }
  if (m_curvesAsCurves) {
    m_extrusion = extrusion;
    const OdGeVector3d normal = ellipArc.normal();
    setNormalFrom(&normal, 0, nullptr, false);
    m_applier->setTolerance(deviationFor(kOdGiMaxDevForCurve, ellipArc.center()));
    walk(ellipArc, fitFor(true));
    return;
  }
  OdGiGeometrySimplifier::drawEllipArc(ellipArc, endPointOverrides, arcType, extrusion);
}

void OdGiLinetyperImpl::drawNurbs(const OdGeNurbCurve3d& nurbsCurve) {
  if (!dashing()) {
    destination().drawNurbs(nurbsCurve);
    return;
  }
  // The first control point is read below to choose the tolerance, so a curve without control
  // points takes the simplifier path.
  if (m_curvesAsCurves && nurbsCurve.numControlPoints() > 0) {
    m_extrusion = nullptr;
    OdGePlane plane;
    // Assumed missing first, so a curve that is not planar sends its dashes without a normal.
    m_normalMissing = true;
    if (nurbsCurve.isPlanar(plane)) {
      const OdGeVector3d planeNormal = plane.normal();
      setNormalFrom(&planeNormal, 0, nullptr, false);
    }
    m_applier->setTolerance(deviationFor(kOdGiMaxDevForCurve, nurbsCurve.controlPointAt(0)));
    walk(nurbsCurve, fitFor(true));
    return;
  }
  // With m_keepNormal off, a longer polyline that arrives without a normal computes one from its
  // own points instead of using a stale one.
  const bool saved = m_keepNormal;
  m_keepNormal = false;
  OdGiGeometrySimplifier::drawNurbs(nurbsCurve);
  m_keepNormal = saved;
}

// ---- taker ------------------------------------------------------------------------------------

void OdGiLinetyperImpl::dashPolylinePiece(const OdGePolyline3d& poly, double from, double to) {
  // The parameter counts vertices: 1 is the second vertex and 1.5 lies midway to the third.
  OdGePoint3dArray& out = m_gatheredPoints;
  out.clear();
  out.append(poly.evalPoint(from));
  const int last = poly.numFitPoints() - 1;
  // Adds the vertices strictly inside the dash. From 0.5 to 2.25 the output is 0.5, 1, 2 and 2.25;
  // from 1 to 2 no vertex is added, since both ends are evaluated separately and would otherwise
  // appear twice.
  for (int k = int(std::floor(from)) + 1; k < to && k <= last; ++k)
    if (double(k) > from) out.append(poly.fitPointAt(k));
  out.append(poly.evalPoint(to));
  destination().drawPolyline(OdInt32(out.size()), out.getPtr(), outputNormal(), m_extrusion, -1);
}

void OdGiLinetyperImpl::takeDash(double from, double to) {
  const OdGeCurve3d* curve = m_currentCurve;
  if (!curve) return;
  // Set before drawing, so a dash that ends up drawing nothing still counts and brings no
  // replacement dots.
  m_walkProduced = true;
  // When drawWideDash() returns false, the dash is drawn as a plain one below.
  if (m_width && drawWideDash(from, to)) return;
  switch (curve->type()) {
    case OdGe::kLineSeg3d: {
      const OdGePoint3d ends[2] = {curve->evalPoint(from), curve->evalPoint(to)};
      destination().drawPolyline(2, ends, outputNormal(), m_extrusion, -1);
      break;
    }
    case OdGe::kPolyline3d:
      dashPolylinePiece(static_cast<const OdGePolyline3d&>(*curve), from, to);
      break;
    case OdGe::kCircArc3d: {
      const auto& arc = static_cast<const OdGeCircArc3d&>(*curve);
      // A dash spanning a full turn goes out as a circle; a shorter one becomes an arc whose start
      // vector runs from the centre to the dash's first point.
      if (std::fabs(to - from - 2 * std::numbers::pi) <= OdGeDefaultTol)
        destination().drawCircle(arc.center(), arc.radius(), arc.normal(), m_extrusion);
      else
        destination().drawCircularArc(arc.center(), arc.radius(), arc.normal(),
                                      arc.evalPoint(from) - arc.center(), to - from, kOdGiArcSimple,
                                      m_extrusion);
      break;
    }
    case OdGe::kEllipArc3d: {
      // A copy is trimmed, because the walk still needs the whole curve for the dashes that
      // follow.
      OdGeEllipArc3d piece = static_cast<const OdGeEllipArc3d&>(*curve);
      piece.setInterval(OdGeInterval(from, to));
      destination().drawEllipArc(piece, nullptr, kOdGiArcSimple, m_extrusion);
      break;
    }
    case OdGe::kNurbCurve3d: {
      OdGeNurbCurve3d piece = static_cast<const OdGeNurbCurve3d&>(*curve);
      // If the interval cannot be set, nothing is drawn for this dash.
      if (piece.setInterval(OdGeInterval(from, to))) destination().drawNurbs(piece);
      break;
    }
    default:
      break;
  }
}

void OdGiLinetyperImpl::takeDot(double param) {
  if (!m_currentCurve) return;
  m_walkProduced = true;
  const OdGePoint3d point = m_currentCurve->evalPoint(param);
  // On a wide polyline a dot becomes a stroke across it. At (1,0) with a half width vector of
  // (0,0.5), it runs from (1,0.5) to (1,-0.5).
  if (m_width) {
    const OdGeVector3d half = m_width->halfWidthVector(param, point);
    const OdGePoint3d across[2] = {point + half, point - half};
    destination().drawPolyline(2, across, outputNormal(), m_extrusion, -1);
    return;
  }
  destination().drawPolyline(1, &point, outputNormal(), m_extrusion, -1);
}
