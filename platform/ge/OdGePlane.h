#pragma once
#include "platform/ge/OdGePoint2d.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeSurface.h"
#include "platform/ge/OdGeVector3d.h"

class OdGeMatrix3d;

// An unbounded plane with a parametric frame: point(u, v) = origin + u·uAxis + v·vAxis.
// The normal is uAxis × vAxis, unit length. Built from an origin and a normal (or from three
// points), the frame is the arbitrary-axis frame of the normal. As a surface it is unbounded
// in u and v; reversing its normal reverses its v axis.
class OdGePlane : public OdGeSurface {
 public:
  using OdGeSurface::evalPoint;

  OdGe::EntityId type() const override { return OdGe::kPlane; }
  bool isKindOf(OdGe::EntityId kind) const override {
    return kind == OdGe::kPlane || kind == OdGe::kPlanarEnt || OdGeSurface::isKindOf(kind);
  }
  std::unique_ptr<OdGeEntity3d> clone() const override {
    return std::make_unique<OdGePlane>(*this);
  }
  // Unbounded unless an envelope was set.
  void getEnvelope(OdGeInterval& uRange, OdGeInterval& vRange) const override;
  // Bounds the plane's parameters (a face's box on it); both ranges must be bounded, else the
  // plane is unbounded again.
  void setEnvelope(const OdGeInterval& uRange, const OdGeInterval& vRange);
  bool isClosedInU(const OdGeTol& = OdGeContext::gTol) const override { return false; }
  bool isClosedInV(const OdGeTol& = OdGeContext::gTol) const override { return false; }

  // The world XY plane.
  constexpr OdGePlane() = default;
  OdGePlane(const OdGePoint3d& origin, const OdGeVector3d& normal);
  OdGePlane(const OdGePoint3d& p1, const OdGePoint3d& p2, const OdGePoint3d& p3);
  OdGePlane(const OdGePoint3d& origin, const OdGeVector3d& uAxis, const OdGeVector3d& vAxis);
  // a·x + b·y + c·z + d = 0.
  OdGePlane(double a, double b, double c, double d);

  static const OdGePlane kXYPlane;
  static const OdGePlane kYZPlane;
  static const OdGePlane kZXPlane;

  // Throws OdError(eInvalidInput) for a zero normal; the plane is left unchanged then.
  OdGePlane& set(const OdGePoint3d& origin, const OdGeVector3d& normal);
  // Throws OdError(eDegenerateGeometry) when the points are collinear or coincide.
  OdGePlane& set(const OdGePoint3d& p1, const OdGePoint3d& p2, const OdGePoint3d& p3);
  // Throws OdError(eDegenerateGeometry) when the axes are parallel or zero.
  OdGePlane& set(const OdGePoint3d& origin, const OdGeVector3d& uAxis, const OdGeVector3d& vAxis);
  OdGePlane& set(double a, double b, double c, double d);
  // Non-throwing forms: false (plane unchanged) on degenerate input.
  bool trySet(const OdGePoint3d& origin, const OdGeVector3d& normal);
  bool trySet(const OdGePoint3d& p1, const OdGePoint3d& p2, const OdGePoint3d& p3);

  OdGeVector3d normal() const { return m_normal; }
  OdGePoint3d pointOnPlane() const { return m_origin; }
  OdGePoint3d origin() const { return m_origin; }
  OdGeVector3d uAxis() const { return m_uAxis; }
  OdGeVector3d vAxis() const { return m_vAxis; }
  void get(OdGePoint3d& origin, OdGeVector3d& uAxis, OdGeVector3d& vAxis) const;
  // Coefficients of a·x + b·y + c·z + d = 0 with (a, b, c) the unit normal.
  void getCoefficients(double& a, double& b, double& c, double& d) const;
  // The plane's frame: origin and the unit x, y axes (x = u direction, y = normal × x).
  void getCoordSystem(OdGePoint3d& origin, OdGeVector3d& xAxis, OdGeVector3d& yAxis) const;
  OdGePlane& reverseNormal();

  double signedDistanceTo(const OdGePoint3d& p) const;
  double distanceTo(const OdGePoint3d& p, const OdGeTol& = OdGeContext::gTol) const;
  bool isOn(const OdGePoint3d& p, const OdGeTol& tol = OdGeContext::gTol) const;
  OdGe::PointOnPlane pointSide(const OdGePoint3d& p, const OdGeTol& tol = OdGeContext::gTol) const;
  bool isParallelTo(const OdGePlane& other, const OdGeTol& tol = OdGeContext::gTol) const;
  bool isCoplanarTo(const OdGePlane& other, const OdGeTol& tol = OdGeContext::gTol) const;
  bool isEqualTo(const OdGePlane& other, const OdGeTol& tol = OdGeContext::gTol) const;

  OdGePoint3d closestPointTo(const OdGePoint3d& p,
                             const OdGeTol& = OdGeContext::gTol) const override {
    return p - m_normal * signedDistanceTo(p);
  }
  OdGePoint3d project(const OdGePoint3d& p) const { return closestPointTo(p); }
  // Projection along `direction`; false (result = p) when the direction lies in the plane.
  bool project(const OdGePoint3d& p, const OdGeVector3d& direction, OdGePoint3d& result) const;

  // Parametric evaluation and its inverse (the parameters of the point's projection).
  OdGePoint3d evalPoint(const OdGePoint2d& uv) const override {
    return m_origin + m_uAxis * uv.x + m_vAxis * uv.y;
  }
  OdGePoint2d paramOf(const OdGePoint3d& p, const OdGeTol& = OdGeContext::gTol) const override;

  // Intersection with the line through `linePoint` along `lineDirection`; false when they are
  // parallel (or the direction is zero). `param` (optional) is the line parameter of the hit.
  bool intersectWithLine(const OdGePoint3d& linePoint, const OdGeVector3d& lineDirection,
                         OdGePoint3d& result, const OdGeTol& tol = OdGeContext::gTol,
                         double* param = nullptr) const;
  // The line shared with another plane; false when the planes are parallel.
  bool intersectWith(const OdGePlane& other, OdGePoint3d& linePoint, OdGeVector3d& lineDirection,
                     const OdGeTol& tol = OdGeContext::gTol) const;

  OdGePlane& transformBy(const OdGeMatrix3d& m) override;

 protected:
  void evaluateFirst(const OdGePoint2d& uv, OdGePoint3d& point, OdGeVector3d& du,
                     OdGeVector3d& dv) const override {
    point = evalPoint(uv);
    du = m_uAxis;
    dv = m_vAxis;
  }

 private:
  // An exact frame, for the constants (no normalisation, usable at compile time).
  constexpr OdGePlane(const OdGeVector3d& u, const OdGeVector3d& v, const OdGeVector3d& n)
      : m_uAxis(u), m_vAxis(v), m_normal(n) {}

  void setFrame(const OdGePoint3d& origin, const OdGeVector3d& unitNormal);

  OdGePoint3d m_origin;
  OdGeVector3d m_uAxis{1.0, 0.0, 0.0};
  OdGeVector3d m_vAxis{0.0, 1.0, 0.0};
  OdGeVector3d m_normal{0.0, 0.0, 1.0};
  // The envelope as plain bounds, so that the constant planes stay compile-time values.
  bool m_bounded = false;
  double m_uLower = 0.0, m_uUpper = 0.0, m_vLower = 0.0, m_vUpper = 0.0;
};
