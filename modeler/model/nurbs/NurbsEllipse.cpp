/*
 * Builds an elliptical arc as a chain of rational quadratic pieces. The constructors store the
 * start angle and call build, which normalises the end angle, picks the segment count, lays out
 * the knots and places the control points. Each piece runs from one ellipse point to the next,
 * with its middle control point where the two end tangents meet. Invalid angles or tangents
 * without a usable meeting point leave the curve empty, so callers should test the control point
 * count after construction.
 */
#include "modeler/model/nurbs/NurbsEllipse.h"
#include <algorithm>
#include <cmath>
#include "platform/ge/OdGe.h"
#include "platform/ge/OdGeCircArc3d.h"
#include "platform/ge/OdGeEllipArc3d.h"

namespace ACIS {

namespace {

// The point of the ellipse at the eccentric angle, and the tangent direction there.
OdGePoint3d nurbsEllipsePoint(const OdGeEllipArc3d& e, double angle) {
  return e.center() + e.majorAxis() * (e.majorRadius() * std::cos(angle)) +
         e.minorAxis() * (e.minorRadius() * std::sin(angle));
}

// The derivative of the point by the angle, not normalised; the intersection and line tests below
// allow for its length.
OdGeVector3d nurbsEllipseTangent(const OdGeEllipArc3d& e, double angle) {
  return e.majorAxis() * (-e.majorRadius() * std::sin(angle)) +
         e.minorAxis() * (e.minorRadius() * std::cos(angle));
}

enum class NurbsLineMeet { kPoint, kParallel, kSkew };

// Where the lines p0 + s·d0 and p1 + u·d1 meet, within tol.
NurbsLineMeet nurbsIntersectTangents(const OdGePoint3d& p0, const OdGeVector3d& d0,
                                     const OdGePoint3d& p1, const OdGeVector3d& d1, double tol,
                                     OdGePoint3d& meet) {
  // Finds the closest points of the two lines and accepts them as a meeting when they lie within
  // tol. From (1, 0) along (0, 1) and from (0, 1) along (-1, 0), s = 1 and u = -1, and both reach
  // (1, 1).
  const OdGeVector3d w = p0 - p1;
  const double a = d0.dotProduct(d0), b = d0.dotProduct(d1), c = d1.dotProduct(d1);
  const double d = d0.dotProduct(w), e = d1.dotProduct(w);
  const double denom = a * c - b * b;
  // The denominator equals a * c times the squared sine of the angle between the lines, so the
  // limit is relative and does not depend on the direction lengths.
  if (a == 0.0 || c == 0.0 || std::fabs(denom) <= 1e-12 * a * c) return NurbsLineMeet::kParallel;
  const double s = (b * e - c * d) / denom;
  const double u = (a * e - b * d) / denom;
  const OdGePoint3d q0 = p0 + d0 * s;
  const OdGePoint3d q1 = p1 + d1 * u;
  if (q0.distanceTo(q1) > tol) return NurbsLineMeet::kSkew;
  meet = q0;
  return NurbsLineMeet::kPoint;
}

// The point lies on the line through origin along direction (on the point itself when the
// direction is zero).
bool nurbsOnLine(const OdGePoint3d& point, const OdGePoint3d& origin, const OdGeVector3d& direction,
                 double tol) {
  // The cross product's length divided by the direction's length is the perpendicular distance to
  // the line.
  const OdGeVector3d w = point - origin;
  const double length = direction.length();
  if (length == 0.0) return w.length() <= tol;
  return w.crossProduct(direction).length() / length <= tol;
}

}  // namespace

int ABc_NURBSEllipse::segmentsForSweep(double sweep) {
  if (sweep <= OdaPI2) return 1;
  if (sweep <= OdaPI) return 2;
  if (sweep <= 3.0 * OdaPI2) return 3;
  return 4;
}

// The start angle must be set before build runs, because build reads it from the member.
ABc_NURBSEllipse::ABc_NURBSEllipse(const OdGeEllipArc3d& ellipse, double startAngle,
                                   double endAngle, int knotMode, const OdGeInterval& knotRange,
                                   int minimumSegments)
    : m_startAngle(startAngle) {
  build(ellipse, endAngle, knotMode, knotRange, minimumSegments);
}

ABc_NURBSEllipse::ABc_NURBSEllipse(const OdGeCircArc3d& arc, double startAngle, double endAngle,
                                   int knotMode, const OdGeInterval& knotRange, int minimumSegments)
    : m_startAngle(startAngle) {
  // Build uses the centre, axes and radii of the converted arc; the angles come from the
  // arguments.
  build(OdGeEllipArc3d(arc), endAngle, knotMode, knotRange, minimumSegments);
}

void ABc_NURBSEllipse::build(const OdGeEllipArc3d& ellipse, double endAngle, int knotMode,
                             const OdGeInterval& knotRange, int minimumSegments) {
  const double start = m_startAngle;
  const int minimum = std::clamp(minimumSegments, 1, 4);
  if (!std::isfinite(start) || !std::isfinite(endAngle)) {
    clear();
    return;
  }
  if (std::fabs(endAngle - start) > 1e-8) {
    if (endAngle <= start) {
      // Raised by whole turns until past the start, in one step (no loop for far angles).
      double sweep = std::fmod(endAngle - start, Oda2PI);
      // The remainder is zero or negative here, so one turn makes it positive. From 350 to 10
      // degrees, -340 becomes a sweep of 20 and the end 370; equal directions a whole turn apart
      // give a full turn.
      if (sweep <= 0.0) sweep += Oda2PI;
      endAngle = start + sweep;
    }
    const double sweep = endAngle - start;
    m_segments = std::max(segmentsForSweep(sweep), minimum);
    m_anglePerSegment = sweep / m_segments;
  } else {
    // Nearly equal angles give a degenerate arc whose control points all lie at the start point.
    m_anglePerSegment = 0.0;
    m_segments = minimum;
  }

  // Neighbouring segments share an end point, so each adds two points to the first. Two segments
  // give 5 points and the 8 knots 0, 0, 0, 0.5, 0.5, 1, 1, 1; the doubled inner knot makes each
  // segment its own Bezier piece.
  const int count = 2 * m_segments + 1;
  std::vector<double> knots;
  knots.reserve(count + 3);
  knots.insert(knots.end(), 3, 0.0);
  for (int i = 1; i < m_segments; ++i) knots.insert(knots.end(), 2, double(i) / m_segments);
  knots.insert(knots.end(), 3, 1.0);
  ABc_KnotVector kv(count - 1, 3, knots.data());
  // An unbounded or empty range in range mode leaves the knots on [0, 1].
  if (knotMode == kAngleKnots)
    kv.reparametrize(start, endAngle);
  else if (knotMode == kRangeKnots && knotRange.isBounded() &&
           knotRange.upperBound() > knotRange.lowerBound())
    kv.reparametrize(knotRange.lowerBound(), knotRange.upperBound());

  // Tolerance of the tangent-line meeting: relative to the size of the ellipse.
  const OdGeVector3d extent =
      ellipse.majorAxis() * ellipse.majorRadius() + ellipse.minorAxis() * ellipse.minorRadius();
  const double tol = std::max(1e-8 * 2.0 * extent.length(), 1e-8);
  // Half the segment angle gives the middle weight, about 0.7071 for a quarter turn. The circle's
  // weight also holds for an ellipse, because an affine map of the control points leaves weights
  // unchanged.
  const double w = std::cos(m_anglePerSegment / 2.0);

  std::vector<AUXpPoint> points;
  points.reserve(count);
  points.emplace_back(nurbsEllipsePoint(ellipse, start), 1.0);
  for (int s = 0; s < m_segments; ++s) {
    const double a0 = start + s * m_anglePerSegment;
    const double a1 = a0 + m_anglePerSegment;
    const OdGePoint3d p0 = nurbsEllipsePoint(ellipse, a0);
    const OdGePoint3d p1 = nurbsEllipsePoint(ellipse, a1);
    OdGePoint3d middle;
    switch (nurbsIntersectTangents(p0, nurbsEllipseTangent(ellipse, a0), p1,
                                   nurbsEllipseTangent(ellipse, a1), tol, middle)) {
      case NurbsLineMeet::kPoint:
        break;
      case NurbsLineMeet::kParallel:
        // Parallel tangents are accepted when the end point lies on the start tangent, as with a
        // zero sweep, where both points coincide.
        if (!nurbsOnLine(p1, p0, nurbsEllipseTangent(ellipse, a0), tol)) {
          clear();
          return;
        }
        middle = nurbsEllipsePoint(ellipse, start + m_anglePerSegment / 2.0);
        break;
      case NurbsLineMeet::kSkew:
        clear();
        return;
    }
    points.emplace_back(middle, w);
    // This end point also serves as the start of the next segment, which is why only the first
    // point is added before the loop.
    points.emplace_back(p1, 1.0);
  }
  setData(std::move(points), std::move(kv));
}

}  // namespace ACIS
