// Keeping lines and arcs of a block out of the box of its text: what the dimension kinds whose
// line runs through the text (radius, diameter, angle, arc length) leave out around it.
#pragma once

#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"

// A text's box in the plane: its middle, reading direction (unit) and half sizes grown by the gap.
struct OdDimTextClearance {
  OdGePoint3d center;
  OdGeVector3d direction = OdGeVector3d::kXAxis;
  double halfWidth = 0.0, halfHeight = 0.0;
  bool isEmpty() const { return halfWidth <= 0.0 || halfHeight <= 0.0; }
};

// The parameters t0 < t1 (0 at p, 1 at q) between which the segment lies inside the box; false
// when it does not enter it.
bool odDimSegmentInsideText(const OdGePoint3d& p, const OdGePoint3d& q,
                            const OdDimTextClearance& box, double& t0, double& t1);
// Where an arc about `center` from `start` to `end` (radians, end above start) leaves and
// re-enters the box: the crossings nearest to the box's middle on either side. False when the
// arc does not pass through the box.
bool odDimArcCrossingsOfText(const OdGePoint3d& center, double radius, double start, double end,
                             const OdDimTextClearance& box, double& gapStart, double& gapEnd);
