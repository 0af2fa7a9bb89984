#pragma once
// Vector helpers of the NURBS builders: splitting a vector along an axis, a perpendicular
// to any vector, and completing a right-handed orthonormal frame.
#include "platform/ge/OdGeVector3d.h"

namespace ACIS {

// along = a·(a·b) for the unit axis a; across = b - along.
void perpendicularComponent(const OdGeVector3d& a, const OdGeVector3d& b, OdGeVector3d& along,
                            OdGeVector3d& across);
// A vector perpendicular to v: its smallest component set to 0, the other two swapped with
// one sign changed.
OdGeVector3d anyPerpendicular(const OdGeVector3d& v);
// Makes z unit, x unit and perpendicular to it, and y = z × x. A zero z gives the world axes.
void orthonormalFrame(OdGeVector3d& x, OdGeVector3d& y, OdGeVector3d& z);

}  // namespace ACIS
