// What the corpus tests check of the shaded path's edge samples: the table builds for every
// model, every use of an edge holds one (u, v) per sample that lands on the sample's 3D point
// on its face's surface, and every face's loops build from the table and close.
#pragma once

#include <gtest/gtest.h>
#include <string>
#include "modeler/render/wrEdgeSampleTable.h"
#include "modeler/render/wrFaceLoops.h"
#include "modeler/render/wrFaceTable.h"

namespace rendertest {

struct SampleTally {
  int edges = 0;
  int uses = 0;
  int samples = 0;
  int faces = 0;
  int loopsBuilt = 0;
};

inline void checkEdgeSamples(const OdBrBrep& brep, SampleTally& tally, const std::string& where) {
  wrRenderSettings settings;
  wrFaceTable faces;
  faces.build(brep, &settings);
  OdGePoint3dArray points;
  wrEdgeSampleTable table(points);
  ASSERT_TRUE(table.build(brep, faces, settings, nullptr)) << where;
  for (const auto& [key, record] : table.edges()) {
    ++tally.edges;
    ASSERT_EQ(record.param.size(), record.pointIndex.size()) << where;
    for (const wrCoedgeSamples& use : record.uses) {
      ++tally.uses;
      ASSERT_EQ(use.uv.size(), record.count()) << where;
      const OdGeSurface& surface = use.face->adapter->geSurface();
      for (std::size_t i = 0; i < use.uv.size(); ++i) {
        ++tally.samples;
        const OdGePoint3d& point = points[std::size_t(record.pointIndex[i])];
        const double scale = 1.0 + point.asVector().length();
        EXPECT_LE(surface.evalPoint(use.uv[i]).distanceTo(point), 1e-5 * scale)
            << where << " sample " << i << " of " << record.count() << " at (" << use.uv[i].x
            << ", " << use.uv[i].y << ")";
      }
    }
  }
  stNodePool nodes;
  stEdgePool edges;
  for (const auto& [key, entry] : faces) {
    ++tally.faces;
    wrFaceLoops loops(*entry.adapter, points, &edges, nodes);
    ASSERT_TRUE(loops.buildLoops(entry.face, table)) << where << " face " << entry.index;
    ++tally.loopsBuilt;
    for (const wrFaceLoop& loop : loops.loops()) {
      if (loop.nodes.size() < 3) continue;
      EXPECT_TRUE(loop.nodes.front()->point().isEqualTo(loop.nodes.back()->point(), OdGeTol(1e-8)))
          << where << " face " << entry.index << ": an open loop";
      for (const stNode* n : loop.nodes) EXPECT_GE(n->pointIndex, 0) << where;
    }
    nodes.rewind();
    edges.rewind();
  }
}

}  // namespace rendertest
