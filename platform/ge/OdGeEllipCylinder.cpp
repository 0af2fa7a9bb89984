/*
 * Evaluates and inverts an elliptic cylinder, with lengths along the axis counted in units of the
 * major radius. evaluateFirst maps (u, v) to a point and its derivatives, and paramOf undoes that
 * mapping, with refineParam finishing the job when the section is not circular. The outer flag
 * affects the normal alone, not the points.
 */
#include "platform/ge/OdGeEllipCylinder.h"
#include <cmath>
#include "platform/ge/OdGeSphere.h"

OdGeEllipCylinder& OdGeEllipCylinder::set(double minorRadius, double majorRadius,
                                          const OdGePoint3d& origin, const OdGeVector3d& axis,
                                          const OdGeVector3d& refAxis, const OdGeInterval& height,
                                          double startAngle, double endAngle) {
  m_minor = std::fabs(minorRadius);
  m_major = std::fabs(majorRadius);
  m_origin = origin;
  m_axis = axis;
  // A zero axis falls back to Z before the reference direction is made perpendicular to it.
  if (m_axis.normalizeGetLength() == 0.0) m_axis = OdGeVector3d::kZAxis;
  m_ref = odgeReferencePerpendicular(m_axis, refAxis);
  m_height = height;
  m_angles.set(startAngle, endAngle);
  return *this;
}

void OdGeEllipCylinder::setReparameterization(bool, double uFactor, double vFactor, double,
                                              double) {
  // Each factor is checked by itself: a call with 0 and 2 leaves the u factor alone and sets the v
  // factor to 2. Zero is refused because paramOf divides by both.
  if (uFactor != 0.0 && std::isfinite(uFactor)) m_uFactor = uFactor;
  if (vFactor != 0.0 && std::isfinite(vFactor)) m_vFactor = vFactor;
}

void OdGeEllipCylinder::getEnvelope(OdGeInterval& uRange, OdGeInterval& vRange) const {
  uRange = odgeIntervalScaled(m_height, m_uFactor);
  vRange = odgeIntervalScaled(m_angles, m_vFactor);
}

void OdGeEllipCylinder::evaluateFirst(const OdGePoint2d& param, OdGePoint3d& point,
                                      OdGeVector3d& du, OdGeVector3d& dv) const {
  const OdGeVector3d y = m_axis.crossProduct(m_ref);
  // With R = 2 and a factor of 1, u = 3 lies 6 along the axis.
  const double h = m_major * m_uFactor * param.x;
  const double a = m_vFactor * param.y;
  const double c = std::cos(a), s = std::sin(a);
  point = m_origin + m_axis * h + m_ref * (m_major * c) + y * (m_minor * s);
  du = m_axis * (m_major * m_uFactor);
  dv = (m_ref * (-m_major * s) + y * (m_minor * c)) * m_vFactor;
}

bool OdGeEllipCylinder::outwardNormal(const OdGePoint2d& param, const OdGePoint3d&,
                                      OdGeVector3d& normal) const {
  // The ellipse's outward normal at the angle: (cos / R, sin / r) in the frame.
  const double a = m_vFactor * param.y;
  const OdGeVector3d y = m_axis.crossProduct(m_ref);
  // The formula above multiplied by R·r, which keeps the direction and avoids dividing by a
  // radius. For R = 2, r = 1 at 45° it gives (0.707, 1.414), or (0.447, 0.894) once normalised.
  normal = m_ref * (std::cos(a) * m_minor) + y * (std::sin(a) * m_major);
  if (normal.normalizeGetLength() == 0.0) return false;
  if (!m_outer) normal = -normal;
  return true;
}

OdGePoint2d OdGeEllipCylinder::paramOf(const OdGePoint3d& point, const OdGeTol&) const {
  const OdGeVector3d d = point - m_origin;
  const OdGeVector3d y = m_axis.crossProduct(m_ref);
  // Dividing by the radii maps the ellipse to a unit circle, so atan2 yields the ellipse's
  // parameter and not the geometric angle. A point on the axis gets angle 0.
  const double x = d.dotProduct(m_ref) / m_major, yy = d.dotProduct(y) / m_minor;
  const double angle = (x == 0.0 && yy == 0.0) ? 0.0 : std::atan2(yy, x);
  const OdGePoint2d guess(d.dotProduct(m_axis) / (m_major * m_uFactor), angle / m_vFactor);
  // For a circular section the guess is already the nearest point, so no refinement is needed.
  if (std::fabs(m_major - m_minor) <= 1e-12 * m_major) return guess;
  return refineParam(point, guess);
}

OdGeEntity3d& OdGeEllipCylinder::transformBy(const OdGeMatrix3d& xfm) {
  const OdGeVector3d y = m_axis.crossProduct(m_ref);
  OdGeVector3d major = m_ref * m_major, minor = y * m_minor, axis = m_axis;
  major.transformBy(xfm);
  minor.transformBy(xfm);
  axis.transformBy(xfm);
  m_origin.transformByAffine(xfm);
  // Heights are multiples of the major radius, so under a uniform scale m_height needs no change:
  // doubling R doubles the length too.
  m_major = major.length();
  m_minor = minor.length();
  if (axis.normalizeGetLength() != 0.0) m_axis = axis;
  m_ref = odgeReferencePerpendicular(m_axis, major);
  return *this;
}
