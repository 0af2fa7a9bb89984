/*
 * Makes evenly spaced line values and cuts such lines by closed boundaries. For each value,
 * wrCutLines collects the crossings with all segments, sorts them along the line and joins them in
 * pairs, so holes need no special treatment. Strokes are appended to the caller's list and name
 * their segments by index in the boundary.
 */
#include "modeler/render/wrHatchStrokes.h"
#include <algorithm>
#include <cmath>

std::vector<double> wrEqualStepValues(double offset, double step, double lo, double hi) {
  std::vector<double> values;
  if (!(step > 0.0) || !std::isfinite(step) || !std::isfinite(offset) || !std::isfinite(lo) ||
      !std::isfinite(hi) || hi < lo)
    return values;
  const double lines = (hi - lo) / step;
  // A range of too many steps gives no values at all, not a shortened list.
  if (!(lines < double(kMaxStrokeLines))) return values;
  // The first stroke at or after lo.
  const double first = offset - std::floor((offset - lo) / step) * step;
  // Multiplying k afresh avoids summing up rounding errors. Offset 2, step 5 and the range 10 to
  // 21 give first = 2 + 2 * 5 = 12, then 17, and stop at 22.
  for (double k = 0.0;; k += 1.0) {
    const double x = first + k * step;
    if (x > hi || values.size() > kMaxStrokeLines) break;
    values.push_back(x);
  }
  return values;
}

void wrCutLines(const std::vector<wrBoundarySegment>& boundary, const std::vector<double>& values,
                int direction, std::vector<wrStroke>& strokes) {
  const int a = direction == 0 ? 0 : 1;
  auto at = [a](const OdGePoint2d& p) { return a == 0 ? p.x : p.y; };
  auto along = [a](const OdGePoint2d& p) { return a == 0 ? p.y : p.x; };
  struct Hit {
    double place;
    std::int32_t segment;
  };
  std::vector<Hit> hits;
  for (double c : values) {
    hits.clear();
    for (std::size_t i = 0; i < boundary.size(); ++i) {
      const OdGePoint2d& s = boundary[i].start;
      const OdGePoint2d& e = boundary[i].end;
      const double x0 = at(s), x1 = at(e);
      // Half open, so that a line through a vertex counts it once where the boundary crosses
      // and twice or never where it only touches.
      if (!((x0 <= c && c < x1) || (x1 <= c && c < x0))) continue;
      // The divisor is not zero, since the half-open test rejects segments parallel to the line.
      const double t = (c - x0) / (x1 - x0);
      hits.push_back({along(s) + t * (along(e) - along(s)), std::int32_t(i)});
    }
    std::sort(hits.begin(), hits.end(),
              [](const Hit& p, const Hit& q) { return p.place < q.place; });
    // A square from 0 to 10 with a hole from 4 to 6 gives places 0, 4, 6, 10 and the strokes 0 to
    // 4 and 6 to 10. An unpaired last hit is dropped.
    for (std::size_t k = 0; k + 1 < hits.size(); k += 2) {
      wrStroke stroke;
      stroke.start = a == 0 ? OdGePoint2d(c, hits[k].place) : OdGePoint2d(hits[k].place, c);
      stroke.end = a == 0 ? OdGePoint2d(c, hits[k + 1].place) : OdGePoint2d(hits[k + 1].place, c);
      stroke.startSegment = hits[k].segment;
      stroke.endSegment = hits[k + 1].segment;
      strokes.push_back(stroke);
    }
  }
}
