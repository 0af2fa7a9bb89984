/*
 * Keeps the samples of shared edges from the first tracing to the last: selectEdge finds or makes
 * the current entry and the accessors then work on it, so it has to be called before each coedge
 * is traced.
 */
#include "modeler/render/wrEdgeSampleCache.h"
#include "modeler/render/OdBrTraversers.h"
#include "platform/kernel/OdError.h"

wrEdgeSampleCache::wrEdgeSampleCache() {
  m_entries.reserve(10);
  m_entries.emplace_back();
}

wrEdgeSampleEntry& wrEdgeSampleCache::currentEntry() {
  if (m_current < 0 || std::size_t(m_current) >= m_entries.size()) throw OdError_InvalidIndex();
  return m_entries[std::size_t(m_current)];
}

int wrEdgeSampleCache::edgeLoopCount(const OdBrEdge& edge) {
  OdBrEdgeLoopTraverser loops;
  if (loops.setEdge(edge) != odbrOK) return 0;
  int count = 0;
  for (; !loops.done(); loops.next()) ++count;
  return count;
}

void wrEdgeSampleCache::selectEdge(const OdBrEdge& edge, bool share) {
  // For an edge with two uses the count starts at 1, falls to 0 at the second selection, and the
  // entry is erased here at the next. Later entries shift down, but each path below sets m_current
  // anew.
  if (m_current != 0 && std::size_t(m_current) < m_entries.size() &&
      m_entries[std::size_t(m_current)].remainingUses == 0)
    m_entries.erase(m_entries.begin() + m_current);
  const int uses = share ? edgeLoopCount(edge) : 0;
  if (uses > 1) {
    for (std::size_t i = 1; i < m_entries.size(); ++i) {
      if (!m_entries[i].edge.isEqualTo(&edge)) continue;
      m_current = std::int32_t(i);
      --m_entries[i].remainingUses;
      return;
    }
    wrEdgeSampleEntry added;
    added.edge = edge;
    added.remainingUses = uses - 1;
    m_entries.push_back(std::move(added));
    m_current = std::int32_t(m_entries.size() - 1);
    return;
  }
  m_current = 0;
  wrEdgeSampleEntry& scratch = m_entries.front();
  scratch.edge = edge;
  scratch.points.clear();
  scratch.params.clear();
  scratch.remainingUses = 0;
}
