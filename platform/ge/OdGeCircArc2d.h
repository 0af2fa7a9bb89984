#pragma once
// A circular arc or full circle in 2D.
//
// point(t) = centre + radius * (cos t * refVec + sin t * perp), where perp is refVec turned
// 90 degrees counter-clockwise, or clockwise for a clockwise arc; t in [startAng, endAng].
#include "platform/ge/OdGeCircArc3d.h"
#include "platform/ge/OdGeCurve2d.h"

class OdGeLinearEnt2d;

class OdGeCircArc2d : public OdGeCurve2d {
 public:
  // The unit circle about the origin.
  OdGeCircArc2d();
  OdGeCircArc2d(const OdGePoint2d& center, double radius);
  OdGeCircArc2d(const OdGePoint2d& center, double radius, double startAng, double endAng,
                const OdGeVector2d& refVec = OdGeVector2d::kXAxis, bool isClockWise = false);
  // Through three points; throws OdError(eDegenerateGeometry) when they define no circle.
  OdGeCircArc2d(const OdGePoint2d& startPoint, const OdGePoint2d& point, const OdGePoint2d& endPoint);

  OdGe::EntityId type() const override { return OdGe::kCircArc2d; }
  bool isKindOf(OdGe::EntityId kind) const override {
    return kind == OdGe::kCircArc2d || OdGeCurve2d::isKindOf(kind);
  }
  std::unique_ptr<OdGeEntity2d> clone() const override { return std::make_unique<OdGeCircArc2d>(*this); }

  OdGeCircArc2d& set(const OdGePoint2d& center, double radius);
  // Throws OdError(eInvalidInput) for non-finite values or a zero reference vector.
  OdGeCircArc2d& set(const OdGePoint2d& center, double radius, double startAng, double endAng,
                     const OdGeVector2d& refVec = OdGeVector2d::kXAxis, bool isClockWise = false);
  // Status as for OdGeCircArc3d::set with three points (8 for collinear points).
  OdGeCircArc2d& set(const OdGePoint2d& startPoint, const OdGePoint2d& point,
                     const OdGePoint2d& endPoint, OdGe::ErrorCondition& status);
  // The arc of a polyline segment: bulge = tan(included angle / 4), positive for a
  // counter-clockwise arc. Throws OdError(eDegenerateGeometry) for coincident end points or
  // a bulge too small to bend the segment (below 1e-10 in magnitude), or not finite.
  OdGeCircArc2d& set(const OdGePoint2d& startPoint, const OdGePoint2d& endPoint, double bulge);

  OdGePoint2d center() const { return m_arc.center().convert2d(); }
  double radius() const { return m_arc.radius(); }
  double startAng() const { return m_arc.startAng(); }
  double endAng() const { return m_arc.endAng(); }
  OdGeVector2d refVec() const { return m_arc.refVec().convert2d(); }
  bool isClockWise() const { return m_arc.normal().z < 0.0; }
  OdGePoint2d startPoint() const { return evalPoint(startAng()); }
  OdGePoint2d endPoint() const { return evalPoint(endAng()); }
  OdGeCircArc2d& setCenter(const OdGePoint2d& center);
  OdGeCircArc2d& setRadius(double radius);
  OdGeCircArc2d& setAngles(double startAng, double endAng);
  OdGeCircArc2d& setRefVec(const OdGeVector2d& refVec);
  // The same points with the opposite sense of rotation.
  OdGeCircArc2d& setToComplementDirection() { reverseParam(); return *this; }
  // The arc as a 3D arc in the plane z = 0 (normal +z, or -z when clockwise).
  const OdGeCircArc3d& arc3d() const { return m_arc; }

  void getInterval(OdGeInterval& interval) const override { m_arc.getInterval(interval); }
  bool setInterval(const OdGeInterval& interval) override { return m_arc.setInterval(interval); }
  using OdGeCurve2d::evalPoint;
  OdGePoint2d evalPoint(double param) const override { return m_arc.evalPoint(param).convert2d(); }
  OdGePoint2d evalPoint(double param, int numDeriv, OdGeVector2dArray& derivatives) const override;
  double paramOf(const OdGePoint2d& point, const OdGeTol& tol = OdGeContext::gTol) const override {
    return m_arc.paramOf(odGeLift(point), tol);
  }
  using OdGeCurve2d::length;
  double length(double fromParam, double toParam,
                double tol = OdGeContext::gTol.equalPoint()) const override {
    return m_arc.length(fromParam, toParam, tol);
  }
  double paramAtLength(double datumParam, double length, bool posParamDir = true,
                       double tol = OdGeContext::gTol.equalPoint()) const override {
    return m_arc.paramAtLength(datumParam, length, posParamDir, tol);
  }
  bool isClosed(const OdGeTol& tol = OdGeContext::gTol) const override { return m_arc.isClosed(tol); }
  bool isPeriodic(double& period) const override { return m_arc.isPeriodic(period); }
  // Chord area: r^2/2 * (sweep - sin sweep).
  bool area(double startParam, double endParam, double& value,
            const OdGeTol& tol = OdGeContext::gTol) const override {
    return m_arc.area(startParam, endParam, value, tol);
  }
  OdGeCurve2d& reverseParam() override;
  // Similarity transforms only (see OdGeCircArc3d::transformBy).
  OdGeEntity2d& transformBy(const OdGeMatrix2d& xfm) override;
  void appendSamplePoints(double fromParam, double toParam, double approxEps,
                          OdGePoint2dArray& pointArray,
                          OdGeDoubleArray* paramArray = nullptr) const override;

  bool intersectWith(const OdGeLinearEnt2d& line, int& numInt, OdGePoint2d& p1, OdGePoint2d& p2,
                     const OdGeTol& tol = OdGeContext::gTol) const;
  bool intersectWith(const OdGeCircArc2d& arc, int& numInt, OdGePoint2d& p1, OdGePoint2d& p2,
                     const OdGeTol& tol = OdGeContext::gTol) const;

 private:
  OdGeCircArc3d m_arc;
};
