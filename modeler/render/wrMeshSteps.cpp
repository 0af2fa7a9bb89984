#include "modeler/render/wrMeshSteps.h"
#include <algorithm>
#include <cmath>
#include "platform/ge/OdGeTess2.h"
#include "platform/ge/OdGeTol.h"
#include "platform/kernel/OdError.h"

namespace {

double signedArea(const OdGePoint2d& a, const OdGePoint2d& b, const OdGePoint2d& c) {
  return ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2.0;
}

// Inside or on the border of the counter-clockwise triangle.
bool inTriangle(const OdGePoint2d& p, const OdGePoint2d& a, const OdGePoint2d& b,
                const OdGePoint2d& c) {
  return signedArea(a, b, p) >= 0.0 && signedArea(b, c, p) >= 0.0 && signedArea(c, a, p) >= 0.0;
}

void dropEdge(stEdge* e) {
  e->a->removeStarEdge(e);
  e->b->removeStarEdge(e);
  e->deleted = true;
}

}  // namespace

void wrLinkTriangleSides(std::vector<stTriangle>& triangles, std::size_t first,
                         stEdgePool& edgePool) {
  edgePool.reserveHint(3 * (triangles.size() - first));
  for (std::size_t k = first; k < triangles.size(); ++k) {
    for (int side = 0; side < 3; ++side) {
      stNode* from = triangles[k].nodes[(side + 2) % 3];
      stNode* to = triangles[k].nodes[side];
      stEdge* e = from->findStarEdge(to);
      if (!e) {
        e = edgePool.newEdge();
        e->connect(from, to, 0);
        e->usedAB = e->usedBA = true;
      }
      e->addTriangle(std::int32_t(k));
    }
  }
}

void wrFaceLoop::triangulateSimple(std::vector<stTriangle>& triangles, stEdgePool& edgePool) const {
  const std::size_t n = nodes.size();
  if (n < 3) return;
  OdGePoint2dArray points;
  points.reserve(n);
  std::vector<std::int32_t> indices;
  for (std::size_t i = 0; i < n; ++i) {
    points.push_back(nodes[i]->point());
    indices.push_back(std::int32_t(i));
  }
  OdGeTess2 tess(unsigned(2 * n), unsigned(2 * n + 1));
  tess.setPoints(points);
  tess.addContour(indices.data(), unsigned(indices.size()));
  std::vector<OdGeTess2::Triangle> result;
  tess.triangulate(result, -1.0);
  const double tol = OdGeContext::gTol.equalPoint();
  const std::size_t first = triangles.size();
  for (const OdGeTess2::Triangle& t : result) {
    const std::int32_t a = t.v[0].index, b = t.v[1].index, c = t.v[2].index;
    // Points the tessellator made (where the loop crosses itself) are no nodes.
    if (a < 0 || b < 0 || c < 0 || std::size_t(a) >= n || std::size_t(b) >= n ||
        std::size_t(c) >= n)
      continue;
    if (!(std::fabs(signedArea(points[std::size_t(a)], points[std::size_t(b)],
                               points[std::size_t(c)])) > tol * tol))
      continue;
    stTriangle triangle;
    triangle.nodes[0] = nodes[std::size_t(a)];
    triangle.nodes[1] = nodes[std::size_t(b)];
    triangle.nodes[2] = nodes[std::size_t(c)];
    triangles.push_back(triangle);
  }
  wrLinkTriangleSides(triangles, first, edgePool);
}

void wrIsolineGroups::addSegments(const std::vector<wrStroke>& segments, int coord) {
  if (segments.empty()) return;
  m_edgePool.reserveHint(segments.size());
  m_nodePool.reserveHint(2 * segments.size());
  std::vector<stEdge*>* group = nullptr;
  double value = 0.0;
  for (const wrStroke& s : segments) {
    const double at = coord == 0 ? s.start.x : s.start.y;
    if (!group || std::fabs(at - value) > 1e-10) {
      group = &newGroup();
      value = at;
    }
    stNode* a = m_nodePool.newNode(s.start, -1);
    stNode* b = m_nodePool.newNode(s.end, -1);
    stEdge* e = m_edgePool.newEdge();
    e->connect(a, b, 0);
    group->push_back(e);
  }
}

void wrIsolineEnds::addSegmentEnds(
    const wrIsolineGroups& segmentLoops,
    const std::vector<std::pair<std::int32_t, std::int32_t>>& idPairs,
    const wrFaceLoops& faceLoops) {
  std::size_t k = 0;
  for (const std::vector<stEdge*>& group : segmentLoops.groups())
    for (stEdge* e : group) {
      if (k >= idPairs.size()) throw OdError_InvalidIndex();
      const auto [first, second] = idPairs[k++];
      m_nodes.push_back(e->a);
      m_segments.push_back(faceLoops.segmentEdge(std::size_t(first)));
      m_nodes.push_back(e->b);
      m_segments.push_back(faceLoops.segmentEdge(std::size_t(second)));
    }
}

stNode* wrIsolineEnds::pickBoundaryEnd(stNode* end, const stEdge* boundary,
                                       const wrFaceLoops& loops) const {
  if (!boundary || end->star.empty()) return nullptr;
  stNode* candidates[2] = {boundary->a, boundary->b};
  if (end->point().distanceTo(candidates[1]->point()) <
      end->point().distanceTo(candidates[0]->point()))
    std::swap(candidates[0], candidates[1]);
  stNode* neighbour = end->star.front()->otherEnd(end);
  for (stNode* c : candidates) {
    OdGePoint2d s = end->point(), n = neighbour->point();
    if (signedArea(s, n, c->point()) < 0.0) std::swap(s, n);
    bool free = true;
    for (const wrFaceLoop& loop : loops.loops()) {
      if (loop.nodes.size() <= 2) continue;
      for (std::size_t i = 1; i < loop.nodes.size() && free; ++i) {
        const stNode* q = loop.nodes[i];
        if (q == c || q == end || q == neighbour) continue;
        if (inTriangle(q->point(), s, n, c->point())) free = false;
      }
      if (!free) break;
    }
    if (free) return c;
  }
  return nullptr;
}

void wrIsolineEnds::joinToBoundary(const wrFaceLoops& loops, double /*tol*/) {
  for (std::size_t i = 0; i < m_nodes.size(); ++i) {
    stNode* p = m_nodes[i];
    if (p->removed) continue;
    stNode* e = pickBoundaryEnd(p, m_segments[i], loops);
    if (!e) {
      if (p->star.empty()) continue;
      stEdge* q = p->star.front();
      stNode* a = q->a;
      stNode* b = q->b;
      dropEdge(q);
      if (a->star.empty()) a->detach();
      if (b->star.empty()) b->detach();
      continue;
    }
    for (std::size_t guard = 0; !p->star.empty() && guard < 64; ++guard) {
      stEdge* l = p->star.front();
      if (l->touches(e)) {
        dropEdge(l);
        continue;
      }
      stNode* o = l->otherEnd(p);
      if (!distinctNodes(*o, *e)) {
        dropEdge(l);
        if (o->star.empty()) {
          p->absorbLinks(*o);
          o->detach();
        }
        continue;
      }
      l->replaceEnd(p, e);
      p->removeStarEdge(l);
      if (e->hasStarEdgeTo(o)) {
        o->removeStarEdge(l);
        l->deleted = true;
        continue;
      }
      // Along an edge already there from e, l goes on from that edge's far end.
      stNode* at = e;
      for (std::size_t steps = 0; steps < 64; ++steps) {
        stEdge* v = at->insertStarUnlessParallel(l);
        if (!v) break;
        stNode* far = l->otherEnd(at);
        stNode* d = v->otherEnd(at);
        if (!distinctNodes(*far, *d)) {
          far->removeStarEdge(l);
          if (far->star.empty()) {
            d->absorbLinks(*far);
            far->detach();
          }
          at->removeStarEdge(l);
          if (at->star.empty()) at->detach();
          l->deleted = true;
          break;
        }
        l->replaceEnd(at, d);
        at->removeStarEdge(l);
        if (d->hasStarEdgeTo(far)) {
          far->removeStarEdge(l);
          d->removeStarEdge(l);
          l->deleted = true;
          break;
        }
        at = d;
      }
    }
    p->detach();
  }
}

void extentsOfLoops(const wrFaceLoops& loops, OdGeExtents2d& box) {
  if (loops.loops().empty()) return;
  box.set(OdGePoint2d(0, 0), OdGePoint2d(0, 0));
  bool first = true;
  for (const wrFaceLoop& loop : loops.loops())
    for (const stNode* n : loop.nodes) {
      if (first) box.set(n->point(), n->point());
      box.addPoint(n->point());
      first = false;
    }
}

void classifyByNormals(stEdge& edge, const std::vector<OdGeVector3d>& normals) {
  if (edge.tri[0] == -1 || edge.tri[1] == -1) {
    edge.edgeKind = 1;
    return;
  }
  const std::size_t i = std::size_t(edge.tri[0]), j = std::size_t(edge.tri[1]);
  if (i >= normals.size() || j >= normals.size()) throw OdError_InvalidIndex();
  const OdGeVector3d& a = normals[i];
  const OdGeVector3d& b = normals[j];
  if (a.length() > 1e-8 && b.length() > 1e-8 && a.isParallelTo(b, OdGeTol(1e-8, 1e-8))) {
    edge.edgeKind = 2;
    return;
  }
  edge.edgeKind = 3;
}
