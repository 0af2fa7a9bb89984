// What the lightweight polyline and the old 2D polyline share when they are drawn: both are a
// chain of 2D points in the plane of a unit normal at an elevation, handed to the geometry as
// one polyline primitive.
#pragma once

#include "platform/ge/OdGeCircArc2d.h"
#include "platform/ge/OdGeCircArc3d.h"
#include "platform/ge/OdGePoint2d.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"

class OdGiPolyline;
class OdGiWorldDraw;

// The plane point (x, y, elevation) in world coordinates.
OdGePoint3d odDbPlanePointToWorld(const OdGeVector3d& normal, double elevation,
                                  const OdGePoint2d& point);
// An arc of the plane in world coordinates (a clockwise arc gets the reversed normal).
OdGeCircArc3d odDbPlaneArcToWorld(const OdGeVector3d& normal, double elevation,
                                  const OdGeCircArc2d& arc);

// Draws `polyline` through the geometry's polyline primitive, filled (wide segments) as the
// drawing's FILLMODE says, in the plane of `planeNormal`.
void odDbDrawPlanarPolyline(OdGiWorldDraw* worldDraw, const OdGiPolyline& polyline,
                            const OdGeVector3d& planeNormal);
