// Collects the edges that sectioning cuts made through closed geometry, merges their end
// points within a tolerance, walks them into chains and nests the closed chains, so that the
// clip space can hand out section loops (outer loops followed by their holes) and open
// section chains. A segment is a section edge when its two vertices share an identifier slot
// that no edge has claimed: edges of the original outline share their own edge id, edges
// along a cut share none.
#pragma once

#include <memory>
#include <vector>
#include "gi/clipengine/ClipPlaneCut.h"
#include "gi/clipengine/ClipRecords.h"
#include "gi/clipengine/ClipTolerance.h"

namespace ExClip {

class ClipSectionCollector {
 public:
  ClipSectionCollector();
  ~ClipSectionCollector();

  void setNumber(int number) { m_number = number; }
  int number() const { return m_number; }
  void setTolerance(const ClipTolerance& tolerance) { m_toleranceSetting = tolerance; }

  // Adds the section edges of loops that a shape produced (claiming their id slots).
  void collectLoops(ClipLoopList& loops);
  // Walks the edges into chains and nests the closed ones, in the plane of the section.
  void buildChains(const ClipPlaneDef& plane);
  void emitLoops(ClipLoopList& out);
  void emitChains(ClipChainList& out);
  // Without `full` only the chains go; the points and edges stay for further loops.
  void resetCollector(bool full);

  std::size_t pointCount() const;
  std::size_t edgeCount() const;
  std::size_t chainCount() const;

 private:
  struct Graph;
  std::unique_ptr<Graph> m_graph;
  int m_number = 2;
  ClipTolerance m_toleranceSetting;
};

}  // namespace ExClip
