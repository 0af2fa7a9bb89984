/*
 * Builds, edits and measures a circular arc in a local frame: a unit normal, a unit reference
 * vector in the plane, and their cross product as the third axis. The constructors and setAxes go
 * through the set overloads, which check their input before writing members, so a rejected call
 * leaves the arc as it was. evalPoint turns an angle into a point and angleOf goes back; paramOf
 * and the intersections rest on angleOf. The two angles are stored as given and may run in
 * descending order, so range tests sort them first.
 */
#include "platform/ge/OdGeCircArc3d.h"
#include "platform/ge/OdGeMathUtil.h"

#include <algorithm>
#include <cmath>

#include "platform/ge/OdGeArcStep.h"
#include "platform/ge/OdGeCurveIntersect.h"
#include "platform/ge/OdGeLinearEnt3d.h"
#include "platform/ge/OdGePlane.h"
#include "platform/ge/OdGeThrow.h"

namespace {

// Angle in [base, base + 2pi).
double normalizeFrom(double angle, double base) {
  // fmod keeps the sign of its first argument, so a negative remainder is lifted by one turn: with
  // base 0, -pi/2 becomes 3pi/2.
  double a = std::fmod(angle - base, Oda2PI);
  if (a < 0.0)
    a += Oda2PI;
  return base + a;
}

}  // namespace

OdGeCircArc3d::OdGeCircArc3d(const OdGePoint3d& center, const OdGeVector3d& normal, double radius) {
  set(center, normal, radius);
}

OdGeCircArc3d::OdGeCircArc3d(const OdGePoint3d& center, const OdGeVector3d& normal,
                             const OdGeVector3d& refVec, double radius, double startAng,
                             double endAng) {
  set(center, normal, refVec, radius, startAng, endAng);
}

OdGeCircArc3d::OdGeCircArc3d(const OdGePoint3d& startPoint, const OdGePoint3d& secondPoint,
                             const OdGePoint3d& endPoint) {
  set(startPoint, secondPoint, endPoint);
}

OdGeCircArc3d& OdGeCircArc3d::set(const OdGePoint3d& center, const OdGeVector3d& normal,
                                  double radius) {
  OdGeVector3d n = normal;
  const double len = n.normalizeGetLength();
  // The negated comparison rejects a NaN length as well as zero; a plain len <= 0.0 would let NaN
  // through.
  if (!(len > 0.0) || !OdGeMath::allFinite(n))
    odgeThrow(eInvalidInput);
  return set(center, n, n.perpVector(), radius, 0.0, Oda2PI);
}

OdGeCircArc3d& OdGeCircArc3d::set(const OdGePoint3d& center, const OdGeVector3d& normal,
                                  const OdGeVector3d& refVec, double radius, double startAng,
                                  double endAng) {
  OdGeVector3d n = normal;
  if (!(n.normalizeGetLength() > 0.0) || !OdGeMath::allFinite(n) || !OdGeMath::allFinite(center) || !OdGeMath::allFinite(refVec) ||
      !std::isfinite(radius) || !std::isfinite(startAng) || !std::isfinite(endAng))
    odgeThrow(eInvalidInput);
  // Removes the part of refVec along the normal. With n = (0,0,1) and refVec = (3,0,4) the dot
  // product is 4, leaving (3,0,0), which is scaled to (1,0,0) below.
  OdGeVector3d r = refVec - n * refVec.dotProduct(n);
  // A refVec parallel to the normal leaves only rounding noise, whose direction means nothing, so
  // the test is relative to the length of refVec and a perpendicular of the normal takes over.
  if (!(r.length() > 1e-12 * std::max(1.0, refVec.length())))
    r = n.perpVector();
  r.normalizeGetLength();
  m_center = center;
  m_normal = n;
  m_refVec = r;
  m_radius = std::fabs(radius);
  // Neither sorted nor wrapped: a sweep may pass 2pi or run backwards.
  m_startAng = startAng;
  m_endAng = endAng;
  return *this;
}

OdGeCircArc3d& OdGeCircArc3d::set(const OdGePoint3d& p1, const OdGePoint3d& p2,
                                  const OdGePoint3d& p3, OdGe::ErrorCondition& status) {
  const OdGeTol& tol = OdGeContext::gTol;
  if (p1.isEqualTo(p2, tol)) {
    status = OdGe::kEqualArg1Arg2;
    return *this;
  }
  if (p1.isEqualTo(p3, tol)) {
    status = OdGe::kEqualArg1Arg3;
    return *this;
  }
  if (p2.isEqualTo(p3, tol)) {
    status = OdGe::kEqualArg2Arg3;
    return *this;
  }
  const OdGeVector3d a = p1 - p3, b = p2 - p3;
  const OdGeVector3d axb = a.crossProduct(b);
  // Equals |a|^2 |b|^2 sin^2 of the angle between a and b, so the collinearity test below needs no
  // square root and does not depend on the size of the triangle.
  const double axbLen2 = axb.lengthSqrd();
  // Collinear when the sine of the angle at p3 is within the vector tolerance.
  if (!(axbLen2 > a.lengthSqrd() * b.lengthSqrd() * tol.equalVector() * tol.equalVector())) {
    status = OdGe::kLinearlyDependentArg1Arg2Arg3;
    return *this;
  }
  // Circumcentre formula relative to p3. For (1,0,0), (0,1,0), (-1,0,0): a = (2,0,0), b = (1,1,0),
  // axb = (0,0,2), num = (8,0,0), and dividing by 2 * 4 gives the offset (1,0,0), so the centre is
  // the origin.
  const OdGeVector3d num = (b * a.lengthSqrd() - a * b.lengthSqrd()).crossProduct(axb);
  const OdGePoint3d c = p3 + num / (2.0 * axbLen2);
  if (!OdGeMath::allFinite(c)) {
    status = OdGe::kLinearlyDependentArg1Arg2Arg3;
    return *this;
  }
  // (p2 - p1) x (p3 - p1) points so that p1 -> p2 -> p3 runs counter-clockwise.
  OdGeVector3d n = (p2 - p1).crossProduct(p3 - p1);
  n.normalizeGetLength();
  m_center = c;
  m_normal = n;
  m_radius = p1.distanceTo(c);
  // Pointing the reference vector at p1 makes the start angle zero.
  m_refVec = (p1 - c) / m_radius;
  m_startAng = 0.0;
  // angleOf reads the centre, normal and reference vector, so those must be stored first. The
  // normal's orientation already places p2 between the ends, so only p3 is measured.
  m_endAng = normalizeFrom(angleOf(p3), 0.0);
  // An end angle of zero would be an empty sweep; it is taken as a full turn.
  if (m_endAng <= 0.0)
    m_endAng = Oda2PI;
  status = OdGe::kOk;
  return *this;
}

OdGeCircArc3d& OdGeCircArc3d::set(const OdGePoint3d& p1, const OdGePoint3d& p2,
                                  const OdGePoint3d& p3) {
  OdGe::ErrorCondition status;
  set(p1, p2, p3, status);
  // The status overload has written nothing when it reports a failure, so the arc is intact when
  // this throws.
  if (status != OdGe::kOk)
    odgeThrow(eDegenerateGeometry);
  return *this;
}

// The derivative of evalPoint without the radius factor, so it stays a unit vector even when the
// radius is zero. If the angles descend, it still points toward larger parameters, not along the
// way to the end.
OdGeVector3d OdGeCircArc3d::startTangent() const { return -m_refVec * std::sin(m_startAng) + perpVec() * std::cos(m_startAng); }

OdGeVector3d OdGeCircArc3d::endTangent() const { return -m_refVec * std::sin(m_endAng) + perpVec() * std::cos(m_endAng); }

OdGePlane OdGeCircArc3d::plane() const { return OdGePlane(m_center, m_normal); }

OdGeCircArc3d& OdGeCircArc3d::setCenter(const OdGePoint3d& center) {
  m_center = center;
  return *this;
}

OdGeCircArc3d& OdGeCircArc3d::setAxes(const OdGeVector3d& normal, const OdGeVector3d& refVec) {
  // Angles are kept but now count from the new reference vector, so the end points generally move.
  return set(m_center, normal, refVec, m_radius, m_startAng, m_endAng);
}

OdGeCircArc3d& OdGeCircArc3d::setRadius(double radius) {
  m_radius = std::fabs(radius);
  return *this;
}

OdGeCircArc3d& OdGeCircArc3d::setAngles(double startAng, double endAng) {
  m_startAng = startAng;
  m_endAng = endAng;
  return *this;
}

bool OdGeCircArc3d::setInterval(const OdGeInterval& interval) {
  if (!interval.isBounded())
    return false;
  setAngles(interval.lowerBound(), interval.upperBound());
  return true;
}

OdGePoint3d OdGeCircArc3d::evalPoint(double param) const {
  // The parameter is not clamped to the arc; an angle outside it gives a point on the rest of the
  // circle.
  return m_center + (m_refVec * std::cos(param) + perpVec() * std::sin(param)) * m_radius;
}

OdGePoint3d OdGeCircArc3d::evalPoint(double param, int numDeriv,
                                     OdGeVector3dArray& derivatives) const {
  derivatives.clear();
  const OdGeVector3d perp = perpVec();
  for (int k = 1; k <= numDeriv; ++k) {
    // Each differentiation of sine and cosine is a quarter-turn shift: for k = 1, cos(t + pi/2) =
    // -sin t and sin(t + pi/2) = cos t. Entry k - 1 holds the k-th derivative, without the point
    // itself.
    const double a = param + k * OdaPI2;
    derivatives.push_back((m_refVec * std::cos(a) + perp * std::sin(a)) * m_radius);
  }
  return evalPoint(param);
}

double OdGeCircArc3d::angleOf(const OdGePoint3d& point) const {
  const OdGeVector3d v = point - m_center;
  // The dot products drop any height above the plane, and atan2 needs no division by the radius.
  // The result lies within -pi to pi, so callers wrap it to their own range.
  return std::atan2(v.dotProduct(perpVec()), v.dotProduct(m_refVec));
}

bool OdGeCircArc3d::onArcAngle(double angle, double angTol) const {
  const double lo = std::min(m_startAng, m_endAng), hi = std::max(m_startAng, m_endAng);
  if (hi - lo >= Oda2PI - angTol)
    return true;
  const double a = normalizeFrom(angle, lo);
  // The second test catches an angle just below lo, which wrapping sends to the far end. For an
  // arc from 0 to pi/2 with tolerance 0.01, -0.005 becomes about 6.278, past hi but above 6.273,
  // so it counts as on the arc.
  return a <= hi + angTol || a >= lo + Oda2PI - angTol;
}

double OdGeCircArc3d::paramOf(const OdGePoint3d& point, const OdGeTol&) const {
  const double lo = std::min(m_startAng, m_endAng), hi = std::max(m_startAng, m_endAng);
  const double a = normalizeFrom(angleOf(point), lo);
  // For an arc from 0 to pi/2 of radius 1, a point at angle pi fails this test; its squared
  // distances to the ends are 4 and 2, so pi/2 is returned.
  if (a <= hi)
    return a;
  // Beyond the arc: the nearer end.
  return point.distanceSqrdTo(evalPoint(lo)) <= point.distanceSqrdTo(evalPoint(hi)) ? lo : hi;
}

OdGePoint3d OdGeCircArc3d::closestPointTo(const OdGePoint3d& point, const OdGeTol& tol) const {
  return evalPoint(paramOf(point, tol));
}

double OdGeCircArc3d::length(double fromParam, double toParam, double) const {
  return m_radius * std::fabs(toParam - fromParam);
}

double OdGeCircArc3d::paramAtLength(double datumParam, double len, bool posParamDir, double) const {
  if (!(m_radius > 0.0))
    return datumParam;
  // Arc length divided by radius is the angle: length 2 on radius 2 moves the parameter by 1. A
  // negative length moves the opposite way, and the clamp stops the result at the arc's ends.
  const double t = datumParam + (posParamDir ? len : -len) / m_radius;
  return std::clamp(t, std::min(m_startAng, m_endAng), std::max(m_startAng, m_endAng));
}

bool OdGeCircArc3d::isClosed(const OdGeTol& tol) const {
  const double sweep = std::fabs(m_endAng - m_startAng);
  if (sweep >= Oda2PI - 1e-12)
    return true;
  // The half-turn condition keeps a tiny arc, whose ends also coincide within tolerance, from
  // being reported as closed.
  return sweep > OdaPI && startPoint().isEqualTo(endPoint(), tol);
}

bool OdGeCircArc3d::isPeriodic(double& period) const {
  period = Oda2PI;
  return true;
}

bool OdGeCircArc3d::isPlanar(OdGePlane& plane, const OdGeTol&) const {
  plane.set(m_center, m_normal);
  return true;
}

bool OdGeCircArc3d::area(double startParam, double endParam, double& value, const OdGeTol&) const {
  // Capped at one turn, where the sine term vanishes and the result is the whole disc, pi r^2.
  const double sweep = std::min(std::fabs(endParam - startParam), Oda2PI);
  value = 0.5 * m_radius * m_radius * (sweep - std::sin(sweep));
  return true;
}

OdGeCurve3d& OdGeCircArc3d::reverseParam() {
  // Flipping the normal mirrors the angle: old point(t) = new point(-t).
  m_normal = -m_normal;
  // The ends swap as well as change sign. Both then shift by the same number of whole turns, which
  // keeps the sweep and makes the start non-negative: 0 to pi/2 becomes -pi/2 to 0, then 3pi/2 to
  // 2pi.
  double s = -m_endAng, e = -m_startAng;
  if (s < 0.0) {
    const double turns = std::ceil(-s / Oda2PI);
    s += turns * Oda2PI;
    e += turns * Oda2PI;
  }
  m_startAng = s;
  m_endAng = e;
  return *this;
}

OdGeEntity3d& OdGeCircArc3d::transformBy(const OdGeMatrix3d& xfm) {
  OdGePoint3d c = m_center;
  c.transformByAffine(xfm);
  // The images of these two radius vectors decide the result: the circle stays a circle only if
  // they remain equally long and perpendicular.
  OdGeVector3d ref = m_refVec * m_radius, perp = perpVec() * m_radius;
  ref.transformBy(xfm);
  perp.transformBy(xfm);
  const double lr = ref.length(), lp = perp.length();
  const double scale = std::max(lr, lp);
  // Also taken by an arc of zero radius. The old axes are kept, since no direction can be derived
  // from zero vectors.
  if (!(scale > 0.0)) {  // collapsed to a point
    m_center = c;
    m_radius = 0.0;
    return *this;
  }
  if (std::fabs(lr - lp) > 1e-9 * scale || std::fabs(ref.dotProduct(perp)) > 1e-9 * scale * scale ||
      !OdGeMath::allFinite(c))
    odgeThrow(eInvalidInput);
  m_center = c;
  m_refVec = ref / lr;
  // Rebuilt from the transformed axes instead of transforming the normal, so each parameter still
  // maps to the image of its old point. Mirroring x turns (1,0,0) and (0,1,0) into (-1,0,0) and
  // (0,1,0), and the normal flips to (0,0,-1).
  OdGeVector3d n = m_refVec.crossProduct(perp / lp);
  n.normalizeGetLength();
  m_normal = n;
  m_radius = 0.5 * (lr + lp);
  return *this;
}

void OdGeCircArc3d::appendSamplePoints(double fromParam, double toParam, double approxEps,
                                       OdGePoint3dArray& pointArray,
                                       OdGeDoubleArray* paramArray) const {
  if (!std::isfinite(fromParam) || !std::isfinite(toParam))
    return;  // no point can be placed on such a range
  const int n = odGeArcSegmentCount(toParam - fromParam, approxEps, m_radius);
  pointArray.reserve(pointArray.size() + n + 1);
  const double step = n > 0 ? (toParam - fromParam) / n : 0.0;
  for (int i = 0; i <= n; ++i) {
    // The last point uses toParam itself so that accumulated rounding in the step cannot miss the
    // end. With no segments a single point at fromParam is added.
    const double t = i == n ? (n > 0 ? toParam : fromParam) : fromParam + step * i;
    pointArray.push_back(evalPoint(t));
    if (paramArray)
      paramArray->push_back(t);
  }
}

bool OdGeCircArc3d::intersectWith(const OdGeLinearEnt3d& line, int& numInt, OdGePoint3d& p1,
                                  OdGePoint3d& p2, const OdGeTol& tol) const {
  numInt = 0;
  const OdGeVector3d v = line.vector();
  const double vl = v.length();
  if (!(vl > 0.0))
    return false;
  const OdGeVector3d perp = perpVec();
  OdGePoint3d found[2];
  int count = 0;
  const OdGePoint3d o = line.pointOnLine();
  const double along = v.dotProduct(m_normal);
  const double height = (o - m_center).dotProduct(m_normal);
  if (std::fabs(along) <= vl * tol.equalVector()) {
    // In a plane parallel to the arc's: only the arc's own plane counts.
    if (std::fabs(height) > tol.equalPoint())
      return false;
    // Line origin and direction in the arc's own axes, centre at zero. Both are projected without
    // rescaling, so the 2D solution's parameters also hold on the 3D line.
    const OdGePoint2d o2((o - m_center).dotProduct(m_refVec), (o - m_center).dotProduct(perp));
    const OdGeVector2d v2(v.dotProduct(m_refVec), v.dotProduct(perp));
    double t[2];
    const int k = OdGeIntersect::lineCircle(o2, v2, OdGePoint2d::kOrigin, m_radius, tol, t);
    for (int i = 0; i < k; ++i)
      found[count++] = line.evalPoint(t[i]);
  } else {
    // Solves height + t * along = 0 for the plane crossing; height 3 and along -1 give t = 3.
    const double t = -height / along;
    const OdGePoint3d hit = line.evalPoint(t);
    if (std::fabs(hit.distanceTo(m_center) - m_radius) <= tol.equalPoint())
      found[count++] = hit;
  }
  // Turns the point tolerance into an angle, as arc length over radius.
  const double angTol = m_radius > 0.0 ? tol.equalPoint() / m_radius : 0.0;
  // Accepted points fill p1 before p2, whichever candidate they came from; an output that gets no
  // point is not written.
  for (int i = 0; i < count; ++i) {
    const OdGePoint3d& p = found[i];
    if (!onArcAngle(angleOf(p), angTol))
      continue;
    if (line.closestPointTo(p).distanceTo(p) > tol.equalPoint())
      continue;  // outside the segment or ray
    (numInt == 0 ? p1 : p2) = p;
    ++numInt;
  }
  return numInt > 0;
}

bool OdGeCircArc3d::intersectWith(const OdGeCircArc3d& arc, int& numInt, OdGePoint3d& p1,
                                  OdGePoint3d& p2, const OdGeTol& tol) const {
  numInt = 0;
  if (!m_normal.isParallelTo(arc.m_normal, tol) ||
      std::fabs((arc.m_center - m_center).dotProduct(m_normal)) > tol.equalPoint())
    return false;
  const OdGeVector3d perp = perpVec();
  const OdGeVector3d d = arc.m_center - m_center;
  // Solved in this arc's frame with its centre at the origin. For two radii of 5 and c2 = (6,0),
  // the circles meet at (3,4) and (3,-4).
  const OdGePoint2d c2(d.dotProduct(m_refVec), d.dotProduct(perp));
  OdGePoint2d out[2];
  const int k = OdGeIntersect::circleCircle(OdGePoint2d::kOrigin, m_radius, c2, arc.m_radius, tol, out);
  const double angTol1 = m_radius > 0.0 ? tol.equalPoint() / m_radius : 0.0;
  const double angTol2 = arc.m_radius > 0.0 ? tol.equalPoint() / arc.m_radius : 0.0;
  for (int i = 0; i < k; ++i) {
    const OdGePoint3d p = m_center + m_refVec * out[i].x + perp * out[i].y;
    // Each arc measures the point with its own angleOf, because their reference vectors and
    // normals may differ.
    if (!onArcAngle(angleOf(p), angTol1) || !arc.onArcAngle(arc.angleOf(p), angTol2))
      continue;
    (numInt == 0 ? p1 : p2) = p;
    ++numInt;
  }
  return numInt > 0;
}
