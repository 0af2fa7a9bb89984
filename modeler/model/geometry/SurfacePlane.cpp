/*
 * Streams the plane definition and turns it into platform geometry. The stored values are a root,
 * a normal, a u direction and a reverse flag. gePlane() builds the platform plane from them, and
 * the adapter surface and the NURBS patch both start from it, so they share one parametrisation.
 */
#include <cmath>
#include "modeler/model/geometry/SurfaceAnalytic.h"
#include "platform/kernel/OdError.h"

namespace ACIS {

void PlaneDef::readFields(AUXStreamIn& in) {
  in.readPosition(m_root).readVector(m_normal);
  m_uDirection = OdGeVector3d::kXAxis;
  m_reverseV.set(false);
  if (in.version() >= 103) {
    in.readVector(m_uDirection).readLogical(m_reverseV);
    // A zero u direction would make the cross product in gePlane() zero, so a perpendicular of the
    // normal replaces it.
    if (m_uDirection.length() <= 1e-10) m_uDirection = m_normal.perpVector();
  }
  SurfaceDef::readFields(in);
}

void PlaneDef::writeFields(AUXStreamOut& out) {
  out.writePosition(m_root).writeVector(m_normal);
  if (out.version() >= 103) out.writeVector(m_uDirection).writeLogical(m_reverseV);
  SurfaceDef::writeFields(out);
}

void PlaneDef::set(const OdGePoint3d& root, const OdGeVector3d& normal,
                   const OdGeVector3d& uDirection, bool reverseV) {
  m_root = root;
  m_normal = normal;
  m_uDirection = uDirection;
  m_reverseV.set(reverseV);
}

OdGePlane PlaneDef::gePlane() const {
  // For normal Z and u direction X, v is Y and u x v gives Z back; the reverse flag makes v -Y,
  // which turns the plane's normal to -Z.
  OdGeVector3d v = m_normal.crossProduct(m_uDirection);
  if (m_reverseV.value()) v = -v;
  OdGePlane plane;
  try {
    plane.set(m_root, m_uDirection, v);
  } catch (const OdError&) {
    // A plane without a frame (zero normal or u direction): the arbitrary frame of the normal,
    // or the world XY plane through the root.
    if (!plane.trySet(m_root, m_normal)) plane.trySet(m_root, OdGeVector3d::kZAxis);
  }
  return plane;
}

std::unique_ptr<OdGeSurface> PlaneDef::createGeSurface() { return wrapInAdapter(gePlane()); }

bool PlaneDef::projectPoint(const OdGePoint3d& point, OdGePoint3d& projected) {
  // Exact for a unit normal: root (0,0,5), normal (0,0,1) and point (1,2,3) give a step of 2 and
  // the result (1,2,5).
  projected = point + m_normal * (m_root - point).dotProduct(m_normal);
  return true;
}

bool PlaneDef::toNurbsSurface(OdGeNurbSurface& out, const OdGeInterval& uRange,
                              const OdGeInterval& vRange) {
  if (!uRange.isBounded() || !vRange.isBounded()) return false;
  bilinearPlanePatch(gePlane(), uRange, vRange, out);
  return true;
}

}  // namespace ACIS
