#pragma once
// Numeric building blocks shared by the curve classes: quadrature, nearest-parameter search,
// inversion of arc length and the plane of a point set. Templates so that the integrands
// inline; none of them lets a NaN or an infinity out.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/ge/OdGePlane.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeTol.h"
#include "platform/ge/OdGeVector3d.h"

namespace OdGeNumerics {

// 8-point Gauss-Legendre rule on [a, b].
template <class F>
double gauss8(const F& f, double a, double b) {
  static constexpr double x[4] = {0.1834346424956498, 0.5255324099163290, 0.7966664774136267,
                                  0.9602898564975363};
  static constexpr double w[4] = {0.3626837833783620, 0.3137066458778873, 0.2223810344533745,
                                  0.1012285362903763};
  const double h = 0.5 * (b - a), c = 0.5 * (a + b);
  double s = 0.0;
  for (int i = 0; i < 4; ++i)
    s += w[i] * (f(c - h * x[i]) + f(c + h * x[i]));
  return s * h;
}

template <class F>
double integrateAdaptive(const F& f, double a, double b, double whole, double tol, int depth) {
  const double m = 0.5 * (a + b);
  const double left = gauss8(f, a, m), right = gauss8(f, m, b);
  const double halves = left + right;
  if (depth >= 24 || std::fabs(halves - whole) <= std::max(tol, 1e-15 * std::fabs(halves)))
    return halves;
  return integrateAdaptive(f, a, m, left, tol * 0.5, depth + 1) +
         integrateAdaptive(f, m, b, right, tol * 0.5, depth + 1);
}

// Integral of f over the pieces between consecutive breaks (increasing), each adaptive.
template <class F>
double integrate(const F& f, const std::vector<double>& breaks, double tol) {
  if (!(tol > 0.0))
    tol = 1e-10;
  double sum = 0.0;
  const double pieces = breaks.size() > 1 ? static_cast<double>(breaks.size() - 1) : 1.0;
  for (size_t i = 0; i + 1 < breaks.size(); ++i) {
    const double a = breaks[i], b = breaks[i + 1];
    if (!(b > a))
      continue;
    sum += integrateAdaptive(f, a, b, gauss8(f, a, b), tol / pieces, 0);
  }
  return std::isfinite(sum) ? sum : 0.0;
}

// The parameter in [breaks.front(), breaks.back()] nearest to `point`. eval(t, n, d) returns
// the curve point and writes n derivatives to d.
template <class Eval>
double nearestParam(const Eval& eval, const OdGePoint3d& point, const std::vector<double>& breaks) {
  if (breaks.empty())
    return 0.0;
  const double lower = breaks.front(), upper = breaks.back();
  double best = lower, bestDist = eval(lower, 0, nullptr).distanceSqrdTo(point);
  double bracketLo = lower, bracketHi = lower;
  constexpr int kPerPiece = 8;
  for (size_t i = 0; i + 1 < breaks.size(); ++i) {
    const double a = breaks[i], b = breaks[i + 1];
    for (int j = 1; j <= kPerPiece; ++j) {
      const double t = a + (b - a) * j / kPerPiece;
      const double d = eval(t, 0, nullptr).distanceSqrdTo(point);
      if (d < bestDist) {
        bestDist = d;
        best = t;
        bracketLo = std::max(lower, t - (b - a) / kPerPiece);
        bracketHi = std::min(upper, t + (b - a) / kPerPiece);
      }
    }
  }
  if (bracketHi <= bracketLo) {
    bracketLo = lower;
    bracketHi = std::min(upper, lower + (breaks.size() > 1 ? (breaks[1] - lower) / kPerPiece : 0.0));
  }
  // Newton on f(t) = C'(t)·(C(t) - P), kept inside the bracket around the best sample.
  double t = best;
  for (int it = 0; it < 40; ++it) {
    OdGeVector3d d[2];
    const OdGePoint3d c = eval(t, 2, d);
    const OdGeVector3d r = c - point;
    const double f = d[0].dotProduct(r);
    const double fp = d[1].dotProduct(r) + d[0].lengthSqrd();
    if (!(fp > 0.0))
      break;
    double next = t - f / fp;
    if (!std::isfinite(next))
      break;
    next = std::clamp(next, bracketLo, bracketHi);
    const double dist = eval(next, 0, nullptr).distanceSqrdTo(point);
    if (dist > bestDist)
      break;
    bestDist = dist;
    best = next;
    if (std::fabs(next - t) <= 1e-15 * std::max(1.0, std::fabs(t)))
      break;
    t = next;
  }
  return best;
}

// The parameter whose arc length from datum (walking with `sign`) equals len (> 0).
// lengthOf(a, b) is the arc length between parameters, speed(t) the norm of the derivative.
template <class LengthFn, class SpeedFn>
double paramAtLength(const LengthFn& lengthOf, const SpeedFn& speed, double datum, double len,
                     double sign, bool bounded, double end, double tol) {
  if (!(tol > 0.0))
    tol = 1e-10;
  double hiS;  // distance in parameter from the datum, along sign
  double hiL;
  if (bounded) {
    hiS = std::fabs(end - datum);
    if ((end - datum) * sign < 0.0)
      return datum;  // the datum is already past the end
    hiL = lengthOf(std::min(datum, end), std::max(datum, end));
    if (len >= hiL)
      return end;
  } else {
    hiS = 1.0;
    hiL = lengthOf(std::min(datum, datum + sign), std::max(datum, datum + sign));
    for (int i = 0; i < 200 && hiL < len; ++i) {
      hiS *= 2.0;
      const double t = datum + sign * hiS;
      hiL = lengthOf(std::min(datum, t), std::max(datum, t));
    }
    if (hiL < len)
      return datum + sign * hiS;
  }
  double loS = 0.0, loL = 0.0;
  double s = hiL > 0.0 ? hiS * (len / hiL) : 0.5 * hiS;
  for (int it = 0; it < 100; ++it) {
    const double t0 = datum + sign * loS, t = datum + sign * s;
    const double L = loL + lengthOf(std::min(t0, t), std::max(t0, t));
    if (std::fabs(L - len) <= tol)
      return t;
    if (L < len) {
      loS = s;
      loL = L;
    } else {
      hiS = s;
      hiL = L;
    }
    if (hiS - loS <= 1e-15 * std::max(1.0, std::fabs(datum) + hiS))
      return t;
    const double v = speed(t);
    double next = v > 0.0 ? s + (len - L) / v : -1.0;
    if (!(next > loS && next < hiS))
      next = 0.5 * (loS + hiS);
    s = next;
  }
  return datum + sign * s;
}

// Fits a plane through the points; true when every point lies within tol of it. Collinear
// or coincident points are planar with a plane containing them.
inline bool planeOfPoints(const std::vector<OdGePoint3d>& pts, OdGePlane& plane, const OdGeTol& tol) {
  if (pts.empty())
    return false;
  const OdGePoint3d& p0 = pts.front();
  size_t far = 0;
  double farDist = 0.0;
  for (size_t i = 0; i < pts.size(); ++i) {
    const double d = pts[i].distanceSqrdTo(p0);
    if (d > farDist) {
      farDist = d;
      far = i;
    }
  }
  if (!(std::sqrt(farDist) > tol.equalPoint())) {
    plane.set(p0, OdGeVector3d::kZAxis);
    return true;
  }
  const OdGeVector3d axis = (pts[far] - p0) / std::sqrt(farDist);
  OdGeVector3d best;
  double bestLen = 0.0;
  for (const OdGePoint3d& p : pts) {
    const OdGeVector3d c = axis.crossProduct(p - p0);
    if (c.length() > bestLen) {
      bestLen = c.length();
      best = c;
    }
  }
  if (!(bestLen > tol.equalPoint())) {  // all on one line
    OdGeVector3d n = axis.crossProduct(OdGeVector3d::kZAxis);
    if (n.length() < 1e-6)
      n = axis.crossProduct(OdGeVector3d::kXAxis);
    plane.set(p0, n / n.length());
    return true;
  }
  const OdGeVector3d n = best / bestLen;
  for (const OdGePoint3d& p : pts)
    if (std::fabs(n.dotProduct(p - p0)) > tol.equalPoint())
      return false;
  plane.set(p0, n);
  return true;
}

}  // namespace OdGeNumerics
