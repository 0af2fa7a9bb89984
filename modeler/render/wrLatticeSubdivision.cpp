// Boundary subdivision to the grid step: before the shaded grid is cut with a face's boundary,
// every boundary segment longer than one lattice cell is split, so that the cells along the
// boundary give no long thin triangles and the boundary follows the surface.
#include <algorithm>
#include <cmath>
#include "modeler/render/wrFaceLoops.h"
#include "platform/kernel/OdError.h"

namespace {

constexpr double kSubdivisionTol = 1e-10;
// Passes run again only while a pass split a seam twin; a graph that keeps asking for more
// is broken, and the face is given up rather than walked for ever.
constexpr int kMaxPasses = 16;

// The pieces a segment of extent d needs for a step limit dMax; 0 when it needs none.
int piecesFor(double d, double dMax) {
  if (!(d > dMax)) return 0;
  const double x = d / dMax + 1.0;
  double n = std::trunc(x);
  if (x - n > 1e-8) n += 1.0;
  return n < 2147483647.0 ? int(n) : 2147483647;
}

bool isLong(double d, double dMax) { return dMax > 0.0 && d > dMax && d - dMax > kSubdivisionTol; }

// The segment runs along a side of the surface that collapses to a point.
bool onDegenerateSide(wrSurface& adapter, const wrEnvelope& env, const stNode& a, double du,
                      double dv, double duMax, double dvMax) {
  if (du > duMax && std::fabs(dv) <= kSubdivisionTol) {
    if (adapter.hasDegenerateSide(kDegenerateVMin) &&
        std::fabs(a.v - env.vLower) <= kSubdivisionTol)
      return true;
    if (adapter.hasDegenerateSide(kDegenerateVMax) &&
        std::fabs(a.v - env.vUpper) <= kSubdivisionTol)
      return true;
  }
  if (dv > dvMax && std::fabs(du) <= kSubdivisionTol) {
    if (adapter.hasDegenerateSide(kDegenerateUMin) &&
        std::fabs(a.u - env.uLower) <= kSubdivisionTol)
      return true;
    if (adapter.hasDegenerateSide(kDegenerateUMax) &&
        std::fabs(a.u - env.uUpper) <= kSubdivisionTol)
      return true;
  }
  return false;
}

}  // namespace

bool wrFaceLoops::subdivideToLattice(wrSurface& adapter, bool withGraph,
                                     const wrIsolineRequest* params,
                                     OdGeLineSeg2d& scratchSegment) {
  wrLattice lattice;
  if (adapter.gridBox(nullptr, lattice, params)) {
    const OdGeExtents2d box = parameterBox();
    adapter.gridBox(&box, lattice, params);
  }
  // A step that is not positive (or not a number) sets no limit in its direction.
  const double duMax = lattice.uStep - kSubdivisionTol;
  const double dvMax = lattice.vStep - kSubdivisionTol;
  if (!(duMax > 0.0) && !(dvMax > 0.0)) return true;
  const bool withPoles = adapter.hasDegenerateSide(kDegenerateAny);
  const wrEnvelope env = wrEnvelope::of(adapter.geSurface());
  const OdGeSurface& surface = adapter.geSurface();
  std::size_t budget = kMaxSubdivisionNodes;
  OdGePoint2dArray samples, twinSamples;
  std::vector<stNode*> made;
  bool splitTwin = true;
  for (int pass = 0; splitTwin; ++pass) {
    if (pass == kMaxPasses) return false;
    splitTwin = false;
    for (wrFaceLoop& loop : m_loops) {
      std::vector<stNode*>& nodes = loop.nodes;
      for (std::size_t w = 0; w < nodes.size();) {
        const std::size_t next = w + 1 < nodes.size() ? w + 1 : 0;
        if (nodes[w] == nodes[next]) {
          ++w;
          continue;
        }
        if (withGraph && !nodes[w]->hasStarEdgeTo(nodes[next])) {
          // A twin split on the other side of a seam put nodes into this segment's edge.
          std::size_t before = w == 0 ? nodes.size() - 1 : w - 1;
          if (w == 0 && nodes.size() > 1 && nodes.back() == nodes.front())
            before = nodes.size() - 2;
          const stNode* prev = nodes[before];
          for (stEdge* e : nodes[w]->star) {
            if (e->touches(prev)) continue;
            if (budget == 0) return false;
            --budget;
            nodes.insert(nodes.begin() + std::ptrdiff_t(w + 1), e->otherEnd(nodes[w]));
            break;
          }
        }
        const std::size_t to = w + 1 < nodes.size() ? w + 1 : 0;
        stNode* a = nodes[w];
        stNode* b = nodes[to];
        const double du = std::fabs(a->u - b->u), dv = std::fabs(a->v - b->v);
        if (!isLong(du, duMax) && !isLong(dv, dvMax)) {
          ++w;
          continue;
        }
        const bool pole = withPoles && onDegenerateSide(adapter, env, *a, du, dv, duMax, dvMax);
        stEdge* twin = nullptr;
        if (withGraph && !pole) {
          stEdge* own = nullptr;
          if (!a->findQuad(b, own, twin)) twin = nullptr;
        }
        const int count = std::max(
            {duMax > 0.0 ? piecesFor(du, duMax) : 0, dvMax > 0.0 ? piecesFor(dv, dvMax) : 0, 3});
        if (std::size_t(count) > budget + 2) return false;
        budget -= std::size_t(count - 2);
        scratchSegment.set(a->point(), b->point());
        scratchSegment.getSamplePoints(count, samples);
        if (samples.size() < 3) {
          ++w;
          continue;
        }
        made.assign(samples.size(), nullptr);
        for (std::size_t k = samples.size() - 2; k >= 1; --k) {
          std::int32_t index = -1;
          if (pole) {
            index = a->pointIndex;
          } else if (twin) {
            m_points.push_back(surface.evalPoint(samples[k]));
            index = std::int32_t(m_points.size() - 1);
          }
          stNode* node = m_nodePool.newNode(samples[k], index);
          if (withGraph) {
            stEdge* e = a->findStarEdge(nodes[w + 1 < nodes.size() ? w + 1 : 0]);
            if (!e) return false;
            e->splitAt(node, *m_edgePool);
          }
          nodes.insert(nodes.begin() + std::ptrdiff_t(w + 1), node);
          made[k] = node;
        }
        if (twin) {
          splitTwin = true;
          stNode* twinA = twin->a->hasLinkTo(a) ? twin->a : twin->b;
          stNode* twinB = twin->otherEnd(twinA);
          scratchSegment.set(twinA->point(), twinB->point());
          scratchSegment.getSamplePoints(int(samples.size()), twinSamples);
          stEdge* piece = twin;
          for (std::size_t k = twinSamples.size() - 2; k >= 1 && k < made.size(); --k) {
            stNode* node = m_nodePool.newNode(twinSamples[k], made[k]->pointIndex);
            piece->splitAt(node, *m_edgePool);
            stEdge* link = m_edgePool->newEdge(node, made[k], 0);
            node->appendLink(link);
            made[k]->appendLink(link);
            piece = twinA->findStarEdge(node);
            if (!piece) break;
          }
        }
      }
    }
  }
  return true;
}
