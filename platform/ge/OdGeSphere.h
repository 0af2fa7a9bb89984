#pragma once
// A sphere: point(u, v) = centre + R·(cos u·(cos v·ref + sin v·(north × ref)) + sin u·north),
// u the latitude (within [-π/2, π/2]) and v the longitude from the reference axis. The normal
// points outward unless reversed; a negative radius given to set reverses it.
#include "platform/ge/OdGeSurface.h"

class OdGeSphere : public OdGeSurface {
 public:
  OdGeSphere() = default;
  OdGeSphere(double radius, const OdGePoint3d& centre) { set(radius, centre); }

  OdGe::EntityId type() const override { return OdGe::kSphere; }
  bool isKindOf(OdGe::EntityId kind) const override {
    return kind == OdGe::kSphere || OdGeSurface::isKindOf(kind);
  }
  std::unique_ptr<OdGeEntity3d> clone() const override {
    return std::make_unique<OdGeSphere>(*this);
  }
  OdGeEntity3d& transformBy(const OdGeMatrix3d& xfm) override;

  // North (0, 0, 1), reference (1, 0, 0), the whole sphere.
  OdGeSphere& set(double radius, const OdGePoint3d& centre);
  // The axes are normalised; a reference axis along the north axis is replaced by a
  // perpendicular of it.
  OdGeSphere& set(double radius, const OdGePoint3d& centre, const OdGeVector3d& northAxis,
                  const OdGeVector3d& refAxis, double startLatitude, double endLatitude,
                  double startLongitude, double endLongitude);
  // Longitude measured the other way round the north axis.
  void setReverseV(bool reverse) { m_reverseV = reverse; }
  bool isReverseV() const { return m_reverseV; }

  double radius() const { return m_radius; }
  OdGePoint3d center() const { return m_centre; }
  OdGeVector3d northAxis() const { return m_north; }
  OdGeVector3d refAxis() const { return m_ref; }
  bool isOuterNormal() const { return !isNormalReversed(); }

  void getEnvelope(OdGeInterval& uRange, OdGeInterval& vRange) const override;
  OdGePoint2d paramOf(const OdGePoint3d& point,
                      const OdGeTol& tol = OdGeContext::gTol) const override;

 protected:
  void evaluateFirst(const OdGePoint2d& param, OdGePoint3d& point, OdGeVector3d& du,
                     OdGeVector3d& dv) const override;
  bool outwardNormal(const OdGePoint2d&, const OdGePoint3d& point,
                     OdGeVector3d& normal) const override;

 private:
  double m_radius = 1.0;
  OdGePoint3d m_centre;
  OdGeVector3d m_north{0.0, 0.0, 1.0};
  OdGeVector3d m_ref{1.0, 0.0, 0.0};
  OdGeInterval m_lat{-OdaPI2, OdaPI2};
  OdGeInterval m_long{-OdaPI, OdaPI};
  bool m_reverseV = false;
};

// The unit perpendicular of `axis` closest to `ref` (ref less its part along the axis), or the
// arbitrary-axis perpendicular when ref lies along the axis.
OdGeVector3d odgeReferencePerpendicular(const OdGeVector3d& axis, const OdGeVector3d& ref);
