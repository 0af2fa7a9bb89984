// Edge tracing: the (u, v) polyline of an edge on a face's surface, from the coedge's pcurve
// when it has one and from point inversion of the edge's 3D samples otherwise. The samples are
// taken once per edge (the shared cache of wire drawing) so that both faces of an edge see the
// same points; jumps across the seam of a closed surface are refined or snapped onto the seam.
#include <numbers>
#include "modeler/render/wrCurveFunctions.h"
#include "modeler/render/wrSurfaceImpl.h"
#include "platform/ge/OdGeExtents3d.h"

namespace {

constexpr double kTraceTwoPi = 2.0 * std::numbers::pi;

// Reverses what was appended to the output from `from` on.
void wrReverseAppended(OdGePoint2dArray& output, std::size_t from) {
  std::size_t a = from, b = output.size();
  while (b > a + 1) {
    --b;
    std::swap(output[a], output[b]);
    ++a;
  }
}

// Moves the pair by whole periods: up while t0, then t1, lies below lo, then down while t0,
// then t1, lies above hi.
void wrMoveByTurns(double& t0, double& t1, double lo, double hi, double period) {
  if (!(period > 0.0) || !std::isfinite(t0) || !std::isfinite(t1)) return;
  double shift = wrLiftOver(t0, lo, period);
  t0 += shift, t1 += shift;
  shift = wrLiftOver(t1, lo, period);
  t0 += shift, t1 += shift;
  shift = wrLowerUnder(t0, hi, period);
  t0 -= shift, t1 -= shift;
  shift = wrLowerUnder(t1, hi, period);
  t0 -= shift, t1 -= shift;
}

// Six equal steps from t0 to t1 when the curve's own sampling gives too few points.
void wrSixSamples(const OdGeCurve3d& curve, double t0, double t1, OdGePoint3dArray& points,
                  OdGeDoubleArray& params) {
  points.clear();
  params.clear();
  const double step = (t1 - t0) / 5.0;
  for (int k = 0; k < 5; ++k) {
    const double t = t0 + k * step;
    params.push_back(t);
    points.push_back(curve.evalPoint(t));
  }
  params.push_back(t1);
  points.push_back(curve.evalPoint(t1));
}

// Wraps a value into a closed direction's envelope.
double wrWrapInto(double x, double lower, double upper) {
  const double span = upper - lower;
  if (!(span > 0.0) || !std::isfinite(x)) return x;
  if (x < lower) x += std::ceil((lower - x) / span) * span;
  if (x > upper) x -= std::ceil((x - upper) / span) * span;
  return x;
}

}  // namespace

void wrSurfaceImpl::traceEdge(const OdGePoint3d& start, const OdGePoint3d& end, bool curveForward,
                              bool outputForward, const OdGeCurve3d& curve,
                              const OdGeCurve2d* pcurve, OdGePoint2dArray* output) {
  edgeInversions = 0;
  // Without a shared cache every edge is sampled afresh.
  if (!edgeCache) {
    m_ownPoints.clear();
    m_ownParams.clear();
  }
  double period = 0.0;
  if (!curvePeriod(curve, &period)) period = 0.0;
  const OdGeTol tol(1e-8, 1e-8);
  OdGeInterval interval(1e-12);
  curve.getInterval(interval);
  double t0 = 0.0, t1 = 0.0;
  OdGePoint2d uvStart, uvEnd;
  if (start.isEqualTo(end, tol)) {
    t0 = curve.paramOf(start, tol);
    t1 = t0 + period;
    if (period > 0.0 && interval.isBounded())
      wrMoveByTurns(t0, t1, interval.lowerBound(), interval.upperBound(), period);
    if (pcurve) {
      shiftIntoInterval(*pcurve, period, t0, t1, 0.0);
      uvStart = uvEnd = pcurve->evalPoint(t0);
    } else if (output) {
      if (!takeTracingInversion()) return;
      uvStart = uvEnd = paramOfPoint(start, 0.0);
    }
  } else {
    const OdGePoint3d& first = curveForward ? start : end;
    const OdGePoint3d& second = curveForward ? end : start;
    t0 = curve.paramOf(first, tol);
    t1 = curve.paramOf(second, tol);
    if (t0 > t1 && period > 0.0) t1 += std::ceil((t0 - t1) / period) * period;
    const OdGe::EntityId kind = curve.type();
    if ((kind == OdGe::kCircArc3d || kind == OdGe::kEllipArc3d) && interval.isBounded())
      wrMoveByTurns(t0, t1, interval.lowerBound(), interval.upperBound(), kTraceTwoPi);
    if (pcurve) {
      shiftIntoInterval(*pcurve, period, t0, t1, 0.0);
      uvStart = pcurve->evalPoint(t0);
      uvEnd = pcurve->evalPoint(t1);
    } else if (output) {
      // The ends are inverted only for an output: filling the cache needs no (u, v).
      if (!takeTracingInversion() || !takeTracingInversion()) return;
      uvStart = paramOfPoint(first, 0.0);
      uvEnd = paramOfPoint(second, 0.0);
    }
  }
  if (!std::isfinite(t0) || !std::isfinite(t1)) return;
  const bool reverse = curveForward != outputForward;
  const std::size_t from = output ? output->size() : 0;

  if (pcurve) {
    OdGePoint3dArray& points = samplePoints();
    OdGeDoubleArray& params = sampleParams();
    if (points.isEmpty()) {
      curve.getSamplePoints(t0, t1, curveDeviation, points, &params);
      if (points.size() < 6 || params.size() != points.size())
        wrSixSamples(curve, t0, t1, points, params);
    }
    if (!output) return;
    double a = params.first(), b = params.last();
    shiftIntoInterval(*pcurve, period, a, b, 0.0);
    const double shift = a - params.first();
    const OdGeSurface& surface = geSurface();
    const wrEnvelope envelope = wrEnvelope::of(surface);
    const bool closedU = surface.isClosedInU() && envelope.uBounded;
    const bool closedV = surface.isClosedInV() && envelope.vBounded;
    for (double t : params) {
      OdGePoint2d uv = pcurve->evalPoint(t + shift);
      if (closedU) uv.x = wrWrapInto(uv.x, envelope.uLower, envelope.uUpper);
      if (closedV) uv.y = wrWrapInto(uv.y, envelope.vLower, envelope.vUpper);
      output->push_back(uv);
    }
    if (reverse) wrReverseAppended(*output, from);
    return;
  }

  bool exchanged = false;
  switch (curve.type()) {
    case OdGe::kCircArc3d:
    case OdGe::kEllipArc3d:
      traceArc(t0, t1, uvStart, uvEnd, curve, output);
      break;
    case OdGe::kLineSeg3d:
      traceLineSegment(t0, t1, uvStart, uvEnd, curve, output);
      break;
    case OdGe::kNurbCurve3d:
    case OdGe::kCompositeCrv3d:
    case OdGe::kExternalCurve3d:
    case OdGe::kSurfaceCurve2dTo3d:
      if (t0 > t1) {
        exchanged = true;
        traceGeneralCurve(t1, t0, uvEnd, uvStart, curve, output);
      } else {
        traceGeneralCurve(t0, t1, uvStart, uvEnd, curve, output);
      }
      break;
    default:
      return;
  }
  if (output && (exchanged ? !reverse : reverse)) wrReverseAppended(*output, from);
}

void wrSurfaceImpl::traceLineSegment(double tFrom, double tTo, const OdGePoint2d& uvStart,
                                     const OdGePoint2d& uvEnd, const OdGeCurve3d& curve,
                                     OdGePoint2dArray* output) {
  OdGePoint3dArray& points = samplePoints();
  OdGeDoubleArray& params = sampleParams();
  if (points.isEmpty()) {
    params.clear();
    points.push_back(curve.evalPoint(tFrom));
    points.push_back(curve.evalPoint(tTo));
    params.push_back(tFrom);
    params.push_back(tTo);
  }
  if (!output) return;
  output->push_back(uvStart);
  output->push_back(uvEnd);
  wrFixSeamJumps(*output, points, params, curve);
}

void wrSurfaceImpl::traceArc(double tFrom, double tTo, const OdGePoint2d& uvStart,
                             const OdGePoint2d& uvEnd, const OdGeCurve3d& curve,
                             OdGePoint2dArray* output) {
  traceSampled(tFrom, tTo, uvStart, uvEnd, curve, output, true);
}

void wrSurfaceImpl::traceGeneralCurve(double tFrom, double tTo, const OdGePoint2d& uvStart,
                                      const OdGePoint2d& uvEnd, const OdGeCurve3d& curve,
                                      OdGePoint2dArray* output) {
  traceSampled(tFrom, tTo, uvStart, uvEnd, curve, output, false);
}

void wrSurfaceImpl::traceSampled(double tFrom, double tTo, const OdGePoint2d& uvStart,
                                 const OdGePoint2d& uvEnd, const OdGeCurve3d& curve,
                                 OdGePoint2dArray* output, bool arc) {
  OdGePoint3dArray& points = samplePoints();
  OdGeDoubleArray& params = sampleParams();
  if (points.isEmpty()) {
    params.clear();
    curve.getSamplePoints(tFrom, tTo, arc ? curveDeviation : 0.0, points, &params);
    if (params.size() != points.size() || (arc && points.size() < 6))
      wrSixSamples(curve, tFrom, tTo, points, params);
  }
  if (!output) return;
  const std::size_t n = points.size();
  if (n == 0) return;
  if (!wrIsNoParam(uvStart)) output->push_back(uvStart);
  if (n >= 2) {
    for (std::size_t i = 1; i + 1 < n; ++i) {
      // Past its budget the edge stops here; the wire drawer leaves the face without isolines.
      if (!takeTracingInversion()) return;
      const OdGePoint2d uv = paramOfPoint(points[i], 0.0);
      if (!wrIsNoParam(uv)) output->push_back(uv);
    }
    if (!wrIsNoParam(uvEnd)) output->push_back(uvEnd);
  }
  // A point that could not be inverted leaves the output and the samples out of step; the
  // seam fix-up pairs them by index, so it only runs when they still agree.
  if (output->size() == n) wrFixSeamJumps(*output, points, params, curve);
}

void wrSurfaceImpl::wrFixSeamJumps(OdGePoint2dArray& uv, OdGePoint3dArray& points,
                                   OdGeDoubleArray& params, const OdGeCurve3d& curve) {
  const double marginU = uSeamMargin(), marginV = vSeamMargin();
  if (marginU == HUGE_VAL && marginV == HUGE_VAL) return;
  if (uv.isEmpty() || points.isEmpty() || params.isEmpty()) return;
  const wrEnvelope envelope = wrEnvelope::of(geSurface());
  const double spans[2] = {0.99999 * envelope.uSpan(), 0.99999 * envelope.vSpan()};
  const double lowers[2] = {envelope.uLower, envelope.vLower};
  const double uppers[2] = {envelope.uUpper, envelope.vUpper};
  const double margins[2] = {marginU, marginV};
  OdGeExtents3d box;
  for (const OdGePoint3d& p : points) box.addPoint(p);
  const double size = 1e-5 * box.maxPoint().distanceTo(box.minPoint());
  const OdGeTol tol(size, size);
  bool inserted = false;
  // Each refinement halves a parameter step; a bound on them keeps a surface whose inversion
  // never settles from refining for ever.
  int budget = 64 * int(uv.size()) + 256;
  std::size_t i = 0;
  while (i + 1 < uv.size() && i + 1 < points.size() && i + 1 < params.size()) {
    bool again = false;
    if (!wrIsNoParam(uv[i]) && !wrIsNoParam(uv[i + 1])) {
      for (int d = 0; d < 2 && !again; ++d) {
        if (margins[d] == HUGE_VAL) continue;
        double& a = d == 0 ? uv[i].x : uv[i].y;
        double& b = d == 0 ? uv[i + 1].x : uv[i + 1].y;
        if (!(std::fabs(a - b) > margins[d])) continue;
        const double tm = (params[i] + params[i + 1]) / 2.0;
        if (std::fabs(a - b) <= spans[d] && !points[i].isEqualTo(points[i + 1], tol) &&
            tm != params[i] && tm != params[i + 1] && budget > 0) {
          --budget;
          if (!takeTracingInversion()) return;
          const OdGePoint3d p = curve.evalPoint(tm);
          const OdGePoint2d mid = paramOfPointTol(p, tol);
          if (wrIsNoParam(mid)) break;
          if (!inserted) {
            uv.reserve(uv.size() * 2);
            points.reserve(points.size() * 2);
            params.reserve(params.size() * 2);
            inserted = true;
          }
          uv.insertAt(i + 1, mid);
          points.insertAt(i + 1, p);
          params.insertAt(i + 1, tm);
          again = true;
        } else if (a < b) {
          a = lowers[d];
          b = uppers[d];
        } else {
          b = lowers[d];
          a = uppers[d];
        }
      }
    }
    if (!again) ++i;
  }
  if (inserted) {
    uv.setPhysicalLength(uv.size());
    points.setPhysicalLength(points.size());
    params.setPhysicalLength(params.size());
  }
}
