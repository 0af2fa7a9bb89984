// The isoparametric construction of an intersection curve's approximation: a pcurve that keeps
// one parameter of its support surface constant is the surface's isocurve there, trimmed to the
// pcurve's extent in the other parameter.
#include <cmath>
#include <memory>
#include <vector>
#include "modeler/model/geometry/IntcurveSubtype.h"
#include "modeler/model/nurbs/NurbsKnotVector.h"
#include "platform/ge/OdGeNurbCurve3d.h"
#include "platform/kernel/OdError.h"

namespace ACIS {

namespace {

// The curve of the surface at the constant parameter c of one direction (0: u constant, the
// curve runs in v; 1: v constant, it runs in u); false outside the constant direction's knots.
bool isoCurve(const OdGeNurbSurface& surface, int constant, double c, OdGeNurbCurve3d& out) {
  const int nu = surface.numControlPointsInU(), nv = surface.numControlPointsInV();
  const bool inU = constant == 0;
  const OdGeKnotVector& fixedKnots = inU ? surface.uKnots() : surface.vKnots();
  const OdGeKnotVector& runningKnots = inU ? surface.vKnots() : surface.uKnots();
  const int fixedCount = inU ? nu : nv, runningCount = inU ? nv : nu;
  const int fixedOrder = (inU ? surface.degreeInU() : surface.degreeInV()) + 1;
  if (fixedKnots.length() != fixedCount + fixedOrder) return false;
  const std::vector<double> knots(fixedKnots.getArray().begin(), fixedKnots.getArray().end());
  const ABc_KnotVector basis(fixedCount - 1, fixedOrder, knots.data());
  std::vector<double> values;
  const int span = basis.basisFunctions(c, values);
  if (span < 0) return false;
  // Rational by its weights: the surfaces this kernel builds leave the property bits as their
  // profiles had them.
  bool rational = false;
  for (int i = 0; i < nu && !rational; ++i)
    for (int j = 0; j < nv && !rational; ++j) rational = surface.weightAt(i, j) != 1.0;
  OdGePoint3dArray points;
  OdGeDoubleArray weights;
  for (int r = 0; r < runningCount; ++r) {
    OdGeVector3d sum;
    double weight = 0.0;
    for (int b = 0; b < fixedOrder; ++b) {
      const int f = span - fixedOrder + 1 + b;
      const int i = inU ? f : r, j = inU ? r : f;
      const double w = rational ? surface.weightAt(i, j) : 1.0;
      sum += surface.controlPointAt(i, j).asVector() * (values[std::size_t(b)] * w);
      weight += values[std::size_t(b)] * w;
    }
    if (weight == 0.0) return false;
    points.push_back(OdGePoint3d::kOrigin + sum / weight);
    weights.push_back(weight);
  }
  try {
    out.set(inU ? surface.degreeInV() : surface.degreeInU(), runningKnots, points,
            rational ? weights : OdGeDoubleArray(), false);
  } catch (const OdError&) {
    return false;
  }
  return true;
}

// The periodic curve over three periods: the last control point dropped, the rest repeated
// three times, the knots shifted a period down and up around the curve's own.
bool unrolled(const OdGeNurbCurve3d& curve, OdGeNurbCurve3d& out) {
  const int degree = curve.degree();
  const OdGeKnotVector& k = curve.knots();
  const int count = curve.numControlPoints(), knotCount = k.length();
  if (count < 2 || knotCount != count + degree + 1) return false;
  const double period = k[knotCount - 1] - k[0];
  if (!(period > 0.0)) return false;
  OdGePoint3dArray points;
  OdGeDoubleArray weights;
  for (int copy = 0; copy < 3; ++copy) {
    for (int i = 0; i + 1 < count; ++i) {
      points.push_back(curve.controlPointAt(i));
      weights.push_back(curve.weightAt(i));
    }
  }
  OdGeDoubleArray knots;
  for (int i = 0; i < knotCount - degree - 1; ++i) knots.push_back(k[i] - period);
  for (int i = 1; i + 1 < knotCount; ++i) knots.push_back(k[i]);
  for (int i = degree + 1; i < knotCount; ++i) knots.push_back(k[i] + period);
  try {
    out.set(degree, OdGeKnotVector(knots, k.tolerance()), points,
            curve.isRational() ? weights : OdGeDoubleArray(), false);
  } catch (const OdError&) {
    return false;
  }
  return true;
}

// Moves the value into the closed range by whole periods.
double intoRange(double value, const OdGeInterval& range) {
  const double period = range.length();
  if (!(period > 0.0) || !std::isfinite(value)) return value;
  if (range.lowerBound() > value)
    value += period * std::ceil((range.lowerBound() - value) / period);
  else if (range.upperBound() < value)
    value -= period * std::ceil((value - range.upperBound()) / period);
  return value;
}

}  // namespace

bool Int_cur::buildIsoparametric(const BS2_Curve& pcurve, const OdGeNurbSurface& surface) {
  const int n = pcurve.controlPointCount();
  if (n < 1 || surface.isEmpty()) return false;
  auto constantIn = [&](int axis) {
    for (int i = 0; i + 1 < n; ++i) {
      const OdGePoint3d a = pcurve.controlPointAt(i), b = pcurve.controlPointAt(i + 1);
      if (std::fabs((axis == 0 ? b.x - a.x : b.y - a.y)) > 1e-6) return false;
    }
    return true;
  };
  const int constant = constantIn(0) ? 0 : constantIn(1) ? 1 : -1;
  if (constant < 0) return false;
  OdGeInterval uRange, vRange;
  surface.getEnvelope(uRange, vRange);
  const bool closedU = surface.isClosedInU(), closedV = surface.isClosedInV();
  const OdGePoint3d first = pcurve.controlPointAt(0), last = pcurve.controlPointAt(n - 1);
  double c = constant == 0 ? first.x : first.y;
  if (constant == 0 ? closedU : closedV) c = intoRange(c, constant == 0 ? uRange : vRange);

  OdGeNurbCurve3d curve;
  if (!isoCurve(surface, constant, c, curve)) return false;
  const double t0 = constant == 0 ? first.y : first.x, t1 = constant == 0 ? last.y : last.x;
  double lo = std::min(t0, t1), hi = std::max(t0, t1);
  const bool closedRunning = constant == 0 ? closedV : closedU;
  const OdGeInterval& running = constant == 0 ? vRange : uRange;
  if (closedRunning && running.isBounded() && running.length() > 0.0) {
    const double period = running.length();
    if (running.lowerBound() > lo) {
      if (std::fabs(running.lowerBound() - lo) <= 1e-10) {
        lo = running.lowerBound();
      } else {
        const double shift = period * std::ceil((running.lowerBound() - lo) / period);
        lo += shift;
        hi += shift;
      }
    } else if (running.upperBound() < hi) {
      if (std::fabs(running.upperBound() - hi) <= 1e-10) {
        hi = running.upperBound();
      } else {
        const double shift = period * std::ceil((hi - running.upperBound()) / period);
        lo -= shift;
        hi -= shift;
      }
    }
  }
  OdGeInterval interval;
  curve.getInterval(interval);
  if (closedRunning && (interval.lowerBound() - 1e-10 > lo || interval.upperBound() + 1e-10 < hi)) {
    OdGeNurbCurve3d wide;
    if (!unrolled(curve, wide)) return false;
    curve = wide;
    curve.getInterval(interval);
  }
  if (std::fabs(interval.length() - (hi - lo)) > 1e-10) {
    if (!(lo < hi) || hi <= interval.lowerBound() || lo >= interval.upperBound())
      throw ABException(7);
    curve.hardTrimByParams(lo, hi);
  }
  // Trimmed first, so that the reversal mirrors the curve within the pcurve's own extent.
  if (t1 < t0) curve.reverseParam();

  // The summary's range, when its length is the curve's.
  const double from = m_summary.firstParameter(), to = m_summary.lastParameter();
  const OdGeKnotVector& knots = curve.knots();
  if (knots.length() > 1 &&
      std::fabs((to - from) - (knots.endParam() - knots.startParam())) <= 1e-10 &&
      std::fabs(from - knots.startParam()) > 1e-10) {
    OdGeKnotVector ranged(knots.getArray(), 1e-9);
    ranged.setRange(from, to);
    OdGePoint3dArray points;
    OdGeDoubleArray weights;
    for (int i = 0; i < curve.numControlPoints(); ++i) {
      points.push_back(curve.controlPointAt(i));
      weights.push_back(curve.weightAt(i));
    }
    try {
      curve.set(curve.degree(), ranged, points, curve.isRational() ? weights : OdGeDoubleArray(),
                false);
    } catch (const OdError&) {
      return false;
    }
  }
  auto approximation = std::make_unique<BS3_Curve>(curve);
  approximation->setKindName(curve.isRational() ? "nurbs" : "nubs");
  m_curve = std::move(approximation);
  return true;
}

}  // namespace ACIS
