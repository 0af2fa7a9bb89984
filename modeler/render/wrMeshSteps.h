// Steps that build or trim a face's parameter-space graph for the shaded path: isoline pieces
// become graph edges grouped by their value, their loose ends are joined to the face boundary,
// simple loops are triangulated, and edges are classified by the normals of their triangles.
#pragma once

#include <cstdint>
#include <vector>
#include "modeler/render/stGraph.h"
#include "modeler/render/wrFaceLoops.h"
#include "modeler/render/wrHatchStrokes.h"
#include "platform/ge/OdGeVector3d.h"

// The isolines of one direction: one group of graph edges per isoline value, in value order.
class wrIsolineGroups {
 public:
  wrIsolineGroups(stEdgePool& edgePool, stNodePool& nodePool)
      : m_edgePool(edgePool), m_nodePool(nodePool) {}

  // Pieces at constant u (coord 0) or v (1), ordered by that value; values within 1e-10 are
  // one isoline.
  void addSegments(const std::vector<wrStroke>& segments, int coord);
  std::vector<stEdge*>& newGroup() { return m_groups.emplace_back(); }
  const std::vector<std::vector<stEdge*>>& groups() const { return m_groups; }

 private:
  std::vector<std::vector<stEdge*>> m_groups;
  stEdgePool& m_edgePool;
  stNodePool& m_nodePool;
};

// The end nodes of isoline pieces with the boundary edges they lie on.
class wrIsolineEnds {
 public:
  wrIsolineEnds(stEdgePool& edgePool, stNodePool& nodePool)
      : m_edgePool(edgePool), m_nodePool(nodePool) {}

  // idPairs: the boundary segments at the two ends of every piece, in the pieces' order.
  void addSegmentEnds(const wrIsolineGroups& segmentLoops,
                      const std::vector<std::pair<std::int32_t, std::int32_t>>& idPairs,
                      const wrFaceLoops& faceLoops);
  // Joins every end node to the boundary (or drops its piece when it cannot be joined).
  void joinToBoundary(const wrFaceLoops& loops, double tol);
  // The end of the boundary edge the end node can be joined to without enclosing another
  // boundary node; null when neither can.
  stNode* pickBoundaryEnd(stNode* end, const stEdge* boundary, const wrFaceLoops& loops) const;

  const std::vector<stNode*>& nodes() const { return m_nodes; }
  const std::vector<stEdge*>& segments() const { return m_segments; }

 private:
  std::vector<stNode*> m_nodes;
  stEdgePool& m_edgePool;
  stNodePool& m_nodePool;
  std::vector<stEdge*> m_segments;
};

// Links the sides of the triangles from `first` on into the graph: each side's edge (made,
// used both ways, where its two nodes have none) records the triangle's number.
void wrLinkTriangleSides(std::vector<stTriangle>& triangles, std::size_t first,
                         stEdgePool& edgePool);

// The extents of every node of the loops (all zero first when there are loops); unchanged
// without loops.
void extentsOfLoops(const wrFaceLoops& loops, OdGeExtents2d& box);

// edgeKind from the normals of the edge's two triangles: 1 with fewer than two, 2 when both
// are parallel (either sense) within 1e-8, else 3.
void classifyByNormals(stEdge& edge, const std::vector<OdGeVector3d>& normals);
