#include "dimrecompute/OdDimTextClearance.h"
#include <algorithm>
#include <cmath>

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
    if (t0 >= t1) return false;
  }
  return true;
}

double odDimTextHalfAngleOnArc(const OdGePoint3d& center, double radius,
                               const OdDimTextClearance& box) {
  if (box.isEmpty() || radius <= 1e-10) return 0.0;
  const OdGeVector3d radial = box.center - center;
  const double length = radial.length();
  OdGeVector3d tangent = length > 1e-300 ? OdGeVector3d(-radial.y / length, radial.x / length, 0.0)
                                         : OdGeVector3d::kXAxis;
  const OdGeVector3d y(-box.direction.y, box.direction.x, 0.0);
  const double along = std::fabs(box.direction.dotProduct(tangent)) * box.halfWidth +
                       std::fabs(y.dotProduct(tangent)) * box.halfHeight;
  return std::asin(std::min(1.0, along / radius));
}
