#pragma once
// Small numeric helpers the graphics system's views, properties and culling share.
#include <cmath>
#include "platform/ge/OdGe.h"
#include "platform/ge/OdGeVector3d.h"

// Whether two settings are the same within the geometry library's default tolerance.
inline bool odGsNear(double a, double b) { return std::fabs(a - b) <= OdGeDefaultTol; }

// The vector scaled to unit length; a vector too short to scale stays as it is.
inline OdGeVector3d odGsUnit(OdGeVector3d v) {
  v.normalizeGetLength(1e-300);
  return v;
}
