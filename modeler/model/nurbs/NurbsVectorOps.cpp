/*
 * Supplies the vector splits, perpendiculars and frames the NURBS builders need; the frame
 * function falls back on the perpendicular one when its x gives no direction.
 */
#include "modeler/model/nurbs/NurbsVectorOps.h"
#include <cmath>

namespace ACIS {

void perpendicularComponent(const OdGeVector3d& a, const OdGeVector3d& b, OdGeVector3d& along,
                            OdGeVector3d& across) {
  along = a * a.dotProduct(b);
  across = b - along;
}

// The result is not normalized. For (3, 1, 2) the y component is smallest, giving (2, 0, -3),
// whose dot product with the input is 6 - 6 = 0.
OdGeVector3d anyPerpendicular(const OdGeVector3d& v) {
  const double ax = std::fabs(v.x), ay = std::fabs(v.y), az = std::fabs(v.z);
  enum { kX, kY, kZ } smallest;
  if (ax >= ay)
    smallest = ay > az ? kZ : kY;
  else
    smallest = ax > az ? kZ : kX;
  switch (smallest) {
    case kX:
      return ay <= az ? OdGeVector3d(0.0, -v.z, v.y) : OdGeVector3d(0.0, v.z, -v.y);
    case kY:
      return (ax > az || ax < 1e-6) ? OdGeVector3d(v.z, 0.0, -v.x) : OdGeVector3d(-v.z, 0.0, v.x);
    case kZ:
    default:
      return ax > ay ? OdGeVector3d(v.y, -v.x, 0.0) : OdGeVector3d(-v.y, v.x, 0.0);
  }
}

void orthonormalFrame(OdGeVector3d& x, OdGeVector3d& y, OdGeVector3d& z) {
  const double zLength = z.length();
  if (zLength == 0.0) {
    x = OdGeVector3d::kXAxis;
    y = OdGeVector3d::kYAxis;
    z = OdGeVector3d::kZAxis;
    return;
  }
  z /= zLength;
  // Needs the unit z made above. An x parallel to z vanishes here and is replaced on the next line
  // before the division by its length.
  if (x.length() != 0.0) x -= z * z.dotProduct(x);
  if (x.length() == 0.0) x = anyPerpendicular(z);
  x /= x.length();
  y = z.crossProduct(x);
  const double yLength = y.length();
  if (yLength != 0.0) y /= yLength;
}

}  // namespace ACIS
