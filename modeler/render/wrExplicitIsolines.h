// Isolines of a surface's own count pair (the U and V isoline counts of a surface entity),
// placed as the authoring program places the wires it stores for them: n lines of a direction
// cut its range into n + 1 equal parts, and the lines are the n inner division points. A
// closed direction is divided over its whole period, starting at its seam; an open one over the
// face's box. The box of a plane face is the box of its edges' control polygons (an elliptical
// edge is bounded by the corners of its frame), which for a curved edge is wider than the
// curve itself.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>
#include "platform/ge/OdGeCurve3d.h"
#include "platform/ge/OdGeExtents2d.h"
#include "platform/ge/OdGeSurface.h"

// The n inner division points of [lo, hi] into `count` + 1 equal parts; none for a count
// below 1, a range without length or one that is not finite. At most kMaxExplicitIsolines.
std::vector<double> wrExplicitIsolineValues(std::int32_t count, double lo, double hi);

constexpr std::int32_t kMaxExplicitIsolines = 4096;

// The lines of a closed direction across a face that covers `range` of its `period`: the
// count in proportion to the face's share of the period, rounded, and at least one.
std::int32_t wrPartialPeriodLines(std::int32_t count, double range, double period);

// The part of a closed direction's period [periodLo, periodLo + period] that a face's boundary
// covers, from the boundary's pieces (each from one value to the next, within the period): it
// starts after the widest stretch no piece covers and is `range` long. False when the pieces
// cover the whole period (or there are none).
bool wrCoveredPartOfPeriod(std::vector<std::pair<double, double>> pieces, double periodLo,
                           double period, double& lo, double& range);

// Adds the control polygon of an edge's curve, in the (u, v) of `plane`, to `box`: a line's
// ends, an elliptical or circular arc's ends and the corners of its pieces of at most a
// quarter turn (where the tangents at a piece's ends meet), a NURBS curve's control points. A
// curve of another kind adds its ends and `samples`, the points traced for it.
void wrAddControlPolygonToBox(const OdGeCurve3d& curve, const OdGeSurface& plane,
                              const std::vector<OdGePoint2d>& samples, OdGeExtents2d& box);
