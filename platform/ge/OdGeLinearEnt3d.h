#pragma once
// Straight 3D curves: point(t) = origin + t * vector, over an interval that the concrete class
// fixes (unbounded line, ray from 0, segment between two parameters).
#include "platform/ge/OdGeCurve3d.h"

class OdGeLinearEnt3d : public OdGeCurve3d {
 public:
  bool isKindOf(OdGe::EntityId kind) const override {
    return kind == OdGe::kLinearEnt3d || OdGeCurve3d::isKindOf(kind);
  }

  OdGePoint3d pointOnLine() const { return m_origin; }
  // The parameter vector (not normalised: one unit of parameter moves this far).
  OdGeVector3d vector() const { return m_vector; }
  // Unit direction; throws OdError(eDegenerateGeometry) when the vector has zero length.
  OdGeVector3d direction() const;

  using OdGeCurve3d::evalPoint;
  OdGePoint3d evalPoint(double param, int numDeriv, OdGeVector3dArray& derivatives) const override;
  OdGePoint3d evalPoint(double param) const override { return m_origin + m_vector * param; }
  // The unclamped parameter of the perpendicular foot (0 for a zero vector).
  double paramOf(const OdGePoint3d& point, const OdGeTol& tol = OdGeContext::gTol) const override;
  OdGePoint3d closestPointTo(const OdGePoint3d& point,
                             const OdGeTol& tol = OdGeContext::gTol) const override;
  using OdGeCurve3d::length;
  double length(double fromParam, double toParam,
                double tol = OdGeContext::gTol.equalPoint()) const override;
  double paramAtLength(double datumParam, double length, bool posParamDir = true,
                       double tol = OdGeContext::gTol.equalPoint()) const override;
  bool isPlanar(OdGePlane& plane, const OdGeTol& tol = OdGeContext::gTol) const override;
  bool area(double, double, double& value, const OdGeTol& = OdGeContext::gTol) const override {
    value = 0.0;
    return true;
  }
  OdGeCurve3d& reverseParam() override;
  OdGeEntity3d& transformBy(const OdGeMatrix3d& xfm) override;
  void appendSamplePoints(double fromParam, double toParam, double approxEps,
                          OdGePoint3dArray& pointArray,
                          OdGeDoubleArray* paramArray = nullptr) const override;

  // The point shared with another straight curve, within tol, on both of them (their
  // intervals included). False for parallel (also overlapping) or skew lines and for a
  // zero-length vector.
  bool intersectWith(const OdGeLinearEnt3d& other, OdGePoint3d& point,
                     const OdGeTol& tol = OdGeContext::gTol) const;
  bool isParallelTo(const OdGeLinearEnt3d& other, const OdGeTol& tol = OdGeContext::gTol) const;
  bool isColinearTo(const OdGeLinearEnt3d& other, const OdGeTol& tol = OdGeContext::gTol) const;
  bool isPerpendicularTo(const OdGeLinearEnt3d& other, const OdGeTol& tol = OdGeContext::gTol) const;

 protected:
  OdGeLinearEnt3d() = default;
  OdGeLinearEnt3d(const OdGePoint3d& origin, const OdGeVector3d& vector)
      : m_origin(origin), m_vector(vector) {}
  // Whether the parameter lies on this entity (its interval), with a parameter tolerance.
  bool containsParam(double t, double paramTol) const;

  OdGePoint3d m_origin;
  OdGeVector3d m_vector{1.0, 0.0, 0.0};
};

// An unbounded line.
class OdGeLine3d : public OdGeLinearEnt3d {
 public:
  OdGeLine3d() = default;
  OdGeLine3d(const OdGePoint3d& point, const OdGeVector3d& vector) : OdGeLinearEnt3d(point, vector) {}
  OdGeLine3d(const OdGePoint3d& p1, const OdGePoint3d& p2) : OdGeLinearEnt3d(p1, p2 - p1) {}

  static const OdGeLine3d kXAxis;
  static const OdGeLine3d kYAxis;
  static const OdGeLine3d kZAxis;

  OdGeLine3d& set(const OdGePoint3d& point, const OdGeVector3d& vector);
  OdGeLine3d& set(const OdGePoint3d& p1, const OdGePoint3d& p2);

  OdGe::EntityId type() const override { return OdGe::kLine3d; }
  bool isKindOf(OdGe::EntityId kind) const override {
    return kind == OdGe::kLine3d || OdGeLinearEnt3d::isKindOf(kind);
  }
  std::unique_ptr<OdGeEntity3d> clone() const override { return std::make_unique<OdGeLine3d>(*this); }
  void getInterval(OdGeInterval& interval) const override { interval.set(); }
};

// A half-line from its origin (parameter 0) along the vector.
class OdGeRay3d : public OdGeLinearEnt3d {
 public:
  OdGeRay3d() = default;
  OdGeRay3d(const OdGePoint3d& point, const OdGeVector3d& vector) : OdGeLinearEnt3d(point, vector) {}
  OdGeRay3d(const OdGePoint3d& p1, const OdGePoint3d& p2) : OdGeLinearEnt3d(p1, p2 - p1) {}

  OdGeRay3d& set(const OdGePoint3d& point, const OdGeVector3d& vector);
  OdGeRay3d& set(const OdGePoint3d& p1, const OdGePoint3d& p2);

  OdGe::EntityId type() const override { return OdGe::kRay3d; }
  bool isKindOf(OdGe::EntityId kind) const override {
    return kind == OdGe::kRay3d || OdGeLinearEnt3d::isKindOf(kind);
  }
  std::unique_ptr<OdGeEntity3d> clone() const override { return std::make_unique<OdGeRay3d>(*this); }
  void getInterval(OdGeInterval& interval) const override { interval.set(true, 0.0); }
  // A ray reversed would start at infinity; it turns to run the other way from its origin.
  OdGeCurve3d& reverseParam() override;
};
