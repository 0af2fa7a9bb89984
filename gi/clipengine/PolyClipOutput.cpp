// Output contours of the sweep and their finishing: orientation, joining along shared edges,
// clean-up, splitting at touching vertices, and the result tree.
#include <algorithm>
#include <cmath>
#include "gi/clipengine/PolyClipImpl.h"

namespace ExClip {

namespace {

// Used for |dx/dy| of an edge without height, so that a horizontal ranks above practically every
// sloped edge.
constexpr double kSteepSlope = 1e40;

// The links of a join: op1 to op2, and their duplicates op1b and op2b to each other the other
// way round, so that one ring splits in two or two rings become one.
void linkCrossed(OutPt* op1, OutPt* op2, OutPt* op1b, OutPt* op2b, bool reverse) {
  if (reverse) {
    op1->previous = op2;
    op2->next = op1;
    op1b->next = op2b;
    op2b->previous = op1b;
  } else {
    op1->next = op2;
    op2->previous = op1;
    op1b->previous = op2b;
    op2b->next = op1b;
  }
}

}  // namespace

// ---- contour and point records ------------------------------------------------------------

OutPt* PolyClip::Impl::newPoint(int contour, const PolyPoint& pt) {
  // The new point has no neighbours yet; the caller must link it before any ring walk.
  OutPt& p = outputPoints.emplace_back();
  p.contour = contour;
  p.point = pt;
  return &p;
}

Contour* PolyClip::Impl::newContour() {
  contourStore.push_back(std::make_unique<Contour>());
  Contour* c = contourStore.back().get();
  // The number equals the slot until the contour is merged into another one, when it becomes the
  // number of the survivor.
  c->number = static_cast<int>(contours.size());
  contours.push_back(c);
  return c;
}

// Finds the contour a point belongs to now. Merging does not renumber points, so the numbers are
// followed until a contour sits in the slot it names. If contour 5 was merged into 2, a point with
// number 5 leads to record 5, whose number 2 leads to record 2, which stands in its own slot.
Contour* PolyClip::Impl::contourOf(const OutPt* p) const {
  Contour* c = contours.at(static_cast<std::size_t>(p->contour));
  std::size_t steps = 0;
  while (contours.at(static_cast<std::size_t>(c->number)) != c) {
    c = contours.at(static_cast<std::size_t>(c->number));
    if (++steps > contours.size()) raiseClipError("Contour numbering error.");
  }
  return c;
}

// Adds a vertex to the edge's contour, starting a new one if it has none. The ring has two growing
// ends: start is the front, fed by the left edge, and start->previous is the back, fed by the
// right edge.
OutPt* PolyClip::Impl::addOutputPoint(Edge* e, const PolyPoint& pt) {
  if (e->contourIndex < 0) {
    Contour* c = newContour();
    c->isOpen = e->windDelta == 0;
    OutPt* p = newPoint(c->number, pt);
    p->next = p->previous = p;
    c->start = p;
    // Must run while the edge is in the active list, since it looks at the edges to the left of
    // it.
    if (!c->isOpen) setHoleState(e, c);
    e->contourIndex = c->number;
    return p;
  }
  Contour* c = contours.at(static_cast<std::size_t>(e->contourIndex));
  OutPt* op = c->start;
  if (!op) raiseClipError("Contour point error.");
  const bool toFront = e->side == kSideLeft;
  // A point equal to the one at the same end is not repeated; the existing point is returned, so
  // callers can use it for a join either way.
  if (toFront && pointsEqual(pt, op->point)) return op;
  if (!toFront && pointsEqual(pt, op->previous->point)) return op->previous;
  OutPt* n = newPoint(c->number, pt);
  // Front and back meet in the ring, so both cases insert at the same place; only moving start
  // makes the point the new front.
  n->next = op;
  n->previous = op->previous;
  n->previous->next = n;
  op->previous = n;
  if (toFront) c->start = n;
  return n;
}

// Counts the closed contour edges to the left: each flips the hole state, so an odd number makes a
// hole. firstLeft becomes the contour of the nearest one, which can be a sibling and not the
// owner; buildTree() climbs on from there.
void PolyClip::Impl::setHoleState(const Edge* e, Contour* c) {
  for (const Edge* p = e->previousActive; p; p = p->previousActive) {
    if (p->contourIndex < 0 || p->windDelta == 0) continue;
    c->isHole = !c->isHole;
    if (!c->firstLeft) c->firstLeft = contours.at(static_cast<std::size_t>(p->contourIndex));
  }
}

// Starts a contour where two edges rise from one point. The edge with the larger dx/dy lies to the
// left and gets the left side; both edges then carry the same contour number and feed its two
// ends.
OutPt* PolyClip::Impl::addLocalMinimumContour(Edge* e1, Edge* e2, const PolyPoint& pt) {
  OutPt* result;
  Edge* e;
  Edge* p;
  if (isHorizontal(e2) || e1->slope > e2->slope) {
    result = addOutputPoint(e1, pt);
    e2->contourIndex = e1->contourIndex;
    e1->side = kSideLeft;
    e2->side = kSideRight;
    e = e1;
    // The nearest neighbour to the left that is not the partner edge itself.
    p = e->previousActive == e2 ? e2->previousActive : e->previousActive;
  } else {
    result = addOutputPoint(e2, pt);
    e1->contourIndex = e2->contourIndex;
    e1->side = kSideRight;
    e2->side = kSideLeft;
    e = e2;
    p = e->previousActive == e1 ? e1->previousActive : e->previousActive;
  }
  // That neighbour runs along the same line at this height, so the two contours may share an edge.
  // The join is noted with the edge's top as the offset, and worked off after the sweep.
  if (p && p->contourIndex >= 0 && equal(edgeXAtY(p, pt.y), edgeXAtY(e, pt.y)) &&
      slopesEqual(e, p) && e->windDelta != 0 && p->windDelta != 0)
    addJoin(result, addOutputPoint(p, pt), e->top);
  return result;
}

void PolyClip::Impl::addLocalMaximumContour(Edge* e1, Edge* e2, const PolyPoint& pt) {
  addOutputPoint(e1, pt);
  if (e2->windDelta == 0) addOutputPoint(e2, pt);
  // Both ends belong to one ring, which is circular already, so the contour is complete and only
  // the edges let go of it.
  if (e1->contourIndex == e2->contourIndex || e2->contourIndex < 0) {
    e1->contourIndex = kUnassigned;
    e2->contourIndex = kUnassigned;
  } else if (e1->contourIndex < e2->contourIndex) {
    appendContour(e1, e2);
  } else {
    appendContour(e2, e1);
  }
}

// Joins the ring of e2's contour to that of e1's and leaves the second record empty. Contour r1
// always survives, but its hole state and owner come from holder, which is the one that contains
// the other or, failing that, the lower one.
void PolyClip::Impl::appendContour(Edge* e1, Edge* e2) {
  Contour* r1 = contours.at(static_cast<std::size_t>(e1->contourIndex));
  Contour* r2 = contours.at(static_cast<std::size_t>(e2->contourIndex));
  if (!r1->start || !r2->start) raiseClipError("Contour merge error.");
  auto reaches = [this](Contour* from, Contour* to) {
    std::size_t steps = 0;
    // The count stops the climb should the firstLeft links form a cycle.
    for (Contour* c = from->firstLeft; c && steps <= contours.size(); c = c->firstLeft, ++steps)
      if (c == to) return true;
    return false;
  };
  Contour* holder = reaches(r1, r2) ? r2 : reaches(r2, r1) ? r1 : lowestContour(r1, r2);

  OutPt* l1 = r1->start;
  OutPt* t1 = l1->previous;
  OutPt* l2 = r2->start;
  OutPt* t2 = l2->previous;
  // a then b along the ring.
  auto link = [](OutPt* a, OutPt* b) {
    a->next = b;
    b->previous = a;
  };
  int side;
  // The end of each ring follows from the side of its edge: left is the front, right is the back.
  // Front to back can be linked directly. Two fronts or two backs would run against each other, so
  // the second ring is reversed first.
  if (e1->side == kSideLeft) {
    if (e2->side == kSideLeft) {
      reverseRing(l2);
      link(l2, l1);
      link(t1, t2);
      r1->start = t2;
    } else {
      link(t2, l1);
      link(t1, l2);
      r1->start = l2;
    }
    side = kSideLeft;
  } else {
    if (e2->side == kSideRight) {
      reverseRing(l2);
      link(t1, t2);
      link(l2, l1);
    } else {
      link(t1, l2);
      link(t2, l1);
    }
    side = kSideRight;
  }
  // The ring has changed, so the cached bottom point no longer holds.
  r1->bottomPoint = nullptr;
  if (holder == r2) {
    // Without the test r1 could become its own owner.
    if (r2->firstLeft != r1) r1->firstLeft = r2->firstLeft;
    r1->isHole = r2->isHole;
  }
  r2->start = nullptr;
  r2->bottomPoint = nullptr;
  // Contours that still name r2 as their owner reach r1 through this link, since parseFirstLeft()
  // passes over records without a ring.
  r2->firstLeft = r1;
  const int kept = e1->contourIndex;
  const int obsolete = e2->contourIndex;
  // Cleared before the search below, so that it finds the other edge of the obsolete contour and
  // not e2.
  e1->contourIndex = kUnassigned;
  e2->contourIndex = kUnassigned;
  for (Edge* e = activeEdges; e; e = e->nextActive) {
    if (e->contourIndex == obsolete) {
      e->contourIndex = kept;
      // That edge now feeds the end that e1 has just given up, hence e1's side.
      e->side = side;
      break;
    }
  }
  // Lets contourOf() lead from the old points to the survivor.
  r2->number = r1->number;
}

// Finds the lowest point of a ring: the largest y, and among equal ones the smallest x. Another
// point at the same place that is not a direct neighbour is kept in dups, because the ring touches
// itself there and the adjoining edges must decide.
OutPt* PolyClip::Impl::bottomPoint(OutPt* pp) const {
  OutPt* dups = nullptr;
  OutPt* p = pp->next;
  // Tolerance comparisons are not transitive: the candidate could move around the ring for
  // ever. A few rounds settle every consistent ring.
  const std::size_t limit = 3 * ringCount(pp) + 3;
  std::size_t steps = 0;
  while (p != pp && ++steps <= limit) {
    if (p->point.y > pp->point.y) {
      pp = p;
      dups = nullptr;
    } else if (equal(p->point.y, pp->point.y) && p->point.x <= pp->point.x + 1e-10) {
      if (p->point.x < pp->point.x) {
        dups = nullptr;
        pp = p;
      } else if (p->next != pp && p->previous != pp) {
        dups = p;
      }
    }
    p = p->next;
  }
  if (dups) {
    // Several points share the bottom: the one whose edges fall away most steeply wins.
    const std::size_t budget = 2 * ringCount(p) + 2;
    steps = 0;
    while (dups != p && ++steps <= budget) {
      if (!firstIsBottomPoint(p, dups)) pp = dups;
      dups = dups->next;
      while (!pointsEqual(dups->point, pp->point) && ++steps <= budget) dups = dups->next;
    }
  }
  return pp;
}

// Compares |dx/dy| of the edges on both sides of each point; the first point wins when one of its
// edges is at least as flat as both edges of the second. Values 3 and 0.5 against 2 and 1 give
// true, because 3 is not below 2 or 1.
bool PolyClip::Impl::firstIsBottomPoint(const OutPt* b1, const OutPt* b2) const {
  auto inverseSlope = [this](const PolyPoint& a, const PolyPoint& b) {
    const double dy = b.y - a.y;
    return std::fabs(dy) <= tol.linear ? kSteepSlope : std::fabs((b.x - a.x) / dy);
  };
  auto slopes = [&](const OutPt* b, double& before, double& after) {
    // Coinciding points have no direction, so the walk goes on to the first distinct neighbour.
    const OutPt* p = b->previous;
    while (pointsEqual(p->point, b->point) && p != b) p = p->previous;
    before = inverseSlope(b->point, p->point);
    p = b->next;
    while (pointsEqual(p->point, b->point) && p != b) p = p->next;
    after = inverseSlope(b->point, p->point);
  };
  double d1p, d1n, d2p, d2n;
  slopes(b1, d1p, d1n);
  slopes(b2, d2p, d2n);
  const double lin = tol.linear;
  return (d1p >= d2p - lin && d1p >= d2n - lin) || (d1n >= d2p - lin && d1n >= d2n - lin);
}

// Decides by the bottom points: larger y, then smaller x, then the flatter edges. The points are
// cached in the contours, so code that changes a ring has to reset bottomPoint.
Contour* PolyClip::Impl::lowestContour(Contour* r1, Contour* r2) {
  if (!r1->bottomPoint) r1->bottomPoint = bottomPoint(r1->start);
  if (!r2->bottomPoint) r2->bottomPoint = bottomPoint(r2->start);
  const OutPt* b1 = r1->bottomPoint;
  const OutPt* b2 = r2->bottomPoint;
  if (b1->point.y > b2->point.y) return r1;
  if (b1->point.y < b2->point.y) return r2;
  if (b1->point.x < b2->point.x) return r1;
  if (b1->point.x > b2->point.x) return r2;
  // A ring of a single point has no edges to compare.
  if (b1->next == b1) return r2;
  return firstIsBottomPoint(b1, b2) ? r1 : r2;
}

void PolyClip::Impl::addJoin(OutPt* p1, OutPt* p2, const PolyPoint& offset) {
  joins.push_back({p1, p2, offset});
}

void PolyClip::Impl::addGhostJoin(OutPt* p1, const PolyPoint& offset) {
  // The second point stays null, so such an entry cannot go into joins as it is: joinCommonEdges()
  // looks up the contour of both points.
  ghostJoins.push_back({p1, nullptr, offset});
}

// ---- ring helpers ---------------------------------------------------------------------------

double PolyClip::Impl::ringArea(const OutPt* start) {
  double a = 0.0;
  const OutPt* p = start;
  do {
    a += (p->previous->point.x + p->point.x) * (p->previous->point.y - p->point.y);
    p = p->next;
  } while (p != start);
  return a * 0.5;
}

void PolyClip::Impl::reverseRing(OutPt* start) {
  OutPt* p = start;
  do {
    // Taken before the swap, after which next points backwards.
    OutPt* n = p->next;
    std::swap(p->next, p->previous);
    p = n;
  } while (p != start);
}

bool PolyClip::Impl::ringHolds(const OutPt* start, const OutPt* point) {
  const OutPt* p = start;
  do {
    if (p == point) return true;
    p = p->next;
  } while (p != start);
  return false;
}

std::size_t PolyClip::Impl::ringCount(const OutPt* start) {
  std::size_t n = 0;
  const OutPt* p = start;
  do {
    ++n;
    p = p->next;
  } while (p != start);
  return n;
}

// Needed after a split: later joins find their contour through the number in the point and would
// otherwise land in the old one.
void PolyClip::Impl::renumberRing(Contour* c) {
  OutPt* p = c->start;
  do {
    p->contour = c->number;
    p = p->previous;
  } while (p != c->start);
}

// Returns 1 for inside, 0 for outside and -1 for on the ring within the tolerance. It counts the
// edges crossed by a ray towards larger x. For (1, 1) in the square from (0, 0) to (2, 2) only the
// edge at x = 2 is crossed, so the result flips once to 1.
int PolyClip::Impl::pointInRing(const PolyPoint& p, const OutPt* ring) const {
  const double t = tol.linear;
  int result = 0;
  const OutPt* q = ring;
  do {
    const OutPt* n = q->next;
    const PolyPoint& a = q->point;
    const PolyPoint& b = n->point;
    if (std::fabs(b.y - p.y) <= t) {
      // On the vertex itself, or between the ends of a horizontal edge.
      if (std::fabs(b.x - p.x) <= t || (std::fabs(a.y - p.y) <= t && (p.x < b.x) == (p.x > a.x)))
        return -1;
    }
    // The edge spans the height of the point. The strict comparisons on both ends count a vertex
    // at that height for just one of two edges passing through it.
    if ((p.y > a.y) != (p.y > b.y)) {
      auto decide = [&]() -> bool {
        // The sign of this cross product tells on which side of the edge the point lies; near zero
        // it lies on the edge.
        const double d = (b.y - p.y) * (a.x - p.x) - (a.y - p.y) * (b.x - p.x);
        if (std::fabs(d) <= t) return false;
        if ((a.y < b.y) == (d > t)) result = 1 - result;
        return true;
      };
      if (a.x >= p.x - t) {
        // Both ends are to the right, so the ray surely crosses. With the ends on different sides
        // decide() has to tell.
        if (p.x < b.x)
          result = 1 - result;
        else if (!decide())
          return -1;
      } else if (b.x > p.x) {
        if (!decide()) return -1;
      }
    }
    q = n;
  } while (q != ring);
  return result;
}

// The first vertex of a that is not on b decides for the whole ring, which holds only for rings
// that may touch but do not cross. If all vertices lie on b, a counts as inside.
bool PolyClip::Impl::ringInsideRing(const OutPt* a, const OutPt* b) const {
  const OutPt* p = a;
  do {
    const int r = pointInRing(p->point, b);
    if (r >= 0) return r == 1;
    p = p->next;
  } while (p != a);
  return true;
}

Contour* PolyClip::Impl::parseFirstLeft(Contour* c, std::size_t budget) {
  while (c && !c->start && budget-- > 0) c = c->firstLeft;
  return c;
}

void PolyClip::Impl::redirectFirstLeft(Contour* from, Contour* to) {
  for (Contour* c : contours)
    if (c->firstLeft == from && c != to) c->firstLeft = to;
}

// Contours owned by `oldOwner` that lie inside `newOwner` move to it.
void PolyClip::Impl::moveInsideFirstLefts(Contour* oldOwner, Contour* newOwner,
                                          bool onlyOtherHoleState) {
  for (Contour* c : contours) {
    if (c == newOwner || !c->start) continue;
    // Resolved through merged records, since firstLeft may still name one that has lost its ring.
    if (parseFirstLeft(c->firstLeft, contours.size()) != oldOwner) continue;
    if (onlyOtherHoleState && c->isHole == oldOwner->isHole) continue;
    if (ringInsideRing(c->start, newOwner->start)) c->firstLeft = newOwner;
  }
}

// ---- finishing ------------------------------------------------------------------------------

void PolyClip::Impl::postProcess() {
  // Orientation comes first, because joining expects shared edges to run in opposite directions.
  // Joining leaves duplicate and collinear points behind, so the clean-up follows it, and
  // splitting works on the cleaned rings.
  for (Contour* c : contours) {
    if (!c->start || c->isOpen) continue;
    // By default outer rings get a positive ringArea() and holes a negative one;
    // reverseOrientation exchanges the two.
    if ((reverseOrientation != c->isHole) == (ringArea(c->start) > 0)) reverseRing(c->start);
  }
  if (!joins.empty()) joinCommonEdges();
  for (Contour* c : contours)
    if (c->start && !c->isOpen) fixupContour(c);
  if (simpleOutput) splitTouchingContours();
}

void PolyClip::Impl::joinCommonEdges() {
  for (std::size_t i = 0; i < joins.size(); ++i) {
    PolyClipJoin& j = joins[i];
    // Looked up at this moment and not stored earlier, since the joins before this one may have
    // merged or split the contours.
    Contour* r1 = contourOf(j.first);
    Contour* r2 = contourOf(j.second);
    if (!r1->start || !r2->start) continue;
    if (r1->isOpen || r2->isOpen) continue;
    Contour* holder;
    auto reaches = [this](Contour* from, Contour* to) {
      std::size_t steps = 0;
      for (Contour* c = from->firstLeft; c && steps <= contours.size(); c = c->firstLeft, ++steps)
        if (c == to) return true;
      return false;
    };
    if (r1 == r2)
      holder = r1;
    else if (reaches(r1, r2))
      holder = r2;
    else if (reaches(r2, r1))
      holder = r1;
    else
      holder = lowestContour(r1, r2);
    // On success the rings are already relinked, and j.first and j.second name the points from
    // which the contours are set up again.
    if (!joinPoints(j, r1, r2)) continue;

    // Two rings have become one. Record r2 is emptied but keeps its slot and passes its number on,
    // as in appendContour().
    if (r1 != r2) {
      r2->start = nullptr;
      r2->bottomPoint = nullptr;
      r2->number = r1->number;
      r1->isHole = holder->isHole;
      if (holder == r2 && r2->firstLeft != r1) r1->firstLeft = r2->firstLeft;
      r2->firstLeft = r1;
      redirectFirstLeft(r2, r1);
      continue;
    }
    // One contour split in two. Points the tolerances take for one can leave both ends on one
    // ring: it then stays one contour, for a second contour on the same ring would have its
    // points unlinked under it by the first one's fixup and never come round again.
    r1->start = j.first;
    r1->bottomPoint = nullptr;
    if (ringHolds(j.first, j.second)) continue;
    Contour* r3 = newContour();
    r3->start = j.second;
    // From here on the points of the split-off ring belong to r3, also for the joins still to
    // come.
    renumberRing(r3);
    // Contours of the opposite hole state that hung on r1 and lie within the new ring go with it.
    moveInsideFirstLefts(r1, r3, true);
    if (ringInsideRing(r3->start, r1->start)) {
      // A ring inside the other has the opposite role, so its direction must be checked again.
      r3->isHole = !r1->isHole;
      r3->firstLeft = r1;
      redirectFirstLeft(r3, r1);
      if ((reverseOrientation != r3->isHole) == (ringArea(r3->start) > 0)) reverseRing(r3->start);
    } else if (ringInsideRing(r1->start, r3->start)) {
      // The roles are the other way round: r3 encloses r1, so it inherits the former hole state
      // and owner, and r1 becomes its child. The owner is read before r1->firstLeft is
      // overwritten.
      r3->isHole = r1->isHole;
      r1->isHole = !r3->isHole;
      r3->firstLeft = r1->firstLeft;
      r1->firstLeft = r3;
      redirectFirstLeft(r1, r3);
      r1->firstLeft = r3;
      if ((reverseOrientation != r1->isHole) == (ringArea(r1->start) > 0)) reverseRing(r1->start);
    } else {
      // The parts lie side by side, so they share state and owner, and whatever lies inside r3
      // moves to it whichever hole state it has.
      r3->isHole = r1->isHole;
      r3->firstLeft = r1->firstLeft;
      moveInsideFirstLefts(r1, r3, false);
    }
  }
}

// Puts a copy of p beside it in the same ring. The copy takes over the contour number, so
// contourOf() works for it as well.
OutPt* PolyClip::Impl::dupPoint(OutPt* p, bool after) {
  OutPt* n = newPoint(p->contour, p->point);
  if (after) {
    n->next = p->next;
    n->previous = p;
    p->next->previous = n;
    p->next = n;
  } else {
    n->previous = p->previous;
    n->next = p;
    p->previous->next = n;
    p->previous = n;
  }
  return n;
}

// Links op1 to op2 and duplicates of both to each other, splitting or merging rings at a join;
// returns op1's duplicate.
OutPt* PolyClip::Impl::crossLink(OutPt* op1, OutPt* op2, bool reverse) {
  // In the ring A, B, C, D with op1 = A, op2 = C and reverse false, the copies give A, A', B, C',
  // C, D. Crossing the links leaves A, C, D and A', B, C' as two rings. The copies must lie on the
  // inner side of the cut, hence the opposite flags.
  OutPt* op1b = dupPoint(op1, !reverse);
  OutPt* op2b = dupPoint(op2, reverse);
  linkCrossed(op1, op2, op1b, op2b, reverse);
  return op1b;
}

// Tries to relink the rings at one join and returns false when the geometry does not allow it.
// Three cases are told apart: a mere touch at a point, an overlap of horizontal runs, and a shared
// sloped edge.
bool PolyClip::Impl::joinPoints(PolyClipJoin& j, Contour* r1, Contour* r2) {
  OutPt* op1 = j.first;
  OutPt* op2 = j.second;
  OutPt* op1b;
  OutPt* op2b;
  const PolyPoint off = j.offset;
  // The offset lies at the height of the first point, so the edge to join is horizontal or has
  // shrunk to a point.
  const bool horizontal = equal(off.y, op1->point.y);

  if (horizontal && pointsEqual(off, op1->point) && pointsEqual(off, op2->point)) {
    // Two parts of one ring touch at a point.
    if (r1 != r2) return false;
    op1b = op1->next;
    while (op1b != op1 && pointsEqual(op1b->point, off)) op1b = op1b->next;
    // Tells whether the ring goes on towards larger y after the touching point. Only parts that
    // leave in different directions can be cross-linked.
    const bool reverse1 = op1b->point.y > off.y;
    op2b = op2->next;
    while (op2b != op2 && pointsEqual(op2b->point, off)) op2b = op2b->next;
    const bool reverse2 = op2b->point.y > off.y;
    if (reverse1 == reverse2) return false;
    j.first = op1;
    j.second = crossLink(op1, op2, reverse1);
    return true;
  }

  if (horizontal) {
    op1b = op1;
    // Widen both points to the whole horizontal run, as collinear points may divide it. The walk
    // stops at the other join point, so the runs do not swallow each other.
    while (equal(op1->previous->point.y, op1->point.y) && op1->previous != op1b &&
           op1->previous != op2)
      op1 = op1->previous;
    while (equal(op1b->next->point.y, op1b->point.y) && op1b->next != op1 && op1b->next != op2)
      op1b = op1b->next;
    // The run closes on itself or reaches the other point: there is no separate stretch left to
    // join.
    if (op1b->next == op1 || op1b->next == op2) return false;
    op2b = op2;
    while (equal(op2->previous->point.y, op2->point.y) && op2->previous != op2b &&
           op2->previous != op1b)
      op2 = op2->previous;
    while (equal(op2b->next->point.y, op2b->point.y) && op2b->next != op2 && op2b->next != op1)
      op2b = op2b->next;
    if (op2b->next == op2 || op2b->next == op1) return false;

    const double a1 = op1->point.x, a2 = op1b->point.x, b1 = op2->point.x, b2 = op2b->point.x;
    // The overlap of the two runs. For 0 to 6 and 10 to 4 it reaches from 4 to 6; runs that only
    // meet at an end have none and are refused.
    const double left = std::max(std::min(a1, a2), std::min(b1, b2));
    const double right = std::min(std::max(a1, a2), std::max(b1, b2));
    if (left >= right) return false;
    auto inRange = [&](const OutPt* p) {
      return p->point.x >= left - tol.linear && p->point.x <= right + tol.linear;
    };
    // The cut is made at an existing vertex within the overlap, and discardLeft tells that the
    // doubled stretch lies to the left of it. In the example above op1 (0) and op2 (10) are
    // outside, op1b (6) is inside, and 6 > 0 makes discardLeft true.
    PolyPoint pt;
    bool discardLeft;
    if (inRange(op1)) {
      pt = op1->point;
      discardLeft = op1->point.x > op1b->point.x;
    } else if (inRange(op2)) {
      pt = op2->point;
      discardLeft = op2->point.x > op2b->point.x;
    } else if (inRange(op1b)) {
      pt = op1b->point;
      discardLeft = op1b->point.x > op1->point.x;
    } else {
      pt = op2b->point;
      discardLeft = op2b->point.x > op2->point.x;
    }
    j.first = op1;
    j.second = op2;
    return joinHorizontal(op1, op1b, op2, op2b, pt, discardLeft);
  }

  // A join along a sloped edge.
  auto partner = [&](OutPt* op, OutPt*& opb) -> int {  // 0 forward, 1 backward, -1 none
    // Looks for the neighbour on the shared edge: the first distinct point after op, or else
    // before it, that is not at a larger y and is collinear with op and the offset.
    opb = op->next;
    while (pointsEqual(opb->point, op->point) && opb != op) opb = opb->next;
    if (!(opb->point.y > op->point.y) && pointsCollinear(op->point, opb->point, off)) return 0;
    opb = op->previous;
    while (pointsEqual(opb->point, op->point) && opb != op) opb = opb->previous;
    if (opb->point.y > op->point.y || !pointsCollinear(op->point, opb->point, off)) return -1;
    return 1;
  };
  const int d1 = partner(op1, op1b);
  if (d1 < 0) return false;
  const int d2 = partner(op2, op2b);
  if (d2 < 0) return false;
  const bool reverse1 = d1 == 1;
  const bool reverse2 = d2 == 1;
  // Refused when a partner is the point itself or common to both, or when two stretches of one
  // ring run the same way.
  if (op1b == op1 || op2b == op2 || op1b == op2b || (r1 == r2 && reverse1 == reverse2))
    return false;
  j.first = op1;
  j.second = crossLink(op1, op2, reverse1);
  return true;
}

bool PolyClip::Impl::joinHorizontal(OutPt* op1, OutPt* op1b, OutPt* op2, OutPt* op2b,
                                    const PolyPoint& pt, bool discardLeft) {
  // Neighbouring areas pass their common edge in opposite directions; runs in the same direction
  // cannot be linked.
  const bool leftToRight1 = !(op1b->point.x < op1->point.x);
  const bool leftToRight2 = !(op2b->point.x < op2->point.x);
  if (leftToRight1 == leftToRight2) return false;
  const double lin = tol.linear;

  // Slides op along the horizontal run towards pt and cuts the ring there. The walk is
  // bounded by the ring's length: equal-within-tolerance points could otherwise cycle.
  auto cut = [&](OutPt*& op, OutPt*& opb, bool leftToRight, double xTolerance) {
    const std::size_t budget = ringCount(op) + 1;
    std::size_t steps = 0;
    if (leftToRight) {
      while (op->next->point.x <= pt.x + lin && op->next->point.x >= op->point.x - lin &&
             equal(op->next->point.y, pt.y) && ++steps <= budget)
        op = op->next;
      // The walk stopped short of pt; step past it, so that the cut falls on the wanted side.
      if (discardLeft && std::fabs(op->point.x - pt.x) > xTolerance) op = op->next;
      opb = dupPoint(op, !discardLeft);
      // There is no vertex at pt yet: the copy is moved there and copied again, so both sides of
      // the cut end exactly at pt.
      if (!pointsEqual(opb->point, pt)) {
        op = opb;
        op->point = pt;
        opb = dupPoint(op, !discardLeft);
      }
    } else {
      while (op->next->point.x >= pt.x - lin && op->next->point.x <= op->point.x + lin &&
             equal(op->next->point.y, pt.y) && ++steps <= budget)
        op = op->next;
      if (!discardLeft && std::fabs(op->point.x - pt.x) > xTolerance) op = op->next;
      opb = dupPoint(op, discardLeft);
      if (!pointsEqual(opb->point, pt)) {
        op = opb;
        op->point = pt;
        opb = dupPoint(op, discardLeft);
      }
    }
  };
  cut(op1, op1b, leftToRight1, lin);
  cut(op2, op2b, leftToRight2, leftToRight2 ? 1e-10 : lin);
  // Two runs of one ring that the tolerances take for overlapping can slide one cut onto the
  // other's points: linked crossed, the ring would no longer close on itself, and every later
  // walk round it would never end. The cuts' copies left in the ring are points of its edges.
  if (op1 == op2 || op1 == op2b || op1b == op2 || op1b == op2b) return false;

  // The flag must match the side on which cut() has put the copies: before the points when the
  // direction of the first run equals discardLeft, after them otherwise.
  linkCrossed(op1, op2, op1b, op2b, leftToRight1 == discardLeft);
  return true;
}

// Removes coinciding points, spikes and, without keepCollinear, straight-line vertices. last is
// the first vertex kept since the latest removal; coming back to it means the whole ring has
// passed.
void PolyClip::Impl::fixupContour(Contour* r) {
  r->bottomPoint = nullptr;
  OutPt* last = nullptr;
  OutPt* p = r->start;
  for (;;) {
    // Fewer than three points are left. The null start marks the contour as gone for all later
    // steps.
    if (p->previous == p || p->previous == p->next) {
      r->start = nullptr;
      return;
    }
    if (pointsEqual(p->point, p->next->point) || pointsEqual(p->point, p->previous->point) ||
        (pointsCollinear(p->previous->point, p->point, p->next->point) &&
         !(keepCollinear && between(p->previous->point, p->point, p->next->point)))) {
      last = nullptr;
      p->previous->next = p->next;
      p->next->previous = p->previous;
      // The previous vertex has a new neighbour and must be tested again.
      p = p->previous;
    } else if (p == last) {
      r->start = p;
      return;
    } else {
      if (!last) last = p;
      p = p->next;
    }
  }
}

void PolyClip::Impl::splitTouchingContours() {
  // The size is read anew each time, so contours split off here are examined in their turn.
  for (std::size_t i = 0; i < contours.size(); ++i) {
    Contour* r = contours[i];
    if (!r->start || r->isOpen) continue;
    OutPt* op = r->start;
    do {
      OutPt* op2 = op->next;
      while (op2 != r->start) {
        // Two points at one place that are not neighbours: the ring touches itself there.
        if (pointsEqual(op->point, op2->point) && op2->next != op && op2->previous != op) {
          // Exchanging the two previous links cuts the ring. With a, b, X, c, d, X' the results
          // are X, c, d and X', a, b.
          OutPt* op3 = op->previous;
          OutPt* op4 = op2->previous;
          op->previous = op4;
          op4->next = op;
          op2->previous = op3;
          op3->next = op2;
          // The old start may now be on the other ring, where neither loop would meet it again.
          r->start = op;
          Contour* r2 = newContour();
          r = contours[i];  // the vector may have moved; the record did not
          r2->start = op2;
          renumberRing(r2);
          if (ringInsideRing(r2->start, r->start)) {
            r2->isHole = !r->isHole;
            r2->firstLeft = r;
            redirectFirstLeft(r2, r);
          } else if (ringInsideRing(r->start, r2->start)) {
            r2->isHole = r->isHole;
            r->isHole = !r2->isHole;
            r2->firstLeft = r->firstLeft;
            r->firstLeft = r2;
            redirectFirstLeft(r, r2);
            r->firstLeft = r2;
          } else {
            r2->isHole = r->isHole;
            r2->firstLeft = r->firstLeft;
            moveInsideFirstLefts(r, r2, false);
          }
          // Search again from op, since the shortened ring may touch itself there once more.
          op2 = op;
        }
        op2 = op2->next;
      }
      op = op->next;
    } while (op != r->start);
  }
}

// ---- result tree ----------------------------------------------------------------------------

struct PolyTreeAccess {
  static PolyNode& newNode(PolyTree& tree) { return tree.newNode(); }
  static void setOpen(PolyNode& node) { node.m_open = true; }
  static std::vector<PolyPoint>& contour(PolyNode& node) { return node.m_contour; }
  static void addChild(PolyNode& parent, PolyNode& child) { parent.addChild(child); }
};

void PolyClip::Impl::buildTree(PolyTree& tree) {
  tree.clear();
  // Contradictory containment links must not make a node its own ancestor.
  auto hangsBelow = [](const PolyNode* parent, const PolyNode* node) {
    for (const PolyNode* p = parent; p; p = p->parent())
      if (p == node) return true;
    return false;
  };
  // All nodes are made before any is hung up, because the owner of a contour can come later in the
  // list.
  for (Contour* c : contours) {
    if (!c->start) continue;
    const std::size_t n = ringCount(c->start);
    // Too few points for a line (two) or an area (three); such a contour gets no node.
    if (n < (c->isOpen ? 2u : 3u)) continue;
    // In the tree outer contours and holes alternate, so the owner must have the opposite hole
    // state and a ring. For two separate outer contours firstLeft of the right one may name the
    // left one; the climb goes past it and ends at null, the root.
    if (c->firstLeft && (c->firstLeft->isHole == c->isHole || !c->firstLeft->start)) {
      Contour* f = c->firstLeft;
      std::size_t steps = 0;
      while (f && (f->isHole == c->isHole || !f->start) && ++steps <= contours.size())
        f = f->firstLeft;
      // More steps than contours means a cycle, and the contour is put at the root.
      c->firstLeft = steps > contours.size() ? nullptr : f;
    }
    PolyNode& node = PolyTreeAccess::newNode(tree);
    c->treeNode = &node;
    std::vector<PolyPoint>& pts = PolyTreeAccess::contour(node);
    pts.reserve(n);
    // Points are written against the ring's links. A ring of positive ringArea() therefore comes
    // out counter-clockwise with y pointing up, the default for outer contours.
    OutPt* p = c->start->previous;
    for (std::size_t k = 0; k < n; ++k) {
      pts.push_back(p->point);
      p = p->previous;
    }
  }
  for (Contour* c : contours) {
    if (!c->treeNode) continue;
    // Open paths enclose nothing and own nothing, so they always hang on the root.
    if (c->isOpen) {
      PolyTreeAccess::setOpen(*c->treeNode);
      PolyTreeAccess::addChild(tree, *c->treeNode);
    } else if (c->firstLeft && c->firstLeft->treeNode &&
               !hangsBelow(c->firstLeft->treeNode, c->treeNode)) {
      PolyTreeAccess::addChild(*c->firstLeft->treeNode, *c->treeNode);
    } else {
      PolyTreeAccess::addChild(tree, *c->treeNode);
    }
  }
}

// Runs after failure as well as success. The tree holds copies of the points, so the records can
// go; the prepared paths are kept for the next execution.
void PolyClip::Impl::releaseExecution() {
  contours.clear();
  contourStore.clear();
  outputPoints.clear();
  joins.clear();
  ghostJoins.clear();
  intersections.clear();
  activeEdges = nullptr;
  sortedEdges = nullptr;
}

}  // namespace ExClip
