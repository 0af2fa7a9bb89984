#pragma once
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"

class OdGePlane;
class OdGeScale3d;

// A 4×4 transform acting on column vectors: p' = M·p. Row-major: entry[row][column]; the
// translation is the fourth column, the axes of the coordinate system are the first three.
class OdGeMatrix3d {
 public:
  double entry[4][4];

  // Identity. constexpr so that kIdentity is ready before any other file's static objects.
  constexpr OdGeMatrix3d() : entry{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}} {}
  static const OdGeMatrix3d kIdentity;

  const double* operator[](unsigned row) const { return entry[row]; }
  double* operator[](unsigned row) { return entry[row]; }
  double operator()(unsigned row, unsigned column) const { return entry[row][column]; }
  double& operator()(unsigned row, unsigned column) { return entry[row][column]; }

  OdGeMatrix3d& setToIdentity();
  bool isIdentity(const OdGeTol& tol = OdGeContext::gTol) const;
  bool isEqualTo(const OdGeMatrix3d& m, const OdGeTol& tol = OdGeContext::gTol) const;
  bool operator==(const OdGeMatrix3d& m) const { return isEqualTo(m); }
  bool operator!=(const OdGeMatrix3d& m) const { return !isEqualTo(m); }

  OdGeMatrix3d operator*(const OdGeMatrix3d& m) const;
  OdGeMatrix3d& operator*=(const OdGeMatrix3d& m);
  OdGeMatrix3d& preMultBy(const OdGeMatrix3d& left);    // this = left · this
  OdGeMatrix3d& postMultBy(const OdGeMatrix3d& right);  // this = this · right
  OdGeMatrix3d& setToProduct(const OdGeMatrix3d& a, const OdGeMatrix3d& b);

  // Inverse; throws OdError(eDegenerateGeometry) when the matrix is singular.
  OdGeMatrix3d inverse() const;
  OdGeMatrix3d inverse(const OdGeTol& tol) const;
  OdGeMatrix3d& invert();
  // Non-throwing form: false (and `result` untouched) when the matrix is singular.
  bool inverse(OdGeMatrix3d& result, double tol) const;
  bool isSingular(const OdGeTol& tol = OdGeContext::gTol) const;
  OdGeMatrix3d& transposeIt();
  OdGeMatrix3d transpose() const;
  double det() const;      // of the whole 4×4
  double det3x3() const;   // of the linear part

  // True when the bottom row is not (0, 0, 0, 1).
  bool isPerspective(const OdGeTol& tol = OdGeContext::gTol) const;
  // Axes mutually perpendicular and of one common length (tolerance on the equal-vector part).
  bool isUniScaledOrtho(const OdGeTol& tol = OdGeContext::gTol) const;
  bool isUniformOrthogonal(const OdGeTol& tol = OdGeContext::gTol) const { return isUniScaledOrtho(tol); }
  // Axes mutually perpendicular, lengths free (but not zero).
  bool isScaledOrtho(const OdGeTol& tol = OdGeContext::gTol) const;
  // The linear part reverses orientation (negative determinant).
  bool isMirrored() const { return det3x3() < 0.0; }
  // The largest axis length: the factor by which the transform stretches lengths at most
  // along an axis.
  double scale() const;
  // The Frobenius norm of the linear part.
  double norm() const;

  OdGeVector3d translation() const { return {entry[0][3], entry[1][3], entry[2][3]}; }
  OdGeMatrix3d& setTranslation(const OdGeVector3d& v);
  OdGeMatrix3d& setToTranslation(const OdGeVector3d& v);
  OdGeMatrix3d& setToScaling(double scale, const OdGePoint3d& centre = OdGePoint3d::kOrigin);
  OdGeMatrix3d& setToScaling(const OdGeScale3d& scale, const OdGePoint3d& centre = OdGePoint3d::kOrigin);
  OdGeMatrix3d& setToRotation(double angle, const OdGeVector3d& axis,
                              const OdGePoint3d& centre = OdGePoint3d::kOrigin);
  OdGeMatrix3d& setToMirroring(const OdGePoint3d& mirrorPoint);
  OdGeMatrix3d& setToMirroring(const OdGePlane& mirrorPlane);
  // Mirror in the line through `linePoint` along `lineDirection` (a half-turn about it).
  OdGeMatrix3d& setToMirroring(const OdGePoint3d& linePoint, const OdGeVector3d& lineDirection);
  // Parallel projection onto the plane along `projectDirection`.
  OdGeMatrix3d& setToProjection(const OdGePlane& projectionPlane, const OdGeVector3d& projectDirection);
  OdGeMatrix3d& setToAlignCoordSys(const OdGePoint3d& fromOrigin, const OdGeVector3d& fromXAxis,
                                   const OdGeVector3d& fromYAxis, const OdGeVector3d& fromZAxis,
                                   const OdGePoint3d& toOrigin, const OdGeVector3d& toXAxis,
                                   const OdGeVector3d& toYAxis, const OdGeVector3d& toZAxis);

  // Sets the columns: origin in the fourth, the axes in the first three.
  OdGeMatrix3d& setCoordSystem(const OdGePoint3d& origin, const OdGeVector3d& xAxis,
                               const OdGeVector3d& yAxis, const OdGeVector3d& zAxis);
  void getCoordSystem(OdGePoint3d& origin, OdGeVector3d& xAxis, OdGeVector3d& yAxis,
                      OdGeVector3d& zAxis) const;
  void getFrame(OdGePoint3d& origin, OdGeVector3d& xAxis, OdGeVector3d& yAxis, OdGeVector3d& zAxis) const {
    getCoordSystem(origin, xAxis, yAxis, zAxis);
  }
  OdGePoint3d getCsOrigin() const { return {entry[0][3], entry[1][3], entry[2][3]}; }
  OdGeVector3d getCsXAxis() const { return {entry[0][0], entry[1][0], entry[2][0]}; }
  OdGeVector3d getCsYAxis() const { return {entry[0][1], entry[1][1], entry[2][1]}; }
  OdGeVector3d getCsZAxis() const { return {entry[0][2], entry[1][2], entry[2][2]}; }

  // The arbitrary-axis rule (as DXF uses for object coordinate systems): for a normal N, the
  // x axis is (0,1,0)×N when |Nx| and |Ny| are both below 1/64, else (0,0,1)×N; y = N × x.
  static void arbitraryAxis(const OdGeVector3d& normal, OdGeVector3d& xAxis, OdGeVector3d& yAxis,
                            OdGeVector3d& zAxis);
  // Plane-to-world (the frame's axes as columns, origin 0) and its inverse, world-to-plane.
  // A zero normal gives the identity.
  static OdGeMatrix3d planeToWorld(const OdGeVector3d& normal);
  static OdGeMatrix3d worldToPlane(const OdGeVector3d& normal);
  static OdGeMatrix3d planeToWorld(const OdGePlane& plane);
  static OdGeMatrix3d worldToPlane(const OdGePlane& plane);
  static OdGeMatrix3d arbitraryAxisFrame(const OdGeVector3d& normal) { return planeToWorld(normal); }
  static OdGeMatrix3d constructArbitraryAxisInverse(const OdGeVector3d& normal) { return worldToPlane(normal); }
  OdGeMatrix3d& setToPlaneToWorld(const OdGeVector3d& normal) { return *this = planeToWorld(normal); }
  OdGeMatrix3d& setToWorldToPlane(const OdGeVector3d& normal) { return *this = worldToPlane(normal); }
  OdGeMatrix3d& setToPlaneToWorld(const OdGePlane& plane) { return *this = planeToWorld(plane); }
  OdGeMatrix3d& setToWorldToPlane(const OdGePlane& plane) { return *this = worldToPlane(plane); }

  static OdGeMatrix3d translation(const OdGeVector3d& v);
  static OdGeMatrix3d scaling(double scale, const OdGePoint3d& centre = OdGePoint3d::kOrigin);
  static OdGeMatrix3d rotation(double angle, const OdGeVector3d& axis,
                               const OdGePoint3d& centre = OdGePoint3d::kOrigin);
  static OdGeMatrix3d mirroring(const OdGePlane& plane);
  static OdGeMatrix3d alignCoordSys(const OdGePoint3d& fromOrigin, const OdGeVector3d& fromXAxis,
                                    const OdGeVector3d& fromYAxis, const OdGeVector3d& fromZAxis,
                                    const OdGePoint3d& toOrigin, const OdGeVector3d& toXAxis,
                                    const OdGeVector3d& toYAxis, const OdGeVector3d& toZAxis);
};
