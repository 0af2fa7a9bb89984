/*
 * Compares the intervals of two curves and searches a sampled loop for crossings by testing pairs
 * of segments. A false from the crossing search also covers polylines too short or too long to be
 * tested.
 */
#include "modeler/entities/OdTrimmingLoopChecks.h"
#include <cmath>
#include "platform/ge/OdGeInterval.h"
#include "platform/ge/OdGeLineSeg3d.h"

namespace {

bool boundsDiffer(const OdGeInterval& a, const OdGeInterval& b) {
  constexpr double kTol = 1e-12;
  if (a.isBoundedBelow() != b.isBoundedBelow() || a.isBoundedAbove() != b.isBoundedAbove())
    return true;
  // The negated test makes a NaN difference count as differing.
  if (a.isBoundedBelow() && !(std::fabs(a.lowerBound() - b.lowerBound()) <= kTol)) return true;
  return a.isBoundedAbove() && !(std::fabs(a.upperBound() - b.upperBound()) <= kTol);
}

}  // namespace

bool odTrimIntervalsDiffer(const OdGeCurve3d& curve, const OdGeCurve2d& paramCurve) {
  OdGeInterval a(1e-12), b(1e-12);
  curve.getInterval(a);
  paramCurve.getInterval(b);
  return boundsDiffer(a, b);
}

bool odTrimPolylineCrosses(const std::vector<OdGePoint3d>& points, std::size_t lastGap,
                           bool firstSegmentStopsEarlier, const OdGeTol& tol) {
  const std::size_t n = points.size();
  if (n < 4 || n > odTrimMaxCrossingPoints) return false;
  for (std::size_t i = 0; i + 1 < n; ++i) {
    if (points[i].isEqualTo(points[i + 1])) continue;
    const OdGeLineSeg3d a(points[i], points[i + 1]);
    // Comparing first keeps the unsigned subtraction from wrapping. lastGap must be at least 1, as
    // segment j reads point j + 1. With 5 points, lastGap 1 and the flag set, segment 0 is tested
    // against segment 2 only: in a closed loop segment 3 ends where segment 0 starts.
    const std::size_t limit = n < lastGap + (i == 0 && firstSegmentStopsEarlier ? 1 : 0)
                                  ? 0
                                  : n - lastGap - (i == 0 && firstSegmentStopsEarlier ? 1 : 0);
    for (std::size_t j = i + 2; j < limit; ++j) {
      if (points[j].isEqualTo(points[j + 1])) continue;
      const OdGeLineSeg3d b(points[j], points[j + 1]);
      OdGePoint3d hit;
      if (a.intersectWith(b, hit, tol)) return true;
    }
  }
  return false;
}
