/*
 * Finds the stretch of a line or an arc that a text's box covers, so that the caller can leave it
 * out. Both functions get the box's second axis by a quarter turn of its direction, which
 * therefore has to be a unit vector. Neither keeps state, and the reference arguments may already
 * be overwritten when the result is false.
 */
#include "dimrecompute/OdDimTextClearance.h"
#include <algorithm>
#include <cmath>
#include "platform/ge/OdGe.h"

bool odDimSegmentInsideText(const OdGePoint3d& p, const OdGePoint3d& q,
                            const OdDimTextClearance& box, double& t0, double& t1) {
  if (box.isEmpty()) return false;
  const OdGeVector3d x = box.direction;
  const OdGeVector3d y(-x.y, x.x, 0.0);
  const OdGeVector3d dp = p - box.center, d = q - p;
  // Liang-Barsky against the box in its own axes.
  const double start[2] = {dp.dotProduct(x), dp.dotProduct(y)};
  const double delta[2] = {d.dotProduct(x), d.dotProduct(y)};
  const double half[2] = {box.halfWidth, box.halfHeight};
  t0 = 0.0;
  t1 = 1.0;
  // Each axis narrows t0 to t1. For half sizes 2 and 1 about the origin, the segment (-4, 0) to
  // (4, 0) gives 0.25 and 0.75 on x; on y it stands still inside the box, so 0.25 to 0.75 remains.
  for (int axis = 0; axis < 2; ++axis) {
    if (std::fabs(delta[axis]) <= 1e-300) {
      if (std::fabs(start[axis]) > half[axis]) return false;
      continue;
    }
    double a = (-half[axis] - start[axis]) / delta[axis],
           b = (half[axis] - start[axis]) / delta[axis];
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
    // A segment that merely touches a corner ends with equal values and counts as outside.
    if (t0 >= t1) return false;
  }
  return true;
}

bool odDimArcCrossingsOfText(const OdGePoint3d& center, double radius, double start, double end,
                             const OdDimTextClearance& box, double& gapStart, double& gapEnd) {
  if (box.isEmpty() || radius <= 1e-10) return false;
  const OdGeVector3d x = box.direction;
  const OdGeVector3d y(-x.y, x.x, 0.0);
  const OdGePoint3d corners[4] = {box.center - x * box.halfWidth - y * box.halfHeight,
                                  box.center + x * box.halfWidth - y * box.halfHeight,
                                  box.center + x * box.halfWidth + y * box.halfHeight,
                                  box.center - x * box.halfWidth + y * box.halfHeight};
  // The box's middle as an angle on the arc.
  double middle = std::atan2(box.center.y - center.y, box.center.x - center.x);
  while (middle < start) middle += Oda2PI;
  while (middle > start + Oda2PI) middle -= Oda2PI;
  double below = -1e300, above = 1e300;
  for (int i = 0; i < 4; ++i) {
    const OdGePoint3d& p = corners[i];
    const OdGeVector3d d = corners[(i + 1) % 4] - p;
    const OdGeVector3d f = p - center;
    const double qa = d.dotProduct(d), qb = 2.0 * f.dotProduct(d),
                 qc = f.dotProduct(f) - radius * radius;
    const double discriminant = qb * qb - 4.0 * qa * qc;
    if (qa <= 1e-300 || discriminant < 0.0) continue;
    for (double sign : {-1.0, 1.0}) {
      const double t = (-qb + sign * std::sqrt(discriminant)) / (2.0 * qa);
      if (t < -1e-12 || t > 1.0 + 1e-12) continue;
      const OdGePoint3d hit = p + d * t;
      // Brought within half a turn of the middle, so that a plain comparison tells which side the
      // hit is on.
      double angle = std::atan2(hit.y - center.y, hit.x - center.x);
      while (angle < middle - OdaPI) angle += Oda2PI;
      while (angle > middle + OdaPI) angle -= Oda2PI;
      if (angle <= middle) below = std::max(below, angle);
      if (angle >= middle) above = std::min(above, angle);
    }
  }
  // A side without a hit still has its start value, as when the circle misses the box.
  if (below < -1e299 || above > 1e299) return false;
  gapStart = below;
  gapEnd = above;
  // A gap that reaches past either end of the arc gives false, though both angles are set.
  return gapStart > start && gapEnd < end;
}
