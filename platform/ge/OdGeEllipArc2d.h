/*
 * Gives an elliptical arc the 2D curve interface while holding its whole state in one 3D arc.
 * Queries lift their point, ask m_ell and convert the answer back, and setters and transforms
 * change m_ell alone. Parameters are the same in 2D and 3D, so they pass through unconverted.
 */
#pragma once
// An elliptical arc or full ellipse in 2D: point(t) = centre + majorRadius * cos t * majorAxis
// + minorRadius * sin t * minorAxis. A clockwise ellipse has its minor axis turned clockwise
// from the major one.
#include "platform/ge/OdGeCurve2d.h"
#include "platform/ge/OdGeEllipArc3d.h"

class OdGeCircArc2d;

class OdGeEllipArc2d : public OdGeCurve2d {
 public:
  OdGeEllipArc2d() = default;
  OdGeEllipArc2d(const OdGePoint2d& center, const OdGeVector2d& majorAxis,
                 const OdGeVector2d& minorAxis, double majorRadius, double minorRadius,
                 double startAng = 0.0, double endAng = Oda2PI);
  explicit OdGeEllipArc2d(const OdGeCircArc2d& arc);

  OdGe::EntityId type() const override { return OdGe::kEllipArc2d; }
  bool isKindOf(OdGe::EntityId kind) const override {
    return kind == OdGe::kEllipArc2d || OdGeCurve2d::isKindOf(kind);
  }
  std::unique_ptr<OdGeEntity2d> clone() const override { return std::make_unique<OdGeEllipArc2d>(*this); }

  // Throws OdError(eInvalidInput) for a zero major axis or parallel axes.
  OdGeEllipArc2d& set(const OdGePoint2d& center, const OdGeVector2d& majorAxis,
                      const OdGeVector2d& minorAxis, double majorRadius, double minorRadius,
                      double startAng = 0.0, double endAng = Oda2PI);
  OdGeEllipArc2d& set(const OdGeCircArc2d& arc);
  // The angles are stored as given, with no reduction to one turn and no ordering.
  OdGeEllipArc2d& setAngles(double startAng, double endAng);

  OdGePoint2d center() const { return m_ell.center().convert2d(); }
  OdGeVector2d majorAxis() const { return m_ell.majorAxis().convert2d(); }
  // May differ from the axis passed to set(): major (2,0) with minor (1,1) is stored as (1,0) and
  // (0,1).
  OdGeVector2d minorAxis() const { return m_ell.minorAxis().convert2d(); }
  double majorRadius() const { return m_ell.majorRadius(); }
  double minorRadius() const { return m_ell.minorRadius(); }
  double startAng() const { return m_ell.startAng(); }
  double endAng() const { return m_ell.endAng(); }
  // The normal is major x minor, so major (1,0) with minor (0,-1) gives z = -1 and a clockwise
  // arc.
  bool isClockWise() const { return m_ell.normal().z < 0.0; }
  bool isCircular(const OdGeTol& tol = OdGeContext::gTol) const { return m_ell.isCircular(tol); }
  const OdGeEllipArc3d& ellipse3d() const { return m_ell; }

  void getInterval(OdGeInterval& interval) const override { m_ell.getInterval(interval); }
  // An unbounded interval is refused with false and the angles stay.
  bool setInterval(const OdGeInterval& interval) override { return m_ell.setInterval(interval); }
  using OdGeCurve2d::evalPoint;
  OdGePoint2d evalPoint(double param) const override { return m_ell.evalPoint(param).convert2d(); }
  OdGePoint2d evalPoint(double param, int numDeriv, OdGeVector2dArray& derivatives) const override;
  // The result stays within the arc's own angles, so a point beyond an end gets the parameter of a
  // place on the arc.
  double paramOf(const OdGePoint2d& point, const OdGeTol& tol = OdGeContext::gTol) const override {
    return m_ell.paramOf(odGeLift(point), tol);
  }
  using OdGeCurve2d::length;
  // The order of the two parameters does not matter; the length is not negative.
  double length(double fromParam, double toParam,
                double tol = OdGeContext::gTol.equalPoint()) const override {
    return m_ell.length(fromParam, toParam, tol);
  }
  // A negative length walks against posParamDir, and a zero length returns datumParam.
  double paramAtLength(double datumParam, double length, bool posParamDir = true,
                       double tol = OdGeContext::gTol.equalPoint()) const override {
    return m_ell.paramAtLength(datumParam, length, posParamDir, tol);
  }
  bool isClosed(const OdGeTol& tol = OdGeContext::gTol) const override { return m_ell.isClosed(tol); }
  // The period is one full turn even for a partial arc, as it belongs to the formula and not to
  // the interval.
  bool isPeriodic(double& period) const override { return m_ell.isPeriodic(period); }
  // The value carries no sign for direction: a clockwise arc gives the same area as a
  // counter-clockwise one.
  bool area(double startParam, double endParam, double& value,
            const OdGeTol& tol = OdGeContext::gTol) const override {
    return m_ell.area(startParam, endParam, value, tol);
  }
  // Turns the minor axis round, so isClockWise() flips as well as the angles.
  OdGeCurve2d& reverseParam() override;
  // Any affine matrix (see OdGeEllipArc3d::transformBy).
  OdGeEntity2d& transformBy(const OdGeMatrix2d& xfm) override;
  void appendSamplePoints(double fromParam, double toParam, double approxEps,
                          OdGePoint2dArray& pointArray,
                          OdGeDoubleArray* paramArray = nullptr) const override;

 private:
  // The only state. Its axes are kept unit and perpendicular by OdGeEllipArc3d::set.
  OdGeEllipArc3d m_ell;
};
