// The planar part that text, attributes, points, shapes and the other flat entities share: the
// normal of their plane and their thickness along it.
#pragma once

#include "platform/ge/OdGeMatrix3d.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"
#include "platform/kernel/OdResult.h"

// Transforms the normal as a direction (no translation) and scales the thickness by the length
// the normal takes. A matrix that collapses the normal (length within 1e-10) keeps the old
// normal, so the entity never ends with a zero or non-finite plane; the thickness is then 0.
OdResult odDbTransformPlanarPart(OdGeVector3d& normal, double& thickness, const OdGeMatrix3d& xform);

// True when the normal is (0, 0, 1) within 1e-10 in every coordinate: coordinates are then
// stored as world coordinates.
bool odDbIsWorldNormal(const OdGeVector3d& normal);

// A point or direction of the plane of `normal` in world coordinates: unchanged when the normal
// is the world's.
inline OdGePoint3d odDbPlaneToWorld(const OdGeVector3d& normal, OdGePoint3d point) {
  if (!odDbIsWorldNormal(normal)) point.transformBy(OdGeMatrix3d::planeToWorld(normal));
  return point;
}
inline OdGeVector3d odDbPlaneToWorld(const OdGeVector3d& normal, OdGeVector3d vector) {
  if (!odDbIsWorldNormal(normal)) vector.transformBy(OdGeMatrix3d::planeToWorld(normal));
  return vector;
}
