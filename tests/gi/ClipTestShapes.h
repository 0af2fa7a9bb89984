// Small shapes and measures shared by the clip polygon tests.
#pragma once

#include <cmath>
#include <vector>
#include "gi/clipengine/ClipLoop.h"

namespace clip_test {

inline std::vector<OdGePoint3d> square(double x0, double y0, double x1, double y1, double z = 0) {
  return {{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}};
}

inline ExClip::ClipLoop loopOf(const std::vector<OdGePoint3d>& points, bool hole = false) {
  ExClip::ClipLoop l;
  l.vertices = points;
  l.setHole(hole);
  return l;
}

// Outer loops count positive, holes negative, whichever way they run.
inline double area(const ExClip::ClipLoopList& loops) {
  double a = 0;
  for (const ExClip::ClipLoop& l : loops) a += std::fabs(l.signedArea2d()) * (l.isHole() ? -1 : 1);
  return a;
}

}  // namespace clip_test
