/*
 * Presents a planar spline through the 2D curve interface while a single 3D curve member does the
 * computing. The inline methods forward to it, lifting 2D arguments and converting points on the
 * way back. Trimming, closing, reversing and transforming act on that same member, and nothing is
 * cached on the 2D side, so later queries see an edit at once.
 */
#pragma once
// A NURBS curve in 2D (for example a trimming curve in a surface's parameter space, or a
// hatch boundary spline). It is the 3D NURBS curve confined to z = 0 and shares its rules.
#include "platform/ge/OdGeCurve2d.h"
#include "platform/ge/OdGeNurbCurve3d.h"

// Named only: the constructors take references, so the full definitions are needed just where
// those constructors are implemented.
class OdGeLineSeg2d;
class OdGeEllipArc2d;


class OdGeNurbCurve2d : public OdGeCurve2d {
 public:
  OdGeNurbCurve2d() = default;
  // Throws OdError(eInvalidInput) on inconsistent data (see OdGeNurbCurve3d::set).
  OdGeNurbCurve2d(int degree, const OdGeKnotVector& knots, const OdGePoint2dArray& controlPoints,
                  const OdGeDoubleArray& weights = OdGeDoubleArray(), bool isPeriodic = false);
  // explicit, so a segment is not silently turned into a spline when passed to a function that
  // expects one.
  explicit OdGeNurbCurve2d(const OdGeLineSeg2d& segment);
  explicit OdGeNurbCurve2d(const OdGeEllipArc2d& arc);
  // Interpolation through fit points (see OdGeNurbCurve3d::setFitData).
  OdGeNurbCurve2d(const OdGePoint2dArray& fitPoints, const OdGeVector2d& startTangent,
                  const OdGeVector2d& endTangent, bool startTangentDefined = true,
                  bool endTangentDefined = true,
                  OdGe::OdGeKnotParameterization knotParam = OdGe::kChord);

  OdGe::EntityId type() const override { return OdGe::kNurbCurve2d; }
  // Accepts this type and the spline family itself and leaves the remaining kinds to the base
  // class, so a test against a more general kind still succeeds.
  bool isKindOf(OdGe::EntityId kind) const override {
    return kind == OdGe::kNurbCurve2d || kind == OdGe::kSplineEnt2d || OdGeCurve2d::isKindOf(kind);
  }
  // Returned as the base type, but the copy constructor runs for the full class, so m_c is copied
  // too. The caller owns the result.
  std::unique_ptr<OdGeEntity2d> clone() const override { return std::make_unique<OdGeNurbCurve2d>(*this); }

  OdGeNurbCurve2d& set(int degree, const OdGeKnotVector& knots, const OdGePoint2dArray& controlPoints,
                       const OdGeDoubleArray& weights = OdGeDoubleArray(), bool isPeriodic = false);
  OdGeNurbCurve2d& setFitData(const OdGePoint2dArray& fitPoints, const OdGeVector2d& startTangent,
                              const OdGeVector2d& endTangent,
                              const OdGeTol& fitTolerance = OdGeContext::gTol);

  int degree() const { return m_c.degree(); }
  int order() const { return m_c.order(); }
  bool isEmpty() const { return m_c.isEmpty(); }
  bool isRational() const { return m_c.isRational(); }
  int numControlPoints() const { return m_c.numControlPoints(); }
  // Returned by value: changing the result leaves the curve as it is, and setControlPointAt() is
  // the way to write a point back.
  OdGePoint2d controlPointAt(int index) const { return m_c.controlPointAt(index).convert2d(); }
  OdGeNurbCurve2d& setControlPointAt(int index, const OdGePoint2d& point);
  void getControlPoints(OdGePoint2dArray& points) const;
  int numWeights() const { return m_c.numWeights(); }
  double weightAt(int index) const { return m_c.weightAt(index); }
  // A reference, not a copy: it must not be used after the curve is gone, and code that edits the
  // curve should copy the weights first if it still needs the old ones.
  const OdGeDoubleArray& weights() const { return m_c.weights(); }
  const OdGeKnotVector& knots() const { return m_c.knots(); }
  int numKnots() const { return m_c.numKnots(); }
  double knotAt(int index) const { return m_c.knotAt(index); }
  double startParam() const { return m_c.startParam(); }
  double endParam() const { return m_c.endParam(); }
  bool hasFitData() const { return m_c.hasFitData(); }
  int numFitPoints() const { return m_c.numFitPoints(); }
  void getFitPoints(OdGePoint2dArray& points) const;
  void getDefinitionData(int& degree, bool& rational, bool& periodic, OdGeKnotVector& knots,
                         OdGePoint2dArray& controlPoints, OdGeDoubleArray& weights) const;
  // The same curve in the plane z = 0.
  const OdGeNurbCurve3d& curve3d() const { return m_c; }

  // Returning *this instead of the 3D call's result keeps chained calls on the 2D type.
  OdGeNurbCurve2d& makeClosed() { m_c.makeClosed(); return *this; }
  OdGeNurbCurve2d& makePeriodic() { m_c.makePeriodic(); return *this; }
  OdGeNurbCurve2d& hardTrimByParams(double newStart, double newEnd) {
    m_c.hardTrimByParams(newStart, newEnd);
    return *this;
  }
  void getSplitCurves(double param, std::unique_ptr<OdGeNurbCurve2d>& piece1,
                      std::unique_ptr<OdGeNurbCurve2d>& piece2) const;

  void getInterval(OdGeInterval& interval) const override { m_c.getInterval(interval); }
  bool setInterval(const OdGeInterval& interval) override { return m_c.setInterval(interval); }
  using OdGeCurve2d::evalPoint;
  // Overriding some overloads hides others of the same name in the base; the using-declaration
  // keeps those callable. length() below has one for the same reason.
  OdGePoint2d evalPoint(double param) const override { return m_c.evalPoint(param).convert2d(); }
  OdGePoint2d evalPoint(double param, int numDeriv, OdGeVector2dArray& derivatives) const override;
  // With the query point lifted to z = 0, it lies in the curve's own plane, so 3D distance equals
  // 2D distance and tol keeps its meaning.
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
  bool isClosed(const OdGeTol& tol = OdGeContext::gTol) const override { return m_c.isClosed(tol); }
  bool isPeriodic(double& period) const override { return m_c.isPeriodic(period); }
  bool area(double startParam, double endParam, double& value,
            const OdGeTol& tol = OdGeContext::gTol) const override {
    return m_c.area(startParam, endParam, value, tol);
  }
  OdGeCurve2d& reverseParam() override {
    m_c.reverseParam();
    return *this;
  }
  // The 3D matrix has to map the plane z = 0 onto itself; otherwise points read back in 2D would
  // no longer agree with curve3d().
  OdGeEntity2d& transformBy(const OdGeMatrix2d& xfm) override {
    m_c.transformBy(odGeMatrix3dFrom2d(xfm));
    return *this;
  }
  void appendSamplePoints(double fromParam, double toParam, double approxEps,
                          OdGePoint2dArray& pointArray,
                          OdGeDoubleArray* paramArray = nullptr) const override;

 private:
  // c must already lie in z = 0, and being private confines that duty to this class.
  // getSplitCurves() meets it by passing pieces of m_c.
  explicit OdGeNurbCurve2d(const OdGeNurbCurve3d& c) : m_c(c) {}
  OdGeNurbCurve3d m_c;
};
