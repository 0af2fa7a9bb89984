/*
 * Approximates the offset of a surface by moving sampled points along the normal and fitting a
 * spline without weights through them. gridParameters chooses the samples in each direction, and
 * OffsetPoints supplies the moved points and their derivatives. offsetNurbSurface then
 * interpolates along u for each v sample, and along v through the poles that gives. The failures
 * it detects return false, and result is assigned only once set() has accepted the new surface.
 */
#include "platform/ge/OdGeNurbSurfaceOffset.h"
#include <algorithm>
#include <cmath>
#include <vector>
#include "platform/ge/OdGeNurbsMath.h"
#include "platform/kernel/OdError.h"

namespace {

// Upper limit for one direction, so the grid has at most 512 × 512 points.
constexpr std::size_t kMaxParameters = 512;

// The grid parameters of one direction: the knot values inside the domain, each span split
// into equal steps, fewer when the spans are many.
std::vector<double> gridParameters(const OdGeKnotVector& knots, double start, double end,
                                   int samplesPerSpan) {
  std::vector<double> breaks{start};
  for (int i = 0; i < knots.length(); ++i) {
    const double k = knots[i];
    // Comparing with the last kept break drops repeated knots and those at or before start. The
    // tolerance grows with the knot: 1e-12 up to magnitude 1, 1e-9 at 1000.
    if (k > breaks.back() + 1e-12 * std::max(1.0, std::fabs(k)) && k < end) breaks.push_back(k);
  }
  breaks.push_back(end);
  const std::size_t spans = breaks.size() - 1;
  std::vector<double> parameters;
  // Even one step per span would exceed the limit here, so the knots are given up for 512 evenly
  // spread parameters.
  if (spans >= kMaxParameters) {
    for (std::size_t i = 0; i < kMaxParameters; ++i)
      parameters.push_back(start + (end - start) * double(i) / double(kMaxParameters - 1));
    return parameters;
  }
  // With 100 spans and 8 samples asked for, 511 / 100 allows 5 steps, giving 501 parameters.
  const int steps = std::max(1, std::min(samplesPerSpan, int((kMaxParameters - 1) / spans)));
  for (std::size_t s = 0; s < spans; ++s)
    for (int k = 0; k < steps; ++k)
      parameters.push_back(breaks[s] + (breaks[s + 1] - breaks[s]) * double(k) / double(steps));
  // Each span adds its start but not its end, so shared breaks appear once and the last end is
  // added here.
  parameters.push_back(end);
  return parameters;
}

using OdGeNurbs::InterpolationEnd;
using OdGeNurbs::Vec;

// When held is false the derivative is ignored and the default end condition is returned.
InterpolationEnd heldBy(const Vec& derivative, bool held) {
  InterpolationEnd end;
  if (held) {
    end.kind = InterpolationEnd::kDerivative;
    end.derivative = derivative;
  }
  return end;
}

// The offset points and their derivatives by central differences (one-sided at the domain's
// ends), from which the interpolants take their end tangents.
class OffsetPoints {
 public:
  OffsetPoints(const OdGeNurbSurface& surface, double distance, double u0, double u1, double v0,
               double v1)
      : m_surface(surface),
        m_distance(distance),
        m_u0(u0),
        m_u1(u1),
        m_v0(v0),
        m_v1(v1),
        m_hu((u1 - u0) * 1e-5),
        m_hv((v1 - v0) * 1e-5) {}

  // A non-finite point is recorded, not thrown. The flag is never reset, so one look at finite()
  // after the sampling covers every point, including those taken for derivatives.
  Vec at(double u, double v) const {
    const OdGePoint2d uv(u, v);
    const OdGePoint3d p = m_surface.evalPoint(uv) + m_surface.normalAt(uv) * m_distance;
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) m_finite = false;
    return {p.x, p.y, p.z};
  }
  Vec du(double u, double v) const {
    // Clamping keeps both samples inside the domain, and dividing by b - a fits either case: on
    // [0, 1] the step is 2e-5 inside but 1e-5 at u = 0.
    const double a = std::max(m_u0, u - m_hu), b = std::min(m_u1, u + m_hu);
    return difference(at(b, v), at(a, v), b - a);
  }
  Vec dv(double u, double v) const {
    const double a = std::max(m_v0, v - m_hv), b = std::min(m_v1, v + m_hv);
    return difference(at(u, b), at(u, a), b - a);
  }
  // Differencing du across v takes four offset points and gives the mixed derivative, one-sided in
  // both directions at a corner.
  Vec duv(double u, double v) const {
    const double a = std::max(m_v0, v - m_hv), b = std::min(m_v1, v + m_hv);
    return difference(du(u, b), du(u, a), b - a);
  }
  bool finite() const { return m_finite; }

 private:
  static Vec difference(const Vec& p, const Vec& q, double h) {
    return {(p.x - q.x) / h, (p.y - q.y) / h, (p.z - q.z) / h};
  }

  // Held by reference, so the surface must outlive this object.
  const OdGeNurbSurface& m_surface;
  double m_distance, m_u0, m_u1, m_v0, m_v1, m_hu, m_hv;
  mutable bool m_finite = true;
};

}  // namespace

bool offsetNurbSurface(const OdGeNurbSurface& surface, double distance, OdGeNurbSurface& result,
                       int samplesPerSpan) {
  if (surface.isEmpty() || !std::isfinite(distance) || samplesPerSpan < 1) return false;
  double u0, u1, v0, v1;
  surface.getParamRange(u0, u1, v0, v1);
  if (!(u1 > u0) || !(v1 > v0)) return false;
  const std::vector<double> us = gridParameters(surface.uKnots(), u0, u1, samplesPerSpan);
  const std::vector<double> vs = gridParameters(surface.vKnots(), v0, v1, samplesPerSpan);
  const int nu = int(us.size()), nv = int(vs.size());
  // A curve of degree n needs n + 1 points. One span with 2 steps has 3 parameters, so the degree
  // drops to 2.
  const int du = std::min(3, nu - 1), dv = std::min(3, nv - 1);
  if (du < 1 || dv < 1) return false;

  // The clamped bicubic spline through the offset points: the u interpolants of each row and
  // of the v derivatives along the two v ends, then the v interpolants of the columns of
  // their control points, each held at its ends by the derivatives there.
  const OffsetPoints offset(surface, distance, u0, u1, v0, v1);
  // End derivatives are imposed only on cubic fits; lower degrees use the default ends.
  const bool heldU = du == 3, heldV = dv == 3;
  // The fits in u share degree, parameters and kind of ends, which lets one uKnots serve every row
  // of the final surface; vKnots does the same for the columns.
  std::vector<double> uKnots, vKnots;
  auto interpolateU = [&](auto point, auto endDerivative, std::vector<Vec>& poles) {
    std::vector<Vec> row;
    for (double u : us) row.push_back(point(u));
    return OdGeNurbs::interpolate(du, row, us, heldBy(endDerivative(u0), heldU),
                                  heldBy(endDerivative(u1), heldU), uKnots, poles);
  };
  std::vector<std::vector<Vec>> rowPoles(static_cast<std::size_t>(nv));
  std::vector<Vec> startPoles, endPoles;
  try {
    for (int j = 0; j < nv; ++j) {
      const double v = vs[std::size_t(j)];
      if (!interpolateU([&](double u) { return offset.at(u, v); },
                        [&](double u) { return offset.du(u, v); }, rowPoles[std::size_t(j)]))
        return false;
    }
    // The v derivatives along each v end are themselves fitted as curves in u, with the mixed
    // derivative at their ends. Their poles then match the row poles index for index and can hold
    // the column fits below.
    if (heldV && (!interpolateU([&](double u) { return offset.dv(u, v0); },
                                [&](double u) { return offset.duv(u, v0); }, startPoles) ||
                  !interpolateU([&](double u) { return offset.dv(u, v1); },
                                [&](double u) { return offset.duv(u, v1); }, endPoles)))
      return false;
  } catch (const OdError&) {
    return false;
  }
  // This must follow all the sampling, since later calls could still clear the flag.
  if (!offset.finite()) return false;
  const int cu = int(rowPoles[0].size());
  std::vector<std::vector<Vec>> columns(static_cast<std::size_t>(cu));
  for (int i = 0; i < cu; ++i) {
    std::vector<Vec> column;
    for (int j = 0; j < nv; ++j) column.push_back(rowPoles[std::size_t(j)][std::size_t(i)]);
    const Vec none;
    if (!OdGeNurbs::interpolate(dv, column, vs,
                                heldBy(heldV ? startPoles[std::size_t(i)] : none, heldV),
                                heldBy(heldV ? endPoles[std::size_t(i)] : none, heldV), vKnots,
                                columns[std::size_t(i)]))
      return false;
  }
  const int cv = int(columns[0].size());
  OdGePoint3dArray points;
  // The v index runs fastest, giving the i·cv + j layout that set() and the evaluators use.
  for (int i = 0; i < cu; ++i)
    for (int j = 0; j < cv; ++j) {
      const Vec& p = columns[std::size_t(i)][std::size_t(j)];
      points.push_back(OdGePoint3d(p.x, p.y, p.z));
    }
  try {
    OdGeNurbSurface built;
    built.set(du, dv, OdGeNurbSurface::kOpen, OdGeNurbSurface::kOpen, cu, cv, points,
              OdGeDoubleArray(), OdGeKnotVector(int(uKnots.size()), uKnots.data(), 1e-9),
              OdGeKnotVector(int(vKnots.size()), vKnots.data(), 1e-9));
    // Nothing reads surface after this assignment, so result may be the same object as surface. On
    // an earlier failure it keeps its old value.
    result = built;
  } catch (const OdError&) {
    return false;
  }
  return true;
}
