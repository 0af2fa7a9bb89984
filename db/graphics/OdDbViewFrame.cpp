/*
 * Derives the twist of a view from its direction and X axis, and decides whether a transformed
 * bound block may become a box again. Both rest on unit vectors compared within one small
 * tolerance.
 */
#include "db/graphics/OdDbViewFrame.h"
#include <cmath>

namespace {
constexpr double kAxisTolerance = 1e-10;

OdGeVector3d unitDirection(const OdGeVector3d& direction) {
  const double length = direction.length();
  return length > 0.0 ? direction / length : OdGeVector3d::kZAxis;
}

// The X axis of the arbitrary-axis frame of the unit vector n.
OdGeVector3d arbitraryXAxis(const OdGeVector3d& n) {
  // Near the Z axis, a cross product with Z would shrink towards zero and give no usable
  // direction, so Y serves as the reference there.
  const OdGeVector3d reference = (std::fabs(n.x) < 1.0 / 64.0 && std::fabs(n.y) < 1.0 / 64.0)
                                     ? OdGeVector3d::kYAxis
                                     : OdGeVector3d::kZAxis;
  return reference.crossProduct(n).normal();
}

bool liesAlongAnAxis(const OdGeVector3d& edge) {
  const double length = edge.length();
  // An edge with no length, as in a flat block, counts as aligned and is never divided by its
  // length.
  if (length < kAxisTolerance) return true;
  const OdGeVector3d unit = edge / length;
  // Parallel in either sense: the off-axis components vanish.
  return (std::fabs(unit.y) < kAxisTolerance && std::fabs(unit.z) < kAxisTolerance) ||
         (std::fabs(unit.x) < kAxisTolerance && std::fabs(unit.z) < kAxisTolerance) ||
         (std::fabs(unit.x) < kAxisTolerance && std::fabs(unit.y) < kAxisTolerance);
}
}  // namespace

double odViewTwistFor(const OdGeVector3d& direction, const OdGeVector3d& xAxis) {
  const OdGeVector3d n = unitDirection(direction);
  const OdGeVector3d reference = arbitraryXAxis(n);
  const double angle = xAxis.angleTo(reference);
  // angleTo() gives 0..π without a sense, so the cross product supplies the sign. For direction Z
  // and xAxis Y the reference is X, the product points along -Z, and 90 degrees becomes 270.
  return xAxis.crossProduct(reference).dotProduct(n) < -kAxisTolerance ? 2.0 * M_PI - angle : angle;
}

bool odTransformExtentsPoints(OdGeBoundBlock3d& block, const OdGeVector3d& edge1,
                              const OdGeVector3d& edge2, const OdGeVector3d& edge3) {
  if (!liesAlongAnAxis(edge1) || !liesAlongAnAxis(edge2) || !liesAlongAnAxis(edge3)) return false;
  block.setToBox(true);
  return true;
}

bool odRealignBoundBlock(OdGeBoundBlock3d& block) {
  OdGePoint3d base;
  OdGeVector3d edge1, edge2, edge3;
  block.get(base, edge1, edge2, edge3);
  return odTransformExtentsPoints(block, edge1, edge2, edge3);
}
