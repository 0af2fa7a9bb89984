// The geometry of the lightweight polyline: segments as lines and arcs, the parameter (integer
// part the segment, fraction the position along it, by angle on arcs), the curve queries,
// transformation and reversal.
#include <algorithm>
#include <cmath>
#include "db/entities/polylines/OdDbPlanarPolyline.h"
#include "db/entities/polylines/OdDbPolyline.h"
#include "platform/ge/OdGe.h"
#include "platform/ge/OdGeCompositeCurve3d.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/ge/OdGePlane.h"
#include "platform/kernel/OdError.h"

namespace {
// Answers geometric questions about the polyline from its plane points, bulges, normal and
// elevation. Parameter queries go through splitParameter, which turns a value into a segment index
// and a fraction; segmentKindAt then decides whether line or arc formulas apply. Arcs are built in
// the plane and lifted to world space afterwards. Distances add up segment lengths, and the area
// combines a triangle fan with the slices cut off by arcs. Reversal and transformation edit the
// stored arrays directly, so they must keep each bulge and width pair with its segment. The
// tolerance lets a parameter or distance miss a boundary by rounding.
constexpr double kPolylineParamTol = 1e-10;

// Turns a direction only, so the elevation plays no part. With a Z axis normal, plane and world
// axes coincide and the matrix is skipped.
OdGeVector3d planeVectorToWorld(const OdGeVector3d& normal, const OdGeVector3d& v) {
  if (normal == OdGeVector3d::kZAxis) return v;
  return OdGeMatrix3d::planeToWorld(normal) * v;
}

// The vertex a segment ends at, or -1 when the segment does not exist.
int nextVertex(const OdDbPolylineImpl* impl, unsigned index) {
  // With four vertices, index 3 gives 0 when closed and -1 when open. A single vertex has no
  // segment even when closed.
  const unsigned n = unsigned(impl->m_points.size());
  if (index >= n) return -1;
  if (index + 1 < n) return int(index + 1);
  return impl->m_closed && n > 1 ? 0 : -1;
}

OdGeCircArc2d arc2dOf(const OdDbPolylineImpl* impl, unsigned index, unsigned next) {
  OdGeCircArc2d arc;
  arc.set(impl->m_points[index], impl->m_points[next], impl->bulgeAt(index));
  return arc;
}

OdGeCircArc3d arc3dOf(const OdDbPolylineImpl* impl, const OdGeCircArc2d& arc) {
  return odDbPlaneArcToWorld(impl->m_normal, impl->m_elevation, arc);
}

double segmentLength(const OdDbPolyline* polyline, unsigned index) {
  const OdDbPolylineImpl* impl = OdDbPolylineImpl::getImpl(polyline);
  const int next = nextVertex(impl, index);
  // The kind is tested before next is used: kLine and kArc guarantee an end vertex, while for the
  // other kinds next may be -1 and the length is 0.
  switch (polyline->segmentKindAt(index)) {
    case OdDbPolyline::kLine:
      return impl->m_points[index].distanceTo(impl->m_points[next]);
    case OdDbPolyline::kArc: {
      const OdGeCircArc2d arc = arc2dOf(impl, index, unsigned(next));
      return (arc.endAng() - arc.startAng()) * arc.radius();
    }
    default:
      return 0.0;
  }
}

// Splits a checked parameter into segment index and fraction. 5 below 0 or above the end.
OdResult splitParameter(const OdDbPolyline* polyline, double param, unsigned& index,
                        double& fraction) {
  if (param < -kPolylineParamTol) return eInvalidInput;
  double end = 0.0;
  // Fails for fewer than two vertices, so after eOk callers may rely on n >= 2 when they compute n
  // - 1 or n - 2.
  const OdResult res = polyline->endParameter(end);
  if (res != eOk) return res;
  if (param > end + kPolylineParamTol) return eInvalidInput;
  // 2.25 gives index 2 and fraction 0.25. A value just below 0 gives index 0 with a tiny negative
  // fraction, and the end parameter itself gives an index one past the last segment, which callers
  // must handle.
  const double whole = std::trunc(std::max(param, 0.0));
  index = unsigned(whole);
  fraction = param - whole;
  return eOk;
}

// The signed area between a bulged segment and its chord (negative for a clockwise arc).
double bulgeSegmentArea(const OdGePoint2d& a, const OdGePoint2d& b, double bulge) {
  if (bulge == 0.0) return 0.0;
  // A bulge is the tangent of a quarter of the sweep. For bulge 1 over a chord of 2 the sweep is
  // pi, the radius 1 and the area pi / 2.
  const double sweep = 4.0 * std::atan(std::fabs(bulge));
  const double halfChord = a.distanceTo(b) / 2.0;
  const double s = std::sin(sweep / 2.0);
  if (s == 0.0) return 0.0;
  const double radius = halfChord / s;
  const double area = radius * radius / 2.0 * (sweep - std::sin(sweep));
  return bulge < 0.0 ? -area : area;
}
}  // namespace

// ---- segments ----

OdDbPolyline::SegType OdDbPolyline::segmentKindAt(unsigned index) const {
  assertReadEnabled();
  const OdDbPolylineImpl* impl = OdDbPolylineImpl::getImpl(this);
  const unsigned n = unsigned(impl->m_points.size());
  if (index >= n) return kEmpty;
  unsigned next = index + 1;
  if (next == n) {
    // The last vertex of an open polyline starts no segment, nor does a lone vertex of a closed
    // one.
    if (!impl->m_closed || index == 0) return kPoint;
    next = 0;
  }
  // Tested before the bulge, so a segment without a chord is never reported as an arc, whatever
  // bulge is stored for it.
  if (impl->m_points[index].isEqualTo(impl->m_points[next])) return kCoincident;
  return std::fabs(impl->bulgeAt(index)) > OdGeDefaultTol ? kArc : kLine;
}

void OdDbPolyline::lineSegment2dAt(unsigned index, OdGeLineSeg2d& line) const {
  assertReadEnabled();
  const OdDbPolylineImpl* impl = OdDbPolylineImpl::getImpl(this);
  const int next = nextVertex(impl, index);
  if (next < 0) throw OdError(eInvalidIndex);
  line.set(impl->m_points[index], impl->m_points[unsigned(next)]);
}

void OdDbPolyline::lineSegment3dAt(unsigned index, OdGeLineSeg3d& line) const {
  assertReadEnabled();
  const OdDbPolylineImpl* impl = OdDbPolylineImpl::getImpl(this);
  const int next = nextVertex(impl, index);
  if (next < 0) throw OdError(eInvalidIndex);
  line.set(impl->toWorld(impl->m_points[index]), impl->toWorld(impl->m_points[unsigned(next)]));
}

void OdDbPolyline::arcSegment2dAt(unsigned index, OdGeCircArc2d& arc) const {
  assertReadEnabled();
  const OdDbPolylineImpl* impl = OdDbPolylineImpl::getImpl(this);
  const int next = nextVertex(impl, index);
  if (next < 0) throw OdError(eInvalidIndex);
  // A straight segment has no arc, so callers check segmentKindAt first. The size test covers a
  // bulge array shorter than the vertex list.
  if (index >= impl->m_bulges.size() || std::fabs(impl->m_bulges[index]) <= OdGeDefaultTol)
    throw OdError(eInvalidInput);
  arc = arc2dOf(impl, index, unsigned(next));
}

void OdDbPolyline::arcSegment3dAt(unsigned index, OdGeCircArc3d& arc) const {
  OdGeCircArc2d arc2d;
  arcSegment2dAt(index, arc2d);
  arc = arc3dOf(OdDbPolylineImpl::getImpl(this), arc2d);
}

bool OdDbPolyline::onSegmentAt(unsigned index, const OdGePoint2d& point, double& param) const {
  // Stays 0 when the point is not on the segment, so the return value, not param, tells a hit.
  param = 0.0;
  const SegType kind = segmentKindAt(index);
  const OdDbPolylineImpl* impl = OdDbPolylineImpl::getImpl(this);
  if (kind == kLine) {
    OdGeLineSeg2d line;
    lineSegment2dAt(index, line);
    if (!line.isOn(point)) return false;
    const double length = line.length();
    // The parameter counts from the start of the polyline: halfway along segment 2 gives 2.5.
    param = index + (length > 0.0 ? impl->m_points[index].distanceTo(point) / length : 0.0);
    return true;
  }
  if (kind == kArc) {
    const OdGeCircArc2d arc = arc2dOf(impl, index, unsigned(nextVertex(impl, index)));
    if (!arc.isOn(point)) return false;
    const double sweep = arc.endAng() - arc.startAng();
    // The fraction is measured by angle, the same rule by which pointAtParameter places a point on
    // an arc.
    param = index + (arc.paramOf(point) - arc.startAng()) / sweep;
    return true;
  }
  return false;
}

// ---- curve queries ----

OdResult OdDbPolyline::startParameter(double& param) const {
  param = 0.0;
  return eOk;
}

OdResult OdDbPolyline::endParameter(double& param) const {
  assertReadEnabled();
  const OdDbPolylineImpl* impl = OdDbPolylineImpl::getImpl(this);
  const std::size_t n = impl->m_points.size();
  if (n < 2) {
    // The vertex count is handed out even though the call fails; splitParameter returns the error
    // before using it.
    param = double(n);
    return eDegenerateGeometry;
  }
  // One unit per segment: four vertices end at 4 when closed and at 3 when open.
  param = impl->m_closed ? double(n) : double(n - 1);
  return eOk;
}

OdResult OdDbPolyline::startPointOf(OdGePoint3d& point) const {
  assertReadEnabled();
  if (OdDbPolylineImpl::getImpl(this)->m_points.empty()) return eDegenerateGeometry;
  point = point3dAt(0);
  return eOk;
}

OdResult OdDbPolyline::endPointOf(OdGePoint3d& point) const {
  assertReadEnabled();
  const OdDbPolylineImpl* impl = OdDbPolylineImpl::getImpl(this);
  if (impl->m_points.empty()) return eDegenerateGeometry;
  // A closed polyline ends where it starts, at vertex 0.
  point = point3dAt(impl->m_closed ? 0 : unsigned(impl->m_points.size() - 1));
  return eOk;
}

OdResult OdDbPolyline::pointAtParameter(double param, OdGePoint3d& point) const {
  const OdDbPolylineImpl* impl = OdDbPolylineImpl::getImpl(this);
  double end = 0.0;
  // The end of a closed polyline is its first vertex, so the parameter wraps to 0 before it is
  // split; otherwise the index would be n, past the last vertex.
  if (impl->m_closed && endParameter(end) == eOk && std::fabs(param - end) <= kPolylineParamTol)
    param = 0.0;
  unsigned index = 0;
  double fraction = 0.0;
  const OdResult res = splitParameter(this, param, index, fraction);
  if (res != eOk) return res;
  index = std::min(index, unsigned(impl->m_points.size() - 1));
  switch (segmentKindAt(index)) {
    case kLine: {
      OdGeLineSeg3d line;
      lineSegment3dAt(index, line);
      point = line.startPoint() + (line.endPoint() - line.startPoint()) * fraction;
      break;
    }
    case kArc: {
      OdGeCircArc3d arc;
      arcSegment3dAt(index, arc);
      point = arc.evalPoint(arc.startAng() + (arc.endAng() - arc.startAng()) * fraction);
      break;
    }
    default:
      // Reached at the end of an open polyline and on zero-length segments, where the vertex is
      // itself the answer.
      point = point3dAt(index);
      break;
  }
  return eOk;
}

OdResult OdDbPolyline::parameterAtPoint(const OdGePoint3d& point, double& param) const {
  assertReadEnabled();
  const OdDbPolylineImpl* impl = OdDbPolylineImpl::getImpl(this);
  // Points count as lying on the curve within at least 1e-6, even when the global tolerance is
  // tighter.
  const OdGeTol tol(std::max(OdGeContext::gTol.equalPoint(), 1e-6),
                    std::max(OdGeContext::gTol.equalVector(), 1e-6));
  const std::size_t n = impl->m_points.size();
  const long segments = impl->m_closed ? long(n) : long(n) - 1;
  // The signed count matters here: an empty open polyline gives -1 instead of wrapping to a huge
  // unsigned number.
  if (segments <= 0) return eInvalidInput;
  for (unsigned i = 0; i < unsigned(segments); ++i) {
    const SegType kind = segmentKindAt(i);
    if (kind == kLine) {
      OdGeLineSeg3d line;
      lineSegment3dAt(i, line);
      // The first segment that holds the point wins. Where the curve crosses itself the lowest
      // parameter is returned, and the start of a closed polyline with a non-zero first segment
      // gives 0, not n.
      if (!line.isOn(point, tol)) continue;
      param =
          i + line.startPoint().distanceTo(point) / line.startPoint().distanceTo(line.endPoint());
      return eOk;
    }
    if (kind == kArc) {
      OdGeCircArc3d arc;
      arcSegment3dAt(i, arc);
      double onParam = 0.0;
      if (!arc.isOn(point, onParam, tol)) continue;
      param = i + (arc.paramOf(point, tol) - arc.startAng()) / (arc.endAng() - arc.startAng());
      return eOk;
    }
  }
  return eInvalidInput;
}

OdResult OdDbPolyline::distanceAtParameter(double param, double& distance) const {
  distance = 0.0;
  unsigned index = 0;
  double fraction = 0.0;
  const OdResult res = splitParameter(this, param, index, fraction);
  if (res != eOk) return res;
  const OdDbPolylineImpl* impl = OdDbPolylineImpl::getImpl(this);
  const unsigned n = unsigned(impl->m_points.size());
  // At the end, the split index names no segment, so the last one is taken in full; the closed
  // case below does the same. For the open chain (0,0), (10,0), (10,5), parameter 2 becomes
  // segment 1 with fraction 1 and gives 15, while 1.5 gives 10 + 2.5 = 12.5.
  if (!impl->m_closed && index == n - 1) {
    index = n - 2;
    fraction = 1.0;
  }
  if (impl->m_closed && index == n) {
    index = n - 1;
    fraction = 1.0;
  }
  for (unsigned i = 0; i < index; ++i) distance += segmentLength(this, i);
  distance += fraction * segmentLength(this, index);
  return eOk;
}

OdResult OdDbPolyline::parameterAtDistance(double distance, double& param) const {
  assertReadEnabled();
  if (distance < -kPolylineParamTol) return eInvalidInput;
  param = 0.0;
  const OdDbPolylineImpl* impl = OdDbPolylineImpl::getImpl(this);
  const std::size_t n = impl->m_points.size();
  const long segments = impl->m_closed ? long(n) : long(n) - 1;
  double remaining = distance;
  for (long i = 0; i < segments; ++i) {
    const double length = segmentLength(this, unsigned(i));
    // Stops in the segment where the distance runs out. With lengths 10 and 5, a distance of 12.5
    // leaves 2.5 after the first and gives 1 + 2.5 / 5 = 1.5. A zero-length segment is stepped
    // over, which also keeps the division off zero.
    if (length > remaining + kPolylineParamTol) {
      param += remaining / length;
      return eOk;
    }
    remaining -= length;
    param += 1.0;
  }
  // All segments are used up: a remainder within tolerance means the exact end, anything more lies
  // beyond the curve. param holds the segment count in both cases.
  return std::fabs(remaining) <= kPolylineParamTol ? eOk : eInvalidInput;
}

namespace {
// The segment and fraction a derivative is taken at: the end of an open polyline is the last
// segment's end.
OdResult derivativeSegment(const OdDbPolyline* polyline, double param, unsigned& index,
                           double& fraction) {
  const OdResult res = splitParameter(polyline, param, index, fraction);
  if (res != eOk) return res;
  const OdDbPolylineImpl* impl = OdDbPolylineImpl::getImpl(polyline);
  const unsigned n = unsigned(impl->m_points.size());
  const unsigned segments = impl->m_closed ? n : n - 1;
  // At a vertex between two segments the derivative belongs to the segment that starts there; only
  // the end parameter falls back to the segment before it.
  if (index >= segments) {
    index = segments - 1;
    fraction = 1.0;
  }
  return eOk;
}

// The radius vector of a segment's arc at a fraction of its sweep, in the plane.
OdGeVector3d radiusVectorAt(const OdGeCircArc2d& arc, double fraction) {
  const OdGePoint2d p = arc.evalPoint(arc.startAng() + (arc.endAng() - arc.startAng()) * fraction);
  const OdGeVector2d r = p - arc.center();
  return OdGeVector3d(r.x, r.y, 0.0);
}
}  // namespace

namespace {
// The first or second derivative: a line's chord and zero; on an arc the radius vector turned a
// quarter ahead (the direction of travel) or half round (towards the centre).
OdResult derivativeAt(const OdDbPolyline* polyline, double param, bool second,
                      OdGeVector3d& derivative) {
  unsigned index = 0;
  double fraction = 0.0;
  const OdResult res = derivativeSegment(polyline, param, index, fraction);
  if (res != eOk) return res;
  const OdDbPolylineImpl* impl = OdDbPolylineImpl::getImpl(polyline);
  switch (polyline->segmentKindAt(index)) {
    case OdDbPolyline::kLine: {
      OdGeLineSeg3d line;
      polyline->lineSegment3dAt(index, line);
      derivative = second ? OdGeVector3d() : line.endPoint() - line.startPoint();
      return eOk;
    }
    case OdDbPolyline::kArc: {
      // kArc implies that an end vertex exists, so nextVertex cannot return -1 here.
      const OdGeCircArc2d arc = arc2dOf(impl, index, unsigned(nextVertex(impl, index)));
      OdGeVector3d r = radiusVectorAt(arc, fraction);
      if (second)
        r = -r;
      else
        r.rotateBy(arc.isClockWise() ? -OdaPI2 : OdaPI2, OdGeVector3d::kZAxis);
      // The vector was turned about Z in plane coordinates, so it can go to world axes only after
      // that step.
      derivative = planeVectorToWorld(impl->m_normal, r);
      return eOk;
    }
    default:
      // A zero-length segment has no direction to report.
      return eNotApplicable;
  }
}
}  // namespace

OdResult OdDbPolyline::firstDerivativeAtParameter(double param, OdGeVector3d& derivative) const {
  return derivativeAt(this, param, false, derivative);
}

OdResult OdDbPolyline::secondDerivativeAtParameter(double param, OdGeVector3d& derivative) const {
  return derivativeAt(this, param, true, derivative);
}

OdResult OdDbPolyline::enclosedArea(double& area) const {
  assertReadEnabled();
  area = 0.0;
  const OdDbPolylineImpl* impl = OdDbPolylineImpl::getImpl(this);
  const unsigned n = unsigned(impl->m_points.size());
  if (n <= 1) return eOk;
  const auto& v = impl->m_points;
  // The fan is anchored at the start of the first segment with any length; if every segment is
  // zero-length, the area stays 0.
  unsigned k = 0;
  while (k < n && segmentKindAt(k) == kCoincident) ++k;
  if (k == n) return eOk;
  double sum = 0.0;
  auto next = [n](unsigned c) { return c + 1 == n ? 0u : c + 1; };
  // Segment k starts at the anchor and spans no triangle, so only its arc slice counts.
  if (segmentKindAt(k) == kArc) sum += bulgeSegmentArea(v[k], v[next(k)], impl->bulgeAt(k));
  for (unsigned c = k + 1; c < n; ++c) {
    const SegType kind = segmentKindAt(c);
    // The open end counts as closed by a straight line: segment n - 1 then has kind kPoint,
    // and the triangle fan already spans the chord.
    if (kind == kCoincident || kind == kEmpty) continue;
    if (kind == kArc) sum += bulgeSegmentArea(v[c], v[next(c)], impl->bulgeAt(c));
    const unsigned nx = next(c);
    // Signed area of the triangle k, c, nx, positive when counter-clockwise. For the square (0,0),
    // (2,0), (2,2), (0,2) the terms are 2, 2 and 0, in all 4.
    sum += 0.5 * ((v[nx].y - v[k].y) * (v[c].x - v[k].x) - (v[nx].x - v[k].x) * (v[c].y - v[k].y));
  }
  // The sign only tells the direction of travel. Parts running in opposite directions cancel
  // before it is dropped.
  area = std::fabs(sum);
  return eOk;
}

OdResult OdDbPolyline::reverseDirection() {
  assertWriteEnabled();
  OdDbPolylineImpl* impl = static_cast<OdDbPolylineImpl*>(this->impl());
  const std::size_t n = impl->m_points.size();
  if (n == 0) return eOk;
  // Short arrays are padded to n first; reversed as they are, their entries would land on the
  // wrong segments.
  if (!impl->m_bulges.empty()) impl->m_bulges.resize(n, 0.0);
  if (!impl->m_identifiers.empty()) impl->m_identifiers.resize(n, 0);
  if (!impl->m_widths.empty())
    impl->m_widths.resize(n, {impl->m_constantWidth, impl->m_constantWidth});
  std::reverse(impl->m_points.begin(), impl->m_points.end());
  // Identifiers belong to vertices, so the whole array turns round, unlike bulges and widths,
  // which belong to segments.
  std::reverse(impl->m_identifiers.begin(), impl->m_identifiers.end());
  // Segment i of the reversed chain is segment n - 2 - i run backwards; the closing segment
  // keeps its place and only turns round.
  if (!impl->m_bulges.empty()) {
    // Running an arc backwards flips its bulge. For three open vertices, bulges 0.5, -1, 0 become
    // 1, -0.5, 0.
    std::reverse(impl->m_bulges.begin(), impl->m_bulges.begin() + long(n - 1));
    for (std::size_t i = 0; i + 1 < n; ++i) impl->m_bulges[i] = -impl->m_bulges[i];
    if (impl->m_closed) impl->m_bulges[n - 1] = -impl->m_bulges[n - 1];
  }
  if (!impl->m_widths.empty()) {
    std::reverse(impl->m_widths.begin(), impl->m_widths.begin() + long(n - 1));
    // A segment run backwards starts with the width it used to end with.
    for (std::size_t i = 0; i + 1 < n; ++i)
      std::swap(impl->m_widths[i].start, impl->m_widths[i].end);
    if (impl->m_closed) std::swap(impl->m_widths[n - 1].start, impl->m_widths[n - 1].end);
  }
  return eOk;
}

OdResult OdDbPolyline::toGeCurve(std::unique_ptr<OdGeCurve3d>& curve, double) const {
  assertReadEnabled();
  const OdDbPolylineImpl* impl = OdDbPolylineImpl::getImpl(this);
  const unsigned n = unsigned(impl->m_points.size());
  const unsigned steps = impl->m_closed ? n : (n > 0 ? n - 1 : 0);
  auto composite = std::make_unique<OdGeCompositeCurve3d>();
  for (unsigned i = 0; i < steps; ++i) {
    const unsigned next = i + 1 == n ? 0 : i + 1;
    const OdGePoint3d from = impl->toWorld(impl->m_points[i]);
    const OdGePoint3d to = impl->toWorld(impl->m_points[next]);
    // Zero-length steps are left out, so the composite can hold fewer curves than the polyline has
    // segments and its parameters need not match.
    if (from.isEqualTo(to)) continue;
    if (std::fabs(impl->bulgeAt(i)) > OdGeDefaultTol)
      composite->appendCurve(arc3dOf(impl, arc2dOf(impl, i, next)));
    else
      composite->appendCurve(OdGeLineSeg3d(from, to));
  }
  // curve is left untouched when there is nothing to build.
  if (composite->numCurves() == 0) return eDegenerateGeometry;
  curve = std::move(composite);
  return eOk;
}

// ---- entity operations ----

OdResult OdDbPolyline::planeOf(OdGePlane& plane) const {
  OdGePoint3d start;
  const OdResult res = startPointOf(start);
  if (res != eOk) return res;
  plane.set(start, OdDbPolylineImpl::getImpl(this)->m_normal);
  return eOk;
}

void OdDbPolyline::objectCoordinateSystem(OdGeMatrix3d& xform) const {
  assertReadEnabled();
  xform = OdGeMatrix3d::planeToWorld(OdDbPolylineImpl::getImpl(this)->m_normal);
}

OdResult OdDbPolyline::transformByDefault(const OdGeMatrix3d& xform) {
  // Uneven scaling would turn circular arcs into ellipses, which a bulge cannot describe. The test
  // comes before any change, so a refused polyline stays as it was.
  if (!xform.isUniScaledOrtho()) return eCannotScaleNonUniformly;
  assertWriteEnabled();
  OdDbPolylineImpl* impl = static_cast<OdDbPolylineImpl*>(this->impl());
  // Kept because m_normal is replaced below, while the points are still expressed in the old
  // plane.
  const OdGeVector3d oldNormal = impl->m_normal;
  OdGeVector3d normal = xform * oldNormal;
  const double length = normal.length();
  // The transformed unit normal has the length of the scale factor, so a scale by 2 doubles the
  // thickness.
  impl->m_thickness *= length;
  if (length > OdGeDefaultTol) impl->m_normal = normal / length;

  // Old plane to world, through the transform, then into the plane of the new normal, which must
  // already be set. Stored points can then be mapped directly.
  const OdGeMatrix3d toPlane =
      OdGeMatrix3d::worldToPlane(impl->m_normal) * xform * OdGeMatrix3d::planeToWorld(oldNormal);
  double elevation = 0.0;
  for (OdGePoint2d& p : impl->m_points) {
    // Every point needs the old elevation, so the new one is collected in a local and stored after
    // the loop. The new plane is parallel to the points, so they all give the same z.
    const OdGePoint3d q = toPlane * OdGePoint3d(p.x, p.y, impl->m_elevation);
    p.set(q.x, q.y);
    elevation = q.z;
  }
  impl->m_elevation = elevation;

  double scale = 0.0;
  // The longest column of the matrix is the scale factor for widths; bulges are ratios and do not
  // change with size.
  for (int axis = 0; axis < 3; ++axis)
    scale = std::max(scale, OdGeVector3d(xform(0, axis), xform(1, axis), xform(2, axis)).length());
  impl->m_constantWidth *= scale;
  for (OdDbPolylineWidths& w : impl->m_widths) {
    w.start *= scale;
    w.end *= scale;
  }
  const OdGeVector3d x = toPlane * OdGeVector3d::kXAxis;
  const OdGeVector3d y = toPlane * OdGeVector3d::kYAxis;
  // A negative z means the map mirrors the plane, which turns every arc the other way. Mirroring x
  // alone gives (-1,0,0) x (0,1,0), with z = -1, so bulge 0.5 becomes -0.5.
  if (x.crossProduct(y).z < 0.0)
    for (double& b : impl->m_bulges) b = -b;
  transformXdataByMatrix(xform);
  return eOk;
}

OdResult OdDbPolyline::getTransformedCopyDefault(const OdGeMatrix3d& xform,
                                                 OdDbEntityPtr& copy) const {
  // Refused with a different code than transformByDefault uses, and before the base class makes a
  // copy.
  if (!xform.isUniScaledOrtho()) return eExplodeBeforeTransform;
  return OdDbEntity::getTransformedCopyDefault(xform, copy);
}
