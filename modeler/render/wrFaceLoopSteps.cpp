// The repair steps of one face loop for its surface's domain: the driver
// (wrFaceLoops::normaliseLoops) runs them in a fixed order.
#include <algorithm>
#include <cmath>
#include "modeler/render/wrCurveFunctions.h"
#include "modeler/render/wrFaceLoops.h"
#include "platform/ge/OdGeSurface.h"
#include "platform/kernel/OdError.h"

namespace {

constexpr double kDefaultTol = 1e-10;
// A bound on the walks of a loop, so that a loop from a hostile drawing costs bounded work.
constexpr int kMaxWalkSteps = 65000;

double& coordOf(stNode& n, int c) { return c == 0 ? n.u : n.v; }

// A step longer than the margin in a closed direction is read as passing the seam, not as a long
// segment across the domain.
bool jumpsU(const wrParamDomain& d, const stNode& a, const stNode& b) {
  return d.closedU && std::fabs(a.u - b.u) > d.marginU;
}
bool jumpsV(const wrParamDomain& d, const stNode& a, const stNode& b) {
  return d.closedV && std::fabs(a.v - b.v) > d.marginV;
}
bool jumps(const wrParamDomain& d, const stNode& a, const stNode& b) {
  return jumpsU(d, a, b) || jumpsV(d, a, b);
}

bool near(double a, double b, double tol) { return std::fabs(a - b) <= tol; }

bool onUSeamTol(const wrParamDomain& d, const stNode& n, double tol) {
  return d.closedU && (near(n.u, d.uLower, tol) || near(n.u, d.uUpper, tol));
}
bool onVSeamTol(const wrParamDomain& d, const stNode& n, double tol) {
  return d.closedV && (near(n.v, d.vLower, tol) || near(n.v, d.vUpper, tol));
}

// Moves b by one period towards a in each coordinate in which the pair jumps.
void shiftTowards(const wrParamDomain& d, const stNode& a, stNode& b) {
  // With a period of 10 and a margin of 5, a at 9 and b at 1 give b = 11, which may lie outside
  // the domain. One period is applied, however far apart the two are.
  if (jumpsU(d, a, b)) b.u += b.u < a.u ? d.periodU : -d.periodU;
  if (jumpsV(d, a, b)) b.v += b.v < a.v ? d.periodV : -d.periodV;
}

// Shoelace sum over the closed chain: positive for a counter-clockwise loop in (u, v), negative
// for a clockwise one. Seam jumps must be unwrapped first, or the sign means nothing.
double polygonArea(const std::vector<stNode*>& nodes) {
  double a2 = 0.0;
  const std::size_t n = nodes.size();
  for (std::size_t i = 0; i < n; ++i) {
    const stNode& p = *nodes[i];
    const stNode& q = *nodes[(i + 1) % n];
    a2 += p.u * q.v - p.v * q.u;
  }
  return a2 / 2.0;
}

// b into a: b's edges move to a (an edge between them goes), a takes b's links.
void absorbNode(stNode& a, stNode& b) {
  if (&a == &b) return;
  // A copy, because the calls below edit the stars, b's own among them.
  std::vector<stEdge*> edges = b.star;
  for (stEdge* e : edges) {
    if (e->touches(&a)) {
      a.removeStarEdge(e);
      b.removeStarEdge(e);
      e->deleted = true;
      continue;
    }
    stNode* far = e->otherEnd(&b);
    // Moving this edge would give a two edges to the same far node, so it is unlinked from far and
    // flagged as deleted instead.
    if (a.hasStarEdgeTo(far)) {
      far->removeStarEdge(e);
      e->deleted = true;
      continue;
    }
    far->removeStarEdge(e);
    e->replaceEnd(&b, &a);
    a.insertStar(e);
    far->insertStar(e);
  }
  a.absorbLinks(b);
  b.detach();
}

}  // namespace

// Shifts nodes by periods to remove jumps between neighbours, then sets kind from the result. The
// walk starts at a segment without a jump and moves each next node towards the one before it: with
// period 10 and margin 5, u values 8, 9, 1, 2 become 8, 9, 11, 12. In kind, 1 stands for positive
// area and 2 for the rest; bit 4 marks a loop of near-zero area or one that still jumps. With
// fewer than two nodes kind stays as it was.
void wrFaceLoop::unwrapAndClassify(const wrParamDomain& domain, bool /*sense*/, double tol,
                                   double areaTol, const OdGeSurface& /*surface*/) {
  const std::size_t n = nodes.size();
  if (n < 2) return;
  cutAtSeam = 0;
  const bool closed = domain.closedU || domain.closedV;
  if (closed) {
    auto cls = [&](const stNode* node) { return classifyPoint(domain, node->point(), tol); };
    std::ptrdiff_t start = -1;
    bool backward = false;
    int arrivals = 0;
    std::size_t i = 0;
    std::size_t unsetSteps = 0;
    for (int step = 0; step < kMaxWalkSteps; ++step) {
      const std::size_t next = backward ? (i + n - 1) % n : (i + 1) % n;
      stNode& e = *nodes[i];
      stNode& nn = *nodes[next];
      const bool jump = jumps(domain, e, nn);
      if (start < 0) {
        if (!jump) start = std::ptrdiff_t(i);
        // Without a segment that stays on one side nothing is shifted.
        if (start < 0 && ++unsetSteps > n) break;
      }
      // The start node anchors the walk: the others are shifted to fit it, so it is never shifted
      // itself. A next node of class 3 ends the forward pass, and the nodes beyond it are reached
      // by walking back from the start.
      if (jump && start >= 0 && std::ptrdiff_t(next) != start) {
        const int cn = cls(&nn);
        if (!(cls(&e) == 3 && cn == 3)) shiftTowards(domain, e, nn);
        if (cn == 3) {
          if (backward) break;
          backward = true;
          i = std::size_t(start);
          arrivals = 1;
          continue;
        }
      }
      i = next;
      if (start >= 0 && std::ptrdiff_t(i) == start) {
        if (backward) {
          if (++arrivals >= 2) break;
          continue;
        }
        // The round may close with a jump left between the start and its predecessor. A pole in
        // the other direction, or a second closed direction, then brings one more round, backward,
        // which begins by shifting that predecessor.
        const stNode& s = *nodes[i];
        const stNode& pred = *nodes[(i + n - 1) % n];
        const bool poleU = domain.poleULower || domain.poleUUpper;
        const bool poleV = domain.poleVLower || domain.poleVUpper;
        const bool again = (jumpsU(domain, s, pred) && poleV) ||
                           (jumpsV(domain, s, pred) && poleU) ||
                           (jumps(domain, s, pred) && domain.closedU && domain.closedV);
        if (!again) break;
        backward = true;
        arrivals = 1;
      }
    }
    // A jump that survives the walk means the loop goes round the closed direction, so its area is
    // not used. With period 10 and margin 5, u values 0, 3, 6, 9 close with a step of -9 and kind
    // becomes 6; the same values in v give 5.
    if (!domain.planeOrNurbs) {
      for (std::size_t k = 0; k < n; ++k) {
        const stNode& prev = *nodes[(k + n - 1) % n];
        const stNode& cur = *nodes[k];
        const bool ju = jumpsU(domain, prev, cur), jv = jumpsV(domain, prev, cur);
        if (!ju && !jv) continue;
        if (ju)
          kind = cur.u - prev.u > 0.0 ? 5 : 6;
        else
          kind = cur.v - prev.v < 0.0 ? 5 : 6;
        return;
      }
    }
  }
  const double area = polygonArea(nodes);
  kind = area > 0.0 ? 1 : 2;
  if (std::fabs(area) <= areaTol) kind += 4;
}

// Brings nodes into the domain, by periods in a closed direction and by clamping in an open one.
// Values near a bound are set to it exactly, so that a test as tight as the 1e-10 in
// collapsePoleRun recognises them.
void wrFaceLoop::wrapIntoDomain(const wrParamDomain& d, double tol) {
  for (stNode* node : nodes) {
    if (d.closedU && d.periodU > 0.0) {
      node->u += wrLiftOver(node->u, d.uLower, d.periodU);
      node->u -= wrLowerUnder(node->u, d.uUpper, d.periodU);
      if (near(node->u, d.uLower, tol))
        node->u = d.uLower;
      else if (near(node->u, d.uUpper, tol))
        node->u = d.uUpper;
    } else if (d.periodU >= 0.0) {
      // There is no period to shift by here, so values outside land on the bound, as do those
      // inside within half the tolerance. A negative period skips the clamp.
      if (node->u < d.uLower + tol / 2.0)
        node->u = d.uLower;
      else if (node->u > d.uUpper - tol / 2.0)
        node->u = d.uUpper;
    }
    if (d.closedV && d.periodV > 0.0) {
      node->v += wrLiftOver(node->v, d.vLower, d.periodV);
      node->v -= wrLowerUnder(node->v, d.vUpper, d.periodV);
      if (near(node->v, d.vLower, tol))
        node->v = d.vLower;
      else if (near(node->v, d.vUpper, tol))
        node->v = d.vUpper;
    } else if (d.periodV >= 0.0) {
      if (node->v < d.vLower + tol / 2.0)
        node->v = d.vLower;
      else if (node->v > d.vUpper - tol / 2.0)
        node->v = d.vUpper;
    }
    if (d.poleULower && near(node->u, d.uLower, tol)) node->u = d.uLower;
    if (d.poleUUpper && near(node->u, d.uUpper, tol)) node->u = d.uUpper;
    if (d.poleVLower && near(node->v, d.vLower, tol)) node->v = d.vLower;
    if (d.poleVUpper && near(node->v, d.vUpper, tol)) node->v = d.vUpper;
  }
}

// Replaces a run of nodes on the line coord = value by two: the first takes the other coordinate
// of the node before the run, the last that of the node after it. With coord 1 and value 5, the
// nodes (1, 3), (4, 5), (7, 3) become (1, 3), (1, 5), (7, 5), (7, 3). At a pole the whole line is
// one point in space, so sliding along it does not change the shape.
void wrFaceLoop::collapsePoleRun(double value, int coord, int other, stNodePool& pool) {
  const std::size_t n = nodes.size();
  if (n < 3) return;
  auto on = [&](std::size_t i) { return std::fabs(coordOf(*nodes[i], coord) - value) <= 1e-10; };
  // The scan starts from a node off the line, so that a run is met at its first node and not in
  // its middle. A loop lying wholly on the line stays as it is.
  std::size_t s = 0;
  while (s < n && on(s)) ++s;
  if (s == n) return;
  std::vector<bool> drop(n, false);
  std::vector<stNode*> after(n, nullptr);
  for (std::size_t j = 1; j < n;) {
    const std::size_t first = (s + j) % n;
    if (!on(first)) {
      ++j;
      continue;
    }
    std::size_t runLength = 1;
    while (j + runLength < n && on((s + j + runLength) % n)) ++runLength;
    const std::size_t last = (first + runLength - 1) % n;
    const std::size_t follow = (last + 1) % n;
    const std::size_t before = (first + n - 1) % n;
    j += runLength;
    if (follow == 0) continue;
    stNode* f = nodes[first];
    stNode* l = nullptr;
    if (runLength == 1) {
      l = pool.newNode(f->point(), f->pointIndex);
      after[first] = l;
    } else {
      l = nodes[last];
      // The list can hold one node twice. The two ends of the run need different coordinates, so
      // the last one gets a node of its own.
      if (l == f) {
        l = pool.newNode(f->point(), f->pointIndex);
        nodes[last] = l;
      }
    }
    coordOf(*f, other) = coordOf(*nodes[before], other);
    coordOf(*l, other) = coordOf(*nodes[follow], other);
    coordOf(*f, coord) = value;
    coordOf(*l, coord) = value;
    for (std::size_t k = 1; k + 1 < runLength; ++k) drop[(first + k) % n] = true;
  }
  std::vector<stNode*> result;
  result.reserve(n + n / 2);
  for (std::size_t i = 0; i < n; ++i) {
    if (!drop[i]) result.push_back(nodes[i]);
    if (after[i]) result.push_back(after[i]);
  }
  nodes = std::move(result);
}

// Where a side of the domain is a pole, its two corners are the same point in space, so a node at
// one can be moved to the other to suit the loop's direction. Nodes change in place, so from the
// second node on, the previous neighbour has already been handled.
void wrFaceLoop::fixPoleCorners(const wrParamDomain& d, bool sense, double tol) {
  const std::size_t n = nodes.size();
  if (n < 2) return;
  struct Case {
    bool active;
    // The side's line: coordinate c (0 u, 1 v) at value.
    int c;
    double value;
    OdGePoint2d corner, target;
    // pCond decides when the previous node runs along the side, nCond when only the next one does.
    bool pCond, nCond;
  };
  const Case cases[8] = {
      {d.poleVUpper && d.closedU,
       1,
       d.vUpper,
       {d.uLower, d.vUpper},
       {d.uUpper, d.vUpper},
       !sense,
       sense},
      {d.poleVUpper && d.closedU,
       1,
       d.vUpper,
       {d.uUpper, d.vUpper},
       {d.uLower, d.vUpper},
       sense,
       !sense},
      {d.poleVLower && d.closedU,
       1,
       d.vLower,
       {d.uLower, d.vLower},
       {d.uUpper, d.vLower},
       sense,
       !sense},
      {d.poleVLower && d.closedU,
       1,
       d.vLower,
       {d.uUpper, d.vLower},
       {d.uLower, d.vLower},
       !sense,
       sense},
      {d.poleULower && d.closedV,
       0,
       d.uLower,
       {d.uLower, d.vUpper},
       {d.uLower, d.vLower},
       sense,
       !sense},
      {d.poleULower && d.closedV,
       0,
       d.uLower,
       {d.uLower, d.vLower},
       {d.uLower, d.vUpper},
       !sense,
       sense},
      {d.poleUUpper && d.closedV,
       0,
       d.uUpper,
       {d.uUpper, d.vUpper},
       {d.uUpper, d.vLower},
       sense,
       !sense},
      {d.poleUUpper && d.closedV,
       0,
       d.uUpper,
       {d.uUpper, d.vLower},
       {d.uUpper, d.vUpper},
       sense,
       !sense},
  };
  for (std::size_t i = 0; i < n; ++i) {
    stNode& node = *nodes[i];
    const stNode& p = *nodes[(i + n - 1) % n];
    const stNode& q = *nodes[(i + 1) % n];
    for (const Case& c : cases) {
      if (!c.active || node.point().distanceTo(c.corner) > tol) continue;
      auto runsAlong = [&](const stNode& m) {
        const double mc = c.c == 0 ? m.u : m.v;
        return near(mc, c.value, tol) && m.point().distanceTo(c.target) > tol;
      };
      bool move = false;
      if (runsAlong(p))
        move = c.pCond;
      else if (runsAlong(q))
        move = c.nCond;
      if (move) {
        node.setPoint(c.target);
        // One move at most: the mirrored case starts from the corner just reached and could send
        // the node back.
        break;
      }
    }
  }
  if (!(d.closedU && d.closedV)) return;
  auto atCorner = [&](const stNode& m) {
    return (near(m.u, d.uLower, tol) || near(m.u, d.uUpper, tol)) &&
           (near(m.v, d.vLower, tol) || near(m.v, d.vUpper, tol));
  };
  for (std::size_t i = 0; i < n; ++i) {
    stNode& node = *nodes[i];
    if (!atCorner(node)) continue;
    const stNode* p = nullptr;
    if (i > 0) {
      p = nodes[i - 1];
    } else {
      // Node 0 has no settled predecessor yet, so the search goes back from the end to a node that
      // is not a corner. A loop made of corners alone throws.
      for (std::size_t k = n; k-- > 1;)
        if (!atCorner(*nodes[k])) {
          p = nodes[k];
          break;
        }
      if (!p) throw OdError_InvalidIndex();
    }
    // Rounds to the seam nearest the predecessor: with lower bound 0 and period 10, a predecessor
    // at 7 gives floor(1.2) = 1 and so 10, one at 3 gives 0.
    node.u = d.uLower + std::floor((p->u - d.uLower) / d.periodU + 0.5) * d.periodU;
    node.v = d.vLower + std::floor((p->v - d.vLower) / d.periodV + 0.5) * d.periodV;
  }
}

// Chooses which of a seam's two sides its nodes lie on. It reads the kind that unwrapAndClassify
// sets, so that step must come first.
void wrFaceLoop::alignSeamNodes(const wrParamDomain& d, double tol) {
  const std::size_t n = nodes.size();
  if (n < 2) return;
  const double tu = d.closedU ? std::min(tol, d.marginU / 50.0) : tol;
  const double tv = d.closedV ? std::min(tol, d.marginV / 50.0) : tol;
  auto onU = [&](const stNode& m) { return onUSeamTol(d, m, tu); };
  auto onV = [&](const stNode& m) { return onVSeamTol(d, m, tv); };
  std::size_t s = 0;
  if (kind & 4) {
    while (s < n &&
           (onUSeamTol(d, *nodes[s], tol) || (!d.closedU && onVSeamTol(d, *nodes[s], tol))))
      ++s;
    if (s == n) s = 0;
    for (std::size_t k = 0; k < n; ++k) {
      stNode& p = *nodes[(s + k) % n];
      stNode& q = *nodes[(s + k + 1) % n];
      for (int c = 0; c < 2; ++c) {
        const bool closed = c == 0 ? d.closedU : d.closedV;
        if (!closed) continue;
        const double margin = c == 0 ? d.marginU : d.marginV;
        const double lo = c == 0 ? d.uLower : d.vLower, hi = c == 0 ? d.uUpper : d.vUpper;
        const double t = c == 0 ? tu : tv;
        // q is tried before p, because p may have been settled by the previous pair. With bounds 0
        // and 10 and margin 5, p at 8 and q at 0 puts q at 10. If neither side comes close enough,
        // a node would flip to and fro without end, hence the guard.
        for (int guard = 0; guard < 4 && std::fabs(coordOf(p, c) - coordOf(q, c)) >= margin;
             ++guard) {
          if (near(coordOf(q, c), hi, t))
            coordOf(q, c) = lo;
          else if (near(coordOf(q, c), lo, t))
            coordOf(q, c) = hi;
          else if (near(coordOf(p, c), hi, t))
            coordOf(p, c) = lo;
          else if (near(coordOf(p, c), lo, t))
            coordOf(p, c) = hi;
          else
            break;
        }
      }
    }
    return;
  }
  while (s < n && (onU(*nodes[s]) || onV(*nodes[s]))) ++s;
  if (s == n) s = 0;
  for (std::size_t k = 0; k < n;) {
    stNode& p = *nodes[(s + k) % n];
    // Nodes within tol of p are passed over, because a segment of almost no length has no usable
    // direction.
    std::size_t j = k + 1;
    while (j < k + n && nodes[(s + j) % n]->point().distanceTo(p.point()) <= tol) ++j;
    stNode& q = *nodes[(s + j) % n];
    k = j;
    if (!onU(p) && onU(q) && std::fabs(p.u - q.u) >= d.marginU)
      q.u = near(q.u, d.uLower, tu) ? d.uUpper : d.uLower;
    if (!onV(p) && onV(q) && std::fabs(p.v - q.v) >= d.marginV)
      q.v = near(q.v, d.vLower, tv) ? d.vUpper : d.vLower;
    if (onV(p) && onV(q) && !onU(p) && !onU(q)) {
      if (std::fabs(p.u - q.u) < d.marginU && std::fabs(p.u - q.u) > tol) {
        // The segment runs along the seam, so its direction decides the side: a counter-clockwise
        // loop goes towards lower u along the upper side and towards higher u along the lower one,
        // a clockwise loop the reverse.
        const bool upper = ((kind & 2) && q.u > p.u) || ((kind & 1) && q.u < p.u);
        p.v = q.v = upper ? d.vUpper : d.vLower;
      } else {
        q.v = p.v;
      }
    } else if (onU(p) && onU(q) && !onV(p) && !onV(q)) {
      if (std::fabs(p.v - q.v) < d.marginV && std::fabs(p.v - q.v) > tol) {
        const bool lower = ((kind & 2) && q.v > p.v) || ((kind & 1) && q.v < p.v);
        p.u = q.u = lower ? d.uLower : d.uUpper;
      } else {
        q.u = p.u;
      }
    }
  }
  auto corner = [&](const stNode& m) { return onU(m) && onV(m); };
  for (std::size_t i = 0; i < n; ++i) {
    stNode& c = *nodes[i];
    if (!corner(c)) continue;
    const stNode* r = nullptr;
    for (std::size_t k = 1; k < n && !r; ++k) {
      // The reference is the next node that is not a corner; the last node of the list looks
      // backward instead. A loop of corners alone is left as it is.
      const std::size_t at = i == n - 1 ? (i + n - k) % n : (i + k) % n;
      if (!corner(*nodes[at])) r = nodes[at];
    }
    if (!r) continue;
    if (std::fabs(c.u - r->u) > d.marginU) c.u += r->u > c.u ? d.periodU : -d.periodU;
    if (std::fabs(c.v - r->v) > d.marginV) c.v += r->v > c.v ? d.periodV : -d.periodV;
  }
}

void wrFaceLoop::mergeCoincidentNodes(double tol, stNodePool& /*pool*/) {
  auto coincide = [&](const stNode& a, const stNode& b) {
    const double dist = a.point().distanceTo(b.point());
    return dist <= tol || dist <= kDefaultTol;
  };
  // The closing pair goes first, so that the front node is the one that survives. If both entries
  // are the same node, only the entry is removed.
  while (nodes.size() > 1 && coincide(*nodes.back(), *nodes.front())) {
    if (nodes.back() != nodes.front()) absorbNode(*nodes.front(), *nodes.back());
    nodes.pop_back();
  }
  // The index stays put after a merge, so the next node is measured against the survivor. With a
  // tolerance of 1, points at 0, 0.8 and 1.6 leave 0 and 1.6.
  for (std::size_t i = 1; i < nodes.size();) {
    if (!coincide(*nodes[i], *nodes[i - 1])) {
      ++i;
      continue;
    }
    if (nodes[i] != nodes[i - 1]) absorbNode(*nodes[i - 1], *nodes[i]);
    nodes.erase(nodes.begin() + std::ptrdiff_t(i));
  }
  // A single node bounds nothing, so the loop ends up empty, and callers must expect that.
  if (nodes.size() == 1) {
    nodes[0]->detach();
    nodes.clear();
  }
}

// Replaces a diagonal between opposite sides of a seam by a straight crossing and a run along the
// seam. It treats counter-clockwise loops when sense is true and clockwise ones when it is false,
// and skips those with bit 4 in kind. With v from 0 to 10, a at (2, 0) and b at (6, 10) become (2,
// 0), (2, 10), (6, 10).
void wrFaceLoop::routeAlongSeams(const wrParamDomain& d, double tol, stNodePool& pool, bool sense) {
  if (nodes.size() < 2 || (kind & 4) != 0) return;
  if (((kind & 2) != 0) == sense) return;
  if (!d.closedU && !d.closedV) return;
  const std::size_t original = nodes.size();
  std::size_t i = 0;
  for (std::size_t seg = 0; seg < original && i < nodes.size(); ++seg) {
    stNode* a = nodes[i];
    const stNode* b = nodes[(i + 1) % nodes.size()];
    if (d.closedV && onVSeamTol(d, *a, tol) && onVSeamTol(d, *b, tol) &&
        std::fabs(a->v - b->v) > tol && std::fabs(a->u - b->u) > tol) {
      nodes.insert(nodes.begin() + std::ptrdiff_t(i), pool.newNode(a->point(), -1));
      ++i;
      a->v = b->v;
    }
    // If a has just taken b's v, this test fails, so a segment gets one extra node at most.
    if (d.closedU && onUSeamTol(d, *a, tol) && onUSeamTol(d, *b, tol) &&
        std::fabs(a->u - b->u) > tol && std::fabs(a->v - b->v) > tol) {
      nodes.insert(nodes.begin() + std::ptrdiff_t(i), pool.newNode(a->point(), -1));
      ++i;
      a->u = b->u;
    }
    ++i;
  }
}

// Splits a segment that jumps in u and v at once into steps that jump in one direction each, by
// way of a domain corner. In a domain of 0 to 10 both ways, going from (0, 0) to (10, 10) passes
// through m = (10, 0).
void wrFaceLoop::insertSeamCorners(const wrParamDomain& d, stNodePool& pool, double /*tol*/) {
  if (!(d.closedU && d.closedV)) return;
  // Bounds the loop, since i stays put after an insertion and the new nodes are examined in turn.
  std::size_t guard = 4 * nodes.size() + 8;
  for (std::size_t i = 0; i < nodes.size() && guard-- > 0;) {
    const stNode& prev = *nodes[i == 0 ? nodes.size() - 1 : i - 1];
    const stNode& cur = *nodes[i];
    if (!(jumpsU(d, prev, cur) && jumpsV(d, prev, cur))) {
      ++i;
      continue;
    }
    auto nearest = [&](const stNode& m) {
      const double u = std::fabs(m.u - d.uLower) < std::fabs(m.u - d.uUpper) ? d.uLower : d.uUpper;
      const double v = std::fabs(m.v - d.vLower) < std::fabs(m.v - d.vUpper) ? d.vLower : d.vUpper;
      return OdGePoint2d(u, v);
    };
    const OdGePoint2d a = nearest(prev), b = nearest(cur), m(b.x, a.y);
    const bool prevAtA = prev.point().isEqualTo(a), curAtB = cur.point().isEqualTo(b);
    std::vector<OdGePoint2d> path;
    std::int32_t index = prev.pointIndex;
    // At least one end must already sit on its nearest corner. The end that does not has its
    // corner added to the path; if neither does, the segment is left alone.
    if (prevAtA && curAtB) {
      path = {m, m};
    } else if (prevAtA) {
      path = {m, m, b};
    } else if (curAtB) {
      path = {a, m, m};
      index = cur.pointIndex;
    } else {
      ++i;
      continue;
    }
    std::vector<stNode*> inserted;
    for (const OdGePoint2d& p : path) inserted.push_back(pool.newNode(p, index));
    nodes.insert(nodes.begin() + std::ptrdiff_t(i), inserted.begin(), inserted.end());
  }
}
