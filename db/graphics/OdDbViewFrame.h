// The camera frame of a stored view (direction and twist) and the realignment of bound blocks
// measured in a view's eye coordinates.
#pragma once

#include "db/symboltables/viewports/OdDbViewportModelToSheet.h"
#include "platform/ge/OdGeBoundBlock3d.h"
#include "platform/ge/OdGeVector3d.h"

// The twist that turns the arbitrary-axis X axis of `direction` into `xAxis`: the angle from
// `xAxis` to that axis, counter-clockwise about `direction`, in 0..2π.
double odViewTwistFor(const OdGeVector3d& direction, const OdGeVector3d& xAxis);

// True when each edge vector lies along a coordinate axis (in either sense) or is shorter than
// 1e-10; the block is then switched back to its box form. Otherwise the block is left alone.
bool odTransformExtentsPoints(OdGeBoundBlock3d& block, const OdGeVector3d& edge1,
                              const OdGeVector3d& edge2, const OdGeVector3d& edge3);
// Turns a transformed block back into a box when its edges still run along the axes.
bool odRealignBoundBlock(OdGeBoundBlock3d& block);
