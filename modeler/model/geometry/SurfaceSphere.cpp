/*
 * Streams the sphere definition and keeps a platform sphere, m_sphere, built from its fields.
 * Reading ends in buildSphere(), which must come after all fields are known. Writing and point
 * projection use the plain fields, while the adapter surface and the NURBS form use m_sphere.
 */
#include <cmath>
#include "modeler/model/nurbs/NurbsEllipse.h"
#include "modeler/model/nurbs/NurbsSurface.h"
#include "modeler/model/geometry/SurfaceAnalytic.h"
#include "platform/ge/OdGeCircArc3d.h"
#include "platform/kernel/OdError.h"

namespace ACIS {

// With axes, the first angle runs from pole to pole and the second once round the pole axis. Data
// below version 103 has no axes, so the platform sphere picks its own.
void SphereDef::buildSphere(bool withAxes) {
  if (withAxes)
    m_sphere.set(m_radius, m_centre, m_pole, m_ref, -OdaPI2, OdaPI2, -OdaPI, OdaPI);
  else
    m_sphere.set(m_radius, m_centre);
  m_sphere.setReverseV(m_reverseV.value());
}

void SphereDef::readFields(AUXStreamIn& in) {
  in.readPosition(m_centre).readDouble(m_radius);
  m_reverseV.set(false);
  const bool withAxes = in.version() >= 103;
  if (withAxes) in.readVector(m_ref).readVector(m_pole).readLogical(m_reverseV);
  SurfaceDef::readFields(in);
  // An infinite or NaN radius is refused before any geometry is built from it.
  if (!std::isfinite(m_radius)) throw ABException(2);
  buildSphere(withAxes);
}

void SphereDef::writeFields(AUXStreamOut& out) {
  out.writePosition(m_centre).writeDouble(m_radius);
  if (out.version() >= 103) out.writeVector(m_ref).writeVector(m_pole).writeLogical(m_reverseV);
  SurfaceDef::writeFields(out);
}

std::unique_ptr<OdGeSurface> SphereDef::createGeSurface() { return wrapInAdapter(m_sphere); }

bool SphereDef::projectPoint(const OdGePoint3d& point, OdGePoint3d& projected) {
  OdGeVector3d d = point - m_centre;
  // At the centre every point of the sphere is equally near, so there is no direction to follow.
  // Elsewhere a radius of -2 about the origin takes (0,0,5) to (0,0,2).
  if (d.length() <= 1e-10) return false;
  d.normalizeGetLength();
  // The nearest point of the sphere, whichever way its normal points.
  projected = m_centre + d * std::fabs(m_radius);
  return true;
}

bool SphereDef::toNurbsSurface(OdGeNurbSurface& out, const OdGeInterval&, const OdGeInterval&) {
  // A damaged model's axes can be of zero length: no NURBS form then, as for a cone whose
  // section the platform cannot build.
  try {
    const OdGeVector3d ref = m_sphere.refAxis(), north = m_sphere.northAxis();
    // The circle's normal is ref x north, so angle 0 lies on ref and pi/2 on the north pole; the
    // half from -pi/2 to pi/2 is the profile that a full turn sweeps into the sphere. The ranges
    // passed in are not applied.
    const OdGeCircArc3d meridian(m_sphere.center(), ref.crossProduct(north), ref,
                                 std::fabs(m_sphere.radius()), 0.0, Oda2PI);
    const ABc_NURBSEllipse profile(meridian, -OdaPI2, OdaPI2, ABc_NURBSEllipse::kAngleKnots,
                                   OdGeInterval(0.0, 1.0), 1);
    const ABc_NURBSSurface surface =
        ABc_NURBSSurface::revolution(m_sphere.center(), m_sphere.isReverseV() ? -north : north,
                                     profile, -OdaPI2, OdaPI2, -OdaPI, OdaPI);
    return surface.toPlatformSurface(out);
  } catch (const OdError&) {
    return false;
  }
}

}  // namespace ACIS
