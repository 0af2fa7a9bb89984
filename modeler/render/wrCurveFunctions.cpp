/*
 * Works out where an edge lies on its 3D curve and whether its 2D curve on the surface really
 * follows it, and answers small questions about points in a surface's parameter domain. Parameter
 * pairs are moved by whole periods with one shared shift, so their span is kept. The check of a 2D
 * curve builds on the rest: it takes the period, picks two inner points of the edge, shifts them
 * into the 2D curve's interval, and compares surface points with curve points. The face check runs
 * that test over the coedges and stops at the first failure. Nothing is kept between calls;
 * results go out through reference parameters.
 */
#include "modeler/render/wrCurveFunctions.h"
#include <numbers>
#include "modeler/model/geometry/PCurveRecord.h"
#include "modeler/render/OdBrException.h"
#include "platform/ge/OdGeCone.h"
#include "platform/ge/OdGeCylinder.h"
#include "platform/ge/OdGeNurbCurve3d.h"
#include "platform/ge/OdGeSphere.h"
#include "platform/ge/OdGeTorus.h"

namespace {

// Period of the angle parameter of circular and elliptical arcs, in radians.
constexpr double kCurveTwoPi = 2.0 * std::numbers::pi;

// Adds p to t1 until it lies beyond t0.
void wrUnwrapAfter(double t0, double& t1, double p) {
  // The negated comparisons also return early when a parameter or the period is NaN, so the
  // division below never sees a zero or negative period.
  if (!(t1 <= t0) || !(p > 0.0)) return;
  // The smallest count of periods that puts t1 beyond t0: with t0 = 5, t1 = 1 and p = 2 it is
  // floor(4 / 2) + 1 = 3, giving t1 = 7. Equal parameters give 1, so a closed edge gets one full
  // period and not an empty span.
  const double n = std::floor((t0 - t1) / p) + 1.0;
  if (std::isfinite(n)) t1 += n * p;
  // Rounding in n * p can leave t1 on t0 or just short of it; one more period restores the strict
  // order.
  if (t1 <= t0) t1 += p;
}

// Moves the pair by whole periods: up while t0 < lo, down while t1 > hi.
void wrLiftPair(double& t0, double& t1, double lo, double p) {
  // Measured on t0 alone but applied to both, so t1 - t0 stays the same.
  const double shift = wrLiftOver(t0, lo, p);
  t0 += shift, t1 += shift;
}
void wrLowerPair(double& t0, double& t1, double hi, double p) {
  // Here t1 decides; t0 only follows and may end up below the lower bound.
  const double shift = wrLowerUnder(t1, hi, p);
  t0 -= shift, t1 -= shift;
}

// The kit's outer-normal test of the analytic surfaces: the normal points away from the axis
// or centre.
bool wrOuterNormal(const OdGeSurface& surface) {
  switch (surface.type()) {
    case OdGe::kSphere:
      return static_cast<const OdGeSphere&>(surface).isOuterNormal();
    case OdGe::kCylinder:
    case OdGe::kEllipCylinder:
      // The two flags are combined by inequality: a reversed normal turns the answer over, and two
      // reversals cancel out. The torus below does the same, with the sign of its minor radius in
      // place of the first flag.
      return static_cast<const OdGeEllipCylinder&>(surface).isOuterNormal() !=
             surface.isNormalReversed();
    case OdGe::kTorus:
      return (static_cast<const OdGeTorus&>(surface).minorRadius() >= 0.0) !=
             surface.isNormalReversed();
    default:
      return !surface.isNormalReversed();
  }
}

// Whether the surface's parameter mapping runs u backwards (a negative first scale factor).
bool wrUFlipped(const OdGeSurface& surface) {
  switch (surface.type()) {
    case OdGe::kCylinder:
    case OdGe::kEllipCylinder:
      // The small negative threshold keeps a factor of zero, or rounding noise around it, from
      // counting as a reversed direction.
      return static_cast<const OdGeEllipCylinder&>(surface).uFactor() < -1e-10;
    case OdGe::kCone:
    case OdGe::kEllipCone: {
      const auto& cone = static_cast<const OdGeEllipCone&>(surface);
      const double radius = cone.majorRadius();
      // The sign of the height at parameter 1 relative to the radius stands for the scale factor;
      // the zero test must come first to keep the division valid.
      return radius != 0.0 && cone.heightAt(1.0) / radius < -1e-10;
    }
    default:
      return false;
  }
}

bool wrReverseV(const OdGeSurface& surface) {
  if (surface.type() == OdGe::kSphere) return static_cast<const OdGeSphere&>(surface).isReverseV();
  if (surface.type() == OdGe::kTorus) return static_cast<const OdGeTorus&>(surface).isReverseV();
  return false;
}

}  // namespace

bool edgeInterval(const OdBrEdge& edge, const OdGeCurve3d& curve, double& t0, double& t1) {
  OdBrVertex first, second;
  bool hasFirst = edge.getVertex1(first);
  bool hasSecond = edge.getVertex2(second);
  // From here on first is the vertex the curve reaches first, so the flags must be swapped
  // together with the vertices.
  if (!edge.getOrientToCurve()) {
    std::swap(first, second);
    std::swap(hasFirst, hasSecond);
  }
  if (!hasFirst && !hasSecond) {
    OdGeInterval interval;
    curve.getInterval(interval);
    t0 = interval.lowerBound();
    t1 = interval.upperBound();
    return true;
  }
  const OdGeTol tol(1e-8, 1e-8);
  t0 = curve.paramOf(first.getPoint(), tol);
  t1 = curve.paramOf(second.getPoint(), tol);
  const int kind = edge.getCurveType();
  if (kind == OdGe::kCircArc3d || kind == OdGe::kEllipArc3d) {
    // An arc from 6 to 1 becomes 6 to 7.283, then about -0.283 to 1 after the lowering. That step
    // comes last, so the end stays within one turn and an arc across the zero angle gets a
    // negative start. Equal parameters become a full circle.
    if (t0 >= t1) wrUnwrapAfter(t0, t1, kCurveTwoPi);
    wrLiftPair(t0, t1, 0.0, kCurveTwoPi);
    wrLowerPair(t0, t1, kCurveTwoPi, kCurveTwoPi);
    return true;
  }
  // Other kinds, such as straight lines, keep the parameters as found, even when t0 is the greater
  // one.
  if (kind != OdGe::kNurbCurve3d && kind != OdGe::kExternalCurve3d &&
      kind != OdGe::kSurfaceCurve2dTo3d)
    return true;
  // A pair already in ascending order is returned unshifted; only a pair that seems to run
  // backwards is taken as crossing the seam.
  if (t0 < t1) return true;
  const std::unique_ptr<OdGeCurve3d> own = edge.getCurve();
  if (!own) return true;
  double lo = 0.0, hi = 0.0;
  if (kind == OdGe::kNurbCurve3d && own->type() == OdGe::kNurbCurve3d) {
    const auto& nurbs = static_cast<const OdGeNurbCurve3d&>(*own);
    if (nurbs.numKnots() == 0) return true;
    // The period of a spline is its whole knot span, which may be longer than the interval the
    // curve is trimmed to.
    lo = nurbs.knotAt(0);
    hi = nurbs.knotAt(nurbs.numKnots() - 1);
  } else {
    OdGeInterval interval;
    own->getInterval(interval);
    if (!interval.isBounded()) return true;
    interval.getBounds(lo, hi);
  }
  const double p = hi - lo;
  // Leaves the pair alone for a collapsed, reversed or NaN range, which cannot serve as a period.
  if (!(p > 1e-12)) return true;
  wrUnwrapAfter(t0, t1, p);
  // The last step wins when the pair crosses the seam. With a range of 0 to 10, t0 = 8 and t1 = 3,
  // the unwrapping gives 8 to 13. A spline is lowered to -2 to 3 and lifted back to 8 to 13, so
  // its start stays in the range; the other kinds end as -2 to 3, with their end in the range.
  // Swapping the steps would change which end lies outside.
  if (kind == OdGe::kNurbCurve3d) {
    wrLowerPair(t0, t1, hi, p);
    wrLiftPair(t0, t1, lo, p);
  } else {
    wrLiftPair(t0, t1, lo, p);
    wrLowerPair(t0, t1, hi, p);
  }
  return true;
}

bool curvePeriod(const OdGeCurve3d& curve, double* period) {
  const OdGeTol tol(1e-4, 1e-4);
  switch (curve.type()) {
    case OdGe::kCircArc3d:
    case OdGe::kEllipArc3d:
      // Answered without asking whether the arc is complete: even a partial arc has a periodic
      // angle parameter.
      if (period) *period = kCurveTwoPi;
      return true;
    case OdGe::kNurbCurve3d: {
      const auto& nurbs = static_cast<const OdGeNurbCurve3d&>(curve);
      if (nurbs.numKnots() == 0) return false;
      const double first = nurbs.knotAt(0), last = nurbs.knotAt(nurbs.numKnots() - 1);
      // Closed over the whole knot range, not only over the part the curve is trimmed to.
      OdGeNurbCurve3d whole(nurbs);
      // The interval is widened on a copy, so the trim of the caller's curve stays as it was.
      whole.setInterval(OdGeInterval(first, last, 1e-12));
      const bool closed = whole.isClosed(tol);
      // Written before the answer is known, so a caller must go by the return value and not by a
      // non-zero period.
      if (period) *period = last - first;
      return closed;
    }
    default: {
      // An open curve leaves the caller's period untouched, so callers should initialise it.
      if (!curve.isClosed(tol)) return false;
      OdGeInterval interval;
      curve.getInterval(interval);
      if (period) *period = interval.length();
      return true;
    }
  }
}

void shiftIntoInterval(const OdGeInterval& interval, double period, double& t0, double& t1,
                       double margin) {
  if (std::fabs(period) <= 1e-10 || !interval.isBounded()) return;
  const double lo = interval.lowerBound() + margin;
  const double hi = interval.upperBound() - margin;
  const double step = std::fabs(period);
  // The pair is lifted by t0, then by t1, then lowered by t0 and last by t1, and the order decides
  // what holds at the end. With an interval of 0 to 10, period 10 and no margin, 12 to 15 becomes
  // 2 to 5, but 8 to 13 becomes -2 to 3: a pair across the seam cannot fit, and callers must test
  // the result. The 1e-7 of slack keeps a value sitting on a bound from jumping a whole period
  // through rounding.
  double shift = wrLiftOver(t0, lo - 1e-7, step);
  t0 += shift, t1 += shift;
  shift = wrLiftOver(t1, lo - 1e-7, step);
  t0 += shift, t1 += shift;
  shift = wrLowerUnder(t0, hi + 1e-7, step);
  t0 -= shift, t1 -= shift;
  shift = wrLowerUnder(t1, hi + 1e-7, step);
  t0 -= shift, t1 -= shift;
}

void shiftIntoInterval(const OdGeCurve2d& curve, double period, double& t0, double& t1,
                       double margin) {
  OdGeInterval interval;
  curve.getInterval(interval);
  shiftIntoInterval(interval, period, t0, t1, margin);
}

// The pair is passed by value, so the caller's parameters do not move. For 12 to 15 in an interval
// of 0 to 10 with period 10 the result is 10, the amount to subtract from the caller's parameters.
double shiftOffset(const OdGeCurve2d& curve, double period, double t0, double t1) {
  const double old = t0;
  shiftIntoInterval(curve, period, t0, t1, 0.0);
  return old - t0;
}

double normaliseNurbsParam(const OdGeCurve3d& curve, double t) {
  if (curve.type() != OdGe::kNurbCurve3d || !curvePeriod(curve, nullptr)) return t;
  const auto& nurbs = static_cast<const OdGeNurbCurve3d&>(curve);
  const double first = nurbs.knotAt(0), last = nurbs.knotAt(nurbs.numKnots() - 1);
  const double p = last - first;
  if (!(p > 1e-12) || !std::isfinite(t)) return t;
  // With knots from 0 to 10, t = -3 becomes 7 and t = 23 becomes 3. Both end knots are left where
  // they are, so the last one is not folded onto the first.
  if (t < first) t += std::ceil((first - t) / p) * p;
  if (t > last) t -= std::ceil((t - last) / p) * p;
  return t;
}

bool insideEnvelope(const OdGeSurface& surface, const OdGePoint2d& uv) {
  const wrEnvelope envelope = wrEnvelope::of(surface);
  // A closed direction accepts any value, since a parameter beyond the period names a point that
  // also lies within it.
  const bool uPasses =
      surface.isClosedInU() || (envelope.uLower - 1e-8 <= uv.x && uv.x <= envelope.uUpper + 1e-8);
  const bool vPasses =
      surface.isClosedInV() || (envelope.vLower - 1e-8 <= uv.y && uv.y <= envelope.vUpper + 1e-8);
  return uPasses && vPasses;
}

bool onUSeam(const wrParamDomain& domain, const OdGePoint2d& uv, double tol) {
  return domain.closedU &&
         (std::fabs(uv.x - domain.uLower) <= tol || std::fabs(uv.x - domain.uUpper) <= tol);
}

bool onVSeam(const wrParamDomain& domain, const OdGePoint2d& uv, double tol) {
  return domain.closedV &&
         (std::fabs(uv.y - domain.vLower) <= tol || std::fabs(uv.y - domain.vUpper) <= tol);
}

bool onSeam(const wrParamDomain& domain, const OdGePoint2d& uv, double tol) {
  // A direction closed in u decides alone: on a surface closed both ways a point on the v seam
  // only is not reported here, nor as a seam by classifyPoint.
  if (domain.closedU) return onUSeam(domain, uv, tol);
  return onVSeam(domain, uv, tol);
}

bool atDomainCorner(const OdGeSurface& surface, const OdGePoint2d& uv, double tol) {
  if (!surface.isClosedInU() || !surface.isClosedInV()) return false;
  const wrEnvelope e = wrEnvelope::of(surface);
  const bool vAtBound = std::fabs(uv.y - e.vLower) <= tol || std::fabs(uv.y - e.vUpper) <= tol;
  const bool uAtBound = std::fabs(uv.x - e.uLower) <= tol || std::fabs(uv.x - e.uUpper) <= tol;
  return vAtBound && uAtBound;
}

int classifyPoint(const wrParamDomain& domain, const OdGePoint2d& uv, double tol) {
  // A pole collapses a whole side of the domain to one point, so only the coordinate across that
  // side is compared. The limit is fixed at 1e-10 and does not follow tol, which applies to the
  // seam only.
  const bool onPole = (domain.poleULower && std::fabs(domain.uLower - uv.x) <= 1e-10) ||
                      (domain.poleUUpper && std::fabs(domain.uUpper - uv.x) <= 1e-10) ||
                      (domain.poleVLower && std::fabs(domain.vLower - uv.y) <= 1e-10) ||
                      (domain.poleVUpper && std::fabs(domain.vUpper - uv.y) <= 1e-10);
  const bool seam = onSeam(domain, uv, tol);
  if (seam && onPole) return 3;
  if (seam) return 1;
  if (onPole) return 2;
  return 4;
}

bool triangleHasArea(const OdGePoint2d& a, const OdGePoint2d& b, const OdGePoint2d& c,
                     const OdGeTol& tol) {
  const double area = ((c.y - a.y) * (b.x - a.x) - (b.y - a.y) * (c.x - a.x)) / 2.0;
  const double t = tol.equalVector();
  // The length tolerance is squared to compare with an area: 0.001 demands more than 0.000001. The
  // absolute value makes the winding of the corners irrelevant.
  return std::fabs(area) > t * t;
}

void surfacePoint(OdGePoint3d& point, const OdGeSurface& surface, const OdGePoint2d& uv) {
  point = surface.evalPoint(uv);
}

bool wrFaceNormalAlongDuDv(const OdGeSurface& surface, bool orientedToSurface) {
  OdGeInterval uRange(1e-12), vRange(1e-12);
  surface.getEnvelope(uRange, vRange);
  // Samples strictly inside a bounded range, as the ends may be poles where du x dv vanishes: a
  // range of 0 to 2 gives 0.74. A range open on either side uses the fallback.
  auto inside = [](const OdGeInterval& range, double fallback) {
    if (range.isBounded())
      return range.lowerBound() + 0.37 * (range.upperBound() - range.lowerBound());
    return fallback;
  };
  const OdGePoint2d at(inside(uRange, 0.0), inside(vRange, 0.3));
  OdGeVector3dArray derivatives;
  OdGeVector3d normal;
  surface.evalPoint(at, 1, derivatives, normal);
  // Without both first derivatives there is no cross product to compare, so the orientation flag
  // alone answers.
  if (derivatives.size() < 2) return orientedToSurface;
  const bool alongSurfaceNormal =
      normal.dotProduct(derivatives[0].crossProduct(derivatives[1])) > 0.0;
  // Equality covers both orientations: a face against its surface has the opposite normal, so two
  // false values also mean that the face normal lies along du x dv.
  return alongSurfaceNormal == orientedToSurface;
}

bool paramOrientationFlip(const wrSurface& adapter) {
  const bool r = adapter.orientedToSurface;
  const OdGeSurface& surface = adapter.geSurface();
  const bool flippedU = wrUFlipped(surface);
  switch (surface.type()) {
    case OdGe::kPlane:
      return false;
    case OdGe::kSphere:
      // Each of the three flags turns the answer over, so only their parity counts: outer normal,
      // oriented face and plain v give false, and reversing v alone gives true.
      return (wrOuterNormal(surface) != r) != wrReverseV(surface);
    case OdGe::kTorus:
    case OdGe::kCylinder:
    case OdGe::kCone:
    case OdGe::kEllipCone:
    case OdGe::kEllipCylinder:
      // Whether the (u, v) frame of these surfaces turns with their normal or against it
      // depends on how each parameterises u along its axis (the torus: its ring angle u, its
      // tube angle v, so that du x dv leaves the tube); asked of the surface itself.
      static_cast<void>(flippedU);
      return wrFaceNormalAlongDuDv(surface, r);
    case OdGe::kExternalSurface:
    case OdGe::kNurbSurface:
    case OdGe::kExternalBoundedSurface:
    case OdGe::kSpunSurface:
      return r;
    default:
      return !r;
  }
}

bool paramCurveMatchesEdge(const OdBrEdge& edge, const OdGeCurve3d* curve, OdGeNurbCurve2d& pcurve,
                           const OdGeSurface& surface) {
  if (!curve || pcurve.isEmpty()) return false;
  const bool sense = edge.getOrientToCurve();
  double period = 0.0;
  const bool closed = curvePeriod(*curve, &period);
  OdGePoint3d p, q;
  if (edgeEndPoints(edge, &p, &q)) {
    if (!sense) std::swap(p, q);
  } else {
    // An edge without end points is treated like a closed one, starting at the curve's start.
    p = q = curve->startPoint();
  }
  const OdGeTol tol(0.001, 0.001);
  double a = 0.0, b = 0.0, rangeStart = 0.0, rangeEnd = 0.0, h = 0.0;
  if (p.isEqualTo(q)) {
    const double e = curve->paramOf(p, tol);
    // For a closed edge starting at 0 with period 10, h is 2 and the tested parameters are 2 and
    // 8. Being two different inner points, they reveal the direction, which the shared end point
    // cannot.
    h = 0.2 * period;
    rangeStart = e;
    rangeEnd = e + period;
    a = e + h;
    b = e + period - h;
  } else {
    double a0 = curve->paramOf(p, tol);
    const double b0 = curve->paramOf(q, tol);
    // The start is moved down and the end stays: with period 10, 8 to 3 becomes -2 to 3, so h is 1
    // and the inner parameters are -1 and 2.
    if (closed && period > 1e-12 && a0 >= b0) {
      const double n = std::floor((a0 - b0) / period) + 1.0;
      if (std::isfinite(n)) a0 -= n * period;
      if (a0 >= b0) a0 -= period;
    }
    h = 0.2 * (b0 - a0);
    rangeStart = a0;
    rangeEnd = b0;
    a = a0 + h;
    b = b0 - h;
  }
  if (!std::isfinite(a) || !std::isfinite(b)) return false;
  // From here p and q are the inner points on the 3D curve, no longer the edge's ends. A spline
  // parameter may lie before the first knot after the shift above, so it is brought back before
  // evaluation.
  p = curve->evalPoint(normaliseNurbsParam(*curve, a));
  q = curve->evalPoint(normaliseNurbsParam(*curve, b));
  const double shiftPeriod = closed ? period : 0.0;
  for (int attempt = 0; attempt < 2; ++attempt) {
    // Fresh copies for each attempt, because the shift into the reversed curve's interval must
    // start from the edge's own parameters.
    double ta = a, tb = b;
    shiftIntoInterval(pcurve, shiftPeriod, ta, tb, h);
    shiftIntoInterval(pcurve, shiftPeriod, rangeStart, rangeEnd, 0.0);
    OdGeInterval interval;
    pcurve.getInterval(interval);
    const double lo = interval.lowerBound(), hi = interval.upperBound();
    // Keeping h clear at both ends means the whole edge, and not just its inner points, has to fit
    // in the 2D curve's interval.
    if (ta > lo + h - 1e-7 && hi - h + 1e-7 > tb) {
      const OdGePoint2d uvA = pcurve.evalPoint(ta), uvB = pcurve.evalPoint(tb);
      if (insideEnvelope(surface, uvA) && insideEnvelope(surface, uvB) &&
          insideEnvelope(surface, pcurve.evalPoint(rangeStart)) &&
          insideEnvelope(surface, pcurve.evalPoint(rangeEnd))) {
        const OdGePoint3d s0 = surface.evalPoint(uvA), s1 = surface.evalPoint(uvB);
        double limit = 0.5;
        const double tenth = p.distanceTo(q) / 10.0;
        // The allowed distance is a tenth of the gap between the inner points, at most 0.5: points
        // 2 apart allow 0.2, points 20 apart allow 0.5. A gap near zero keeps 0.5, as a limit of
        // zero would reject everything.
        if (tenth < limit && std::fabs(tenth) > 1e-10) limit = tenth;
        // Being nearer to the matching point than to the other one proves the direction; a curve
        // running backwards fails here even when it lies on the edge.
        if (p.distanceTo(s0) < p.distanceTo(s1) && q.distanceTo(s0) > q.distanceTo(s1) &&
            p.distanceTo(s0) <= limit && q.distanceTo(s1) <= limit)
          return true;
      }
    }
    // Reversed with t becoming -t, as the model reverses the pcurves of reversed coedges.
    if (attempt == 0) ACIS::reverseNurbs2d(pcurve);
  }
  // After a failure the curve is left reversed, so the caller must not go on using it.
  return false;
}

bool coedgeParamCurve(const OdBrLoopEdgeTraverser& coedges, const OdBrEdge& edge,
                      const OdGeCurve3d* curve, const OdGeSurface& surface, OdGeNurbCurve2d& pcurve,
                      int& status) {
  if (coedges.getParamCurve(pcurve) != odbrOK) return false;
  std::unique_ptr<OdGeCurve3d> own;
  if (!curve) {
    // The local owner keeps the fetched curve alive until the check below is done.
    own = edge.getCurve();
    curve = own.get();
  }
  const bool matches = paramCurveMatchesEdge(edge, curve, pcurve, surface);
  status = matches ? odbrOK : kBrErrEmptyWalk;
  return matches;
}

bool wrCheckFaceParamCurves(const OdBrFace& face, const OdGeSurface& surface,
                            OdGeNurbCurve2d& scratchPcurve) {
  OdBrFaceLoopTraverser loops;
  if (loops.setFace(face) != odbrOK) return true;
  for (; !loops.done(); loops.next()) {
    OdBrLoopEdgeTraverser coedges;
    if (coedges.setLoop(loops.getLoop()) != odbrOK) continue;
    for (; !coedges.done(); coedges.next()) {
      int status = 0;
      // One coedge without a matching curve rejects the whole face, so a face does not mix checked
      // and unchecked curves. The scratch curve is overwritten for each coedge and holds nothing
      // useful afterwards.
      if (!coedgeParamCurve(coedges, coedges.getEdge(), nullptr, surface, scratchPcurve, status))
        return false;
    }
  }
  return true;
}
