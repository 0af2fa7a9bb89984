/*
 * Builds the swept arc surface in two passes. The first picks parameters along the spine and finds
 * a centre, two touching points and an angle at each; the second turns each station into a row of
 * arc control points. The passes stay separate because the widest angle decides how many arc
 * segments all rows share. The failures found in the first pass return before the output is
 * touched.
 */
#include "platform/ge/OdGeRollingBall.h"
#include <algorithm>
#include <cmath>
#include <exception>
#include "platform/ge/OdGeExternalSurface.h"
#include "platform/kernel/OdError.h"

namespace {

constexpr double kPi = 3.141592653589793;
// Sections along the spine: enough for a smooth picture, few enough to stay cheap.
constexpr int kMaxStations = 1025;

bool touchingPoint(const OdGeSurface& surface, const OdGePoint3d& centre, OdGePoint3d& point) {
  // An external surface is asked for its own support point first; if it has none, the general
  // closest-point search takes over, and its OdError becomes a plain false.
  if (surface.type() == OdGe::kExternalSurface) {
    const auto& external = static_cast<const OdGeExternalSurface&>(surface);
    if (external.supportPoint(centre, point)) return true;
  }
  try {
    point = surface.closestPointTo(centre);
  } catch (const OdError&) {
    return false;
  }
  return std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z);
}

struct Station {
  OdGePoint3d centre, first, second;
  double angle = 0.0;
};

}  // namespace

bool odgeRollingBallSurface(const OdGeCurve3d& spine, const OdGeSurface& first,
                            const OdGeSurface& second, double radius, OdGeNurbSurface& out) {
  OdGeInterval interval;
  spine.getInterval(interval);
  // The negated comparisons also reject NaN, which would pass a test such as radius <= 0.
  if (!interval.isBounded() || !(interval.length() > 0.0) || !std::isfinite(interval.length()) ||
      !(radius > 0.0) || !std::isfinite(radius))
    return false;
  const double start = interval.lowerBound(), end = interval.upperBound();

  // The stations: the spine's own sample points (two for a straight spine).
  OdGeDoubleArray params;
  if (spine.isKindOf(OdGe::kLinearEnt3d)) {
    params = {start, end};
  } else {
    OdGePoint3dArray ignored;
    spine.getSamplePoints(start, end, std::max(radius * 1e-4, 1e-9), ignored, &params);
    // Too few or too many samples are replaced by evenly spaced ones, 17 or the maximum, with both
    // spine ends included.
    if (params.size() < 2 || params.size() > std::size_t(kMaxStations)) {
      const int count = params.size() < 2 ? 17 : kMaxStations;
      params.clear();
      for (int i = 0; i < count; ++i) params.push_back(start + (end - start) * i / (count - 1));
    }
  }

  std::vector<Station> stations;
  stations.reserve(params.size());
  double largest = 0.0;
  for (double t : params) {
    Station s;
    s.centre = spine.evalPoint(t);
    if (!touchingPoint(first, s.centre, s.first) || !touchingPoint(second, s.centre, s.second))
      return false;
    const OdGeVector3d a = s.first - s.centre, b = s.second - s.centre;
    if (a.isZeroLength() || b.isZeroLength()) return false;
    s.angle = a.angleTo(b);
    // Opposite touching points leave the plane of the arc undefined, so angles at or next to half
    // a turn are refused.
    if (!(s.angle < kPi - 1e-9)) return false;
    largest = std::max(largest, s.angle);
    stations.push_back(s);
  }

  // One rational quadratic segment per quarter turn of the widest section.
  const int segments = std::clamp(int(std::ceil(largest / (kPi / 2) - 1e-12)), 1, 2);
  // Neighbouring segments share an end point, giving 3 or 5 points across. A widest angle of 2.0
  // is 1.27 quarter turns, hence 2 segments and 5 points.
  const int nu = 2 * segments + 1;
  const int nv = int(stations.size());
  OdGePoint3dArray points;
  points.resize(std::size_t(nu) * std::size_t(nv));
  OdGeDoubleArray weights;
  weights.resize(points.size());
  for (int j = 0; j < nv; ++j) {
    const Station& s = stations[std::size_t(j)];
    OdGeVector3d a = s.first - s.centre;
    OdGeVector3d normal = a.crossProduct(s.second - s.centre);
    // When the touching points coincide the cross product vanishes; the angle is then zero, so the
    // choice of perpendicular does not matter.
    if (normal.isZeroLength()) normal = a.perpVector();
    normal.normalizeGetLength();
    const double step = s.angle / segments;
    // The middle control point lies where the end tangents meet, at radius / w, with weight w. For
    // a quarter turn w is 0.7071 and the point lies at 1.4142 radii.
    const double w = std::cos(step / 2.0);
    for (int k = 0; k <= segments; ++k) {
      OdGeVector3d onArc = a;
      onArc.rotateBy(step * k, normal);
      // The v index runs fastest: each step across skips nv entries.
      const std::size_t at = std::size_t(2 * k) * std::size_t(nv) + std::size_t(j);
      points[at] = s.centre + onArc;
      weights[at] = 1.0;
      if (k == segments) break;
      OdGeVector3d middle = a;
      middle.rotateBy(step * (k + 0.5), normal);
      middle *= 1.0 / w;
      const std::size_t mid = std::size_t(2 * k + 1) * std::size_t(nv) + std::size_t(j);
      points[mid] = s.centre + middle;
      weights[mid] = w;
    }
  }
  // Inner knots are doubled where two arcs join. Two segments give 0, 0, 0, 0.5, 0.5, 1, 1, 1: 8
  // knots for 5 points of degree 2.
  std::vector<double> uKnots = {0.0, 0.0, 0.0};
  for (int k = 1; k < segments; ++k) {
    uKnots.push_back(double(k) / segments);
    uKnots.push_back(double(k) / segments);
  }
  uKnots.insert(uKnots.end(), {1.0, 1.0, 1.0});
  // Repeating the first and last parameter gives the nv + 2 knots degree 1 needs, and puts each
  // section at its own spine parameter.
  std::vector<double> vKnots = {params.front()};
  for (double t : params) vKnots.push_back(t);
  vKnots.push_back(params.back());
  try {
    out.set(2, 1, OdGeNurbSurface::kOpen | OdGeNurbSurface::kRational, OdGeNurbSurface::kOpen, nu,
            nv, points, weights, OdGeKnotVector(int(uKnots.size()), uKnots.data(), 1e-9),
            OdGeKnotVector(int(vKnots.size()), vKnots.data(), 1e-9));
  } catch (const OdError&) {
    return false;
  }
  return true;
}
