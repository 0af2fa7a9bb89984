/*
 * Remembers what each section makes of each drawable path, so that the manager is asked once for a
 * given section, path and transform. cutPiecesFor finds the section's entry under the map's lock,
 * then the slot under the entry's lock, and cuts while holding the slot's lock alone, so other
 * keys are not held up by a long cut. The records belong to their slots: a pointer handed out must
 * not be used after dropAll.
 */
#include <bit>
#include "gi/section/OdGiSectionGeometry.h"
#include "platform/kernel/OdRxObjectImpl.h"

OdGiSectionGeometryMapPtr OdGiSectionGeometryManager::makeCutCache() const {
  return OdRxObjectImpl<OdGiSectionGeometryMap>::createObject(this);
}

namespace {
OdUInt64 keyOf(const void* p) { return OdUInt64(reinterpret_cast<std::uintptr_t>(p)); }

// The ids of the path root first, up to the first drawable without one.
std::vector<OdUInt64> pathKey(const OdGiDrawableDesc* leaf) {
  std::vector<OdUInt64> ids;
  if (!leaf->pParent) {
    if (leaf->persistId) ids.push_back(keyOf(leaf->persistId));
    return ids;
  }
  // The walk starts at the leaf, so a leaf without an id gives an empty key and cutPiecesFor keeps
  // nothing for it.
  for (const OdGiDrawableDesc* d = leaf; d && d->persistId; d = d->pParent)
    ids.insert(ids.begin(), keyOf(d->persistId));
  return ids;
}
}  // namespace

const OdGiSectionCutRecord* OdGiSectionGeometryMap::cutPiecesFor(const OdGiDrawable* section,
                                                                 const OdGiDrawableDesc* path,
                                                                 const OdGiDrawable* entity,
                                                                 const OdGeMatrix3d& transform) {
  if (!section || !path || !entity || !m_manager) return nullptr;
  std::vector<OdUInt64> ids = pathKey(path);
  if (ids.empty()) return nullptr;
  // The cells of a multiple insert draw one path under as many transforms: each is a cut of
  // its own.
  if (!transform.isEqualTo(OdGeMatrix3d::kIdentity))
    for (int row = 0; row < 4; ++row)
      for (double entry : transform.entry[row]) ids.push_back(std::bit_cast<OdUInt64>(entry));
  std::shared_ptr<Entry> entry;
  {
    std::lock_guard<std::mutex> hold(m_lock);
    const bool persistent = section->residesInDatabase() && section->objectIdOf();
    auto& sections = persistent ? m_persistent : m_transient;
    auto& found = sections[persistent ? keyOf(section->objectIdOf()) : keyOf(section)];
    if (!found) found = std::make_shared<Entry>();
    // The shared copy keeps the entry alive once m_lock is released, even if dropAll empties the
    // maps meanwhile.
    entry = found;
  }
  std::shared_ptr<Slot> slot;
  std::unique_lock<std::mutex> slotLock;
  {
    std::lock_guard<std::mutex> hold(entry->lock);
    std::shared_ptr<Slot>* place = nullptr;
    if (ids.size() == 1)
      place = &entry->single[ids.front()];
    else
      place = &entry->paths[ids];
    if (*place) {
      slot = *place;
    } else {
      // The new slot is locked before the entry's lock is released. Otherwise a second caller
      // could lock it first and take the still empty record for a miss.
      slot = *place = std::make_shared<Slot>();
      // Held through the cut: a second caller of the key waits for its record.
      slotLock = std::unique_lock<std::mutex>(slot->lock);
    }
  }
  if (!slotLock.owns_lock()) {
    std::lock_guard<std::mutex> wait(slot->lock);
    return slot->record.get();
  }
  auto record = std::make_unique<OdGiSectionCutRecord>();
  ++m_cutsMade;
  // A miss leaves the slot without a record, and that null is the remembered answer for later
  // callers.
  if (m_manager->cutDrawable(section, entity, transform, *record) || record->cutFailed)
    slot->record = std::move(record);
  return slot->record.get();
}

void OdGiSectionGeometryMap::dropAll() {
  std::lock_guard<std::mutex> hold(m_lock);
  m_persistent.clear();
  m_transient.clear();
}
