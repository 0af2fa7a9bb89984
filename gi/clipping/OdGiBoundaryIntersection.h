// The one place where a clipping node asks the boolean polygon clipper for the part of a planar
// face that lies inside a clip boundary. Faces and boundaries are loops in the xy plane; the
// answer is a list of regions, each an outer loop with the holes inside it.
#pragma once

#include <vector>
#include "platform/ge/OdGePoint2d.h"

struct OdGiClippedRegion {
  std::vector<OdGePoint2d> outer;
  std::vector<std::vector<OdGePoint2d>> holes;
};

// The intersection of `face` (an outer loop followed by its holes, any orientation) with the
// inside of `boundary` (loops, even-odd). False when the intersection could not be computed;
// the caller then shows the cut outline instead of the face.
bool odGiIntersectWithBoundary(const std::vector<std::vector<OdGePoint2d>>& face,
                               const std::vector<std::vector<OdGePoint2d>>& boundary,
                               std::vector<OdGiClippedRegion>& regions);
