// Small shapes, clip polygons and measures shared by the clip polygon tests.
#pragma once

#include <gtest/gtest.h>
#include <cmath>
#include <memory>
#include <vector>
#include "gi/clipengine/ClipLoop.h"
#include "gi/clipengine/ClipSpace.h"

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

// A clip polygon of the contours (in the xy plane; sense 1 keeps the outside), appended to the
// space.
inline std::shared_ptr<ExClip::ClipPoly> polyOf(ExClip::ClipSpace& space,
                                                std::vector<std::vector<OdGePoint3d>> contours,
                                                std::vector<int> senses = {}) {
  auto poly = space.createPoly();
  for (std::size_t i = 0; i < contours.size(); ++i)
    EXPECT_TRUE(poly->addContour({contours[i].data(), contours[i].size(), OdGeVector3d(0, 0, 1)},
                                 i < senses.size() ? senses[i] : 0));
  space.appendShape(poly);
  return poly;
}

// Outer loops count positive, holes negative, whichever way they run.
inline double area(const ExClip::ClipLoopList& loops) {
  double a = 0;
  for (const ExClip::ClipLoop& l : loops) a += std::fabs(l.signedArea2d()) * (l.isHole() ? -1 : 1);
  return a;
}

}  // namespace clip_test
