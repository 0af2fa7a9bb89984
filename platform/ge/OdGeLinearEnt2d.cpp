/*
 * Does the arithmetic of straight 2D curves on an origin, a vector and, for segments, a parameter
 * interval. Projection, clamping and containment work on the parameter, and evalPoint() turns it
 * back into a point. The bounds come from the virtual getInterval(), so the same base code serves
 * lines, rays and segments. Setters store the vector as given, so the methods that divide by its
 * length deal with a zero vector themselves.
 */
#include "platform/ge/OdGeLinearEnt2d.h"

#include <algorithm>
#include <cmath>

#include "platform/ge/OdGeCurveIntersect.h"
#include "platform/ge/OdGeLineSeg2d.h"
#include "platform/ge/OdGeThrow.h"

OdGeVector2d OdGeLinearEnt2d::direction() const {
  const double len = m_vector.length();
  // Written as a negated comparison so that a NaN length throws too, like a zero or infinite one.
  if (!(len > 0.0) || !std::isfinite(len))
    odgeThrow(eDegenerateGeometry);
  return m_vector / len;
}

OdGePoint2d OdGeLinearEnt2d::evalPoint(double param, int numDeriv, OdGeVector2dArray& derivatives) const {
  derivatives.clear();
  for (int i = 0; i < numDeriv; ++i)
    derivatives.push_back(i == 0 ? m_vector : OdGeVector2d());
  return evalPoint(param);
}

double OdGeLinearEnt2d::paramOf(const OdGePoint2d& point, const OdGeTol&) const {
  const double len2 = m_vector.lengthSqrd();
  // Not clamped to the interval: with origin (0, 0) and vector (2, 0), the point (6, 5) gives 12 /
  // 4 = 3. A zero vector gives 0, which evalPoint() maps to the origin.
  return len2 > 0.0 ? (point - m_origin).dotProduct(m_vector) / len2 : 0.0;
}

bool OdGeLinearEnt2d::containsParam(double t, double paramTol) const {
  OdGeInterval i;
  getInterval(i);
  if (i.isBoundedBelow() && t < i.lowerBound() - paramTol)
    return false;
  if (i.isBoundedAbove() && t > i.upperBound() + paramTol)
    return false;
  return true;
}

OdGePoint2d OdGeLinearEnt2d::closestPointTo(const OdGePoint2d& point, const OdGeTol& tol) const {
  double t = paramOf(point, tol);
  OdGeInterval i;
  getInterval(i);
  if (i.isBoundedBelow())
    t = std::max(t, i.lowerBound());
  if (i.isBoundedAbove())
    t = std::min(t, i.upperBound());
  return evalPoint(t);
}

double OdGeLinearEnt2d::length(double fromParam, double toParam, double) const {
  return std::fabs(toParam - fromParam) * m_vector.length();
}

double OdGeLinearEnt2d::paramAtLength(double datumParam, double len, bool posParamDir, double) const {
  const double speed = m_vector.length();
  if (!(speed > 0.0))
    return datumParam;
  // A distance becomes a parameter step: with a vector of length 10, a distance of 5 moves t by
  // 0.5. The clamps below stop the walk at the ends of the interval.
  double t = datumParam + (posParamDir ? len : -len) / speed;
  OdGeInterval i;
  getInterval(i);
  if (i.isBoundedBelow())
    t = std::max(t, i.lowerBound());
  if (i.isBoundedAbove())
    t = std::min(t, i.upperBound());
  return t;
}

OdGeCurve2d& OdGeLinearEnt2d::reverseParam() {
  m_vector = -m_vector;
  return *this;
}

OdGeEntity2d& OdGeLinearEnt2d::transformBy(const OdGeMatrix2d& xfm) {
  // Taken before m_origin moves; the difference of the two moved points then drops the
  // translation.
  OdGePoint2d tip = m_origin + m_vector;
  m_origin.transformBy(xfm);
  tip.transformBy(xfm);
  m_vector = tip - m_origin;
  return *this;
}

void OdGeLinearEnt2d::appendSamplePoints(double fromParam, double toParam, double,
                                         OdGePoint2dArray& pointArray,
                                         OdGeDoubleArray* paramArray) const {
  if (!std::isfinite(fromParam) || !std::isfinite(toParam))
    return;  // no point can be placed on such a range
  pointArray.push_back(evalPoint(fromParam));
  pointArray.push_back(evalPoint(toParam));
  if (paramArray) {
    paramArray->push_back(fromParam);
    paramArray->push_back(toParam);
  }
}

bool OdGeLinearEnt2d::intersectWith(const OdGeLinearEnt2d& other, OdGePoint2d& point,
                                    const OdGeTol& tol) const {
  double s, t;
  if (!OdGeIntersect::lineLine(m_origin, m_vector, other.m_origin, other.m_vector, tol, s, t))
    return false;
  // The distance tolerance is divided by each vector's length because s and t are parameters, not
  // distances.
  if (!containsParam(s, tol.equalPoint() / m_vector.length()) ||
      !other.containsParam(t, tol.equalPoint() / other.m_vector.length()))
    return false;
  point = evalPoint(s);
  return true;
}

bool OdGeLinearEnt2d::isParallelTo(const OdGeLinearEnt2d& other, const OdGeTol& tol) const {
  return m_vector.isParallelTo(other.m_vector, tol);
}

bool OdGeLinearEnt2d::isColinearTo(const OdGeLinearEnt2d& other, const OdGeTol& tol) const {
  if (!isParallelTo(other, tol))
    return false;
  // The temporary line is unbounded, so the ends of a ray or segment cannot pull the foot away
  // from the other origin.
  return OdGeLine2d(m_origin, m_vector).closestPointTo(other.m_origin).isEqualTo(other.m_origin, tol);
}

OdGeLine2d& OdGeLine2d::set(const OdGePoint2d& point, const OdGeVector2d& vector) {
  m_origin = point;
  m_vector = vector;
  return *this;
}

OdGeRay2d& OdGeRay2d::set(const OdGePoint2d& point, const OdGeVector2d& vector) {
  m_origin = point;
  m_vector = vector;
  return *this;
}

OdGeLineSeg2d& OdGeLineSeg2d::set(const OdGePoint2d& point, const OdGeVector2d& vector) {
  m_origin = point;
  m_vector = vector;
  m_lower = 0.0;
  m_upper = 1.0;
  return *this;
}

bool OdGeLineSeg2d::setInterval(const OdGeInterval& interval) {
  // Equal bounds pass, reversed or NaN bounds do not, and a refused interval leaves the old one in
  // place.
  if (!interval.isBounded() || !(interval.upperBound() >= interval.lowerBound()))
    return false;
  m_lower = interval.lowerBound();
  m_upper = interval.upperBound();
  return true;
}

OdGeCurve2d& OdGeLineSeg2d::reverseParam() {
  const OdGePoint2d start = startPoint(), end = endPoint();
  const double span = m_upper - m_lower;
  // Keeps the interval and swaps the ends. Origin (0, 0), vector (1, 0) and interval [2, 5] run
  // from (2, 0) to (5, 0); the new vector is (-1, 0) and the new origin (7, 0), so parameter 2 now
  // gives (5, 0).
  if (span > 0.0) {
    m_vector = (start - end) / span;
    m_origin = end - m_vector * m_lower;
  } else {
    m_vector = -m_vector;
  }
  return *this;
}
