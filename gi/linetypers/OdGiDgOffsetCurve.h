// Curves parallel to a curve at a distance in its plane, for symbol linetype components that
// run beside the curve, and the corner rules that the wide outlines of strokes share with them.
// Positive distances lie to the left of the direction of travel seen from the normal's side.
#pragma once

#include <memory>
#include "platform/ge/OdGeArrays.h"
#include "platform/ge/OdGeCurve3d.h"
#include "platform/ge/OdGeVector3d.h"

// The unit vector across p1 -> p2 to the left of it in the plane of n; a perpendicular of n
// where the segment has no length or runs along n.
OdGeVector3d odGiDgInPlanePerpendicular(const OdGePoint3d& p1, const OdGePoint3d& p2,
                                        const OdGeVector3d& n);
// The offset direction at a corner (the mitre), or zero where the corner is so sharp that the
// mitre would exceed 20 times the offset: that vertex is not moved.
OdGeVector3d odGiDgMiterVector(const OdGeVector3d& perpIn, const OdGeVector3d& perpOut,
                               const OdGeVector3d& n, const OdGeVector3d& dirIn);
// One output point per vertex, repeated vertices mapped with the vertex they repeat.
void odGiDgOffsetPolylinePoints(const OdGePoint3dArray& points, OdGePoint3dArray& result,
                                const OdGeVector3d& n, double d);
// Null when no curve can be made.
std::unique_ptr<OdGeCurve3d> odGiDgComponentOffsetCurve(const OdGeCurve3d& curve, double d,
                                                        const OdGeVector3d& n, double tolerance);
