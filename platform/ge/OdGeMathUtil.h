#pragma once
// Fast Euclidean norms that stay exact at the extremes: the plain square root of the sum of
// squares, with the overflow- and underflow-safe hypot only when that sum leaves the normal range.
#include <cmath>
#include "platform/ge/OdGe.h"

namespace OdGeMath {

inline double norm2(double x, double y) {
  const double s = x * x + y * y;
  if (s < 1e300 && s > 1e-290) return std::sqrt(s);
  return std::hypot(x, y);
}

inline double norm3(double x, double y, double z) {
  const double s = x * x + y * y + z * z;
  if (s < 1e300 && s > 1e-290) return std::sqrt(s);
  return std::hypot(x, y, z);
}

// Whether a value is zero within the geometry library's default tolerance.
inline bool isNegligible(double value) { return std::fabs(value) <= OdGeDefaultTol; }

// Whether every coordinate of a point or vector (anything with x, y and z) is finite.
template <class Xyz>
bool allFinite(const Xyz& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace OdGeMath
