#pragma once
// A NURBS surface: degrees, knot vectors, a grid of control points with optional weights, and
// one property word per direction. The solid model keeps the B-spline surfaces it reads in
// this form.
#include "platform/ge/OdGeKnotVector.h"
#include "platform/ge/OdGeSurface.h"

class OdGeNurbSurface : public OdGeSurface {
 public:
  using OdGeSurface::evalPoint;
  // Property bits of a direction: the form (open, closed, periodic), rationality and the
  // singularity at the parameter ends.
  enum Properties {
    kOpen = 0x01,
    kClosed = 0x02,
    kPeriodic = 0x04,
    kRational = 0x08,
    kNoPoles = 0x10,
    kPoleAtMin = 0x20,
    kPoleAtMax = 0x40,
    kPoleAtBoth = 0x80
  };

  // An empty surface: no control points; evaluation throws OdError(eDegenerateGeometry).
  OdGeNurbSurface() = default;

  OdGe::EntityId type() const override { return OdGe::kNurbSurface; }
  bool isKindOf(OdGe::EntityId kind) const override {
    return kind == OdGe::kNurbSurface || OdGeSurface::isKindOf(kind);
  }
  std::unique_ptr<OdGeEntity3d> clone() const override {
    return std::make_unique<OdGeNurbSurface>(*this);
  }

  // Checks counts and values: degrees >= 1, at least degree + 1 control points in each
  // direction, controlPoints.size() = uCount × vCount (u index i, v index j at i·vCount + j),
  // weights none or one per point and all positive, knots = count + degree + 1 and
  // non-decreasing in each direction, everything finite. eOk or eInvalidInput.
  static OdResult checkDefinition(int degreeU, int degreeV, int uCount, int vCount,
                                  const OdGePoint3dArray& controlPoints,
                                  const OdGeDoubleArray& weights, const OdGeKnotVector& uKnots,
                                  const OdGeKnotVector& vKnots);
  // Sets the definition; throws OdError(eInvalidInput) when checkDefinition fails (the
  // surface is unchanged then). propsInU / propsInV are kept as given.
  OdGeNurbSurface& set(int degreeU, int degreeV, int propsInU, int propsInV, int uCount, int vCount,
                       const OdGePoint3dArray& controlPoints, const OdGeDoubleArray& weights,
                       const OdGeKnotVector& uKnots, const OdGeKnotVector& vKnots);
  // Back to the empty surface.
  void clear();

  bool isEmpty() const { return m_points.isEmpty(); }
  int degreeInU() const { return m_degreeU; }
  int degreeInV() const { return m_degreeV; }
  int propertiesInU() const { return m_propsU; }
  int propertiesInV() const { return m_propsV; }
  bool isRationalInU() const { return (m_propsU & kRational) != 0 && !m_weights.isEmpty(); }
  bool isRationalInV() const { return (m_propsV & kRational) != 0 && !m_weights.isEmpty(); }
  int numControlPointsInU() const { return m_uCount; }
  int numControlPointsInV() const { return m_vCount; }
  // The control point with u index i and v index j.
  OdGePoint3d controlPointAt(int i, int j) const { return m_points[i * m_vCount + j]; }
  const OdGePoint3dArray& controlPoints() const { return m_points; }
  // 1 for a surface without weights.
  double weightAt(int i, int j) const {
    return m_weights.isEmpty() ? 1.0 : m_weights[i * m_vCount + j];
  }
  const OdGeDoubleArray& weights() const { return m_weights; }
  const OdGeKnotVector& uKnots() const { return m_uKnots; }
  const OdGeKnotVector& vKnots() const { return m_vKnots; }
  // The parameter domain of each direction: [knot[degree], knot[count]].
  void getParamRange(double& uStart, double& uEnd, double& vStart, double& vEnd) const;

  OdGePoint3d evalPoint(double u, double v) const;
  // The point alone, without the derivatives: summed as evaluateFirst sums it, to the bit.
  OdGePoint3d evalPoint(const OdGePoint2d& param) const override;
  OdGeEntity3d& transformBy(const OdGeMatrix3d& xfm) override;
  // The parameter domain; both ranges empty ([0, 0]) for the empty surface.
  void getEnvelope(OdGeInterval& uRange, OdGeInterval& vRange) const override;

 protected:
  // By the basis functions and their first derivatives with the rational quotient rule.
  void evaluateFirst(const OdGePoint2d& param, OdGePoint3d& point, OdGeVector3d& du,
                     OdGeVector3d& dv) const override;
  // The base's sample, the same to the bit: each sample's point summed as evalPoint sums it,
  // but the span and basis values of a sample parameter found once for its whole row, not
  // once for each sample.
  OdGePoint2d nearestSample(const OdGePoint3d& point, const OdGeInterval& uRange,
                            const OdGeInterval& vRange) const override;

 private:
  // Homogeneous sums at `param`: a[0] = (Σ N·M·w·P, Σ N·M·w), and with the derivatives a[1]
  // and a[2] their u and v derivatives (left as they are without). Set, not added to.
  void homogeneousSums(const OdGePoint2d& param, bool withDerivatives, double (&a)[3][4]) const;
  int m_degreeU = 0, m_degreeV = 0;
  int m_propsU = 0, m_propsV = 0;
  int m_uCount = 0, m_vCount = 0;
  OdGePoint3dArray m_points;
  OdGeDoubleArray m_weights;
  OdGeKnotVector m_uKnots{1e-9};
  OdGeKnotVector m_vKnots{1e-9};
};
