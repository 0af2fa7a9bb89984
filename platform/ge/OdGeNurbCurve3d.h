#pragma once
// A NURBS curve in 3D, holding two data sets side by side: the control data (degree, knot
// vector, control points, weights, periodic flag) that define the curve, and optionally the
// fit data it was interpolated from (fit points, end tangents, fit tolerance, knot
// parameterization). Setting fit data recomputes the control data by global interpolation.
#include <vector>

#include "platform/ge/OdGeCurve3d.h"
#include "platform/ge/OdGeKnotVector.h"
#include "platform/ge/OdGeNurbsMath.h"
#include "platform/kernel/OdResult.h"

class OdGeLineSeg3d;
class OdGeCircArc3d;
class OdGeEllipArc3d;

namespace OdGe {
// How the parameters of fit points are chosen: cumulative chord length, cumulative square
// root of chord length, equal steps, or values given by the caller.
enum OdGeKnotParameterization {
  kChord = 0,
  kSqrtChord = 1,
  kUniform = 2,
  kCustomParameterization = 15,
  kNotDefinedKnotParam = 16
};
}  // namespace OdGe

class OdGeNurbCurve3d : public OdGeCurve3d {
 public:
  // An empty curve: no control points; evaluation throws OdError(eDegenerateGeometry).
  OdGeNurbCurve3d() = default;
  // Throws OdError(eInvalidInput) when the data are inconsistent (see set).
  OdGeNurbCurve3d(int degree, const OdGeKnotVector& knots, const OdGePoint3dArray& controlPoints,
                  const OdGeDoubleArray& weights = OdGeDoubleArray(), bool isPeriodic = false);
  // Exact conversions: a line segment becomes degree 1 over the segment's interval; arcs
  // become rational quadratic curves, one piece per started quarter turn, whose knots are the
  // arc's angles at the piece ends (so the parameter agrees with the angle at the knots).
  explicit OdGeNurbCurve3d(const OdGeLineSeg3d& segment);
  explicit OdGeNurbCurve3d(const OdGeCircArc3d& arc);
  explicit OdGeNurbCurve3d(const OdGeEllipArc3d& arc);
  // Interpolation through fit points (degree 3, or less when there are too few points).
  OdGeNurbCurve3d(const OdGePoint3dArray& fitPoints, const OdGeVector3d& startTangent,
                  const OdGeVector3d& endTangent, bool startTangentDefined = true,
                  bool endTangentDefined = true,
                  OdGe::OdGeKnotParameterization knotParam = OdGe::kChord,
                  const OdGeTol& fitTolerance = OdGeContext::gTol);

  OdGe::EntityId type() const override { return OdGe::kNurbCurve3d; }
  bool isKindOf(OdGe::EntityId kind) const override {
    return kind == OdGe::kNurbCurve3d || kind == OdGe::kSplineEnt3d || OdGeCurve3d::isKindOf(kind);
  }
  std::unique_ptr<OdGeEntity3d> clone() const override { return std::make_unique<OdGeNurbCurve3d>(*this); }

  // Checks counts and values: degree >= 1, at least degree + 1 control points, knots
  // = control points + degree + 1 (or control points + 1 for a periodic curve given in
  // closed form), weights none or one per point and all positive, knots non-decreasing,
  // everything finite and a non-empty domain. eOk or eInvalidInput.
  static OdResult checkDefinition(int degree, const OdGeKnotVector& knots,
                                  const OdGePoint3dArray& controlPoints,
                                  const OdGeDoubleArray& weights, bool isPeriodic);
  // Sets the control data and drops the fit data. Throws OdError(eInvalidInput) when
  // checkDefinition fails; the curve is unchanged then. A periodic curve given in closed
  // form (knots = points + 1) is stored unrolled: the first `degree` points are repeated at
  // the end and the knots extended by the period on both sides.
  OdGeNurbCurve3d& set(int degree, const OdGeKnotVector& knots,
                       const OdGePoint3dArray& controlPoints, const OdGeDoubleArray& weights,
                       bool isPeriodic = false);

  // Control data.
  int degree() const { return m_degree; }
  int order() const { return m_degree + 1; }
  bool isEmpty() const { return m_ctrl.isEmpty(); }
  // Weights are present and not all 1.
  bool isRational() const;
  int numControlPoints() const { return static_cast<int>(m_ctrl.size()); }
  OdGePoint3d controlPointAt(int index) const { return m_ctrl[index]; }
  OdGeNurbCurve3d& setControlPointAt(int index, const OdGePoint3d& point);
  const OdGePoint3dArray& controlPoints() const { return m_ctrl; }
  void getControlPoints(OdGePoint3dArray& points) const { points = m_ctrl; }
  int numWeights() const { return static_cast<int>(m_weights.size()); }
  // 1 for a curve without weights.
  double weightAt(int index) const { return m_weights.isEmpty() ? 1.0 : m_weights[index]; }
  // Adds weights (all 1) first when the curve has none. A weight that is not positive and
  // finite throws OdError(eInvalidInput).
  OdGeNurbCurve3d& setWeightAt(int index, double weight);
  const OdGeDoubleArray& weights() const { return m_weights; }
  void getWeights(OdGeDoubleArray& weights) const { weights = m_weights; }
  const OdGeKnotVector& knots() const { return m_knots; }
  int numKnots() const { return m_knots.length(); }
  double knotAt(int index) const { return m_knots[index]; }
  void getKnots(OdGeKnotVector& knots) const { knots = m_knots; }
  void getDefinitionData(int& degree, bool& rational, bool& periodic, OdGeKnotVector& knots,
                         OdGePoint3dArray& controlPoints, OdGeDoubleArray& weights) const;
  // The domain [knot[degree], knot[count - degree - 1]] (0 for an empty curve).
  double startParam() const;
  double endParam() const;

  // Fit data.
  bool hasFitData() const { return !m_fitPoints.isEmpty(); }
  int numFitPoints() const { return static_cast<int>(m_fitPoints.size()); }
  bool getFitPointAt(int index, OdGePoint3d& point) const;
  const OdGePoint3dArray& fitPoints() const { return m_fitPoints; }
  // False when the curve has no fit data. tangentsExist: both tangents defined.
  bool getFitData(OdGePoint3dArray& fitPoints, OdGeTol& fitTolerance, bool& tangentsExist,
                  OdGeVector3d& startTangent, OdGeVector3d& endTangent) const;
  bool getFitData(OdGePoint3dArray& fitPoints, OdGeTol& fitTolerance, bool& tangentsExist,
                  OdGeVector3d& startTangent, OdGeVector3d& endTangent,
                  OdGe::OdGeKnotParameterization& knotParam) const;
  bool getFitTangents(OdGeVector3d& startTangent, OdGeVector3d& endTangent) const;
  bool getFitTangents(OdGeVector3d& startTangent, OdGeVector3d& endTangent,
                      bool& startTangentDefined, bool& endTangentDefined) const;
  bool getFitTolerance(OdGeTol& fitTolerance) const;
  OdGe::OdGeKnotParameterization getFitKnotParameterization() const { return m_knotParam; }
  bool getFitKnotParameterization(OdGe::OdGeKnotParameterization& knotParam) const;
  // The fit parameters of the custom parameterization (empty otherwise).
  const OdGeKnotVector& fitKnots() const { return m_fitKnots; }

  // Interpolation through the points: a tangent is used when it is not the zero vector.
  // Consecutive points closer than 1e-10 count once. Throws OdError(eInvalidInput) for
  // fewer than two distinct points or non-finite input; the curve is unchanged then.
  OdGeNurbCurve3d& setFitData(const OdGePoint3dArray& fitPoints, const OdGeVector3d& startTangent,
                              const OdGeVector3d& endTangent,
                              const OdGeTol& fitTolerance = OdGeContext::gTol);
  OdGeNurbCurve3d& setFitData(const OdGePoint3dArray& fitPoints, const OdGeVector3d& startTangent,
                              const OdGeVector3d& endTangent,
                              OdGe::OdGeKnotParameterization knotParam,
                              const OdGeTol& fitTolerance = OdGeContext::gTol);
  // Degree of the interpolant (1 to 3 useful; at most points - 1), no tangents.
  OdGeNurbCurve3d& setFitData(int degree, const OdGePoint3dArray& fitPoints,
                              const OdGeTol& fitTolerance = OdGeContext::gTol);
  // Custom parameterization: fitKnots holds one parameter per fit point, increasing.
  OdGeNurbCurve3d& setFitData(const OdGeKnotVector& fitKnots, const OdGePoint3dArray& fitPoints,
                              const OdGeVector3d& startTangent, const OdGeVector3d& endTangent,
                              const OdGeTol& fitTolerance = OdGeContext::gTol,
                              bool isPeriodic = false);
  // These re-interpolate; false when the curve has no fit data.
  bool setFitTangents(const OdGeVector3d& startTangent, const OdGeVector3d& endTangent);
  bool setFitTangents(const OdGeVector3d& startTangent, const OdGeVector3d& endTangent,
                      bool startTangentDefined, bool endTangentDefined);
  bool setFitTolerance(const OdGeTol& fitTolerance);
  bool setFitKnotParameterization(OdGe::OdGeKnotParameterization knotParam);
  bool setFitPointAt(int index, const OdGePoint3d& point);
  // Drops the fit data, keeping the control data.
  bool purgeFitData();

  // Makes the end meet the start: fit data get the first fit point appended; control data
  // get a straight closing piece. Nothing happens to a closed curve.
  OdGeNurbCurve3d& makeClosed();
  // Closes the curve and marks it periodic; fit data are re-interpolated with one tangent
  // across the seam (the direction from the second-to-last to the second fit point) when
  // no tangents are given.
  OdGeNurbCurve3d& makePeriodic();
  OdGeNurbCurve3d& makeNonPeriodic();
  // Inserts a knot once (no change of shape); ignored outside the domain.
  OdGeNurbCurve3d& insertKnot(double param);
  // The pieces before and after param. A param at or before the start (within the knot
  // tolerance) gives no first piece and the whole curve as the second; at or after the end
  // the whole curve as the first and no second. Pieces have no fit data.
  void getSplitCurves(double param, std::unique_ptr<OdGeNurbCurve3d>& piece1,
                      std::unique_ptr<OdGeNurbCurve3d>& piece2) const;
  // Keeps [newStartParam, newEndParam] (clipped to the domain). Drops the fit data.
  OdGeNurbCurve3d& hardTrimByParams(double newStartParam, double newEndParam);

  void getInterval(OdGeInterval& interval) const override;
  bool setInterval(const OdGeInterval& interval) override;
  using OdGeCurve3d::evalPoint;
  OdGePoint3d evalPoint(double param) const override;
  OdGePoint3d evalPoint(double param, int numDeriv, OdGeVector3dArray& derivatives) const override;
  using OdGeCurve3d::length;
  double length(double fromParam, double toParam,
                double tol = OdGeContext::gTol.equalPoint()) const override;
  bool isPeriodic(double& period) const override;
  // Planar when the control points are (the curve lies in their convex hull).
  bool isPlanar(OdGePlane& plane, const OdGeTol& tol = OdGeContext::gTol) const override;
  OdGeCurve3d& reverseParam() override;
  // Affine transform of the control points and of the fit data (points and tangents).
  OdGeEntity3d& transformBy(const OdGeMatrix3d& xfm) override;
  // Adaptive chord-height sampling within approxEps; nothing for an empty curve.
  void appendSamplePoints(double fromParam, double toParam, double approxEps,
                          OdGePoint3dArray& pointArray,
                          OdGeDoubleArray* paramArray = nullptr) const override;

 protected:
  // The distinct knots inside the range; spans of cubic and higher degree are halved.
  void breakParams(double fromParam, double toParam, std::vector<double>& breaks) const override;

 private:
  void setControlData(int degree, const std::vector<double>& knots,
                      const std::vector<OdGeNurbs::HPoint>& pw, bool rational);
  void syncCache();
  void interpolateFitData();  // throws OdError(eInvalidInput); curve unchanged on failure
  void throwIfEmpty() const;

  int m_degree = 0;
  OdGeKnotVector m_knots{1e-9};
  OdGePoint3dArray m_ctrl;
  OdGeDoubleArray m_weights;
  bool m_periodic = false;

  OdGePoint3dArray m_fitPoints;
  OdGeVector3d m_startTangent;
  OdGeVector3d m_endTangent;
  bool m_startTangentDefined = false;
  bool m_endTangentDefined = false;
  OdGeTol m_fitTol;
  OdGe::OdGeKnotParameterization m_knotParam = OdGe::kChord;
  OdGeKnotVector m_fitKnots{1e-9};
  int m_fitDegree = 3;

  // Evaluation form of the control data, kept in step by every change.
  std::vector<double> m_u;
  std::vector<OdGeNurbs::HPoint> m_pw;
};
