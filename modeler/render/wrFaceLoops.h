// A face's boundary as closed chains of graph nodes in its surface's (u, v) space. The wire
// drawer and the shaded path build one per face from the traced or sampled edges, edge by
// edge, with fixed rules for the joins between edges (pole lines, NURBS edges, seam jumps);
// then the chains are repaired for the surface's domain (wrapped, unwrapped, fixed at poles
// and seams), cleaned of pieces without area and, for the shaded path, turned into graph edges.
#pragma once

#include <cstdint>
#include <vector>
#include "modeler/render/stGraph.h"
#include "modeler/render/wrSurface.h"
#include "platform/ge/OdGeExtents2d.h"
#include "platform/ge/OdGeLineSeg2d.h"

// Loop kinds: 1 counter-clockwise, 2 clockwise, plus 4 for a loop without area; 5 and 6 a loop
// that winds round a closed direction; the 8 bit keeps a loop's segments from being boundary.
struct wrFaceLoop {
  std::vector<stNode*> nodes;
  std::int32_t kind = 0;
  std::uint8_t cutAtSeam = 0;

  // The repair steps, in the order the driver runs them.
  void unwrapAndClassify(const wrParamDomain& domain, bool sense, double tol, double areaTol,
                         const OdGeSurface& surface);
  void wrapIntoDomain(const wrParamDomain& domain, double tol);
  void collapsePoleRun(double value, int coord, int other, stNodePool& pool);
  void fixPoleCorners(const wrParamDomain& domain, bool sense, double tol);
  void alignSeamNodes(const wrParamDomain& domain, double tol);
  void mergeCoincidentNodes(double tol, stNodePool& pool);
  void routeAlongSeams(const wrParamDomain& domain, double tol, stNodePool& pool, bool sense);
  void insertSeamCorners(const wrParamDomain& domain, stNodePool& pool, double tol);

  // Twice the signed area, the closing term included when the ends differ.
  double doubleArea() const;

  // Triangulates a simple loop into `triangles` and links the triangles' sides into the graph.
  void triangulateSimple(std::vector<stTriangle>& triangles, stEdgePool& edgePool) const;
};

// Extents of node points (u along x); unchanged for an empty array.
void extentsOfNodes(const std::vector<stNode*>& nodes, OdGeExtents2d& box);
// New nodes for the points, with the indices (or -1) at the same positions.
void appendNodesFromPoints(stNodePool& pool, wrFaceLoop& loop, const OdGePoint2dArray& points,
                           std::size_t first, std::size_t last,
                           const std::vector<std::int32_t>* ids);

class wrEdgeSampleTable;
class OdBrFace;

class wrFaceLoops {
 public:
  // The edge pool may be null (wire drawing builds no edges).
  wrFaceLoops(wrSurface& adapter, OdGePoint3dArray& points, stEdgePool* edgePool,
              stNodePool& nodePool);

  std::vector<wrFaceLoop>& loops() { return m_loops; }
  const std::vector<wrFaceLoop>& loops() const { return m_loops; }
  wrSurface& adapter() const { return m_adapter; }
  stNodePool& nodePool() const { return m_nodePool; }
  stEdgePool* edgePool() const { return m_edgePool; }
  OdGePoint3dArray& points() const { return m_points; }

  // The box of every loop node, computed once (all zero for loops without nodes).
  const OdGeExtents2d& parameterBox();
  void resetParameterBox() { m_boxKnown = false; }
  // The area below which a loop counts as having none.
  double areaTolerance();
  // p and q on one side of the parameter box that collapses to a point.
  bool onCommonPoleLine(const OdGePoint2d& p, const OdGePoint2d& q, double tol) const;
  bool endsOnCommonPoleLine(std::size_t i, std::size_t j, double tol);

  // Every loop of the face from the table's samples; false when an edge or a use of the face
  // is missing from the table (the loops built so far stay).
  bool buildLoops(const OdBrFace& face, const wrEdgeSampleTable& table);

  wrFaceLoop& beginLoop();
  // beginLoop that also clears both edge flags.
  wrFaceLoop& beginLoopClearingFlags();
  wrFaceLoop& lastLoop();
  // One edge's (u, v) samples with their point indices (or none) onto the last loop.
  void appendSamples(const OdGePoint2dArray& samples, const std::vector<std::int32_t>* ids,
                     bool edgeFlag);
  void closeLoop();

  // Clean-up.
  void normaliseLoops(bool flip, bool second, bool reroute);
  void closeAllLoops();
  void flipLoopKinds();
  // True when no loop is left.
  bool removeDegenerateLoops();
  std::size_t totalNodeCount() const;
  bool hasClass1Loop() const;
  bool isUncut() const;
  // vertexCount: all loop nodes; faceListLength: that plus one per loop with nodes.
  void shellCounts(std::size_t& vertexCount, std::size_t& faceListLength) const;

  // The graph side of the loops (they need the edge pool).
  // Merges neighbouring loop nodes at one (u, v), with their graph edges.
  void fuseCoincidentNodes();
  // A graph edge for every segment of every loop (of kind 1, or 0 for loops of the 8 bit).
  void addBoundaryEdges();
  // Marks on every boundary edge the side that lies outside the face.
  void orientBoundaryEdges();
  // The graph edge of segment i, counting the segments of all loops; null when it has none.
  stEdge* segmentEdge(std::size_t i) const;

  // Splits every loop segment longer than one grid step of the adapter's lattice (in u or v)
  // into as many pieces as the lattice needs; withGraph keeps the loops' graph edges and their
  // twins across a seam split alike, the twins' new nodes linked to this side's and sharing
  // their 3D points. False when a segment to split has no graph edge, or when the face would
  // need more than kMaxSubdivisionNodes new nodes (a lattice far finer than the face).
  bool subdivideToLattice(wrSurface& adapter, bool withGraph, const wrIsolineRequest* params,
                          OdGeLineSeg2d& scratchSegment);
  static constexpr std::size_t kMaxSubdivisionNodes = 1000000;

 private:
  std::vector<wrFaceLoop> m_loops;
  stEdgePool* m_edgePool;
  stNodePool& m_nodePool;
  OdGePoint3dArray& m_points;
  wrSurface& m_adapter;
  OdGeExtents2d m_box;
  bool m_boxKnown = false;
  bool m_firstEdgeFlag = false;
  bool m_lastEdgeFlag = false;
  std::int32_t m_appendCount = -1;
};
