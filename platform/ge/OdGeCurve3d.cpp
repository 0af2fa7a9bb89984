/*
 * Answers searching, measuring, flatness and sampling questions for a 3D curve from its interval,
 * its breaks and evalPoint. Searches first settle on a finite range; integration and sampling then
 * cut their range with breakParams and work piece by piece, so a corner placed on a break does not
 * spoil the result. Closest point and distance build on paramOf, so an override there carries
 * through to them. Sampling ends in a recursive chord test that halves a piece until it is flat
 * enough or a limit is reached.
 */
#include "platform/ge/OdGeCurve3d.h"
#include <algorithm>
#include <cmath>
#include "platform/ge/OdGeCurve3dNumerics.h"
#include "platform/ge/OdGeCurveDefaults.h"
#include "platform/ge/OdGePlane.h"

std::unique_ptr<OdGeCurve3d> OdGeCurve3d::copy() const { return OdGeCurveDefaults::copy(*this); }

void OdGeCurve3d::getInterval(OdGeInterval& interval, OdGePoint3d& start, OdGePoint3d& end) const {
  OdGeCurveDefaults::getInterval(*this, interval, start, end);
}

bool OdGeCurve3d::setInterval(const OdGeInterval&) { return false; }

OdGePoint3d OdGeCurve3d::evalPoint(double param) const {
  OdGeVector3dArray none;
  return evalPoint(param, 0, none);
}

bool OdGeCurve3d::hasStartPoint(OdGePoint3d& point) const {
  return OdGeCurveDefaults::hasPointAt(*this, OdGeCurveDefaults::End::kStart, point);
}

bool OdGeCurve3d::hasEndPoint(OdGePoint3d& point) const {
  return OdGeCurveDefaults::hasPointAt(*this, OdGeCurveDefaults::End::kEnd, point);
}

OdGePoint3d OdGeCurve3d::startPoint() const { return OdGeCurveDefaults::startPoint(*this); }

OdGePoint3d OdGeCurve3d::endPoint() const { return OdGeCurveDefaults::endPoint(*this); }

void OdGeCurve3d::searchRange(double& lower, double& upper) const {
  OdGeInterval i;
  getInterval(i);
  // Unbounded curves override every search; this window only keeps the base finite.
  lower = i.isBoundedBelow() ? i.lowerBound() : -1e6;
  // Each side is replaced on its own: a ray that starts at 5 with no upper bound is searched from
  // 5 to 1e6.
  upper = i.isBoundedAbove() ? i.upperBound() : 1e6;
}

void OdGeCurve3d::breakParams(double fromParam, double toParam, std::vector<double>& breaks) const {
  OdGeCurveDefaults::breakParams(fromParam, toParam, breaks);
}

double OdGeCurve3d::nearestParamIn(const OdGePoint3d& point, double lower, double upper) const {
  // Written as a negation so that NaN bounds also end here, along with empty and reversed ranges.
  if (!(upper > lower))
    return lower;
  std::vector<double> breaks;
  breakParams(lower, upper, breaks);
  // The helper takes eight steps per piece and refines the nearest sample by Newton. With the
  // default eight pieces, a range of 0 to 16 is sampled every 0.25.
  return OdGeNumerics::nearestParam(
      [this](double t, int n, OdGeVector3d* d) {
        OdGeVector3dArray a;
        const OdGePoint3d p = evalPoint(t, n, a);
        // With n = 0 the helper passes a null d, and the loop then never writes to it. The size
        // test covers a curve that returns fewer derivatives than asked for.
        for (int k = 0; k < n && k < static_cast<int>(a.size()); ++k)
          d[k] = a[k];
        return p;
      },
      point, breaks);
}

// The tolerance is ignored: the search refines as far as it can whatever the caller passes.
double OdGeCurve3d::paramOf(const OdGePoint3d& point, const OdGeTol&) const {
  double lower, upper;
  searchRange(lower, upper);
  return nearestParamIn(point, lower, upper);
}

OdGePoint3d OdGeCurve3d::closestPointTo(const OdGePoint3d& point, const OdGeTol& tol) const {
  return evalPoint(paramOf(point, tol));
}

double OdGeCurve3d::distanceTo(const OdGePoint3d& point, const OdGeTol& tol) const {
  return closestPointTo(point, tol).distanceTo(point);
}

bool OdGeCurve3d::isOn(const OdGePoint3d& point, const OdGeTol& tol) const {
  double param;
  return isOn(point, param, tol);
}

bool OdGeCurve3d::isOn(const OdGePoint3d& point, double& param, const OdGeTol& tol) const {
  return OdGeCurveDefaults::isOn(*this, point, param, tol);
}

double OdGeCurve3d::length(double fromParam, double toParam, double tol) const {
  // Ordering the ends keeps the result non-negative, so length(5, 2) equals length(2, 5).
  if (fromParam > toParam)
    std::swap(fromParam, toParam);
  if (!(toParam > fromParam))
    return 0.0;
  std::vector<double> breaks;
  breakParams(fromParam, toParam, breaks);
  // Integrates the norm of the first derivative: a constant speed of 3 from 2 to 6 gives 12. A
  // missing derivative counts as zero speed.
  return OdGeNumerics::integrate(
      [this](double t) {
        OdGeVector3dArray d;
        evalPoint(t, 1, d);
        return d.isEmpty() ? 0.0 : d[0].length();
      },
      breaks, tol);
}

double OdGeCurve3d::length() const { return OdGeCurveDefaults::length(*this); }

double OdGeCurve3d::paramAtLength(double datumParam, double len, bool posParamDir,
                                  double tol) const {
  // A negative length means walking the other way: -3 with posParamDir true becomes 3 against the
  // parameter.
  if (len < 0.0) {
    len = -len;
    posParamDir = !posParamDir;
  }
  // A zero or NaN length, or a datum that is not finite, gives the datum back unchanged.
  if (!(len > 0.0) || !std::isfinite(datumParam))
    return datumParam;
  OdGeInterval i;
  getInterval(i);
  const double sign = posParamDir ? 1.0 : -1.0;
  // Only the bound on the side of the walk matters; the helper reads end only when bounded is
  // true.
  const bool bounded = posParamDir ? i.isBoundedAbove() : i.isBoundedBelow();
  const double end = posParamDir ? i.upperBound() : i.lowerBound();
  // The inner length uses 1e-12 so that integration error stays small beside tol. With datum 0,
  // end 10, constant speed 2 and len 6, the whole length is 20, so the first guess 10 * 6 / 20 = 3
  // is already the answer. Otherwise Newton steps follow, with bisection when a step leaves the
  // bracket.
  return OdGeNumerics::paramAtLength(
      [this](double a, double b) { return length(a, b, 1e-12); },
      [this](double t) {
        OdGeVector3dArray d;
        evalPoint(t, 1, d);
        return d.isEmpty() ? 0.0 : d[0].length();
      },
      datumParam, len, sign, bounded, end, tol);
}

bool OdGeCurve3d::isClosed(const OdGeTol& tol) const {
  return OdGeCurveDefaults::isClosed(*this, tol);
}

bool OdGeCurve3d::isPeriodic(double& period) const {
  period = 0.0;
  return false;
}

bool OdGeCurve3d::isPlanar(OdGePlane& plane, const OdGeTol& tol) const {
  double lower, upper;
  searchRange(lower, upper);
  std::vector<double> breaks;
  breakParams(lower, upper, breaks);
  std::vector<OdGePoint3d> pts;
  // Each piece gives its start and seven inner points; its end is the start of the next piece.
  // Only the last end is missing, so it is added after the loop. Eight pieces give 65 points.
  for (size_t k = 0; k + 1 < breaks.size(); ++k)
    for (int j = 0; j < 8; ++j)
      pts.push_back(evalPoint(breaks[k] + (breaks[k + 1] - breaks[k]) * j / 8.0));
  pts.push_back(evalPoint(upper));
  return OdGeNumerics::planeOfPoints(pts, plane, tol);
}

bool OdGeCurve3d::area(double startParam, double endParam, double& value,
                       const OdGeTol& tol) const {
  // Cleared first, so an empty range or a part that is not flat leaves 0 in value.
  value = 0.0;
  if (startParam > endParam)
    std::swap(startParam, endParam);
  if (!(endParam > startParam))
    return true;
  std::vector<double> breaks;
  breakParams(startParam, endParam, breaks);
  std::vector<OdGePoint3d> pts;
  for (size_t k = 0; k + 1 < breaks.size(); ++k)
    for (int j = 0; j < 8; ++j)
      pts.push_back(evalPoint(breaks[k] + (breaks[k + 1] - breaks[k]) * j / 8.0));
  pts.push_back(evalPoint(endParam));
  OdGePlane plane;
  if (!OdGeNumerics::planeOfPoints(pts, plane, tol))
    return false;
  // Measuring from the start point is what lets the closing chord drop out of the integral.
  const OdGePoint3d origin = evalPoint(startParam);
  const OdGeVector3d n = plane.normal();
  // Green's theorem: the area swept by the radius from the start point; the closing chord
  // passes through that point and adds nothing.
  const double a = OdGeNumerics::integrate(
      [&](double t) {
        OdGeVector3dArray d;
        const OdGePoint3d p = evalPoint(t, 1, d);
        // For a half circle of radius 2 starting at (2, 0) this is 2 - 2cos(t), whose integral
        // from 0 to pi is 2pi, the area of the half disc.
        return 0.5 * n.dotProduct((p - origin).crossProduct(d.isEmpty() ? OdGeVector3d() : d[0]));
      },
      breaks, tol.equalPoint());
  // The fitted normal may point to either side and the curve may run either way round, so the sign
  // carries no meaning.
  value = std::fabs(a);
  return std::isfinite(value);
}

void OdGeCurve3d::getSamplePoints(double fromParam, double toParam, double approxEps,
                                  OdGePoint3dArray& pointArray, OdGeDoubleArray* paramArray) const {
  OdGeCurveDefaults::getSamplePoints(*this, fromParam, toParam, approxEps, pointArray, paramArray);
}

void OdGeCurve3d::appendSamplePoints(double fromParam, double toParam, double approxEps,
                                     OdGePoint3dArray& pointArray,
                                     OdGeDoubleArray* paramArray) const {
  if (!std::isfinite(fromParam) || !std::isfinite(toParam))
    return;
  std::vector<double> breaks;
  // breakParams expects increasing ends. A descending request is cut in ascending order and the
  // breaks are then reversed, so the samples still run from fromParam to toParam.
  if (fromParam <= toParam) {
    breakParams(fromParam, toParam, breaks);
  } else {
    breakParams(toParam, fromParam, breaks);
    std::reverse(breaks.begin(), breaks.end());
  }
  odGeAdaptiveSample(*this, breaks, approxEps, pointArray, paramArray);
}

void OdGeCurve3d::getSamplePoints(int numSample, OdGePoint3dArray& pointArray) const {
  pointArray.clear();
  double lower, upper;
  searchRange(lower, upper);
  if (numSample <= 0)
    return;
  // Handled apart because the step below divides by numSample - 1.
  if (numSample == 1) {
    pointArray.push_back(evalPoint(lower));
    return;
  }
  pointArray.reserve(numSample);
  // The last point uses upper itself, so rounding cannot move it off the end. Five points over 0
  // to 2 fall at 0, 0.5, 1, 1.5 and 2.
  for (int i = 0; i < numSample; ++i)
    pointArray.push_back(evalPoint(i + 1 == numSample ? upper
                                                      : lower + (upper - lower) * i / (numSample - 1)));
}

namespace {

// Measures to the segment, not to the endless line through it. With a = (0, 0, 0), b = (4, 0, 0)
// and p = (6, 0, 0), s is 1.5, is clamped to 1, and the distance is 2.
double distanceToChord(const OdGePoint3d& p, const OdGePoint3d& a, const OdGePoint3d& b) {
  const OdGeVector3d ab = b - a;
  const double len2 = ab.lengthSqrd();
  // A piece that returns to its starting point has no chord direction; dividing by len2 would
  // fail, so the distance to a is used.
  if (!(len2 > 0.0))
    return p.distanceTo(a);
  double s = (p - a).dotProduct(ab) / len2;
  s = std::clamp(s, 0.0, 1.0);
  return p.distanceTo(a + ab * s);
}

// Working state of a single sampling run. It refers to the caller's curve and arrays, and params
// may be null.
struct AdaptiveSampler {
  const OdGeCurve3d& curve;
  double eps;
  OdGePoint3dArray& points;
  OdGeDoubleArray* params;

  // Also ends the recursion on a piece whose deviation never drops to eps.
  static constexpr int kMaxDepth = 16;
  // Drawings come from strangers: a tiny deviation on a curve with many spans must not
  // exhaust memory. Past this many points the remaining pieces keep their chords.
  static constexpr unsigned kMaxPoints = 1000000;
  // Compared with the total size of points, not with the number added, so the caller raises it by
  // what the array already holds.
  unsigned budgetEnd = kMaxPoints;

  void emit(double t, const OdGePoint3d& p) {
    points.push_back(p);
    if (params)
      params->push_back(t);
  }

  // Piece [a, b] whose middle point pm is known.
  void refine(double a, const OdGePoint3d& pa, double b, const OdGePoint3d& pb,
              const OdGePoint3d& pm, int depth) {
    // The quarter points found here become the middle points of the two halves, so each call costs
    // only two new evaluations.
    const double m = 0.5 * (a + b);
    const double q1 = 0.5 * (a + m), q3 = 0.5 * (m + b);
    const OdGePoint3d p1 = curve.evalPoint(q1);
    const OdGePoint3d p3 = curve.evalPoint(q3);
    // The middle alone is not enough: an S-shaped piece can cross its chord there and show no
    // deviation, while the quarter points lie well off it.
    const double dev = std::max({distanceToChord(pm, pa, pb), distanceToChord(p1, pa, pb),
                                 distanceToChord(p3, pa, pb)});
    if (dev > eps && depth < kMaxDepth && points.size() < budgetEnd) {
      // The first half goes before the second so that points come out in walking order.
      refine(a, pa, m, pm, p1, depth + 1);
      refine(m, pm, b, pb, p3, depth + 1);
    } else {
      // Only the end is emitted. The start is already in the array, from the previous piece or
      // from the caller, so joints are not doubled.
      emit(b, pb);
    }
  }
};

}  // namespace

void odGeAdaptiveSample(const OdGeCurve3d& curve, const std::vector<double>& breaks,
                        double approxEps, OdGePoint3dArray& points, OdGeDoubleArray* params) {
  if (breaks.empty())
    return;
  // Break points are evaluated once and shared by the two pieces that meet there.
  std::vector<OdGePoint3d> at(breaks.size());
  for (size_t i = 0; i < breaks.size(); ++i)
    at[i] = curve.evalPoint(breaks[i]);
  // The fallback takes the diagonal of the box around the break points: a 3 by 4 box has size 5
  // and gives a deviation of 0.005. If all break points coincide, 1e-6 is used.
  if (!(approxEps > 0.0) || !std::isfinite(approxEps)) {
    OdGePoint3d lo = at[0], hi = at[0];
    for (const OdGePoint3d& p : at) {
      lo.set(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
      hi.set(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
    }
    const double size = hi.distanceTo(lo);
    approxEps = size > 0.0 && std::isfinite(size) ? size * 1e-3 : 1e-6;
  }
  AdaptiveSampler s{curve, approxEps, points, params};
  s.budgetEnd = static_cast<unsigned>(points.size()) + AdaptiveSampler::kMaxPoints;
  // Puts down the one start point that refine relies on; a single break therefore yields exactly
  // one point.
  s.emit(breaks[0], at[0]);
  for (size_t i = 0; i + 1 < breaks.size(); ++i) {
    const double a = breaks[i], b = breaks[i + 1];
    // Repeated breaks would add the same point twice. Testing for equality rather than order lets
    // descending breaks through.
    if (a == b)
      continue;
    s.refine(a, at[i], b, at[i + 1], curve.evalPoint(0.5 * (a + b)), 0);
  }
}
