/*
 * Answers general questions about a parametric surface from the two things a concrete surface must
 * supply, getEnvelope and evaluateFirst. A nearest-point query passes through searchWindow, which
 * makes the ranges finite, then nearestSample, which picks a start on a coarse grid, then
 * refineParam, which polishes it with damped Newton steps. Closest point, distance and the
 * on-surface test are layered on that result. Nothing is cached, so each query evaluates the
 * surface anew.
 */
#include "platform/ge/OdGeSurface.h"
#include <algorithm>
#include <cmath>
#include "platform/ge/OdGeThrow.h"

std::unique_ptr<OdGeSurface> OdGeSurface::copySurface() const {
  std::unique_ptr<OdGeEntity3d> copy = clone();
  // The cast is unchecked and relies on clone() of a surface giving a surface. release() hands
  // over ownership, so only the returned pointer owns the copy.
  return std::unique_ptr<OdGeSurface>(static_cast<OdGeSurface*>(copy.release()));
}

namespace {

// The ends of a bounded range agree: the surface closes on itself in that direction.
bool surfaceClosesAcross(const OdGeSurface& surface, bool inU, const OdGeTol& tol) {
  OdGeInterval u, v;
  surface.getEnvelope(u, v);
  const OdGeInterval& across = inU ? u : v;
  const OdGeInterval& along = inU ? v : u;
  if (!across.isBounded()) return false;
  // An unbounded other direction is probed over -1 to 1 only.
  const double a0 = along.isBounded() ? along.lowerBound() : -1.0;
  const double a1 = along.isBounded() ? along.upperBound() : 1.0;
  // Five stations are compared, for example 0, 2, 4, 6 and 8 on a range of 0 to 8; the first pair
  // of ends that differs by more than tol settles the answer as open.
  for (int k = 0; k <= 4; ++k) {
    const double a = a0 + (a1 - a0) * k / 4.0;
    const OdGePoint2d p0 =
        inU ? OdGePoint2d(across.lowerBound(), a) : OdGePoint2d(a, across.lowerBound());
    const OdGePoint2d p1 =
        inU ? OdGePoint2d(across.upperBound(), a) : OdGePoint2d(a, across.upperBound());
    if (!surface.evalPoint(p0).isEqualTo(surface.evalPoint(p1), tol)) return false;
  }
  return true;
}

// The step grows with the parameter so that adding it still changes a large value: 1e-5 at 0, 1e-3
// at 99.
double surfaceDifferenceStep(double x) { return 1e-5 * (1.0 + std::fabs(x)); }

}  // namespace

bool OdGeSurface::isClosedInU(const OdGeTol& tol) const {
  return surfaceClosesAcross(*this, true, tol);
}

bool OdGeSurface::isClosedInV(const OdGeTol& tol) const {
  return surfaceClosesAcross(*this, false, tol);
}

OdGePoint3d OdGeSurface::evalPoint(const OdGePoint2d& param) const {
  OdGePoint3d p;
  OdGeVector3d du, dv;
  evaluateFirst(param, p, du, dv);
  return p;
}

OdGePoint3d OdGeSurface::evalPoint(const OdGePoint2d& param, int numDeriv,
                                   OdGeVector3dArray& derivatives) const {
  OdGePoint3d p;
  OdGeVector3d du, dv;
  evaluateFirst(param, p, du, dv);
  // Cleared before the order is tested, so order 0 leaves an empty array rather than an earlier
  // call's values.
  derivatives.clear();
  if (numDeriv <= 0) return p;
  derivatives.push_back(du);
  derivatives.push_back(dv);
  if (numDeriv < 2) return p;
  // Second derivatives by central differences of the first ones.
  const double hu = surfaceDifferenceStep(param.x), hv = surfaceDifferenceStep(param.y);
  OdGePoint3d q;
  OdGeVector3d duP, dvP, duM, dvM, duVp, dvVp, duVm, dvVm;
  // Four more evaluations, one step to each side in u and in v. At the edge of a range they fall
  // just outside the envelope.
  evaluateFirst(OdGePoint2d(param.x + hu, param.y), q, duP, dvP);
  evaluateFirst(OdGePoint2d(param.x - hu, param.y), q, duM, dvM);
  evaluateFirst(OdGePoint2d(param.x, param.y + hv), q, duVp, dvVp);
  evaluateFirst(OdGePoint2d(param.x, param.y - hv), q, duVm, dvVm);
  derivatives.push_back((duP - duM) / (2.0 * hu));
  derivatives.push_back((duVp - duVm) / (2.0 * hv));
  derivatives.push_back((dvVp - dvVm) / (2.0 * hv));
  return p;
}

OdGePoint3d OdGeSurface::evalPoint(const OdGePoint2d& param, int numDeriv,
                                   OdGeVector3dArray& derivatives, OdGeVector3d& normal) const {
  const OdGePoint3d p = evalPoint(param, numDeriv, derivatives);
  normal = normalAt(param);
  return p;
}

OdGeVector3d OdGeSurface::normalAt(const OdGePoint2d& param) const {
  OdGePoint3d p;
  OdGeVector3d du, dv;
  evaluateFirst(param, p, du, dv);
  OdGeVector3d own;
  // The surface's own normal takes precedence over the cross product, and the reversal flag
  // applies to either.
  if (outwardNormal(param, p, own)) return m_normalReversed ? -own : own;
  OdGeVector3d n = du.crossProduct(dv);
  // The threshold is relative to the derivative lengths, so it also catches nearly parallel
  // derivatives.
  if (n.length() <= 1e-14 * (1.0 + du.length() * dv.length())) {
    // A pole: the normal of a point a little way into the range.
    OdGeInterval u, v;
    searchWindow(u, v);
    const double step = 1e-6 * (1.0 + u.length());
    // Steps up in u unless that would pass the upper bound. On a range of 0 to 1 the step is 2e-6,
    // so u = 1 is nudged down to 0.999998.
    const double nu = param.x + (param.x + step <= u.upperBound() ? step : -step);
    evaluateFirst(OdGePoint2d(nu, param.y), p, du, dv);
    n = du.crossProduct(dv);
  }
  // With no direction even after the nudge, a default vector is returned, so callers cannot count
  // on unit length.
  if (n.normalizeGetLength() == 0.0) return OdGeVector3d();
  return m_normalReversed ? -n : n;
}

void OdGeSurface::searchWindow(OdGeInterval& uRange, OdGeInterval& vRange) const {
  getEnvelope(uRange, vRange);
  for (OdGeInterval* r : {&uRange, &vRange}) {
    // With no bounds the window is -100 to 100; with only a lower bound of 5 it is 5 to 205; with
    // only an upper bound of 5 it is -95 to 5.
    const double lo = r->isBoundedBelow()
                          ? r->lowerBound()
                          : (r->isBoundedAbove() ? r->upperBound() - 100.0 : -100.0);
    const double hi = r->isBoundedAbove() ? r->upperBound() : lo + 200.0;
    r->set(lo, hi);
  }
}

OdGePoint2d OdGeSurface::refineParam(const OdGePoint3d& point, OdGePoint2d uv) const {
  OdGeInterval uR, vR;
  getEnvelope(uR, vR);
  // Open sides become infinite, so the clamps below leave them free and the refinement may leave
  // the search window.
  for (OdGeInterval* r : {&uR, &vR})
    r->set(r->isBoundedBelow() ? r->lowerBound() : -HUGE_VAL,
           r->isBoundedAbove() ? r->upperBound() : HUGE_VAL);
  // One array for every step's derivatives: the evaluation clears it and keeps its room.
  OdGeVector3dArray d;
  d.reserve(5);
  for (int iteration = 0; iteration < 50; ++iteration) {
    const OdGePoint3d s = evalPoint(uv, 2, d);
    const OdGeVector3d r = s - point;
    // Gradient and Hessian of |S - P|² / 2.
    const double gu = r.dotProduct(d[0]), gv = r.dotProduct(d[1]);
    const double huu = d[0].dotProduct(d[0]) + r.dotProduct(d[2]);
    const double huv = d[0].dotProduct(d[1]) + r.dotProduct(d[3]);
    const double hvv = d[1].dotProduct(d[1]) + r.dotProduct(d[4]);
    double det = huu * hvv - huv * huv;
    double su, sv;
    // A positive huu and determinant make the Hessian positive definite, so the Newton step heads
    // downhill.
    if (huu > 0.0 && det > 1e-300) {
      su = (hvv * gu - huv * gv) / det;
      sv = (huu * gv - huv * gu) / det;
    } else {
      // Not convex here: a gradient step scaled by the first fundamental form.
      const double a = d[0].dotProduct(d[0]), b = d[1].dotProduct(d[1]);
      su = a > 1e-300 ? gu / a : 0.0;
      sv = b > 1e-300 ? gv / b : 0.0;
    }
    OdGePoint2d next(std::clamp(uv.x - su, uR.lowerBound(), uR.upperBound()),
                     std::clamp(uv.y - sv, vR.lowerBound(), vR.upperBound()));
    // Never accept a step that moves away from the point.
    double scale = 1.0;
    // Halves the step until the distance no longer grows; the tiny slack keeps rounding from
    // rejecting an equal distance. After 14 halvings the scale is about 6e-5 and the search ends
    // with uv unchanged.
    while (scale > 1e-4 &&
           evalPoint(next).distanceTo(point) > s.distanceTo(point) * (1.0 + 1e-15)) {
      scale *= 0.5;
      next.set(std::clamp(uv.x - su * scale, uR.lowerBound(), uR.upperBound()),
               std::clamp(uv.y - sv * scale, vR.lowerBound(), vR.upperBound()));
    }
    if (scale <= 1e-4) break;
    // Both parameters must have settled to about rounding level, relative to their size.
    const bool done = std::fabs(next.x - uv.x) <= 1e-15 * (1.0 + std::fabs(uv.x)) &&
                      std::fabs(next.y - uv.y) <= 1e-15 * (1.0 + std::fabs(uv.y));
    uv = next;
    if (done) break;
  }
  return uv;
}

OdGePoint2d OdGeSurface::nearestSample(const OdGePoint3d& point, const OdGeInterval& uR,
                                       const OdGeInterval& vR) const {
  // The lower corner is the answer if no sample has a distance below infinity.
  OdGePoint2d best(uR.lowerBound(), vR.lowerBound());
  double bestDistance = HUGE_VAL;
  for (int i = 0; i <= kParamSamples; ++i)
    for (int j = 0; j <= kParamSamples; ++j) {
      const OdGePoint2d uv(paramSample(uR, i), paramSample(vR, j));
      const double d = evalPoint(uv).distanceTo(point);
      if (d < bestDistance) {
        bestDistance = d;
        best = uv;
      }
    }
  return best;
}

OdGePoint2d OdGeSurface::paramOf(const OdGePoint3d& point, const OdGeTol&) const {
  OdGeInterval uR, vR;
  searchWindow(uR, vR);
  // The window limits only where the start is sought. The tolerance is unused because refineParam
  // has its own stopping rule.
  return refineParam(point, nearestSample(point, uR, vR));
}

OdGePoint3d OdGeSurface::closestPointTo(const OdGePoint3d& point, const OdGeTol& tol) const {
  return evalPoint(paramOf(point, tol));
}

double OdGeSurface::distanceTo(const OdGePoint3d& point, const OdGeTol& tol) const {
  // Goes through the virtual closestPointTo, so a surface that overrides it changes distanceTo and
  // isOn as well.
  return closestPointTo(point, tol).distanceTo(point);
}

bool OdGeSurface::isOn(const OdGePoint3d& point, const OdGeTol& tol) const {
  return distanceTo(point, tol) <= tol.equalPoint();
}

void odgeNotImplemented(int code) { odgeThrow(static_cast<OdResult>(code)); }
