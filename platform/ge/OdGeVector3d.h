#pragma once
#include "platform/ge/OdGeGbl.h"
#include "platform/ge/OdGeVector2d.h"

class OdGeMatrix3d;
class OdGePlane;

// A 3D direction and magnitude.
class OdGeVector3d {
 public:
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;

  constexpr OdGeVector3d() = default;
  constexpr OdGeVector3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}

  static const OdGeVector3d kIdentity;  // the zero vector
  static const OdGeVector3d kXAxis;
  static const OdGeVector3d kYAxis;
  static const OdGeVector3d kZAxis;

  OdGeVector3d& set(double xx, double yy, double zz) { x = xx; y = yy; z = zz; return *this; }
  double operator[](unsigned i) const { return i == 0 ? x : (i == 1 ? y : z); }
  double& operator[](unsigned i) { return i == 0 ? x : (i == 1 ? y : z); }
  OdGeVector2d convert2d() const { return {x, y}; }

  OdGeVector3d operator+(const OdGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
  OdGeVector3d operator-(const OdGeVector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
  OdGeVector3d operator-() const { return {-x, -y, -z}; }
  OdGeVector3d operator*(double s) const { return {x * s, y * s, z * s}; }
  OdGeVector3d operator/(double s) const { return {x / s, y / s, z / s}; }
  OdGeVector3d& operator+=(const OdGeVector3d& v) { x += v.x; y += v.y; z += v.z; return *this; }
  OdGeVector3d& operator-=(const OdGeVector3d& v) { x -= v.x; y -= v.y; z -= v.z; return *this; }
  OdGeVector3d& operator*=(double s) { x *= s; y *= s; z *= s; return *this; }
  OdGeVector3d& operator/=(double s) { x /= s; y /= s; z /= s; return *this; }
  OdGeVector3d& negate() { x = -x; y = -y; z = -z; return *this; }

  bool operator==(const OdGeVector3d& v) const { return isEqualTo(v); }
  bool operator!=(const OdGeVector3d& v) const { return !isEqualTo(v); }
  // Equal when the difference is no longer than the equal-vector tolerance.
  bool isEqualTo(const OdGeVector3d& v, const OdGeTol& tol = OdGeContext::gTol) const;

  double dotProduct(const OdGeVector3d& v) const { return x * v.x + y * v.y + z * v.z; }
  OdGeVector3d crossProduct(const OdGeVector3d& v) const {
    return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x};
  }
  double length() const;
  double lengthSqrd() const { return x * x + y * y + z * z; }
  // Scales to the given length; a zero vector stays zero.
  OdGeVector3d& setLength(double newLength);
  // Index (0, 1, 2) of the coordinate with the largest magnitude.
  unsigned largestElement() const;

  // Unit vector in the same direction; throws OdError(eInvalidInput) for a zero-length vector.
  OdGeVector3d normal(const OdGeTol& tol = OdGeContext::gTol) const;
  OdGeVector3d& normalize(const OdGeTol& tol = OdGeContext::gTol);
  // Non-throwing form: leaves a zero-length vector unchanged and reports k0This.
  OdGeVector3d& normalize(const OdGeTol& tol, OdGe::ErrorCondition& flag);
  // Makes the vector unit length and returns its former length (0, unchanged, for a zero vector).
  double normalizeGetLength(double tol = 1e-300);

  // Unsigned angle between the vectors, in [0, π]; 0 when either is zero.
  double angleTo(const OdGeVector3d& v) const;
  // Angle from this to v measured counter-clockwise about `reference`, in [0, 2π).
  double angleTo(const OdGeVector3d& v, const OdGeVector3d& reference) const;
  // Rotation about `axis` by `angle` (right-hand rule). A zero axis leaves the vector alone.
  OdGeVector3d& rotateBy(double angle, const OdGeVector3d& axis);
  // Mirror in the plane through the origin with normal `planeNormal`.
  OdGeVector3d& mirror(const OdGeVector3d& planeNormal);

  // A unit vector perpendicular to this one: the x axis of the arbitrary-axis frame whose
  // z axis is this vector. The zero vector gives the zero vector.
  OdGeVector3d perpVector() const;
  OdGeVector3d anyPerpendicular() const { return perpVector(); }

  // The component of this vector that lies in the plane of the given normal.
  OdGeVector3d orthoProject(const OdGeVector3d& planeNormal) const;
  OdGeVector3d orthoProject(const OdGeVector3d& planeNormal, OdGe::ErrorCondition& flag) const;
  // Projection onto the plane of `planeNormal` along `projectDirection`; the vector is returned
  // unchanged (flag kPerpendicularArg1Arg2) when the direction lies in the plane.
  OdGeVector3d project(const OdGeVector3d& planeNormal, const OdGeVector3d& projectDirection) const;
  OdGeVector3d project(const OdGeVector3d& planeNormal, const OdGeVector3d& projectDirection,
                       OdGe::ErrorCondition& flag) const;
  // This vector expressed in the plane's 2D frame (its x and y axes).
  OdGeVector2d convert2d(const OdGePlane& plane) const;

  // Transforms by the 3×3 linear part of the matrix (a direction has no position).
  OdGeVector3d& transformBy(const OdGeMatrix3d& m);
  OdGeVector3d& applyMatrix(const OdGeMatrix3d& m) { return transformBy(m); }
  OdGeVector3d& setToProduct(const OdGeMatrix3d& m, const OdGeVector3d& v);
  OdGeVector3d& setToSum(const OdGeVector3d& a, const OdGeVector3d& b) { return *this = a + b; }

  bool isZeroLength(const OdGeTol& tol = OdGeContext::gTol) const;
  bool isUnitLength(const OdGeTol& tol = OdGeContext::gTol) const;
  bool isParallelTo(const OdGeVector3d& v, const OdGeTol& tol = OdGeContext::gTol) const;
  bool isCodirectionalTo(const OdGeVector3d& v, const OdGeTol& tol = OdGeContext::gTol) const;
  bool isPerpendicularTo(const OdGeVector3d& v, const OdGeTol& tol = OdGeContext::gTol) const;
};

inline OdGeVector3d operator*(double s, const OdGeVector3d& v) { return v * s; }
OdGeVector3d operator*(const OdGeMatrix3d& m, const OdGeVector3d& v);
