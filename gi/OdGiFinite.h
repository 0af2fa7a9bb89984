// Whether coordinates are finite. Drawings come from strangers: a NaN or infinite coordinate
// must never reach a box (it would swallow every other point) or a device (it would be turned
// into pixels).
#pragma once

#include <cmath>
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"

inline bool odGiIsFinite(const OdGePoint3d& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}
inline bool odGiIsFinite(const OdGeVector3d& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
inline bool odGiAllFinite(long long count, const OdGePoint3d* points) {
  for (long long i = 0; i < count; ++i)
    if (!odGiIsFinite(points[i])) return false;
  return true;
}
