/*
 * Declares a curve whose whole state is one vertex array, with the parameter doubling as a vertex
 * index. Evaluation, length and sampling override the general curve interface, and the using lines
 * keep the base overloads visible beside them.
 */
#pragma once
// A 3D polyline: straight pieces between vertices; vertex i sits at parameter i.
#include "platform/ge/OdGeCurve3d.h"

class OdGePolyline3d : public OdGeCurve3d {
 public:
  OdGePolyline3d() = default;
  explicit OdGePolyline3d(const OdGePoint3dArray& points) : m_points(points) {}

  OdGe::EntityId type() const override { return OdGe::kPolyline3d; }
  bool isKindOf(OdGe::EntityId kind) const override {
    // Also answers yes for the spline kind, so a test for splines lets a polyline through; type()
    // still tells the two apart.
    return kind == OdGe::kPolyline3d || kind == OdGe::kSplineEnt3d || OdGeCurve3d::isKindOf(kind);
  }
  std::unique_ptr<OdGeEntity3d> clone() const override { return std::make_unique<OdGePolyline3d>(*this); }

  OdGePolyline3d& set(const OdGePoint3dArray& points) { m_points = points; return *this; }
  // The count is a signed int, so expressions such as n - 1 and n - 2 go negative on short
  // polylines instead of wrapping.
  int numFitPoints() const { return static_cast<int>(m_points.size()); }
  OdGePoint3d fitPointAt(int index) const { return m_points[index]; }
  OdGePolyline3d& setFitPointAt(int index, const OdGePoint3d& point);
  const OdGePoint3dArray& points() const { return m_points; }

  // [0, vertices - 1].
  void getInterval(OdGeInterval& interval) const override;
  using OdGeCurve3d::evalPoint;
  // Throws OdError(eDegenerateGeometry) for a polyline without vertices.
  OdGePoint3d evalPoint(double param) const override;
  OdGePoint3d evalPoint(double param, int numDeriv, OdGeVector3dArray& derivatives) const override;
  double paramOf(const OdGePoint3d& point, const OdGeTol& tol = OdGeContext::gTol) const override;
  using OdGeCurve3d::length;
  double length(double fromParam, double toParam,
                double tol = OdGeContext::gTol.equalPoint()) const override;
  double paramAtLength(double datumParam, double length, bool posParamDir = true,
                       double tol = OdGeContext::gTol.equalPoint()) const override;
  OdGeCurve3d& reverseParam() override;
  OdGeEntity3d& transformBy(const OdGeMatrix3d& xfm) override;
  // The ends and every vertex in between: a polyline is its own best sampling.
  void appendSamplePoints(double fromParam, double toParam, double approxEps,
                          OdGePoint3dArray& pointArray,
                          OdGeDoubleArray* paramArray = nullptr) const override;

 protected:
  // Lists the two ends with the vertex parameters strictly between them, ascending; expects
  // fromParam <= toParam.
  void breakParams(double fromParam, double toParam, std::vector<double>& breaks) const override;

 private:
  // Order matters: the position in this array is the vertex's parameter, so reversing the array
  // reverses the curve. It may be empty.
  OdGePoint3dArray m_points;
};
