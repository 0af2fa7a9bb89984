#pragma once
// The model's small NURBS kernel: a homogeneous control point and a NURBS curve with
// evaluation, derivatives, knot insertion, splitting into Bezier spans and reversal. The
// circle, ellipse and surface builders assemble their curves here and hand the result to the
// platform as an OdGeNurbCurve3d.
#include <memory>
#include <optional>
#include <vector>
#include "modeler/model/nurbs/NurbsKnotVector.h"
#include "platform/ge/OdGeInterval.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"

class OdGeNurbCurve3d;

namespace ACIS {

// A control point in homogeneous form (w·x, w·y, w·z, w).
class AUXpPoint {
 public:
  AUXpPoint() = default;
  AUXpPoint(const OdGePoint3d& point, double weight)
      : m_v{point.x * weight, point.y * weight, point.z * weight, weight} {}
  AUXpPoint(double wx, double wy, double wz, double w) : m_v{wx, wy, wz, w} {}
  virtual ~AUXpPoint() = default;
  AUXpPoint(const AUXpPoint&) = default;
  AUXpPoint& operator=(const AUXpPoint&) = default;

  double operator[](int i) const { return m_v[i]; }
  double weight() const { return m_v[3]; }
  AUXpPoint& operator+=(const AUXpPoint& other);
  AUXpPoint operator+(const AUXpPoint& other) const;
  AUXpPoint operator*(double factor) const;
  // The Cartesian point: the first three values divided by the weight.
  void cartesian(OdGePoint3d& point) const;
  OdGePoint3d cartesian() const;
  // The matrix rows applied to (w·x, w·y, w·z, w).
  AUXpPoint transformed(const OdGeMatrix3d& matrix) const;

 private:
  double m_v[4] = {0.0, 0.0, 0.0, 1.0};
};

class ABc_NURBSCurve {
 public:
  ABc_NURBSCurve() = default;
  // The platform curve's knots and control points; its weights when it is rational.
  static ABc_NURBSCurve fromPlatformCurve(const OdGeNurbCurve3d& curve);
  // A straight piece of order 2 over the range when it is bounded, else over [0, 1].
  static ABc_NURBSCurve lineSegment(const OdGePoint3d& start, const OdGePoint3d& end,
                                    const OdGeInterval& range = OdGeInterval());
  // The source curve with the knot x inserted after the knot at index span: one control
  // point more and the same shape. A source without knots gives an empty curve.
  static ABc_NURBSCurve withInsertedKnot(const ABc_NURBSCurve& source, double x, int span);
  ABc_NURBSCurve(const ABc_NURBSCurve& other);
  ABc_NURBSCurve& operator=(const ABc_NURBSCurve& other);
  ABc_NURBSCurve(ABc_NURBSCurve&&) = default;
  ABc_NURBSCurve& operator=(ABc_NURBSCurve&&) = default;
  virtual ~ABc_NURBSCurve() = default;

  int controlPointCount() const { return static_cast<int>(m_points.size()); }
  const std::vector<AUXpPoint>& controlPoints() const { return m_points; }
  // The Cartesian control point at index; false outside the range.
  bool controlPointAt(int index, OdGePoint3d& point) const;
  const AUXpPoint& homogeneousPointAt(int index) const { return m_points[index]; }
  const ABc_KnotVector* knotVector() const { return m_knots ? &*m_knots : nullptr; }
  const std::vector<double>& knotValues() const;
  int knotCount() const { return m_knots ? m_knots->knotCount() : 0; }
  int order() const { return m_knots ? m_knots->order() : 0; }
  double rangeStart() const { return m_knots ? m_knots->rangeStart() : 0.0; }
  double rangeEnd() const { return m_knots ? m_knots->rangeEnd() : 0.0; }
  int flags() const { return m_flags; }
  void setFlags(int flags) { m_flags = flags; }

  // The homogeneous curve point at x; false without knots or control points, or when x lies
  // in no span. A closed curve takes a parameter up to one period outside its range.
  bool evaluate(double x, AUXpPoint& point) const;
  bool pointAt(double x, OdGePoint3d& point) const;
  // points[0] the point, points[d] the d-th derivative (as a point of the vector's
  // coordinates), d = 1..count; count 1 to 4 only.
  bool derivativesAt(double x, int count, std::vector<OdGePoint3d>& points) const;
  // The unit tangent at x; the zero vector where the first derivative is shorter than 1e-6.
  OdGeVector3d tangentAt(double x) const;
  // The first and last control points coincide (within the platform's point tolerance).
  bool isClosed() const;
  void reverse();
  // A copy in which every interior knot is repeated to a multiple of degree, so that each
  // span is a Bezier piece.
  ABc_NURBSCurve toBezierSegments() const;
  // Hands the knots, Cartesian control points, weights and degree to the platform curve.
  void toPlatformCurve(OdGeNurbCurve3d& curve) const;

 protected:
  // Replaces the data (used by the builders).
  void setData(std::vector<AUXpPoint> points, std::optional<ABc_KnotVector> knots);
  void clear();
  // The parameter moved into the range by one period when the curve is closed.
  double wrapIntoRange(double x) const;

  std::vector<AUXpPoint> m_points;
  std::optional<ABc_KnotVector> m_knots;
  int m_flags = 0;
  mutable std::vector<double> m_basis;  // scratch: order values
};

}  // namespace ACIS
