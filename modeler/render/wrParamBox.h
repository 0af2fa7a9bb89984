// Seam closure: on a surface closed in u or v a face's loops may leave the parameter box
// through one side and come back through the opposite one, and then enclose no region by
// themselves. The box cuts every loop where it crosses a seam, records each crossing on the
// box side where it happens, adds the box corners the regions reach, and assembles closed
// regions by walking in turn along loop pieces and along box sides. The regions replace the
// cut loops.
#pragma once

#include <array>
#include <cstdint>
#include <vector>
#include "modeler/render/stGraph.h"
#include "modeler/render/wrBoxSide.h"
#include "modeler/render/wrFaceLoops.h"

class wrParamBox {
 public:
  // Side ids: 1000 v = vUpper, 2000 u = uUpper, 3000 v = vLower, 4000 u = uLower. The edge
  // pool may be null (wire drawing makes no edges).
  wrParamBox(wrSurface& surface, OdGePoint3dArray& points, stEdgePool* edgePool,
             stNodePool& nodePool);

  void splitLoops(wrFaceLoops& faceLoops);
  void flipKinds();
  void sortSides();
  // Adds the corners; answers whether the sides' crossings agree.
  bool addCorners(wrFaceLoops& faceLoops);
  // False when a side walk finds no partner crossing.
  bool assembleRegions(wrFaceLoops& faceLoops, bool withEdges);

  wrBoxSide& side(std::int32_t id) { return m_sides[std::size_t(id / 1000 - 1) & 3]; }
  const std::vector<std::int32_t>& crossingIds(std::size_t loop) const {
    return m_crossingIds.at(loop);
  }

 private:
  void readEnvelope();
  void splitLoopAtSeams(std::size_t i, wrFaceLoop& loop);
  bool sidesConsistent(bool a, bool b);
  std::int32_t walkPiece(const wrSideCrossing& crossing, wrFaceLoops& faceLoops, wrFaceLoop& region,
                         bool withEdges);
  // The next entering loop crossing after the side walk from id; null when there is none.
  wrSideCrossing* walkSides(std::int32_t id, wrFaceLoop& region, bool withEdges,
                            std::size_t budget);
  void addLink(stNode* a, stNode* b);

  // Corners: 0 (uL, vL), 1 (uU, vL), 2 (uL, vU), 3 (uU, vU).
  OdGePoint2d cornerPoint(int c) const;
  stNode* cornerNode(int c);
  void setCornerIndex(int c, std::int32_t index);
  std::int32_t appendCornerPoint(int c);

  stEdgePool* m_edgePool;
  stNodePool& m_nodePool;
  std::array<wrBoxSide, 4> m_sides;
  wrSurface& m_surface;
  double m_marginV = HUGE_VAL;
  double m_marginU = HUGE_VAL;
  std::vector<std::vector<std::int32_t>> m_crossingIds;
  OdGePoint3dArray& m_points;
  wrParamDomain m_domain;
  std::array<stNode*, 4> m_cornerNodes{};
  std::array<std::int32_t, 4> m_cornerIndex{-1, -1, -1, -1};
};
