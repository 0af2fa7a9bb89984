/*
 * Adapts surfaces implemented outside the library to the library's surface type by forwarding
 * calls through an interface pointer. The bounded class either clones the implementation or
 * borrows the caller's, while the other class holds a clone of its own. Both turn the outside
 * derivative array into separate du and dv vectors, and both refuse to be transformed.
 */
#include "platform/ge/OdGeExternalSurface.h"

OdGeExternalBoundedSurface::OdGeExternalBoundedSurface(const OdIGeExternalSurface& surface,
                                                       int externalKind, bool makeCopy)
    : m_kind(externalKind) {
  // m_surface is the pointer the methods call through in either mode; m_owned is set only for a
  // clone, and that is what isOwnerOfSurface reports.
  if (makeCopy) {
    m_owned = surface.clone();
    m_surface = m_owned.get();
  } else {
    m_surface = &surface;
  }
}

OdGeExternalBoundedSurface::OdGeExternalBoundedSurface(const OdGeExternalBoundedSurface& other)
    : OdGeSurface(other), m_kind(other.m_kind) {
  // An owning source is cloned again, so that m_surface points at this object's own clone and not
  // at one that dies with the source. A borrowing source shares its pointer, and the copy then
  // depends on the same outside lifetime.
  if (other.m_owned) {
    m_owned = other.m_owned->clone();
    m_surface = m_owned.get();
  } else {
    m_surface = other.m_surface;
  }
}

OdGeEntity3d& OdGeExternalBoundedSurface::transformBy(const OdGeMatrix3d&) {
  odgeNotImplemented(eNotImplementedYet);
}

std::unique_ptr<OdGeSurface> OdGeExternalBoundedSurface::baseSurface() const {
  std::unique_ptr<OdGeSurface> surface;
  // Null covers both cases: no library surface to stand for, or a copy that failed.
  if (!m_surface->hasSurface() || !m_surface->copySurface(surface)) return nullptr;
  return surface;
}

void OdGeExternalBoundedSurface::evaluateFirst(const OdGePoint2d& param, OdGePoint3d& point,
                                               OdGeVector3d& du, OdGeVector3d& dv) const {
  OdGeVector3dArray d;
  point = m_surface->evalPoint(param, 1, d);
  // The array holds the u derivative first, then v; an entry that was not delivered becomes a
  // default vector.
  du = d.size() > 0 ? d[0] : OdGeVector3d();
  dv = d.size() > 1 ? d[1] : OdGeVector3d();
}

bool OdGeExternalBoundedSurface::outwardNormal(const OdGePoint2d& param, const OdGePoint3d&,
                                               OdGeVector3d& normal) const {
  OdGeVector3dArray d;
  // The outside surface's normal carries its own reversal; ours applies on top of it.
  m_surface->evalPoint(param, 1, d, normal);
  // A zero-length normal means there is no direction at this parameter, so the caller must test
  // the result before using normal.
  return normal.length() > 0.0;
}

OdGeExternalSurface::OdGeExternalSurface(const OdIGeExternalSurface& surface)
    : m_surface(surface.clone()) {}

// Each copy gets its own clone, so neither object depends on the other's lifetime.
OdGeExternalSurface::OdGeExternalSurface(const OdGeExternalSurface& other)
    : OdGeSurface(other), m_surface(other.m_surface->clone()) {}

OdGeEntity3d& OdGeExternalSurface::transformBy(const OdGeMatrix3d&) {
  odgeNotImplemented(eNotImplementedYet);
}

void OdGeExternalSurface::evaluateFirst(const OdGePoint2d& param, OdGePoint3d& point,
                                        OdGeVector3d& du, OdGeVector3d& dv) const {
  OdGeVector3dArray d;
  point = m_surface->evalPoint(param, 1, d);
  du = d.size() > 0 ? d[0] : OdGeVector3d();
  dv = d.size() > 1 ? d[1] : OdGeVector3d();
}

bool OdGeExternalSurface::outwardNormal(const OdGePoint2d& param, const OdGePoint3d&,
                                        OdGeVector3d& normal) const {
  OdGeVector3dArray d;
  m_surface->evalPoint(param, 1, d, normal);
  return normal.length() > 0.0;
}

const char* odgeEntityKindName(int kind) {
  switch (kind) {
    case OdGe::kPlane:
      return "OdGePlane";
    case OdGe::kSphere:
      return "OdGeSphere";
    case OdGe::kCylinder:
      return "OdGeCylinder";
    case OdGe::kTorus:
      return "OdGeTorus";
    case OdGe::kCone:
      return "OdGeCone";
    case OdGe::kExternalSurface:
      return "OdGeExternalSurface";
    case OdGe::kNurbSurface:
      return "OdGeNurbSurface";
    case OdGe::kExternalBoundedSurface:
      return "OdGeExternalBoundedSurface";
    case OdGe::kEllipCone:
      return "OdGeEllipCone";
    case OdGe::kEllipCylinder:
      return "OdGeEllipCylinder";
    // Unlisted kinds still get a printable name, never null.
    default:
      return "OdGeEntity3d";
  }
}
