#include "db/symboltables/OdDbDictionary.h"

#include <algorithm>

#include "db/core/object/OdDbClassMacros.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseLink.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbDictionary, OdDbObject, OdDbDictionaryImpl, u"AcDbDictionary")
ODDB_DEFINE_DRAWING_CLASS(OdDbDictionaryWithDefault, OdDbDictionary, OdDbDictionaryWithDefaultImpl,
                          u"AcDbDictionaryWithDefault")
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbDictionaryIterator, OdRxIterator)

namespace {
bool atDictionarySubclassEnd(OdDbDxfFiler* filer) {
  return filer->atEOF() || filer->atEndOfObject() || filer->peekGroupCode() == 100 || filer->atExtendedData();
}

// Keys whose entries are always written as hard owners in DXF.
bool isHardOwnedKey(const OdString& key) {
  return key == u"ACAD_SORTENTS" || key == u"SPATIAL" || key == u"ACAD_FILTER";
}
}  // namespace

// ---- implementation ---------------------------------------------------------------------------

void OdDbDictionaryImpl::ensureSorted() {
  if (m_sorted) return;
  m_sortedIndex.sort([this](OdUInt32 a, OdUInt32 b) {
    if (a >= m_items.size() || b >= m_items.size()) throw OdError_InvalidIndex();
    return m_items[a].key.iCompare(m_items[b].key) < 0;
  });
  m_sorted = true;
}

bool OdDbDictionaryImpl::findByName(const OdString& key, OdUInt32& position) {
  ensureSorted();
  position = OdUInt32(m_sortedIndex.partitionPoint([this, &key](OdUInt32 item) {
    if (item >= m_items.size()) throw OdError_InvalidIndex();
    return m_items[item].key.iCompare(key) < 0;
  }));
  return position < m_sortedIndex.size() && key.iCompare(m_items[m_sortedIndex[position]].key) >= 0;
}

OdString OdDbDictionaryImpl::anonymousKey(const OdString& key) {
  if (key.isEmpty() || key[0] != u'*') return key;
  return OdString().format(u"*A%d", ++m_anonymousCounter);
}

void OdDbDictionaryImpl::appendUnsorted(const OdString& key, const OdDbObjectId& id) {
  const bool wasEmpty = m_items.empty();
  m_sortedIndex.push_back(OdUInt32(m_items.size()));
  m_items.push_back({key, id});
  m_sorted = wasEmpty;
}

bool OdDbDictionaryImpl::setEntry(const OdString& key, const OdDbObjectId& id) {
  OdUInt32 position = 0;
  if (findByName(key, position)) {
    m_items[m_sortedIndex[position]].id = id;
    return true;
  }
  m_sortedIndex.insert(position, OdUInt32(m_items.size()));
  m_items.push_back({key, id});
  return false;
}

void OdDbDictionaryImpl::removeAt(OdUInt32 position) {
  if (position >= m_sortedIndex.size()) throw OdError_InvalidIndex();
  const OdUInt32 item = m_sortedIndex[position];
  if (item >= m_items.size()) throw OdError_InvalidIndex();
  m_items[item] = OdDbDictItem();
  m_sortedIndex.erase(position);
}

bool OdDbDictionaryImpl::renameInIndex(const OdString& oldKey, const OdString& newKey) {
  OdUInt32 position = 0;
  if (!findByName(oldKey, position)) return false;
  const OdUInt32 item = m_sortedIndex[position];
  m_sortedIndex.erase(position);
  OdUInt32 target = 0;
  if (findByName(newKey, target)) {
    m_sortedIndex.insert(position, item);
    return false;
  }
  m_sortedIndex.insert(target, item);
  m_items[item].key = newKey;
  return true;
}

bool OdDbDictionaryImpl::findSortedEntryOfId(const OdDbObjectId& id, OdUInt32& position) const {
  if (id.isNull()) return false;
  OdUInt32 at = 0;
  for (const OdUInt32 item : m_sortedIndex) {
    if (item < m_items.size() && m_items[item].id == id) {
      position = at;
      return true;
    }
    ++at;
  }
  return false;
}

// ---- lookups ------------------------------------------------------------------------------------

OdDbObjectId OdDbDictionary::findIdByName(const OdString& name, OdResult* status) const {
  assertReadEnabled();
  OdUInt32 position = 0;
  const bool found = dictImpl()->findByName(name, position);
  if (status) *status = found ? eOk : eKeyNotFound;
  return found ? dictImpl()->m_items[dictImpl()->m_sortedIndex[position]].id : OdDbObjectId();
}

bool OdDbDictionary::containsName(const OdString& name) const {
  assertReadEnabled();
  OdUInt32 position = 0;
  return dictImpl()->findByName(name, position);
}

OdDbObjectPtr OdDbDictionary::openEntryByName(const OdString& name, OdDb::OpenMode mode) const {
  const OdDbObjectId id = findIdByName(name, nullptr);
  return id.isNull() ? OdDbObjectPtr() : id.openObject(mode, false);
}

bool OdDbDictionary::containsId(const OdDbObjectId& id) const {
  assertReadEnabled();
  OdUInt32 position = 0;
  return dictImpl()->findSortedEntryOfId(id, position);
}

OdString OdDbDictionary::nameOfId(const OdDbObjectId& id) const {
  assertReadEnabled();
  OdUInt32 position = 0;
  if (!dictImpl()->findSortedEntryOfId(id, position)) return OdString();
  return dictImpl()->m_items[dictImpl()->m_sortedIndex[position]].key;
}

OdUInt32 OdDbDictionary::entryCount() const {
  assertReadEnabled();
  return OdUInt32(dictImpl()->m_sortedIndex.size());
}

OdInt32 OdDbDictionary::mergeStyle() const {
  assertReadEnabled();
  return dictImpl()->m_mergeStyle;
}

bool OdDbDictionary::isTreatElementsAsHard() const {
  assertReadEnabled();
  return dictImpl()->isHardOwner();
}

OdDbDictionaryIteratorPtr OdDbDictionary::makeIterator(int order) const {
  assertReadEnabled();
  return OdDbDictionaryIterator::createFor(this, order == kDictSorted);
}

std::vector<std::pair<OdString, OdDbObjectId>> OdDbDictionary::entries() const {
  assertReadEnabled();
  std::vector<std::pair<OdString, OdDbObjectId>> result;
  for (const OdDbDictItem& item : dictImpl()->m_items)
    if (!item.isEmpty()) result.emplace_back(item.key, item.id);
  return result;
}

// ---- changes ------------------------------------------------------------------------------------

OdDbObjectId OdDbDictionary::storeEntry(const OdString& name, OdDbObject* object) {
  if (!object) throw OdError(eNullEntityPointer);
  assertWriteEnabled();
  OdDbDictionaryImpl* dict = dictImpl();
  OdDbObjectId id = object->selfId();
  if (!id.isNull()) {
    object->assignOwner(selfId());
  } else {
    OdDbDatabase* db = hostDatabase();
    if (!db) throw OdError(eNotInDatabase);
    id = db->addObjectWithOwner(object, selfId());
    if (id.isNull()) id = object->selfId();
  }
  OdString key = dict->anonymousKey(name);
  if (key.isEmpty()) key = dict->anonymousKey(OdString(u"*"));
  if (OdDbDatabaseLink* link = dict->link()) link->markDatabaseModified();
  // Undo records of entry changes arrive with the undo machinery; until then every change is
  // marked as made without one, which makes a replay fall back to the safe path.
  dict->m_dictFlags |= OdDbDictionaryImpl::kChangedWithoutUndo;
  OdUInt32 position = 0;
  if (dict->findByName(key, position)) {
    OdDbDictItem& item = dict->m_items[dict->m_sortedIndex[position]];
    const OdDbObjectId previous = item.id;
    if (!(previous == id)) {
      item.id = id;
      if (OdDbObjectPtr old = previous.openObject(OdDb::kForWrite)) old->setErasedState(true);
    }
  } else {
    dict->m_sortedIndex.insert(position, OdUInt32(dict->m_items.size()));
    dict->m_items.push_back({key, id});
  }
  if (!selfId().isNull() && object->isOpenForWriteFlag() && !object->hasPersistentReactor(selfId()))
    object->attachPersistentReactorId(selfId());
  return id;
}

OdDbObjectId OdDbDictionary::removeEntryByName(const OdString& name) {
  assertReadEnabled();
  OdDbDictionaryImpl* dict = dictImpl();
  OdUInt32 position = 0;
  if (!dict->findByName(name, position)) return OdDbObjectId();
  assertWriteEnabled();
  const OdDbObjectId id = dict->m_items[dict->m_sortedIndex[position]].id;
  dict->m_dictFlags |= OdDbDictionaryImpl::kChangedWithoutUndo;
  dict->removeAt(position);
  return id;
}

void OdDbDictionary::removeEntryById(const OdDbObjectId& id) {
  assertReadEnabled();
  OdDbDictionaryImpl* dict = dictImpl();
  OdUInt32 position = 0;
  if (!dict->findSortedEntryOfId(id, position)) return;
  assertWriteEnabled();
  dict->m_dictFlags |= OdDbDictionaryImpl::kChangedWithoutUndo;
  dict->removeAt(position);
}

bool OdDbDictionary::renameEntry(const OdString& oldName, const OdString& newName) {
  if (newName.isEmpty()) return false;
  assertWriteEnabled();
  OdDbDictionaryImpl* dict = dictImpl();
  if (!dict->renameInIndex(oldName, dict->anonymousKey(newName))) return false;
  dict->m_dictFlags |= OdDbDictionaryImpl::kChangedWithoutUndo;
  return true;
}

void OdDbDictionary::setHardOwnership(bool hard) {
  assertWriteEnabled();
  OdUInt8& flags = dictImpl()->m_dictFlags;
  flags = hard ? OdUInt8(flags | OdDbDictionaryImpl::kHardOwner) : OdUInt8(flags & ~OdDbDictionaryImpl::kHardOwner);
}

void OdDbDictionary::setMergeStyle(OdInt32 style) {
  assertWriteEnabled();
  dictImpl()->m_mergeStyle = style;
}

// ---- filing -------------------------------------------------------------------------------------

OdResult OdDbDictionary::readDwgFields(OdDbDwgFiler* filer) {
  const OdResult base = OdDbObject::readDwgFields(filer);
  if (base != eOk) return base;
  OdDbDictionaryImpl* dict = dictImpl();
  const bool file = filer->filerType() == OdDb::kFileFiler;
  const OdInt32 count = filer->rdInt32();
  if (count < 0) throw OdError(eDwgObjectImproperlyRead);
  int maintenance = 0;
  const int version = filer->dwgVersion(&maintenance);
  if (version > 19) {
    if (version > 21) dict->m_mergeStyle = filer->rdInt16();
    if (!(version == 20 && maintenance <= 4)) {
      const bool hard = filer->rdUInt8() != 0;
      dict->m_dictFlags = hard ? OdUInt8(dict->m_dictFlags | OdDbDictionaryImpl::kHardOwner)
                               : OdUInt8(dict->m_dictFlags & ~OdDbDictionaryImpl::kHardOwner);
    }
  }
  dict->m_items.clear();
  dict->m_sortedIndex.clear();
  dict->m_sorted = true;
  dict->m_items.reserve(std::min<OdInt32>(count, 4096));
  dict->m_anonymousCounter = file ? 0 : filer->rdInt32();
  const bool hardIds = !file && dict->isHardOwner();
  for (OdInt32 i = 0; i < count; ++i) {
    OdString key = filer->rdString();
    if (file) key = dict->anonymousKey(key);
    const OdDbObjectId id = hardIds ? filer->rdHardOwnershipId() : filer->rdSoftOwnershipId();
    if (!id.isNull()) {
      if (!id.isErased() || filer->filerType() == OdDb::kUndoFiler || (file && !filer->controller()))
        dict->appendUnsorted(key, id);
    } else if (!file) {
      // Keeps the position of a removed entry for copies and undo.
      dict->m_items.push_back({key, id});
    }
  }
  return eOk;
}

void OdDbDictionary::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbObject::writeDwgFields(filer);
  const OdDbDictionaryImpl* dict = dictImpl();
  const OdDb::FilerType kind = filer->filerType();
  const bool hardIds = kind != OdDb::kFileFiler && dict->isHardOwner();
  // A wblock clone carries soft-owned entries only in the contexts that copy them along; the
  // clone context arrives with the cloning machinery, until then none are carried.
  const bool skipEntries = kind == OdDb::kWblockCloneFiler && !dict->isHardOwner();
  filer->wrInt32(skipEntries ? 0 : OdInt32(dict->m_items.size()));
  const int version = filer->dwgVersion();
  if (version > 19) {
    if (version > 21) filer->wrInt16(OdInt16(dict->m_mergeStyle));
    filer->wrUInt8(dict->isHardOwner() ? 1 : 0);
  }
  if (kind != OdDb::kFileFiler) filer->wrInt32(dict->m_anonymousCounter);
  if (skipEntries) return;
  const bool undo = kind == OdDb::kUndoFiler;
  for (const OdDbDictItem& item : dict->m_items) {
    const bool gone = item.id.isNull() || item.id.isErased();
    const OdDbObjectId id = (gone && !undo) ? OdDbObjectId() : item.id;
    filer->wrString((gone && !undo) ? OdString() : item.key);
    if (hardIds) filer->wrHardOwnershipId(id);
    else filer->wrSoftOwnershipId(id);
  }
}

OdResult OdDbDictionary::readDxfFields(OdDbDxfFiler* filer) {
  const OdResult base = OdDbObject::readDxfFields(filer);
  if (base != eOk) return base;
  if (!filer->atSubclassData(u"AcDbDictionary")) return eOk;
  OdDbDictionaryImpl* dict = dictImpl();
  dict->m_anonymousCounter = 0;
  OdString key;
  while (!atDictionarySubclassEnd(filer)) {
    switch (filer->nextItem()) {
      case 3: key = dict->anonymousKey(filer->rdString()); break;
      case 280: {
        const bool hard = filer->rdInt8() != 0;
        dict->m_dictFlags = hard ? OdUInt8(dict->m_dictFlags | OdDbDictionaryImpl::kHardOwner)
                                 : OdUInt8(dict->m_dictFlags & ~OdDbDictionaryImpl::kHardOwner);
        break;
      }
      case 281: dict->m_mergeStyle = filer->rdInt8(); break;
      case 350:
      case 360: dict->appendUnsorted(key, filer->rdObjectId()); break;
      default: break;
    }
  }
  return eOk;
}

void OdDbDictionary::writeDxfFields(OdDbDxfFiler* filer) const {
  OdDbObject::writeDxfFields(filer);
  OdDbDictionaryImpl* dict = dictImpl();
  filer->wrSubclassMarker(u"AcDbDictionary");
  const int version = filer->dwgVersion();
  if (version > 19) {
    if (dict->isHardOwner()) filer->wrInt8(280, 1);
    // Filers that leave out defaults arrive with the DXF writer; the style is always written.
    if (version > 21) filer->wrInt8(281, OdInt8(dict->m_mergeStyle));
  }
  dict->ensureSorted();
  for (OdUInt32 item : dict->m_sortedIndex) {
    const OdDbDictItem& entry = dict->m_items[item];
    if (entry.id.isErased()) continue;
    filer->wrString(3, entry.key);
    filer->wrObjectId(dict->isHardOwner() || isHardOwnedKey(entry.key) ? 360 : 350, entry.id);
  }
}

// ---- iterator -----------------------------------------------------------------------------------

OdDbDictionaryIteratorPtr OdDbDictionaryIterator::createFor(const OdDbDictionary* dictionary, bool keyOrder) {
  OdSmartPtr<OdDbDictionaryIterator> iterator(new OdRxObjectImpl<OdDbDictionaryIterator>(), kOdRxObjAttach);
  iterator->m_dictionary = const_cast<OdDbDictionary*>(dictionary);
  iterator->m_impl = OdDbDictionaryImpl::getImpl(dictionary);
  iterator->m_keyOrder = keyOrder;
  if (keyOrder) iterator->m_impl->ensureSorted();
  iterator->skip();
  return iterator;
}

OdUInt32 OdDbDictionaryIterator::length() const {
  return OdUInt32(m_keyOrder ? m_impl->m_sortedIndex.size() : m_impl->m_items.size());
}

OdUInt32 OdDbDictionaryIterator::itemAt(OdUInt32 index) const {
  return m_keyOrder ? m_impl->m_sortedIndex[index] : index;
}

void OdDbDictionaryIterator::skip() {
  while (m_index < length() && m_impl->m_items[itemAt(m_index)].id.isErased()) ++m_index;
}

bool OdDbDictionaryIterator::done() const { return m_index >= length(); }

bool OdDbDictionaryIterator::next() {
  if (!done()) {
    ++m_index;
    skip();
  }
  return !done();
}

OdString OdDbDictionaryIterator::name() const { return done() ? OdString() : m_impl->m_items[itemAt(m_index)].key; }

OdDbObjectId OdDbDictionaryIterator::objectId() const {
  return done() ? OdDbObjectId() : m_impl->m_items[itemAt(m_index)].id;
}

OdDbObjectPtr OdDbDictionaryIterator::getObject(OdDb::OpenMode mode) const { return objectId().openObject(mode, false); }

bool OdDbDictionaryIterator::setPosition(const OdDbObjectId& id) {
  for (OdUInt32 i = 0; i < length(); ++i) {
    if (m_impl->m_items[itemAt(i)].id == id) {
      m_index = i;
      return true;
    }
  }
  return false;
}

// ---- dictionary with default --------------------------------------------------------------------

OdDbObjectId OdDbDictionaryWithDefault::defaultId() const {
  return static_cast<OdDbDictionaryWithDefaultImpl*>(impl())->m_defaultId;
}

void OdDbDictionaryWithDefault::setDefaultId(const OdDbObjectId& id) {
  static_cast<OdDbDictionaryWithDefaultImpl*>(impl())->m_defaultId = id;
}

OdResult OdDbDictionaryWithDefault::readDwgFields(OdDbDwgFiler* filer) {
  const OdResult base = OdDbDictionary::readDwgFields(filer);
  if (base != eOk) return base;
  setDefaultId(filer->rdHardPointerId());
  return eOk;
}

// Read and written as a hard pointer: writing it soft would let a purge or wblock drop the
// default object while the dictionary still names it.
void OdDbDictionaryWithDefault::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbDictionary::writeDwgFields(filer);
  filer->wrHardPointerId(defaultId());
}

OdResult OdDbDictionaryWithDefault::readDxfFields(OdDbDxfFiler* filer) {
  const OdResult base = OdDbDictionary::readDxfFields(filer);
  if (base != eOk) return base;
  if (!filer->atSubclassData(u"AcDbDictionaryWithDefault")) return eOk;
  while (!atDictionarySubclassEnd(filer)) {
    if (filer->nextItem() == 340) setDefaultId(filer->rdObjectId());
  }
  return eOk;
}

void OdDbDictionaryWithDefault::writeDxfFields(OdDbDxfFiler* filer) const {
  OdDbDictionary::writeDxfFields(filer);
  filer->wrSubclassMarker(u"AcDbDictionaryWithDefault");
  filer->wrObjectId(340, defaultId());
}
