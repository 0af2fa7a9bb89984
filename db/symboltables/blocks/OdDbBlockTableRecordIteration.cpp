// Walking the entities of a block: list order or draw order, and an attached external drawing
// walked as its model space.
#include "db/core/database/OdDbDatabase.h"
#include "db/core/object/OdDbObjectsAhead.h"
#include "db/core/object/OdDbObjectsOnDemand.h"
#include "db/core/object/OdDbStubAccess.h"
#include "db/core/object/OdDbStubSet.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "platform/filers/OdDbStub.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdDbBlockEntityIterator, OdRxObject)

namespace {
const OdChar* const kSortentsKey = u"ACAD_SORTENTS";
}  // namespace

OdDbObjectPtr OdDbBlockTableRecord::getSortentsTable(bool create) {
  assertReadEnabled();
  OdDbObjectId dictionaryId = xdictionaryId();
  if (dictionaryId.isErased()) {
    if (!create) return OdDbObjectPtr();
    upgradeToWrite();
    createExtensionDictionary();
    dictionaryId = xdictionaryId();
  }
  OdDbDictionaryPtr dictionary = OdDbDictionary::cast(dictionaryId.openObject().get());
  if (dictionary.isNull()) return OdDbObjectPtr();
  OdDbObjectPtr table = dictionary->getAt(kSortentsKey).openObject();
  if (!dynamic_cast<OdDbDrawOrderTable*>(table.get())) {
    if (!create) return OdDbObjectPtr();
    OdDbObjectPtr made = OdDbObject::cast(odrxCreateObject(OdString(u"AcDbSortentsTable")).get());
    if (!dynamic_cast<OdDbDrawOrderTable*>(made.get())) return OdDbObjectPtr();
    dictionary->upgradeToWrite();
    dictionary->setAt(kSortentsKey, made.get());
    table = made;
  }
  dynamic_cast<OdDbDrawOrderTable*>(table.get())->setBlockId(selfId());
  return table;
}

OdDbBlockEntityIteratorPtr OdDbBlockTableRecord::newIterator(bool fromStart, bool skipErased,
                                                             bool inDrawOrder) const {
  assertReadEnabled();
  OdDbBlockTableRecordImpl* record = blockImpl();
  if (OdDbDatabase* xref = record->heldXrefDatabase()) {
    OdDbObjectPtr modelSpace = xref->idOfModelSpaceBlock().openObject();
    if (modelSpace.isNull()) return OdDbBlockEntityIterator::create({}, {}, fromStart, skipErased);
    auto* block = dynamic_cast<OdDbBlockTableRecord*>(modelSpace.get());
    if (!block) throw OdError_NotThatKindOfClass();
    return block->newIterator(fromStart, skipErased, inDrawOrder);
  }
  if (inDrawOrder) {
    OdDbObjectPtr table = const_cast<OdDbBlockTableRecord*>(this)->getSortentsTable(false);
    if (auto* drawOrder = dynamic_cast<OdDbDrawOrderTable*>(table.get())) {
      if (record->m_secondFlags & OdDbBlockTableRecordImpl::kEntityListChanged) {
        drawOrder->invalidateCache();
        record->setSecondFlag(OdDbBlockTableRecordImpl::kEntityListChanged, false);
      }
      // Most tables reorder nothing: a block of thousands of entities was copied twice over
      // for every draw only to come out as it stood.
      if (drawOrder->keepsListOrder(record->m_entities))
        return OdDbBlockEntityIterator::create(record->m_entities, {}, fromStart, skipErased);
      return OdDbBlockEntityIterator::create(
          OdDbCompactIdList(drawOrder->entitiesInDrawOrder(record->m_entities.toArray())), {},
          fromStart, skipErased);
    }
  }
  return OdDbBlockEntityIterator::create(record->m_entities, record->memoryEntities(), fromStart,
                                         skipErased);
}

// ---- iterator -----------------------------------------------------------------------------------

OdDbBlockEntityIteratorPtr OdDbBlockEntityIterator::create(OdDbCompactIdList ids,
                                                           std::vector<OdDbObjectPtr> memory,
                                                           bool fromStart, bool skipErased) {
  OdSmartPtr<OdDbBlockEntityIterator> iterator(new OdRxObjectImpl<OdDbBlockEntityIterator>(),
                                               kOdRxObjAttach);
  iterator->m_ids = std::move(ids);
  iterator->m_stubs = iterator->m_ids.stubs();
  iterator->m_idCount = iterator->m_ids.length();
  iterator->m_memory = std::move(memory);
  iterator->start(fromStart, skipErased);
  return iterator;
}

void OdDbBlockEntityIterator::skipFrom(int direction) {
  // Only ids are skipped, and only erased ones: every walk passes here once per entity.
  if (!m_skipErased) return;
  while (m_index < m_idCount && odDbStubIsNullOrErased(m_stubs[m_index]))
    m_index += OdUInt32(direction);
}

void OdDbBlockEntityIterator::start(bool fromStart, bool skipErased) {
  m_skipErased = skipErased;
  m_index = fromStart ? 0 : length() - 1;
  skipFrom(fromStart ? 1 : -1);
}

bool OdDbBlockEntityIterator::mayBeKindOf(const OdRxClass* cls) const {
  if (done() || !cls) return true;
  const OdRxClass* own = nullptr;
  if (m_index < m_idCount) {
    const OdDbStub* stub = m_stubs[m_index];
    // An entity left in its file is of the class its source knows.
    if (odDbIsUnloaded(stub)) {
      const OdRxClass* unloaded = odDbUnloadedClass(stub);
      return !unloaded || unloaded->isDerivedFrom(cls);
    }
    const OdRxObject* object = odStubResidentObject(stub);
    if (!object) return true;
    own = object->isA();
  } else {
    const OdRxObject* object = m_memory[m_index - m_idCount].get();
    if (!object) return true;
    own = object->isA();
  }
  if (!own) return false;
  // A walk asks about one class over runs of entities of one class: the last answer is kept.
  if (own != m_kindMemo.own || cls != m_kindMemo.asked)
    m_kindMemo = {own, cls, own->isDerivedFrom(cls)};
  return m_kindMemo.answer;
}

OdDbObjectPtr OdDbBlockEntityIterator::entity(OdDb::OpenMode mode, bool openErased) const {
  if (done()) return OdDbObjectPtr();
  if (m_index >= m_idCount) return m_memory[m_index - m_idCount];
  return OdDbObjectId(m_stubs[m_index]).openObject(mode, openErased);
}

void OdDbBlockEntityIterator::step(bool forward, bool skipErased) {
  if (done()) return;
  m_skipErased = skipErased;
  m_index += forward ? 1u : OdUInt32(-1);
  skipFrom(forward ? 1 : -1);
}

bool OdDbBlockEntityIterator::seekKindOf(const OdRxClass* cls) {
  // The ids in one loop, as mayBeKindOf and step(true, skipErased) would take them one by one;
  // the entities in memory after them as they do.
  const OdUInt32 ids = m_idCount;
  const OdDbCompactIdList::Stubs stubAt = m_stubs;
  while (cls && m_index < ids) {
    // The look at an entity's class waits for its stub and then the entity: both are fetched
    // some entities ahead.
    OdDbObjectsAhead::fetchObjects(m_index, ids, stubAt);
    const OdDbStub* stub = stubAt[m_index];
    const OdRxClass* own = nullptr;
    if (odDbIsUnloaded(stub)) {
      // An entity left in its file is of the class its source knows.
      own = odDbUnloadedClass(stub);
      if (!own) return true;
    } else {
      const OdRxObject* object = odStubResidentObject(stub);
      if (!object) return true;  // only opening can tell
      own = object->isA();
    }
    if (own && (own != m_kindMemo.own || cls != m_kindMemo.asked))
      m_kindMemo = {own, cls, own->isDerivedFrom(cls)};
    if (own && m_kindMemo.answer) return true;
    ++m_index;
    if (m_skipErased)
      while (m_index < ids && odDbStubIsNullOrErased(stubAt[m_index])) ++m_index;
  }
  while (!done() && !mayBeKindOf(cls)) step(true, m_skipErased);
  return !done();
}

bool OdDbBlockEntityIterator::seekAmong(const OdDbStubSet& among, const OdRxClass* cls) {
  const OdUInt32 ids = m_idCount;
  const OdDbCompactIdList::Stubs stubAt = m_stubs;
  while (m_index < ids) {
    m_index = OdUInt32(among.firstAmong(stubAt, m_index, ids));
    if (m_index == ids) break;
    // An erased one is passed over as step() passes over it.
    if (!m_skipErased || !odDbStubIsNullOrErased(stubAt[m_index])) return true;
    ++m_index;
  }
  while (!done() && !mayBeKindOf(cls)) step(true, m_skipErased);
  return !done();
}

bool OdDbBlockEntityIterator::seek(const OdDbObjectId& id) {
  for (OdUInt32 i = 0; i < m_ids.length(); ++i) {
    if (m_ids[i] == id) {
      m_index = i;
      return true;
    }
  }
  return false;
}
