#pragma once
// Plane intersections of lines and circles, in the 2D coordinates of their common plane.
// The 2D and 3D curve classes reduce their intersections to these.
#include "platform/ge/OdGePoint2d.h"
#include "platform/ge/OdGeTol.h"
#include "platform/ge/OdGeVector2d.h"

namespace OdGeIntersect {

// Line point + t * dir against the circle (centre, radius). Returns the number of points
// (0, 1 when the line touches within tol, 2) and their line parameters in t[].
int lineCircle(const OdGePoint2d& point, const OdGeVector2d& dir, const OdGePoint2d& centre,
               double radius, const OdGeTol& tol, double t[2]);

// Two circles. Returns 0 (apart, nested or concentric), 1 (touching within tol) or 2.
int circleCircle(const OdGePoint2d& c1, double r1, const OdGePoint2d& c2, double r2,
                 const OdGeTol& tol, OdGePoint2d out[2]);

// Two lines p + s * u and q + t * v. False when parallel (within tol.equalVector()).
bool lineLine(const OdGePoint2d& p, const OdGeVector2d& u, const OdGePoint2d& q,
              const OdGeVector2d& v, const OdGeTol& tol, double& s, double& t);

}  // namespace OdGeIntersect
