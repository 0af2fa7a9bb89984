// Cutting closed loops by a plane, keeping what lies on the side the plane's normal points
// to. Pieces inherit the header of the loop they were cut from.
#pragma once

#include "gi/clipengine/ClipLoop.h"

namespace ExClip {

// A point p is inside when normal . p + d >= 0 (zero counts as inside).
struct ClipPlaneDef {
  OdGePoint3d origin;
  OdGeVector3d normal;
  double d = 0.0;

  static ClipPlaneDef through(const OdGePoint3d& origin, const OdGeVector3d& unitNormal);
  double distance(const OdGePoint3d& p) const {
    return normal.x * p.x + normal.y * p.y + normal.z * p.z + d;
  }
};

// The results of the cutters: 0 cut (pieces in the output), 1 nothing crosses and the loop is
// inside, -1 nothing crosses and it is outside.
int cutConvexLoop(const ClipPlaneDef& plane, const ClipLoop& loop, ClipLoop& piece);
int cutLoop(const ClipPlaneDef& plane, const ClipLoop& loop, ClipLoopList& out);
// An outer loop and its holes (group.front() the outer loop). Loops that do not cross are
// kept or dropped whole; the crossing ones are traced together, a piece leaving one loop along
// the cut line and continuing in another.
int cutLoopWithHoles(const ClipPlaneDef& plane, const ClipLoopList& group, ClipLoopList& out);

// Moves every hole behind the outer loop that contains it; a hole that no outer loop contains
// becomes an outer loop, turned round.
void reassignHoles(ClipLoopList& loops);

}  // namespace ExClip
