// The bodies of the procedural surfaces: one face on the NURBS surface a profile sweeps,
// bounded by the surface's four sides. Profiles and sections are lines, arcs, circles,
// ellipses and splines; a sweep's path is a line, an arc or a circle. Other kinds answer 3
// "Not implemented yet", missing or degenerate input 5.
#pragma once

#include <vector>
#include "db/core/entity/OdDbEntity.h"
#include "modeler/entities/OdModelerGeometry.h"

// The profile moved along the vector.
OdResult odExtrudedSurfaceBody(const OdDbEntity* profile, const OdGeVector3d& vector,
                               OdModelerGeometryPtr& body);
// The profile turned about the axis from startAngle, through revolveAngle (radians, the
// right-hand turn about the axis vector).
OdResult odRevolvedSurfaceBody(const OdDbEntity* profile, const OdGePoint3d& axisPoint,
                               const OdGeVector3d& axisVector, double revolveAngle,
                               double startAngle, OdModelerGeometryPtr& body);
// The profile carried where it lies along the path: moved along a line, turned about an
// arc's or circle's axis through its angle.
OdResult odSweptSurfaceBody(const OdDbEntity* profile, const OdDbEntity* path,
                            OdModelerGeometryPtr& body);
// Ruled between consecutive cross sections, which must share their NURBS form (degree, knots
// and control point count; lines with lines, circles with circles): 3 for others.
OdResult odLoftedSurfaceBody(const std::vector<const OdDbEntity*>& sections,
                             OdModelerGeometryPtr& body);
