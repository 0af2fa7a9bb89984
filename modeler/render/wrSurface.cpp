/*
 * Supplies the parts of a surface adapter that do not depend on the kind of surface: its envelope,
 * point inversion, the budgets that bound inversion work, and the summary read by the loop steps.
 * Inversion requests run from paramOfPointHinted through paramOfPoint to paramOfPointTol, which
 * reports every failure as the no-answer parameter instead of throwing. Both budgets latch: once
 * one is marked spent, later requests are refused without further accounting.
 */
#include "modeler/render/wrSurface.h"
#include <algorithm>
#include <exception>
#include "platform/ge/OdGeNurbSurface.h"

wrEnvelope wrEnvelope::of(const OdGeSurface& surface) {
  OdGeInterval u(1e-12), v(1e-12);
  surface.getEnvelope(u, v);
  wrEnvelope envelope;
  envelope.uBounded = u.isBounded();
  envelope.vBounded = v.isBounded();
  // Bounds are read only for a bounded direction; otherwise both sides keep their infinite
  // defaults.
  if (envelope.uBounded) u.getBounds(envelope.uLower, envelope.uUpper);
  if (envelope.vBounded) v.getBounds(envelope.vLower, envelope.vUpper);
  return envelope;
}

bool wrInversionBudget::take(const OdGeSurface& surface) {
  // The floor of 16 is the bicubic price, (3 + 1) * (3 + 1); degrees 5 and 3 cost 6 * 4 = 24.
  std::int64_t cost = 16;
  if (const auto* nurbs = dynamic_cast<const OdGeNurbSurface*>(&surface))
    cost = std::max<std::int64_t>(cost, std::int64_t(nurbs->degreeInU() + 1) *
                                            std::int64_t(nurbs->degreeInV() + 1));
  // A refusal is final: with 20 left, a request costing 24 marks the budget spent, and a later one
  // costing 16 is refused too although 20 would cover it.
  if (left < cost) spent = true;
  if (spent) return false;
  left -= cost;
  return true;
}

bool wrSurface::takeTracingInversion() {
  if (tracingBudgetSpent) return false;
  // One edge reaching its own limit ends inversion for the whole face. A negative face budget
  // never equals zero and is not counted down, so only the edge limit applies then.
  if (edgeInversions >= kTracingInversionsPerEdge || faceInversionsLeft == 0) {
    tracingBudgetSpent = true;
    return false;
  }
  ++edgeInversions;
  if (faceInversionsLeft > 0) --faceInversionsLeft;
  return true;
}

OdGePoint2d wrSurface::paramOfPoint(const OdGePoint3d& point, double hint) {
  // The caller's tolerance comes negated, as a hint rather than a bound; the library takes
  // tolerances by magnitude.
  double t = 0.0001;
  // The adapter's own tolerance comes before the hint, and a hint of zero or less leaves the
  // default. The sign does not matter here because paramOfPointTol takes magnitudes.
  if (inversionTolerance != 0.0)
    t = -inversionTolerance;
  else if (hint > 0.0)
    t = -hint;
  return paramOfPointTol(point, OdGeTol(t, t));
}

OdGePoint2d wrSurface::paramOfPointTol(const OdGePoint3d& point, const OdGeTol& tol) {
  try {
    const OdGeTol magnitude(std::fabs(tol.equalPoint()), std::fabs(tol.equalVector()));
    const OdGePoint2d uv = geSurface().paramOf(point, magnitude);
    // wrIsNoParam looks only at u for -HUGE_VAL, so a NaN or an infinite v would pass as an answer
    // unless replaced here.
    if (!std::isfinite(uv.x) || !std::isfinite(uv.y)) return wrNoParam();
    return uv;
  } catch (const std::exception&) {
    // A surface that cannot be evaluated (an empty NURBS surface) inverts nothing.
    return wrNoParam();
  }
}

OdGePoint2d wrSurface::paramOfPointHinted(const OdGeCurve2d* pcurve, double t,
                                          const OdGePoint3d& point, double hint) {
  if (!pcurve) {
    // Only a real inversion is charged to the shared budget; evaluating a parameter curve below
    // costs nothing.
    if (sampleBudget && !sampleBudget->take(geSurface())) return wrNoParam();
    return paramOfPoint(point, hint);
  }
  OdGePoint2d uv = pcurve->evalPoint(t);
  if (wrIsNoParam(uv)) return uv;
  const OdGeSurface& surface = geSurface();
  const wrEnvelope envelope = wrEnvelope::of(surface);
  if (surface.isClosedInU() && envelope.uBounded) {
    // Shifts by whole periods into the envelope. For bounds 0 and 10, u = -3 is lifted by 10 to 7
    // and u = 23 is lowered by 20 to 3; a value exactly on either bound stays, so the two sides of
    // the seam remain distinct.
    uv.x += wrLiftOver(uv.x, envelope.uLower, envelope.uSpan());
    uv.x -= wrLowerUnder(uv.x, envelope.uUpper, envelope.uSpan());
  }
  if (surface.isClosedInV() && envelope.vBounded) {
    uv.y += wrLiftOver(uv.y, envelope.vLower, envelope.vSpan());
    uv.y -= wrLowerUnder(uv.y, envelope.vUpper, envelope.vSpan());
  }
  return uv;
}

// Takes a snapshot of the adapter's answers, so later changes to the adapter do not reach a domain
// already built.
wrParamDomain wrParamDomain::build(wrSurface& adapter) {
  const OdGeSurface& surface = adapter.geSurface();
  const wrEnvelope envelope = wrEnvelope::of(surface);
  wrParamDomain domain;
  domain.closedU = surface.isClosedInU();
  domain.closedV = surface.isClosedInV();
  domain.marginV = adapter.vSeamMargin();
  domain.marginU = adapter.uSeamMargin();
  domain.uLower = envelope.uLower;
  domain.uUpper = envelope.uUpper;
  domain.vLower = envelope.vLower;
  domain.vUpper = envelope.vUpper;
  // uSpan would give HUGE_VAL for an unbounded direction; the summary uses -1 so that a period
  // test can be a simple sign check.
  domain.periodU = envelope.uBounded ? envelope.uSpan() : -1.0;
  domain.periodV = envelope.vBounded ? envelope.vSpan() : -1.0;
  // Each side is asked for separately, because a combined mask would not tell which side
  // collapses.
  domain.poleULower = adapter.hasDegenerateSide(kDegenerateUMin);
  domain.poleUUpper = adapter.hasDegenerateSide(kDegenerateUMax);
  domain.poleVLower = adapter.hasDegenerateSide(kDegenerateVMin);
  domain.poleVUpper = adapter.hasDegenerateSide(kDegenerateVMax);
  domain.anyPole = domain.poleULower || domain.poleUUpper || domain.poleVLower || domain.poleVUpper;
  const OdGe::EntityId kind = surface.type();
  domain.planeOrNurbs = kind == OdGe::kPlane || kind == OdGe::kNurbSurface;
  return domain;
}
