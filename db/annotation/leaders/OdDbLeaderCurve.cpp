// A leader as a curve: a straight path is parameterised by its vertices (parameter i at vertex
// i, linear between), a spline path by the spline through them, built anew for each query.
// Too few vertices answer 147 "Degenerate geometry", parameters and lengths out of range 5
// "Invalid input".
#include <cmath>
#include "db/annotation/leaders/OdDbLeader.h"
#include "platform/ge/OdGeInterval.h"
#include "platform/ge/OdGeNurbCurve3d.h"
#include "platform/kernel/OdError.h"

namespace {
// Lengths, distances and parameter overshoots up to this size count as zero in the straight-path
// queries.
constexpr double kLeaderCurveZero = 1e-10;

// A reference into the leader's own geometry, not a copy and not the path of one annotation scale;
// it holds only while the vertices are left unchanged.
const std::vector<OdGePoint3d>& leaderCurveVertices(const OdDbLeader* leader) {
  return OdDbLeaderImpl::getImpl(leader)->m_geometry.vertices;
}

// The spline of a spline path; false when it cannot be built.
bool leaderCurveSpline(const OdDbLeader* leader, OdGeNurbCurve3d& spline) {
  // Uses the same builder as the drawing, but with the stored vertices. The drawn spline may start
  // behind the arrowhead and end at the hookline, while this one runs from the first vertex to the
  // last.
  const OdDbLeaderImpl& impl = *OdDbLeaderImpl::getImpl(leader);
  return impl.m_geometry.vertices.size() >= 2 &&
         impl.buildPathSpline(impl.m_geometry.vertices, impl.m_geometry, spline);
}

// Answers `query` (spline, its start parameter) on the spline of a spline path; 147 when it
// cannot be built, the code of an error the geometry raises.
template <class Query>
OdResult onLeaderSpline(const OdDbLeader* leader, Query&& query) {
  OdGeNurbCurve3d spline;
  if (!leaderCurveSpline(leader, spline)) return eDegenerateGeometry;
  // Errors thrown inside `query` end here as well, so a caller's lambda can report failure by
  // throwing an OdError.
  try {
    OdGeInterval range;
    spline.getInterval(range);
    query(spline, range.lowerBound());
  } catch (const OdError& error) {
    return error.code();
  }
  return eOk;
}

double leaderSegmentLength(const std::vector<OdGePoint3d>& v, std::size_t i) {
  return v[i].distanceTo(v[i + 1]);
}
}  // namespace

OdResult OdDbLeader::startParameter(double& param) const {
  assertReadEnabled();
  param = 0.0;
  return eOk;
}

// For a straight path the answer is the number of segments: three vertices give 2.0. A spline has
// its own parameter range, whose upper end is returned.
OdResult OdDbLeader::endParameter(double& param) const {
  assertReadEnabled();
  const std::vector<OdGePoint3d>& v = leaderCurveVertices(this);
  if (v.size() < 2) return eDegenerateGeometry;
  if (isSplined())
    return onLeaderSpline(this, [&](const OdGeNurbCurve3d& spline, double) {
      OdGeInterval range;
      spline.getInterval(range);
      param = range.upperBound();
    });
  param = double(v.size() - 1);
  return eOk;
}

// One vertex is enough here, while endParameter needs two. Splined paths take this way too, since
// the spline is fitted through the first and last vertices.
OdResult OdDbLeader::startPointOf(OdGePoint3d& point) const {
  assertReadEnabled();
  const std::vector<OdGePoint3d>& v = leaderCurveVertices(this);
  if (v.empty()) return eDegenerateGeometry;
  point = v.front();
  return eOk;
}

OdResult OdDbLeader::endPointOf(OdGePoint3d& point) const {
  assertReadEnabled();
  const std::vector<OdGePoint3d>& v = leaderCurveVertices(this);
  if (v.empty()) return eDegenerateGeometry;
  point = v.back();
  return eOk;
}

OdResult OdDbLeader::pointAtParameter(double param, OdGePoint3d& point) const {
  assertReadEnabled();
  const std::vector<OdGePoint3d>& v = leaderCurveVertices(this);
  if (isSplined())
    return onLeaderSpline(
        this, [&](const OdGeNurbCurve3d& spline, double) { point = spline.evalPoint(param); });
  // Written as a negated comparison so that a NaN parameter is refused too; a plain `param < 0.0`
  // would let it through to the index below.
  if (v.empty() || !(param >= 0.0) || param > double(v.size() - 1)) return eInvalidInput;
  const std::size_t i = std::size_t(std::floor(param));
  // Only the end parameter gets here, for example 2.0 with three vertices, where no following
  // vertex exists to interpolate towards.
  if (i + 1 >= v.size()) {
    point = v.back();
    return eOk;
  }
  // With parameter 1.25 this is vertex 1 plus a quarter of the way to vertex 2.
  point = v[i] + (v[i + 1] - v[i]) * (param - double(i));
  return eOk;
}

OdResult OdDbLeader::parameterAtPoint(const OdGePoint3d& point, double& param) const {
  assertReadEnabled();
  const std::vector<OdGePoint3d>& v = leaderCurveVertices(this);
  if (isSplined())
    return onLeaderSpline(
        this, [&](const OdGeNurbCurve3d& spline, double) { param = spline.paramOf(point); });
  // A point lies on a segment when its distances to both ends add up to the segment's length. On a
  // segment 10 long that starts at vertex 1, a point 4 from the start and 6 from the end gives
  // 1.4. Where the path crosses itself, the earliest segment wins.
  for (std::size_t i = 0; i + 1 < v.size(); ++i) {
    const double length = leaderSegmentLength(v, i);
    // A segment without length has no direction to measure along and would divide by zero below.
    if (length <= kLeaderCurveZero) continue;
    const double along = v[i].distanceTo(point);
    const double rest = point.distanceTo(v[i + 1]);
    if (std::fabs(along + rest - length) <= OdGeContext::gTol.equalPoint()) {
      param = double(i) + along / length;
      return eOk;
    }
  }
  return eInvalidInput;
}

OdResult OdDbLeader::distanceAtParameter(double param, double& dist) const {
  assertReadEnabled();
  const std::vector<OdGePoint3d>& v = leaderCurveVertices(this);
  if (v.size() < 2) return eDegenerateGeometry;
  if (isSplined())
    return onLeaderSpline(this, [&](const OdGeNurbCurve3d& spline, double start) {
      dist = spline.length(start, param);
    });
  dist = 0.0;
  if (param < -kLeaderCurveZero) return eOk;
  double rest = param;
  // Adds whole segments until less than one parameter unit is left, then a part of the next. With
  // segments of 10 and 4, parameter 1.5 gives 10 + 0.5 * 4 = 12. A parameter past the end gives
  // the full length.
  for (std::size_t i = 0; i + 1 < v.size() && rest > 0.0; ++i) {
    const double fraction = rest <= 1.0000000001 ? std::min(rest, 1.0) : 1.0;
    dist += fraction * leaderSegmentLength(v, i);
    rest -= 1.0;
  }
  return eOk;
}

OdResult OdDbLeader::parameterAtDistance(double dist, double& param) const {
  assertReadEnabled();
  const std::vector<OdGePoint3d>& v = leaderCurveVertices(this);
  if (v.size() < 2) return eDegenerateGeometry;
  if (isSplined())
    return onLeaderSpline(this, [&](const OdGeNurbCurve3d& spline, double start) {
      param = spline.paramAtLength(start, dist);
    });
  if (dist < -kLeaderCurveZero) return eInvalidInput;
  double rest = std::max(dist, 0.0);
  double at = 0.0;
  // The reverse walk: with segments of 10 and 4, distance 12 leaves 2 after the first segment, and
  // 2 / 4 makes parameter 1.5. A distance that ends on a vertex is answered from the segment
  // before it, as 0 + 1.0.
  for (std::size_t i = 0; i + 1 < v.size(); ++i) {
    const double length = leaderSegmentLength(v, i);
    if (rest > length + kLeaderCurveZero) {
      rest -= length;
      at += 1.0;
      continue;
    }
    param = at + (length > kLeaderCurveZero ? std::min(rest / length, 1.0) : 0.0);
    return eOk;
  }
  if (rest > kLeaderCurveZero) return eInvalidInput;
  param = at;
  return eOk;
}

OdResult OdDbLeader::firstDerivativeAtParameter(double param, OdGeVector3d& deriv) const {
  assertReadEnabled();
  const std::vector<OdGePoint3d>& v = leaderCurveVertices(this);
  if (v.size() < 2) return eDegenerateGeometry;
  if (isSplined())
    return onLeaderSpline(this, [&](const OdGeNurbCurve3d& spline, double) {
      OdGeVector3dArray derivatives;
      spline.evalPoint(param, 1, derivatives);
      // Caught in onLeaderSpline and returned as its code, so nothing is thrown to the caller.
      if (derivatives.isEmpty()) throw OdError(eDegenerateGeometry);
      deriv = derivatives[0];
    });
  const double end = double(v.size() - 1);
  if (param < -kLeaderCurveZero || param > end + kLeaderCurveZero) return eInvalidInput;
  std::size_t i = param <= 0.0 ? 0 : std::size_t(std::floor(param));
  // At an inner vertex the segment that follows is used; the end has none, so it takes the last
  // one.
  if (std::fabs(param - end) <= kLeaderCurveZero || i + 1 >= v.size()) i = v.size() - 2;
  // The whole segment and not a unit vector: the parameter grows by 1 along a segment, so the
  // derivative is as long as the segment.
  deriv = v[i + 1] - v[i];
  return eOk;
}

// Not offered for either kind of path; the output argument stays untouched.
OdResult OdDbLeader::secondDerivativeAtParameter(double /*param*/, OdGeVector3d& /*deriv*/) const {
  assertReadEnabled();
  return eNotApplicable;
}
