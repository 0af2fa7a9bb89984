#include "platform/ge/OdGePoint3d.h"

#include <cmath>

#include "platform/ge/OdGeMathUtil.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/ge/OdGePlane.h"

constinit const OdGePoint3d OdGePoint3d::kOrigin(0.0, 0.0, 0.0);

bool OdGePoint3d::isEqualTo(const OdGePoint3d& p, const OdGeTol& tol) const {
  return distanceTo(p) <= tol.equalPoint();
}

double OdGePoint3d::distanceTo(const OdGePoint3d& p) const { return OdGeMath::norm3(x - p.x, y - p.y, z - p.z); }

// Takes the offset from the plane's origin and measures it along the two frame axes; the part
// along the normal drops out. On the world XY plane (2, 3, 5) becomes (2, 3).
OdGePoint2d OdGePoint3d::convert2d(const OdGePlane& plane) const {
  OdGePoint3d o;
  OdGeVector3d xAxis, yAxis;
  plane.getCoordSystem(o, xAxis, yAxis);
  const OdGeVector3d v = *this - o;
  return {v.dotProduct(xAxis), v.dotProduct(yAxis)};
}

OdGePoint3d& OdGePoint3d::setToProduct(const OdGeMatrix3d& m, const OdGePoint3d& p) {
  const double px = p.x, py = p.y, pz = p.z;
  double rx = m.entry[0][0] * px + m.entry[0][1] * py + m.entry[0][2] * pz + m.entry[0][3];
  double ry = m.entry[1][0] * px + m.entry[1][1] * py + m.entry[1][2] * pz + m.entry[1][3];
  double rz = m.entry[2][0] * px + m.entry[2][1] * py + m.entry[2][2] * pz + m.entry[2][3];
  // Tests the whole bottom row rather than w, so an affine matrix skips both the extra product and
  // the division.
  if (m.entry[3][0] != 0.0 || m.entry[3][1] != 0.0 || m.entry[3][2] != 0.0 || m.entry[3][3] != 1.0) {
    const double w = m.entry[3][0] * px + m.entry[3][1] * py + m.entry[3][2] * pz + m.entry[3][3];
    if (w != 0.0) {
      rx /= w;
      ry /= w;
      rz /= w;
    }
  }
  return set(rx, ry, rz);
}

OdGePoint3d& OdGePoint3d::transformBy(const OdGeMatrix3d& m) { return setToProduct(m, *this); }

OdGePoint3d operator*(const OdGeMatrix3d& m, const OdGePoint3d& p) {
  OdGePoint3d r;
  return r.setToProduct(m, p);
}

// Gives the same result as transformBy when the bottom row is (0, 0, 0, 1); any other bottom row
// is ignored here.
OdGePoint3d& OdGePoint3d::transformByAffine(const OdGeMatrix3d& m) {
  const double px = x, py = y, pz = z;
  return set(m.entry[0][0] * px + m.entry[0][1] * py + m.entry[0][2] * pz + m.entry[0][3],
             m.entry[1][0] * px + m.entry[1][1] * py + m.entry[1][2] * pz + m.entry[1][3],
             m.entry[2][0] * px + m.entry[2][1] * py + m.entry[2][2] * pz + m.entry[2][3]);
}

OdGePoint3d& OdGePoint3d::rotateBy(double angle, const OdGeVector3d& axis, const OdGePoint3d& basePoint) {
  OdGeVector3d v = *this - basePoint;
  v.rotateBy(angle, axis);
  return *this = basePoint + v;
}

OdGePoint3d& OdGePoint3d::scaleBy(double factor, const OdGePoint3d& basePoint) {
  return *this = basePoint + (*this - basePoint) * factor;
}

// Moves the point back along the unit normal by twice its signed distance: a point 3 above the
// plane moves 6 and ends 3 below it. A point on the plane stays put.
OdGePoint3d& OdGePoint3d::mirror(const OdGePlane& plane) {
  return *this -= plane.normal() * (2.0 * plane.signedDistanceTo(*this));
}

OdGePoint3d OdGePoint3d::orthoProject(const OdGePlane& plane) const { return plane.closestPointTo(*this); }

OdGePoint3d OdGePoint3d::project(const OdGePlane& plane, const OdGeVector3d& direction) const {
  OdGePoint3d r;
  // The returned flag is dropped because the plane sets r to this point when it fails, so a caller
  // cannot tell that case from a point already on the plane.
  plane.project(*this, direction, r);
  return r;
}
