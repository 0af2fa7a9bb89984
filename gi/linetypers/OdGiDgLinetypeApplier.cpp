/*
 * Runs one curve through the components of a symbol linetype and reports what it finds to the
 * taker in m_dgTaker, which must be installed first. applyToCurve stores the curve and hands the
 * components to applyComponent, which offsets, scales, fits and walks the whole curve or goes
 * through applyComponentBySegments, which calls applyComponent again for the segments. The working
 * state lives in members, so both levels hold a Saved that puts it back. m_firstPointSymbol stays
 * outside Saved, because the segments use it to tell the outer call where the point symbols begin.
 */
#include "gi/linetypers/OdGiDgLinetypeApplier.h"
#include <cmath>
#include "gi/traits/OdGiSubEntityTraits.h"
#include "gi/linetypers/OdGiDgOffsetCurve.h"
#include "platform/ge/OdGe.h"
#include "platform/ge/OdGeCompositeCurve3d.h"
#include "platform/ge/OdGeCurve3d.h"
#include "platform/ge/OdGeLineSeg3d.h"
#include "platform/ge/OdGePolyline3d.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"

OdGiDgLinetypeApplierImplPtr createDgLinetypeApplier() {
  return OdRxObjectImpl<OdGiDgLinetypeApplierImpl>::createObject();
}

// Everything a component (or a pass over segments) changes, put back on every exit.
struct OdGiDgLinetypeApplierImpl::Saved {
  OdGiDgLinetypeApplierImpl& self;
  const OdGeCurve3d* curve;
  OdGeInterval interval;
  OdUInt16 flags;
  OdUInt16 modifierState;
  double scale;
  explicit Saved(OdGiDgLinetypeApplierImpl& s)
      : self(s),
        curve(s.m_curve),
        interval(s.m_interval),
        flags(s.m_flags),
        modifierState(s.m_modifiers ? s.m_modifiers->state : 0),
        scale(s.m_scale) {}
  // The functions that use Saved declare it first, so this runs after their local offset curves
  // and segments are destroyed, and neither m_curve nor the taker is left pointing at one of them.
  ~Saved() {
    self.m_curve = curve;
    self.m_interval = interval;
    self.m_scale = scale;
    self.m_flags = flags;
    if (self.m_modifiers) self.m_modifiers->state = modifierState;
    if (self.m_dgTaker) self.m_dgTaker->setCurrentCurve(curve);
  }
};

bool OdGiDgLinetypeApplierImpl::applyToCurve(const OdGeCurve3d* curve, SegTaker*, int) {
  if (!curve || !m_dgTaker) throw OdError(eNullObjectPointer);
  OdGeInterval interval;
  curve->getInterval(interval);
  if (!interval.isBounded()) throw OdError(eDegenerateGeometry);
  m_interval = interval;
  m_curve = curve;
  // One budget serves all components and segments of the curve, as nothing else refills it.
  m_strokesLeft = kStrokeBudget;
  if (m_modifiers)
    m_modifiers->load(m_traitsSlot && *m_traitsSlot ? (*m_traitsSlot)->currentLineStyleModifiers()
                                                    : nullptr);
  // m_curve points at the caller's object, so it is cleared on every exit, a throw included.
  struct Forget {
    const OdGeCurve3d*& curve;
    ~Forget() { curve = nullptr; }
  } forget{m_curve};
  if (!m_data) return true;
  // This copy of the shared pointer keeps the array alive through the loop even if the data is
  // given a new one meanwhile.
  const DgLinetypeComponentsPtr components = m_data->components;
  for (const DgLinetypeComponent& component : *components)
    if (!applyComponent(component)) return false;
  return true;
}

bool OdGiDgLinetypeApplierImpl::applyComponent(const DgLinetypeComponent& component) {
  Saved saved(*this);
  // Only kPresent is cleared, so the decoded values stay loaded for the next component, and Saved
  // sets the bit again.
  if (m_modifiers && (component.flags & DgLinetypeComponent::kIgnoresModifiers))
    m_modifiers->state &= OdUInt16(~DgModifierState::kPresent);
  const bool segmentPass = (m_flags & kBySegmentsRunning) != 0;
  // A pass over segments learns the point-symbol stroke from its segments and places the
  // point symbols once for the whole curve.
  if (!segmentPass) m_firstPointSymbol = kNoPointSymbol;
  if (component.strokes.empty()) return true;
  m_dgTaker->preparePlaneNormal();
  const int corner = modifiersPresent() ? m_modifiers->cornerMode : 0;
  // A segment pass clears kBySegmentsAllowed, so split is false in the nested call and the
  // recursion stops one level down. Corner mode 2 also keeps the curve whole.
  const bool split = (m_flags & kBySegmentsAllowed) && corner <= 1 &&
                     (component.flags & DgLinetypeComponent::kBySegments) &&
                     m_curve->type() != OdGe::kLineSeg3d;
  if (split) {
    if (!applyComponentBySegments(component)) return false;
    // The segments have reported their strokes. What is left is the point symbols, which need the
    // whole curve, offset below.
    if (m_firstPointSymbol == kNoPointSymbol) return true;
    m_dgTaker->setCurrentCurve(m_curve);
  }
  std::unique_ptr<OdGeCurve3d> offset;
  // A segment of a pass was cut from a curve that was offset as a whole, corners mitred.
  if (!segmentPass && std::fabs(component.offset) > OdGeDefaultTol &&
      !(component.flags & DgLinetypeComponent::kCentred)) {
    OdGeVector3d normal;
    m_dgTaker->planeNormal(normal);
    offset = odGiDgComponentOffsetCurve(*m_curve, component.offset * m_scale, normal, tolerance());
    if (!offset) return false;
    m_dgTaker->setCurrentCurve(offset.get());
  }
  if (!split) {
    // Set only after the offset, whose distance uses the scale of the linetype and not that of the
    // component.
    m_scale = componentScale(component);
    switch (fitComponent(component, offset.get())) {
      case Fit::kFailed:
        return false;
      case Fit::kTooDense: {
        // Too many repetitions to show: the curve is drawn solid.
        const OdGeCurve3d& walked = offset ? *offset : *m_curve;
        OdGeInterval range;
        walked.getInterval(range);
        drawSolid(range.lowerBound(), range.upperBound(), component);
        return true;
      }
      case Fit::kOk:
        break;
    }
    if (!walkComponent(component, offset.get())) return false;
    if (m_firstPointSymbol == kNoPointSymbol) return true;
  }
  // In a segment pass m_firstPointSymbol is kept for the outer call, which does the placing.
  if (segmentPass || (component.flags & DgLinetypeComponent::kCentred)) return true;
  const bool placed = placePointSymbols(component, offset.get());
  m_firstPointSymbol = kNoPointSymbol;
  return placed;
}

// The taker is asked for a view scale only when the component ignores modifiers and either the
// data has two or more components or, with kViewScaleArgument, the component has two or more
// strokes. A lone component with one stroke keeps m_scale.
double OdGiDgLinetypeApplierImpl::componentScale(const DgLinetypeComponent& component) {
  if (!(component.flags & DgLinetypeComponent::kIgnoresModifiers)) return m_scale;
  const bool viewArgument = (component.flags & DgLinetypeComponent::kViewScaleArgument) != 0;
  const bool several = m_data && (m_data->components->size() >= 2);
  if (several || (viewArgument && component.strokes.size() >= 2))
    return m_dgTaker->viewComponentScale(viewArgument);
  return m_scale;
}

bool OdGiDgLinetypeApplierImpl::applyComponentBySegments(const DgLinetypeComponent& component) {
  Saved saved(*this);
  m_flags = OdUInt16((m_flags & ~kBySegmentsAllowed) | kBySegmentsRunning);
  OdGeVector3d normal;
  m_dgTaker->planeNormal(normal);
  const double distance = component.offset * m_scale;
  const bool offsetting = std::fabs(component.offset) > OdGeDefaultTol;
  if (m_curve->type() == OdGe::kPolyline3d) {
    std::unique_ptr<OdGeCurve3d> offset;
    const OdGePolyline3d* poly = static_cast<const OdGePolyline3d*>(m_curve);
    if (offsetting) {
      // The polyline is offset whole before it is cut, so neighbouring segments still meet at the
      // corners. A result of another type has no fit points to cut at and fails the component.
      offset = odGiDgComponentOffsetCurve(*poly, distance, normal, tolerance());
      if (!offset || offset->type() != OdGe::kPolyline3d) return false;
      poly = static_cast<const OdGePolyline3d*>(offset.get());
    }
    OdGeLineSeg3d segment;
    for (int i = 0; i + 1 < poly->numFitPoints(); ++i) {
      const OdGePoint3d a = poly->fitPointAt(i), b = poly->fitPointAt(i + 1);
      // A repeated point would give a segment without length, which fitComponent rejects, and that
      // would fail the whole component.
      if (a.distanceTo(b) <= OdGeDefaultTol) continue;
      segment.set(a, b);
      m_curve = &segment;
      segment.getInterval(m_interval);
      m_dgTaker->setCurrentCurve(&segment);
      if (!applyComponent(component)) return false;
    }
    return true;
  }
  if (m_curve->type() == OdGe::kCompositeCrv3d) {
    const auto& composite = static_cast<const OdGeCompositeCurve3d&>(*m_curve);
    OdGiSubEntityTraits* traits = m_traitsSlot ? *m_traitsSlot : nullptr;
    const OdUInt16 markers = m_flags & kSegmentMarkers;
    for (int i = 0; i < composite.numCurves(); ++i) {
      // Piece i gets the base marker plus i, so with a base of 1 the third piece gets 3. The flag
      // is off while the piece itself is walked.
      if (markers && traits) traits->assignSelectionMarker(m_baseMarker + i);
      m_flags &= OdUInt16(~kSegmentMarkers);
      std::unique_ptr<OdGeCurve3d> offset;
      const OdGeCurve3d* piece = &composite.curveAt(i);
      if (offsetting) {
        // Pieces are offset here one at a time; the nested call sees kBySegmentsRunning and does
        // not offset again.
        offset = odGiDgComponentOffsetCurve(*piece, distance, normal, tolerance());
        if (!offset) return false;
        piece = offset.get();
      }
      m_curve = piece;
      piece->getInterval(m_interval);
      m_dgTaker->setCurrentCurve(piece);
      const bool ok = applyComponent(component);
      m_flags |= markers;
      if (!ok) return false;
    }
    return true;
  }
  return false;
}

bool OdGiDgLinetypeApplierImpl::placePointSymbols(const DgLinetypeComponent& component,
                                                  const OdGeCurve3d* offsetCurve) {
  const OdGeCurve3d& curve = offsetCurve ? *offsetCurve : *m_curve;
  OdGeInterval range;
  curve.getInterval(range);
  const double lo = range.lowerBound(), hi = range.upperBound();
  for (std::size_t i = m_firstPointSymbol; i < component.strokes.size(); ++i) {
    const DgLinetypeStroke& stroke = component.strokes[i];
    if (!stroke.symbolId) continue;
    if (stroke.symbolFlags & DgLinetypeStroke::kAtOrigin) {
      m_dgTaker->takeDgSymbol(lo, lo, stroke, false, std::nullopt, std::nullopt);
    } else if (stroke.symbolFlags & DgLinetypeStroke::kAtEnd) {
      m_dgTaker->takeDgSymbol(hi, hi, stroke, false, std::nullopt, std::nullopt);
    } else if ((stroke.symbolFlags & DgLinetypeStroke::kAtVertices) &&
               (m_flags & kBySegmentsAllowed) && m_curve->type() != OdGe::kLineSeg3d) {
      if (curve.type() == OdGe::kPolyline3d) {
        const int count = static_cast<const OdGePolyline3d&>(curve).numFitPoints();
        // Fit point v has parameter v. The two ends are left out, so a polyline of 5 points gets
        // symbols at 1, 2 and 3.
        for (int v = 1; v + 1 < count; ++v)
          m_dgTaker->takeDgSymbol(v, v, stroke, false, std::nullopt, std::nullopt);
      } else if (curve.type() == OdGe::kCompositeCrv3d) {
        const auto& composite = static_cast<const OdGeCompositeCurve3d&>(curve);
        for (int c = 1; c < composite.numCurves(); ++c) {
          OdGeInterval sub;
          composite.curveAt(c).getInterval(sub);
          // The start of each piece after the first is a joint, and its local parameter has to be
          // turned into one of the composite.
          const double at = composite.localToGlobalParam(sub.lowerBound(), c);
          m_dgTaker->takeDgSymbol(at, at, stroke, false, std::nullopt, std::nullopt);
        }
      } else {
        return false;
      }
    }
  }
  return true;
}

void OdGiDgLinetypeApplierImpl::drawSolid(double from, double to,
                                          const DgLinetypeComponent& component) {
  if (!(to > from)) return;
  DgLinetypeStroke plain;
  plain.flags = DgLinetypeStroke::kDash;
  // The first dash lends its widths and caps; a pattern of gaps alone gets a default dash. kRigid
  // is dropped because this dash follows the curve.
  for (const DgLinetypeStroke& stroke : component.strokes) {
    if (stroke.isDash()) {
      plain = stroke;
      plain.flags &= ~DgLinetypeStroke::kRigid;
      break;
    }
  }
  plain.symbolId = nullptr;
  plain.symbolPlacement = DgLinetypeStroke::kNoPlacement;
  m_dgTaker->takeDgDash(from, to, plain, std::nullopt, std::nullopt);
}
