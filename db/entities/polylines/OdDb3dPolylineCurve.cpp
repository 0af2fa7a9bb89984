// The curve queries of a 3D polyline: straight segments between its curve vertices (the simple
// vertices, or the fit vertices of a fitted polyline; control vertices never count), the
// parameter being the segment index plus the fraction along the segment.
#include <algorithm>
#include <cmath>
#include <vector>
#include "db/entities/polylines/OdDb3dPolyline.h"
#include "db/entities/polylines/OdDb3dPolylineVertex.h"
#include "db/entities/polylines/OdDbPolylineOwnedList.h"
#include "db/entities/polylines/OdDbSegmentWalk.h"

namespace {
// A copy of the two values the queries need, so that after one walk of the list they work on plain
// arrays.
struct ListVertex {
  OdGePoint3d position;
  OdUInt8 flags = 0;
};

// Every vertex of the list in order; entries that are not 3D polyline vertices are passed over.
std::vector<ListVertex> listOf(const OdDb3dPolyline* polyline) {
  std::vector<ListVertex> vertices;
  for (const OdDbObjectPtr& object : odDbPolylineLiveEntities(polyline)) {
    if (!dynamic_cast<const OdDb3dPolylineVertex*>(object.get())) continue;
    const OdDb3dPolylineVertexImpl* record = odDb3dVertexRecord(object.get());
    vertices.push_back({record->m_position, record->m_flags});
  }
  return vertices;
}

std::vector<OdGePoint3d> curveOf(const std::vector<ListVertex>& list) {
  std::vector<OdGePoint3d> curve;
  for (const ListVertex& v : list)
    if (!(v.flags & kOdDb3dVertexControl)) curve.push_back(v.position);
  return curve;
}

// Four points give 3 segments when open and 4 when closed, the last running back to the first
// point. The empty case is tested first because size() - 1 is unsigned and would wrap round to a
// huge count.
size_t segmentsOf(const std::vector<OdGePoint3d>& curve, bool closed) {
  return curve.empty() ? 0 : (closed ? curve.size() : curve.size() - 1);
}

// Both the flag bit and the curve type must agree. fitSpline sets them together, type 5 for a
// quadratic and 6 for a cubic spline, and removeFit clears both.
bool isSplineFit(const OdDb3dPolyline* polyline) {
  const OdInt16 type = polyline->curveType();
  return (polyline->polylineFlags() & 0x04) && (type == 5 || type == 6);
}
}  // namespace

bool OdDb3dPolyline::isClosedCurve() const { return isClosed(); }

OdResult OdDb3dPolyline::endParameter(double& param) const {
  assertReadEnabled();
  // The parameter grows by one per segment, so the segment count is the end parameter. It is
  // written even when the answer is eDegenerateGeometry, as 0.
  param = double(segmentsOf(curveOf(listOf(this)), isClosed()));
  return param == 0.0 ? eDegenerateGeometry : eOk;
}

OdResult OdDb3dPolyline::startPointOf(OdGePoint3d& point) const {
  assertReadEnabled();
  const std::vector<ListVertex> list = listOf(this);
  // An open fit starts at its first control vertex, which is the first of the list.
  for (const ListVertex& v : list) {
    // A closed spline fit does not pass through its first control vertex, so the search goes on to
    // the first fit vertex. Without the closed test an open fit would lose its true start.
    if (isClosed() && isSplineFit(this) && !(v.flags & kOdDb3dVertexFit)) continue;
    point = v.position;
    return eOk;
  }
  return eDegenerateGeometry;
}

OdResult OdDb3dPolyline::endPointOf(OdGePoint3d& point) const {
  assertReadEnabled();
  if (isClosed()) return startPointOf(point);
  const std::vector<ListVertex> list = listOf(this);
  // fitSpline puts the remaining control vertices behind the samples, so the last entry of a
  // fitted list is not on the curve. Going backwards, the first fit vertex met is the end point;
  // an unfitted list simply gives its last entry.
  const bool fit = isSplineFit(this);
  for (auto v = list.rbegin(); v != list.rend(); ++v) {
    if (fit && !(v->flags & kOdDb3dVertexFit)) continue;
    point = v->position;
    return eOk;
  }
  return eDegenerateGeometry;
}

OdResult OdDb3dPolyline::pointAtParameter(double param, OdGePoint3d& point) const {
  assertReadEnabled();
  // NaN fails every comparison and would slip past the first test, so it needs the finite check.
  if (param < -odDbSegmentWalk::kTol || !std::isfinite(param)) return eInvalidInput;
  const std::vector<OdGePoint3d> curve = curveOf(listOf(this));
  if (curve.empty()) return eInvalidInput;
  // Example for an open curve of four points: 1.25 gives whole 1 and f 0.25, a quarter of the way
  // from curve[1] to curve[2]; 3.0 gives the last point, and 3.5 is refused because no segment
  // starts there.
  const double whole = std::floor(std::max(param, 0.0));
  const double f = param - whole;
  // This range test has to come before the conversion below, since converting a double too large
  // for size_t is undefined.
  if (whole > double(curve.size())) return eInvalidInput;
  size_t k = size_t(whole);
  // A parameter equal to the point count is the closing point of a closed curve, which is the
  // first point again; an open curve ends one earlier.
  if (k == curve.size()) {
    if (!isClosed()) return eInvalidInput;
    k = 0;
  }
  if (f <= odDbSegmentWalk::kTol) {
    point = curve[k];
    return eOk;
  }
  if (k + 1 == curve.size() && !isClosed()) return eInvalidInput;
  const OdGePoint3d& p = curve[k];
  const OdGePoint3d& q = curve[(k + 1) % curve.size()];
  point = p + (q - p) * f;
  return eOk;
}

OdResult OdDb3dPolyline::parameterAtPoint(const OdGePoint3d& point, double& param) const {
  assertReadEnabled();
  const std::vector<OdGePoint3d> curve = curveOf(listOf(this));
  if (curve.empty()) return eNullExtents;
  param = 0.0;
  // The segments are tried in order and the first that holds the point wins, so where the curve
  // meets itself the lowest parameter is returned.
  for (size_t k = 0; k < segmentsOf(curve, isClosed()); ++k) {
    const OdGePoint3d& a = curve[k];
    const OdGeVector3d chord = curve[(k + 1) % curve.size()] - a;
    const double length2 = chord.dotProduct(chord);
    // The point is projected on the chord: from (0,0,0) to (10,0,0), the point (4,0,0) gives 40 /
    // 100 = 0.4. A segment of zero length would divide by zero, so it takes f = 0 and the distance
    // test compares the point with its start.
    const double f = length2 > 0.0 ? (point - a).dotProduct(chord) / length2 : 0.0;
    if (f < -odDbSegmentWalk::kTol || f > 1.0 + odDbSegmentWalk::kTol || point.distanceTo(a + chord * f) > odDbSegmentWalk::kTol) continue;
    // The tolerance lets f lie slightly outside 0 to 1; clamping keeps the answer within segment
    // k.
    param = double(k) + std::clamp(f, 0.0, 1.0);
    return eOk;
  }
  return eInvalidInput;
}

OdResult OdDb3dPolyline::distanceAtParameter(double param, double& dist) const {
  assertReadEnabled();
  dist = 0.0;
  const std::vector<OdGePoint3d> curve = curveOf(listOf(this));
  if (param >= -odDbSegmentWalk::kTol && curve.empty()) return eDegenerateGeometry;
  // The walk gets the number of segments and a function for the length of segment k. The modulo
  // makes the last segment of a closed curve end at the first point.
  return odDbSegmentWalk::distanceAtParameter(
      segmentsOf(curve, isClosed()),
      [&](size_t k) { return curve[k].distanceTo(curve[(k + 1) % curve.size()]); }, param, dist);
}

OdResult OdDb3dPolyline::parameterAtDistance(double dist, double& param) const {
  assertReadEnabled();
  param = 0.0;
  const std::vector<OdGePoint3d> curve = curveOf(listOf(this));
  if (dist >= -odDbSegmentWalk::kTol && curve.empty()) return eDegenerateGeometry;
  return odDbSegmentWalk::parameterAtDistance(
      segmentsOf(curve, isClosed()),
      [&](size_t k) { return curve[k].distanceTo(curve[(k + 1) % curve.size()]); }, false, dist,
      param);
}

OdResult OdDb3dPolyline::firstDerivativeAtParameter(double param, OdGeVector3d& deriv) const {
  assertReadEnabled();
  if (param < -odDbSegmentWalk::kTol || !std::isfinite(param)) return eInvalidInput;
  const std::vector<OdGePoint3d> curve = curveOf(listOf(this));
  if (curve.empty()) return eNullExtents;
  const size_t segments = segmentsOf(curve, isClosed());
  // The zero test must stay ahead of the next line, where segments - 1 would wrap round.
  if (segments == 0 || param > double(segments) + odDbSegmentWalk::kTol) return eInvalidInput;
  // At an inner vertex the segment that starts there counts. With 3 segments, 1.0 picks segment 1,
  // and the end parameter 3.0 is held to segment 2 by the minimum.
  const size_t k = std::min(size_t(std::floor(std::max(param, 0.0))), segments - 1);
  // The whole chord is the derivative, not a unit vector, because the parameter grows by exactly 1
  // along the segment.
  deriv = curve[(k + 1) % curve.size()] - curve[k];
  return eOk;
}

OdResult OdDb3dPolyline::secondDerivativeAtParameter(double /*param*/, OdGeVector3d& deriv) const {
  assertReadEnabled();
  // Position is linear in the parameter within a segment, so the second derivative is zero and the
  // parameter plays no part.
  deriv = OdGeVector3d();
  return eOk;
}
