/*
 * Reduces each move, turn, scaling and mirroring to a matrix passed to the virtual transformBy. A
 * derived class therefore gets these operations by writing that one method, and they cannot drift
 * apart from it.
 */
#include "platform/ge/OdGeEntity2d.h"
#include "platform/ge/OdGeEntity3d.h"
#include "platform/ge/OdGePlane.h"

OdGeEntity3d& OdGeEntity3d::translateBy(const OdGeVector3d& v) {
  return transformBy(OdGeMatrix3d::translation(v));
}

OdGeEntity3d& OdGeEntity3d::rotateBy(double angle, const OdGeVector3d& axis,
                                     const OdGePoint3d& basePoint) {
  return transformBy(OdGeMatrix3d::rotation(angle, axis, basePoint));
}

OdGeEntity3d& OdGeEntity3d::scaleBy(double factor, const OdGePoint3d& basePoint) {
  return transformBy(OdGeMatrix3d::scaling(factor, basePoint));
}

// Goes through transformBy like the others, so an override must cope with matrices that reverse
// handedness.
OdGeEntity3d& OdGeEntity3d::mirror(const OdGePlane& plane) {
  return transformBy(OdGeMatrix3d::mirroring(plane));
}

OdGeEntity2d& OdGeEntity2d::translateBy(const OdGeVector2d& v) {
  return transformBy(OdGeMatrix2d::translation(v));
}

OdGeEntity2d& OdGeEntity2d::rotateBy(double angle, const OdGePoint2d& basePoint) {
  return transformBy(OdGeMatrix2d::rotation(angle, basePoint));
}

OdGeEntity2d& OdGeEntity2d::scaleBy(double factor, const OdGePoint2d& basePoint) {
  return transformBy(OdGeMatrix2d::scaling(factor, basePoint));
}
