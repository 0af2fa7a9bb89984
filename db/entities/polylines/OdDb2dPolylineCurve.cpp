// The curve queries of a 2D polyline. The curve is the chain of its vertices (spline frame
// points left out) in its plane at its elevation; the parameter is the segment index plus the
// fraction along the segment (in angle along an arc). Results are in world coordinates.
#include <algorithm>
#include <cmath>
#include <vector>
#include "db/entities/polylines/OdDb2dPolyline.h"
#include "db/entities/polylines/OdDbSegmentWalk.h"
#include "platform/ge/OdGeCircArc2d.h"
#include "platform/ge/OdGeMatrix3d.h"

namespace {
// Holds its own copy of the vertices, closed flag, elevation and plane, read once when it is
// built, so each query below makes a fresh one and it does not follow later edits. Segments and
// arcs are worked out in plane coordinates; only world() and worldVector() lead out of the plane.
class PlaneCurve {
 public:
  explicit PlaneCurve(const OdDb2dPolyline* polyline)
      : m_vertices(odDb2dPolylineCurveVertices(polyline)),
        m_closed(polyline->isClosed()),
        m_elevation(polyline->elevation()),
        m_toWorld(OdGeMatrix3d::planeToWorld(polyline->normal())) {}

  bool empty() const { return m_vertices.empty(); }
  size_t count() const { return m_vertices.size(); }
  bool closed() const { return m_closed; }
  // Four vertices give 4 segments when closed and 3 when open. The empty case comes first because
  // count() - 1 would wrap round on an unsigned zero. A closed curve of one vertex has one segment
  // of no length.
  size_t segments() const { return empty() ? 0 : (m_closed ? count() : count() - 1); }
  // The index wraps, so the segment after the last vertex ends at the first one. The curve must
  // not be empty, since the remainder is taken by count().
  const OdDb2dPolylineCurveVertex& vertex(size_t k) const { return m_vertices[k % count()]; }
  // A bulge between coincident ends defines no circle, so such a segment counts as a straight one
  // of no length. arcOf() is called only on segments that pass this test.
  bool isArc(size_t k) const {
    return std::fabs(vertex(k).bulge) > odDbSegmentWalk::kTol && !startOf(k).isEqualTo(endOf(k));
  }
  OdGePoint2d startOf(size_t k) const { return vertex(k).point; }
  OdGePoint2d endOf(size_t k) const { return vertex(k + 1).point; }

  OdGeCircArc2d arcOf(size_t k) const {
    OdGeCircArc2d arc;
    arc.set(startOf(k), endOf(k), vertex(k).bulge);
    return arc;
  }
  OdGePoint2d pointOn(size_t k, double f) const {
    if (!isArc(k)) return startOf(k) + (endOf(k) - startOf(k)) * f;
    const OdGeCircArc2d arc = arcOf(k);
    return arc.evalPoint(arc.startAng() + f * (arc.endAng() - arc.startAng()));
  }
  // A bulge of 1 from (0,0) to (2,0) is a half circle of radius 1, so its length is pi where the
  // chord measures 2.
  double lengthOf(size_t k) const {
    if (!isArc(k)) return startOf(k).distanceTo(endOf(k));
    const OdGeCircArc2d arc = arcOf(k);
    return arc.radius() * std::fabs(arc.endAng() - arc.startAng());
  }
  OdGePoint3d world(const OdGePoint2d& p) const {
    return m_toWorld * OdGePoint3d(p.x, p.y, m_elevation);
  }
  OdGeVector3d worldVector(const OdGeVector2d& v) const {
    OdGeVector3d w(v.x, v.y, 0.0);
    return w.transformBy(m_toWorld);
  }
  // The height is measured from the world origin along the normal, so a point on the curve has the
  // elevation as its height, not zero.
  OdGePoint2d toPlane(const OdGePoint3d& p, double& height) const {
    const OdGePoint3d local = m_toWorld.inverse() * p;
    height = local.z;
    return OdGePoint2d(local.x, local.y);
  }
  double elevation() const { return m_elevation; }

 private:
  std::vector<OdDb2dPolylineCurveVertex> m_vertices;
  bool m_closed;
  double m_elevation;
  OdGeMatrix3d m_toWorld;
};

// The segment and fraction of a parameter at which a point or derivative is asked for: the
// vertex k = n names the first vertex again on a closed polyline only.
OdResult splitParameter(const PlaneCurve& curve, double t, size_t& k, double& f) {
  // The finite test is needed for NaN, which passes every less-than comparison here.
  if (t < -odDbSegmentWalk::kTol || curve.empty() || !std::isfinite(t)) return eInvalidInput;
  // A parameter just below zero is taken as vertex 0 and leaves a tiny negative fraction, which
  // callers treat as zero. The upper bound is tested before the cast, since converting an
  // out-of-range double to size_t is undefined.
  const double whole = std::floor(std::max(t, 0.0));
  if (whole > double(curve.count())) return eInvalidInput;
  k = size_t(whole);
  f = t - whole;
  if (k == curve.count() && !curve.closed()) return eInvalidInput;
  return eOk;
}

// The segment a derivative is taken on: at the end of the curve, the last segment's end.
OdResult segmentAtParameter(const PlaneCurve& curve, double t, size_t& k, double& f) {
  const OdResult split = splitParameter(curve, t, k, f);
  if (split != eOk) return split;
  if (k < curve.segments()) return eOk;
  if (curve.segments() == 0) return eInvalidInput;
  // Parameter 3 of an open curve of four vertices names the last vertex, where no segment starts;
  // it becomes segment 2 at fraction 1.
  k = curve.segments() - 1;
  f = 1.0;
  return eOk;
}
}  // namespace

bool OdDb2dPolyline::isClosedCurve() const { return isClosed(); }

OdResult OdDb2dPolyline::endParameter(double& param) const {
  assertReadEnabled();
  // The count is written even when the result is an error, so a caller then finds 0 in it.
  param = double(PlaneCurve(this).segments());
  return param == 0.0 ? eDegenerateGeometry : eOk;
}

OdResult OdDb2dPolyline::startPointOf(OdGePoint3d& point) const {
  assertReadEnabled();
  const PlaneCurve curve(this);
  if (curve.empty()) return eDegenerateGeometry;
  point = curve.world(curve.startOf(0));
  return eOk;
}

OdResult OdDb2dPolyline::endPointOf(OdGePoint3d& point) const {
  assertReadEnabled();
  const PlaneCurve curve(this);
  if (curve.empty()) return eDegenerateGeometry;
  point = curve.world(curve.closed() ? curve.startOf(0) : curve.vertex(curve.count() - 1).point);
  return eOk;
}

OdResult OdDb2dPolyline::pointAtParameter(double param, OdGePoint3d& point) const {
  assertReadEnabled();
  const PlaneCurve curve(this);
  size_t k = 0;
  double f = 0.0;
  const OdResult split = splitParameter(curve, param, k, f);
  if (split != eOk) return split;
  // A whole parameter is answered from the stored vertex, without arc rounding. This also serves
  // the last vertex of an open curve, which starts no segment, and the wrapped first vertex of a
  // closed one.
  if (f <= odDbSegmentWalk::kTol) {
    point = curve.world(curve.vertex(k).point);
    return eOk;
  }
  if (k >= curve.segments()) return eInvalidInput;
  point = curve.world(curve.pointOn(k, f));
  return eOk;
}

OdResult OdDb2dPolyline::parameterAtPoint(const OdGePoint3d& point, double& param) const {
  assertReadEnabled();
  const PlaneCurve curve(this);
  double height = 0.0;
  const OdGePoint2d p = curve.toPlane(point, height);
  // The plane test comes first, so the loop can work in two dimensions. The first segment that
  // holds the point wins: the start of a closed curve gives 0, not the segment count.
  if (std::fabs(height - curve.elevation()) > odDbSegmentWalk::kTol) return eInvalidInput;
  for (size_t k = 0; k < curve.segments(); ++k) {
    const OdGePoint2d a = curve.startOf(k);
    const OdGePoint2d b = curve.endOf(k);
    if (!curve.isArc(k)) {
      const OdGeVector2d chord = b - a;
      const double length2 = chord.dotProduct(chord);
      // The projection onto the chord as a fraction of it. A segment of no length gets 0, so it
      // matches only a point at its start.
      const double f = length2 > 0.0 ? (p - a).dotProduct(chord) / length2 : 0.0;
      if (f < -odDbSegmentWalk::kTol || f > 1.0 + odDbSegmentWalk::kTol) continue;
      if (p.distanceTo(a + chord * f) > odDbSegmentWalk::kTol) continue;
      param = double(k) + std::clamp(f, 0.0, 1.0);
      return eOk;
    }
    const OdGeCircArc2d arc = curve.arcOf(k);
    if (std::fabs(p.distanceTo(arc.center()) - arc.radius()) > odDbSegmentWalk::kTol) continue;
    // The turn from the start towards the point, in the arc's sense.
    const OdGeVector2d from = a - arc.center();
    const OdGeVector2d to = p - arc.center();
    // The signed angle between the two radii, from -pi to pi, flipped for a clockwise arc and then
    // brought to 0 up to 2 pi. On a counter-clockwise half circle, a point three quarters round
    // gives -pi/2, then 3 pi/2, which is beyond the sweep of pi.
    double turn = std::atan2(from.x * to.y - from.y * to.x, from.dotProduct(to));
    if (curve.vertex(k).bulge < 0.0) turn = -turn;
    if (turn < 0.0) turn += 2.0 * M_PI;
    const double sweep = std::fabs(arc.endAng() - arc.startAng());
    // Both angles are multiplied by the radius so that the tolerance is a length along the arc.
    if (turn * arc.radius() > sweep * arc.radius() + odDbSegmentWalk::kTol) {
      // Just before the start, within the tolerance.
      if ((2.0 * M_PI - turn) * arc.radius() > odDbSegmentWalk::kTol) continue;
      turn = 0.0;
    }
    param = double(k) + std::min(turn / sweep, 1.0);
    return eOk;
  }
  return eInvalidInput;
}

OdResult OdDb2dPolyline::distanceAtParameter(double param, double& dist) const {
  assertReadEnabled();
  dist = 0.0;
  const PlaneCurve curve(this);
  // A parameter below zero is left to the walk even on an empty polyline, so the walk decides the
  // result for it.
  if (param >= -odDbSegmentWalk::kTol && curve.empty()) return eDegenerateGeometry;
  return odDbSegmentWalk::distanceAtParameter(
      curve.segments(), [&](size_t k) { return curve.lengthOf(k); }, param, dist);
}

OdResult OdDb2dPolyline::parameterAtDistance(double dist, double& param) const {
  assertReadEnabled();
  param = 0.0;
  const PlaneCurve curve(this);
  if (dist >= -odDbSegmentWalk::kTol && curve.empty()) return eDegenerateGeometry;
  return odDbSegmentWalk::parameterAtDistance(
      curve.segments(), [&](size_t k) { return curve.lengthOf(k); }, curve.closed(), dist, param);
}

OdResult OdDb2dPolyline::firstDerivativeAtParameter(double param, OdGeVector3d& deriv) const {
  assertReadEnabled();
  const PlaneCurve curve(this);
  size_t k = 0;
  double f = 0.0;
  const OdResult split = segmentAtParameter(curve, param, k, f);
  if (split != eOk) return split;
  if (!curve.isArc(k)) {
    deriv = curve.worldVector(curve.endOf(k) - curve.startOf(k));
    return eOk;
  }
  const OdGeCircArc2d arc = curve.arcOf(k);
  const OdGeVector2d radial = curve.pointOn(k, f) - arc.center();
  // The radius turned a quarter in the arc's sense: a radial (1,0) gives (0,1) counter-clockwise
  // and (0,-1) clockwise. The result is as long as the radius, while a straight segment gives its
  // whole chord.
  const OdGeVector2d along = curve.vertex(k).bulge > 0.0 ? OdGeVector2d(-radial.y, radial.x)
                                                         : OdGeVector2d(radial.y, -radial.x);
  deriv = curve.worldVector(along);
  return eOk;
}

OdResult OdDb2dPolyline::secondDerivativeAtParameter(double param, OdGeVector3d& deriv) const {
  assertReadEnabled();
  const PlaneCurve curve(this);
  size_t k = 0;
  double f = 0.0;
  const OdResult split = segmentAtParameter(curve, param, k, f);
  if (split != eOk) return split;
  if (!curve.isArc(k)) {
    deriv = OdGeVector3d();
    return eOk;
  }
  // Points from the curve to the centre, with the radius as its length.
  deriv = curve.worldVector(curve.arcOf(k).center() - curve.pointOn(k, f));
  return eOk;
}

OdResult OdDb2dPolyline::enclosedArea(double& area) const {
  assertReadEnabled();
  area = 0.0;
  const PlaneCurve curve(this);
  if (curve.empty()) return eDegenerateGeometry;
  // Areas are summed as triangles from the first vertex. The edge back to it adds nothing, so an
  // open polyline is measured as if closed by a straight line. For a unit square the loop adds 0,
  // 0.5 and 0.5.
  const OdGePoint2d origin = curve.startOf(0);
  double sum = 0.0;
  for (size_t k = 1; k < curve.count(); ++k) {
    const OdGeVector2d a = curve.vertex(k - 1).point - origin;
    const OdGeVector2d b = curve.vertex(k).point - origin;
    sum += 0.5 * (a.x * b.y - a.y * b.x);
  }
  // Each arc adds the area between it and its chord, positive when it turns counter-clockwise.
  for (size_t k = 0; k < curve.segments(); ++k) {
    if (!curve.isArc(k)) continue;
    const OdGeCircArc2d arc = curve.arcOf(k);
    const double sweep = std::fabs(arc.endAng() - arc.startAng());
    // Also holds for a sweep above pi, where the sine turns negative and the segment exceeds the
    // half disc.
    const double segment = 0.5 * arc.radius() * arc.radius() * (sweep - std::sin(sweep));
    sum += curve.vertex(k).bulge > 0.0 ? segment : -segment;
  }
  // The sign is dropped only at the end, so that bulges can add to or cut into the polygon. Two
  // vertices joined by two bulges of 1 at radius 1 give 0 + pi/2 + pi/2 = pi.
  area = std::fabs(sum);
  return eOk;
}
