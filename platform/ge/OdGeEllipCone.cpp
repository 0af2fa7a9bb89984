/*
 * Evaluates and inverts an elliptic cone whose state is a base ellipse, an axis, the cosine and
 * sine of the half angle, and two parameter factors. evaluateFirst turns (u, v) into a point and
 * its two derivatives, outwardNormal builds on those derivatives, and paramOf runs the same
 * formulas backwards to get a starting guess for refineParam. Each of them rebuilds the second
 * ellipse direction as axis × reference, so m_axis and m_ref must stay perpendicular.
 */
#include "platform/ge/OdGeEllipCone.h"
#include <cmath>
#include "platform/ge/OdGeSphere.h"

OdGeEllipCone& OdGeEllipCone::set(double cosineAngle, double sineAngle,
                                  const OdGePoint3d& baseOrigin, double minorRadius,
                                  double majorRadius, const OdGeVector3d& axis,
                                  const OdGeVector3d& refAxis, const OdGeInterval& height,
                                  double startAngle, double endAngle) {
  m_cos = cosineAngle;
  m_sin = sineAngle;
  m_origin = baseOrigin;
  m_minor = std::fabs(minorRadius);
  m_major = std::fabs(majorRadius);
  // The major radius is a divisor in evaluateFirst and paramOf, so zero is replaced by 1.
  if (m_major == 0.0) m_major = 1.0;
  m_axis = axis;
  if (m_axis.normalizeGetLength() == 0.0) m_axis = OdGeVector3d::kZAxis;
  // Needs the normalised m_axis, so it comes after the fallback to Z.
  m_ref = odgeReferencePerpendicular(m_axis, refAxis);
  m_height = height;
  m_angles.set(startAngle, endAngle);
  return *this;
}

void OdGeEllipCone::setReparameterization(bool, double uFactor, double vFactor, double, double) {
  // The factors are divisors in paramOf, so a zero or non-finite one is ignored and the old value
  // stays.
  if (uFactor != 0.0 && std::isfinite(uFactor)) m_uFactor = uFactor;
  if (vFactor != 0.0 && std::isfinite(vFactor)) m_vFactor = vFactor;
}

OdGePoint3d OdGeEllipCone::apex() const {
  // With a zero sine the radii never shrink and there is no apex; the base centre is returned
  // instead. Otherwise R = 3, cosine 0.8 and sine 0.6 put the apex 4 below the base centre.
  if (m_sin == 0.0) return m_origin;
  return m_origin - m_axis * (m_major * m_cos / m_sin);
}

void OdGeEllipCone::getEnvelope(OdGeInterval& uRange, OdGeInterval& vRange) const {
  uRange = odgeIntervalScaled(m_height, m_uFactor);
  vRange = odgeIntervalScaled(m_angles, m_vFactor);
}

void OdGeEllipCone::evaluateFirst(const OdGePoint2d& param, OdGePoint3d& point, OdGeVector3d& du,
                                  OdGeVector3d& dv) const {
  const OdGeVector3d y = m_axis.crossProduct(m_ref);
  const double t = m_major * m_uFactor * param.x;
  const double a = m_vFactor * param.y;
  const double c = std::cos(a), s = std::sin(a);
  // With R = 2, sine 0.6 and t = 1 the section is 0.7 of the base ellipse; past the apex the scale
  // is negative.
  const double scale = 1.0 - m_sin * t / m_major;
  const OdGeVector3d rim = m_ref * (m_major * c) + y * (m_minor * s);
  point = m_origin - m_axis * (m_cos * t) + rim * scale;
  // The last factor is dt/du, by the chain rule.
  du = (m_axis * -m_cos - rim * (m_sin / m_major)) * (m_major * m_uFactor);
  dv = (m_ref * (-m_major * s) + y * (m_minor * c)) * (scale * m_vFactor);
}

bool OdGeEllipCone::outwardNormal(const OdGePoint2d& param, const OdGePoint3d& point,
                                  OdGeVector3d& normal) const {
  OdGePoint3d p;
  OdGeVector3d du, dv;
  evaluateFirst(param, p, du, dv);
  normal = du.crossProduct(dv);
  // At the apex the scale is 0, so dv vanishes and there is no normal to give.
  if (normal.normalizeGetLength() == 0.0) return false;
  // Away from the axis.
  const OdGeVector3d d = point - m_origin;
  const OdGeVector3d radial = d - m_axis * d.dotProduct(m_axis);
  if (normal.dotProduct(radial) < 0.0) normal = -normal;
  return true;
}

OdGePoint2d OdGeEllipCone::paramOf(const OdGePoint3d& point, const OdGeTol&) const {
  const OdGeVector3d y = m_axis.crossProduct(m_ref);
  const OdGeVector3d d = point - m_origin;
  // The angle of the point seen from the axis, then the nearest point of that generator.
  const double along = d.dotProduct(m_axis);
  const double t0 = m_cos != 0.0 ? -along / m_cos : 0.0;
  // A negative scale means the point lies beyond the apex, where the rim is mirrored through the
  // axis. The signs of x and yy are flipped below to recover the right angle.
  const double scale0 = 1.0 - m_sin * t0 / m_major;
  const double x = d.dotProduct(m_ref) / m_major * (scale0 < 0.0 ? -1.0 : 1.0);
  const double yy = d.dotProduct(y) / m_minor * (scale0 < 0.0 ? -1.0 : 1.0);
  const double angle = (x == 0.0 && yy == 0.0) ? 0.0 : std::atan2(yy, x);
  const OdGeVector3d rim = m_ref * (m_major * std::cos(angle)) + y * (m_minor * std::sin(angle));
  const OdGeVector3d g = m_axis * -m_cos - rim * (m_sin / m_major);
  const double gg = g.dotProduct(g);
  // Along one generator the point is rim + g·t, so this is the projection of d onto that line.
  const double t = gg > 0.0 ? (d - rim).dotProduct(g) / gg : 0.0;
  return refineParam(point, OdGePoint2d(t / (m_major * m_uFactor), angle / m_vFactor));
}

OdGeEntity3d& OdGeEllipCone::transformBy(const OdGeMatrix3d& xfm) {
  const OdGeVector3d y = m_axis.crossProduct(m_ref);
  // Must be taken before the members change. The transformed lengths become the new radii, while
  // the axis supplies a direction only.
  OdGeVector3d major = m_ref * m_major, minor = y * m_minor, axis = m_axis * m_major;
  major.transformBy(xfm);
  minor.transformBy(xfm);
  axis.transformBy(xfm);
  m_origin.transformByAffine(xfm);
  m_major = major.length();
  m_minor = minor.length();
  if (axis.normalizeGetLength() != 0.0) m_axis = axis;
  m_ref = odgeReferencePerpendicular(m_axis, major);
  return *this;
}
