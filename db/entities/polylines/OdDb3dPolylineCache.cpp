/*
 * Keeps a 3D polyline's vertices as two parallel arrays and turns entries back into vertex objects
 * on request. Vertices enter at the end through append or replace an entry through update, and
 * makeVertex builds a new object from an entry. The flags array is either empty or exactly as long
 * as the positions array, and every change here has to keep it so.
 */
#include "db/entities/polylines/OdDb3dPolylineCache.h"
#include "db/entities/polylines/OdDb3dPolylineVertex.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {
// A plain vertex's flags: what a vertex rebuilt without a stored byte gets.
constexpr OdUInt8 kPlainVertexFlags = 0x20;

bool plainFlags(OdUInt8 flags) { return flags == 0 || flags == kPlainVertexFlags; }

const OdDb3dPolylineVertexImpl& checkedVertexRecord(const OdDbObject* vertex) {
  const OdDb3dPolylineVertexImpl* record = odDb3dVertexRecord(vertex);
  // The mesh vertices use the same record type, so finding a record does not prove the kind; the
  // class test turns those away.
  if (!record || !vertex->isKindOf(OdDb3dPolylineVertex::desc()))
    throw OdError_NotThatKindOfClass(vertex->isA()->name(), OdDb3dPolylineVertex::desc()->name());
  return *record;
}
}  // namespace

OdDbPolylineVertexCachePtr OdDb3dPolylineCache::create() {
  OdSmartPtr<OdDb3dPolylineCache> cache = OdRxObjectImpl<OdDb3dPolylineCache>::createObject();
  return OdDbPolylineVertexCachePtr(cache.get());
}

void OdDb3dPolylineCache::append(unsigned index, const OdDbObject* vertex) {
  // Index and kind are both checked before anything is stored, so a refused vertex leaves the two
  // arrays as they were.
  if (index != m_positions.size()) throw OdError(eInvalidIndex);
  const OdDb3dPolylineVertexImpl& record = checkedVertexRecord(vertex);
  m_positions.push_back(record.m_position);
  if (m_flags.empty() && plainFlags(record.m_flags)) return;
  // Example: after three plain vertices the array is still empty; a fourth with flags 0x08 pads it
  // to 0, 0, 0 and then adds 0x08. From then on plain vertices are stored too.
  m_flags.resize(index, 0);
  m_flags.push_back(record.m_flags);
}

void OdDb3dPolylineCache::update(unsigned index, const OdDbObject* vertex) {
  if (index >= m_positions.size()) throw OdError(eInvalidIndex);
  const OdDb3dPolylineVertexImpl& record = checkedVertexRecord(vertex);
  m_positions[index] = record.m_position;
  if (!plainFlags(record.m_flags)) {
    if (m_flags.size() != m_positions.size()) m_flags.resize(m_positions.size(), 0);
    m_flags[index] = record.m_flags;
  } else if (index < m_flags.size()) {
    // A plain vertex is stored as 0 even if its own byte is 0x20, and the array is not emptied
    // again.
    m_flags[index] = 0;
  }
}

OdDbObjectPtr OdDb3dPolylineCache::makeVertex(const OdDbObject* polyline, unsigned index) const {
  if (index >= m_positions.size()) throw OdError(eInvalidIndex);
  OdDb3dPolylineVertexPtr vertex = OdDb3dPolylineVertex::createObject();
  if (const auto* owner = OdDbEntity::cast(polyline).get()) vertex->setPropertiesFrom(owner, false);
  auto* record = static_cast<OdDb3dPolylineVertexImpl*>(vertex->impl());
  record->m_position = m_positions[index];
  record->m_flags = index < m_flags.size() ? m_flags[index] : kPlainVertexFlags;
  return OdDbObjectPtr(vertex.get());
}
