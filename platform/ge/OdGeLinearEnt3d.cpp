/*
 * Evaluates, projects, measures, transforms and intersects straight 3D curves, all through the
 * form origin + t * vector. The base methods reach the bounds through the virtual getInterval(),
 * while the segment clamps directly against its own two limits. Results in parameter units depend
 * on the vector's length, so distances and tolerances are divided by it before they meet a
 * parameter. Setting a segment from points or a vector resets its interval to [0, 1], so
 * setInterval() has to come after set().
 */
#include "platform/ge/OdGeLinearEnt3d.h"

#include <algorithm>
#include <cmath>

#include "platform/ge/OdGeLineSeg3d.h"
#include "platform/ge/OdGePlane.h"
#include "platform/ge/OdGeThrow.h"

// The axis vectors have unit length, so a parameter on one of these lines is also the coordinate
// along that axis.
const OdGeLine3d OdGeLine3d::kXAxis(OdGePoint3d(0, 0, 0), OdGeVector3d(1, 0, 0));
const OdGeLine3d OdGeLine3d::kYAxis(OdGePoint3d(0, 0, 0), OdGeVector3d(0, 1, 0));
const OdGeLine3d OdGeLine3d::kZAxis(OdGePoint3d(0, 0, 0), OdGeVector3d(0, 0, 1));

OdGeVector3d OdGeLinearEnt3d::direction() const {
  const double len = m_vector.length();
  // The negated comparison also catches a NaN length, which would pass a plain len <= 0 test.
  if (!(len > 0.0) || !std::isfinite(len))
    odgeThrow(eDegenerateGeometry);
  return m_vector / len;
}

OdGePoint3d OdGeLinearEnt3d::evalPoint(double param, int numDeriv,
                                       OdGeVector3dArray& derivatives) const {
  derivatives.clear();
  // Only the first derivative is non-zero, and it is the vector itself; higher orders are filled
  // with default vectors so that the array has numDeriv entries.
  for (int i = 0; i < numDeriv; ++i)
    derivatives.push_back(i == 0 ? m_vector : OdGeVector3d());
  return evalPoint(param);
}

double OdGeLinearEnt3d::paramOf(const OdGePoint3d& point, const OdGeTol&) const {
  const double len2 = m_vector.lengthSqrd();
  if (!(len2 > 0.0))
    return 0.0;
  return (point - m_origin).dotProduct(m_vector) / len2;
}

bool OdGeLinearEnt3d::containsParam(double t, double paramTol) const {
  OdGeInterval i;
  getInterval(i);
  if (i.isBoundedBelow() && t < i.lowerBound() - paramTol)
    return false;
  if (i.isBoundedAbove() && t > i.upperBound() + paramTol)
    return false;
  return true;
}

OdGePoint3d OdGeLinearEnt3d::closestPointTo(const OdGePoint3d& point, const OdGeTol& tol) const {
  double t = paramOf(point, tol);
  OdGeInterval i;
  getInterval(i);
  if (i.isBoundedBelow())
    t = std::max(t, i.lowerBound());
  if (i.isBoundedAbove())
    t = std::min(t, i.upperBound());
  return evalPoint(t);
}

double OdGeLinearEnt3d::length(double fromParam, double toParam, double) const {
  return std::fabs(toParam - fromParam) * m_vector.length();
}

double OdGeLinearEnt3d::paramAtLength(double datumParam, double len, bool posParamDir,
                                      double) const {
  const double speed = m_vector.length();
  if (!(speed > 0.0))
    return datumParam;
  // No clamping here, so the result may lie outside the interval; the segment's override adds it.
  return datumParam + (posParamDir ? len : -len) / speed;
}

bool OdGeLinearEnt3d::isPlanar(OdGePlane& plane, const OdGeTol&) const {
  // Infinitely many planes contain a line, so one is picked: its normal is perpendicular to both
  // the line and the Z axis.
  OdGeVector3d n = m_vector.crossProduct(OdGeVector3d::kZAxis);
  // Nearly along Z that product vanishes, so X takes its place: (0, 0, 5) crossed with X gives (0,
  // 5, 0) and the normal (0, 1, 0). A zero vector fails both products and falls back to Z.
  if (n.length() < 1e-9 * std::max(1.0, m_vector.length()))
    n = m_vector.crossProduct(OdGeVector3d::kXAxis);
  if (!(n.length() > 0.0))
    n = OdGeVector3d::kZAxis;
  plane.set(m_origin, n / n.length());
  return true;
}

OdGeCurve3d& OdGeLinearEnt3d::reverseParam() {
  m_vector = -m_vector;
  return *this;
}

OdGeEntity3d& OdGeLinearEnt3d::transformBy(const OdGeMatrix3d& xfm) {
  // Both ends are moved and then subtracted, so the vector takes up rotation and scale but no
  // translation. The interval is kept, and parameters still name the corresponding points.
  const OdGePoint3d tip = m_origin + m_vector;
  m_origin.transformByAffine(xfm);
  OdGePoint3d newTip = tip;
  newTip.transformByAffine(xfm);
  m_vector = newTip - m_origin;
  return *this;
}

void OdGeLinearEnt3d::appendSamplePoints(double fromParam, double toParam, double,
                                         OdGePoint3dArray& pointArray,
                                         OdGeDoubleArray* paramArray) const {
  if (!std::isfinite(fromParam) || !std::isfinite(toParam))
    return;  // no point can be placed on such a range
  // Two points describe a straight piece exactly, so the approximation tolerance is ignored. They
  // are appended to what the arrays already hold.
  pointArray.push_back(evalPoint(fromParam));
  pointArray.push_back(evalPoint(toParam));
  if (paramArray) {
    paramArray->push_back(fromParam);
    paramArray->push_back(toParam);
  }
}

bool OdGeLinearEnt3d::isParallelTo(const OdGeLinearEnt3d& other, const OdGeTol& tol) const {
  return m_vector.isParallelTo(other.m_vector, tol);
}

bool OdGeLinearEnt3d::isColinearTo(const OdGeLinearEnt3d& other, const OdGeTol& tol) const {
  if (!isParallelTo(other, tol))
    return false;
  // Projects onto an unbounded copy, since this entity's own interval could clamp the foot and
  // make colinear pieces look apart.
  const OdGePoint3d foot = OdGeLine3d(m_origin, m_vector).closestPointTo(other.m_origin);
  return foot.isEqualTo(other.m_origin, tol);
}

bool OdGeLinearEnt3d::isPerpendicularTo(const OdGeLinearEnt3d& other, const OdGeTol& tol) const {
  return m_vector.isPerpendicularTo(other.m_vector, tol);
}

bool OdGeLinearEnt3d::intersectWith(const OdGeLinearEnt3d& other, OdGePoint3d& point,
                                    const OdGeTol& tol) const {
  const OdGeVector3d& u = m_vector;
  const OdGeVector3d& v = other.m_vector;
  const double uu = u.lengthSqrd(), vv = v.lengthSqrd();
  if (!(uu > 0.0) || !(vv > 0.0))
    return false;
  const OdGeVector3d w = m_origin - other.m_origin;
  const double uv = u.dotProduct(v);
  // Equals uu * vv * sin² of the angle between the vectors, so the test below compares that sine
  // with the angular tolerance whatever the lengths are.
  const double denom = uu * vv - uv * uv;
  // Parallel within the angular tolerance: no single point.
  if (denom <= uu * vv * tol.equalVector() * tol.equalVector())
    return false;
  const double uw = u.dotProduct(w), vw = v.dotProduct(w);
  // Parameters of the closest points of the two unbounded lines. For origin (0, 0, 0) with u = (2,
  // 0, 0) and origin (1, -1, 0) with v = (0, 1, 0): denom = 4, uw = -2, vw = 1, so s = 0.5 and t =
  // 1, both at (1, 0, 0).
  const double s = (uv * vw - vv * uw) / denom;  // on this
  const double t = (uu * vw - uv * uw) / denom;  // on other
  const OdGePoint3d p = evalPoint(s);
  const OdGePoint3d q = other.evalPoint(t);
  // Skew lines have closest points too, so the gap between them decides whether they really meet.
  if (p.distanceTo(q) > tol.equalPoint())
    return false;
  if (!containsParam(s, tol.equalPoint() / std::sqrt(uu)) ||
      !other.containsParam(t, tol.equalPoint() / std::sqrt(vv)))
    return false;
  // The midpoint shares any gap within tolerance evenly between the two curves.
  point = p + (q - p) * 0.5;
  return true;
}

OdGeLine3d& OdGeLine3d::set(const OdGePoint3d& point, const OdGeVector3d& vector) {
  m_origin = point;
  m_vector = vector;
  return *this;
}

OdGeLine3d& OdGeLine3d::set(const OdGePoint3d& p1, const OdGePoint3d& p2) { return set(p1, p2 - p1); }

OdGeRay3d& OdGeRay3d::set(const OdGePoint3d& point, const OdGeVector3d& vector) {
  m_origin = point;
  m_vector = vector;
  return *this;
}

OdGeRay3d& OdGeRay3d::set(const OdGePoint3d& p1, const OdGePoint3d& p2) { return set(p1, p2 - p1); }

OdGeCurve3d& OdGeRay3d::reverseParam() {
  m_vector = -m_vector;
  return *this;
}

OdGeLineSeg3d& OdGeLineSeg3d::set(const OdGePoint3d& start, const OdGePoint3d& end) {
  return set(start, end - start);
}

OdGeLineSeg3d& OdGeLineSeg3d::set(const OdGePoint3d& point, const OdGeVector3d& vector) {
  m_origin = point;
  m_vector = vector;
  m_lower = 0.0;
  m_upper = 1.0;
  return *this;
}

bool OdGeLineSeg3d::setInterval(const OdGeInterval& interval) {
  // Refuses NaN bounds as well as reversed ones. This keeps m_lower <= m_upper, which std::clamp
  // needs in the methods below.
  if (!interval.isBounded() || !(interval.upperBound() >= interval.lowerBound()))
    return false;
  m_lower = interval.lowerBound();
  m_upper = interval.upperBound();
  return true;
}

OdGePoint3d OdGeLineSeg3d::closestPointTo(const OdGePoint3d& point, const OdGeTol& tol) const {
  const double t = std::clamp(paramOf(point, tol), m_lower, m_upper);
  return evalPoint(t);
}

double OdGeLineSeg3d::paramAtLength(double datumParam, double len, bool posParamDir,
                                    double tol) const {
  const double t = OdGeLinearEnt3d::paramAtLength(datumParam, len, posParamDir, tol);
  // Stops at the ends: with a vector of length 10 and interval [0, 1], walking 20 from 0.5 gives
  // 2.5, returned as 1.
  return std::clamp(t, m_lower, m_upper);
}

OdGeCurve3d& OdGeLineSeg3d::reverseParam() {
  // Same points, same interval: the segment now starts where it ended.
  const OdGePoint3d start = startPoint(), end = endPoint();
  const double span = m_upper - m_lower;
  if (span > 0.0) {
    // The vector is rebuilt from the swapped ends and the origin shifted back by m_lower, because
    // negating the vector alone would mirror the segment about its origin.
    m_vector = (start - end) / span;
    m_origin = end - m_vector * m_lower;
  } else {
    m_vector = -m_vector;
  }
  return *this;
}
