// What the two validations of trimmed faces share: comparing a curve's interval with its
// parameter curve's, and looking for crossings in the polyline a trimming loop samples to.
#pragma once

#include <cmath>
#include <vector>
#include "platform/ge/OdGeCurve2d.h"
#include "platform/ge/OdGeCurve3d.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeTol.h"

inline bool odTrimIsFinite(const OdGePoint3d& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// Whether the two curves' intervals (taken with tolerance 1e-12) differ: a bound one has and
// the other lacks, or bounds farther apart than that tolerance.
bool odTrimIntervalsDiffer(const OdGeCurve3d& curve, const OdGeCurve2d& paramCurve);

// Whether two segments of the polyline cross: segment i (points i, i + 1) against the
// segments j from i + 2 while j < limit(i), where the limit is `count - lastGap` and, for the
// first segment, one less. Segments that share an end are neighbours and never tested.
// The work grows with the square of the points: polylines past `odTrimMaxCrossingPoints`
// are not tested (the caller refuses them).
bool odTrimPolylineCrosses(const std::vector<OdGePoint3d>& points, std::size_t lastGap,
                           bool firstSegmentStopsEarlier, const OdGeTol& tol);
inline constexpr std::size_t odTrimMaxCrossingPoints = 8192;
