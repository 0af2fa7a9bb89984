/*
 * Turns face loops that jump across a seam into closed regions of the parameter box. splitLoops
 * cuts the loops and fills m_crossingIds, a table parallel to each loop's nodes that leads from a
 * node to its crossing on a side, while the crossing's ref and link lead back to the loop and
 * position. sortSides must follow the cutting, because addCorners judges each side by its first
 * and last crossing in sorted order. assembleRegions then alternates walkPiece along a loop and
 * walkSides along the box until it is back at its starting crossing. Any insertion into a loop
 * must therefore keep nodes and ids in step.
 */
#include "modeler/render/wrParamBox.h"
#include <cmath>
#include "modeler/render/wrCurveFunctions.h"
#include "platform/ge/OdGeSurface.h"

namespace {

bool nearly(double a, double b, double tol) { return std::fabs(a - b) <= tol; }

}  // namespace

// The sides stand in the order that side() computes: id / 1000 - 1, so 3000 is m_sides[2].
// cornerPoint indexes the array directly and depends on the same order.
wrParamBox::wrParamBox(wrSurface& surface, OdGePoint3dArray& points, stEdgePool* edgePool,
                       stNodePool& nodePool)
    : m_edgePool(edgePool),
      m_nodePool(nodePool),
      m_sides{wrBoxSide(1000), wrBoxSide(2000), wrBoxSide(3000), wrBoxSide(4000)},
      m_surface(surface),
      m_points(points) {
  readEnvelope();
}

// A direction without bounds leaves its two sides without a value, which flipKinds tests through
// isSet. The margins are the smallest steps in u and v that splitLoopAtSeams takes for a jump over
// the seam.
void wrParamBox::readEnvelope() {
  const wrEnvelope env = wrEnvelope::of(m_surface.geSurface());
  if (env.vBounded) {
    side(1000).setValue(env.vUpper);
    side(3000).setValue(env.vLower);
  }
  if (env.uBounded) {
    side(2000).setValue(env.uUpper);
    side(4000).setValue(env.uLower);
  }
  m_marginV = m_surface.vSeamMargin();
  m_marginU = m_surface.uSeamMargin();
  m_domain = wrParamDomain::build(m_surface);
}

void wrParamBox::splitLoops(wrFaceLoops& faceLoops) {
  std::vector<wrFaceLoop>& loops = faceLoops.loops();
  m_crossingIds.assign(loops.size(), {});
  for (std::size_t i = 0; i < loops.size(); ++i) {
    // -1 means no crossing at that node. walkPiece refuses a loop whose id list and node list
    // differ in length.
    m_crossingIds[i].assign(loops[i].nodes.size(), -1);
    splitLoopAtSeams(i, loops[i]);
  }
}

// The link goes on both nodes' link lists, which wrLinkSeamTriangles later reads to pair the edges
// on the two sides of a seam and give them each other's triangle.
void wrParamBox::addLink(stNode* a, stNode* b) {
  if (!m_edgePool) return;
  stEdge* link = m_edgePool->newEdge(a, b, 0);
  a->appendLink(link);
  b->appendLink(link);
}

// Worked case: u runs from 0 to 6.28, the margin is 3.14, and a step goes from u = 6.2 to u = 0.1.
// The difference of 6.1 exceeds the margin, so the loop really left through uUpper and came back
// at uLower: exit side 2000, entry side 4000, kind -1 on both crossings.
void wrParamBox::splitLoopAtSeams(std::size_t i, wrFaceLoop& loop) {
  if (loop.nodes.size() < 2) return;
  for (wrBoxSide& s : m_sides) s.saveCount();
  const bool closedU = m_domain.closedU, closedV = m_domain.closedV;
  loop.cutAtSeam = 0;
  std::vector<stNode*>& nodes = loop.nodes;
  std::vector<std::int32_t>& ids = m_crossingIds[i];
  // The last node is compared with node 0 as well, so the closing side of the loop is cut like the
  // others. nodes.size() is read anew each time because the body inserts nodes.
  for (std::size_t q = 0; q + 1 <= nodes.size();) {
    const std::size_t w = q + 1 < nodes.size() ? q + 1 : 0;
    stNode* qn = nodes[q];
    stNode* wn = nodes[w];
    const bool ju = closedU && std::fabs(qn->u - wn->u) > m_marginU;
    const bool jv = closedV && std::fabs(qn->v - wn->v) > m_marginV;
    if (!ju && !jv) {
      ++q;
      continue;
    }
    // The jump test looks at distance alone. On these domains a long step whose two ends both
    // classify as 2 or 3 stays an ordinary segment and does not mark the loop as cut.
    if (m_domain.planeOrNurbs) {
      const int cq = classifyPoint(m_domain, qn->point(), 1e-6);
      const int cw = classifyPoint(m_domain, wn->point(), 1e-6);
      if ((cq == 2 || cq == 3) && (cw == 2 || cw == 3)) {
        ++q;
        continue;
      }
    }
    loop.cutAtSeam = 1;
    if (ju && jv) {
      ++q;
      continue;
    }
    // Along the jumping coordinate c; the crossing's place is the other coordinate.
    const int c = ju ? 0 : 1;
    auto at = [c](const stNode* n) { return c == 0 ? n->u : n->v; };
    auto along = [c](const stNode* n) { return c == 0 ? n->v : n->u; };
    const bool decreasing = at(wn) < at(qn);
    std::int32_t exitId, entryId, kind;
    if (c == 0) {
      exitId = decreasing ? 2000 : 4000;
      entryId = decreasing ? 4000 : 2000;
      kind = decreasing ? -1 : 1;
    } else {
      exitId = decreasing ? 1000 : 3000;
      entryId = decreasing ? 3000 : 1000;
      kind = decreasing ? 1 : -1;
    }
    wrBoxSide& exitSide = side(exitId);
    wrBoxSide& entrySide = side(entryId);
    // An end already on its side, within 1e-10, can serve as the crossing node itself, which
    // avoids a second node at the same place.
    const bool qOnExit = std::fabs(at(qn) - exitSide.value()) <= 1e-10;
    const bool wOnEntry = std::fabs(at(wn) - entrySide.value()) <= 1e-10;
    auto makeNode = [&](double sideValue, double place) {
      const OdGePoint2d p = c == 0 ? OdGePoint2d(sideValue, place) : OdGePoint2d(place, sideValue);
      return m_nodePool.newNode(p, -1);
    };
    std::size_t exitPos = q;
    stNode* exitNode = qn;
    // A node has room for one crossing id. If q is already the entry of the previous crossing, a
    // new node is inserted so that the earlier id is not overwritten.
    if (!(qOnExit && ids[q] == -1)) {
      // An end lying on its side fixes the place for the inserted node opposite, so both crossings
      // sit level. With neither end on a side it is the plain mean: v = 1.0 and v = 1.4 give 1.2
      // on both sides.
      const double place =
          wOnEntry ? along(wn) : (qOnExit ? along(qn) : (along(qn) + along(wn)) / 2.0);
      exitNode = makeNode(exitSide.value(), place);
      exitPos = q + 1;
      nodes.insert(nodes.begin() + std::ptrdiff_t(exitPos), exitNode);
      ids.insert(ids.begin() + std::ptrdiff_t(exitPos), -1);
    }
    // The exit stores its position complemented, which tells walkPiece to go backwards from here:
    // position 4 is stored as -5. Recorded positions stay valid because later insertions in this
    // loop come behind them.
    ids[exitPos] =
        exitSide.add(along(exitNode), kind, std::int32_t(i), ~std::int32_t(exitPos), exitNode);
    // Inserting the exit node moved w along by one, except when w is node 0, since insertions
    // never happen at the front.
    std::size_t wPos = w == 0 ? 0 : exitPos + 1;
    std::size_t entryPos = wPos;
    stNode* entryNode = wn;
    if (!(wOnEntry && ids[wPos] == -1)) {
      const double place =
          qOnExit ? along(qn) : (wOnEntry ? along(wn) : (along(qn) + along(wn)) / 2.0);
      entryNode = makeNode(entrySide.value(), place);
      // Before w; before node 0 means at the end.
      entryPos = wPos == 0 ? nodes.size() : wPos;
      nodes.insert(nodes.begin() + std::ptrdiff_t(entryPos), entryNode);
      ids.insert(ids.begin() + std::ptrdiff_t(entryPos), -1);
    }
    // The entry stores its position as it is, zero or more, so walkPiece runs forwards from it.
    ids[entryPos] =
        entrySide.add(along(entryNode), kind, std::int32_t(i), std::int32_t(entryPos), entryNode);
    if (c == 0 || entryNode == wn || nearly(qn->v, side(1000).value(), 1e-10) ||
        nearly(qn->v, side(3000).value(), 1e-10))
      addLink(exitNode, entryNode);
    // The entry fell on node 0, so the closing side is done; going on with q = 0 would start the
    // loop over.
    if (entryPos == 0) break;
    // Resumes at the entry node rather than at w, so the remaining stretch from the entry to w is
    // tested too.
    q = entryPos;
  }
}

void wrParamBox::flipKinds() {
  for (std::int32_t id : {1000, 3000, 2000, 4000})
    if (side(id).isSet()) side(id).flipKindsFrom(0);
}

void wrParamBox::sortSides() {
  for (std::int32_t id : {2000, 4000, 1000, 3000}) side(id).sortAndPair();
}

bool wrParamBox::sidesConsistent(bool a, bool b) {
  auto inOut = [](wrBoxSide& s) {
    // An empty side passes. Otherwise the crossings must open with an entering one and close with
    // a leaving one, or a stretch of the region would run off the end of the side with no partner.
    return s.isEmpty() || (s.sortedStartsEntering() && s.sortedEndsLeaving());
  };
  if (a && b) {
    if (!side(2000).isEmpty() && !side(4000).isEmpty()) {
      if (side(2000).sortedStartsEntering() != side(4000).sortedStartsEntering()) return false;
      if (side(2000).sortedEndsLeaving() != side(4000).sortedEndsLeaving()) return false;
      if (!side(1000).isEmpty() && side(3000).isEmpty()) {
        if (side(1000).sortedStartsEntering() != side(3000).sortedStartsEntering()) return false;
        if (side(1000).sortedEndsLeaving() != side(3000).sortedEndsLeaving()) return false;
      }
    }
    return true;
  }
  // With a single direction in play addCorners adds no corner crossings, so each side has to
  // balance by itself.
  if (a) return inOut(side(2000)) && inOut(side(4000));
  if (b) return inOut(side(1000)) && inOut(side(3000));
  return true;
}

// Bit 0 of c picks uUpper over uLower and bit 1 picks vUpper over vLower: c = 2 gives (uLower,
// vUpper).
OdGePoint2d wrParamBox::cornerPoint(int c) const {
  const double u = (c & 1) ? m_sides[1].value() : m_sides[3].value();
  const double v = (c & 2) ? m_sides[0].value() : m_sides[2].value();
  return OdGePoint2d(u, v);
}

// Closure and poles each make pairs of corners equal, and the pairs chain. With u and v both
// closed, setting corner 0 reaches 1 and 2 directly and 3 through them, so all four get the index.
void wrParamBox::setCornerIndex(int c, std::int32_t index) {
  // Corners that are one surface point share their index.
  bool same[4][4] = {};
  auto pair = [&](int x, int y) { same[x][y] = same[y][x] = true; };
  if (m_domain.closedU) pair(0, 1), pair(2, 3);
  if (m_domain.closedV) pair(0, 2), pair(1, 3);
  if (m_domain.poleVLower) pair(0, 1);
  if (m_domain.poleVUpper) pair(2, 3);
  if (m_domain.poleULower) pair(0, 2);
  if (m_domain.poleUUpper) pair(1, 3);
  bool reached[4] = {};
  reached[c] = true;
  // Among four corners a chain has at most three steps, so four rounds reach all that are
  // connected.
  for (int round = 0; round < 4; ++round)
    for (int x = 0; x < 4; ++x)
      for (int y = 0; y < 4; ++y)
        if (reached[x] && same[x][y]) reached[y] = true;
  for (int x = 0; x < 4; ++x)
    if (reached[x]) m_cornerIndex[std::size_t(x)] = index;
}

std::int32_t wrParamBox::appendCornerPoint(int c) {
  m_points.push_back(m_surface.geSurface().evalPoint(cornerPoint(c)));
  return std::int32_t(m_points.size() - 1);
}

// Made on first use and then kept. Corners that coincide on the surface share a point index but
// have separate nodes, because their (u, v) differ.
stNode* wrParamBox::cornerNode(int c) {
  stNode*& node = m_cornerNodes[std::size_t(c)];
  if (node) return node;
  if (m_cornerIndex[std::size_t(c)] == -1) setCornerIndex(c, appendCornerPoint(c));
  node = m_nodePool.newNode(cornerPoint(c), m_cornerIndex[std::size_t(c)]);
  return node;
}

// Corners are needed only when both directions are closed or, off planes and NURBS, end in a pole;
// otherwise the sides are checked as they are. The return value is that check, made after any
// corners were added.
bool wrParamBox::addCorners(wrFaceLoops& faceLoops) {
  const bool uPole = m_domain.poleULower || m_domain.poleUUpper;
  const bool vPole = m_domain.poleVLower || m_domain.poleVUpper;
  const bool a = m_domain.closedU || (!m_domain.planeOrNurbs && uPole);
  const bool b = m_domain.closedV || (!m_domain.planeOrNurbs && vPole);
  if (!(a && b)) return sidesConsistent(a, b);
  const double uL = side(4000).value(), uU = side(2000).value();
  const double vL = side(3000).value(), vU = side(1000).value();
  // The ref of -1 marks a crossing that belongs to no loop; walkSides recognises corners by it and
  // takes the node from data.
  auto cross = [&](std::int32_t id, double param, std::int32_t kind, int corner) {
    side(id).add(param, kind, -1, -1, cornerNode(corner));
  };
  bool bottom = false, top = false, left = false, right = false;
  // The flags keep a pair of corners from being linked twice, as several of the cases below can
  // ask for the same link.
  auto link = [&](bool& made, int x, int y) {
    if (made || !m_edgePool) return;
    addLink(cornerNode(x), cornerNode(y));
    made = true;
  };
  const bool closedU = m_domain.closedU, closedV = m_domain.closedV;
  // If the first crossing on the right side is a leaving one, the region already covers the side's
  // lower end. With v from 0 to 10 and a first leaving crossing at 2, an entering one at 0 closes
  // the stretch 0 to 2. The left side gets the same, and the bottom side is opened at uL and
  // closed at uU.
  if (!side(2000).isEmpty() && !side(2000).sortedStartsEntering()) {
    cross(2000, vL, 1, 1);
    cross(4000, vL, 1, 0);
    cross(3000, uL, 1, 0);
    cross(3000, uU, -1, 1);
    if (closedU) link(bottom, 0, 1);
  }
  // The mirror case at vU: a last crossing that enters has no end, so the corners supply the
  // leaving one.
  if (!side(2000).isEmpty() && !side(2000).sortedEndsLeaving()) {
    cross(2000, vU, -1, 3);
    cross(4000, vU, -1, 2);
    cross(1000, uL, 1, 2);
    cross(1000, uU, -1, 3);
    if (closedU) {
      link(top, 2, 3);
      if (closedV && bottom) link(right, 1, 3), link(left, 0, 2);
    }
  }
  if (!side(1000).isEmpty() && !side(1000).sortedStartsEntering()) {
    cross(1000, uL, 1, 2);
    cross(3000, uL, 1, 0);
    cross(4000, vL, 1, 0);
    cross(4000, vU, -1, 2);
    if (closedV) link(left, 0, 2);
  }
  if (!side(1000).isEmpty() && !side(1000).sortedEndsLeaving()) {
    cross(1000, uU, -1, 3);
    cross(3000, uU, -1, 1);
    cross(2000, vL, 1, 1);
    cross(2000, vU, -1, 3);
    if (closedV) {
      link(right, 1, 3);
      if (closedU && left) link(bottom, 0, 1), link(top, 2, 3);
    }
  }
  // No loop was cut, so no walk along the sides would produce the outline; the whole box is added
  // as a loop of its own.
  if (faceLoops.isUncut()) {
    auto shareFrom = [&](std::initializer_list<int> from, int fallback,
                         std::initializer_list<int> to) {
      std::int32_t index = -1;
      for (int c : from)
        if (m_cornerNodes[std::size_t(c)]) {
          index = m_cornerNodes[std::size_t(c)]->pointIndex;
          break;
        }
      // With no corner node to borrow from, one surface point is evaluated and shared by the whole
      // group. Closed in v alone, corners 0 and 2 share one point and 1 and 3 another.
      if (index == -1) index = appendCornerPoint(fallback);
      for (int c : to)
        if (!m_cornerNodes[std::size_t(c)])
          m_cornerNodes[std::size_t(c)] = m_nodePool.newNode(cornerPoint(c), index);
    };
    if (closedU && closedV) {
      shareFrom({2, 0, 3, 1}, 0, {0, 1, 2, 3});
    } else if (closedV) {
      shareFrom({2, 0}, 0, {0, 2});
      shareFrom({3, 1}, 1, {1, 3});
    } else if (closedU) {
      shareFrom({2, 3}, 2, {2, 3});
      shareFrom({0, 1}, 0, {0, 1});
    }
    // Fills in the corners that sharing did not make, such as those of a direction that ends in a
    // pole.
    for (int c = 0; c < 4; ++c) cornerNode(c);
    if (closedV) link(right, 1, 3), link(left, 0, 2);
    if (closedU) link(bottom, 0, 1), link(top, 2, 3);
    wrFaceLoop& box = faceLoops.beginLoop();
    // Counter-clockwise in (u, v) from (uU, vU), with the first node repeated at the end.
    box.nodes = {m_cornerNodes[3], m_cornerNodes[2], m_cornerNodes[0], m_cornerNodes[1],
                 m_cornerNodes[3]};
    box.cutAtSeam = 0;
    box.kind = 10;
  }
  return sidesConsistent(a, b);
}

// Appends one loop piece to the region, from the crossing to the next node that carries a crossing
// id, and returns that id; -1 means the loop could not be used or no id was met. With withEdges an
// edge pool is required, since gaps are closed with new edges.
std::int32_t wrParamBox::walkPiece(const wrSideCrossing& crossing, wrFaceLoops& faceLoops,
                                   wrFaceLoop& region, bool withEdges) {
  std::vector<wrFaceLoop>& loops = faceLoops.loops();
  if (crossing.ref < 0 || std::size_t(crossing.ref) >= loops.size() ||
      std::size_t(crossing.ref) >= m_crossingIds.size())
    return -1;
  std::vector<stNode*>& nodes = loops[std::size_t(crossing.ref)].nodes;
  const std::vector<std::int32_t>& ids = m_crossingIds[std::size_t(crossing.ref)];
  const std::size_t n = nodes.size();
  if (n == 0 || ids.size() != n) return -1;
  const bool forward = crossing.link >= 0;
  const std::size_t k = std::size_t(forward ? crossing.link : ~crossing.link) % n;
  auto step = [&](std::size_t p) { return forward ? (p + 1) % n : (p + n - 1) % n; };
  if (withEdges) {
    // The neighbour behind the start lies across the seam. An edge to it would span the whole
    // parameter range, so it is taken out of both stars.
    stNode* before = nodes[forward ? (k + n - 1) % n : (k + 1) % n];
    if (stEdge* e = nodes[k]->findStarEdge(before)) {
      nodes[k]->removeStarEdge(e);
      before->removeStarEdge(e);
      e->deleted = true;
    }
  }
  std::size_t p = k;
  for (std::size_t walked = 0; walked <= n; ++walked, p = step(p)) {
    stNode* node = nodes[p];
    if (region.nodes.empty()) {
      region.nodes.push_back(node);
    } else if (region.nodes.back() != node) {
      stNode* last = region.nodes.back();
      if (!withEdges || last->hasStarEdgeTo(node)) {
        region.nodes.push_back(node);
      } else if (distinctNodes(*last, *node)) {
        m_edgePool->newEdge()->connect(last, node, 0);
        region.nodes.push_back(node);
      } else {
        // Two nodes at one place are merged into the earlier one. The star is copied first because
        // removeStarEdge changes it during the loop.
        std::vector<stEdge*> edges = node->star;
        for (stEdge* e : edges) {
          e->replaceEnd(node, last);
          node->removeStarEdge(e);
          last->insertStar(e);
        }
        last->absorbLinks(*node);
        node->detach();
      }
    }
    // The start node carries an id itself, so the test waits for the first step. A loop with a
    // single crossing comes round to that same id, which assembleRegions takes as closed.
    if (walked > 0 && ids[p] != -1) {
      if (withEdges && !node->removed) {
        stNode* next = nodes[step(p)];
        if (stEdge* e = node->findStarEdge(next)) {
          node->removeStarEdge(e);
          next->removeStarEdge(e);
          e->deleted = true;
        }
      }
      return ids[p];
    }
  }
  return -1;
}

// Ids carry their side in the thousands, so dividing by 1000 finds it. A loop crossing ends the
// walk; a corner crossing adds its node and turns onto the adjoining side.
wrSideCrossing* wrParamBox::walkSides(std::int32_t id, wrFaceLoop& region, bool withEdges,
                                      std::size_t budget) {
  for (std::size_t guard = 0; guard < budget; ++guard) {
    const std::int32_t sideId = (id / 1000) * 1000;
    if (sideId < 1000 || sideId > 4000) return nullptr;
    wrSideCrossing* p = side(sideId).takeById(id);
    if (!p) return nullptr;
    if (p->ref != -1 && p->id != -1) return p;
    const double value = side(sideId).value();
    const OdGePoint2d at = (sideId == 1000 || sideId == 3000) ? OdGePoint2d(p->param, value)
                                                              : OdGePoint2d(value, p->param);
    stNode* corner = static_cast<stNode*>(p->data);
    // A region that already ends within 1e-8 of the corner does not get a second node there.
    if (corner && (region.nodes.empty() || region.nodes.back()->point().distanceTo(at) > 1e-8)) {
      if (withEdges && !region.nodes.empty() && m_edgePool &&
          !region.nodes.back()->hasStarEdgeTo(corner))
        m_edgePool->newEdge()->connect(region.nodes.back(), corner, 0);
      region.nodes.push_back(corner);
    }
    std::int32_t next = 0;
    bool last = false;
    // Kind below zero means the upper end of the side, otherwise the lower. From 3000 with kind -1
    // the corner is (uU, vL), so the walk goes on along 2000 from its first crossing, the one at
    // vL. Sides 1000 and 2000 are themselves upper sides and meet their neighbours at the last
    // crossing.
    switch (sideId) {
      case 1000:
        next = p->kind < 0 ? 2000 : 4000;
        last = true;
        break;
      case 2000:
        next = p->kind < 0 ? 1000 : 3000;
        last = true;
        break;
      case 3000:
        next = p->kind < 0 ? 2000 : 4000;
        last = false;
        break;
      default:
        next = p->kind < 0 ? 1000 : 3000;
        last = false;
        break;
    }
    wrBoxSide& nextSide = side(next);
    if (nextSide.isEmpty()) return nullptr;
    id = last ? nextSide.last().id : nextSide.first()->id;
  }
  return nullptr;
}

bool wrParamBox::assembleRegions(wrFaceLoops& faceLoops, bool withEdges) {
  std::size_t crossings = 0;
  for (wrBoxSide& s : m_sides) crossings += s.size();
  // A ceiling on steps, so that crossings which do not pair up cannot loop forever: 6 crossings
  // allow 20 steps.
  const std::size_t budget = 2 * crossings + 8;
  for (std::int32_t sideId : {1000, 2000, 3000, 4000}) {
    for (std::size_t rounds = 0; rounds <= crossings; ++rounds) {
      wrSideCrossing* c0 = side(sideId).firstOpen();
      if (!c0) break;
      const std::int32_t startId = c0->id;
      wrFaceLoop region;
      region.kind = 2;
      wrSideCrossing* current = c0;
      bool failed = false;
      for (std::size_t guard = 0; guard < budget; ++guard) {
        current->used = true;
        const std::int32_t end = walkPiece(*current, faceLoops, region, withEdges);
        // Back at the start, or no further crossing on the loop: the region is complete without a
        // side walk.
        if (end == startId || end == -1) break;
        wrSideCrossing* next = walkSides(end, region, withEdges, budget);
        if (!next) {
          failed = true;
          break;
        }
        if (next->id == startId) break;
        current = next;
      }
      // Closes the outline. Ends at different places get an edge between them; ends at the same
      // place are merged into the first node and the last is dropped from the region.
      if (withEdges && m_edgePool && region.nodes.size() > 1 &&
          region.nodes.front() != region.nodes.back()) {
        stNode* first = region.nodes.front();
        stNode* last = region.nodes.back();
        if (distinctNodes(*first, *last)) {
          if (!first->hasStarEdgeTo(last)) m_edgePool->newEdge()->connect(first, last, 0);
        } else {
          if (stEdge* e = first->findStarEdge(last)) {
            first->removeStarEdge(e);
            last->removeStarEdge(e);
            e->deleted = true;
          }
          std::vector<stEdge*> edges = last->star;
          for (stEdge* e : edges) {
            // The first node already has an edge to that neighbour, and moving this one over would
            // double it.
            if (first->hasStarEdgeTo(e->otherEnd(last))) continue;
            e->replaceEnd(last, first);
            last->removeStarEdge(e);
            first->insertStar(e);
          }
          first->absorbLinks(*last);
          region.nodes.pop_back();
          last->detach();
        }
      }
      // On failure the regions finished so far stay appended and the cut loops are still in the
      // list.
      if (failed) return false;
      // Appending leaves the indices held in crossing.ref valid, and walkPiece fetches its loop
      // anew on each call, so a reallocation here does no harm.
      faceLoops.loops().push_back(std::move(region));
      faceLoops.resetParameterBox();
    }
  }
  // The cut loops go last: the walks above read their nodes, and erasing earlier would shift the
  // indices in crossing.ref.
  std::erase_if(faceLoops.loops(), [](const wrFaceLoop& l) { return l.cutAtSeam != 0; });
  return true;
}
