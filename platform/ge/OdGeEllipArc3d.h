#pragma once
// An elliptical arc or full ellipse in 3D.
//
// point(t) = centre + majorRadius * cos t * majorAxis + minorRadius * sin t * minorAxis,
// t in [startAng, endAng]; the axes are unit and perpendicular, normal = major x minor.
// The parameter is the eccentric angle, not the polar angle of the point.
#include "platform/ge/OdGeCurve3d.h"

class OdGeCircArc3d;

class OdGeEllipArc3d : public OdGeCurve3d {
 public:
  // The unit circle about the origin in the XY plane.
  OdGeEllipArc3d() = default;
  OdGeEllipArc3d(const OdGePoint3d& center, const OdGeVector3d& majorAxis,
                 const OdGeVector3d& minorAxis, double majorRadius, double minorRadius);
  OdGeEllipArc3d(const OdGePoint3d& center, const OdGeVector3d& majorAxis,
                 const OdGeVector3d& minorAxis, double majorRadius, double minorRadius,
                 double startAng, double endAng);
  explicit OdGeEllipArc3d(const OdGeCircArc3d& arc);

  OdGe::EntityId type() const override { return OdGe::kEllipArc3d; }
  bool isKindOf(OdGe::EntityId kind) const override {
    return kind == OdGe::kEllipArc3d || OdGeCurve3d::isKindOf(kind);
  }
  std::unique_ptr<OdGeEntity3d> clone() const override { return std::make_unique<OdGeEllipArc3d>(*this); }

  // The axes are normalised and the minor axis made perpendicular to the major one (its
  // direction kept on the same side). Radii are taken as given (absolute values). Throws
  // OdError(eInvalidInput) for a zero or non-finite major axis, or a minor axis parallel
  // to it; the arc is unchanged then.
  OdGeEllipArc3d& set(const OdGePoint3d& center, const OdGeVector3d& majorAxis,
                      const OdGeVector3d& minorAxis, double majorRadius, double minorRadius);
  OdGeEllipArc3d& set(const OdGePoint3d& center, const OdGeVector3d& majorAxis,
                      const OdGeVector3d& minorAxis, double majorRadius, double minorRadius,
                      double startAng, double endAng);
  // The same arc (centre, reference vector as major axis, radius twice, angles).
  OdGeEllipArc3d& set(const OdGeCircArc3d& arc);

  OdGePoint3d center() const { return m_center; }
  OdGeVector3d majorAxis() const { return m_majorAxis; }
  OdGeVector3d minorAxis() const { return m_minorAxis; }
  OdGeVector3d normal() const { return m_majorAxis.crossProduct(m_minorAxis); }
  double majorRadius() const { return m_majorRadius; }
  double minorRadius() const { return m_minorRadius; }
  double startAng() const { return m_startAng; }
  double endAng() const { return m_endAng; }
  OdGePoint3d startPoint() const { return evalPoint(m_startAng); }
  OdGePoint3d endPoint() const { return evalPoint(m_endAng); }
  OdGePlane plane() const;

  OdGeEllipArc3d& setCenter(const OdGePoint3d& center);
  OdGeEllipArc3d& setAxes(const OdGeVector3d& majorAxis, const OdGeVector3d& minorAxis);
  OdGeEllipArc3d& setMajorRadius(double radius);
  OdGeEllipArc3d& setMinorRadius(double radius);
  OdGeEllipArc3d& setAngles(double startAng, double endAng);

  // Radii equal within tol.equalPoint().
  bool isCircular(const OdGeTol& tol = OdGeContext::gTol) const;

  void getInterval(OdGeInterval& interval) const override { interval.set(m_startAng, m_endAng); }
  bool setInterval(const OdGeInterval& interval) override;

  using OdGeCurve3d::evalPoint;
  OdGePoint3d evalPoint(double param) const override;
  OdGePoint3d evalPoint(double param, int numDeriv, OdGeVector3dArray& derivatives) const override;
  // Parameter of the nearest point of the arc (Newton on the ellipse, then the ends).
  double paramOf(const OdGePoint3d& point, const OdGeTol& tol = OdGeContext::gTol) const override;
  OdGePoint3d closestPointTo(const OdGePoint3d& point,
                             const OdGeTol& tol = OdGeContext::gTol) const override;
  // Arc length: the elliptic integral, by adaptive Gauss-Legendre quadrature per quadrant.
  using OdGeCurve3d::length;
  double length(double fromParam, double toParam,
                double tol = OdGeContext::gTol.equalPoint()) const override;
  double paramAtLength(double datumParam, double length, bool posParamDir = true,
                       double tol = OdGeContext::gTol.equalPoint()) const override;
  bool isClosed(const OdGeTol& tol = OdGeContext::gTol) const override;
  bool isPeriodic(double& period) const override;
  bool isPlanar(OdGePlane& plane, const OdGeTol& tol = OdGeContext::gTol) const override;
  // Area between the arc and its chord: R*r/2 * (sweep - sin sweep).
  bool area(double startParam, double endParam, double& value,
            const OdGeTol& tol = OdGeContext::gTol) const override;
  OdGeCurve3d& reverseParam() override;
  // Any affine matrix, skew and non-uniform scale included: the image of an ellipse is an
  // ellipse. Its principal axes are recomputed (major >= minor, orthonormal) and the angles
  // shifted so that every point keeps its parameter. A matrix that flattens the ellipse
  // gives a zero minor radius (and zero radii for a point).
  OdGeEntity3d& transformBy(const OdGeMatrix3d& xfm) override;
  // Equal parameter steps by the arc step rule with the larger radius.
  void appendSamplePoints(double fromParam, double toParam, double approxEps,
                          OdGePoint3dArray& pointArray,
                          OdGeDoubleArray* paramArray = nullptr) const override;

 protected:
  void breakParams(double fromParam, double toParam, std::vector<double>& breaks) const override;

 private:
  OdGePoint3d m_center;
  OdGeVector3d m_majorAxis{1.0, 0.0, 0.0};
  OdGeVector3d m_minorAxis{0.0, 1.0, 0.0};
  double m_majorRadius = 1.0;
  double m_minorRadius = 1.0;
  double m_startAng = 0.0;
  double m_endAng = 6.283185307179586;
};
