/*
 * Holds a transform of the plane as a bare array of nine doubles and offers element access,
 * comparison, products, inversion and setters for common motions. Small queries are answered
 * inline from that array; det2x2(), which looks at the linear part alone, also decides
 * isMirrored(). The array is the sole state and nothing is cached, so a direct write to an element
 * shows in the next query.
 */
#pragma once
#include "platform/ge/OdGePoint2d.h"
#include "platform/ge/OdGeVector2d.h"

// A 3×3 transform of the plane acting on column vectors: p' = M·p. Row-major entry[row][col];
// the translation is the third column.
class OdGeMatrix2d {
 public:
  // Public and unchecked: code that writes here must itself keep the bottom row at (0, 0, 1) if
  // the transform is to stay affine.
  double entry[3][3];

  // Identity (constexpr: kIdentity is ready before other files' static objects).
  constexpr OdGeMatrix2d() : entry{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}} {}
  static const OdGeMatrix2d kIdentity;

  // Yields a pointer to the row, so m[1][2] reads the y translation. Neither index is
  // range-checked; both must be below 3.
  const double* operator[](unsigned row) const { return entry[row]; }
  double* operator[](unsigned row) { return entry[row]; }
  double operator()(unsigned row, unsigned column) const { return entry[row][column]; }
  double& operator()(unsigned row, unsigned column) { return entry[row][column]; }

  OdGeMatrix2d& setToIdentity();
  bool isIdentity(const OdGeTol& tol = OdGeContext::gTol) const;
  bool isEqualTo(const OdGeMatrix2d& m, const OdGeTol& tol = OdGeContext::gTol) const;
  // Equality within gTol, not bit for bit, so it is not transitive: a == b and b == c do not
  // guarantee a == c.
  bool operator==(const OdGeMatrix2d& m) const { return isEqualTo(m); }
  bool operator!=(const OdGeMatrix2d& m) const { return !isEqualTo(m); }

  OdGeMatrix2d operator*(const OdGeMatrix2d& m) const;
  OdGeMatrix2d& operator*=(const OdGeMatrix2d& m);
  OdGeMatrix2d& preMultBy(const OdGeMatrix2d& left);
  OdGeMatrix2d& postMultBy(const OdGeMatrix2d& right);
  OdGeMatrix2d& setToProduct(const OdGeMatrix2d& a, const OdGeMatrix2d& b);

  // Inverse; throws OdError(eDegenerateGeometry) when the matrix is singular.
  OdGeMatrix2d inverse() const;
  OdGeMatrix2d& invert();
  bool inverse(OdGeMatrix2d& result, double tol) const;
  bool isSingular(const OdGeTol& tol = OdGeContext::gTol) const;
  OdGeMatrix2d& transposeIt();
  OdGeMatrix2d transpose() const;
  double det() const;
  double det2x2() const { return entry[0][0] * entry[1][1] - entry[0][1] * entry[1][0]; }

  bool isUniScaledOrtho(const OdGeTol& tol = OdGeContext::gTol) const;
  bool isScaledOrtho(const OdGeTol& tol = OdGeContext::gTol) const;
  // A negative determinant means the plane is turned over: diag(1, -1) gives 1·(-1) - 0·0 = -1,
  // while a half-turn, diag(-1, -1), gives +1 and is not mirrored.
  bool isMirrored() const { return det2x2() < 0.0; }
  double scale() const;

  OdGeVector2d translation() const { return {entry[0][2], entry[1][2]}; }
  OdGeMatrix2d& setTranslation(const OdGeVector2d& v);
  OdGeMatrix2d& setToTranslation(const OdGeVector2d& v);
  OdGeMatrix2d& setToScaling(double scale, const OdGePoint2d& centre = OdGePoint2d::kOrigin);
  OdGeMatrix2d& setToRotation(double angle, const OdGePoint2d& centre = OdGePoint2d::kOrigin);
  OdGeMatrix2d& setToMirroring(const OdGePoint2d& mirrorPoint);
  OdGeMatrix2d& setToMirroring(const OdGePoint2d& linePoint, const OdGeVector2d& lineDirection);
  OdGeMatrix2d& setToAlignCoordSys(const OdGePoint2d& fromOrigin, const OdGeVector2d& fromXAxis,
                                   const OdGeVector2d& fromYAxis, const OdGePoint2d& toOrigin,
                                   const OdGeVector2d& toXAxis, const OdGeVector2d& toYAxis);
  OdGeMatrix2d& setCoordSystem(const OdGePoint2d& origin, const OdGeVector2d& xAxis, const OdGeVector2d& yAxis);
  void getCoordSystem(OdGePoint2d& origin, OdGeVector2d& xAxis, OdGeVector2d& yAxis) const;

  static OdGeMatrix2d translation(const OdGeVector2d& v);
  static OdGeMatrix2d scaling(double scale, const OdGePoint2d& centre = OdGePoint2d::kOrigin);
  static OdGeMatrix2d rotation(double angle, const OdGePoint2d& centre = OdGePoint2d::kOrigin);
};
