#pragma once
#include "platform/ge/OdGeGbl.h"

class OdGeMatrix2d;

// A 2D direction and magnitude.
class OdGeVector2d {
 public:
  double x = 0.0;
  double y = 0.0;

  constexpr OdGeVector2d() = default;
  constexpr OdGeVector2d(double xx, double yy) : x(xx), y(yy) {}

  static const OdGeVector2d kIdentity;  // the zero vector
  static const OdGeVector2d kXAxis;
  static const OdGeVector2d kYAxis;

  OdGeVector2d& set(double xx, double yy) { x = xx; y = yy; return *this; }
  double operator[](unsigned i) const { return i == 0 ? x : y; }
  double& operator[](unsigned i) { return i == 0 ? x : y; }

  OdGeVector2d operator+(const OdGeVector2d& v) const { return {x + v.x, y + v.y}; }
  OdGeVector2d operator-(const OdGeVector2d& v) const { return {x - v.x, y - v.y}; }
  OdGeVector2d operator-() const { return {-x, -y}; }
  OdGeVector2d operator*(double s) const { return {x * s, y * s}; }
  OdGeVector2d operator/(double s) const { return {x / s, y / s}; }
  OdGeVector2d& operator+=(const OdGeVector2d& v) { x += v.x; y += v.y; return *this; }
  OdGeVector2d& operator-=(const OdGeVector2d& v) { x -= v.x; y -= v.y; return *this; }
  OdGeVector2d& operator*=(double s) { x *= s; y *= s; return *this; }
  OdGeVector2d& operator/=(double s) { x /= s; y /= s; return *this; }
  OdGeVector2d& negate() { x = -x; y = -y; return *this; }

  bool operator==(const OdGeVector2d& v) const { return isEqualTo(v); }
  bool operator!=(const OdGeVector2d& v) const { return !isEqualTo(v); }
  // Equal when the difference is no longer than the equal-vector tolerance.
  bool isEqualTo(const OdGeVector2d& v, const OdGeTol& tol = OdGeContext::gTol) const;

  double dotProduct(const OdGeVector2d& v) const { return x * v.x + y * v.y; }
  // The z of the 3D cross product: positive when v lies counter-clockwise of this.
  double crossProduct(const OdGeVector2d& v) const { return x * v.y - y * v.x; }
  double length() const;
  double lengthSqrd() const { return x * x + y * y; }
  // Scales to the given length; a zero vector stays zero.
  OdGeVector2d& setLength(double newLength) {
    if (normalizeGetLength() != 0.0) *this *= newLength;
    return *this;
  }

  // Unit vector in the same direction; throws OdError(eInvalidInput) for a zero-length vector.
  OdGeVector2d normal(const OdGeTol& tol = OdGeContext::gTol) const;
  OdGeVector2d& normalize(const OdGeTol& tol = OdGeContext::gTol);
  // Non-throwing form: leaves a zero-length vector unchanged and reports k0This.
  OdGeVector2d& normalize(const OdGeTol& tol, OdGe::ErrorCondition& flag);
  // Makes the vector unit length and returns its former length (0, unchanged, for a zero vector).
  double normalizeGetLength(double tol = 1e-300);

  // Polar angle from the x axis, in [0, 2π); 0 for the zero vector.
  double angle() const;
  // Unsigned angle between the vectors, in [0, π].
  double angleTo(const OdGeVector2d& v) const;
  // Counter-clockwise angle from this to v, in [0, 2π).
  double angleToCCW(const OdGeVector2d& v) const;

  // This rotated by +90°.
  OdGeVector2d perpVector() const { return {-y, x}; }
  OdGeVector2d& rotateBy(double angle);
  // Mirror in the line through the origin along `line`.
  OdGeVector2d& mirror(const OdGeVector2d& line);
  OdGeVector2d& transformBy(const OdGeMatrix2d& m);
  OdGeVector2d& setToProduct(const OdGeMatrix2d& m, const OdGeVector2d& v);
  OdGeVector2d& setToSum(const OdGeVector2d& a, const OdGeVector2d& b) { return *this = a + b; }

  bool isZeroLength(const OdGeTol& tol = OdGeContext::gTol) const;
  bool isUnitLength(const OdGeTol& tol = OdGeContext::gTol) const;
  bool isParallelTo(const OdGeVector2d& v, const OdGeTol& tol = OdGeContext::gTol) const;
  bool isCodirectionalTo(const OdGeVector2d& v, const OdGeTol& tol = OdGeContext::gTol) const;
  bool isPerpendicularTo(const OdGeVector2d& v, const OdGeTol& tol = OdGeContext::gTol) const;
};

inline OdGeVector2d operator*(double s, const OdGeVector2d& v) { return v * s; }
OdGeVector2d operator*(const OdGeMatrix2d& m, const OdGeVector2d& v);
