// Tidying sets of loops before or after clipping: ordering outer loops and holes, splitting
// loops that touch themselves along slits, bridging holes into their outer loop, and
// rebuilding loops through the boolean polygon clipper. Also the winding number of a point
// against segments in a coordinate plane.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>
#include "gi/clipengine/ClipLoop.h"
#include "gi/clipengine/PolyClip.h"

namespace ExClip {

// A point tolerance and a vector tolerance; the tools use the first.
using ClipTolerancePair = std::pair<double, double>;

// Orders the list as outer loops each followed by their holes; islands inside holes become
// outer loops of their own. False (and the unresolved loops dropped) when loops contain each
// other in a cycle.
bool classifyOuterAndHoles(ClipLoopList& loops);

// Cuts zero-width slits out of loops (and removes spikes). True when nothing was split;
// otherwise loops of fewer than three vertices are dropped and the list is classified again.
bool splitTouchingLoops(ClipLoopList& loops, const ClipTolerancePair& tol);

// Joins every loop after the first into another loop through the shortest bridge that crosses
// no edge. False when a loop cannot be bridged.
bool bridgeHoles(ClipLoopList& loops, const ClipTolerancePair& tol);

// Rebuilds coplanar loops through `clipper`: mode 0 as the exclusive or of all loops; mode 1
// as the first loop united with (or, for loops of the other hole state, minus) each further
// loop. False when no plane fits the loops (the loops are then left as they were).
bool normalizeLoops(ClipLoopList& loops, int mode, bool keepFirstHeader, const OdGeVector3d* normal,
                    const double* tolerance, PolyClip& clipper);

struct ClipSegment {
  OdGePoint3d start, end;
};

// Winding number of `point` against the segments in the coordinate plane that drops axis 1
// (x), 2 (y) or 3 (z): an upward crossing with the point on its left counts +1, a downward
// crossing with the point on its right -1. The side is the sign of the cross product beyond
// `tolerance`; a point on a segment's line within it does not count.
std::int64_t windingInAxisPlane(const OdGePoint3d& point, const std::vector<ClipSegment>& segments,
                                int droppedAxis, double tolerance = 0.0);

}  // namespace ExClip
