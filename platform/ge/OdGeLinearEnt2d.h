/*
 * Puts the shared arithmetic of straight curves in an abstract base and leaves the bounds to the
 * concrete classes. The base stores only an origin and a vector; a derived class supplies
 * getInterval(), which the base calls back whenever it must clamp or test a parameter. The line
 * and ray declared here add no data of their own, so they differ from each other mainly in the
 * interval they report.
 */
#pragma once
// Straight 2D curves: point(t) = origin + t * vector; line (unbounded), ray (from 0) and
// segment (an interval, [0, 1] when built from two points).
#include "platform/ge/OdGeCurve2d.h"

class OdGeLinearEnt2d : public OdGeCurve2d {
 public:
  // Answers for its own kind and then asks the parent, so an object matches each class on its
  // chain of bases.
  bool isKindOf(OdGe::EntityId kind) const override {
    return kind == OdGe::kLinearEnt2d || OdGeCurve2d::isKindOf(kind);
  }
  OdGePoint2d pointOnLine() const { return m_origin; }
  // Not normalised: its length is the distance covered by one unit of parameter.
  OdGeVector2d vector() const { return m_vector; }
  // Unit direction; throws OdError(eDegenerateGeometry) for a zero vector.
  OdGeVector2d direction() const;

  using OdGeCurve2d::evalPoint;
  OdGePoint2d evalPoint(double param) const override { return m_origin + m_vector * param; }
  OdGePoint2d evalPoint(double param, int numDeriv, OdGeVector2dArray& derivatives) const override;
  double paramOf(const OdGePoint2d& point, const OdGeTol& tol = OdGeContext::gTol) const override;
  OdGePoint2d closestPointTo(const OdGePoint2d& point,
                             const OdGeTol& tol = OdGeContext::gTol) const override;
  using OdGeCurve2d::length;
  // The result is unsigned, so the order of the two parameters does not matter, and they are not
  // clamped to the interval.
  double length(double fromParam, double toParam,
                double tol = OdGeContext::gTol.equalPoint()) const override;
  double paramAtLength(double datumParam, double length, bool posParamDir = true,
                       double tol = OdGeContext::gTol.equalPoint()) const override;
  // A straight piece encloses nothing with its chord, so the answer is zero for whatever range is
  // passed.
  bool area(double, double, double& value, const OdGeTol& = OdGeContext::gTol) const override {
    value = 0.0;
    return true;
  }
  // The base version turns the vector round and keeps the origin, so a line's parameter t becomes
  // -t and a ray runs the other way from the same start.
  OdGeCurve2d& reverseParam() override;
  OdGeEntity2d& transformBy(const OdGeMatrix2d& xfm) override;
  void appendSamplePoints(double fromParam, double toParam, double approxEps,
                          OdGePoint2dArray& pointArray,
                          OdGeDoubleArray* paramArray = nullptr) const override;

  // The single point shared with the other straight curve (intervals included), within tol.
  // False for parallel or overlapping lines and zero vectors.
  bool intersectWith(const OdGeLinearEnt2d& other, OdGePoint2d& point,
                     const OdGeTol& tol = OdGeContext::gTol) const;
  bool isParallelTo(const OdGeLinearEnt2d& other, const OdGeTol& tol = OdGeContext::gTol) const;
  bool isColinearTo(const OdGeLinearEnt2d& other, const OdGeTol& tol = OdGeContext::gTol) const;
  // Whether the parameter lies in the interval, with a parameter tolerance.
  bool containsParam(double t, double paramTol) const;

 protected:
  OdGeLinearEnt2d() = default;
  OdGeLinearEnt2d(const OdGePoint2d& origin, const OdGeVector2d& vector)
      : m_origin(origin), m_vector(vector) {}

  OdGePoint2d m_origin;
  // The unit default gives a default-constructed line or ray a usable direction().
  OdGeVector2d m_vector{1.0, 0.0};
};

class OdGeLine2d : public OdGeLinearEnt2d {
 public:
  OdGeLine2d() = default;
  OdGeLine2d(const OdGePoint2d& point, const OdGeVector2d& vector) : OdGeLinearEnt2d(point, vector) {}
  // Parameter 0 falls on p1 and 1 on p2; coincident points leave a zero vector, for which
  // direction() throws.
  OdGeLine2d(const OdGePoint2d& p1, const OdGePoint2d& p2) : OdGeLinearEnt2d(p1, p2 - p1) {}
  OdGeLine2d& set(const OdGePoint2d& point, const OdGeVector2d& vector);
  OdGeLine2d& set(const OdGePoint2d& p1, const OdGePoint2d& p2) { return set(p1, p2 - p1); }

  OdGe::EntityId type() const override { return OdGe::kLine2d; }
  bool isKindOf(OdGe::EntityId kind) const override {
    return kind == OdGe::kLine2d || OdGeLinearEnt2d::isKindOf(kind);
  }
  // Copies through the concrete type, so nothing is sliced off when the caller holds only a base
  // reference.
  std::unique_ptr<OdGeEntity2d> clone() const override { return std::make_unique<OdGeLine2d>(*this); }
  void getInterval(OdGeInterval& interval) const override { interval.set(); }
};

class OdGeRay2d : public OdGeLinearEnt2d {
 public:
  OdGeRay2d() = default;
  OdGeRay2d(const OdGePoint2d& point, const OdGeVector2d& vector) : OdGeLinearEnt2d(point, vector) {}
  OdGeRay2d(const OdGePoint2d& p1, const OdGePoint2d& p2) : OdGeLinearEnt2d(p1, p2 - p1) {}
  OdGeRay2d& set(const OdGePoint2d& point, const OdGeVector2d& vector);

  OdGe::EntityId type() const override { return OdGe::kRay2d; }
  bool isKindOf(OdGe::EntityId kind) const override {
    return kind == OdGe::kRay2d || OdGeLinearEnt2d::isKindOf(kind);
  }
  std::unique_ptr<OdGeEntity2d> clone() const override { return std::make_unique<OdGeRay2d>(*this); }
  // Bounded below at 0 and open above, so closestPointTo() sends points behind the start to the
  // origin.
  void getInterval(OdGeInterval& interval) const override { interval.set(true, 0.0); }
};
