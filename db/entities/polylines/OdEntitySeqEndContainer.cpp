/*
 * Keeps the entities of one owner either as ids, when the owner is in a database, or as held
 * pointers, when it stands free. addOwnedEntity picks the form from the owner's state, and the
 * iterator follows whichever list is filled. The SEQEND id is stored apart from both lists. The
 * DWG reader and writer must branch on the same condition and keep the same order of ids; an old
 * file fills only the first and last id and leaves the list empty.
 */
#include "db/entities/polylines/OdEntitySeqEndContainer.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/entity/OdDbEntity.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/kernel/OdError.h"

std::vector<OdDbObjectId> OdEntitySeqEndContainer::liveIds() const {
  std::vector<OdDbObjectId> ids;
  for (const OdDbObjectId& id : m_ids)
    if (!id.isNullOrErased()) ids.push_back(id);
  return ids;
}

void OdEntitySeqEndContainer::forEachOwnedEntity(
    const std::function<void(OdDbEntity*)>& apply) const {
  // Walks a copy of the ids, so `apply` may change the id list. The held entities below are walked
  // in place and must not be added to or removed meanwhile.
  for (const OdDbObjectId& id : liveIds()) {
    OdDbObjectPtr object = id.openObject(OdDb::kForWrite);
    if (auto* entity = dynamic_cast<OdDbEntity*>(object.get())) apply(entity);
  }
  for (const OdDbObjectPtr& held : m_held)
    if (auto* entity = dynamic_cast<OdDbEntity*>(held.get())) apply(entity);
}

OdDbObjectId OdEntitySeqEndContainer::addOwnedEntity(OdDbObject* owner, OdDbObject* entity) {
  if (!entity) throw OdError(eNullObjectPointer);
  OdDbDatabase* db = owner->isInDatabase() ? owner->hostDatabase() : nullptr;
  if (!db) {
    m_held.push_back(OdDbObjectPtr(entity));
    return OdDbObjectId();
  }
  OdDbObjectId id =
      entity->isInDatabase() ? entity->selfId() : db->addObjectWithOwner(entity, owner->selfId());
  // An entity that was already resident did not pass through addObjectWithOwner, so it gets its
  // owner here.
  if (entity->isInDatabase()) entity->assignOwner(owner->selfId());
  m_ids.push_back(id);
  return id;
}

void OdEntitySeqEndContainer::writeDwgIds(OdDbDwgFiler* filer) const {
  // An empty list still writes two null ids, because the reader expects both.
  if (filer->filerType() == OdDb::kFileFiler && filer->dwgVersion() <= OdDb::vAC15) {
    filer->wrSoftPointerId(m_ids.empty() ? OdDbObjectId() : m_ids.front());
    filer->wrSoftPointerId(m_ids.empty() ? OdDbObjectId() : m_ids.back());
  } else {
    // The count covers erased and null entries as well, and has to match the ids that follow.
    filer->wrInt32(OdInt32(m_ids.size()));
    for (const OdDbObjectId& id : m_ids) filer->wrHardOwnershipId(id);
  }
  filer->wrHardOwnershipId(m_seqEndId);
}

void OdEntitySeqEndContainer::readDwgIds(OdDbDwgFiler* filer) {
  m_ids.clear();
  if (filer->filerType() == OdDb::kFileFiler && filer->dwgVersion() <= OdDb::vAC15) {
    m_firstId = filer->rdSoftPointerId();
    m_lastId = filer->rdSoftPointerId();
  } else {
    const OdInt32 count = filer->rdInt32();
    // A corrupt count must not reserve memory; the ids themselves bound the loop, since every
    // read past the data throws.
    if (count < 0) throw OdError(eInvalidInput);
    for (OdInt32 i = 0; i < count; ++i) m_ids.push_back(filer->rdHardOwnershipId());
  }
  m_seqEndId = filer->rdHardOwnershipId();
}

void OdEntitySeqEndContainer::clear() {
  m_ids.clear();
  m_held.clear();
  m_seqEndId.setNull();
  m_firstId.setNull();
  m_lastId.setNull();
}

OdDbObjectIteratorPtr OdEntitySeqEndContainer::newIterator(bool fromStart, bool skipErased) const {
  // Held entities are used only when there are no ids; `skipErased` has no effect on them.
  if (m_ids.empty() && !m_held.empty()) return OdDbObjectIterator::overObjects(m_held, fromStart);
  return OdDbObjectIterator::overIds(m_ids, fromStart, skipErased);
}
