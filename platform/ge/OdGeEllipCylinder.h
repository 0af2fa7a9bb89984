#pragma once
// An elliptic cylinder: point(u, v) = origin + axis·(R·u) + R·cos v·ref + r·sin v·(axis × ref),
// u along the axis in units of the major radius R, v the angle from the reference axis. The
// normal points away from the axis when the outer-normal flag is set (the default), towards it
// otherwise. The circular cylinder (OdGeCylinder.h) is the case R = r.
#include "platform/ge/OdGeSurface.h"

class OdGeEllipCylinder : public OdGeSurface {
 public:
  OdGeEllipCylinder() = default;

  OdGe::EntityId type() const override { return OdGe::kEllipCylinder; }
  bool isKindOf(OdGe::EntityId kind) const override {
    return kind == OdGe::kEllipCylinder || OdGeSurface::isKindOf(kind);
  }
  std::unique_ptr<OdGeEntity3d> clone() const override {
    return std::make_unique<OdGeEllipCylinder>(*this);
  }
  OdGeEntity3d& transformBy(const OdGeMatrix3d& xfm) override;

  // Radii are taken as magnitudes; the axes are normalised (a reference axis along the axis
  // is replaced by a perpendicular of it).
  OdGeEllipCylinder& set(double minorRadius, double majorRadius, const OdGePoint3d& origin,
                         const OdGeVector3d& axis, const OdGeVector3d& refAxis,
                         const OdGeInterval& height, double startAngle, double endAngle);
  void setIsOuterNormal(bool outer) { m_outer = outer; }
  bool isOuterNormal() const { return m_outer; }
  // The parameters the caller sees are the cylinder's own divided by the factors: point(u, v)
  // is the unscaled point at (uFactor·u, vFactor·v). The swap flag and the offsets are not
  // supported and must be false and 0.
  void setReparameterization(bool swap, double uFactor, double vFactor, double uOffset = 0.0,
                             double vOffset = 0.0);
  double uFactor() const { return m_uFactor; }
  // The height range along the axis (in the cylinder's own parameter, before the factor) the
  // envelope gives in u; unbounded when built so.
  void setHeight(const OdGeInterval& height) { m_height = height; }

  double majorRadius() const { return m_major; }
  double minorRadius() const { return m_minor; }
  // The cylinder's radius with the side of its normal: negative when it points inward.
  double radius() const { return m_outer ? m_major : -m_major; }
  OdGePoint3d origin() const { return m_origin; }
  OdGeVector3d axisOfSymmetry() const { return m_axis; }
  OdGeVector3d refAxis() const { return m_ref; }

  void getEnvelope(OdGeInterval& uRange, OdGeInterval& vRange) const override;
  OdGePoint2d paramOf(const OdGePoint3d& point,
                      const OdGeTol& tol = OdGeContext::gTol) const override;

 protected:
  void evaluateFirst(const OdGePoint2d& param, OdGePoint3d& point, OdGeVector3d& du,
                     OdGeVector3d& dv) const override;
  bool outwardNormal(const OdGePoint2d& param, const OdGePoint3d& point,
                     OdGeVector3d& normal) const override;

 private:
  double m_major = 1.0, m_minor = 1.0;
  OdGePoint3d m_origin;
  OdGeVector3d m_axis{0.0, 0.0, 1.0};
  OdGeVector3d m_ref{1.0, 0.0, 0.0};
  OdGeInterval m_height;
  OdGeInterval m_angles{-OdaPI, OdaPI};
  bool m_outer = true;
  double m_uFactor = 1.0, m_vFactor = 1.0;
};
