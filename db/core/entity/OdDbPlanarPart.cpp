#include "db/core/entity/OdDbPlanarPart.h"

#include <cmath>

OdResult odDbTransformPlanarPart(OdGeVector3d& normal, double& thickness, const OdGeMatrix3d& xform) {
  OdGeVector3d moved = normal;
  moved.transformBy(xform);
  const double length = moved.length();
  thickness *= length;
  if (length >= -1e-10 && length <= 1e-10) return eOk;
  normal = moved / length;
  return eOk;
}

bool odDbIsWorldNormal(const OdGeVector3d& normal) {
  return std::fabs(normal.x) <= 1e-10 && std::fabs(normal.y) <= 1e-10 &&
         std::fabs(normal.z - 1.0) <= 1e-10;
}
