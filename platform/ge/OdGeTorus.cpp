#include "platform/ge/OdGeTorus.h"
#include <algorithm>
#include <cmath>
#include "platform/ge/OdGeSphere.h"

OdGeTorus& OdGeTorus::set(double majorRadius, double minorRadius, const OdGePoint3d& centre,
                          const OdGeVector3d& axis) {
  return set(majorRadius, minorRadius, centre, axis, axis.perpVector(), -OdaPI, OdaPI, -OdaPI,
             OdaPI);
}

OdGeTorus& OdGeTorus::set(double majorRadius, double minorRadius, const OdGePoint3d& centre,
                          const OdGeVector3d& axis, const OdGeVector3d& refAxis, double startAngleU,
                          double endAngleU, double startAngleV, double endAngleV) {
  m_major = majorRadius;
  m_minor = minorRadius;
  m_centre = centre;
  m_axis = axis;
  if (m_axis.normalizeGetLength() == 0.0) m_axis = OdGeVector3d::kZAxis;
  m_ref = odgeReferencePerpendicular(m_axis, refAxis);
  m_uRange.set(startAngleU, endAngleU);
  m_vRange.set(startAngleV, endAngleV);
  return *this;
}

void OdGeTorus::getEnvelope(OdGeInterval& uRange, OdGeInterval& vRange) const {
  uRange = m_uRange;
  vRange = m_vRange;
}

void OdGeTorus::evaluateFirst(const OdGePoint2d& param, OdGePoint3d& point, OdGeVector3d& du,
                              OdGeVector3d& dv) const {
  const OdGeVector3d y = m_axis.crossProduct(m_ref);
  const double sv = m_reverseV ? -1.0 : 1.0;
  const double cu = std::cos(param.x), su = std::sin(param.x);
  const double cv = std::cos(sv * param.y), snv = std::sin(sv * param.y);
  const OdGeVector3d radial = m_ref * cu + y * su;
  const OdGeVector3d across = m_ref * -su + y * cu;
  const double rho = m_major + m_minor * cv;
  point = m_centre + radial * rho + m_axis * (m_minor * snv);
  du = across * rho;
  dv = (radial * (-m_minor * snv) + m_axis * (m_minor * cv)) * sv;
}

bool OdGeTorus::outwardNormal(const OdGePoint2d& param, const OdGePoint3d& point,
                              OdGeVector3d& normal) const {
  const OdGeVector3d y = m_axis.crossProduct(m_ref);
  const OdGePoint3d tubeCentre =
      m_centre + (m_ref * std::cos(param.x) + y * std::sin(param.x)) * m_major;
  normal = (point - tubeCentre) * (m_minor < 0.0 ? -1.0 : 1.0);
  return normal.normalizeGetLength() > 0.0;
}

OdGePoint2d OdGeTorus::paramOf(const OdGePoint3d& point, const OdGeTol&) const {
  const OdGeVector3d y = m_axis.crossProduct(m_ref);
  const OdGeVector3d d = point - m_centre;
  const double x = d.dotProduct(m_ref), yy = d.dotProduct(y);
  const double u0 = (x == 0.0 && yy == 0.0) ? 0.0 : std::atan2(yy, x);
  // The tube centre may lie on either side of the axis (a lemon): try both. A ring torus's
  // tube never reaches the axis, so each point of it has one parameter: once the first side
  // has found the point on the surface, the other side can only find it again, after a
  // descent from the far side of the ring that costs many times the first one.
  const bool ringTorus = std::fabs(m_major) > std::fabs(m_minor);
  const double onSurface = 1e-10 * (std::fabs(m_major) + std::fabs(m_minor));
  OdGePoint2d best;
  double bestDistance = HUGE_VAL;
  for (double u : {u0, u0 > 0.0 ? u0 - OdaPI : u0 + OdaPI}) {
    if (ringTorus && bestDistance <= onSurface) break;
    const OdGeVector3d radial = m_ref * std::cos(u) + y * std::sin(u);
    const OdGeVector3d w = d - radial * m_major;
    double v = std::atan2(w.dotProduct(m_axis) / m_minor, w.dotProduct(radial) / m_minor);
    if (m_reverseV) v = -v;
    double uu = u;
    if (m_uRange.isBounded()) m_uRange.isPeriodicallyOn(Oda2PI, uu);
    double vv = v;
    if (m_vRange.isBounded()) m_vRange.isPeriodicallyOn(Oda2PI, vv);
    const OdGePoint2d refined = refineParam(point, OdGePoint2d(uu, vv));
    const double distance = evalPoint(refined).distanceTo(point);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = refined;
    }
  }
  return best;
}

OdGeEntity3d& OdGeTorus::transformBy(const OdGeMatrix3d& xfm) {
  OdGeVector3d ref = m_ref * (m_major != 0.0 ? std::fabs(m_major) : 1.0);
  OdGeVector3d axis = m_axis * (m_minor != 0.0 ? std::fabs(m_minor) : 1.0);
  ref.transformBy(xfm);
  axis.transformBy(xfm);
  m_centre.transformByAffine(xfm);
  const double scale = axis.length() / (m_minor != 0.0 ? std::fabs(m_minor) : 1.0);
  m_major *= scale;
  m_minor *= scale;
  if (axis.normalizeGetLength() != 0.0) m_axis = axis;
  m_ref = odgeReferencePerpendicular(m_axis, ref);
  return *this;
}
