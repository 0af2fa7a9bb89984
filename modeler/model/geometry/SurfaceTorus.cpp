/*
 * Streams the torus definition and builds the platform torus m_torus from it while reading. When
 * the tube reaches across the axis, reading also trims the tube angle, and the adapter surface and
 * the NURBS form both take that trimmed range from m_torus. Writing and point projection work from
 * the plain fields instead.
 */
#include <cmath>
#include "modeler/model/nurbs/NurbsEllipse.h"
#include "modeler/model/nurbs/NurbsSurface.h"
#include "modeler/model/geometry/SurfaceAnalytic.h"
#include "platform/ge/OdGeCircArc3d.h"
#include "platform/kernel/OdError.h"

namespace ACIS {

void TorusDef::readFields(AUXStreamIn& in) {
  in.readPosition(m_centre).readVector(m_axis).readDouble(m_major).readDouble(m_minor);
  m_reverseV.set(false);
  const bool withReference = in.version() >= 103;
  if (withReference) in.readVector(m_ref).readLogical(m_reverseV);
  SurfaceDef::readFields(in);
  if (!std::isfinite(m_major) || !std::isfinite(m_minor)) throw ABException(2);
  // A local copy receives the replacement direction, so m_ref stays as it was read and is written
  // back unchanged.
  OdGeVector3d ref = m_ref;
  if (!withReference || ref.length() <= 1e-10) ref = m_axis.perpVector();
  m_torus.set(m_major, m_minor, m_centre, m_axis, ref, -OdaPI, OdaPI, -OdaPI, OdaPI);
  m_torus.setReverseV(m_reverseV.value());
  // A tube that crosses the axis keeps its outer part only.
  const double minor = std::fabs(m_minor);
  // At tube angle v the distance from the axis is major + minor * cos v. Major -1 and minor 2 give
  // alpha = acos(0.5) = 60 degrees, and the distance is not negative from -60 to 60.
  if (m_major < 0.0 && minor + 1e-10 > std::fabs(m_major)) {
    // The tolerance lets the minor radius be slightly below |major|; the ratio then exceeds 1, and
    // without fmin acos would return NaN.
    const double alpha = std::acos(std::fmin(1.0, std::fabs(m_major / m_minor)));
    m_torus.setAnglesInV(-alpha, alpha);
  } else if (0.0 < m_major && m_major < minor) {
    // Major 1 and minor 2 again give alpha = 60 degrees, but here the kept range is -120 to 120.
    // When the radii are almost equal alpha is close to 0 and the full circle stays.
    const double alpha = std::acos(std::fabs(m_major / m_minor));
    if (std::fabs(alpha) > 1e-7) m_torus.setAnglesInV(alpha - OdaPI, OdaPI - alpha);
  }
}

void TorusDef::writeFields(AUXStreamOut& out) {
  out.writePosition(m_centre).writeVector(m_axis).writeDouble(m_major).writeDouble(m_minor);
  if (out.version() >= 103) out.writeVector(m_ref).writeLogical(m_reverseV);
  SurfaceDef::writeFields(out);
}

std::unique_ptr<OdGeSurface> TorusDef::createGeSurface() { return wrapInAdapter(m_torus); }

bool TorusDef::projectPoint(const OdGePoint3d& point, OdGePoint3d& projected) {
  OdGeVector3d axis = m_axis;
  if (axis.normalizeGetLength() == 0.0) return false;
  const OdGeVector3d d = point - m_centre;
  OdGeVector3d radial = d - axis * d.dotProduct(axis);
  // A point on the axis is equally near to the whole centre circle, and a point on that circle is
  // equally near to the whole tube section; neither has a single projection.
  if (radial.length() <= 1e-6) return false;
  radial.normalizeGetLength();
  // q is the tube centre in the point's half plane: with axis Z, major 5 and minor 1, the point
  // (8,0,0) gives q (5,0,0) and the result (6,0,0). A negative major radius puts q on the other
  // side of the axis.
  const OdGePoint3d q = m_centre + radial * m_major;
  OdGeVector3d s = point - q;
  if (s.length() <= 1e-6) return false;
  s.normalizeGetLength();
  projected = q + s * std::fabs(m_minor);
  return true;
}

bool TorusDef::toNurbsSurface(OdGeNurbSurface& out, const OdGeInterval&, const OdGeInterval&) {
  // A damaged model's axes can be of zero length: no NURBS form then, as for a cone whose
  // section the platform cannot build.
  try {
    const OdGeVector3d ref = m_torus.refAxis(), axis = m_torus.axisOfSymmetry();
    double tubeStart = -OdaPI, tubeEnd = OdaPI;
    m_torus.getAnglesInV(tubeStart, tubeEnd);
    // The circle's normal is ref x axis, so angle 0 points along ref and positive angles turn
    // towards the axis direction, the same measure as the angles taken from the torus.
    const OdGeCircArc3d tube(m_torus.center() + ref * m_torus.majorRadius(), ref.crossProduct(axis),
                             ref, std::fabs(m_torus.minorRadius()), 0.0, Oda2PI);
    const ABc_NURBSEllipse profile(tube, tubeStart, tubeEnd, ABc_NURBSEllipse::kAngleKnots,
                                   OdGeInterval(0.0, 1.0), 1);
    const ABc_NURBSSurface surface =
        ABc_NURBSSurface::revolution(m_torus.center(), m_torus.isReverseV() ? -axis : axis, profile,
                                     tubeStart, tubeEnd, -OdaPI, OdaPI);
    return surface.toPlatformSurface(out);
  } catch (const OdError&) {
    return false;
  }
}

}  // namespace ACIS
