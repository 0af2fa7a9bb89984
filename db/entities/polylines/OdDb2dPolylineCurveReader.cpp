/*
 * Gives indexed access to a 2D polyline's curve vertices without holding them all. The constructor
 * walks every entry once through readEntry(), gathering the summary and, if some entry is no curve
 * vertex, a table from vertex index to entry. at() then reads single vertices through the same
 * function and keeps them in four slots. The cache or list is borrowed from the polyline, which
 * must outlive the reader and stay unchanged.
 */
#include "db/entities/polylines/OdDb2dPolylineCurveReader.h"
#include <numeric>
#include "db/entities/polylines/OdDb2dPolylineCache.h"
#include "db/entities/polylines/OdDbPolylineOwnedList.h"
#include "platform/kernel/OdError.h"

OdDb2dPolylineCurveReader::OdDb2dPolylineCurveReader(const OdDb2dPolyline* polyline)
    : m_defaultStartWidth(polyline->defaultStartWidth()),
      m_defaultEndWidth(polyline->defaultEndWidth()) {
  std::size_t entries = 0;
  m_cache = dynamic_cast<const OdDb2dPolylineCache*>(odDbVertexCacheOf(polyline));
  if (m_cache) {
    entries = m_cache->size();
  } else if (OdEntitySeqEndContainer* list = odDbPolylineOwnedList(polyline)) {
    odDbPolylineLoadChain(polyline, *list);
    m_ids = &list->ownedIds();
    m_held = &list->heldEntities();
    entries = m_ids->size() + m_held->size();
  }
  OdDb2dPolylineCurveVertex vertex;
  bool skipped = false;
  for (std::size_t entry = 0; entry < entries; ++entry) {
    if (!readEntry(unsigned(entry), vertex)) {
      if (!skipped) {
        skipped = true;
        m_entries.reserve(entries);
        // The entries accepted so far were numbered without gaps, so they map to themselves. If
        // entry 2 of five is skipped, the table starts as 0, 1 and ends as 0, 1, 3, 4.
        m_entries.resize(m_summary.count);
        std::iota(m_entries.begin(), m_entries.end(), 0u);
      }
      continue;
    }
    if (skipped) m_entries.push_back(unsigned(entry));
    m_summary.add(vertex.bulge, vertex.identifier, vertex.startWidth, vertex.endWidth);
  }
}

bool OdDb2dPolylineCurveReader::readEntry(unsigned entry, OdDb2dPolylineCurveVertex& vertex) const {
  if (m_cache) return m_cache->curveVertexAt(entry, m_defaultStartWidth, m_defaultEndWidth, vertex);
  if (!m_ids) return false;
  OdDbObjectPtr opened;
  const OdDbObject* object = nullptr;
  if (entry < m_ids->size()) {
    // Entries number the ids first and the held objects after them, in the order the constructor
    // counted them.
    object = odDbObjectForRead((*m_ids)[entry], opened);
  } else if (entry - m_ids->size() < m_held->size()) {
    object = (*m_held)[entry - m_ids->size()].get();
    if (object && object->isMarkedErased()) return false;
  }
  return object &&
         odDb2dPolylineCurveVertexOf(object, m_defaultStartWidth, m_defaultEndWidth, vertex);
}

const OdDb2dPolylineCurveVertex& OdDb2dPolylineCurveReader::at(unsigned index) const {
  if (index >= size()) throw OdError(eInvalidIndex);
  // The slot is the index modulo 4, so neighbours do not displace each other, but 0 and 4 do. Copy
  // what is needed from one vertex before asking for another.
  RecentVertex& recent = m_recent[index % m_recent.size()];
  if (recent.index != index) {
    const unsigned entry = m_entries.empty() ? index : m_entries[index];
    // The list was walked a moment ago: an entry that no longer reads is drawn as a zero vertex
    // rather than shifting the rest.
    if (!readEntry(entry, recent.vertex)) recent.vertex = OdDb2dPolylineCurveVertex();
    recent.index = index;
  }
  return recent.vertex;
}
