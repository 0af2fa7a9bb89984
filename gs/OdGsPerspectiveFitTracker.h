// Finds, in one plane of a view's eye system (a across, z towards the camera), the apex of the
// narrowest wedge of half-angle tangent k that holds every point fed to it: the points that bind
// the two sides of the wedge are kept, and the apex is where the sides meet.
#pragma once

#include <cmath>
#include "platform/ge/OdGePoint2d.h"

class PerspectiveFitTracker {
 public:
  explicit PerspectiveFitTracker(double k) : m_k(k) {}

  void add(double a, double z) {
    const double s = a - m_k * z;
    const double t = -a - m_k * z;
    if (s < m_best1) {
      m_best1 = s;
      m_point1 = OdGePoint2d(a, z);
    }
    if (t < m_best2) {
      m_best2 = t;
      m_point2 = OdGePoint2d(a, z);
    }
  }

  // Where the side through point1 along (-k, -1) meets the side through point2 along (k, -1);
  // false when the sides are parallel (k zero) or no point was fed.
  bool apex(OdGePoint2d& result) const {
    if (std::fabs(m_k) <= 1e-10 || m_best1 >= 1e200 || m_best2 >= 1e200) return false;
    // point1 + u (-k, -1) = point2 + v (k, -1): the z rows give v = u + z2 - z1.
    const double u = (m_point1.x - m_point2.x - m_k * (m_point2.y - m_point1.y)) / (2.0 * m_k);
    result = OdGePoint2d(m_point1.x - u * m_k, m_point1.y - u);
    return true;
  }

 private:
  double m_k;
  double m_best1 = 1e200;
  double m_best2 = 1e200;
  OdGePoint2d m_point1;
  OdGePoint2d m_point2;
};
