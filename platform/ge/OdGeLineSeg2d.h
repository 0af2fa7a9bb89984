/*
 * Describes a segment by a point, a vector and the parameter range [m_lower, m_upper] on the
 * linear entity it derives from. End points and midpoint are evaluated from that range instead of
 * being stored, so they follow a change to it. Setting from two points goes through the
 * point-and-vector form.
 */
#pragma once
// A bounded 2D segment: from two points over [0, 1], or a point and a vector over any
// interval.
#include "platform/ge/OdGeLinearEnt2d.h"

class OdGeLineSeg2d : public OdGeLinearEnt2d {
 public:
  OdGeLineSeg2d() : OdGeLinearEnt2d(OdGePoint2d::kOrigin, OdGeVector2d::kXAxis) {}
  OdGeLineSeg2d(const OdGePoint2d& start, const OdGePoint2d& end) { set(start, end); }
  OdGeLineSeg2d(const OdGePoint2d& point, const OdGeVector2d& vector) { set(point, vector); }
  // With end - start as the vector, the end lies one whole vector from the start, at parameter 1.
  OdGeLineSeg2d& set(const OdGePoint2d& start, const OdGePoint2d& end) { return set(start, end - start); }
  OdGeLineSeg2d& set(const OdGePoint2d& point, const OdGeVector2d& vector);

  OdGe::EntityId type() const override { return OdGe::kLineSeg2d; }
  bool isKindOf(OdGe::EntityId kind) const override {
    return kind == OdGe::kLineSeg2d || OdGeLinearEnt2d::isKindOf(kind);
  }
  std::unique_ptr<OdGeEntity2d> clone() const override { return std::make_unique<OdGeLineSeg2d>(*this); }
  void getInterval(OdGeInterval& interval) const override { interval.set(m_lower, m_upper); }
  bool setInterval(const OdGeInterval& interval) override;

  OdGePoint2d startPoint() const { return evalPoint(m_lower); }
  OdGePoint2d endPoint() const { return evalPoint(m_upper); }
  OdGePoint2d midPoint() const { return evalPoint(0.5 * (m_lower + m_upper)); }
  // The vector need not be a unit vector: (3, 4) over [0, 2] has length 5 * 2 = 10. This
  // declaration would hide the base class overloads without the using line.
  double length() const { return m_vector.length() * (m_upper - m_lower); }
  using OdGeLinearEnt2d::length;
  OdGeCurve2d& reverseParam() override;

 private:
  double m_lower = 0.0;
  double m_upper = 1.0;
};
