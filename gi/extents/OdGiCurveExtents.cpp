/*
 * Finds boxes of curves without sampling them. Circular arcs are turned into elliptical ones and
 * measured by odGiEllipArcExtents(), while full circles have a closed formula. A box with no
 * points in it is the answer for unusable input, so callers must be ready for one. Boundary edges
 * are the exception: they come back as sample points.
 */
#include "gi/extents/OdGiCurveExtents.h"
#include <algorithm>
#include <cmath>
#include <numbers>
#include "gi/OdGiFinite.h"
#include "platform/ge/OdGeCircArc3d.h"
#include "platform/ge/OdGeCurve2d.h"
#include "platform/ge/OdGeEllipArc3d.h"
#include "platform/ge/OdGeInterval.h"

namespace {}  // namespace

OdGeExtents3d odGiEllipArcExtents(const OdGeEllipArc3d& arc) {
  OdGeExtents3d box;
  const double t0 = arc.startAng(), t1 = arc.endAng();
  // An infinite end angle would keep the loop below from ending.
  if (!std::isfinite(t0) || !std::isfinite(t1) || t1 < t0) return box;
  // The ends are added first because a short arc may contain no turning point at all.
  box.addPoint(arc.evalPoint(t0));
  box.addPoint(arc.evalPoint(t1));
  const OdGeVector3d a = arc.majorAxis() * arc.majorRadius();
  const OdGeVector3d b = arc.minorAxis() * arc.minorRadius();
  const double as[3] = {a.x, a.y, a.z}, bs[3] = {b.x, b.y, b.z};
  // Example: radius 2 about the origin, major axis x, minor axis y, angles 0 to pi/2. For x the
  // candidates are 0, giving (2, 0), and pi, which is past the end; for y, pi/2 gives (0, 2). The
  // box is (0, 0) to (2, 2).
  for (int i = 0; i < 3; ++i) {
    // a_i cos t + b_i sin t is extreme where tan t = b_i / a_i, twice a turn.
    const double base = std::atan2(bs[i], as[i]);
    for (int k = 0; k < 2; ++k) {
      double t = base + k * std::numbers::pi;
      // The shift works both ways: with t0 = 7 a candidate at 0 moves up two turns to 12.57, and
      // with t0 = -4 one at pi moves back to -pi.
      t += std::ceil((t0 - t) / (2 * std::numbers::pi)) * 2 *
           std::numbers::pi;  // first at or after t0
      for (; t <= t1; t += 2 * std::numbers::pi) box.addPoint(arc.evalPoint(t));
    }
  }
  return box;
}

OdGeExtents3d odGiCircleExtents(const OdGePoint3d& center, double radius,
                                const OdGeVector3d& normal) {
  if (normal.isZeroLength() || !odGiIsFinite(normal) || !std::isfinite(radius) ||
      !odGiIsFinite(center))
    return OdGeExtents3d();
  // A circle reaches r * sqrt(1 - n_i^2) from its centre along axis i (n the unit normal): no
  // need to find its extreme points.
  const OdGeVector3d n = normal.normal();
  const double r = std::fabs(radius);
  // For normal (0, 0, 1) and radius 5 this is (5, 5, 0). The max() keeps rounding in the unit
  // normal from putting a negative number under the root.
  const OdGeVector3d half(r * std::sqrt(std::max(0.0, 1.0 - n.x * n.x)),
                          r * std::sqrt(std::max(0.0, 1.0 - n.y * n.y)),
                          r * std::sqrt(std::max(0.0, 1.0 - n.z * n.z)));
  return OdGeExtents3d(center - half, center + half);
}

OdGeExtents3d odGiCircularArcExtents(const OdGePoint3d& center, double radius,
                                     const OdGeVector3d& normal, const OdGeVector3d& startVector,
                                     double sweepAngle, OdGiArcType arcType) {
  if (normal.isZeroLength() || !std::isfinite(radius) || !std::isfinite(sweepAngle) ||
      !odGiIsFinite(center))
    return OdGeExtents3d();
  OdGeCircArc3d arc;
  // A negative sweep becomes a rising interval, -pi/2 to 0 for example, because
  // odGiEllipArcExtents() returns an empty box when the end lies below the start.
  arc.set(center, normal, startVector, std::fabs(radius), std::min(0.0, sweepAngle),
          std::max(0.0, sweepAngle));
  OdGeExtents3d box = odGiEllipArcExtents(OdGeEllipArc3d(arc));
  if (arcType == kOdGiArcSector) box.addPoint(center);
  return box;
}

OdGeExtents3d odGiThreePointArcExtents(const OdGePoint3d& start, const OdGePoint3d& point,
                                       const OdGePoint3d& end, bool fullCircle,
                                       OdGiArcType arcType) {
  OdGeExtents3d box;
  OdGeCircArc3d arc;
  OdGe::ErrorCondition status = OdGe::kOk;
  if (odGiIsFinite(start) && odGiIsFinite(point) && odGiIsFinite(end))
    arc.set(start, point, end, status);
  if (status != OdGe::kOk || !odGiIsFinite(start) || !odGiIsFinite(point) || !odGiIsFinite(end)) {
    // A non-finite point is left out and the finite ones still count; if none is finite the box
    // stays empty.
    for (const OdGePoint3d* p : {&start, &point, &end})
      if (odGiIsFinite(*p)) box.addPoint(*p);
    return box;
  }
  if (fullCircle) return odGiCircleExtents(arc.center(), arc.radius(), arc.normal());
  box = odGiEllipArcExtents(OdGeEllipArc3d(arc));
  if (!fullCircle && arcType == kOdGiArcSector) box.addPoint(arc.center());
  return box;
}

// Replaces the contents of `points`. Null curves and unbounded ones are skipped.
void odGiEdgeSamples(const OdArray<OdGeCurve2d*>& edges, const OdGeMatrix3d* xform,
                     OdGePoint3dArray& points) {
  points.clear();
  for (const OdGeCurve2d* curve : edges) {
    if (!curve) continue;
    OdGeInterval interval;
    curve->getInterval(interval);
    if (!interval.isBounded()) continue;
    OdGePoint2dArray samples;
    curve->getSamplePoints(interval.lowerBound(), interval.upperBound(), 0.0, samples);
    for (const OdGePoint2d& p : samples) {
      // The point is lifted to 3D before the transform, which may tilt the boundary out of the z =
      // 0 plane.
      OdGePoint3d point(p.x, p.y, 0.0);
      if (xform) point.transformBy(*xform);
      points.push_back(point);
    }
  }
}
