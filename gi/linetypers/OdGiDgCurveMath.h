// Small curve measures the symbol linetyper's parts share.
#pragma once

#include <algorithm>
#include "platform/ge/OdGeCurve3d.h"
#include "platform/ge/OdGeMatrix3d.h"

inline OdGeVector3d odGiDgDerivativeAt(const OdGeCurve3d& curve, double param) {
  OdGeVector3dArray d;
  curve.evalPoint(param, 1, d);
  return d.empty() ? OdGeVector3d() : d[0];
}

// The unit vector along v, or zero for a vector of no length.
inline OdGeVector3d odGiDgUnit(const OdGeVector3d& v) {
  const double length = v.length();
  return length > 1e-10 ? v / length : OdGeVector3d();
}

// The longest of a transform's three axes: the scale it applies to lengths at most.
inline double odGiDgLargestAxis(const OdGeMatrix3d& m) {
  double best = 0.0;
  for (int c = 0; c < 3; ++c)
    best = std::max(best, OdGeVector3d(m(0, c), m(1, c), m(2, c)).length());
  return best;
}
