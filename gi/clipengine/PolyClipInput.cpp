// Preparing paths for the sweep: duplicate and spike removal, edge ends, and the cutting of
// each path into bounds that rise monotonically from its local minima.
#include <algorithm>
#include <cmath>
#include "gi/clipengine/PolyClipImpl.h"

namespace ExClip {

namespace {

// Beyond this magnitude products of coordinates lose every digit the tolerance tests need;
// such input cannot come from a sane drawing and is refused rather than swept.
constexpr double kLargestCoordinate = 1e150;

// NaN and infinity fail here too. At the limit a product of two coordinates is about 1e300, still
// within the range of a double.
bool usable(const PolyPoint& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) &&
         std::fabs(p.x) <= kLargestCoordinate && std::fabs(p.y) <= kLargestCoordinate &&
         std::fabs(p.z) <= kLargestCoordinate;
}

// The removed edge keeps its own links, so a caller can still step on from it. It also stays in
// the array, which is why the ring may be shorter than the list's count.
void unlink(Edge* e) {
  e->previous->next = e->next;
  e->next->previous = e->previous;
}

}  // namespace

PolyClip::Impl::Impl(unsigned options)
    : keepCollinear((options & kKeepCollinear) != 0),
      autoTolerance((options & kAutoTolerance) != 0),
      reverseOrientation((options & kReverseOrientation) != 0),
      simpleOutput((options & kSimpleOutput) != 0) {}

// Tells a vertex that lies on the way from p1 to p3 from the tip of a spike, for points already
// known to be collinear. With x values 0, 2, 3 both comparisons are true and p2 is between; with
// 0, 5, 3 they differ and it is not. The y axis decides when p1 and p3 share their x, and
// coinciding points never count as between.
bool PolyClip::Impl::between(const PolyPoint& p1, const PolyPoint& p2, const PolyPoint& p3) const {
  if (pointsEqual(p1, p3) || pointsEqual(p1, p2) || pointsEqual(p3, p2)) return false;
  if (equal(p1.x, p3.x)) return (p2.y > p1.y) == (p2.y < p3.y);
  return (p2.x > p1.x) == (p2.x < p3.x);
}

// The bottom is the end with the larger y, so deltaY is never positive and an edge rises towards
// smaller y. From (0, 0) to (4, 8) the bottom is (4, 8), the deltas are -4 and -8, and the slope
// dx/dy is 0.5. On equal y the edge's own start becomes the bottom.
void PolyClip::Impl::setEdgeEnds(Edge* e) const {
  if (e->current.y >= e->next->current.y) {
    e->bottom = e->current;
    e->top = e->next->current;
  } else {
    e->top = e->current;
    e->bottom = e->next->current;
  }
  e->deltaX = e->top.x - e->bottom.x;
  e->deltaY = e->top.y - e->bottom.y;
  e->slope = std::fabs(e->deltaY) <= tol.linear ? kHorizontalSlope : e->deltaX / e->deltaY;
}

// Only x and z change places; the two y values are equal within the tolerance and stay put.
void PolyClip::Impl::reverseHorizontal(Edge* e) const {
  std::swap(e->top.x, e->bottom.x);
  std::swap(e->top.z, e->bottom.z);
}

// Works on a local edge list that is handed to paths.edgeLists only at the very end. Minima are
// recorded earlier and point into that list, so each refusal after that point has to take them
// back out.
bool PolyClip::Impl::addPath(std::span<const PolyPoint> path, PolyPathRole role, bool closed) {
  if (!closed && role == PolyPathRole::kClip) raiseClipError("Open paths must be a subject.");
  if (path.empty()) return false;
  for (const PolyPoint& p : path)
    if (!usable(p)) return false;

  // Index of the last point kept. A square given with its first corner repeated at the end has
  // five points; the closing repeat is dropped and last becomes 3.
  std::size_t last = path.size() - 1;
  if (closed)
    while (last > 0 && pointsEqual(path[last], path[0])) --last;
  while (last > 0 && pointsEqual(path[last], path[last - 1])) --last;
  if ((closed && last < 2) || (!closed && last < 1)) return false;

  auto list = std::make_unique<PolyClipEdgeList>();
  list->role = role;
  list->count = last + 1;
  // Allocated once at its final size: the links, the minima and the index arithmetic in
  // boundsDisjoint() all rely on edges staying in this one array.
  list->edges = std::make_unique<Edge[]>(list->count);
  Edge* edges = list->edges.get();
  for (std::size_t i = 0; i <= last; ++i) {
    Edge& e = edges[i];
    // Open paths are linked into a ring as well; their closing edge is marked kSkip further down.
    e.next = &edges[i == last ? 0 : i + 1];
    e.previous = &edges[i == 0 ? last : i - 1];
    e.current = path[i];
    e.contourIndex = kUnassigned;
    e.role = role;
    if (autoTolerance) {
      const double m = std::max(std::fabs(path[i].y), std::fabs(path[i].x));
      if (m > largestMagnitude) {
        largestMagnitude = m;
        updateTolerances(tol, m, 10.0, toleranceSetting);
      }
    }
  }

  // Remove duplicate points and, for closed paths, collinear points and spikes.
  Edge* start = edges;
  Edge* e = start;
  Edge* stop = e;
  // Each removal moves stop to the current edge, so the loop ends only after a full round in which
  // nothing was removed. Removing a vertex can make its neighbours coincide or line up, and one
  // pass would miss that.
  for (;;) {
    // The last and first points of an open path may coincide; that pair is left alone.
    if (pointsEqual(e->current, e->next->current) && (closed || e->next != start)) {
      if (e == e->next) break;
      if (e == start) start = e->next;
      unlink(e);
      e = e->next;
      stop = e;
      continue;
    }
    if (e->previous == e->next) break;
    // With keepCollinear only spikes go. For x values 0, 5, 3 on one line the vertex at 5 is not
    // between its neighbours and is removed, while 0, 2, 3 stays whole.
    if (closed && pointsCollinear(e->previous->current, e->current, e->next->current) &&
        (!keepCollinear || !between(e->previous->current, e->current, e->next->current))) {
      if (e == start) start = e->next;
      unlink(e);
      // Step back, because the previous vertex has just got a new neighbour and must be tested
      // again.
      e = e->previous;
      stop = e;
      continue;
    }
    e = e->next;
    if (e == stop || (!closed && e->next == start)) break;
  }
  if ((closed && e->previous == e->next) || (!closed && e == e->next)) return false;
  if (!closed) {
    hasOpenPaths = true;
    // The edge from the last point back to the first only closes the ring; kSkip keeps it out of
    // the bounds.
    start->previous->contourIndex = kSkip;
  }

  std::size_t ringSize = 0;
  bool flat = true;
  e = start;
  do {
    setEdgeEnds(e);
    if (!equal(e->current.y, start->current.y)) flat = false;
    e = e->next;
    ++ringSize;
  } while (e != start);

  // Every walk below stays within a few rounds of the ring; more means tolerance tests that
  // contradict each other, and the path is refused.
  const std::size_t budget = 4 * ringSize + 8;

  // Without any height there is no minimum to find. A closed path then encloses nothing, and an
  // open one becomes a single right bound made of its horizontals.
  if (flat) {
    if (closed) return false;
    e->previous->contourIndex = kSkip;
    if (e->previous->bottom.x < e->previous->top.x) reverseHorizontal(e->previous);
    PolyClipMinimum m;
    m.y = e->bottom.y;
    m.rightBound = e;
    e->side = kSideRight;
    // A zero windDelta marks an edge of an open path; the output code recognises open contours by
    // it.
    e->windDelta = 0;
    std::size_t steps = 0;
    while (e->next->contourIndex != kSkip) {
      if (++steps > budget) return false;
      e->nextInBound = e->next;
      if (e->bottom.x != e->previous->top.x) reverseHorizontal(e);
      e = e->next;
    }
    paths.minima.push_back(m);
    if (!boundsDisjoint(edges, list->count, paths.minima.size() - 1)) {
      paths.minima.pop_back();
      return false;
    }
    paths.edgeLists.push_back(std::move(list));
    return true;
  }

  const std::size_t minimaBefore = paths.minima.size();
  try {
    Edge* firstMinimum = nullptr;
    // When both ends of an open path coincide, the closing edge has no length, so the search
    // starts one edge further on.
    if (pointsEqual(e->previous->bottom, e->previous->top)) e = e->next;
    std::size_t rounds = 0;
    for (;;) {
      if (++rounds > budget) raiseClipError("Bounds processing error.");
      e = findNextMinimum(e, budget);
      // The search follows the ring, so meeting the first minimum again means all have been
      // handled.
      if (e == firstMinimum) break;
      if (!firstMinimum) firstMinimum = e;
      PolyClipMinimum m;
      m.y = e->bottom.y;
      bool leftForward;
      // Both edges rise from the same vertex, and the smaller dx/dy lies to the right. From (0,
      // 10), an edge to (5, 0) has slope -0.5 and one to (-5, 0) has 0.5, so the first is the
      // right bound. leftForward records which of the two bounds is walked along the next links.
      if (e->slope < e->previous->slope) {
        m.leftBound = e->previous;
        m.rightBound = e;
        leftForward = false;
      } else {
        m.leftBound = e;
        m.rightBound = e->previous;
        leftForward = true;
      }
      m.leftBound->side = kSideLeft;
      m.rightBound->side = kSideRight;
      // The sign follows the direction of the path: -1 when it comes down the left bound and goes
      // up the right one, 1 the other way round. The right bound gets the opposite value.
      if (!closed)
        m.leftBound->windDelta = 0;
      else
        m.leftBound->windDelta = m.leftBound->next == m.rightBound ? -1 : 1;
      m.rightBound->windDelta = -m.leftBound->windDelta;
      // processBound() returns the first edge beyond the bound. If that is the skip edge, a second
      // call steps across it and may record a minimum for what lies behind.
      Edge* e1 = processBound(m.leftBound, leftForward, budget);
      if (e1->contourIndex == kSkip) e1 = processBound(e1, leftForward, budget);
      Edge* e2 = processBound(m.rightBound, !leftForward, budget);
      if (e2->contourIndex == kSkip) e2 = processBound(e2, !leftForward, budget);
      // A bound that begins with the skip edge does not exist, so the minimum keeps one side only.
      // Users of a minimum must allow for a null bound.
      if (m.leftBound->contourIndex == kSkip)
        m.leftBound = nullptr;
      else if (m.rightBound->contourIndex == kSkip)
        m.rightBound = nullptr;
      paths.minima.push_back(m);
      // Go on from the end of the bound that was walked forward, since findNextMinimum() also
      // moves forward.
      e = leftForward ? e1 : e2;
    }
  } catch (const OdError&) {
    paths.minima.resize(minimaBefore);
    return false;
  }
  if (!boundsDisjoint(edges, list->count, minimaBefore)) {
    paths.minima.resize(minimaBefore);
    return false;
  }
  paths.edgeLists.push_back(std::move(list));
  return true;
}

// Every edge may belong to one bound only. Contradictory tolerance tests on a nearly flat
// path can make two minima share edges, which would put an edge into the active list twice;
// such a path is refused.
bool PolyClip::Impl::boundsDisjoint(Edge* edges, std::size_t count,
                                    std::size_t firstMinimum) const {
  std::vector<unsigned char> used(count, 0);
  for (std::size_t m = firstMinimum; m < paths.minima.size(); ++m) {
    for (Edge* e : {paths.minima[m].leftBound, paths.minima[m].rightBound}) {
      for (std::size_t steps = 0; e; e = e->nextInBound, ++steps) {
        // An edge in front of the array gives a negative difference, which becomes a huge unsigned
        // index and is caught by the same range test.
        const auto index = static_cast<std::size_t>(e - edges);
        if (index >= count || used[index] || steps > count) return false;
        used[index] = 1;
      }
    }
  }
  return true;
}

// Returns the edge whose start is a minimum, the edge before it being the other one that rises
// from there. The first loop passes everything else: edges whose bottom differs from that of their
// predecessor, and edges that run downwards.
Edge* PolyClip::Impl::findNextMinimum(Edge* e, std::size_t budget) const {
  std::size_t steps = 0;
  auto step = [&] {
    if (++steps > budget) raiseClipError("Bounds processing error.");
  };
  for (;;) {
    while (!pointsEqual(e->bottom, e->previous->bottom) || pointsEqual(e->current, e->top)) {
      step();
      e = e->next;
    }
    if (!isHorizontal(e) && !isHorizontal(e->previous)) return e;
    // For a flat minimum, go back to the first horizontal, remember it in e2, then go forward to
    // the first sloped edge.
    while (isHorizontal(e->previous)) {
      step();
      e = e->previous;
    }
    Edge* e2 = e;
    while (isHorizontal(e)) {
      step();
      e = e->next;
    }
    // The edge after the horizontals starts at its top here, so it descends: a shelf in the
    // outline, not a minimum.
    if (equal(e->top.y, e->previous->bottom.y)) continue;
    // The minimum is put at the left end of the flat run, so its horizontals fall to the right
    // bound. With the run going from x = 0 to x = 4, 4 > 0 returns e2, the first horizontal.
    return e->bottom.x > e2->previous->bottom.x ? e2 : e;
  }
}

// Chains the edges from a minimum up to the local maximum through nextInBound and returns the
// first edge that no longer belongs. forward tells whether the bound follows the next or the
// previous links of the ring.
Edge* PolyClip::Impl::processBound(Edge* e, bool forward, std::size_t budget) {
  std::size_t steps = 0;
  auto step = [&] {
    if (++steps > budget) raiseClipError("Bounds processing error.");
  };
  Edge* result = e;
  if (e->contourIndex == kSkip) {
    // Edges beyond the skip edge of an open path form a bound of their own.
    if (forward) {
      while (equal(e->top.y, e->next->bottom.y)) step(), e = e->next;
      while (e != result && isHorizontal(e)) step(), e = e->previous;
    } else {
      while (equal(e->top.y, e->previous->bottom.y)) step(), e = e->previous;
      while (e != result && isHorizontal(e)) step(), e = e->next;
    }
    // Nothing rises beyond the skip edge, so there is no extra bound to record.
    if (e == result) return forward ? e->next : e->previous;
    Edge* n = forward ? result->next : result->previous;
    PolyClipMinimum m;
    m.y = n->bottom.y;
    // Only a right bound exists here; the left one is not set. The recursive call chains its edges
    // before the minimum is stored.
    m.rightBound = n;
    n->windDelta = 0;
    result = processBound(n, forward, budget);
    paths.minima.push_back(m);
    return result;
  }

  // The bottom of a first horizontal must be the end it shares with the edge on the other side of
  // the minimum, so that the bound starts at the common vertex.
  if (isHorizontal(e)) {
    // Consecutive horizontals at a minimum may head left before going right.
    Edge* s = forward ? e->previous : e->next;
    if (s->contourIndex != kSkip) {
      if (isHorizontal(s)) {
        if (!equal(s->bottom.x, e->bottom.x) && !equal(s->top.x, e->bottom.x)) reverseHorizontal(e);
      } else if (!equal(s->bottom.x, e->bottom.x)) {
        reverseHorizontal(e);
      }
    }
  }

  Edge* first = e;
  if (forward) {
    // Climb while the next edge starts at the height where this one ends; a horizontal counts as
    // continuing.
    while (equal(result->top.y, result->next->bottom.y) && result->next->contourIndex != kSkip)
      step(), result = result->next;
    if (isHorizontal(result) && result->next->contourIndex != kSkip) {
      // A horizontal at the top of a bound belongs to it only when the edge before attaches
      // to the horizontal's left end.
      Edge* h = result;
      while (isHorizontal(h->previous)) step(), h = h->previous;
      // The backward branch uses the opposite test and gives way on equality, so a top horizontal
      // goes to one of its two bounds and never to both. With the run from x = 2 to x = 6, the
      // forward bound keeps it (2 > 6 is false) and the backward bound gives it up (6 > 2).
      if (h->previous->top.x > result->next->top.x &&
          !equal(h->previous->top.x, result->next->top.x))
        result = h->previous;
    }
    while (e != result) {
      step();
      e->nextInBound = e->next;
      // Each horizontal is turned so that its bottom.x continues from the top of the edge before
      // it; the first one was settled above.
      if (isHorizontal(e) && e != first && !equal(e->bottom.x, e->previous->top.x))
        reverseHorizontal(e);
      e = e->next;
    }
    // The last edge gets no nextInBound, but may still have to be turned.
    if (isHorizontal(e) && e != first && !equal(e->bottom.x, e->previous->top.x))
      reverseHorizontal(e);
    return result->next;
  }
  while (equal(result->top.y, result->previous->bottom.y) &&
         result->previous->contourIndex != kSkip)
    step(), result = result->previous;
  if (isHorizontal(result) && result->previous->contourIndex != kSkip) {
    Edge* h = result;
    while (isHorizontal(h->next)) step(), h = h->next;
    if (equal(h->next->top.x, result->previous->top.x) || h->next->top.x > result->previous->top.x)
      result = h->next;
  }
  while (e != result) {
    step();
    e->nextInBound = e->previous;
    if (isHorizontal(e) && e != first && !equal(e->bottom.x, e->next->top.x)) reverseHorizontal(e);
    e = e->previous;
  }
  if (isHorizontal(e) && e != first && !equal(e->bottom.x, e->next->top.x)) reverseHorizontal(e);
  return result->previous;
}

void PolyClip::Impl::clear() {
  paths.minima.clear();
  paths.edgeLists.clear();
  currentMinimum = 0;
  // Tolerances are left alone, but the next path added under autoTolerance computes them afresh
  // from its own size.
  largestMagnitude = 0.0;
  hasOpenPaths = false;
}

void PolyClip::Impl::removePathsOfType(PolyPathRole role) {
  // Minima go first: the test reads the role through edges that the lists own, and those edges die
  // with their list.
  auto& minima = paths.minima;
  minima.erase(std::remove_if(minima.begin(), minima.end(),
                              [role](const PolyClipMinimum& m) {
                                return (m.leftBound && m.leftBound->role == role) ||
                                       (m.rightBound && m.rightBound->role == role);
                              }),
               minima.end());
  auto& lists = paths.edgeLists;
  lists.erase(
      std::remove_if(lists.begin(), lists.end(), [role](const auto& l) { return l->role == role; }),
      lists.end());
  currentMinimum = 0;
}

// Puts the prepared paths back into their state before a sweep, which is what lets them be
// executed repeatedly. Sorting by falling y is needed because addPath() and restoreState() simply
// append.
void PolyClip::Impl::reset() {
  currentMinimum = 0;
  // Any deterministic order of equal y does; a stable sort keeps the order of addition.
  std::stable_sort(paths.minima.begin(), paths.minima.end(),
                   [](const PolyClipMinimum& a, const PolyClipMinimum& b) { return a.y > b.y; });
  for (PolyClipMinimum& m : paths.minima) {
    for (Edge* b : {m.leftBound, m.rightBound}) {
      if (!b) continue;
      // From here on current is the position of the sweep on the edge, no longer the vertex of the
      // path it held in addPath().
      b->current = b->bottom;
      b->side = b == m.leftBound ? kSideLeft : kSideRight;
      b->contourIndex = kUnassigned;
    }
  }
  // A failed execution may have left edges linked; every sweep starts from clean lists.
  for (const auto& list : paths.edgeLists) {
    for (std::size_t i = 0; i < list->count; ++i) {
      Edge& e = list->edges[i];
      e.nextActive = e.previousActive = e.nextSorted = e.previousSorted = nullptr;
    }
  }
  scanbeam = {};
  activeEdges = nullptr;
  sortedEdges = nullptr;
  // Each minimum starts a scanbeam; minima of equal y put the same value in several times.
  for (const PolyClipMinimum& m : paths.minima) scanbeam.push(m.y);
}

}  // namespace ExClip
