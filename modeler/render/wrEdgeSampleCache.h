// The 3D samples of an edge shared by the faces that wire drawing traces, so that the two
// faces of an edge are bounded by the same points and their isolines meet along it. An edge
// used by n loops is sampled by the first that traces it, reused by the other n - 1, and
// dropped once the last of them has moved on to another edge. Entry 0 is the scratch entry of
// edges that are not shared.
#pragma once

#include <cstdint>
#include <vector>
#include "modeler/render/OdBrEdge.h"
#include "platform/ge/OdGeArrays.h"

struct wrEdgeSampleEntry {
  OdBrEdge edge;
  OdGePoint3dArray points;
  OdGeDoubleArray params;
  std::int32_t remainingUses = 0;
};

class wrEdgeSampleCache {
 public:
  wrEdgeSampleCache();

  // Makes the edge's entry current before one of its coedges is traced.
  void selectEdge(const OdBrEdge& edge, bool share);
  // The current entry's samples; the invalid-index error when it is gone.
  OdGePoint3dArray& currentPoints() { return currentEntry().points; }
  OdGeDoubleArray& currentParams() { return currentEntry().params; }
  std::int32_t currentIndex() const { return m_current; }
  std::size_t entryCount() const { return m_entries.size(); }
  const wrEdgeSampleEntry& entry(std::size_t index) const { return m_entries.at(index); }

  // The number of loops that use the edge; 0 when the walk cannot start.
  static int edgeLoopCount(const OdBrEdge& edge);

 private:
  wrEdgeSampleEntry& currentEntry();

  std::vector<wrEdgeSampleEntry> m_entries;
  std::int32_t m_current = 0;
};
