/*
 * Wraps platform NURBS curves in 3D and 2D and labels each with a kind name and closure form. The
 * labels are stored beside the curve, not derived on request, so code that changes the curve has
 * to keep them in step.
 */
#include "modeler/model/nurbs/BsCurve.h"
#include <cmath>

namespace ACIS {

namespace {

double bsKnotSpanOf(const OdGeKnotVector& knots) {
  // An empty vector is tested first because it has no first or last knot to subtract; knots from 2
  // to 5 give 3.
  return knots.isEmpty() ? 0.0 : knots[knots.length() - 1] - knots[0];
}

}  // namespace

void BS_2_3_Curve::setKindName(const std::string& name) {
  if (name == "nullbs" || name == "nubs" || name == "nurbs") m_kindName = name;
}

BS3_Curve::BS3_Curve(const OdGeNurbCurve3d& curve) : BS_2_3_Curve(3), m_curve(curve) {
  m_kindName = curve.isRational() ? "nurbs" : "nubs";
  double period = 0.0;
  // Periodic wins over closed, and an empty curve counts as open without being asked whether it
  // closes.
  if (curve.isPeriodic(period))
    m_form = kBsPeriodic;
  else if (!curve.isEmpty() && curve.isClosed())
    m_form = kBsClosed;
  else
    m_form = kBsOpen;
}

void BS3_Curve::setData(int degree, const OdGeKnotVector& knots,
                        const OdGePoint3dArray& controlPoints, const OdGeDoubleArray& weights,
                        bool periodic) {
  // Kind name and form stay as they were, unlike in the 2D version, so the caller sets them
  // separately.
  m_curve.set(degree, knots, controlPoints, weights, periodic);
}

double BS3_Curve::knotSpan() const { return bsKnotSpanOf(m_curve.knots()); }

double BS3_Curve::paramOf(const OdGePoint3d& point) const {
  return m_curve.paramOf(point, OdGeTol(1e-8, 1e-8));
}

bool BS3_Curve::closedWithinMicron() const {
  const OdGeKnotVector& knots = m_curve.knots();
  if (knots.isEmpty() || m_curve.isEmpty()) return false;
  // Cutting to the knot range alters the curve's interval, so it is done on a copy.
  OdGeNurbCurve3d copy(m_curve);
  copy.setInterval(OdGeInterval(knots[0], knots[knots.length() - 1], 1e-12));
  return copy.isClosed(OdGeTol(1e-6, 1e-6));
}

void BS2_Curve::setData(int degree, const OdGeKnotVector& knots,
                        const OdGePoint3dArray& controlPoints, const OdGeDoubleArray& weights,
                        bool periodic) {
  OdGePoint2dArray points;
  points.reserve(controlPoints.size());
  // The third coordinate is dropped; 2D points arrive as (u, v, 0).
  for (const OdGePoint3d& p : controlPoints) points.push_back(OdGePoint2d(p.x, p.y));
  m_curve.set(degree, knots, points, weights, periodic);
  // Rationality is asked of the curve just built, so this must follow set().
  m_kindName = m_curve.isRational() ? "nurbs" : "nubs";
  if (periodic)
    m_form = kBsPeriodic;
  else if (m_curve.isClosed())
    m_form = kBsClosed;
  else
    m_form = kBsOpen;
}

double BS2_Curve::knotSpan() const { return bsKnotSpanOf(m_curve.knots()); }

bool BS2_Curve::controlPointBox(OdGePoint2d& min, OdGePoint2d& max) const {
  const int count = m_curve.numControlPoints();
  if (count == 0) return false;
  // Starting from inverted infinite limits lets the first point set both corners. Without points
  // the method has already returned, leaving the arguments untouched.
  min.set(HUGE_VAL, HUGE_VAL);
  max.set(-HUGE_VAL, -HUGE_VAL);
  for (int i = 0; i < count; ++i) {
    const OdGePoint2d p = m_curve.controlPointAt(i);
    min.set(std::fmin(min.x, p.x), std::fmin(min.y, p.y));
    max.set(std::fmax(max.x, p.x), std::fmax(max.y, p.y));
  }
  return true;
}

}  // namespace ACIS
