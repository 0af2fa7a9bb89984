#pragma once
// The largest scale a transform gives any of its three axes: how much a length in model space
// can grow, which bounds how finely a curve must be cut to stay within a deviation.
#include <algorithm>
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/ge/OdGeVector3d.h"

inline double odGiLargestAxisScale(const OdGeMatrix3d& m) {
  double best = 0.0;
  for (int c = 0; c < 3; ++c) {
    const OdGeVector3d axis(m(0, c), m(1, c), m(2, c));
    best = std::max(best, axis.length());
  }
  return best;
}
