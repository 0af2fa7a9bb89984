/*
 * Builds a graph of merged points and section edges that survives between calls, then derives
 * chains from it. collectLoops may run many times to grow the graph; buildChains reads it afresh
 * and has to run before emitLoops or emitChains, which only read the chains. Points, edges and
 * chains refer to each other by position in the graph's vectors, so entries are appended or
 * cleared together, not removed singly.
 */
#include "gi/clipengine/ClipSectionCollector.h"
#include <algorithm>
#include <cmath>
#include "gi/clipengine/ClipLoopTools.h"
#include "gi/clipengine/ExtentsSpaceIndex.h"

namespace ExClip {

namespace {

// The ends are positions in Graph::points; the flag belongs to the walk in buildChains and is
// cleared at its start.
struct SectionEdge {
  int start = 0, end = 0;
  bool used = false;
};

struct SectionChain {
  std::vector<int> points;  // a closed chain repeats its first point at the end
  bool closed = false;
  // 1, 2 or 3 for x, y or z, the coordinate that dropAxis leaves out.
  int droppedAxis = 3;
  OdGeExtents2d extents2d;
  // Position in Graph::chains of the chain directly around this one, -1 when there is none.
  int parent = -1;
  int depth = 0;
};

OdGePoint2d dropAxis(const OdGePoint3d& p, int axis) {
  return axis == 1   ? OdGePoint2d(p.y, p.z)
         : axis == 2 ? OdGePoint2d(p.x, p.z)
                     : OdGePoint2d(p.x, p.y);
}

}  // namespace

struct ClipSectionCollector::Graph {
  ExtentsSpaceIndex3d index;
  // Owned singly so that addresses hold while the vector grows: the index hands back pointers to
  // these objects. A point's own index equals its position here.
  std::vector<std::unique_ptr<OdGiExtents3dSpacePoint>> points;
  std::vector<SectionEdge> edges;
  std::vector<SectionChain> chains;
  ClipPlaneDef plane;

  Graph() {
    index.splitting = true;
    index.maxObjects = 16;
  }

  const OdGePoint3d& at(int i) const { return points[static_cast<std::size_t>(i)]->point; }

  // Winding of every point of chain a against chain b's outline is non-zero.
  bool allInside(const SectionChain& a, const SectionChain& b) const {
    std::vector<ClipSegment> segments;
    // The repeated first point of a closed chain supplies the closing segment: points 0,1,2,0 give
    // three segments. The loop over chain a stops one short for the same reason, testing each
    // point once.
    for (std::size_t i = 0; i + 1 < b.points.size(); ++i)
      segments.push_back({at(b.points[i]), at(b.points[i + 1])});
    for (std::size_t i = 0; i + 1 < a.points.size(); ++i)
      if (windingInAxisPlane(at(a.points[i]), segments, a.droppedAxis) == 0) return false;
    return true;
  }
};

ClipSectionCollector::ClipSectionCollector() : m_graph(std::make_unique<Graph>()) {}
ClipSectionCollector::~ClipSectionCollector() = default;

std::size_t ClipSectionCollector::pointCount() const { return m_graph->points.size(); }
std::size_t ClipSectionCollector::edgeCount() const { return m_graph->edges.size(); }
std::size_t ClipSectionCollector::chainCount() const { return m_graph->chains.size(); }

void ClipSectionCollector::collectLoops(ClipLoopList& loops) {
  Graph& g = *m_graph;
  OdGeExtents3d e;
  // Non-finite vertices are left out, since one of them would spoil the root box of the index.
  for (const ClipLoop& l : loops)
    for (const OdGePoint3d& p : l.vertices)
      if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) e.addPoint(p);
  if (!e.isValidExtents()) return;
  OdGeExtents3d root = e;
  const bool haveRoot = g.index.root() && g.index.root()->extents.isValidExtents();
  if (haveRoot) root.addExt(g.index.root()->extents);
  // The index covers a fixed root box. When new loops reach past it, it is set up again over the
  // joint box and the points already stored are put back.
  if (!haveRoot || !root.isEqualTo(g.index.root()->extents)) {
    g.index.init(root, 1, 0);
    const ExtentsTolerance none;
    for (const auto& p : g.points) g.index.insert(*p, 0, false, none);
  }
  // The default is 1e-6. A setting of 5 in multiple mode gives 5e-6, and 5e-6 in plus mode gives
  // 6e-6.
  double t = 1e-6;
  switch (m_toleranceSetting.mode) {
    case kClipToleranceAbsolute:
      t = m_toleranceSetting.value;
      break;
    case kClipToleranceMultiple:
      t = m_toleranceSetting.value * 1e-6;
      break;
    case kClipTolerancePlus:
      t = m_toleranceSetting.value + 1e-6;
      break;
    default:
      break;
  }
  const ExtentsTolerance tol{1e-10, t};
  // Numbers start at 2, so claims are -2 or lower and can't be mistaken for -1, the mark of a free
  // slot.
  const int claim = -m_number;
  const auto pointFor = [&](const OdGePoint3d& p, bool& stored) {
    auto candidate =
        std::make_unique<OdGiExtents3dSpacePoint>(static_cast<int>(g.points.size()), p);
    if (OdGiExtentsSpaceObject* found = g.index.findOrInsert(*candidate, 0, true, tol)) {
      stored = true;
      return static_cast<OdGiExtents3dSpacePoint*>(found);
    }
    stored = false;
    // Nothing was found, so the index now holds the candidate itself; moving the pointer into the
    // vector keeps that object alive at the same address.
    g.points.push_back(std::move(candidate));
    return g.points.back().get();
  };
  for (ClipLoop& l : loops) {
    if (!l.hasAttrs()) continue;
    const std::size_t n = l.vertices.size();
    for (std::size_t k = 0; k < n; ++k) {
      ClipVertexAttrs& v = l.attrs[k];
      ClipVertexAttrs& w = l.attrs[(k + 1) % n];
      // A section edge: the two ends share an id slot that no edge has claimed yet.
      if (v.idA == w.idA || v.idA == w.idB) {
        // A shared value other than -1 is an outline edge's id or an earlier claim, so the edge is
        // not taken.
        if (v.idA != -1) continue;
        v.idA = claim;
      } else if (v.idB == w.idA || v.idB == w.idB) {
        if (v.idB != -1) continue;
        v.idB = claim;
      } else {
        continue;
      }
      // The shared value was -1, so w has a free slot too: idA if that is -1, otherwise idB.
      // Claiming both ends keeps the edge from being collected again from the same loops.
      if (w.idA == -1)
        w.idA = claim;
      else
        w.idB = claim;
      bool storedV = false, storedW = false;
      OdGiExtents3dSpacePoint* pv = pointFor(l.vertices[k], storedV);
      OdGiExtents3dSpacePoint* pw = pointFor(l.vertices[(k + 1) % n], storedW);
      if (pv == pw) continue;  // an edge shorter than the tolerance
      // Only when both ends were already stored can the same edge exist, as a new point has no
      // edges yet. The other end of each edge at pv is compared with pw, whichever way round that
      // edge was stored.
      if (storedV && storedW) {
        bool joined = false;
        for (const auto& [edge, pair] : pv->edges) {
          const SectionEdge& se = g.edges[static_cast<std::size_t>(edge)];
          joined |= (se.start == pv->index ? se.end : se.start) == pw->index;
        }
        if (joined) continue;
      }
      const int index = static_cast<int>(g.edges.size());
      g.edges.push_back({pv->index, pw->index, false});
      pv->edges.insert({index, 0});
      pw->edges.insert({index, 0});
    }
  }
}

// Can be repeated on the same graph, because the chains and all used marks are rebuilt from the
// edges.
void ClipSectionCollector::buildChains(const ClipPlaneDef& plane) {
  Graph& g = *m_graph;
  g.plane = plane;
  g.chains.clear();
  for (SectionEdge& e : g.edges) e.used = false;
  std::vector<int> candidates;
  for (const auto& p : g.points) {
    // Points without edges count as used and so start no chain. Points with a single edge are ends
    // of open chains and are tried first; starting in the middle would split such a chain in two.
    // Edges 0-1 and 1-2 walk from 0 as 0,1,2, after which 2 is no longer a start.
    p->used = p->edges.empty();
    if (p->edges.size() == 1) candidates.push_back(p->index);
  }
  std::size_t nextPoint = 0, nextCandidate = 0;
  for (;;) {
    int start = -1;
    while (nextCandidate < candidates.size() && start < 0) {
      const int c = candidates[nextCandidate++];
      if (!g.points[static_cast<std::size_t>(c)]->used) start = c;
    }
    while (start < 0 && nextPoint < g.points.size()) {
      if (!g.points[nextPoint]->used) start = static_cast<int>(nextPoint);
      ++nextPoint;
    }
    if (start < 0) break;
    SectionChain chain;
    int p = start;
    for (;;) {
      OdGiExtents3dSpacePoint& point = *g.points[static_cast<std::size_t>(p)];
      int next = -1;
      for (const auto& [edge, pair] : point.edges) {
        SectionEdge& e = g.edges[static_cast<std::size_t>(edge)];
        if (pair != 0 || e.used) continue;
        // Each step consumes an edge, which is what ends the walk, even around a ring: 0,1,2,3
        // returns to 0 and stops there if no unused edge is left.
        e.used = true;
        next = e.start == p ? e.end : e.start;
        break;
      }
      if (next < 0) {
        point.used = true;
        break;
      }
      if (chain.points.empty()) chain.points.push_back(p);
      chain.points.push_back(next);
      point.used = true;
      g.points[static_cast<std::size_t>(next)]->used = true;
      p = next;
    }
    if (!chain.points.empty()) g.chains.push_back(std::move(chain));
  }

  const OdGeVector3d& n = plane.normal;
  // Dropping the axis where the normal is largest keeps the projected outline from collapsing to a
  // line. Normal (0,0,1) gives 3 and projects to x and y.
  const int dropped = std::fabs(n.y) < std::fabs(n.x) && std::fabs(n.x) > std::fabs(n.z)    ? 1
                      : std::fabs(n.y) >= std::fabs(n.x) && std::fabs(n.y) > std::fabs(n.z) ? 2
                                                                                            : 3;
  for (SectionChain& c : g.chains) {
    c.closed = c.points.size() >= 3 && c.points.front() == c.points.back();
    c.droppedAxis = dropped;
    for (int i : c.points) c.extents2d.addPoint(dropAxis(g.at(i), dropped));
  }
  // Each closed chain's parent is the smallest closed chain around it; its depth tells
  // outer loops (even) from holes (odd).
  const auto area = [](const OdGeExtents2d& e) {
    const OdGeVector2d d = e.maxPoint() - e.minPoint();
    return d.x * d.y;
  };
  for (std::size_t a = 0; a < g.chains.size(); ++a) {
    SectionChain& ca = g.chains[a];
    if (!ca.closed) continue;
    for (std::size_t b = 0; b < g.chains.size(); ++b) {
      const SectionChain& cb = g.chains[b];
      // The cheap box test comes before the winding test. With a parent of box area 100, a
      // container of 400 is skipped and one of 25 can replace it.
      if (a == b || !cb.closed || !cb.extents2d.contains(ca.extents2d)) continue;
      if (ca.parent >= 0 &&
          area(g.chains[static_cast<std::size_t>(ca.parent)].extents2d) <= area(cb.extents2d))
        continue;
      if (g.allInside(ca, cb)) ca.parent = static_cast<int>(b);
    }
  }
  for (SectionChain& c : g.chains) {
    int depth = 0;
    // The bound on depth ends the count even if parent links were to form a ring.
    for (int p = c.parent; p >= 0 && depth <= static_cast<int>(g.chains.size());
         p = g.chains[static_cast<std::size_t>(p)].parent)
      ++depth;
    c.depth = depth;
  }
}

// An island inside a hole has depth 2 and comes out as an outer loop of its own. Edge ids run on
// across the loops of one call, so no two loops share one.
void ClipSectionCollector::emitLoops(ClipLoopList& out) {
  Graph& g = *m_graph;
  int edgeBase = 0;
  const auto emit = [&](const SectionChain& c, bool hole) {
    ClipLoop loop;
    loop.setHole(hole);
    loop.normal = g.plane.normal;
    loop.flags |= kClipLoopNormalValid;
    // Leaves out the repeated closing point. A closed chain has at least three entries, so the
    // loop is not empty.
    const int count = static_cast<int>(c.points.size()) - 1;
    for (int k = 0; k < count; ++k) {
      loop.vertices.push_back(g.at(c.points[static_cast<std::size_t>(k)]));
      ClipVertexAttrs a;
      a.id = k;
      a.idA = edgeBase + k - 1;
      a.idB = edgeBase + k;
      loop.attrs.push_back(a);
    }
    // The first vertex meets the last edge: a first loop of four points has idB 0,1,2,3, and its
    // first idA changes from -1 to 3.
    loop.attrs.front().idA = loop.attrs.back().idB;
    edgeBase += count;
    out.push_back(std::move(loop));
  };
  for (std::size_t i = 0; i < g.chains.size(); ++i) {
    const SectionChain& c = g.chains[i];
    if (!c.closed || c.depth % 2 != 0) continue;
    emit(c, false);
    for (const SectionChain& child : g.chains)
      if (child.closed && child.parent == static_cast<int>(i)) emit(child, true);
  }
}

// The intervals stay empty, which ClipSpace::clipIntervals takes as the whole chain being visible.
void ClipSectionCollector::emitChains(ClipChainList& out) {
  const Graph& g = *m_graph;
  for (const SectionChain& c : g.chains) {
    if (c.closed) continue;
    ClipChain chain;
    for (int i : c.points) chain.points.push_back(g.at(i));
    out.push_back(std::move(chain));
  }
}

void ClipSectionCollector::resetCollector(bool full) {
  Graph& g = *m_graph;
  g.chains.clear();
  if (!full) return;
  g.edges.clear();
  // The index is emptied before the points it refers to are destroyed.
  g.index.clearIndex();
  g.points.clear();
}

}  // namespace ExClip
