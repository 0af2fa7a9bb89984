/*
 * Brings the list's spatial index up to date lazily, when a selection asks.
 */
#include "gs/cache/OdGsContainerNode.h"

OdSiSpatialIndex* OdGsContainerNode::spatialIndexForSelection() {
  if (!listValid() || !m_first) return nullptr;
  // An existing index may still hold outdated extents.
  if (m_spatialIndexStale || m_spatialIndex.isNull()) rebuildSpatialIndex();
  return m_spatialIndex.get();
}
