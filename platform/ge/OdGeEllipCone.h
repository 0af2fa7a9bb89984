#pragma once
// An elliptic cone over a base ellipse (centre c, major radius R along the reference axis x,
// minor radius r along axis × x) with the half angle given by its cosine k and sine s. At
// slant height t = R·u the section's centre is c − axis·(k·t) and its radii are scaled by
// 1 − s·t / R, so
//   point(u, v) = c − axis·(k·t) + (1 − s·t/R)·(R·cos v·x + r·sin v·y);
// the apex is at t = R / s. The normal points away from the axis unless reversed. The
// circular cone (OdGeCone.h) is the case R = r.
#include "platform/ge/OdGeSurface.h"

class OdGeEllipCone : public OdGeSurface {
 public:
  OdGeEllipCone() = default;

  OdGe::EntityId type() const override { return OdGe::kEllipCone; }
  bool isKindOf(OdGe::EntityId kind) const override {
    return kind == OdGe::kEllipCone || OdGeSurface::isKindOf(kind);
  }
  std::unique_ptr<OdGeEntity3d> clone() const override {
    return std::make_unique<OdGeEllipCone>(*this);
  }
  OdGeEntity3d& transformBy(const OdGeMatrix3d& xfm) override;

  OdGeEllipCone& set(double cosineAngle, double sineAngle, const OdGePoint3d& baseOrigin,
                     double minorRadius, double majorRadius, const OdGeVector3d& axis,
                     const OdGeVector3d& refAxis, const OdGeInterval& height, double startAngle,
                     double endAngle);
  // As for the elliptic cylinder: point(u, v) is the unscaled point at (uFactor·u, vFactor·v).
  void setReparameterization(bool swap, double uFactor, double vFactor, double uOffset = 0.0,
                             double vOffset = 0.0);

  double uFactor() const { return m_uFactor; }
  // The slant-height range (in the cone's own parameter, before the factor) the envelope
  // gives in u; unbounded when built so.
  void setHeight(const OdGeInterval& height) { m_height = height; }
  double cosAngle() const { return m_cos; }
  double sinAngle() const { return m_sin; }
  double majorRadius() const { return m_major; }
  double minorRadius() const { return m_minor; }
  double baseRadius() const { return m_major; }
  OdGePoint3d baseCenter() const { return m_origin; }
  OdGeVector3d axisOfSymmetry() const { return m_axis; }
  OdGeVector3d refAxis() const { return m_ref; }
  // The apex, and the slant height of the section at the u parameter.
  OdGePoint3d apex() const;
  double heightAt(double u) const { return m_major * m_uFactor * u; }

  void getEnvelope(OdGeInterval& uRange, OdGeInterval& vRange) const override;
  OdGePoint2d paramOf(const OdGePoint3d& point,
                      const OdGeTol& tol = OdGeContext::gTol) const override;

 protected:
  void evaluateFirst(const OdGePoint2d& param, OdGePoint3d& point, OdGeVector3d& du,
                     OdGeVector3d& dv) const override;
  bool outwardNormal(const OdGePoint2d& param, const OdGePoint3d& point,
                     OdGeVector3d& normal) const override;

 private:
  double m_cos = 1.0, m_sin = 0.0;
  double m_major = 1.0, m_minor = 1.0;
  OdGePoint3d m_origin;
  OdGeVector3d m_axis{0.0, 0.0, 1.0};
  OdGeVector3d m_ref{1.0, 0.0, 0.0};
  OdGeInterval m_height;
  OdGeInterval m_angles{-OdaPI, OdaPI};
  double m_uFactor = 1.0, m_vFactor = 1.0;
};
