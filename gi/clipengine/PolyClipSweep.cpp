// The sweep: local minima enter the active edge list, winding counts decide which edges
// contribute, crossings are handled bottom-most first in each scanbeam, and maxima close or
// merge output contours.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include "gi/clipengine/PolyClipImpl.h"

namespace ExClip {

namespace {

// The ends may come in either order. The strict tests mean ranges that only touch do not overlap:
// 0 to 5 against 5 to 9 fails on 5 < 5, so no join is made for a shared end alone.
bool spansOverlap(double a1, double a2, double b1, double b2) {
  if (a1 > a2) std::swap(a1, a2);
  if (b1 > b2) std::swap(b1, b2);
  return a1 < b2 && b1 < a2;
}

// Maps a winding count so that 1 means the outermost filled level under the given rule. A count of
// -2 becomes 2 under kNegative and for the default rules, but stays -2 under kPositive, where
// zeroOrOne then rejects it.
int effectiveCount(int count, PolyFillRule rule) {
  switch (rule) {
    case PolyFillRule::kPositive:
      return count;
    case PolyFillRule::kNegative:
      return -count;
    default:
      return std::abs(count);
  }
}

bool zeroOrOne(int w) { return w == 0 || w == 1; }

}  // namespace

// Takes the next sweep position and drops the queued values within 1e-10 of it, so vertices at
// almost the same y share one scanbeam. The queue must not be empty: runSweep tests for that
// before each later call, and its first call relies on the queue having been filled for a
// non-empty set of minima.
double PolyClip::Impl::popScanbeam() {
  const double y = scanbeam.top();
  scanbeam.pop();
  while (!scanbeam.empty() && std::fabs(scanbeam.top() - y) <= 1e-10) scanbeam.pop();
  return y;
}

// Runs one whole clip and turns any exception from the sweep or the post-processing into a false
// result. Having no minima counts as success with nothing swept.
bool PolyClip::Impl::executeSweep() {
  bool ok = false;
  try {
    reset();
    if (paths.minima.empty()) {
      ok = true;
    } else {
      runSweep();
      postProcess();
      ok = true;
    }
  } catch (...) {
    // An inconsistent sweep (or exhausted memory) is a failed execution, not a crash.
    ok = false;
  }
  // These lists hold pointers to edges and output points of this run, so they are emptied on the
  // failure path as well as on success.
  joins.clear();
  ghostJoins.clear();
  intersections.clear();
  return ok;
}

void PolyClip::Impl::runSweep() {
  double botY = popScanbeam();
  // Each scanbeam pops at least one value and every pushed value is a vertex y, so the loop
  // ends; the budget is a second line of defence against contradictory tolerance tests.
  std::size_t edgeCount = 0;
  for (const auto& l : paths.edgeLists) edgeCount += l->count;
  // The allowance grows with the input: 4 edges give 8 * 4 + 64 = 96 passes, and the 97th raises
  // the error.
  std::size_t budget = 8 * edgeCount + 64;
  for (;;) {
    if (budget-- == 0) raiseClipError("Sweep did not converge.");
    // The order inside a pass matters. Minima at botY must be active before their horizontals are
    // walked, and insertMinima reads the ghost joins of the previous scanbeam, so those are
    // cleared only after it returns.
    insertMinima(botY);
    ghostJoins.clear();
    processHorizontals(false);
    if (scanbeam.empty()) break;
    const double topY = popScanbeam();
    // Crossings inside the scanbeam are settled before the edges are advanced to topY, so that the
    // active list is already in its left-to-right order at topY when maxima look for their
    // partners.
    if (!processIntersections(topY)) raiseClipError("Intersections processing error.");
    processEdgesAtTop(topY);
    botY = topY;
    if (scanbeam.empty() && currentMinimum >= paths.minima.size()) break;
  }
}

// Activates the bounds of each minimum lying at botY. The loop stops at the first minimum with
// another y, so it depends on the minima being ordered the way the sweep runs; one out of order
// would hold back those after it.
void PolyClip::Impl::insertMinima(double botY) {
  while (currentMinimum < paths.minima.size() && equal(paths.minima[currentMinimum].y, botY)) {
    const PolyClipMinimum m = paths.minima[currentMinimum++];
    Edge* lb = m.leftBound;
    Edge* rb = m.rightBound;
    OutPt* op = nullptr;
    // A minimum can have a single bound. That bound enters alone and, if it contributes, begins
    // with one output point instead of a left and right pair; a minimum with neither bound is
    // skipped.
    if (!lb) {
      if (!rb) continue;
      insertActive(rb, nullptr);
      windingCounts(rb);
      if (contributing(rb)) op = addOutputPoint(rb, rb->bottom);
    } else if (!rb) {
      insertActive(lb, nullptr);
      windingCounts(lb);
      if (contributing(lb)) op = addOutputPoint(lb, lb->bottom);
      scanbeam.push(lb->top.y);
    } else {
      insertActive(lb, nullptr);
      // The search for the place of rb starts at lb, so rb always lands somewhere to the right of
      // lb.
      insertActive(rb, lb);
      windingCounts(lb);
      // The right bound takes over the counts of the left one as if the two were neighbours. If
      // other edges lie between them, the intersectEdges calls at the end of this loop body
      // correct the counts.
      rb->windCount = lb->windCount;
      rb->windCount2 = lb->windCount2;
      if (contributing(lb)) op = addLocalMinimumContour(lb, rb, lb->bottom);
      scanbeam.push(lb->top.y);
    }
    // A horizontal bound ends at the y where it starts, so it needs no new scanbeam; it is queued
    // for processHorizontals instead. Other bounds announce the y of their top.
    if (rb) {
      if (isHorizontal(rb))
        addToSortedFront(rb);
      else
        scanbeam.push(rb->top.y);
    }
    if (!lb || !rb) continue;

    if (op && isHorizontal(rb) && !ghostJoins.empty() && rb->windDelta != 0) {
      // A horizontal right bound may continue a horizontal output edge of the last scanbeam.
      const std::vector<PolyClipJoin> ghosts = ghostJoins;
      for (const PolyClipJoin& g : ghosts)
        if (spansOverlap(g.first->point.x, g.offset.x, rb->bottom.x, rb->top.x))
          addJoin(g.first, op, g.offset);
    }
    // If the edge just left of the new minimum passes through the same point with the same slope
    // and both produce output, their borders run along each other, and a join is recorded for
    // later merging.
    Edge* p = lb->previousActive;
    if (op && lb->contourIndex >= 0 && p && p->current.x == lb->bottom.x && p->contourIndex >= 0 &&
        slopesEqual(p, lb) && lb->windDelta != 0 && p->windDelta != 0)
      addJoin(op, addOutputPoint(p, lb->bottom), lb->top);
    if (lb->nextActive != rb) {
      Edge* q = rb->previousActive;
      if (op && rb->contourIndex >= 0 && q && q->contourIndex >= 0 && slopesEqual(q, rb) &&
          rb->windDelta != 0 && q->windDelta != 0)
        addJoin(op, addOutputPoint(q, rb->bottom), rb->top);
      // Edges that were inserted between the two bounds start at the same place, so rb is treated
      // as crossing each of them here. The list order is already right, hence no swapActive.
      // Reaching the end without meeting rb means the order is broken.
      Edge* e = lb->nextActive;
      while (e && e != rb) {
        intersectEdges(rb, e, lb->current);
        e = e->nextActive;
      }
      if (!e) raiseClipError("Active edge order error.");
    }
  }
}

// Tells whether e belongs to the left of a. With equal current x, the two are compared at the top
// of whichever edge ends first in the sweep, the other being evaluated at that same y. A full tie
// gives false, so the newcomer e2 in insertActive goes after its equals.
bool PolyClip::Impl::insertsBefore(const Edge* a, const Edge* e) const {
  if (equal(e->current.x, a->current.x)) {
    if (e->top.y > a->top.y) return e->top.x < edgeXAtY(a, e->top.y);
    return a->top.x > edgeXAtY(e, a->top.y);
  }
  return e->current.x < a->current.x;
}

void PolyClip::Impl::insertActive(Edge* e, Edge* start) {
  // An edge entering twice (a bound shared by two minima of a contradictory path) would make
  // the list a cycle.
  if (e->nextActive || e->previousActive || e == activeEdges)
    raiseClipError("Active edge order error.");
  if (!activeEdges) {
    e->previousActive = e->nextActive = nullptr;
    activeEdges = e;
    return;
  }
  // Only a call without a start edge may place e at the head; with a start edge the search runs to
  // the right of it.
  if (!start && insertsBefore(activeEdges, e)) {
    e->previousActive = nullptr;
    e->nextActive = activeEdges;
    activeEdges->previousActive = e;
    activeEdges = e;
    return;
  }
  if (!start) start = activeEdges;
  while (start->nextActive && !insertsBefore(start->nextActive, e)) start = start->nextActive;
  e->nextActive = start->nextActive;
  if (start->nextActive) start->nextActive->previousActive = e;
  e->previousActive = start;
  start->nextActive = e;
}

// Sets both counts of a newly inserted edge from the edges to its left. windCount refers to its
// own role and windCount2 to the other. For closed edges under non-zero filling, windCount is the
// count on the side further from zero: deltas 1, 1, -1, -1 from left to right give 1, 2, 2, 1, so
// only the outer two pass contributing.
void PolyClip::Impl::windingCounts(Edge* e) {
  // The nearest closed edge of the same role on the left is enough, because its own counts already
  // sum up everything before it.
  Edge* p = e->previousActive;
  while (p && (p->role != e->role || p->windDelta == 0)) p = p->previousActive;
  Edge* q;
  if (!p) {
    e->windCount = e->windDelta == 0 ? 1 : e->windDelta;
    e->windCount2 = 0;
    q = activeEdges;
  } else if (e->windDelta == 0 && operation != PolyClipOperation::kUnion) {
    e->windCount = 1;
    e->windCount2 = p->windCount2;
    q = p->nextActive;
  } else if (ownRule(e) == PolyFillRule::kEvenOdd) {
    // An open edge is inside or outside by the parity of closed edges of its role to the left. The
    // flag starts as true because p itself has been crossed: with p alone, windCount is 0 and the
    // edge does not contribute.
    if (e->windDelta == 0) {
      bool inside = true;
      for (Edge* b = p->previousActive; b; b = b->previousActive)
        if (b->role == p->role && b->windDelta != 0) inside = !inside;
      e->windCount = inside ? 0 : 1;
    } else {
      e->windCount = e->windDelta;
    }
    e->windCount2 = p->windCount2;
    q = p->nextActive;
  } else {
    // A negative product means that the area to the right of p is nearer zero than p's count. With
    // p at count 1 and delta -1, that area is outside, so e starts afresh from its own delta.
    if (p->windCount * p->windDelta < 0) {
      if (std::abs(p->windCount) > 1)
        e->windCount = p->windDelta * e->windDelta < 0 ? p->windCount : p->windCount + e->windDelta;
      else
        e->windCount = e->windDelta == 0 ? 1 : e->windDelta;
    } else if (e->windDelta == 0) {
      e->windCount = p->windCount < 0 ? p->windCount - 1 : p->windCount + 1;
    } else if (p->windDelta * e->windDelta < 0) {
      // Opposite directions mean e closes the area p opened, so both border the same level and
      // share one count.
      e->windCount = p->windCount;
    } else {
      e->windCount = p->windCount + e->windDelta;
    }
    e->windCount2 = p->windCount2;
    q = p->nextActive;
  }
  // Only edges between p and e remain to be added, and the closed ones among them are all of the
  // other role, since p was the nearest of this role. Open edges change nothing, having a delta of
  // 0.
  if (otherRule(e) == PolyFillRule::kEvenOdd) {
    for (; q && q != e; q = q->nextActive)
      if (q->windDelta != 0) e->windCount2 = e->windCount2 == 0 ? 1 : 0;
  } else {
    for (; q && q != e; q = q->nextActive) e->windCount2 += q->windDelta;
  }
}

// Decides whether an edge lies on the border of the result. First its own count must mark the edge
// of a filled area, then its position relative to the other role must suit the operation. Both
// counts must be set before the call.
bool PolyClip::Impl::contributing(const Edge* e) const {
  switch (ownRule(e)) {
    case PolyFillRule::kEvenOdd:
      // Under even-odd filling every closed edge is a border of its own role, so only open edges
      // can be rejected here.
      if (e->windDelta == 0 && e->windCount != 1) return false;
      break;
    case PolyFillRule::kNonZero:
      if (std::abs(e->windCount) != 1) return false;
      break;
    case PolyFillRule::kPositive:
      if (e->windCount != 1) return false;
      break;
    case PolyFillRule::kNegative:
      if (e->windCount != -1) return false;
      break;
  }
  const int w2 = e->windCount2;
  const PolyFillRule other = otherRule(e);
  auto inside = [&] {
    if (other == PolyFillRule::kPositive) return w2 > 0;
    if (other == PolyFillRule::kNegative) return w2 < 0;
    return w2 != 0;
  };
  auto outside = [&] {
    if (other == PolyFillRule::kPositive) return w2 <= 0;
    if (other == PolyFillRule::kNegative) return w2 >= 0;
    return w2 == 0;
  };
  switch (operation) {
    case PolyClipOperation::kIntersection:
      return inside();
    case PolyClipOperation::kUnion:
      return outside();
    case PolyClipOperation::kDifference:
      // A difference is bordered by subject edges outside the clip area and by clip edges inside
      // it. For the latter, windCount2 counts the subject.
      return e->role == PolyPathRole::kSubject ? outside() : inside();
    case PolyClipOperation::kXor:
      return e->windDelta == 0 ? outside() : true;
  }
  return false;
}

// Replaces an edge by the next one of its bound, in the same place in the active list and with the
// same side, counts and contour, so output continues without a break. The old edge leaves the
// list, and callers must go on with the returned pointer.
Edge* PolyClip::Impl::updateEdgeIntoActive(Edge* e) {
  if (!e->nextInBound) raiseClipError("updateEdgeIntoAEL invalid call.");
  Edge* n = e->nextInBound;
  if (n->nextActive || n->previousActive || n == activeEdges)
    raiseClipError("Active edge order error.");
  Edge* p = e->previousActive;
  Edge* x = e->nextActive;
  n->contourIndex = e->contourIndex;
  if (p)
    p->nextActive = n;
  else
    activeEdges = n;
  if (x) x->previousActive = n;
  n->side = e->side;
  n->windDelta = e->windDelta;
  n->windCount = e->windCount;
  n->windCount2 = e->windCount2;
  n->current = n->bottom;
  n->previousActive = p;
  n->nextActive = x;
  e->previousActive = e->nextActive = nullptr;
  // A horizontal successor gets no scanbeam, so the caller has to process it at once or queue it
  // with addToSortedFront.
  if (!isHorizontal(n)) scanbeam.push(n->top.y);
  return n;
}

void PolyClip::Impl::processHorizontals(bool atTop) {
  while (sortedEdges) {
    Edge* h = sortedEdges;
    removeFromSorted(h);
    processHorizontal(h, atTop);
  }
}

// Walks a horizontal edge, and the horizontals that follow it in the same bound, across the active
// edges it passes over. Each one passed is treated as a crossing. The walk ends at the partner of
// a maximum, or by moving to the next edge of the bound, or by removing the edge.
void PolyClip::Impl::processHorizontal(Edge* h, bool atTop) {
  bool leftToRight;
  double left, right;
  auto direction = [&] {
    leftToRight = h->bottom.x < h->top.x;
    left = leftToRight ? h->bottom.x : h->top.x;
    right = leftToRight ? h->top.x : h->bottom.x;
  };
  direction();
  // The partner is looked up only when the bound ends with this run of horizontals; otherwise the
  // last one leads on to an edge that rises.
  Edge* last = h;
  while (last->nextInBound && isHorizontal(last->nextInBound)) last = last->nextInBound;
  Edge* maxPair = last->nextInBound ? nullptr : maximaPair(last);

  for (;;) {
    const bool isLast = h == last;
    Edge* e = leftToRight ? h->nextActive : h->previousActive;
    while (e) {
      // At the end of an intermediate horizontal, an edge that the next edge of the bound
      // will not cross stops the walk.
      if (equal(e->current.x, h->top.x) && h->nextInBound && e->slope < h->nextInBound->slope)
        break;
      // The neighbour is read before swapActive moves h, since h's links are different afterwards.
      Edge* eNext = leftToRight ? e->nextActive : e->previousActive;
      const bool inRange =
          leftToRight ? e->current.x <= right + tol.linear : e->current.x >= left - tol.linear;
      if (!inRange) break;
      // The pair may be closed only on the last horizontal of the run, because an earlier one can
      // pass the partner's x before the run reaches its end.
      if (e == maxPair && isLast) {
        if (h->contourIndex >= 0) {
          OutPt* op1 = addOutputPoint(h, h->top);
          // The horizontals still queued lie at this same y, so any of them that produces output
          // and overlaps this one may share a border with it. The ghost join added next keeps the
          // segment for minima that start at this y.
          for (Edge* s = sortedEdges; s; s = s->nextSorted)
            if (s->contourIndex >= 0 && spansOverlap(h->bottom.x, h->top.x, s->bottom.x, s->top.x))
              addJoin(addOutputPoint(s, s->bottom), op1, s->top);
          addGhostJoin(op1, h->bottom);
          addLocalMaximumContour(h, maxPair, h->top);
        }
        deleteFromActive(h);
        deleteFromActive(maxPair);
        return;
      }
      const PolyPoint pt{e->current.x, h->current.y, 0.0};
      // intersectEdges expects as its first argument the edge that will be on the right after the
      // crossing. That is h when moving right and e when moving left.
      if (leftToRight)
        intersectEdges(h, e, pt);
      else
        intersectEdges(e, h, pt);
      swapActive(h, e);
      e = eNext;
    }
    if (!h->nextInBound || !isHorizontal(h->nextInBound)) break;
    // The next horizontal takes over h's place in the list, so the walk goes on from there, though
    // its direction may be reversed and has to be worked out again.
    h = updateEdgeIntoActive(h);
    if (h->contourIndex >= 0) addOutputPoint(h, h->bottom);
    direction();
  }

  // The bound rises from here. If h produces output, its end point is written and the new edge is
  // checked against its neighbours for a shared border; otherwise the edge is simply advanced.
  if (h->nextInBound) {
    if (h->contourIndex < 0) {
      updateEdgeIntoActive(h);
      return;
    }
    OutPt* op1 = addOutputPoint(h, h->top);
    if (atTop) addGhostJoin(op1, h->bottom);
    h = updateEdgeIntoActive(h);
    if (h->windDelta == 0) return;
    auto joinable = [&](const Edge* n) {
      return n && pointsEqual(n->current, h->bottom) && n->windDelta != 0 && n->contourIndex >= 0 &&
             n->top.y < n->current.y && slopesEqual(h, n);
    };
    if (joinable(h->previousActive))
      addJoin(op1, addOutputPoint(h->previousActive, h->bottom), h->top);
    else if (joinable(h->nextActive))
      addJoin(op1, addOutputPoint(h->nextActive, h->bottom), h->top);
    return;
  }
  // The bound ends here without its partner having been met, so the last point is written if there
  // is output and the edge is dropped.
  if (h->contourIndex >= 0) addOutputPoint(h, h->top);
  deleteFromActive(h);
}

// Finds the edge that ends at the same top as e and also ends its bound there. Null means that e
// finishes alone: no such neighbour in the path, a kSkip edge, or a partner that is not in the
// active list. A horizontal partner is returned even when not yet active.
Edge* PolyClip::Impl::maximaPair(const Edge* e) const {
  Edge* r = nullptr;
  if (pointsEqual(e->next->top, e->top) && !e->next->nextInBound)
    r = e->next;
  else if (pointsEqual(e->previous->top, e->top) && !e->previous->nextInBound)
    r = e->previous;
  if (r && (r->contourIndex == kSkip ||
            (!r->nextActive && !r->previousActive && r != activeEdges && !isHorizontal(r))))
    return nullptr;
  return r;
}

// Handles the crossings between the current scanbeam's bottom and topY. Edges are exchanged in the
// active list as each crossing is applied, so the records must be in an order where each pair is
// adjacent when its turn comes. A single crossing needs no reordering.
bool PolyClip::Impl::processIntersections(double topY) {
  if (!activeEdges) return true;
  try {
    buildIntersections(topY);
    if (intersections.empty()) return true;
    if (intersections.size() > 1 && !fixIntersectionOrder()) {
      // The records of a failed reordering go back at once, as on the error path.
      intersections.clear();
      sortedEdges = nullptr;
      return false;
    }
    for (PolyClipIntersection& r : intersections) {
      intersectEdges(r.e1, r.e2, r.point);
      swapActive(r.e1, r.e2);
    }
  } catch (...) {
    sortedEdges = nullptr;
    intersections.clear();
    raiseClipError("Intersections processing error.");
  }
  intersections.clear();
  sortedEdges = nullptr;
  return true;
}

// Copies the active order into the sorted links. The same links serve as the queue of horizontals,
// so that queue must be empty by now, which processHorizontals ensures just before. Later, only
// edges fresh in the active list are queued, since the copied links are not cleared from the
// others.
void PolyClip::Impl::copyActiveToSorted() {
  sortedEdges = activeEdges;
  for (Edge* e = activeEdges; e; e = e->nextActive) {
    e->previousSorted = e->previousActive;
    e->nextSorted = e->nextActive;
  }
}

// Bubble-sorts the edges by their x at topY, and each exchange of neighbours is one crossing.
// Edges arriving at x 5, 3, 1 yield the pairs 5-3, 5-1 and 3-1. The strict comparison means that
// edges merely meeting at topY do not cross.
void PolyClip::Impl::buildIntersections(double topY) {
  copyActiveToSorted();
  for (Edge* e = activeEdges; e; e = e->nextActive) e->current.x = edgeXAtY(e, topY);
  bool modified;
  do {
    modified = false;
    Edge* e = sortedEdges;
    while (e->nextSorted) {
      Edge* n = e->nextSorted;
      if (n->current.x < e->current.x) {
        intersections.push_back({e, n, intersectionPoint(e, n)});
        swapSorted(e, n);
        modified = true;
      } else {
        e = n;
      }
    }
    if (!e->previousSorted) break;
    // Each pass carries the greatest x to the end, so that edge is final and is cut off before the
    // next pass.
    e->previousSorted->nextSorted = nullptr;
  } while (modified);
  sortedEdges = nullptr;
}

// Orders the crossings from the greatest y down, then replays them on a fresh copy of the active
// order. Where the next pair is not adjacent, the first later pair that is adjacent is moved
// forward. Returns false if there is none.
bool PolyClip::Impl::fixIntersectionOrder() {
  copyActiveToSorted();
  std::stable_sort(intersections.begin(), intersections.end(),
                   [](const PolyClipIntersection& a, const PolyClipIntersection& b) {
                     return a.point.y > b.point.y;
                   });
  auto adjacent = [](const PolyClipIntersection& r) {
    return r.e1->nextSorted == r.e2 || r.e1->previousSorted == r.e2;
  };
  for (std::size_t i = 0; i < intersections.size(); ++i) {
    if (!adjacent(intersections[i])) {
      std::size_t j = i + 1;
      while (j < intersections.size() && !adjacent(intersections[j])) ++j;
      if (j == intersections.size()) return false;
      std::swap(intersections[i], intersections[j]);
    }
    swapSorted(intersections[i].e1, intersections[i].e2);
  }
  return true;
}

// Edges are taken as x = slope * y + b. From (0,10) to (10,0) the slope is -1 and b is 10; from
// (10,10) to (0,0) they are 1 and 0. Then y = (0 - 10) / (-1 - 1) = 5 and x = 5.
PolyPoint PolyClip::Impl::intersectionPoint(const Edge* e1, const Edge* e2) const {
  const double lin = tol.linear;
  PolyPoint ip;
  if (std::fabs(e1->slope - e2->slope) <= lin) {
    // current.x already holds the value at topY when buildIntersections calls this, while
    // current.y is still the bottom of the scanbeam, so x has to be computed again for that y.
    ip.y = e1->current.y;
    ip.x = edgeXAtY(e1, ip.y);
    return ip;
  }
  if (std::fabs(e1->deltaX) <= lin) {
    ip.x = e1->bottom.x;
    ip.y = std::fabs(e2->deltaY) <= lin
               ? e2->bottom.y
               : e2->bottom.y - e2->bottom.x / e2->slope + ip.x / e2->slope;
  } else if (std::fabs(e2->deltaX) <= lin) {
    ip.x = e2->bottom.x;
    ip.y = std::fabs(e1->deltaY) <= lin
               ? e1->bottom.y
               : e1->bottom.y - e1->bottom.x / e1->slope + ip.x / e1->slope;
  } else {
    const double b1 = e1->bottom.x - e1->bottom.y * e1->slope;
    const double b2 = e2->bottom.x - e2->bottom.y * e2->slope;
    ip.y = (b2 - b1) / (e1->slope - e2->slope);
    ip.x =
        std::fabs(e1->slope) < std::fabs(e2->slope) ? e1->slope * ip.y + b1 : e2->slope * ip.y + b2;
  }
  // Rounding can put the crossing past the end of an edge or below the scanbeam. It is pulled back
  // to the nearer top here and to current.y below, taking x from the steeper edge, where an error
  // in y shifts x the least.
  if (ip.y < e1->top.y || ip.y < e2->top.y) {
    ip.y = std::max(e1->top.y, e2->top.y);
    ip.x = std::fabs(e1->slope) < std::fabs(e2->slope) ? edgeXAtY(e1, ip.y) : edgeXAtY(e2, ip.y);
  }
  if (ip.y > e1->current.y) {
    ip.y = e1->current.y;
    ip.x = std::fabs(e2->slope) < std::fabs(e1->slope) ? edgeXAtY(e2, ip.y) : edgeXAtY(e1, ip.y);
  }
  if (!std::isfinite(ip.x) || !std::isfinite(ip.y)) {
    // Nearly parallel edges of extreme slopes: the crossing is where they meet the sweep.
    ip.y = e1->current.y;
    ip.x = edgeXAtY(e1, ip.y);
    if (!std::isfinite(ip.x)) ip.x = e1->current.x;
  }
  return ip;
}

// Gives the crossing a z from a subject edge, or from e1 when both are subjects; with two clip
// edges pt is left as it came. Between the ends, z follows the distance from the bottom: a quarter
// of the way from z 10 to z 20 gives 12.5.
void PolyClip::Impl::setIntersectionPointData(PolyPoint& pt, const Edge* e1, const Edge* e2) const {
  if (e1->role == PolyPathRole::kClip && e2->role == PolyPathRole::kClip) return;
  const Edge* s = e1->role == PolyPathRole::kSubject ? e1 : e2;
  if (pointsEqual(pt, s->bottom)) {
    pt.z = s->bottom.z;
  } else if (pointsEqual(pt, s->top)) {
    pt.z = s->top.z;
  } else {
    const double dx = s->top.x - s->bottom.x, dy = s->top.y - s->bottom.y;
    const double px = pt.x - s->bottom.x, py = pt.y - s->bottom.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0.0 ? std::sqrt((px * px + py * py) / len2) : 0.0;
    if (!(t <= 1.0)) t = 1.0;  // also for a NaN
    pt.z = s->bottom.z + t * (s->top.z - s->bottom.z);
  }
}

// Updates counts and output where two edges cross, but leaves the list order to the caller. The
// first edge must be the one on the right after the crossing: the signs in the count updates below
// depend on it, so swapped arguments would corrupt the counts.
void PolyClip::Impl::intersectEdges(Edge* e1, Edge* e2, PolyPoint pt) {
  const bool c1 = e1->contourIndex >= 0;
  const bool c2 = e2->contourIndex >= 0;
  setIntersectionPointData(pt, e1, e2);

  if (e1->windDelta == 0 || e2->windDelta == 0) {
    // An open path meets something: it only gains or loses its output at the crossing.
    if (e1->windDelta == 0 && e2->windDelta == 0) return;
    if (e1->role == e2->role && e1->windDelta != e2->windDelta &&
        operation == PolyClipOperation::kUnion) {
      if (e1->windDelta == 0) {
        if (c2) {
          addOutputPoint(e1, pt);
          if (c1) e1->contourIndex = kUnassigned;
        }
      } else if (c1) {
        addOutputPoint(e2, pt);
        if (c2) e2->contourIndex = kUnassigned;
      }
    } else if (e1->role != e2->role) {
      // An open edge changes state only at a real border of the other role, that is, a count of 1
      // or -1. For a union that border must also lie outside the open path's own role.
      if (e1->windDelta == 0 && std::abs(e2->windCount) == 1 &&
          (operation != PolyClipOperation::kUnion || e2->windCount2 == 0)) {
        addOutputPoint(e1, pt);
        if (c1) e1->contourIndex = kUnassigned;
      } else if (e2->windDelta == 0 && std::abs(e1->windCount) == 1 &&
                 (operation != PolyClipOperation::kUnion || e1->windCount2 == 0)) {
        addOutputPoint(e2, pt);
        if (c2) e2->contourIndex = kUnassigned;
      }
    }
    return;
  }

  if (e1->role == e2->role) {
    if (ownRule(e1) == PolyFillRule::kEvenOdd) {
      std::swap(e1->windCount, e2->windCount);
    } else {
      // A closed edge's count never rests at zero; it flips sign instead. With windCount 1 and a
      // crossing delta of -1, the sum is 0, so the count becomes -1.
      if (e1->windCount + e2->windDelta == 0)
        e1->windCount = -e1->windCount;
      else
        e1->windCount += e2->windDelta;
      if (e2->windCount - e1->windDelta == 0)
        e2->windCount = -e2->windCount;
      else
        e2->windCount -= e1->windDelta;
    }
  } else {
    if (ownRule(e2) != PolyFillRule::kEvenOdd)
      e1->windCount2 += e2->windDelta;
    else
      e1->windCount2 = e1->windCount2 == 0 ? 1 : 0;
    if (ownRule(e1) != PolyFillRule::kEvenOdd)
      e2->windCount2 -= e1->windDelta;
    else
      e2->windCount2 = e2->windCount2 == 0 ? 1 : 0;
  }

  const int w1 = effectiveCount(e1->windCount, ownRule(e1));
  const int w2 = effectiveCount(e2->windCount, ownRule(e2));
  auto swapSidesAndContours = [&] {
    std::swap(e1->side, e2->side);
    std::swap(e1->contourIndex, e2->contourIndex);
  };

  // Both edges carry output. The contours end or merge here if either edge stops being a border,
  // or if the roles differ in anything but an exclusive or. Otherwise both pass through the point
  // and trade sides and contours.
  if (c1 && c2) {
    if (!zeroOrOne(w1) || !zeroOrOne(w2) ||
        (e1->role != e2->role && operation != PolyClipOperation::kXor)) {
      addLocalMaximumContour(e1, e2, pt);
    } else {
      addOutputPoint(e1, pt);
      addOutputPoint(e2, pt);
      swapSidesAndContours();
    }
  } else if (c1) {
    // The output changes over to the other edge, which continues the border beyond the crossing.
    // It does so only if that edge lies at a count of 0 or 1.
    if (zeroOrOne(w2)) {
      addOutputPoint(e1, pt);
      swapSidesAndContours();
    }
  } else if (c2) {
    if (zeroOrOne(w1)) {
      addOutputPoint(e2, pt);
      swapSidesAndContours();
    }
  } else if (zeroOrOne(w1) && zeroOrOne(w2)) {
    const int w1b = effectiveCount(e1->windCount2, otherRule(e1));
    const int w2b = effectiveCount(e2->windCount2, otherRule(e2));
    if (e1->role != e2->role) {
      addLocalMinimumContour(e1, e2, pt);
    } else if (w1 != 1 || w2 != 1) {
      std::swap(e1->side, e2->side);
    } else {
      // Two edges of one role, both borders and neither producing output: whether a new contour
      // opens here depends on the other role. A union, for example, needs both to lie outside it.
      bool start = false;
      switch (operation) {
        case PolyClipOperation::kIntersection:
          start = w1b > 0 && w2b > 0;
          break;
        case PolyClipOperation::kUnion:
          start = w1b <= 0 && w2b <= 0;
          break;
        case PolyClipOperation::kDifference:
          start = (e1->role == PolyPathRole::kClip && w1b > 0 && w2b > 0) ||
                  (e1->role == PolyPathRole::kSubject && w1b <= 0 && w2b <= 0);
          break;
        case PolyClipOperation::kXor:
          start = true;
          break;
      }
      if (start) addLocalMinimumContour(e1, e2, pt);
    }
  }
}

// Brings the active edges to topY in three steps: maxima are closed and other edges advanced, then
// horizontals are walked, and finally bounds with a vertex here move on to their next edge.
void PolyClip::Impl::processEdgesAtTop(double topY) {
  Edge* e = activeEdges;
  while (e) {
    bool atMaximum = equal(e->top.y, topY) && !e->nextInBound;
    if (atMaximum) {
      // A maximum whose partner is horizontal is left for processHorizontal, which removes both
      // edges when the walk reaches the partner.
      const Edge* m = maximaPair(e);
      atMaximum = !m || !isHorizontal(m);
    }
    if (atMaximum) {
      // doMaximum removes e and perhaps further edges, so the loop resumes from the left
      // neighbour, or from the new head if there was none.
      Edge* p = e->previousActive;
      doMaximum(e);
      e = p ? p->nextActive : activeEdges;
      continue;
    }
    if (equal(e->top.y, topY) && e->nextInBound && isHorizontal(e->nextInBound)) {
      e = updateEdgeIntoActive(e);
      if (e->contourIndex >= 0) addOutputPoint(e, e->bottom);
      addToSortedFront(e);
    } else {
      e->current.x = edgeXAtY(e, topY);
      e->current.y = topY;
    }
    // For simple output, contours that touch at this y each get a point there and a join, so that
    // they can be separated or merged at it later.
    if (simpleOutput) {
      Edge* p = e->previousActive;
      if (e->contourIndex >= 0 && e->windDelta != 0 && p && p->contourIndex >= 0 &&
          p->windDelta != 0 && equal(p->current.x, e->current.x)) {
        PolyPoint pt = e->current;
        setIntersectionPointData(pt, p, e);
        OutPt* op = addOutputPoint(p, pt);
        OutPt* op2 = addOutputPoint(e, pt);
        addJoin(op, op2, pt);
      }
    }
    e = e->nextActive;
  }

  processHorizontals(true);

  for (e = activeEdges; e; e = e->nextActive) {
    if (!equal(e->top.y, topY) || !e->nextInBound) continue;
    OutPt* op = e->contourIndex >= 0 ? addOutputPoint(e, e->top) : nullptr;
    e = updateEdgeIntoActive(e);
    auto joinable = [&](const Edge* n) {
      return n && pointsEqual(n->current, e->bottom) && n->contourIndex >= 0 &&
             n->current.y > n->top.y && slopesEqual(e, n) && e->windDelta != 0 && n->windDelta != 0;
    };
    if (!op) continue;
    if (joinable(e->previousActive))
      addJoin(op, addOutputPoint(e->previousActive, e->bottom), e->top);
    else if (joinable(e->nextActive))
      addJoin(op, addOutputPoint(e->nextActive, e->bottom), e->top);
  }
}

// Closes the bound of e at its top. Edges lying between e and its partner are crossed one at a
// time until the two are neighbours. The partner must lie to the right; running off the list is an
// error.
void PolyClip::Impl::doMaximum(Edge* e) {
  Edge* m = maximaPair(e);
  if (!m) {
    if (e->contourIndex >= 0) addOutputPoint(e, e->top);
    deleteFromActive(e);
    return;
  }
  Edge* n = e->nextActive;
  while (n && n != m) {
    intersectEdges(e, n, e->top);
    swapActive(e, n);
    n = e->nextActive;
  }
  if (!n) raiseClipError("Maxima calculation error.");
  if (e->contourIndex == kUnassigned && m->contourIndex == kUnassigned) {
    deleteFromActive(e);
    deleteFromActive(m);
  } else if (e->contourIndex >= 0 && m->contourIndex >= 0) {
    addLocalMaximumContour(e, m, e->top);
    deleteFromActive(e);
    // Closed edges must either both carry output or both lack it by now. Only an open path may
    // differ, and then whichever edge has output gets its last point.
    deleteFromActive(m);
  } else if (e->windDelta == 0) {
    const PolyPoint top = e->top;
    for (Edge* x : {e, m}) {
      if (x->contourIndex >= 0) {
        addOutputPoint(x, top);
        x->contourIndex = kUnassigned;
      }
      deleteFromActive(x);
    }
  } else {
    raiseClipError("Maxima calculation error.");
  }
}

// Queues an edge at the front of the sorted list. An edge already linked is refused, because
// adding it twice would make the list a cycle.
void PolyClip::Impl::addToSortedFront(Edge* e) {
  if (e->nextSorted || e->previousSorted || e == sortedEdges)
    raiseClipError("Horizontal edge order error.");
  e->previousSorted = nullptr;
  e->nextSorted = sortedEdges;
  if (sortedEdges) sortedEdges->previousSorted = e;
  sortedEdges = e;
}

void PolyClip::Impl::removeFromSorted(Edge* e) {
  Edge* p = e->previousSorted;
  Edge* n = e->nextSorted;
  if (!p && !n && e != sortedEdges) return;
  if (p)
    p->nextSorted = n;
  else
    sortedEdges = n;
  if (n) n->previousSorted = p;
  e->nextSorted = e->previousSorted = nullptr;
}

namespace {

// Exchanges two members of a doubly linked list (adjacent or not); `head` follows.
template <Edge* Edge::*Next, Edge* Edge::*Prev>
void swapInList(Edge*& head, Edge* e1, Edge* e2) {
  auto outside = [&](Edge* e) { return !(e->*Next) && !(e->*Prev) && head != e; };
  if (e1 == e2 || outside(e1) || outside(e2)) return;
  // Neighbours need their own handling: the general exchange below would take e1 from e2's
  // previous link and tie e1 to itself.
  if (e1->*Next == e2) {
    Edge* next = e2->*Next;
    if (next) next->*Prev = e1;
    Edge* prev = e1->*Prev;
    if (prev) prev->*Next = e2;
    e2->*Prev = prev;
    e2->*Next = e1;
    e1->*Prev = e2;
    e1->*Next = next;
  } else if (e2->*Next == e1) {
    Edge* next = e1->*Next;
    if (next) next->*Prev = e2;
    Edge* prev = e2->*Prev;
    if (prev) prev->*Next = e1;
    e1->*Prev = prev;
    e1->*Next = e2;
    e2->*Prev = e1;
    e2->*Next = next;
  } else {
    Edge* next = e1->*Next;
    Edge* prev = e1->*Prev;
    e1->*Next = e2->*Next;
    if (e1->*Next) (e1->*Next)->*Prev = e1;
    e1->*Prev = e2->*Prev;
    if (e1->*Prev) (e1->*Prev)->*Next = e1;
    e2->*Next = next;
    if (e2->*Next) (e2->*Next)->*Prev = e2;
    e2->*Prev = prev;
    if (e2->*Prev) (e2->*Prev)->*Next = e2;
  }
  // After the exchange, whichever of the two has no predecessor is the new head; if neither was
  // first, the head stays as it is.
  if (!(e1->*Prev))
    head = e1;
  else if (!(e2->*Prev))
    head = e2;
}

}  // namespace

void PolyClip::Impl::swapActive(Edge* e1, Edge* e2) {
  swapInList<&Edge::nextActive, &Edge::previousActive>(activeEdges, e1, e2);
}

void PolyClip::Impl::swapSorted(Edge* e1, Edge* e2) {
  swapInList<&Edge::nextSorted, &Edge::previousSorted>(sortedEdges, e1, e2);
}

// Does nothing for an edge that is not in the list. Clearing both links matters, because
// insertActive, updateEdgeIntoActive and maximaPair read null links on an edge other than the head
// as not active.
void PolyClip::Impl::deleteFromActive(Edge* e) {
  Edge* p = e->previousActive;
  Edge* n = e->nextActive;
  if (!p && !n && e != activeEdges) return;
  if (p)
    p->nextActive = n;
  else
    activeEdges = n;
  if (n) n->previousActive = p;
  e->nextActive = e->previousActive = nullptr;
}

}  // namespace ExClip
