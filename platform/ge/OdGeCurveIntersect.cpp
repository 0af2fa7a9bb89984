/*
 * Solves meetings of lines and circles in closed form, with the tolerance deciding when two close
 * solutions count as one touching point. Line functions answer in line parameters, circleCircle in
 * points. Nothing is shared between calls, and the circle functions leave output slots past the
 * returned count unwritten.
 */
#include "platform/ge/OdGeCurveIntersect.h"

#include <algorithm>
#include <cmath>

namespace OdGeIntersect {

int lineCircle(const OdGePoint2d& point, const OdGeVector2d& dir, const OdGePoint2d& centre,
               double radius, const OdGeTol& tol, double t[2]) {
  const double dd = dir.lengthSqrd();
  // The negated comparisons also turn away NaN, which a plain dd <= 0.0 would let through.
  if (!(dd > 0.0) || !(radius >= 0.0))
    return 0;
  const double t0 = (centre - point).dotProduct(dir) / dd;
  const OdGePoint2d foot = point + dir * t0;
  const double h = foot.distanceTo(centre);
  if (h > radius + tol.equalPoint())
    return 0;
  if (std::fabs(h - radius) <= tol.equalPoint()) {
    t[0] = t0;
    return 1;
  }
  // Dividing by the length of dir turns a distance into a line parameter: point (-5,3), dir (2,0),
  // centre (0,0), radius 5 give t0 = 2.5, h = 3, half = 4 / 2 = 2, so t = 0.5 and 4.5.
  const double half = std::sqrt(std::max(0.0, radius * radius - h * h)) / std::sqrt(dd);
  t[0] = t0 - half;
  t[1] = t0 + half;
  return 2;
}

int circleCircle(const OdGePoint2d& c1, double r1, const OdGePoint2d& c2, double r2,
                 const OdGeTol& tol, OdGePoint2d out[2]) {
  const OdGeVector2d v = c2 - c1;
  const double d = v.length();
  const double eps = tol.equalPoint();
  if (!(d > eps))
    return 0;  // concentric: no points, or the same circle (no isolated points)
  if (d > r1 + r2 + eps || d < std::fabs(r1 - r2) - eps)
    return 0;
  const OdGeVector2d u = v / d;
  if (std::fabs(d - (r1 + r2)) <= eps || std::fabs(d - std::fabs(r1 - r2)) <= eps) {
    // Touching: the point on the centre line, on the side the circles share.
    const double a = (d * d + r1 * r1 - r2 * r2) / (2.0 * d);
    // The signed a also covers inner touching: r1 = 1, r2 = 3, d = 2 give a = -1, the side away
    // from c2.
    out[0] = c1 + u * a;
    return 1;
  }
  const double a = (d * d + r1 * r1 - r2 * r2) / (2.0 * d);
  const double h = std::sqrt(std::max(0.0, r1 * r1 - a * a));
  const OdGePoint2d m = c1 + u * a;
  out[0] = m + u.perpVector() * h;
  out[1] = m - u.perpVector() * h;
  return 2;
}

bool lineLine(const OdGePoint2d& p, const OdGeVector2d& u, const OdGePoint2d& q,
              const OdGeVector2d& v, const OdGeTol& tol, double& s, double& t) {
  const double cross = u.crossProduct(v);
  const double lu = u.length(), lv = v.length();
  // Scaling by both lengths makes this a test on the sine of the angle, whatever the lengths of u
  // and v.
  if (!(lu > 0.0) || !(lv > 0.0) || std::fabs(cross) <= lu * lv * tol.equalVector())
    return false;
  const OdGeVector2d w = q - p;
  s = w.crossProduct(v) / cross;
  t = w.crossProduct(u) / cross;
  return std::isfinite(s) && std::isfinite(t);
}

}  // namespace OdGeIntersect
