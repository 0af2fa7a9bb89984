/*
 * Maps latitude and longitude to points on a sphere and back, using a centre, a radius and two
 * axes. Both set and transformBy pass the reference axis through odgeReferencePerpendicular,
 * keeping it a unit vector square to north. Evaluation and paramOf depend on that, since they take
 * the third axis as a plain cross product.
 */
#include "platform/ge/OdGeSphere.h"
#include <cmath>

OdGeVector3d odgeReferencePerpendicular(const OdGeVector3d& axis, const OdGeVector3d& ref) {
  OdGeVector3d a = axis;
  if (a.normalizeGetLength() == 0.0) a = OdGeVector3d::kZAxis;
  OdGeVector3d r = ref - a * ref.dotProduct(a);
  // A remainder this small against ref is rounding noise with no useful direction. For axis
  // (0,0,1), ref (3,0,4) leaves (3,0,0) and so gives (1,0,0).
  if (r.normalizeGetLength() <= 1e-12 * (1.0 + ref.length())) {
    r = a.perpVector();
    r.normalizeGetLength();
  }
  return r;
}

OdGeSphere& OdGeSphere::set(double radius, const OdGePoint3d& centre) {
  return set(radius, centre, OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, -OdaPI2, OdaPI2, -OdaPI,
             OdaPI);
}

OdGeSphere& OdGeSphere::set(double radius, const OdGePoint3d& centre, const OdGeVector3d& northAxis,
                            const OdGeVector3d& refAxis, double startLatitude, double endLatitude,
                            double startLongitude, double endLongitude) {
  m_radius = std::fabs(radius);
  // Flips the normal just when its state disagrees with the radius's sign, so setting the same
  // negative radius twice keeps it reversed.
  if ((radius < 0.0) != isNormalReversed()) reverseNormal();
  m_centre = centre;
  m_north = northAxis;
  if (m_north.normalizeGetLength() == 0.0) m_north = OdGeVector3d::kZAxis;
  m_ref = odgeReferencePerpendicular(m_north, refAxis);
  m_lat.set(startLatitude, endLatitude);
  m_long.set(startLongitude, endLongitude);
  return *this;
}

void OdGeSphere::getEnvelope(OdGeInterval& uRange, OdGeInterval& vRange) const {
  uRange = m_lat;
  vRange = m_long;
}

void OdGeSphere::evaluateFirst(const OdGePoint2d& param, OdGePoint3d& point, OdGeVector3d& du,
                               OdGeVector3d& dv) const {
  const OdGeVector3d y = m_north.crossProduct(m_ref);
  // Reversal negates the longitude before the sine and cosine, and the same sign enters dv by the
  // chain rule.
  const double sv = m_reverseV ? -1.0 : 1.0;
  const double cu = std::cos(param.x), su = std::sin(param.x);
  const double cv = std::cos(sv * param.y), snv = std::sin(sv * param.y);
  const OdGeVector3d radial = m_ref * cv + y * snv;
  point = m_centre + (radial * cu + m_north * su) * m_radius;
  du = (radial * -su + m_north * cu) * m_radius;
  dv = (m_ref * -snv + y * cv) * (m_radius * cu * sv);
}

bool OdGeSphere::outwardNormal(const OdGePoint2d&, const OdGePoint3d& point,
                               OdGeVector3d& normal) const {
  // Taken from the centre, not from du and dv, because dv vanishes at the poles. Fails when the
  // point coincides with the centre.
  normal = point - m_centre;
  return normal.normalizeGetLength() > 0.0;
}

OdGePoint2d OdGeSphere::paramOf(const OdGePoint3d& point, const OdGeTol&) const {
  const OdGeVector3d d = point - m_centre;
  const OdGeVector3d y = m_north.crossProduct(m_ref);
  const double z = d.dotProduct(m_north);
  const double x = d.dotProduct(m_ref), yy = d.dotProduct(y);
  // Works for points off the sphere too, since just the direction counts. With the default axes
  // and centre at the origin, (0,2,2) gives latitude π/4 and longitude π/2. On the north axis the
  // longitude is undefined and 0 is used.
  const double lat = std::atan2(z, std::hypot(x, yy));
  double lon = (x == 0.0 && yy == 0.0) ? 0.0 : std::atan2(yy, x);
  if (m_reverseV) lon = -lon;
  return OdGePoint2d(lat, lon);
}

OdGeEntity3d& OdGeSphere::transformBy(const OdGeMatrix3d& xfm) {
  // Must be computed before the centre moves. Its distance from the moved centre becomes the new
  // radius, so scaling is measured along the reference axis.
  const OdGePoint3d onSurface = m_centre + m_ref * m_radius;
  m_centre.transformByAffine(xfm);
  OdGeVector3d north = m_north, ref = m_ref;
  north.transformBy(xfm);
  ref.transformBy(xfm);
  OdGePoint3d moved = onSurface;
  moved.transformByAffine(xfm);
  m_radius = moved.distanceTo(m_centre);
  if (north.normalizeGetLength() == 0.0) north = OdGeVector3d::kZAxis;
  m_north = north;
  m_ref = odgeReferencePerpendicular(m_north, ref);
  return *this;
}
