/*
 * Turns an isoline count and a stretch of parameter into line positions, and measures that stretch
 * from a face's edges. In a closed direction, wrCoveredPartOfPeriod yields a start and a length,
 * and wrPartialPeriodLines scales the count by that length. For a plane, wrAddControlPolygonToBox
 * grows a box one edge at a time. Unusable counts and ranges give an empty list, zero or false.
 */
#include "modeler/render/wrExplicitIsolines.h"
#include <algorithm>
#include <cmath>
#include "platform/ge/OdGeCircArc3d.h"
#include "platform/ge/OdGeEllipArc3d.h"
#include "platform/ge/OdGeInterval.h"
#include "platform/ge/OdGeLineSeg3d.h"
#include "platform/ge/OdGeNurbCurve3d.h"

std::vector<double> wrExplicitIsolineValues(std::int32_t count, double lo, double hi) {
  std::vector<double> values;
  if (count < 1 || !std::isfinite(lo) || !std::isfinite(hi) || !(hi > lo)) return values;
  // Capped before the step is computed, so a capped request still spreads evenly over the range. A
  // count of 3 over 0 to 8 gives a step of 2 and the values 2, 4 and 6.
  if (count > kMaxExplicitIsolines) count = kMaxExplicitIsolines;
  const double step = (hi - lo) / double(count + 1);
  values.reserve(std::size_t(count));
  for (std::int32_t k = 1; k <= count; ++k) values.push_back(lo + double(k) * step);
  return values;
}

std::int32_t wrPartialPeriodLines(std::int32_t count, double range, double period) {
  if (count < 1 || !(range > 0.0) || !(period > 0.0) || !std::isfinite(range / period)) return 0;
  const double lines = std::round(range / period * double(count));
  // Clamped while still a double, since converting a value beyond the int range is undefined. With
  // a count of 8, a quarter of the period gives 2 lines; a hundredth gives 0.08, rounded to 0 and
  // raised to 1.
  return std::int32_t(std::clamp(lines, 1.0, double(kMaxExplicitIsolines)));
}

bool wrCoveredPartOfPeriod(std::vector<std::pair<double, double>> pieces, double periodLo,
                           double period, double& lo, double& range) {
  if (pieces.empty() || !(period > 0.0) || !std::isfinite(periodLo + period)) return false;
  const double periodHi = periodLo + period;
  for (auto& [a, b] : pieces) {
    if (b < a) std::swap(a, b);
    a = std::clamp(a, periodLo, periodHi);
    b = std::clamp(b, periodLo, periodHi);
  }
  std::sort(pieces.begin(), pieces.end());
  // The widest stretch between the merged pieces; the one across the seam runs from the last
  // piece's end round to the first one's start.
  double reach = pieces.front().second;
  double widest = -1.0;
  double after = pieces.front().first;
  for (std::size_t i = 1; i < pieces.size(); ++i) {
    const auto& [a, b] = pieces[i];
    if (a > reach && a - reach > widest) {
      widest = a - reach;
      after = a;
    }
    reach = std::max(reach, b);
  }
  const double acrossSeam = (periodHi - reach) + (pieces.front().first - periodLo);
  // A tie goes to the seam, which keeps the result within the period. Otherwise it may run past
  // periodHi: on 0 to 10, pieces 0 to 2 and 8 to 10 leave an inner gap of 6, so lo is 8 and range
  // is 4.
  if (acrossSeam >= widest) {
    widest = acrossSeam;
    after = pieces.front().first;
  }
  // Gaps of a billionth of the period or less count as rounding, not as uncovered parts.
  if (!(widest > period * 1e-9)) return false;
  lo = after;
  range = period - widest;
  // A lone point leaves a gap of the whole period, so range is 0 and the answer is false, although
  // lo and range are already written.
  return range > 0.0;
}

namespace {

void addPoint(const OdGePoint3d& point, const OdGeSurface& plane, OdGeExtents2d& box) {
  const OdGePoint2d uv = plane.paramOf(point);
  if (std::isfinite(uv.x) && std::isfinite(uv.y)) box.addPoint(uv);
}

// An elliptical arc as rational quadratic pieces of at most a quarter turn each: their ends and
// the points where the tangents at their ends meet.
void addEllipseCorners(const OdGeEllipArc3d& arc, const OdGeSurface& plane, OdGeExtents2d& box) {
  const double start = arc.startAng(), end = arc.endAng();
  const double sweep = end - start;
  if (!std::isfinite(sweep) || !(sweep > 0.0)) {
    addPoint(arc.startPoint(), plane, box);
    return;
  }
  // Counted as a real first: a sweep of very many turns has more quarters than an int holds.
  const double quarters = std::ceil(sweep / (M_PI / 2.0) - 1e-9);
  const int pieces = quarters >= 64.0 ? 64 : std::max(1, int(quarters));
  const double half = sweep / (2.0 * pieces);
  const OdGeVector3d x = arc.majorAxis().normal() * arc.majorRadius();
  const OdGeVector3d y = arc.minorAxis().normal() * arc.minorRadius();
  for (int i = 0; i < pieces; ++i) {
    const double middle = start + (2 * i + 1) * half;
    addPoint(arc.evalPoint(start + 2 * i * half), plane, box);
    // The tangents meet on the middle angle, 1 / cos(half) times as far out as the arc. A quarter
    // of a unit circle starting at 0 gives the corner (1, 1).
    addPoint(arc.center() + (x * std::cos(middle) + y * std::sin(middle)) / std::cos(half), plane,
             box);
  }
  addPoint(arc.evalPoint(end), plane, box);
}

}  // namespace

void wrAddControlPolygonToBox(const OdGeCurve3d& curve, const OdGeSurface& plane,
                              const std::vector<OdGePoint2d>& samples, OdGeExtents2d& box) {
  switch (curve.type()) {
    case OdGe::kLineSeg3d: {
      const auto& line = static_cast<const OdGeLineSeg3d&>(curve);
      addPoint(line.startPoint(), plane, box);
      addPoint(line.endPoint(), plane, box);
      return;
    }
    case OdGe::kEllipArc3d:
      addEllipseCorners(static_cast<const OdGeEllipArc3d&>(curve), plane, box);
      return;
    case OdGe::kCircArc3d:
      addEllipseCorners(OdGeEllipArc3d(static_cast<const OdGeCircArc3d&>(curve)), plane, box);
      return;
    case OdGe::kNurbCurve3d: {
      const auto& nurbs = static_cast<const OdGeNurbCurve3d&>(curve);
      for (int i = 0; i < nurbs.numControlPoints(); ++i)
        addPoint(nurbs.controlPointAt(i), plane, box);
      return;
    }
    default:
      break;
  }
  // An unbounded curve has no ends to add and is held by its samples alone.
  OdGeInterval range;
  curve.getInterval(range);
  if (range.isBounded()) {
    addPoint(curve.evalPoint(range.lowerBound()), plane, box);
    addPoint(curve.evalPoint(range.upperBound()), plane, box);
  }
  for (const OdGePoint2d& p : samples)
    if (std::isfinite(p.x) && std::isfinite(p.y)) box.addPoint(p);
}
