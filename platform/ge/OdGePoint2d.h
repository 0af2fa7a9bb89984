/*
 * Defines a 2D position as a plain pair of doubles, kept distinct from a 2D vector: subtracting
 * two points yields a vector, and adding a vector to a point yields a point. Mutating methods
 * change the point in place and return it, so calls can be chained. Comparisons are made by
 * distance within a tolerance, not bit by bit.
 */
#pragma once
#include "platform/ge/OdGeVector2d.h"

class OdGeMatrix2d;

// A 2D position.
class OdGePoint2d {
 public:
  double x = 0.0;
  double y = 0.0;

  constexpr OdGePoint2d() = default;
  constexpr OdGePoint2d(double xx, double yy) : x(xx), y(yy) {}

  static const OdGePoint2d kOrigin;

  OdGePoint2d& set(double xx, double yy) { x = xx; y = yy; return *this; }
  // Index 0 selects x and every other index selects y, with no range check.
  double operator[](unsigned i) const { return i == 0 ? x : y; }
  double& operator[](unsigned i) { return i == 0 ? x : y; }

  OdGePoint2d operator+(const OdGeVector2d& v) const { return {x + v.x, y + v.y}; }
  OdGePoint2d operator-(const OdGeVector2d& v) const { return {x - v.x, y - v.y}; }
  OdGeVector2d operator-(const OdGePoint2d& p) const { return {x - p.x, y - p.y}; }
  OdGePoint2d& operator+=(const OdGeVector2d& v) { x += v.x; y += v.y; return *this; }
  OdGePoint2d& operator-=(const OdGeVector2d& v) { x -= v.x; y -= v.y; return *this; }
  OdGePoint2d operator*(double s) const { return {x * s, y * s}; }
  OdGePoint2d operator/(double s) const { return {x / s, y / s}; }
  OdGePoint2d& operator*=(double s) { x *= s; y *= s; return *this; }
  OdGePoint2d& operator/=(double s) { x /= s; y /= s; return *this; }

  // Uses the global tolerance, so equality is not transitive: with a tolerance of 1, x values 0
  // and 0.8 match, 0.8 and 1.6 match, but 0 and 1.6 do not. It is therefore no basis for hashing
  // or ordering.
  bool operator==(const OdGePoint2d& p) const { return isEqualTo(p); }
  bool operator!=(const OdGePoint2d& p) const { return !isEqualTo(p); }
  // Equal when no farther apart than the equal-point tolerance.
  bool isEqualTo(const OdGePoint2d& p, const OdGeTol& tol = OdGeContext::gTol) const;
  bool coincidesWith(const OdGePoint2d& p, const OdGeTol& tol = OdGeContext::gTol) const {
    return isEqualTo(p, tol);
  }
  double distanceTo(const OdGePoint2d& p) const;
  double distanceSqrdTo(const OdGePoint2d& p) const { return (*this - p).lengthSqrd(); }

  OdGeVector2d asVector() const { return {x, y}; }
  // The sum is built before it is assigned, so p may be this point.
  OdGePoint2d& setToSum(const OdGePoint2d& p, const OdGeVector2d& v) { return *this = p + v; }
  OdGePoint2d& setToProduct(const OdGeMatrix2d& m, const OdGePoint2d& p);
  OdGePoint2d& transformBy(const OdGeMatrix2d& m);
  OdGePoint2d& rotateBy(double angle, const OdGePoint2d& basePoint = kOrigin);
  OdGePoint2d& scaleBy(double factor, const OdGePoint2d& basePoint = kOrigin);
  // Mirror in the line through `linePoint` along `lineDir`.
  OdGePoint2d& mirror(const OdGePoint2d& linePoint, const OdGeVector2d& lineDir);
};

inline OdGePoint2d operator*(double s, const OdGePoint2d& p) { return p * s; }
OdGePoint2d operator*(const OdGeMatrix2d& m, const OdGePoint2d& p);
