#pragma once
// A bounded straight segment. Built from two points it runs from the first (parameter 0) to
// the second (parameter 1); built from a point and a vector its interval can be set freely
// (e.g. a unit vector and [0, length], so that the parameter is the distance).
#include "platform/ge/OdGeLinearEnt3d.h"

class OdGeLineSeg3d : public OdGeLinearEnt3d {
 public:
  OdGeLineSeg3d() : OdGeLinearEnt3d(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis) {}
  OdGeLineSeg3d(const OdGePoint3d& start, const OdGePoint3d& end) { set(start, end); }
  OdGeLineSeg3d(const OdGePoint3d& point, const OdGeVector3d& vector) { set(point, vector); }

  OdGeLineSeg3d& set(const OdGePoint3d& start, const OdGePoint3d& end);
  // Origin and vector with the interval [0, 1].
  OdGeLineSeg3d& set(const OdGePoint3d& point, const OdGeVector3d& vector);

  OdGe::EntityId type() const override { return OdGe::kLineSeg3d; }
  bool isKindOf(OdGe::EntityId kind) const override {
    return kind == OdGe::kLineSeg3d || OdGeLinearEnt3d::isKindOf(kind);
  }
  std::unique_ptr<OdGeEntity3d> clone() const override { return std::make_unique<OdGeLineSeg3d>(*this); }

  void getInterval(OdGeInterval& interval) const override { interval.set(m_lower, m_upper); }
  // Any bounded interval (lower <= upper); false for an unbounded one.
  bool setInterval(const OdGeInterval& interval) override;

  OdGePoint3d startPoint() const { return evalPoint(m_lower); }
  OdGePoint3d endPoint() const { return evalPoint(m_upper); }
  OdGePoint3d midPoint() const { return evalPoint(0.5 * (m_lower + m_upper)); }
  double length() const { return m_vector.length() * (m_upper - m_lower); }
  using OdGeLinearEnt3d::length;

  OdGePoint3d closestPointTo(const OdGePoint3d& point,
                             const OdGeTol& tol = OdGeContext::gTol) const override;
  double paramAtLength(double datumParam, double length, bool posParamDir = true,
                       double tol = OdGeContext::gTol.equalPoint()) const override;
  OdGeCurve3d& reverseParam() override;

 private:
  double m_lower = 0.0;
  double m_upper = 1.0;
};
