/*
 * Turns a surface's line values into pieces inside the face and hands them to the line groups and
 * their ends. Both faceIsolines versions fill a wrGridLines, one from an evenly spaced lattice and
 * the other from the knots, then call addExtraLines and last cut. The order matters, because the
 * search for extra lines reads the values and cut reads the values, the extras and the handOn
 * flags. Index 0 stands for lines of constant u and index 1 for constant v throughout.
 */
#include "modeler/render/wrGridLines.h"
#include <algorithm>
#include <cmath>
#include <numeric>
#include "modeler/render/wrNurbSurface.h"
#include "modeler/render/wrSurfaceImpl.h"

std::vector<wrBoundarySegment> wrLoopSegments(const wrFaceLoops& loops) {
  std::vector<wrBoundarySegment> segments;
  std::int32_t k = 0;
  for (const wrFaceLoop& loop : loops.loops()) {
    const std::size_t n = loop.nodes.size();
    if (n >= 2)
      for (std::size_t i = 0; i < n; ++i)
        segments.push_back({loop.nodes[i]->point(), loop.nodes[(i + 1) % n]->point(), k});
    // Loops too short to give segments are still counted, so the number stays the loop's index in
    // loops().
    ++k;
  }
  return segments;
}

void wrSortGridPieces(std::vector<wrStroke>& pieces, int direction) {
  auto at = [direction](const wrStroke& s) { return direction == 0 ? s.start.x : s.start.y; };
  auto low = [direction](const wrStroke& s) {
    return direction == 0 ? std::min(s.start.y, s.end.y) : std::min(s.start.x, s.end.x);
  };
  std::vector<std::size_t> order(pieces.size());
  std::iota(order.begin(), order.end(), std::size_t(0));
  // Values within 1e-10 count as the same line, so rounding noise does not override the order
  // along the line.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t i, std::size_t j) {
    const double a = at(pieces[i]), b = at(pieces[j]);
    if (std::fabs(a - b) > 1e-10) return a < b;
    return low(pieces[i]) < low(pieces[j]);
  });
  std::vector<wrStroke> kept;
  kept.reserve(pieces.size());
  for (std::size_t i : order) {
    const wrStroke& s = pieces[i];
    if (s.start.distanceTo(s.end) <= 1e-6) continue;
    // Only the piece kept last is compared, which relies on the sort having put repeats next to
    // each other. Both ends must agree, so pieces that merely share a start are both kept.
    if (!kept.empty() && kept.back().start.isEqualTo(s.start, OdGeTol(1e-6, 1e-6)) &&
        kept.back().end.isEqualTo(s.end, OdGeTol(1e-6, 1e-6)))
      continue;
    kept.push_back(s);
  }
  pieces = std::move(kept);
}

void wrGridLines::addExtraLines(const wrFaceLoops& loops, const double start[2],
                                const double step[2], bool onLattice) {
  if (!loops.hasClass1Loop()) return;
  if (onLattice && !(std::fabs(step[0]) > 1e-10) && !(std::fabs(step[1]) > 1e-10)) return;
  OdGeExtents2d box(OdGePoint2d(-HUGE_VAL, -HUGE_VAL), OdGePoint2d(-HUGE_VAL, -HUGE_VAL));
  for (const wrFaceLoop& loop : loops.loops()) {
    extentsOfNodes(loop.nodes, box);
    // v first, then u, as the lines of each are looked for.
    for (int d : {1, 0}) {
      // The lattice search below divides by the step, so a direction without one is passed over.
      if (onLattice && !(std::fabs(step[d]) > 1e-10)) continue;
      const double lo = d == 0 ? box.minPoint().x : box.minPoint().y;
      const double hi = d == 0 ? box.maxPoint().x : box.maxPoint().y;
      const double mid = (lo + hi) / 2.0;
      // An extra line added for an earlier loop may already run through this loop's box and then
      // serves both.
      if (std::any_of(extra[d].begin(), extra[d].end(),
                      [&](double x) { return x >= lo && x <= hi; }))
        continue;
      bool crossed = false;
      if (onLattice) {
        // For a positive step, f is the first lattice line at or after the middle. With start 0,
        // step 10 and a loop from 12 to 18, mid is 15, floor(-1.5) is -2 and f is 20, outside the
        // loop, so a line at 15 is added.
        const double f = start[d] - std::floor((start[d] - mid) / step[d]) * step[d];
        crossed = f >= lo && f <= hi;
      } else if (!values[d].empty()) {
        double nearest = values[d].front();
        for (double x : values[d])
          if (std::fabs(x - mid) < std::fabs(nearest - mid)) nearest = x;
        crossed = nearest >= lo && nearest <= hi;
      }
      if (!crossed) extra[d].push_back(mid);
    }
  }
  // One direction's extras: u on a tie.
  const std::size_t nu = extra[0].size(), nv = extra[1].size();
  // The direction with fewer extras wins, provided it has some: 3 in u and 1 in v keep the v line,
  // 0 in u and 2 in v keep both v lines.
  if (nu > 0 && (nv == 0 || nu <= nv))
    extra[1].clear();
  else
    extra[0].clear();
}

void wrGridLines::cut(wrFaceLoops& loops, wrIsolineGroups& uLines, wrIsolineGroups& vLines,
                      wrIsolineEnds& ends) const {
  // Built once for both directions, so the segment numbers in all pieces refer to the same list.
  const std::vector<wrBoundarySegment> segments = wrLoopSegments(loops);
  for (int d = 0; d < 2; ++d) {
    std::vector<wrStroke> pieces;
    if (!values[d].empty()) wrCutLines(segments, values[d], d, pieces);
    if (!extra[d].empty() && (!extrasNeedLines || handOn[d])) {
      std::vector<double> sorted = extra[d];
      std::sort(sorted.begin(), sorted.end());
      // wrCutLines appends, so regular and extra pieces are sorted and cleaned together below.
      wrCutLines(segments, sorted, d, pieces);
    }
    if (!handOn[d]) continue;
    wrSortGridPieces(pieces, d);
    wrIsolineGroups& lines = d == 0 ? uLines : vLines;
    lines.addSegments(pieces, d);
    // The ends of the pieces, with the boundary segments they lie on.
    std::vector<std::pair<std::int32_t, std::int32_t>> idPairs;
    // The pairs are taken from the same sorted list the group received, so pair i belongs to piece
    // i. Sorting or dropping pieces between these calls would break that match.
    for (const wrStroke& s : pieces) idPairs.emplace_back(s.startSegment, s.endSegment);
    ends.addSegmentEnds(lines, idPairs, loops);
  }
}

void wrSurfaceImpl::faceIsolines(wrFaceLoops& loops, wrIsolineGroups& uLines,
                                 wrIsolineGroups& vLines, wrIsolineEnds& ends) {
  const std::vector<wrBoundarySegment> segments = wrLoopSegments(loops);
  if (segments.empty()) return;
  wrLattice lattice;
  const OdGeExtents2d box = loops.parameterBox();
  if (gridBox(nullptr, lattice, nullptr)) gridBox(&box, lattice, nullptr);
  wrGridLines grid;
  const double start[2] = {lattice.uStart, lattice.vStart};
  const double step[2] = {lattice.uStep, lattice.vStep};
  for (int d = 0; d < 2; ++d) {
    if (!(std::fabs(step[d]) > 1e-10)) continue;
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    for (const wrBoundarySegment& s : segments)
      for (const OdGePoint2d& p : {s.start, s.end}) {
        lo = std::min(lo, d == 0 ? p.x : p.y);
        hi = std::max(hi, d == 0 ? p.x : p.y);
      }
    // wrEqualStepValues returns nothing for a negative step. The sign can go, since a lattice
    // running both ways from its start has the same lines either way.
    grid.values[d] = wrEqualStepValues(start[d], std::fabs(step[d]), lo, hi);
    // Set even when no value falls in the range, so that an extra middle line in this direction is
    // still cut.
    grid.handOn[d] = true;
  }
  grid.addExtraLines(loops, start, step, true);
  grid.cut(loops, uLines, vLines, ends);
}

namespace {

// The merged knot values with `divisions` inner values in every span, inside (lo, hi) by 1e-4.
std::vector<double> knotLines(const OdGeKnotVector& knots, double meanSpan, int divisions,
                              double lo, double hi) {
  OdGeDoubleArray merged = wrDistinctKnots(knots);
  wrShortestMergedSpan(merged, meanSpan);
  std::vector<double> values;
  for (std::size_t i = 0; i < merged.size(); ++i) {
    values.push_back(merged[i]);
    if (i + 1 == merged.size()) break;
    const double a = merged[i], b = merged[i + 1];
    // With 3 divisions, the span from 0 to 1 gives 0.25, 0.5 and 0.75 between its knots; with
    // none, only the knots remain.
    for (int j = 1; j <= divisions; ++j) values.push_back(a + j * (b - a) / (divisions + 1));
  }
  // The values ascend, so trimming both ends is enough. A box from 0 to 1 loses the lines at 0 and
  // 1, which would lie on its border, and a box without inner lines gives an empty result.
  std::size_t first = 0, last = values.size();
  while (first < last && !(values[first] > lo + 1e-4)) ++first;
  while (last > first && !(values[last - 1] < hi - 1e-4)) --last;
  return std::vector<double>(values.begin() + std::ptrdiff_t(first),
                             values.begin() + std::ptrdiff_t(last));
}

}  // namespace

void wrNurbSurface::faceIsolines(wrFaceLoops& loops, wrIsolineGroups& uLines,
                                 wrIsolineGroups& vLines, wrIsolineEnds& ends) {
  const OdGeExtents2d box = loops.parameterBox();
  const int divisions = std::max<int>(renderSettings().nurbsKnotDivisions, 0);
  wrGridLines grid;
  grid.extrasNeedLines = false;
  grid.values[0] =
      knotLines(surface().uKnots(), meanKnotSpanU(), divisions, box.minPoint().x, box.maxPoint().x);
  grid.values[1] =
      knotLines(surface().vKnots(), meanKnotSpanV(), divisions, box.minPoint().y, box.maxPoint().y);
  grid.handOn[0] = !grid.values[0].empty();
  grid.handOn[1] = !grid.values[1].empty();
  // Placeholders only: with onLattice false, addExtraLines reads neither start nor step.
  const double none[2] = {0.0, 0.0};
  grid.addExtraLines(loops, none, none, false);
  grid.cut(loops, uLines, vLines, ends);
}
