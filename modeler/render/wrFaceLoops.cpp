#include "modeler/render/wrFaceLoops.h"
#include <algorithm>
#include <cmath>
#include "modeler/render/OdBrTraversers.h"
#include "modeler/render/wrEdgeSampleTable.h"
#include "platform/ge/OdGeSurface.h"
#include "platform/kernel/OdError.h"

namespace {

constexpr double kGlobalTol = 1e-10;

bool sameUv(const OdGePoint2d& p, const OdGePoint2d& q, double tol) {
  return std::fabs(p.x - q.x) <= tol && std::fabs(p.y - q.y) <= tol;
}

}  // namespace

void extentsOfNodes(const std::vector<stNode*>& nodes, OdGeExtents2d& box) {
  if (nodes.empty()) return;
  box.set(nodes[0]->point(), nodes[0]->point());
  for (const stNode* n : nodes) box.addPoint(n->point());
}

void appendNodesFromPoints(stNodePool& pool, wrFaceLoop& loop, const OdGePoint2dArray& points,
                           std::size_t first, std::size_t last,
                           const std::vector<std::int32_t>* ids) {
  if (last <= first) return;
  pool.reserveHint(last - first);
  loop.nodes.reserve(loop.nodes.size() + (last - first));
  for (std::size_t i = first; i < last; ++i) {
    const std::int32_t id = ids && i < ids->size() ? (*ids)[i] : -1;
    loop.nodes.push_back(pool.newNode(points[i], id));
  }
}

wrFaceLoops::wrFaceLoops(wrSurface& adapter, OdGePoint3dArray& points, stEdgePool* edgePool,
                         stNodePool& nodePool)
    : m_edgePool(edgePool), m_nodePool(nodePool), m_points(points), m_adapter(adapter) {}

const OdGeExtents2d& wrFaceLoops::parameterBox() {
  if (m_boxKnown) return m_box;
  if (m_loops.empty()) return m_box;
  m_box.set(OdGePoint2d(0.0, 0.0), OdGePoint2d(0.0, 0.0));
  bool first = true;
  for (const wrFaceLoop& loop : m_loops)
    for (const stNode* n : loop.nodes) {
      if (first) m_box.set(n->point(), n->point());
      m_box.addPoint(n->point());
      first = false;
    }
  m_boxKnown = true;
  return m_box;
}

double wrFaceLoops::areaTolerance() {
  const OdGeExtents2d& box = parameterBox();
  const OdGeVector2d d = box.isValidExtents() ? box.diagonal() : OdGeVector2d(0.0, 0.0);
  const double a = 0.001 * std::min(d.x, d.y);
  return std::min(a * a, 1e-7);
}

bool wrFaceLoops::onCommonPoleLine(const OdGePoint2d& p, const OdGePoint2d& q, double tol) const {
  if (!m_adapter.hasDegenerateSide(kDegenerateAny)) return false;
  if (sameUv(p, q, tol)) return false;
  const wrEnvelope env = wrEnvelope::of(m_adapter.geSurface());
  if (std::fabs(p.x - q.x) <= tol) {
    if (m_adapter.hasDegenerateSide(kDegenerateUMin) && std::fabs(p.x - env.uLower) <= tol)
      return true;
    if (m_adapter.hasDegenerateSide(kDegenerateUMax) && std::fabs(p.x - env.uUpper) <= tol)
      return true;
  }
  if (std::fabs(p.y - q.y) <= tol) {
    if (m_adapter.hasDegenerateSide(kDegenerateVMin) && std::fabs(p.y - env.vLower) <= tol)
      return true;
    if (m_adapter.hasDegenerateSide(kDegenerateVMax) && std::fabs(p.y - env.vUpper) <= tol)
      return true;
  }
  return false;
}

bool wrFaceLoops::endsOnCommonPoleLine(std::size_t i, std::size_t j, double tol) {
  const wrFaceLoop& loop = lastLoop();
  if (i >= loop.nodes.size() || j >= loop.nodes.size()) throw OdError_InvalidIndex();
  return onCommonPoleLine(loop.nodes[i]->point(), loop.nodes[j]->point(), tol);
}

wrFaceLoop& wrFaceLoops::beginLoop() { return m_loops.emplace_back(); }

wrFaceLoop& wrFaceLoops::beginLoopClearingFlags() {
  m_firstEdgeFlag = m_lastEdgeFlag = false;
  return beginLoop();
}

wrFaceLoop& wrFaceLoops::lastLoop() {
  if (m_loops.empty()) throw OdError_InvalidIndex();
  return m_loops.back();
}

void wrFaceLoops::appendSamples(const OdGePoint2dArray& samples,
                                const std::vector<std::int32_t>* ids, bool edgeFlag) {
  wrFaceLoop& loop = lastLoop();
  if (!samples.empty()) {
    std::size_t start = 0;
    if (m_appendCount > 0 && !loop.nodes.empty()) {
      stNode* last = loop.nodes.back();
      const std::int32_t id0 = ids && !ids->empty() ? (*ids)[0] : -1;
      if (onCommonPoleLine(samples[0], last->point(), 1e-8)) {
        start = 0;
      } else if (edgeFlag && !m_lastEdgeFlag) {
        start = 1;
      } else if (m_lastEdgeFlag && !edgeFlag) {
        last->setPoint(samples[0]);
        last->pointIndex = id0;
        start = 1;
      } else {
        start = 1;
        if (!sameUv(last->point(), samples[0], kGlobalTol)) {
          // A join that differs in (u, v) but is one point in 3D (a seam crossing) keeps a
          // bridging node, so that the loop runs along the seam.
          stNode* bridge = m_nodePool.newNode(samples[0], last->pointIndex);
          if (last->coincides(*bridge, m_adapter.geSurface(), m_points, kGlobalTol))
            loop.nodes.push_back(bridge);
          else
            bridge->detach();
        }
      }
    } else if (m_appendCount == 0) {
      m_firstEdgeFlag = edgeFlag;
    }
    appendNodesFromPoints(m_nodePool, loop, samples, start, samples.size(), ids);
  }
  m_lastEdgeFlag = edgeFlag;
  m_appendCount = std::int32_t(loop.nodes.size());
}

void wrFaceLoops::closeLoop() {
  wrFaceLoop& loop = lastLoop();
  const std::size_t m = loop.nodes.size();
  if (m > 2) {
    if (endsOnCommonPoleLine(0, m - 1, 1e-8)) {
      if (!sameUv(loop.nodes.front()->point(), loop.nodes.back()->point(), kGlobalTol))
        loop.nodes.push_back(loop.nodes.front());
    } else {
      if (m_lastEdgeFlag && !m_firstEdgeFlag)
        loop.nodes.back() = loop.nodes.front();
      else if (m_firstEdgeFlag && !m_lastEdgeFlag)
        loop.nodes.front() = loop.nodes.back();
      if (!sameUv(loop.nodes.front()->point(), loop.nodes.back()->point(), kGlobalTol))
        loop.nodes.back() = loop.nodes.front();
    }
  }
  m_appendCount = 0;
  m_firstEdgeFlag = m_lastEdgeFlag = true;
}

void wrFaceLoops::normaliseLoops(bool flip, bool /*second*/, bool reroute) {
  if (m_loops.empty()) return;
  const double tolArea = areaTolerance();
  const wrParamDomain domain = wrParamDomain::build(m_adapter);
  const OdGeExtents2d box = parameterBox();
  const OdGeVector2d d = box.isValidExtents() ? box.diagonal() : OdGeVector2d(0.0, 0.0);
  const double minStep = std::min(d.y / 100000.0, d.x / 100000.0);
  const bool closed = domain.closedU || domain.closedV;
  const OdGeSurface& surface = m_adapter.geSurface();
  for (std::size_t f = 0; f < m_loops.size();) {
    wrFaceLoop& loop = m_loops[f];
    if (loop.nodes.size() < 3) {
      m_loops.erase(m_loops.begin() + std::ptrdiff_t(f));
      continue;
    }
    const bool wasClosed = loop.nodes.back() == loop.nodes.front();
    if (wasClosed) loop.nodes.pop_back();
    loop.wrapIntoDomain(domain, 1e-6);
    if (closed) {
      if (domain.poleULower) loop.collapsePoleRun(domain.uLower, 0, 1, m_nodePool);
      if (domain.poleUUpper) loop.collapsePoleRun(domain.uUpper, 0, 1, m_nodePool);
      if (domain.poleVLower) loop.collapsePoleRun(domain.vLower, 1, 0, m_nodePool);
      if (domain.poleVUpper) loop.collapsePoleRun(domain.vUpper, 1, 0, m_nodePool);
      loop.fixPoleCorners(domain, flip, 1e-6);
    }
    loop.unwrapAndClassify(domain, flip, 1e-6, tolArea, surface);
    if (closed) {
      loop.wrapIntoDomain(domain, 1e-6);
      loop.alignSeamNodes(domain, 1e-4);
      if (reroute) loop.routeAlongSeams(domain, 1e-4, m_nodePool, flip);
    }
    loop.mergeCoincidentNodes(minStep, m_nodePool);
    if (domain.closedU && domain.closedV) loop.insertSeamCorners(domain, m_nodePool, 1e-4);
    if (loop.nodes.empty()) {
      m_loops.erase(m_loops.begin() + std::ptrdiff_t(f));
      continue;
    }
    if (wasClosed) loop.nodes.push_back(loop.nodes.front());
    ++f;
  }
}

void wrFaceLoops::closeAllLoops() {
  for (wrFaceLoop& loop : m_loops) {
    if (loop.nodes.empty()) throw OdError_InvalidIndex();
    if (sameUv(loop.nodes.front()->point(), loop.nodes.back()->point(), kGlobalTol))
      loop.nodes.back() = loop.nodes.front();
    else
      loop.nodes.push_back(loop.nodes.front());
  }
}

void wrFaceLoops::flipLoopKinds() {
  for (wrFaceLoop& loop : m_loops) loop.kind = (loop.kind & ~3) + ((loop.kind & 1) ? 2 : 1);
}

double wrFaceLoop::doubleArea() const {
  double a2 = 0.0;
  for (std::size_t i = 0; i + 1 < nodes.size(); ++i)
    a2 += nodes[i]->u * nodes[i + 1]->v - nodes[i]->v * nodes[i + 1]->u;
  if (nodes.size() > 1 && !sameUv(nodes.front()->point(), nodes.back()->point(), kGlobalTol))
    a2 += nodes.back()->u * nodes.front()->v - nodes.back()->v * nodes.front()->u;
  return a2;
}

bool wrFaceLoops::removeDegenerateLoops() {
  if (m_loops.empty()) return true;
  const double tol = areaTolerance();
  std::erase_if(m_loops, [&](const wrFaceLoop& loop) {
    return !(loop.nodes.size() > 2 && std::fabs(loop.doubleArea()) > tol);
  });
  return m_loops.empty();
}

std::size_t wrFaceLoops::totalNodeCount() const {
  std::size_t n = 0;
  for (const wrFaceLoop& loop : m_loops) n += loop.nodes.size();
  return n;
}

bool wrFaceLoops::hasClass1Loop() const {
  return std::any_of(m_loops.begin(), m_loops.end(),
                     [](const wrFaceLoop& l) { return (l.kind & 1) != 0; });
}

bool wrFaceLoops::isUncut() const {
  return std::none_of(m_loops.begin(), m_loops.end(),
                      [](const wrFaceLoop& l) { return l.cutAtSeam != 0 || (l.kind & 2) != 0; });
}

void wrFaceLoops::shellCounts(std::size_t& vertexCount, std::size_t& faceListLength) const {
  vertexCount = totalNodeCount();
  faceListLength = vertexCount;
  for (const wrFaceLoop& loop : m_loops)
    if (!loop.nodes.empty()) ++faceListLength;
}

void wrFaceLoops::fuseCoincidentNodes() {
  for (wrFaceLoop& loop : m_loops) {
    std::vector<stNode*>& nodes = loop.nodes;
    for (std::size_t i = 0; i < nodes.size();) {
      const std::size_t j = i + 1 < nodes.size() ? i + 1 : 0;
      if (j == i) break;
      stNode* a = nodes[i];
      stNode* b = nodes[j];
      if (a == b) {
        nodes.erase(nodes.begin() + std::ptrdiff_t(j));
        if (j < i) --i;
        continue;
      }
      if (distinctNodes(*a, *b)) {
        ++i;
        continue;
      }
      nodes.erase(nodes.begin() + std::ptrdiff_t(j));
      if (j < i) --i;
      if (stEdge* e = a->findStarEdge(b)) {
        a->removeStarEdge(e);
        b->removeStarEdge(e);
        e->deleted = true;
      }
      const std::vector<stEdge*> edges = b->star;
      for (stEdge* e : edges) {
        stNode* other = e->otherEnd(b);
        if (a->hasStarEdgeTo(other)) {
          other->removeStarEdge(e);
          e->deleted = true;
          continue;
        }
        other->removeStarEdge(e);
        e->replaceEnd(b, a);
        a->insertStar(e);
        other->insertStar(e);
      }
      a->absorbLinks(*b);
      b->detach();
    }
  }
}

void wrFaceLoops::addBoundaryEdges() {
  if (!m_edgePool) throw OdError(eNullObjectPointer);
  m_edgePool->reserveHint(m_loops.size() + totalNodeCount());
  for (wrFaceLoop& loop : m_loops) {
    const std::int32_t kind = (loop.kind & 8) ? 0 : 1;
    for (std::size_t k = 0; k + 1 < loop.nodes.size(); ++k) {
      stNode* a = loop.nodes[k];
      stNode* b = loop.nodes[k + 1];
      if (a == b) continue;
      if (stEdge* e = a->findStarEdge(b)) {
        e->edgeKind = kind;
      } else if (distinctNodes(*a, *b)) {
        m_edgePool->newEdge()->connect(a, b, kind);
      }
    }
  }
}

void wrFaceLoops::orientBoundaryEdges() {
  for (wrFaceLoop& loop : m_loops) {
    std::vector<stNode*>& nodes = loop.nodes;
    const std::size_t n = nodes.size();
    if (n == 0) continue;
    std::size_t q = 0;
    for (std::size_t i = 0; i < n; ++i)
      if (nodes[i]->starCount() > 2) {
        q = i;
        break;
      }
    stNode* prev = nodes[q == 0 ? n - 1 : q - 1];
    stNode* next = nodes[q + 1 < n ? q + 1 : 0];
    stEdge* in = nodes[q]->findStarEdge(prev);
    stEdge* out = nodes[q]->findStarEdge(next);
    stEdge* f = in ? nodes[q]->previousInStar(in) : nullptr;
    const bool own = f != nullptr && f == out;
    auto mark = [&](stNode* from, stNode* to) {
      if (from == to) return;
      if (stEdge* e = from->findStarEdge(to)) e->setUsed(from, to, true);
    };
    for (std::size_t k = 1; k < n; ++k) {
      if (own)
        mark(nodes[k - 1], nodes[k]);
      else
        mark(nodes[k], nodes[k - 1]);
    }
    if (own)
      mark(nodes[n - 1], nodes[0]);
    else
      mark(nodes[0], nodes[n - 1]);
  }
}

stEdge* wrFaceLoops::segmentEdge(std::size_t i) const {
  for (const wrFaceLoop& loop : m_loops) {
    const std::size_t n = loop.nodes.size();
    if (i < n) {
      stNode* a = loop.nodes[i];
      stNode* b = loop.nodes[i + 1 < n ? i + 1 : 0];
      return a->findStarEdge(b);
    }
    i -= n;
  }
  throw OdError_InvalidIndex();
}

bool wrFaceLoops::buildLoops(const OdBrFace& face, const wrEdgeSampleTable& table) {
  OdBrFaceLoopTraverser faceLoops;
  if (faceLoops.setFace(face) != odbrOK) return true;
  for (; !faceLoops.done(); faceLoops.next()) {
    const OdBrLoop loop = faceLoops.getLoop();
    beginLoopClearingFlags();
    OdBrLoopEdgeTraverser coedges;
    const OdBrErrorStatus status = coedges.setLoop(loop);
    if (status == kBrErrNoLoopTopology) {
      const wrVertexLoop* record = nullptr;
      for (const wrVertexLoop& candidate : table.vertexLoops())
        if (candidate.loop.brInterface() == loop.brInterface()) {
          record = &candidate;
          break;
        }
      if (!record || record->uses.empty()) return false;
      const wrVertexLoopUse& use = record->uses.front();
      if (!use.uv.empty() && use.uv.size() == record->pointIndex.size())
        appendSamples(use.uv, &record->pointIndex, false);
      closeLoop();
      continue;
    }
    if (status != odbrOK) {
      closeLoop();
      continue;
    }
    for (; !coedges.done(); coedges.next()) {
      const OdBrEdge edge = coedges.getEdge();
      const wrEdgeSamples* record = table.find(edge);
      if (!record) return false;
      const wrCoedgeSamples* use = nullptr;
      for (const wrCoedgeSamples& candidate : record->uses)
        if (candidate.coedge.isEqualTo(&coedges)) {
          use = &candidate;
          break;
        }
      if (!use) return false;
      if (use->uv.empty() || use->uv.size() != record->pointIndex.size()) continue;
      if (coedges.getEdgeOrientToLoop() == edge.getOrientToCurve()) {
        appendSamples(use->uv, &record->pointIndex, record->isNurbsCurve);
      } else {
        OdGePoint2dArray uv(use->uv.begin(), use->uv.end());
        std::reverse(uv.begin(), uv.end());
        std::vector<std::int32_t> ids(record->pointIndex.rbegin(), record->pointIndex.rend());
        appendSamples(uv, &ids, record->isNurbsCurve);
      }
    }
    closeLoop();
  }
  return true;
}
