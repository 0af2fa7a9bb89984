#pragma once
#include "platform/ge/OdGePoint2d.h"
#include "platform/ge/OdGeVector3d.h"

class OdGeMatrix3d;
class OdGePlane;

// A 3D position.
class OdGePoint3d {
 public:
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;

  constexpr OdGePoint3d() = default;
  constexpr OdGePoint3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}

  static const OdGePoint3d kOrigin;

  OdGePoint3d& set(double xx, double yy, double zz) { x = xx; y = yy; z = zz; return *this; }
  double operator[](unsigned i) const { return i == 0 ? x : (i == 1 ? y : z); }
  double& operator[](unsigned i) { return i == 0 ? x : (i == 1 ? y : z); }
  OdGePoint2d convert2d() const { return {x, y}; }
  // This point in the plane's 2D frame (origin and x, y axes of the plane).
  OdGePoint2d convert2d(const OdGePlane& plane) const;

  OdGePoint3d operator+(const OdGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
  OdGePoint3d operator-(const OdGeVector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
  OdGeVector3d operator-(const OdGePoint3d& p) const { return {x - p.x, y - p.y, z - p.z}; }
  OdGePoint3d& operator+=(const OdGeVector3d& v) { x += v.x; y += v.y; z += v.z; return *this; }
  OdGePoint3d& operator-=(const OdGeVector3d& v) { x -= v.x; y -= v.y; z -= v.z; return *this; }
  OdGePoint3d operator*(double s) const { return {x * s, y * s, z * s}; }
  OdGePoint3d operator/(double s) const { return {x / s, y / s, z / s}; }
  OdGePoint3d& operator*=(double s) { x *= s; y *= s; z *= s; return *this; }
  OdGePoint3d& operator/=(double s) { x /= s; y /= s; z /= s; return *this; }

  bool operator==(const OdGePoint3d& p) const { return isEqualTo(p); }
  bool operator!=(const OdGePoint3d& p) const { return !isEqualTo(p); }
  // Equal when no farther apart than the equal-point tolerance.
  bool isEqualTo(const OdGePoint3d& p, const OdGeTol& tol = OdGeContext::gTol) const;
  bool coincidesWith(const OdGePoint3d& p, const OdGeTol& tol = OdGeContext::gTol) const {
    return isEqualTo(p, tol);
  }
  double distanceTo(const OdGePoint3d& p) const;
  double distanceSqrdTo(const OdGePoint3d& p) const { return (*this - p).lengthSqrd(); }

  OdGeVector3d asVector() const { return {x, y, z}; }
  OdGePoint3d& setToSum(const OdGePoint3d& p, const OdGeVector3d& v) { return *this = p + v; }

  // Full homogeneous transform: when the matrix has a projective bottom row the result is
  // divided by w (left undivided when w is 0, so no infinity escapes).
  OdGePoint3d& transformBy(const OdGeMatrix3d& m);
  OdGePoint3d& applyMatrix(const OdGeMatrix3d& m) { return transformBy(m); }
  OdGePoint3d& setToProduct(const OdGeMatrix3d& m, const OdGePoint3d& p);
  // Affine transform: the upper 3×4 of the matrix only, never a division.
  OdGePoint3d& transformByAffine(const OdGeMatrix3d& m);

  OdGePoint3d& rotateBy(double angle, const OdGeVector3d& axis, const OdGePoint3d& basePoint = kOrigin);
  OdGePoint3d& scaleBy(double factor, const OdGePoint3d& basePoint = kOrigin);
  OdGePoint3d& mirror(const OdGePlane& plane);

  // Foot of the perpendicular from this point on the plane.
  OdGePoint3d orthoProject(const OdGePlane& plane) const;
  // Projection onto the plane along `direction`; this point when the direction lies in the plane.
  OdGePoint3d project(const OdGePlane& plane, const OdGeVector3d& direction) const;
};

inline OdGePoint3d operator*(double s, const OdGePoint3d& p) { return p * s; }
OdGePoint3d operator*(const OdGeMatrix3d& m, const OdGePoint3d& p);
