#pragma once
// A torus: point(u, v) = centre + (R + r·cos v)·(cos u·ref + sin u·(axis × ref)) + r·sin v·axis,
// u the angle round the axis from the reference axis, v the angle round the tube. A negative
// minor radius turns the normal inward; a negative major radius (a lemon) or a minor radius
// larger than the major one (an apple) make the tube cross the axis, and the tube range is
// then kept to the outer part by the caller.
#include "platform/ge/OdGeSurface.h"

class OdGeTorus : public OdGeSurface {
 public:
  OdGeTorus() = default;

  OdGe::EntityId type() const override { return OdGe::kTorus; }
  bool isKindOf(OdGe::EntityId kind) const override {
    return kind == OdGe::kTorus || OdGeSurface::isKindOf(kind);
  }
  std::unique_ptr<OdGeEntity3d> clone() const override {
    return std::make_unique<OdGeTorus>(*this);
  }
  OdGeEntity3d& transformBy(const OdGeMatrix3d& xfm) override;

  // Round the axis [-π, π], the whole tube.
  OdGeTorus& set(double majorRadius, double minorRadius, const OdGePoint3d& centre,
                 const OdGeVector3d& axis);
  OdGeTorus& set(double majorRadius, double minorRadius, const OdGePoint3d& centre,
                 const OdGeVector3d& axis, const OdGeVector3d& refAxis, double startAngleU,
                 double endAngleU, double startAngleV, double endAngleV);
  void setAnglesInU(double start, double end) { m_uRange.set(start, end); }
  void setAnglesInV(double start, double end) { m_vRange.set(start, end); }
  void getAnglesInV(double& start, double& end) const { m_vRange.getBounds(start, end); }
  // The tube angle measured the other way round.
  void setReverseV(bool reverse) { m_reverseV = reverse; }
  bool isReverseV() const { return m_reverseV; }

  double majorRadius() const { return m_major; }
  double minorRadius() const { return m_minor; }
  OdGePoint3d center() const { return m_centre; }
  OdGeVector3d axisOfSymmetry() const { return m_axis; }
  OdGeVector3d refAxis() const { return m_ref; }

  void getEnvelope(OdGeInterval& uRange, OdGeInterval& vRange) const override;
  OdGePoint2d paramOf(const OdGePoint3d& point,
                      const OdGeTol& tol = OdGeContext::gTol) const override;

 protected:
  void evaluateFirst(const OdGePoint2d& param, OdGePoint3d& point, OdGeVector3d& du,
                     OdGeVector3d& dv) const override;
  // Away from the tube's centre line, towards it for a negative minor radius.
  bool outwardNormal(const OdGePoint2d& param, const OdGePoint3d& point,
                     OdGeVector3d& normal) const override;

 private:
  double m_major = 2.0, m_minor = 1.0;
  OdGePoint3d m_centre;
  OdGeVector3d m_axis{0.0, 0.0, 1.0};
  OdGeVector3d m_ref{1.0, 0.0, 0.0};
  OdGeInterval m_uRange{-OdaPI, OdaPI};
  OdGeInterval m_vRange{-OdaPI, OdaPI};
  bool m_reverseV = false;
};
