/*
 * Cuts closed loops by a plane and keeps the parts at distance zero or more. A convex loop is cut
 * in one pass over its edges; other loops, alone or with holes, become a linked ring of vertices
 * and crossings that is traced into pieces. The three cutters return 0 when something was cut, 1
 * when the input is visible and -1 when it is not. After a group is cut, surviving holes are
 * matched again to the outer loops that contain them.
 */
#include "gi/clipengine/ClipPlaneCut.h"
#include <algorithm>
#include <cmath>

namespace ExClip {

ClipPlaneDef ClipPlaneDef::through(const OdGePoint3d& origin, const OdGeVector3d& unitNormal) {
  ClipPlaneDef p;
  p.origin = origin;
  p.normal = unitNormal;
  // Makes normal · origin + d zero. Origin (0, 0, 5) with normal (0, 0, 1) gives d = -5. The
  // normal is not scaled here, so it must already have length one.
  p.d = -(unitNormal.x * origin.x + unitNormal.y * origin.y + unitNormal.z * origin.z);
  return p;
}

namespace {

OdGePoint3d crossingPoint(const OdGePoint3d& p, const OdGePoint3d& q, double dp, double dq) {
  // Callers come here only when the ends lie on different sides, so the divisor is not zero.
  // Distances 3 and -1 give t = 0.75.
  const double t = -dp / (dq - dp);
  return OdGePoint3d(p.x + t * (q.x - p.x), p.y + t * (q.y - p.y), p.z + t * (q.z - p.z));
}

// The attributes of the crossing on edge i (to i + 1) of a loop that carries attributes.
ClipVertexAttrs crossingAttrs(const ClipLoop& loop, std::size_t i, double dp, double dq) {
  const std::size_t n = loop.attrs.size();
  return ClipVertexAttrs::interpolate(loop.attrs[i], loop.attrs[(i + 1) % n], -dp / (dq - dp));
}

// Zero counts as visible, so a loop touching the plane from the visible side does not cross, while
// one touching it from the hidden side does. An empty loop does not cross.
bool crosses(const ClipPlaneDef& plane, const ClipLoop& loop) {
  const std::size_t n = loop.vertices.size();
  for (std::size_t i = 0; i < n; ++i)
    if ((plane.distance(loop.vertices[i]) >= 0) !=
        (plane.distance(loop.vertices[(i + 1) % n]) >= 0))
      return true;
  return false;
}

// A vertex of the tracing graph: loop vertices with the crossing vertices inserted.
struct TraceVertex {
  OdGePoint3d point;
  ClipVertexAttrs attrs;
  std::size_t loop = 0;
  std::size_t next = 0, previous = 0;
  bool marked = false;  // kept or crossing, not yet consumed
  bool crossing = false;
  std::size_t partner = SIZE_MAX;
  double position = 0.0;
};

// Cuts the crossing loops of a group along the plane and traces the kept pieces. Each piece
// takes the header of the loop where its tracing started; every piece is bounded partly by
// the cut line and so is an outer loop.
void traceGroup(const ClipPlaneDef& plane, const std::vector<const ClipLoop*>& loops,
                ClipLoopList& pieces) {
  std::vector<TraceVertex> g;
  std::vector<std::size_t> crossingsInOrder;
  for (std::size_t li = 0; li < loops.size(); ++li) {
    const std::vector<OdGePoint3d>& v = loops[li]->vertices;
    const bool withAttrs = loops[li]->hasAttrs();
    const std::size_t first = g.size();
    for (std::size_t i = 0; i < v.size(); ++i) {
      const OdGePoint3d& p = v[i];
      const OdGePoint3d& q = v[(i + 1) % v.size()];
      const double dp = plane.distance(p), dq = plane.distance(q);
      TraceVertex tv;
      tv.point = p;
      if (withAttrs) tv.attrs = loops[li]->attrs[i];
      tv.loop = li;
      tv.marked = dp >= 0;
      g.push_back(tv);
      if ((dp >= 0) != (dq >= 0)) {
        TraceVertex x;
        x.point = crossingPoint(p, q, dp, dq);
        if (withAttrs) x.attrs = crossingAttrs(*loops[li], i, dp, dq);
        x.loop = li;
        x.marked = x.crossing = true;
        crossingsInOrder.push_back(g.size());
        g.push_back(x);
      }
    }
    for (std::size_t k = first; k < g.size(); ++k) {
      g[k].next = k + 1 < g.size() ? k + 1 : first;
      g[k].previous = k > first ? k - 1 : g.size() - 1;
    }
  }
  // Positions along the cut line, measured from the plane origin.
  OdGeVector3d dir;
  for (std::size_t k : crossingsInOrder) {
    const OdGeVector3d d = g[k].point - plane.origin;
    const double len = std::sqrt(d.lengthSqrd());
    if (len > 1e-300) {
      dir = OdGeVector3d(d.x / len, d.y / len, d.z / len);
      break;
    }
  }
  for (std::size_t k : crossingsInOrder) g[k].position = dir.dotProduct(g[k].point - plane.origin);
  std::vector<std::size_t> sorted = crossingsInOrder;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [&](std::size_t a, std::size_t b) { return g[a].position < g[b].position; });
  // A closed loop crosses an even number of times, so every crossing gets a partner. Neighbours in
  // line order bound the visible stretches: an outer loop crossed at 0 and 10 with a hole crossed
  // at 3 and 7 pairs 0 with 3 and 7 with 10, which joins the hole's edge to the outer one.
  for (std::size_t k = 0; k + 1 < sorted.size(); k += 2) {
    g[sorted[k]].partner = sorted[k + 1];
    g[sorted[k + 1]].partner = sorted[k];
  }

  // Each unconsumed vertex starts a piece. For a square A, B, C, D with C and D hidden, the ring
  // is A, B, x1, C, D, x2: the walk takes A, B and x1, jumps to the partner x2, and closes at A.
  for (std::size_t start = 0; start < g.size(); ++start) {
    if (!g[start].marked) continue;
    const bool withAttrs = loops[g[start].loop]->hasAttrs();
    ClipLoop piece = loops[g[start].loop]->derived();
    piece.setHole(false);
    piece.flags &= ~(kClipLoopConvexComputed | kClipLoopSimpleChecked | kClipLoopExtentsValid |
                     kClipLoopInteriorValid);
    std::size_t v = start;
    // Every pass consumes a marked vertex and going on needs another, so the walk ends before this
    // bound.
    for (std::size_t steps = 0; steps <= 2 * g.size(); ++steps) {
      g[v].marked = false;
      piece.append(g[v].point, withAttrs ? &g[v].attrs : nullptr);
      if (g[v].crossing && g[v].partner != SIZE_MAX && g[g[v].partner].marked) {
        v = g[v].partner;
        g[v].marked = false;
        piece.append(g[v].point, withAttrs ? &g[v].attrs : nullptr);
      }
      std::size_t n = g[v].next;
      // After a jump the visible side may lie behind, so the walk turns back. The start is already
      // unmarked and needs its own test, or the walk would miss the closing step.
      if (!g[n].marked && n != start) n = g[v].previous;
      if (n == start || !g[n].marked) break;
      v = n;
    }
    // A piece that mixed loops with and without attributes keeps none.
    if (piece.attrs.size() != piece.vertices.size()) piece.attrs.clear();
    // Slivers are dropped, so a cut can return 0 and still yield no piece.
    if (piece.vertices.size() >= 3) pieces.push_back(std::move(piece));
  }
}

}  // namespace

// One pass in vertex order is enough, as a convex loop leaves at most one piece. For the square
// (0,0), (4,0), (4,4), (0,4) and visible x >= 2, it yields (2,0), (4,0), (4,4), (2,4).
int cutConvexLoop(const ClipPlaneDef& plane, const ClipLoop& loop, ClipLoop& piece) {
  piece = loop.derived();
  const std::size_t n = loop.vertices.size();
  const bool withAttrs = loop.hasAttrs();
  bool crossed = false;
  for (std::size_t i = 0; i < n; ++i) {
    const OdGePoint3d& p = loop.vertices[i];
    const OdGePoint3d& q = loop.vertices[(i + 1) % n];
    const double dp = plane.distance(p), dq = plane.distance(q);
    if (dp >= 0) piece.append(p, withAttrs ? &loop.attrs[i] : nullptr);
    if ((dp >= 0) != (dq >= 0)) {
      crossed = true;
      const ClipVertexAttrs a = withAttrs ? crossingAttrs(loop, i, dp, dq) : ClipVertexAttrs();
      piece.append(crossingPoint(p, q, dp, dq), withAttrs ? &a : nullptr);
    }
  }
  if (crossed) return 0;
  // Without a crossing the piece stays empty, and the caller uses the loop itself.
  piece.vertices.clear();
  piece.attrs.clear();
  return n && plane.distance(loop.vertices.front()) >= 0 ? 1 : -1;
}

int cutLoop(const ClipPlaneDef& plane, const ClipLoop& loop, ClipLoopList& out) {
  if (!crosses(plane, loop))
    return !loop.vertices.empty() && plane.distance(loop.vertices.front()) >= 0 ? 1 : -1;
  traceGroup(plane, {&loop}, out);
  return 0;
}

int cutLoopWithHoles(const ClipPlaneDef& plane, const ClipLoopList& group, ClipLoopList& out) {
  ClipLoopList kept;
  bool movedHole = false;
  std::vector<const ClipLoop*> crossing;
  for (const ClipLoop& l : group) {
    if (crosses(plane, l)) {
      crossing.push_back(&l);
    } else if (!l.vertices.empty() && plane.distance(l.vertices.front()) >= 0) {
      kept.push_back(l.derived());
      kept.back().vertices = l.vertices;
      kept.back().attrs = l.attrs;
      movedHole |= l.isHole();
    }
  }
  if (crossing.empty()) {
    const bool any = !kept.empty();
    for (ClipLoop& l : kept) out.push_back(std::move(l));
    return any ? 1 : -1;
  }
  ClipLoopList pieces;
  traceGroup(plane, crossing, pieces);
  ClipLoopList result = std::move(kept);
  for (ClipLoop& p : pieces) {
    // If the outer loop was cut, only holes were kept and an outer piece must come before them.
    // With pieces P1 and P2 and kept hole H this gives P1, H, P2; reassignHoles then moves H
    // behind P2 if it lies there.
    if (!result.empty() && result.front().isHole())
      result.insert(result.begin(), std::move(p));
    else
      result.push_back(std::move(p));
  }
  if (movedHole) reassignHoles(result);
  for (ClipLoop& l : result) out.push_back(std::move(l));
  return 0;
}

void reassignHoles(ClipLoopList& loops) {
  // Each move puts a hole behind a containing outer loop, so it is settled for good; the
  // budget only guards against a containment test that disagrees with itself.
  std::size_t budget = loops.size() * loops.size() + 4;
  std::size_t i = 0;
  while (i < loops.size() && budget-- > 0) {
    if (!loops[i].isHole()) {
      ++i;
      continue;
    }
    const OdGePoint3d inner = loops[i].computeInteriorPoint();
    std::size_t owner = i;
    while (owner > 0 && loops[owner - 1].isHole()) --owner;
    if (owner > 0 && pointInLoop(inner, loops[owner - 1])) {
      ++i;
      continue;
    }
    const std::size_t nearest = owner > 0 ? owner - 1 : SIZE_MAX;
    std::size_t target = SIZE_MAX;
    for (std::size_t k = 0; k < loops.size(); ++k) {
      if (k == nearest || k == i || loops[k].isHole()) continue;
      if (pointInLoop(inner, loops[k])) {
        target = k;
        break;
      }
    }
    // A hole that no outer loop contains becomes an outer loop, with its vertex order turned
    // round.
    if (target == SIZE_MAX) {
      loops[i].setHole(false);
      loops[i].reverse();
      loops[i].flags &= ~kClipLoopReversed;
      ++i;
      continue;
    }
    ClipLoop hole = std::move(loops[i]);
    loops.erase(loops.begin() + static_cast<std::ptrdiff_t>(i));
    // Erasing the hole shifts later loops down by one. Moving H from P1, H, P2 takes target from 2
    // to 1 and inserts at 2, giving P1, P2, H. The scan then restarts because positions have
    // changed.
    if (target > i) --target;
    loops.insert(loops.begin() + static_cast<std::ptrdiff_t>(target) + 1, std::move(hole));
    i = 0;
  }
}

}  // namespace ExClip
