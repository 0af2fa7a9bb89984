// What the corpus tests check of the wire drawer's face boundaries: every face of a model is
// traced, normalised and closed into regions of its parameter box without an error, every
// region that is left is a closed chain of at least three nodes inside the surface's envelope
// with an area, and the side walks of the seam closure find their partners.
#pragma once

#include <gtest/gtest.h>
#include <cmath>
#include <set>
#include <string>
#include "modeler/render/OdBrTraversers.h"
#include "modeler/render/wrDrawBrep.h"
#include "modeler/render/wrEdgeSampleCache.h"
#include "modeler/render/wrFaceLoops.h"
#include "modeler/render/wrFaceTable.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "tests/modelerrender/RecordingDraw.h"

namespace rendertest {

struct RegionTally {
  int faces = 0;
  // Faces bounded by an edge whose curve the model cannot make yet: their boundary is open.
  int withUnreadableEdges = 0;
  int withRegions = 0;
  int regions = 0;
  int cornersDisagree = 0;
  int unassembled = 0;
};

// The faces bounded by an edge whose curve the model cannot make yet.
inline std::set<std::int64_t> facesWithUnreadableEdges(const OdBrBrep& brep) {
  std::set<std::int64_t> faces;
  OdBrBrepEdgeTraverser edges;
  if (edges.setBrep(brep) != odbrOK) return faces;
  for (; !edges.done(); edges.next()) {
    const OdBrEdge edge = edges.getEdge();
    std::unique_ptr<OdGeCurve3d> curve;
    if (edge.getCurveWithStatus(curve) != 3) continue;
    OdBrEdgeLoopTraverser loops;
    if (loops.setEdge(edge) != odbrOK) continue;
    for (; !loops.done(); loops.next()) faces.insert(wrFaceTable::keyOf(loops.getLoop().getFace()));
  }
  return faces;
}

inline void checkFaceRegions(const OdBrBrep& brep, RegionTally& tally, const std::string& where) {
  OdStaticRxObject<RecordingDraw> draw;
  wrDrawBrep drawer(4, 4, false, false);
  wrEdgeSampleCache cache;
  OdGePoint3dArray points;
  stNodePool nodes;
  const std::set<std::int64_t> unreadable = facesWithUnreadableEdges(brep);
  OdBrBrepFaceTraverser faces;
  ASSERT_EQ(faces.setBrep(brep), odbrOK) << where;
  for (int k = 1; !faces.done(); faces.next(), ++k) {
    const OdBrFace face = faces.getFace();
    std::unique_ptr<wrSurface> adapter = wrCreateSurfaceAdapter(face);
    ASSERT_TRUE(adapter) << where << " face " << k;
    ++tally.faces;
    adapter->orientedToSurface = face.getOrientToSurface();
    adapter->edgeCache = &cache;
    adapter->wireMode = true;
    adapter->isolineRequest = &drawer.request();
    wrFaceLoops loops(*adapter, points, nullptr, nodes);
    wrDrawBrep::Regions result;
    ASSERT_NO_THROW(result = drawer.buildFaceRegions(loops, face, draw, true))
        << where << " face " << k;
    if (unreadable.count(wrFaceTable::keyOf(face))) {
      ++tally.withUnreadableEdges;
      nodes.rewind();
      continue;
    }
    tally.cornersDisagree += result.cornersAgree ? 0 : 1;
    tally.unassembled += result.assembled ? 0 : 1;
    const wrParamDomain domain = wrParamDomain::build(*adapter);
    OdGeInterval uRange, vRange;
    adapter->geSurface().getEnvelope(uRange, vRange);
    auto inside = [](double x, const OdGeInterval& range) {
      return (!range.isBoundedBelow() || x >= range.lowerBound() - 1e-6) &&
             (!range.isBoundedAbove() || x <= range.upperBound() + 1e-6);
    };
    tally.withRegions += loops.loops().empty() ? 0 : 1;
    for (const wrFaceLoop& loop : loops.loops()) {
      ++tally.regions;
      ASSERT_GE(loop.nodes.size(), 3u) << where << " face " << k;
      // The chain closes (the last node is followed by the first) without a seam jump left.
      const std::size_t n = loop.nodes.size();
      for (std::size_t i = 0; i < n; ++i) {
        const stNode& a = *loop.nodes[i];
        const stNode& b = *loop.nodes[(i + 1) % n];
        // Along a side of the box (the regions' own sides) is no jump.
        auto onVSide = [&](double v) {
          return std::fabs(v - domain.vLower) <= 1e-8 || std::fabs(v - domain.vUpper) <= 1e-8;
        };
        auto onUSide = [&](double u) {
          return std::fabs(u - domain.uLower) <= 1e-8 || std::fabs(u - domain.uUpper) <= 1e-8;
        };
        const bool alongV = std::fabs(a.v - b.v) <= 1e-8 && onVSide(a.v);
        const bool alongU = std::fabs(a.u - b.u) <= 1e-8 && onUSide(a.u);
        EXPECT_FALSE(domain.closedU && std::fabs(a.u - b.u) > domain.marginU && !alongV)
            << where << " face " << k << ": a jump across the u seam at " << i;
        EXPECT_FALSE(domain.closedV && std::fabs(a.v - b.v) > domain.marginV && !alongU)
            << where << " face " << k << ": a jump across the v seam at " << i;
      }
      EXPECT_GT(std::fabs(loop.doubleArea()), 0.0) << where << " face " << k;
      for (const stNode* n : loop.nodes) {
        EXPECT_TRUE(inside(n->u, uRange) && inside(n->v, vRange))
            << where << " face " << k << ": (" << n->u << ", " << n->v << ") outside";
      }
    }
    nodes.rewind();
  }
}

}  // namespace rendertest
