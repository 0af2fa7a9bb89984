/*
 * Presents a 3D polyline as a 2D curve. Every geometric query and change is forwarded to the one
 * wrapped member: 2D points and matrices are raised to 3D first, and returned points and vectors
 * lose their z. Parameters and lengths pass through unconverted, so both curves share one
 * parametrisation.
 */
#pragma once
// A 2D polyline: straight pieces between vertices; vertex i sits at parameter i.
#include "platform/ge/OdGeCurve2d.h"
#include "platform/ge/OdGePolyline3d.h"

class OdGePolyline2d : public OdGeCurve2d {
 public:
  OdGePolyline2d() = default;
  explicit OdGePolyline2d(const OdGePoint2dArray& points) { set(points); }

  OdGe::EntityId type() const override { return OdGe::kPolyline2d; }
  // Also answers to the 2D spline family, then defers to the base class for broader kinds.
  bool isKindOf(OdGe::EntityId kind) const override {
    return kind == OdGe::kPolyline2d || kind == OdGe::kSplineEnt2d || OdGeCurve2d::isKindOf(kind);
  }
  std::unique_ptr<OdGeEntity2d> clone() const override { return std::make_unique<OdGePolyline2d>(*this); }

  OdGePolyline2d& set(const OdGePoint2dArray& points);
  int numFitPoints() const { return m_c.numFitPoints(); }
  OdGePoint2d fitPointAt(int index) const { return m_c.fitPointAt(index).convert2d(); }
  // The index goes on as given; no range check is made at this level.
  OdGePolyline2d& setFitPointAt(int index, const OdGePoint2d& point) {
    m_c.setFitPointAt(index, odGeLift(point));
    return *this;
  }

  void getInterval(OdGeInterval& interval) const override { m_c.getInterval(interval); }
  using OdGeCurve2d::evalPoint;
  OdGePoint2d evalPoint(double param) const override { return m_c.evalPoint(param).convert2d(); }
  OdGePoint2d evalPoint(double param, int numDeriv, OdGeVector2dArray& derivatives) const override;
  double paramOf(const OdGePoint2d& point, const OdGeTol& tol = OdGeContext::gTol) const override {
    return m_c.paramOf(odGeLift(point), tol);
  }
  using OdGeCurve2d::length;
  double length(double fromParam, double toParam,
                double tol = OdGeContext::gTol.equalPoint()) const override {
    return m_c.length(fromParam, toParam, tol);
  }
  double paramAtLength(double datumParam, double length, bool posParamDir = true,
                       double tol = OdGeContext::gTol.equalPoint()) const override {
    return m_c.paramAtLength(datumParam, length, posParamDir, tol);
  }
  // Returns this object rather than the wrapped curve's own result, so chained calls stay on the
  // 2D type.
  OdGeCurve2d& reverseParam() override {
    m_c.reverseParam();
    return *this;
  }
  // The matrix is widened to 3D so that the stored points can be transformed where they are.
  OdGeEntity2d& transformBy(const OdGeMatrix2d& xfm) override {
    m_c.transformBy(odGeMatrix3dFrom2d(xfm));
    return *this;
  }
  void appendSamplePoints(double fromParam, double toParam, double approxEps,
                          OdGePoint2dArray& pointArray,
                          OdGeDoubleArray* paramArray = nullptr) const override;

 private:
  // The only state of the class. Points enter it through odGeLift and z is discarded on reading,
  // so any new method that changes it must keep the curve in the lifted plane, or lengths would
  // include a height that the 2D points do not show.
  OdGePolyline3d m_c;
};
