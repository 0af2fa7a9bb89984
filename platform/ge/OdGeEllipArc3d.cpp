/*
 * Evaluates, measures, searches, transforms and samples an elliptical arc given by a centre, two
 * axes, two radii and two angles. The main set() builds the orthonormal frame that the other
 * methods rely on, and transformBy rebuilds it after a skew. Circles take closed-form routes,
 * while true ellipses go through the numeric search and quadrature, with breakParams cutting the
 * range into pieces. Neither the radii nor the angles are kept in order, so methods that need the
 * larger or the lower one pick it themselves.
 */
#include "platform/ge/OdGeEllipArc3d.h"
#include "platform/ge/OdGeMathUtil.h"

#include <algorithm>
#include <cmath>

#include "platform/ge/OdGeArcStep.h"
#include "platform/ge/OdGeCircArc3d.h"
#include "platform/ge/OdGeCurve3dNumerics.h"
#include "platform/ge/OdGePlane.h"
#include "platform/ge/OdGeThrow.h"

namespace {

// Shifts both angles by whole turns so that the start lies in [0, 2pi).
void normalizeAngles(double& s, double& e) {
  // Both angles move together, so the sweep is kept: -pi/2 to 0 gives turns = -1 and becomes 3pi/2
  // to 2pi.
  const double turns = std::floor(s / Oda2PI);
  // An infinite start would otherwise become infinity minus infinity, which is NaN.
  if (turns != 0.0 && std::isfinite(turns)) {
    s -= turns * Oda2PI;
    e -= turns * Oda2PI;
  }
}

}  // namespace

OdGeEllipArc3d::OdGeEllipArc3d(const OdGePoint3d& center, const OdGeVector3d& majorAxis,
                               const OdGeVector3d& minorAxis, double majorRadius,
                               double minorRadius) {
  set(center, majorAxis, minorAxis, majorRadius, minorRadius);
}

OdGeEllipArc3d::OdGeEllipArc3d(const OdGePoint3d& center, const OdGeVector3d& majorAxis,
                               const OdGeVector3d& minorAxis, double majorRadius,
                               double minorRadius, double startAng, double endAng) {
  set(center, majorAxis, minorAxis, majorRadius, minorRadius, startAng, endAng);
}

OdGeEllipArc3d::OdGeEllipArc3d(const OdGeCircArc3d& arc) { set(arc); }

OdGeEllipArc3d& OdGeEllipArc3d::set(const OdGePoint3d& center, const OdGeVector3d& majorAxis,
                                    const OdGeVector3d& minorAxis, double majorRadius,
                                    double minorRadius) {
  return set(center, majorAxis, minorAxis, majorRadius, minorRadius, 0.0, Oda2PI);
}

OdGeEllipArc3d& OdGeEllipArc3d::set(const OdGePoint3d& center, const OdGeVector3d& majorAxis,
                                    const OdGeVector3d& minorAxis, double majorRadius,
                                    double minorRadius, double startAng, double endAng) {
  OdGeVector3d maj = majorAxis;
  // Every check works on locals and parameters, so a throw leaves the members untouched.
  if (!(maj.normalizeGetLength() > 0.0) || !OdGeMath::allFinite(maj) || !OdGeMath::allFinite(minorAxis) ||
      !std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(center.z) ||
      !std::isfinite(majorRadius) || !std::isfinite(minorRadius) || !std::isfinite(startAng) ||
      !std::isfinite(endAng))
    odgeThrow(eInvalidInput);
  // Removes the part of the minor axis along the major one: major (1,0,0) and minor (1,1,0) leave
  // (0,1,0).
  OdGeVector3d mi = minorAxis - maj * minorAxis.dotProduct(maj);
  // The limit grows with the length of the given axis, since rounding in the subtraction does too.
  if (!(mi.length() > 1e-12 * std::max(1.0, minorAxis.length())))
    odgeThrow(eInvalidInput);
  mi.normalizeGetLength();
  m_center = center;
  m_majorAxis = maj;
  m_minorAxis = mi;
  m_majorRadius = std::fabs(majorRadius);
  m_minorRadius = std::fabs(minorRadius);
  m_startAng = startAng;
  m_endAng = endAng;
  return *this;
}

OdGeEllipArc3d& OdGeEllipArc3d::set(const OdGeCircArc3d& arc) {
  m_center = arc.center();
  m_majorAxis = arc.refVec();
  // Normal x reference vector makes major x minor equal the arc's normal, so both curves turn the
  // same way.
  m_minorAxis = arc.normal().crossProduct(arc.refVec());
  m_majorRadius = m_minorRadius = arc.radius();
  m_startAng = arc.startAng();
  m_endAng = arc.endAng();
  return *this;
}

OdGePlane OdGeEllipArc3d::plane() const { return OdGePlane(m_center, normal()); }

OdGeEllipArc3d& OdGeEllipArc3d::setCenter(const OdGePoint3d& center) {
  m_center = center;
  return *this;
}

OdGeEllipArc3d& OdGeEllipArc3d::setAxes(const OdGeVector3d& majorAxis, const OdGeVector3d& minorAxis) {
  // Goes through set() so that new axes are checked and made orthonormal again; bad ones throw and
  // change nothing.
  return set(m_center, majorAxis, minorAxis, m_majorRadius, m_minorRadius, m_startAng, m_endAng);
}

OdGeEllipArc3d& OdGeEllipArc3d::setMajorRadius(double radius) {
  // Radii are not swapped when this one drops below the minor radius, so "major" need not mean
  // larger.
  m_majorRadius = std::fabs(radius);
  return *this;
}

OdGeEllipArc3d& OdGeEllipArc3d::setMinorRadius(double radius) {
  m_minorRadius = std::fabs(radius);
  return *this;
}

OdGeEllipArc3d& OdGeEllipArc3d::setAngles(double startAng, double endAng) {
  m_startAng = startAng;
  m_endAng = endAng;
  return *this;
}

bool OdGeEllipArc3d::isCircular(const OdGeTol& tol) const {
  return std::fabs(m_majorRadius - m_minorRadius) <= tol.equalPoint();
}

bool OdGeEllipArc3d::setInterval(const OdGeInterval& interval) {
  if (!interval.isBounded())
    return false;
  setAngles(interval.lowerBound(), interval.upperBound());
  return true;
}

OdGePoint3d OdGeEllipArc3d::evalPoint(double param) const {
  return m_center + m_majorAxis * (m_majorRadius * std::cos(param)) +
         m_minorAxis * (m_minorRadius * std::sin(param));
}

OdGePoint3d OdGeEllipArc3d::evalPoint(double param, int numDeriv,
                                      OdGeVector3dArray& derivatives) const {
  derivatives.clear();
  for (int k = 1; k <= numDeriv; ++k) {
    // Each derivative of sine and cosine is the same function a quarter turn ahead, so one formula
    // serves every order. At param 0 the first derivative is minorRadius * minorAxis.
    const double a = param + k * OdaPI2;
    derivatives.push_back(m_majorAxis * (m_majorRadius * std::cos(a)) +
                          m_minorAxis * (m_minorRadius * std::sin(a)));
  }
  return evalPoint(param);
}

void OdGeEllipArc3d::breakParams(double fromParam, double toParam, std::vector<double>& breaks) const {
  // Quadrant boundaries: between them the speed is monotonic and the quadrature converges
  // fast; each quadrant is halved once more for the nearest-point search.
  breaks.clear();
  breaks.push_back(fromParam);
  const double quarter = OdaPI2 / 2.0;
  // The first multiple of pi/4 above fromParam. A range from 0 to 2pi gives 9 entries: both ends
  // and the 7 multiples between.
  double k = std::floor(fromParam / quarter) + 1.0;
  // The cap bounds the work on huge ranges: 4096 steps cover 512 turns, and what is left stays one
  // last piece.
  for (int guard = 0; guard < 4096; ++guard, k += 1.0) {
    const double b = k * quarter;
    if (!(b < toParam))
      break;
    // Rounding in the quotient can put the first multiple on fromParam, which would add an empty
    // piece.
    if (b > fromParam)
      breaks.push_back(b);
  }
  breaks.push_back(toParam);
}

double OdGeEllipArc3d::paramOf(const OdGePoint3d& point, const OdGeTol&) const {
  const double lo = std::min(m_startAng, m_endAng), hi = std::max(m_startAng, m_endAng);
  // The tolerance is near machine precision because the angle formula below gives the nearest
  // point only when the radii agree.
  if (isCircular(OdGeTol(1e-15 * std::max(1.0, m_majorRadius)))) {
    const OdGeVector3d v = point - m_center;
    double a = std::atan2(v.dotProduct(m_minorAxis), v.dotProduct(m_majorAxis));
    // Moves the angle into the turn that starts at lo; the second fmod is needed as the first
    // keeps a negative sign. For an arc from 3pi/2 to 5pi/2 and a = 0, the offset -3pi/2 becomes
    // pi/2 and the result is 2pi.
    a = lo + std::fmod(std::fmod(a - lo, Oda2PI) + Oda2PI, Oda2PI);
    if (a <= hi)
      return a;
    // The angle falls in the gap of the arc, so the nearer end wins, and lo on a tie.
    return point.distanceSqrdTo(evalPoint(lo)) <= point.distanceSqrdTo(evalPoint(hi)) ? lo : hi;
  }
  // One turn is enough to search, as the points repeat after it.
  return nearestParamIn(point, lo, std::min(hi, lo + Oda2PI));
}

OdGePoint3d OdGeEllipArc3d::closestPointTo(const OdGePoint3d& point, const OdGeTol& tol) const {
  return evalPoint(paramOf(point, tol));
}

double OdGeEllipArc3d::length(double fromParam, double toParam, double tol) const {
  if (fromParam > toParam)
    std::swap(fromParam, toParam);
  if (!(toParam > fromParam))
    return 0.0;
  // With equal radii the speed is constant, so radius times angle is exact and no quadrature is
  // needed.
  if (m_majorRadius == m_minorRadius)
    return m_majorRadius * (toParam - fromParam);
  const double R2 = m_majorRadius * m_majorRadius, r2 = m_minorRadius * m_minorRadius;
  std::vector<double> breaks;
  breakParams(fromParam, toParam, breaks);
  return OdGeNumerics::integrate(
      [R2, r2](double t) {
        const double s = std::sin(t), c = std::cos(t);
        // The size of the first derivative; the axes being unit and perpendicular leaves no mixed
        // term.
        return std::sqrt(R2 * s * s + r2 * c * c);
      },
      breaks, tol);
}

double OdGeEllipArc3d::paramAtLength(double datumParam, double len, bool posParamDir,
                                     double tol) const {
  if (len < 0.0) {
    len = -len;
    posParamDir = !posParamDir;
  }
  if (!(len > 0.0))
    return datumParam;
  const double lo = std::min(m_startAng, m_endAng), hi = std::max(m_startAng, m_endAng);
  const double R2 = m_majorRadius * m_majorRadius, r2 = m_minorRadius * m_minorRadius;
  return OdGeNumerics::paramAtLength(
      [this](double a, double b) { return length(a, b, 1e-13); },
      [R2, r2](double t) {
        const double s = std::sin(t), c = std::cos(t);
        return std::sqrt(R2 * s * s + r2 * c * c);
      },
      datumParam, len, posParamDir ? 1.0 : -1.0, true, posParamDir ? hi : lo, tol);
}

bool OdGeEllipArc3d::isClosed(const OdGeTol& tol) const {
  const double sweep = std::fabs(m_endAng - m_startAng);
  // The slack takes up rounding in angles that were shifted by whole turns.
  if (sweep >= Oda2PI - 1e-12)
    return true;
  // The half-turn condition keeps a very short arc, whose ends also agree within tol, from
  // counting as closed.
  return sweep > OdaPI && startPoint().isEqualTo(endPoint(), tol);
}

bool OdGeEllipArc3d::isPeriodic(double& period) const {
  period = Oda2PI;
  return true;
}

bool OdGeEllipArc3d::isPlanar(OdGePlane& plane, const OdGeTol&) const {
  plane.set(m_center, normal());
  return true;
}

bool OdGeEllipArc3d::area(double startParam, double endParam, double& value, const OdGeTol&) const {
  const double sweep = std::min(std::fabs(endParam - startParam), Oda2PI);
  // Sector less triangle. A quarter of a 2 by 1 ellipse gives 0.5 * 2 * (pi/2 - 1), about 0.571;
  // beyond a half turn the sine is negative and adds the triangle, up to pi * R * r for a full
  // turn.
  value = 0.5 * m_majorRadius * m_minorRadius * (sweep - std::sin(sweep));
  return true;
}

OdGeCurve3d& OdGeEllipArc3d::reverseParam() {
  // Negating the minor axis mirrors the parameter: old point(t) = new point(-t).
  m_minorAxis = -m_minorAxis;
  // The ends swap as well as change sign: 0 to pi/2 becomes -pi/2 to 0, then 3pi/2 to 2pi. The
  // normal turns over with the minor axis.
  double s = -m_endAng, e = -m_startAng;
  normalizeAngles(s, e);
  m_startAng = s;
  m_endAng = e;
  return *this;
}

OdGeEntity3d& OdGeEllipArc3d::transformBy(const OdGeMatrix3d& xfm) {
  OdGePoint3d c = m_center;
  c.transformByAffine(xfm);
  // The image is c + cos t * A + sin t * B with conjugate (not perpendicular) semi-diameters.
  OdGeVector3d A = m_majorAxis * m_majorRadius, B = m_minorAxis * m_minorRadius;
  A.transformBy(xfm);
  B.transformBy(xfm);
  // An overflowing result is refused here, while the members still hold the old arc.
  if (!OdGeMath::allFinite(A) || !OdGeMath::allFinite(B) || !std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(c.z))
    odgeThrow(eInvalidInput);
  // The principal axes are at the parameter t0 where |cos t A + sin t B| is largest:
  // tan 2t0 = 2 A.B / (A.A - B.B). Rewriting with u = t - t0 keeps every point's parameter.
  const double AA = A.lengthSqrd(), BB = B.lengthSqrd(), AB = A.dotProduct(B);
  // atan2 picks the angle of the largest radius, not the smallest, so R >= r follows. The unit
  // circle sheared to A = (1,0), B = (1,1) has AB = 1, AA = 1, BB = 2, so t0 is about 1.017 and
  // the radii about 1.618 and 0.618.
  const double t0 = 0.5 * std::atan2(2.0 * AB, AA - BB);
  const double c0 = std::cos(t0), s0 = std::sin(t0);
  const OdGeVector3d majorVec = A * c0 + B * s0;
  const OdGeVector3d minorVec = B * c0 - A * s0;
  const double R = majorVec.length(), r = minorVec.length();

  // The normal's image direction (cofactor transform) decides the side of a flattened minor axis.
  OdGeVector3d n = normal();
  OdGeVector3d col0(xfm[0][0], xfm[1][0], xfm[2][0]), col1(xfm[0][1], xfm[1][1], xfm[2][1]),
      col2(xfm[0][2], xfm[1][2], xfm[2][2]);
  // Built from column cross products, this needs no inverse and so also works for a matrix that
  // has none.
  const OdGeVector3d imageNormal = col1.crossProduct(col2) * n.x + col2.crossProduct(col0) * n.y +
                                   col0.crossProduct(col1) * n.z;

  OdGeVector3d maj = m_majorAxis;
  if (R > 0.0) {
    maj = majorVec / R;
  } else {
    // Both radii are zero here, so the direction comes from the unit axis, or stays as it was if
    // the matrix collapses that too.
    maj.transformBy(xfm);
    if (!(maj.normalizeGetLength() > 0.0))
      maj = m_majorAxis;
  }
  OdGeVector3d mi;
  // Below this ratio the direction of minorVec is mostly rounding noise and cannot serve as an
  // axis.
  if (r > 1e-14 * R && r > 0.0) {
    mi = minorVec - maj * minorVec.dotProduct(maj);  // remove rounding so the frame is orthonormal
    if (!(mi.normalizeGetLength() > 0.0))
      mi = maj.perpVector();
  } else {
    // Normal x major gives the minor axis on its proper side when the ellipse was already flat. If
    // the matrix itself flattens the plane, the image normal vanishes and a perpendicular of maj
    // stands in.
    mi = imageNormal.crossProduct(maj);
    if (!(mi.normalizeGetLength() > 1e-300))
      mi = maj.perpVector();
  }
  m_center = c;
  m_majorAxis = maj;
  m_minorAxis = mi;
  m_majorRadius = R;
  m_minorRadius = r;
  // Measuring from the new major axis takes t0 off both angles. Scaling y by 3 on a unit circle
  // gives t0 = pi/2, so 0 to 2pi becomes 3pi/2 to 7pi/2 and the start point is still (1,0).
  double s = m_startAng - t0, e = m_endAng - t0;
  normalizeAngles(s, e);
  m_startAng = s;
  m_endAng = e;
  return *this;
}

void OdGeEllipArc3d::appendSamplePoints(double fromParam, double toParam, double approxEps,
                                        OdGePoint3dArray& pointArray,
                                        OdGeDoubleArray* paramArray) const {
  if (!std::isfinite(fromParam) || !std::isfinite(toParam))
    return;  // no point can be placed on such a range
  // The larger radius needs the finest steps, and either of the two may be the larger.
  const double radius = std::max(m_majorRadius, m_minorRadius);
  const int n = odGeArcSegmentCount(toParam - fromParam, approxEps, radius);
  pointArray.reserve(pointArray.size() + n + 1);
  const double step = n > 0 ? (toParam - fromParam) / n : 0.0;
  for (int i = 0; i <= n; ++i) {
    // The last sample takes toParam itself, so summed steps cannot miss the end by rounding. With
    // n = 0 the single sample is at fromParam.
    const double t = i == n ? (n > 0 ? toParam : fromParam) : fromParam + step * i;
    pointArray.push_back(evalPoint(t));
    if (paramArray)
      paramArray->push_back(t);
  }
}
