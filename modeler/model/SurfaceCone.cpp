/*
 * Reads and writes a cone definition and turns it into a platform surface: a plane, a cylinder or
 * a cone, circular or elliptical, chosen from the sine, cosine and radius ratio. The platform
 * surface is built on first use and kept, and the projection, adapter and NURBS calls all go
 * through it. Reading new fields drops it, so a reference obtained earlier must not be used after
 * that.
 */
#include <cmath>
#include "modeler/model/SurfaceAnalytic.h"
#include "platform/ge/OdGeCone.h"
#include "platform/ge/OdGeCylinder.h"
#include "platform/ge/OdGeEllipCone.h"
#include "platform/ge/OdGeEllipCylinder.h"
#include "platform/kernel/OdError.h"

namespace ACIS {

void ConeDef::readFields(AUXStreamIn& in) {
  in.readPosition(m_centre).readVector(m_normal).readVector(m_major).readDouble(m_ratio);
  if (in.version() >= 106) in.readInterval(m_ellipseRange);
  in.readDouble(m_sine).readDouble(m_cosine);
  // Versions below 400 store no u scale; taking the major length makes the scale factor in
  // platformSurface 1.
  if (in.version() >= 400)
    in.readDouble(m_uScale);
  else
    m_uScale = m_major.length();
  m_sense.set(false);
  if (in.version() >= 103) in.readLogical(m_sense);
  SurfaceDef::readFields(in);
  // Infinite or NaN values are refused here, before they can reach the kind tests and the
  // construction.
  if (!std::isfinite(m_ratio) || !std::isfinite(m_sine) || !std::isfinite(m_cosine) ||
      !std::isfinite(m_uScale))
    throw ABException(2);
  // The kept surface was built from the previous fields.
  m_platform.reset();
}

void ConeDef::writeFields(AUXStreamOut& out) {
  out.writePosition(m_centre).writeVector(m_normal).writeVector(m_major).writeDouble(m_ratio);
  if (out.version() >= 106) out.writeInterval(m_ellipseRange);
  out.writeDouble(m_sine).writeDouble(m_cosine);
  if (out.version() >= 400) out.writeDouble(m_uScale);
  if (out.version() >= 103) out.writeLogical(m_sense);
  SurfaceDef::writeFields(out);
}

// The sign of the ratio is ignored, so -1 is circular too.
bool ConeDef::isCircular() const { return std::fabs(std::fabs(m_ratio) - 1.0) <= 1e-8; }

// A zero cosine gives a plane (25) and a zero sine a cylinder (30, or 74 if elliptical); the rest
// are cones (32 or 73). Sine 0.6, cosine 0.8 and ratio 0.5 give 73. The cosine is tested first.
int ConeDef::geSurfaceKind() const {
  if (std::fabs(m_cosine) <= 1e-8) return 25;
  if (std::fabs(m_sine) <= 1e-8) return isCircular() ? 30 : 74;
  return isCircular() ? 32 : 73;
}

const OdGeSurface& ConeDef::platformSurface() {
  if (m_platform) return *m_platform;
  double majorRadius = m_major.length();
  OdGeVector3d x = m_major, axis = m_normal;
  if (x.normalizeGetLength() == 0.0) x = m_normal.perpVector();
  if (axis.normalizeGetLength() == 0.0) axis = OdGeVector3d::kZAxis;
  if (!(majorRadius > 0.0)) majorRadius = 1.0;
  const double minorRadius = majorRadius * std::fabs(m_ratio);
  const OdGeVector3d y = axis.crossProduct(x);
  const OdGeInterval unbounded;
  const int kind = geSurfaceKind();
  if (kind == 25) {
    auto plane = std::make_unique<OdGePlane>();
    if (!plane->trySet(m_centre, axis)) plane->trySet(m_centre, OdGeVector3d::kZAxis);
    // The plane already has its point and normal; this call adds the u and v directions, and an
    // OdError from it is swallowed.
    try {
      plane->set(m_centre, x, y);
    } catch (const OdError&) {
    }
    m_platform = std::move(plane);
    return *m_platform;
  }
  std::unique_ptr<OdGeSurface> built;
  if (kind == 30 || kind == 74) {
    std::unique_ptr<OdGeEllipCylinder> cylinder;
    if (kind == 30)
      cylinder = std::make_unique<OdGeCylinder>();
    else
      cylinder = std::make_unique<OdGeEllipCylinder>();
    cylinder->set(minorRadius, majorRadius, m_centre, axis, x, unbounded, -OdaPI, OdaPI);
    cylinder->setIsOuterNormal(m_cosine >= 0.0);
    built = std::move(cylinder);
  } else {
    std::unique_ptr<OdGeEllipCone> cone;
    if (kind == 32)
      cone = std::make_unique<OdGeCone>();
    else
      cone = std::make_unique<OdGeEllipCone>();
    cone->set(m_cosine, m_sine, m_centre, minorRadius, majorRadius, axis, x, unbounded, -OdaPI,
              OdaPI);
    built = std::move(cone);
  }
  // Scales u by the ratio of the stored scale to the major radius: radius 2 and scale 4 give 2,
  // and a reversed sense makes it -2.
  double e = std::fabs(majorRadius - m_uScale) > 1e-10 ? m_uScale / majorRadius : 1.0;
  if (m_sense.value()) e = -e;
  if (auto* cylinder = dynamic_cast<OdGeEllipCylinder*>(built.get())) {
    // The platform cylinder runs along its axis; the model's, like its cones, moves its section
    // by −axis·cosine per unit of slant height.
    cylinder->setReparameterization(false, m_cosine >= 0.0 ? -e : e, 1.0, 0.0, 0.0);
  } else if (std::fabs(e - 1.0) > 1e-10) {
    // A cone is left alone when the factor is 1; a reversed sense gives a negative factor, so it
    // always comes here.
    static_cast<OdGeEllipCone*>(built.get())->setReparameterization(false, e, 1.0, 0.0, 0.0);
  }
  m_platform = std::move(built);
  return *m_platform;
}

std::unique_ptr<OdGeSurface> ConeDef::createGeSurface() { return wrapInAdapter(platformSurface()); }

bool ConeDef::projectPoint(const OdGePoint3d& point, OdGePoint3d& projected) {
  projected = platformSurface().closestPointTo(point, OdGeTol(1e-10));
  return true;
}

bool ConeDef::toNurbsSurface(OdGeNurbSurface& out, const OdGeInterval& uRange,
                             const OdGeInterval& vRange) {
  // Only the plane kind over two bounded ranges is converted; for the others the output is left
  // untouched.
  if (geSurfaceKind() != 25 || !uRange.isBounded() || !vRange.isBounded()) return false;
  bilinearPlanePatch(platformSurface(), uRange, vRange, out);
  return true;
}

}  // namespace ACIS
