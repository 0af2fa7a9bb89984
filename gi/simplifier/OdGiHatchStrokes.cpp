#include "gi/simplifier/OdGiHatchStrokes.h"
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include "platform/kernel/OdMemoryBudget.h"
#include "platform/kernel/OdTimeBudget.h"

namespace {

constexpr double kVerticalSlope = 1.7976931348623157e308;
// Boundaries of fewer edges than this are swept the plain way: what the shortcuts for many edges
// prepare would cost them more than it saves.
constexpr std::size_t kManyEdges = 64;

struct SweepEdge {
  double x0, y0, x1, y1, slope;
  std::uint32_t flags;
  // The merged fill piece this edge is the lower side of (an index of the pieces still open),
  // valid only when it was set in the interval visited last (`openVisit`).
  mutable std::size_t openPiece = 0;
  mutable std::size_t openVisit = std::numeric_limits<std::size_t>::max();
  double heightAt(double x) const {
    if (x < x0) return y0;
    if (x > x1) return y1;
    return lineAt(x);
  }
  // The height where x0 <= x <= x1 is known (the ends of a sweep interval the edge crosses):
  // the same sum heightAt makes there, without its two tests.
  double lineAt(double x) const { return y0 + (x - x0) * slope; }
};

// What a fill piece costs on its way to the device: the trapezoid, and the four points and five
// face entries of the shell it is drawn as, in the caller and once more in the device's copy.
constexpr std::uint64_t kBytesPerFillPiece = 2 * (sizeof(OdGeHatchTrapezoid) + 4 * 24 + 5 * 4);
// Pieces asked of the budget at once.
constexpr std::size_t kFillPiecesPerClaim = 1024;

// The pieces of a fill, asked of the conversion's memory budget as they come: crossing loops cut
// a fill into pieces that grow with the square of the loops, so that a boundary of many crossing
// loops makes more pieces than any machine holds. Past the budget it takes no more (`over`);
// nor past the conversion's time, asked beside it (the drawing then fails at its next step).
struct FillPieceSink {
  std::vector<OdGeHatchTrapezoid>& out;
  OdMemoryClaim claim;
  bool over = false;
  void add(const OdGeHatchTrapezoid& piece) {
    if (over) return;
    if (out.size() % kFillPiecesPerClaim == 0 &&
        (odTimeBudgetSpent() || !claim.grow(kFillPiecesPerClaim * kBytesPerFillPiece))) {
      over = true;
      return;
    }
    out.push_back(piece);
  }
};

// Whether no crossing needs the island rule's bookkeeping under `style`: every edge takes part
// and none is a text box, so the inside pairs are the crossings taken two by two.
bool plainCrossings(const std::vector<SweepEdge>& edges, int style) {
  return std::all_of(edges.begin(), edges.end(), [style](const SweepEdge& edge) {
    const std::uint32_t bits = edge.flags;
    if (style == 1)
      return (bits & (kHatchLoopExternal | kHatchLoopOutermost)) != 0 &&
             (bits & kHatchLoopTextbox) == 0;
    if (style == 2) {
      const std::uint32_t masked = bits & 0x19;
      return masked == 1 || masked == 0x11;
    }
    return (bits & kHatchLoopTextbox) == 0;
  });
}

// The island rule: calls `pair(lower, upper)` for each interval between the ordered crossings
// that lies inside the area, from lowest to highest. A callback and not a list: nested loops
// give every interval thousands of pairs.
template <int style, class Pair>
void forEachInsidePairOfStyle(const std::vector<const SweepEdge*>& active, bool passOverMiddle,
                              Pair& pair) {
  const size_t count = active.size();
  const bool skipMiddle = passOverMiddle && style != 2 && count % 2 == 1;
  bool inTextbox = false;
  bool inside = false;
  const SweepEdge* begin = nullptr;
  for (size_t i = 0; i < count; ++i) {
    const SweepEdge* edge = active[i];
    if (skipMiddle && i == count / 2) continue;
    const std::uint32_t bits = edge->flags;
    bool takesPart = true;
    bool textbox = (bits & kHatchLoopTextbox) != 0;
    if constexpr (style == 1) {
      takesPart = (bits & (kHatchLoopExternal | kHatchLoopOutermost)) != 0;
    } else if constexpr (style == 2) {
      const std::uint32_t masked = bits & 0x19;
      takesPart = masked == 1 || masked == 0x11 || masked == 9;
      textbox = masked == 9;
    }
    if (!takesPart) continue;
    if (textbox) {
      // A text box is a rectangle, so its crossings come in pairs: the first enters it, the
      // next leaves it. The segments carry no loop identity to match them otherwise.
      if (!inTextbox && inside) pair(begin, edge);
      if (inTextbox) begin = edge;
      inTextbox = !inTextbox;
      continue;
    }
    if (inside && !inTextbox) pair(begin, edge);
    inside = !inside;
    begin = edge;
  }
}

// The rule is chosen once per interval, not once per crossing: styles other than 1 and 2 take
// every crossing.
template <class Pair>
void forEachInsidePair(const std::vector<const SweepEdge*>& active, int style, bool passOverMiddle,
                       bool plain, Pair pair) {
  if (plain) {
    // What the rules below give when every crossing takes part and none is a text box.
    const size_t count = active.size();
    if (!(passOverMiddle && style != 2 && count % 2 == 1)) {
      for (size_t i = 0; i + 1 < count; i += 2) pair(active[i], active[i + 1]);
      return;
    }
    const SweepEdge* begin = nullptr;
    for (size_t i = 0; i < count; ++i) {
      if (i == count / 2) continue;
      if (begin) {
        pair(begin, active[i]);
        begin = nullptr;
      } else {
        begin = active[i];
      }
    }
    return;
  }
  if (style == 1)
    forEachInsidePairOfStyle<1>(active, passOverMiddle, pair);
  else if (style == 2)
    forEachInsidePairOfStyle<2>(active, passOverMiddle, pair);
  else
    forEachInsidePairOfStyle<0>(active, passOverMiddle, pair);
}

OdGePoint2d rotated(const OdGePoint2d& p, double c, double s) {
  return {p.x * c - p.y * s, p.x * s + p.y * c};
}

}  // namespace

double OdGeEqualStepHatchStrokes::firstAtOrAfter(double x) {
  return m_origin - std::floor((m_origin - x) / m_step) * m_step;
}

double OdGeNonEqualStepHatchStrokes::firstAtOrAfter(double x) {
  auto found = std::lower_bound(m_positions.begin(), m_positions.end(), x);
  if (found == m_positions.end()) {
    m_cursor = -1;
    return kNone;
  }
  m_cursor = found - m_positions.begin();
  return *found;
}

double OdGeNonEqualStepHatchStrokes::next(double) {
  if (m_cursor < 0 || m_cursor + 1 >= static_cast<std::ptrdiff_t>(m_positions.size())) return kNone;
  return m_positions[++m_cursor];
}

namespace {

std::vector<SweepEdge> sweepEdges(const std::vector<OdGeHatchSegment>& segments,
                                  const std::vector<std::uint32_t>& flags,
                                  const OdGeHatchTolerance& tolerance, std::uint32_t passOver) {
  std::vector<SweepEdge> edges;
  edges.reserve(segments.size());
  for (size_t i = 0; i < segments.size(); ++i) {
    const std::uint32_t bits = i < flags.size() ? flags[i] : 0u;
    if (bits & passOver) continue;
    OdGePoint2d a = segments[i].start, b = segments[i].end;
    if (a.x > b.x) std::swap(a, b);
    // Segments along the lines, or nearly so, cross none of them.
    if (!(b.x - a.x >= tolerance.length)) continue;
    const double slope = b.x == a.x ? kVerticalSlope : (b.y - a.y) / (b.x - a.x);
    edges.push_back({a.x, a.y, b.x, b.y, slope, bits});
  }
  return edges;
}

// Where `height` goes among the first `kept` heights, sorted, after those equal to it (the
// place a step-by-step stable insertion gives it): the edges and heights from there move up one
// place in a block, and the place is answered for the caller to fill.
template <class Edges>
std::size_t openPlaceAfterEqual(Edges& active, std::vector<double>& heights, std::size_t kept,
                                double height) {
  const auto j = std::size_t(
      std::upper_bound(heights.begin(), heights.begin() + std::ptrdiff_t(kept), height) -
      heights.begin());
  std::copy_backward(active.begin() + std::ptrdiff_t(j), active.begin() + std::ptrdiff_t(kept),
                     active.begin() + std::ptrdiff_t(kept + 1));
  std::copy_backward(heights.begin() + std::ptrdiff_t(j), heights.begin() + std::ptrdiff_t(kept),
                     heights.begin() + std::ptrdiff_t(kept + 1));
  return j;
}

// The distinct end points of the edges in order, with the edges put in the order of their starts:
// what every sweep walks.
std::vector<double> sweepEvents(std::vector<SweepEdge>& edges) {
  std::vector<double> events;
  events.reserve(edges.size() * 2);
  for (const SweepEdge& edge : edges) {
    events.push_back(edge.x0);
    events.push_back(edge.x1);
  }
  std::sort(events.begin(), events.end());
  events.erase(std::unique(events.begin(), events.end()), events.end());
  std::sort(edges.begin(), edges.end(),
            [](const SweepEdge& a, const SweepEdge& b) { return a.x0 < b.x0; });
  return events;
}

// Calls `visit(prev, cur, active)` for every interval between neighbouring end points of the
// edges, with the edges crossing it ordered from lowest to highest. `wanted(prev, cur)` lets the
// caller pass over intervals it has nothing to do in.
template <class Wanted, class Visit>
void sweep(std::vector<SweepEdge>& edges, Wanted wanted, Visit visit) {
  if (edges.empty()) return;
  std::vector<double> events = sweepEvents(edges);

  // The ends of the edges in order: an edge that has ended is still in the list only while
  // fewer edges have left it than have ended, so the intervals between ends skip that test.
  // A small boundary takes the test every time: sorting its ends would cost more.
  const bool trackEnds = edges.size() >= kManyEdges;
  std::vector<double> ends;
  if (trackEnds) {
    ends.reserve(edges.size());
    for (const SweepEdge& edge : edges) ends.push_back(edge.x1);
    std::sort(ends.begin(), ends.end());
  }
  size_t ended = 0, left = 0;

  // Between two neighbouring events the crossing edges stay the same and keep their order.
  std::vector<const SweepEdge*> active;
  std::vector<double> heights;  // of the active edges at the middle of the interval
  size_t nextEdge = 0;
  for (size_t e = 0; e + 1 < events.size(); ++e) {
    const double prev = events[e], cur = events[e + 1];
    while (nextEdge < edges.size() && edges[nextEdge].x0 <= prev)
      active.push_back(&edges[nextEdge++]);
    while (ended < ends.size() && ends[ended] <= prev) ++ended;
    if (!wanted(prev, cur)) continue;
    // One pass drops the edges that have ended and orders the rest at the middle. The order of
    // the last interval holds nearly everywhere (edges cross only where loops do): an insertion
    // sort moves only the new edges and the crossings, so that a boundary of many nested loops
    // costs the edges of each interval, not a full sort of them.
    const double middle = 0.5 * (prev + cur);
    heights.resize(active.size());
    size_t kept = 0;
    double highest = 0.0;
    bool heightsSorted = true;  // and no height that fails every comparison (NaN) among them
    auto place = [&](const SweepEdge* edge, double height) __attribute__((always_inline)) {
      if (kept == 0 || height >= highest) {  // in order already: the common case
        highest = height;
        heights[kept] = height;
        active[kept++] = edge;
        // Past the first, a height in order compared greater or equal: it is a number.
        if (kept == 1) heightsSorted = !std::isnan(height);
        return;
      }
      // A new edge of nested loops goes halfway down the list: found by halving and moved in
      // one block, where the list is sorted, to the place a step-by-step walk would give it.
      size_t j = kept;
      if (heightsSorted && !std::isnan(height)) {
        j = openPlaceAfterEqual(active, heights, kept, height);
      } else {
        heightsSorted = false;
        for (; j > 0 && height < heights[j - 1]; --j) {
          active[j] = active[j - 1];
          heights[j] = heights[j - 1];
        }
      }
      active[j] = edge;
      heights[j] = height;
      ++kept;
    };
    // Every edge still in the list starts at or before prev and ends at or after cur, so the
    // middle lies on it unless prev + cur overflowed.
    const bool middleOnEdges = prev <= middle && middle <= cur;
    if (!trackEnds || ended > left) {
      const size_t before = active.size();
      for (const SweepEdge* edge : active) {
        if (edge->x1 <= prev) continue;
        place(edge, middleOnEdges ? edge->lineAt(middle) : edge->heightAt(middle));
      }
      left += before - kept;
    } else if (middleOnEdges) {
      for (const SweepEdge* edge : active) place(edge, edge->lineAt(middle));
    } else {
      for (const SweepEdge* edge : active) place(edge, edge->heightAt(middle));
    }
    active.resize(kept);
    visit(prev, cur, active);
  }
}

}  // namespace

namespace {

// Whether every height the sweep takes on the edges is a number far from overflowing, so that
// each edge's height is monotonic along it and the sums of the sweep stay exact comparisons.
bool tameEdges(const std::vector<SweepEdge>& edges) {
  constexpr double kTame = 1e300;
  return std::all_of(edges.begin(), edges.end(), [](const SweepEdge& edge) {
    const double reach = std::fabs(edge.y0) + std::fabs(edge.slope) * (edge.x1 - edge.x0);
    return std::fabs(edge.x0) < kTame && std::fabs(edge.x1) < kTame && reach < kTame &&
           std::fabs(edge.y1) < kTame;
  });
}

// A plain fill merged along its edges, for boundaries whose crossings pair two by two (no
// island rule) and whose heights are tame: the same pieces, in the same order, as the interval
// by interval sweep, which visits every edge of every interval. Nested loops keep hundreds of
// edges crossing each interval while only a few begin or end at its ends; here an interval
// where nothing but that happens costs those few edges.
//
// It rests on a bound kept for each two neighbouring edges of the ordered list: up to which
// event the lower stays strictly below the upper. A height y0 + (x - x0) * slope, rounded step
// by step, never turns back along x, so two edges apart at both ends of a stretch are apart all
// along it: strictly ordered neighbours keep their order and every pair of them stays a piece
// open at its end, which is all the sweep would find for them.
void fillPlainMerged(std::vector<SweepEdge>& edges, const OdGeHatchTolerance& tolerance,
                     FillPieceSink& out) {
  constexpr double kNoBound = -std::numeric_limits<double>::infinity();
  constexpr std::size_t kNoPiece = std::numeric_limits<std::size_t>::max();
  std::vector<double> events = sweepEvents(edges);
  for (SweepEdge& edge : edges) edge.openPiece = kNoPiece;
  std::vector<double> ends;
  ends.reserve(edges.size());
  for (const SweepEdge& edge : edges) ends.push_back(edge.x1);
  std::sort(ends.begin(), ends.end());

  struct Piece {
    const SweepEdge* lower;
    const SweepEdge* upper;
    double x0;
    bool openAtEnd;  // wider than nothing at the end it reaches so far
    bool open;
    std::size_t takenOn;  // the visit that took it on last
  };
  std::vector<Piece> pieces;
  // The open pieces in the order of their pairs; each reaches up to the last interval visited.
  std::vector<std::size_t> open, still;
  // The ordered crossing edges, where each ends, and up to where each stays strictly below the
  // next (for the last: nothing).
  std::vector<const SweepEdge*> active, fresh, ordered;
  std::vector<double> endOf, bound, heights;
  // Whether open[i] is the piece of the pair (active[2i], active[2i + 1]) for every pair, and
  // the bounds are those of the list: what the quick step needs.
  bool aligned = false;
  // Boundaries whose edges keep crossing leave the quick step nothing to do: after each failed
  // try the bounds are left out of twice as many intervals (up to 64), so that such a fill costs
  // about what the interval by interval sweep costs.
  std::size_t backoff = 0, untilTry = 0;
  bool visited = false;
  double lastCur = 0.0;
  std::size_t visits = 0;

  // Up to which event `a` stays strictly below `b`, from `from` (an event both cross) on.
  auto boundOf = [&events](const SweepEdge* a, const SweepEdge* b, double from) {
    const double a0 = a->lineAt(from), b0 = b->lineAt(from);
    if (!(a0 < b0)) return kNoBound;
    const auto apart = [&](double x) {
      return std::max(a0, a->lineAt(x)) < std::min(b0, b->lineAt(x));
    };
    const double limit = std::min(a->x1, b->x1);
    if (apart(limit)) return limit;
    auto lo = std::lower_bound(events.begin(), events.end(), from) - events.begin();
    auto hi = std::lower_bound(events.begin(), events.end(), limit) - events.begin();
    while (hi - lo > 1) {
      const auto middle = lo + (hi - lo) / 2;
      (apart(events[std::size_t(middle)]) ? lo : hi) = middle;
    }
    return events[std::size_t(lo)];
  };
  // The places of closed pieces, taken again by new ones: the pieces stay as few as are open at
  // once, and close together in memory.
  std::vector<std::size_t> freed;
  auto make = [&](const SweepEdge* lower, const SweepEdge* upper, double x0, bool openAtEnd) {
    const Piece piece{lower, upper, x0, openAtEnd, true, visits};
    std::size_t id = pieces.size();
    if (freed.empty()) {
      pieces.push_back(piece);
    } else {
      id = freed.back();
      freed.pop_back();
      pieces[id] = piece;
    }
    lower->openPiece = id;
    return id;
  };
  // The open piece `lower` is the lower edge of, if any.
  auto openPieceOf = [&](const SweepEdge* lower) {
    const std::size_t id = lower->openPiece;
    return id != kNoPiece && pieces[id].open && pieces[id].lower == lower ? id : kNoPiece;
  };
  auto close = [&](std::size_t id) {
    Piece& piece = pieces[id];
    piece.open = false;
    freed.push_back(id);
    out.add({piece.x0, lastCur, piece.lower->heightAt(piece.x0), piece.upper->heightAt(piece.x0),
             piece.lower->heightAt(lastCur), piece.upper->heightAt(lastCur)});
  };

  // What changed since the last interval, when it is only a block of an even count of ended
  // edges leaving, or of new edges coming in between two strictly ordered neighbours: the pairs
  // around the block are taken again (those before it and after it stay as they were); false,
  // with nothing done, for anything else.
  struct Planned {
    std::size_t piece;  // the open piece going on, or kNoPiece for a new one
    bool openAtEnd;
  };
  std::vector<Planned> plan;
  std::vector<std::size_t> window;
  auto quickStep = [&](double prev, double cur, std::size_t endedNow) {
    const std::size_t n = active.size();
    const double middle = 0.5 * (prev + cur);
    std::size_t gone = n, goneCount = 0;  // the block of ended edges
    if (endedNow != 0) {
      if (endedNow % 2 != 0 || !fresh.empty()) return false;
      for (std::size_t k = 0; k < n; ++k) {
        if (endOf[k] > prev) continue;
        if (goneCount == 0)
          gone = k;
        else if (gone + goneCount != k)
          return false;
        ++goneCount;
      }
      if (goneCount != endedNow) return false;
    }
    // The neighbours apart up to cur, but for those beside the ended block: the lowest of the
    // bounds, a loop without branches.
    double lowest = std::numeric_limits<double>::infinity();
    const std::size_t beforeGone = gone > 0 ? std::min(gone - 1, n - 1) : 0;
    for (std::size_t k = 0; k < beforeGone; ++k) lowest = bound[k] < lowest ? bound[k] : lowest;
    for (std::size_t k = gone + goneCount; k + 1 < n; ++k)
      lowest = bound[k] < lowest ? bound[k] : lowest;
    if (!(lowest >= cur)) return false;
    if (goneCount == 0 && fresh.empty()) return true;
    // The new list: the old one with [start, start + removed) taken out and `added` edges of
    // `ordered` put in at start.
    std::size_t start = gone, added = 0;
    const std::size_t removed = goneCount;
    if (goneCount != 0) {
      if (gone > 0 && gone + goneCount < n &&
          !(boundOf(active[gone - 1], active[gone + goneCount], prev) >= cur))
        return false;
    } else {
      // New edges, in the order the sweep's stable insertion gives them, all between the same
      // two neighbours.
      added = fresh.size();
      if (added % 2 != 0) return false;
      heights.resize(added);
      ordered.resize(added);
      for (std::size_t i = 0; i < added; ++i) {
        const SweepEdge* edge = fresh[i];
        const double height = edge->lineAt(middle);
        std::size_t j = i;
        for (; j > 0 && height < heights[j - 1]; --j) {
          heights[j] = heights[j - 1];
          ordered[j] = ordered[j - 1];
        }
        heights[j] = height;
        ordered[j] = edge;
      }
      start = std::size_t(std::upper_bound(active.begin(), active.end(), heights[0],
                                           [middle](double height, const SweepEdge* edge) {
                                             return height < edge->lineAt(middle);
                                           }) -
                          active.begin());
      if (start < n && !(heights[added - 1] < active[start]->lineAt(middle))) return false;
    }
    const std::size_t newCount = n - removed + added;
    const std::size_t lo = start & ~std::size_t(1);
    const std::size_t hi = std::min(newCount, (start + added + 1) & ~std::size_t(1));
    const std::size_t oldHi = hi - added + removed;
    auto edgeAt = [&](std::size_t i) {
      if (i < start) return active[i];
      if (i < start + added) return ordered[i - start];
      return active[i - added + removed];
    };
    // The pairs of the window as the sweep would take them; each must give a piece.
    plan.clear();
    for (std::size_t i = lo; i + 1 < hi; i += 2) {
      const SweepEdge* lower = edgeAt(i);
      const SweepEdge* upper = edgeAt(i + 1);
      const double l1 = lower->lineAt(cur), u1 = upper->lineAt(cur);
      const std::size_t id = openPieceOf(lower);
      if (id != kNoPiece && pieces[id].upper == upper) {
        if (!pieces[id].openAtEnd && !(l1 < u1)) return false;
        plan.push_back({id, l1 < u1});
        continue;
      }
      if (!(lower->lineAt(prev) < upper->lineAt(prev) || l1 < u1)) return false;
      plan.push_back({kNoPiece, l1 < u1});
    }
    window.clear();
    for (std::size_t i = 0; i < plan.size(); ++i) {
      std::size_t id = plan[i].piece;
      if (id == kNoPiece) {
        id = make(edgeAt(lo + 2 * i), edgeAt(lo + 2 * i + 1), prev, plan[i].openAtEnd);
      } else {
        pieces[id].openAtEnd = plan[i].openAtEnd;
        pieces[id].takenOn = visits;
      }
      window.push_back(id);
    }
    for (std::size_t i = lo / 2; i < oldHi / 2; ++i)
      if (pieces[open[i]].takenOn != visits) close(open[i]);
    open.erase(open.begin() + std::ptrdiff_t(lo / 2), open.begin() + std::ptrdiff_t(oldHi / 2));
    open.insert(open.begin() + std::ptrdiff_t(lo / 2), window.begin(), window.end());
    const auto from = std::ptrdiff_t(start);
    if (removed != 0) {
      const auto to = from + std::ptrdiff_t(removed);
      active.erase(active.begin() + from, active.begin() + to);
      endOf.erase(endOf.begin() + from, endOf.begin() + to);
      bound.erase(bound.begin() + from, bound.begin() + to);
    } else {
      active.insert(active.begin() + from, ordered.begin(), ordered.end());
      endOf.insert(endOf.begin() + from, added, 0.0);
      bound.insert(bound.begin() + from, added, kNoBound);
      for (std::size_t i = 0; i < added; ++i) endOf[start + i] = ordered[i]->x1;
      fresh.clear();
    }
    for (std::size_t k = lo > 0 ? lo - 1 : 0; k < hi && k + 1 < newCount; ++k)
      bound[k] = boundOf(active[k], active[k + 1], prev);
    if (newCount > 0) bound[newCount - 1] = kNoBound;
    return true;
  };

  // The interval as the sweep takes it: every edge ordered again and every pair looked at.
  auto fullStep = [&](double prev, double cur, bool contiguous) {
    active.insert(active.end(), fresh.begin(), fresh.end());
    fresh.clear();
    const double middle = 0.5 * (prev + cur);
    heights.resize(active.size());
    std::size_t kept = 0;
    for (const SweepEdge* edge : active) {
      if (edge->x1 <= prev) continue;
      const double height = edge->lineAt(middle);
      // Heights are numbers here: a stable insertion, as the sweep's.
      std::size_t j = kept;
      if (kept > 0 && height < heights[kept - 1]) {
        j = openPlaceAfterEqual(active, heights, kept, height);
      }
      active[j] = edge;
      heights[j] = height;
      ++kept;
    }
    active.resize(kept);
    still.clear();
    for (std::size_t i = 0; i + 1 < kept; i += 2) {
      const SweepEdge* lower = active[i];
      const SweepEdge* upper = active[i + 1];
      const double l1 = lower->lineAt(cur), u1 = upper->lineAt(cur);
      const std::size_t id = openPieceOf(lower);
      if (contiguous && id != kNoPiece && pieces[id].upper == upper) {
        Piece& piece = pieces[id];
        if (!piece.openAtEnd && !(l1 < u1)) continue;
        piece.openAtEnd = l1 < u1;
        piece.takenOn = visits;
        still.push_back(id);
        continue;
      }
      const double l0 = lower->lineAt(prev), u0 = upper->lineAt(prev);
      if (!(l0 < u0 || l1 < u1)) continue;
      still.push_back(make(lower, upper, prev, l1 < u1));
    }
    for (std::size_t id : open)
      if (pieces[id].takenOn != visits) close(id);
    open.swap(still);
    aligned = false;
    if (untilTry > 0) {
      --untilTry;
      return;
    }
    aligned = open.size() == kept / 2;
    endOf.resize(kept);
    bound.resize(kept);
    for (std::size_t k = 0; k < kept; ++k) {
      endOf[k] = active[k]->x1;
      bound[k] = k + 1 < kept ? boundOf(active[k], active[k + 1], prev) : kNoBound;
    }
  };

  std::size_t nextEdge = 0, ended = 0, left = 0;
  for (std::size_t e = 0; e + 1 < events.size() && !out.over; ++e) {
    const double prev = events[e], cur = events[e + 1];
    while (nextEdge < edges.size() && edges[nextEdge].x0 <= prev)
      fresh.push_back(&edges[nextEdge++]);
    while (ended < ends.size() && ends[ended] <= prev) ++ended;
    if (!(cur - prev > tolerance.length)) continue;
    ++visits;
    const bool contiguous = visited && lastCur == prev;
    const std::size_t before = active.size() + fresh.size();
    bool quick = false;
    if (contiguous && aligned) {
      quick = quickStep(prev, cur, ended - left);
      backoff = quick ? 0 : std::min<std::size_t>(2 * backoff + 1, 64);
      untilTry = backoff;
    }
    if (!quick) fullStep(prev, cur, contiguous);
    left += before - active.size() - fresh.size();
    visited = true;
    lastCur = cur;
  }
  for (std::size_t id : open) close(id);
}

}  // namespace

bool odHatchFillStrokes(const std::vector<OdGeHatchSegment>& segments,
                        const std::vector<std::uint32_t>& flags, OdGeHatchStrokes& positions,
                        int hatchStyle, const OdGeHatchTolerance& tolerance,
                        std::vector<OdGeHatchSegment>& strokes, std::size_t maxStrokes) {
  strokes.clear();
  std::vector<SweepEdge> edges = sweepEdges(segments, flags, tolerance, 0);
  const bool plain = plainCrossings(edges, hatchStyle);
  bool within = true;
  sweep(
      edges,
      [&](double prev, double cur) { return within && positions.firstAtOrAfter(prev) < cur; },
      [&](double prev, double cur, const std::vector<const SweepEdge*>& active) {
        forEachInsidePair(active, hatchStyle, true, plain,
                          [&](const SweepEdge* low, const SweepEdge* up) {
                            for (double x = positions.firstAtOrAfter(prev); within && x < cur;
                                 x = positions.next(x)) {
                              const double lower = low->heightAt(x), upper = up->heightAt(x);
                              if (!(lower < upper && upper - lower > tolerance.length)) continue;
                              if (strokes.size() >= maxStrokes) {
                                within = false;
                                return;
                              }
                              strokes.push_back({{x, lower}, {x, upper}});
                            }
                          });
      });
  return within;
}

bool odHatchFillTrapezoids(const std::vector<OdGeHatchSegment>& segments,
                           const std::vector<std::uint32_t>& flags, int hatchStyle,
                           const OdGeHatchTolerance& tolerance,
                           std::vector<OdGeHatchTrapezoid>& pieces, bool mergeAlongEdges) {
  pieces.clear();
  FillPieceSink out{pieces, OdMemoryClaim()};
  // Past the budget the pieces so far go: a part of the fill would look like a whole one.
  const auto finished = [&] {
    if (!out.over) return true;
    pieces.clear();
    pieces.shrink_to_fit();
    return false;
  };
  const std::uint32_t passOver = kHatchLoopNotClosed | (hatchStyle == 0 ? kHatchLoopShadow : 0u);
  std::vector<SweepEdge> edges = sweepEdges(segments, flags, tolerance, passOver);
  const bool plain = plainCrossings(edges, hatchStyle);
  if (mergeAlongEdges && plain && edges.size() >= kManyEdges && tameEdges(edges)) {
    fillPlainMerged(edges, tolerance, out);
    return finished();
  }
  if (!mergeAlongEdges) {
    sweep(
        edges, [&](double prev, double cur) { return !out.over && cur - prev > tolerance.length; },
        [&](double prev, double cur, const std::vector<const SweepEdge*>& active) {
          forEachInsidePair(active, hatchStyle, false, plain,
                            [&](const SweepEdge* lower, const SweepEdge* upper) {
                              const double l0 = lower->lineAt(prev), u0 = upper->lineAt(prev);
                              const double l1 = lower->lineAt(cur), u1 = upper->lineAt(cur);
                              if (l0 < u0 || l1 < u1) out.add({prev, cur, l0, u0, l1, u1});
                            });
        });
    return finished();
  }
  // A piece between the same two edges goes on from one interval to the next: the edges are
  // straight, so the longer piece covers exactly what the short ones did. Nested loops, whose
  // intervals each cross all the loops around them, so give pieces in proportion to the
  // loops, not to their square.
  struct Open {
    const SweepEdge* lower;
    const SweepEdge* upper;
    double x0, x1;   // from where, and up to where it reaches so far
    bool openAtEnd;  // wider than nothing at x1
  };
  // The pieces open after the last interval and those going on past this one: kept at their
  // largest size, with a count of those in use, so that an interval writes its pieces in place.
  std::vector<Open> open, still;
  std::size_t openCount = 0;
  auto close = [&out](const Open& piece) {
    out.add({piece.x0, piece.x1, piece.lower->heightAt(piece.x0), piece.upper->heightAt(piece.x0),
             piece.lower->heightAt(piece.x1), piece.upper->heightAt(piece.x1)});
  };
  std::size_t visits = 0;  // intervals visited, counted from 1
  sweep(
      edges, [&](double prev, double cur) { return !out.over && cur - prev > tolerance.length; },
      [&](double prev, double cur, const std::vector<const SweepEdge*>& active) {
        ++visits;
        // An edge is the lower side of one pair at most.
        if (still.size() < active.size()) still.resize(active.size());
        std::size_t stillCount = 0;
        forEachInsidePair(
            active, hatchStyle, false, plain,
            [&](const SweepEdge* lower, const SweepEdge* upper) __attribute__((always_inline)) {
              const double l1 = lower->lineAt(cur), u1 = upper->lineAt(cur);
              const std::size_t at = lower->openPiece;
              if (lower->openVisit + 1 == visits && open[at].upper == upper &&
                  open[at].x1 == prev) {
                // The piece's heights at prev are those it ended with: an interval
                // where it has none at either end is left out, as a piece of its own
                // would be.
                if (!open[at].openAtEnd && !(l1 < u1)) return;
                still[stillCount] = open[at];
                still[stillCount].x1 = cur;
                still[stillCount].openAtEnd = l1 < u1;
                open[at].lower = nullptr;  // taken on
              } else {
                const double l0 = lower->lineAt(prev), u0 = upper->lineAt(prev);
                if (!(l0 < u0 || l1 < u1)) return;
                still[stillCount] = {lower, upper, prev, cur, l1 < u1};
              }
              lower->openPiece = stillCount++;
              lower->openVisit = visits;
            });
        // What did not go on ends where it reached.
        for (std::size_t i = 0; i < openCount; ++i)
          if (open[i].lower) close(open[i]);
        open.swap(still);
        openCount = stillCount;
      });
  for (std::size_t i = 0; i < openCount; ++i) close(open[i]);
  return finished();
}

OdResult odComputeHatchLineStrokes(const OdHatchPattern& lines,
                                   const std::vector<OdGeHatchSegment>& segments,
                                   const std::vector<std::uint32_t>& flags,
                                   const OdGeHatchTolerance& tolerance, int hatchStyle,
                                   double densityLimit, OdGeHatchDashTaker& taker) {
  std::vector<OdGeHatchSegment> upright(segments.size());
  std::vector<OdGeHatchSegment> strokes;
  for (const OdHatchPatternLine& line : lines) {
    const double rot = std::numbers::pi / 2 - line.angle;
    const double c = std::cos(rot), s = std::sin(rot);
    const OdGePoint2d base = rotated({line.baseX, line.baseY}, c, s);
    OdGePoint2d offset = rotated({line.offsetX, line.offsetY}, c, s);
    if (!(std::fabs(offset.x) > 1e-10)) continue;  // lines along their own offset: nothing to draw
    if (offset.x < 0) offset = offset * -1.0;
    const double dx = offset.x, dy = offset.y;

    double dashSum = 0.0;
    int drawn = 0;
    for (double d : line.dashes) {
      dashSum += std::fabs(d);
      if (d >= 0) ++drawn;
    }
    const bool dashed = !line.dashes.empty() && dashSum > tolerance.length;
    // A list of gaps alone draws nothing however long the walk along it would be.
    if (dashed && drawn == 0) continue;

    // The box starts at the first point: a fixed start, such as +-1e10, would stretch the box
    // of a boundary lying wholly beyond it back to that start (the lines counted over that span
    // make a hatch far from the origin too dense). An empty boundary keeps the empty box below.
    double xmin = 1e10, ymin = 1e10, xmax = -1e10, ymax = -1e10;
    bool first = true;
    for (size_t i = 0; i < segments.size(); ++i) {
      upright[i] = {rotated(segments[i].start, c, s), rotated(segments[i].end, c, s)};
      for (const OdGePoint2d& p : {upright[i].start, upright[i].end}) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return eInvalidInput;
        if (first) xmin = xmax = p.x, ymin = ymax = p.y, first = false;
        xmin = std::min(xmin, p.x), xmax = std::max(xmax, p.x);
        ymin = std::min(ymin, p.y), ymax = std::max(ymax, p.y);
      }
    }
    if (!std::isfinite(dx + dy + base.x + base.y + dashSum)) return eInvalidInput;
    // Counted before anything is allocated: a hatch too fine for its area is refused, not drawn
    // until memory runs out. Every pass through the dash list counts, drawn or not.
    const double lineCount = std::ceil((xmax - xmin) / dx);
    const double dashesPerLine = dashed ? std::ceil((ymax - ymin) / dashSum) * drawn : 1.0;
    if (lineCount * dashesPerLine * 0.5 > densityLimit) return eHatchTooDense;

    OdGeEqualStepHatchStrokes positions(std::fmod(base.x, dx), dx);
    // Lines that cross many nested loops are cut into many pieces each, which the count of
    // lines above cannot see: the pieces themselves are bounded too.
    const double pieceLimit = std::min(2.0 * densityLimit, 1e15);
    if (!odHatchFillStrokes(upright, flags, positions, hatchStyle, tolerance, strokes,
                            std::size_t(std::max(pieceLimit, 0.0))))
      return eHatchTooDense;

    // Strokes on the box's left or right side are dropped. Rotating the boundary leaves its
    // points off by rounding that grows with their distance from the origin (1e-8 at 1e8), so
    // the test allows that much more: a side lying on a line far off is dropped as near by.
    const double reach =
        std::max({std::fabs(xmin), std::fabs(xmax), std::fabs(ymin), std::fabs(ymax)});
    const double onSide = 1e-10 + 8 * std::numeric_limits<double>::epsilon() * reach;
    auto hand = [&](double x, double y0, double y1) {
      return taker.addDash(rotated({x, y0}, c, -s), rotated({x, y1}, c, -s));
    };
    for (const OdGeHatchSegment& stroke : strokes) {
      const double x = stroke.start.x, y0 = stroke.start.y, y1 = stroke.end.y;
      if (std::fabs(x - xmin) <= onSide || std::fabs(x - xmax) <= onSide) continue;
      if (!dashed) {
        if (!hand(x, y0, y1)) return eExtendedError;
        continue;
      }
      const double k = std::floor((x - base.x) / dx + 0.5);
      double at = k * dy + base.y;
      at -= std::ceil((at - y0) / dashSum) * dashSum;
      while (at < y1) {
        for (double d : line.dashes) {
          if (d >= 0) {
            if (d > tolerance.length) {
              const double from = std::max(at, y0), to = std::min(at + d, y1);
              if (to - from > tolerance.point && !hand(x, from, to)) return eExtendedError;
            } else if (at >= y0 && at <= y1 && !hand(x, at, at)) {
              return eExtendedError;
            }
          }
          at += std::fabs(d);
        }
      }
    }
  }
  return eOk;
}
