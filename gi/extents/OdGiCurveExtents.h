// Exact boxes of circles, circular arcs and elliptical arcs, shared by everything in the
// pipeline that measures extents. Degenerate input (a zero normal, a non-finite centre, radius
// or sweep) gives the empty box, never a box that reaches infinity.
#pragma once

#include "gi/OdGiGeometry.h"
#include "platform/ge/OdGeArrays.h"
#include "platform/ge/OdGeExtents3d.h"

class OdGeCurve2d;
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

// Points along each 2D curve of a boundary that has a bounded interval, sampled within the
// geometry library's own tolerance for its size, at z = 0 and mapped by `xform` when given.
void odGiEdgeSamples(const OdArray<OdGeCurve2d*>& edges, const OdGeMatrix3d* xform,
                     OdGePoint3dArray& points);
