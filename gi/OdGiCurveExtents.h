// Exact boxes of circles, circular arcs and elliptical arcs, shared by everything in the
// pipeline that measures extents. Degenerate input (a zero normal, a non-finite centre, radius
// or sweep) gives the empty box, never a box that reaches infinity.
#pragma once

#include "gi/OdGiGeometry.h"
#include "platform/ge/OdGeExtents3d.h"

class OdGeEllipArc3d;

// The box of an elliptical arc between its start and end parameters.
OdGeExtents3d odGiEllipArcExtents(const OdGeEllipArc3d& arc);
OdGeExtents3d odGiCircleExtents(const OdGePoint3d& center, double radius,
                                const OdGeVector3d& normal);
// A sector arc also takes in its centre.
OdGeExtents3d odGiCircularArcExtents(const OdGePoint3d& center, double radius,
                                     const OdGeVector3d& normal, const OdGeVector3d& startVector,
                                     double sweepAngle, OdGiArcType arcType);
// The full circle (or the arc from `start` through `point` to `end`) through three points. When
// the points are collinear there is no such curve and the box is that of the three points.
OdGeExtents3d odGiThreePointArcExtents(const OdGePoint3d& start, const OdGePoint3d& point,
                                       const OdGePoint3d& end, bool fullCircle,
                                       OdGiArcType arcType);
