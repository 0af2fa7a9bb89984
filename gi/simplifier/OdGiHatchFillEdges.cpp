#include "gi/simplifier/OdGiHatchFillEdges.h"
#include <algorithm>
#include <cmath>

namespace {

struct FillSide {
  double x, lower, upper;
};

bool fillSideByPlace(const FillSide& a, const FillSide& b) {
  return a.x < b.x || (a.x == b.x && a.lower < b.lower);
}

// The sides of the pieces standing on one side of the upright lines, sorted by x and from the
// bottom. The sweep cuts at the end points of the boundary, whose x may differ in the last bits
// where two end points should stand one above the other (on a circle's polygon): sides within
// the tolerance stand on one line.
class FillSideIndex {
 public:
  FillSideIndex(std::vector<FillSide> sides, double tol) : m_sides(std::move(sides)), m_tol(tol) {
    std::sort(m_sides.begin(), m_sides.end(), fillSideByPlace);
  }
  double tolerance() const { return m_tol; }
  // The sides on the line at x overlapping lower..upper, from the bottom.
  void overlapping(double x, double lower, double upper, std::vector<FillSide>& out) const {
    out.clear();
    auto first = std::lower_bound(m_sides.begin(), m_sides.end(), x - m_tol,
                                  [](const FillSide& s, double v) { return s.x < v; });
    const auto last = std::upper_bound(first, m_sides.end(), x + m_tol,
                                       [](double v, const FillSide& s) { return v < s.x; });
    if (first == last) return;
    if (first->x == (last - 1)->x) {
      // One line, already sorted from the bottom: only the sides overlapping are visited.
      first = std::lower_bound(first, last, lower,
                               [](const FillSide& s, double v) { return s.upper <= v; });
      for (; first != last && first->lower < upper; ++first) out.push_back(*first);
      return;
    }
    for (; first != last; ++first)
      if (first->upper > lower && first->lower < upper) out.push_back(*first);
    std::sort(out.begin(), out.end(),
              [](const FillSide& a, const FillSide& b) { return a.lower < b.lower; });
  }

 private:
  std::vector<FillSide> m_sides;
  double m_tol;
};

struct FillSideRun {
  double from, to;
  bool covered;
};

// lower..upper cut into the runs the neighbouring sides cover and those they leave open.
void fillSideRuns(const FillSideIndex& neighbours, double x, double lower, double upper,
                  std::vector<FillSide>& scratch, std::vector<FillSideRun>& runs) {
  runs.clear();
  const double tol = neighbours.tolerance();
  if (upper - lower <= tol) {
    runs.push_back({lower, upper, true});
    return;
  }
  const auto add = [&](double from, double to, bool covered) {
    if (to - from <= tol) return;
    if (!runs.empty() && runs.back().covered == covered)
      runs.back().to = to;
    else
      runs.push_back({from, to, covered});
  };
  neighbours.overlapping(x, lower + tol, upper - tol, scratch);
  double reached = lower;
  for (const FillSide& s : scratch) {
    add(reached, std::max(reached, s.lower), false);
    const double top = std::min(s.upper, upper);
    add(std::max(reached, s.lower), top, true);
    reached = std::max(reached, top);
  }
  add(reached, upper, false);
  if (runs.empty()) runs.push_back({lower, upper, true});
  // Runs shorter than the tolerance were left out: the ends close up.
  runs.front().from = lower;
  runs.back().to = upper;
  for (std::size_t i = 1; i < runs.size(); ++i) runs[i].from = runs[i - 1].to;
}

}  // namespace

std::vector<OdUInt8> odHatchFillOutline(std::vector<OdGeHatchTrapezoid>& pieces) {
  std::vector<OdUInt8> visibility;
  if (pieces.empty()) return visibility;
  double size = 1.0;
  std::vector<FillSide> lefts, rights;
  lefts.reserve(pieces.size());
  rights.reserve(pieces.size());
  for (const OdGeHatchTrapezoid& t : pieces) {
    lefts.push_back({t.x0, t.lower0, t.upper0});
    rights.push_back({t.x1, t.lower1, t.upper1});
    size = std::max({size, std::fabs(t.x0), std::fabs(t.x1), std::fabs(t.lower0),
                     std::fabs(t.upper0), std::fabs(t.lower1), std::fabs(t.upper1)});
  }
  const double tol = 1e-9 * size;
  const FillSideIndex leftSides(std::move(lefts), tol), rightSides(std::move(rights), tol);
  std::vector<OdGeHatchTrapezoid> split;
  split.reserve(pieces.size());
  visibility.reserve(pieces.size() * 4);
  std::vector<FillSide> scratch;
  std::vector<FillSideRun> right, left;
  std::vector<double> cuts;
  // The fraction of a side's length where y lies on it (0 for a side of no length).
  const auto along = [](double y, double lower, double upper) {
    return upper > lower ? (y - lower) / (upper - lower) : 0.0;
  };
  const auto coveredAt = [](const std::vector<FillSideRun>& runs, double y) {
    for (const FillSideRun& r : runs)
      if (y <= r.to) return r.covered;
    return runs.back().covered;
  };
  for (const OdGeHatchTrapezoid& t : pieces) {
    // The right side meets the left sides of the pieces beyond it, and the other way round.
    fillSideRuns(leftSides, t.x1, t.lower1, t.upper1, scratch, right);
    fillSideRuns(rightSides, t.x0, t.lower0, t.upper0, scratch, left);
    cuts.assign({0.0, 1.0});
    for (std::size_t i = 1; i < right.size(); ++i)
      cuts.push_back(along(right[i].from, t.lower1, t.upper1));
    for (std::size_t i = 1; i < left.size(); ++i)
      cuts.push_back(along(left[i].from, t.lower0, t.upper0));
    std::sort(cuts.begin(), cuts.end());
    // Ends of runs on both sides at nearly one height make one cut, not a sliver.
    cuts.erase(
        std::unique(cuts.begin(), cuts.end(), [](double a, double b) { return b - a <= 1e-9; }),
        cuts.end());
    cuts.back() = 1.0;
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
      const double a = cuts[i], b = cuts[i + 1];
      const bool first = i == 0, last = i + 2 == cuts.size();
      const auto at = [](double lower, double upper, double f, bool end, double endValue) {
        return end ? endValue : lower + (upper - lower) * f;
      };
      OdGeHatchTrapezoid piece = t;
      piece.lower0 = at(t.lower0, t.upper0, a, first, t.lower0);
      piece.lower1 = at(t.lower1, t.upper1, a, first, t.lower1);
      piece.upper0 = at(t.lower0, t.upper0, b, last, t.upper0);
      piece.upper1 = at(t.lower1, t.upper1, b, last, t.upper1);
      split.push_back(piece);
      const double middleRight = (piece.lower1 + piece.upper1) / 2;
      const double middleLeft = (piece.lower0 + piece.upper0) / 2;
      visibility.push_back(first ? 1 : 0);
      visibility.push_back(coveredAt(right, middleRight) ? 0 : 1);
      visibility.push_back(last ? 1 : 0);
      visibility.push_back(coveredAt(left, middleLeft) ? 0 : 1);
    }
  }
  pieces = std::move(split);
  return visibility;
}
