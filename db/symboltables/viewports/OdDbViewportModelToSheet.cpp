/*
 * Builds the matrix that carries model points through a viewport to the sheet. The view direction
 * and twist give an eye frame at the target; its inverse is applied first, then the view centre
 * moves to the origin, and the result is scaled and moved to the viewport's centre.
 */
#include "db/symboltables/viewports/OdDbViewportModelToSheet.h"
#include <cmath>
#include "db/symboltables/viewports/OdDbViewport.h"
#include "platform/kernel/OdError.h"

OdGeVector3d odViewUpVector(const OdGeVector3d& direction, double twist) {
  OdGeVector3d x, up, n;
  OdGeMatrix3d::arbitraryAxis(direction, x, up, n);
  up.rotateBy(-twist, n);
  return up.normal();
}

OdGeMatrix3d odDbViewportModelToSheet(const OdDbViewport* viewport) {
  const double viewHeight = viewport->viewHeight();
  const double height = viewport->height();
  // The negated comparisons also reject NaN, which a plain <= would let through.
  if (!(viewHeight > 1e-10) || !(height > 1e-10) || !std::isfinite(height / viewHeight))
    throw OdError(eInvalidInput);
  OdGeVector3d direction = viewport->viewDirection();
  if (direction.isZeroLength()) direction = OdGeVector3d::kZAxis;
  direction.normalize();
  const OdGeVector3d up = odViewUpVector(direction, viewport->twistAngle());
  const OdGeVector3d right = up.crossProduct(direction).normal();
  OdGeMatrix3d eyeToWorld;
  eyeToWorld.setCoordSystem(viewport->viewTargetPoint(), right, up, direction);
  const OdGePoint2d viewCenter = viewport->viewCenter();
  const OdGePoint3d center = viewport->centerPoint();
  // Factors apply from right to left; a height of 10 showing 200 model units scales by 0.05.
  return OdGeMatrix3d::translation(OdGeVector3d(center.x, center.y, 0.0)) *
         OdGeMatrix3d::scaling(height / viewHeight) *
         OdGeMatrix3d::translation(OdGeVector3d(-viewCenter.x, -viewCenter.y, 0.0)) *
         eyeToWorld.inverse();
}
