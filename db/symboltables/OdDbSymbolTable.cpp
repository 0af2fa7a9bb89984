#include "db/symboltables/OdDbSymbolTable.h"
#include <algorithm>
#include "db/core/object/OdDbClassMacros.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/object/OdDbObjectsOnDemand.h"
#include "db/core/object/OdDbResidentObject.h"
#include "db/symboltables/OdDbSymbolTableRecord.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdMessageTable.h"
#include "platform/kernel/OdRxClassKept.h"
#include "platform/kernel/OdRxObjectImpl.h"

ODDB_DEFINE_ABSTRACT_CLASS(OdDbSymbolTable, OdDbObject, u"AcDbSymbolTable")
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbSymbolTableIterator, OdRxObject)

namespace {
bool isLiveItem(const OdDbObjectId& id) { return !id.isNull() && !id.isErased(); }

const OdDbSymbolTableRecordImpl* recordImplOf(const OdDbObject* object) {
  return dynamic_cast<const OdDbSymbolTableRecord*>(object)
             ? OdDbSymbolTableRecordImpl::getImpl(object)
             : nullptr;
}

bool isXrefDependentRecord(const OdDbObject* object) {
  const OdDbSymbolTableRecordImpl* record = recordImplOf(object);
  return record && (record->flags() & OdDbSymbolTableRecordImpl::kXrefDependent);
}

// The record class that belongs to a table's DXF name.
const OdChar* recordClassOfTable(const OdString& dxfName) {
  static const struct {
    const OdChar* table;
    const OdChar* record;
  } kRows[] = {
      {u"BLOCK_RECORD", u"AcDbBlockTableRecord"},
      {u"LAYER", u"AcDbLayerTableRecord"},
      {u"LTYPE", u"AcDbLinetypeTableRecord"},
      {u"STYLE", u"AcDbTextStyleTableRecord"},
      {u"DIMSTYLE", u"AcDbDimStyleTableRecord"},
      {u"APPID", u"AcDbRegAppTableRecord"},
      {u"UCS", u"AcDbUCSTableRecord"},
      {u"VIEW", u"AcDbViewTableRecord"},
      {u"VPORT", u"AcDbViewportTableRecord"},
  };
  for (const auto& row : kRows)
    if (dxfName == row.table) return row.record;
  return nullptr;
}

// The name a table goes by in a DXF file. The view and VX tables answer the records' base name
// as their record name; a file needs the name a reader places the table by.
OdString tableNameInFile(const OdDbSymbolTable* table, const OdString& recordName) {
  if (recordName != u"SYMBOL_TABLE_RECORD") return recordName;
  const OdString cls = table->isA() ? table->isA()->name() : OdString();
  if (cls == u"AcDbViewTable") return OdString(u"VIEW");
  if (cls == u"AcDbVXTable") return OdString(u"VX_TABLE_RECORD");
  return recordName;
}
}  // namespace

OdString odDbRecordNameOf(const OdDbObjectId& id) {
  OdDbObjectPtr record = id.openObject(OdDb::kForRead, true);
  OdDbNamedRecord* named = odDbNamedRecord(record.get());
  return named ? named->recordName() : OdString();
}

// Without a database, records dependent on external references are kept (VISRETAIN's default).
bool odDbVisRetain(const OdDbDatabase* db) { return db ? db->getVISRETAIN() : true; }

// ---- the name index -----------------------------------------------------------------------------

bool OdDbSymbolTableImpl::acceptsRecordClass(const OdRxClass* cls) const {
  if (!cls) return false;
  static const OdChar* const kRecordBase = u"AcDbSymbolTableRecord";
  const OdRxClass* base = odrxFindClassKept(kRecordBase);
  if (base && !cls->isDerivedFrom(base)) return false;
  const OdChar* own = recordClassOfTable(recordDxfName());
  if (!own) return true;
  const OdRxClass* ownClass = odrxFindClassKept(own);
  return !ownClass || cls->isDerivedFrom(ownClass);
}

OdDbObjectId OdDbSymbolTableImpl::idAtIndex(OdUInt32 index) const {
  if (index >= m_items.size()) throw OdError_InvalidIndex();
  return m_items[index];
}

OdString OdDbSymbolTableImpl::nameAtIndex(OdUInt32 index) const {
  const OdDbObjectId id = idAtIndex(index);
  // A search compares a name at every step: a record in memory is asked as it stands, one that
  // is not (read on demand) is opened.
  // One walk of the class chain: a symbol table record is a database object.
  const OdRxObject* resident = odStubResidentObject(id.stub());
  if (resident && resident->isKindOf(OdDbSymbolTableRecord::desc()))
    return OdDbSymbolTableRecordImpl::getImpl(static_cast<const OdDbObject*>(resident))->name();
  return odDbRecordNameOf(id);
}

namespace {
// compareNameAtIndex for the steps of one search: a table's records are of one class (or very
// few), so the class last found to be a record's class passes at the other steps without the
// walk of its class chain. `recordClass` lives for the search alone.
int compareNameAtIndexIn(const OdDbSymbolTableImpl& table, OdUInt32 index, const OdString& name,
                         const OdRxClass*& recordClass) {
  const OdDbObjectId id = table.idAtIndex(index);
  const OdRxObject* resident = odStubResidentObject(id.stub());
  if (resident) {
    const OdRxClass* cls = resident->isA();
    if (cls && (cls == recordClass || resident->isKindOf(OdDbSymbolTableRecord::desc()))) {
      recordClass = cls;
      return OdDbSymbolTableRecordImpl::getImpl(static_cast<const OdDbObject*>(resident))
          ->nameInPlace()
          .iCompare(name);
    }
  }
  return odDbRecordNameOf(id).iCompare(name);
}
}  // namespace

int OdDbSymbolTableImpl::compareNameAtIndex(OdUInt32 index, const OdString& name) const {
  const OdRxClass* recordClass = nullptr;
  return compareNameAtIndexIn(*this, index, name, recordClass);
}

void OdDbSymbolTableImpl::ensureSorted() {
  if (m_sorted) return;
  // Each name costs an open: collect them once and sort positions against the list.
  std::vector<OdString> names(m_items.size());
  for (std::size_t i = 0; i < m_items.size(); ++i) names[i] = odDbRecordNameOf(m_items[i]);
  m_sortedIndex.sort([&](OdUInt32 a, OdUInt32 b) {
    if (a >= names.size() || b >= names.size()) throw OdError_InvalidIndex();
    return names[a].iCompare(names[b]) < 0;
  });
  m_sorted = true;
}

bool OdDbSymbolTableImpl::findByName(const OdString& name, OdUInt32& position) {
  ensureSorted();
  const OdRxClass* recordClass = nullptr;
  // In an index in name order, a name between two neighbours is in none of the other places.
  // Records mostly come in runs of names that sort one after the other ("B10", "B11", ...): the
  // gap after the record added last is tried first, then the end.
  if (m_namesInOrder && !m_sortedIndex.empty()) {
    const std::size_t count = m_sortedIndex.size();
    const auto goesAfter = [&](std::size_t at) {
      return compareNameAtIndexIn(*this, m_sortedIndex[at], name, recordClass) < 0 &&
             (at + 1 == count ||
              compareNameAtIndexIn(*this, m_sortedIndex[at + 1], name, recordClass) > 0);
    };
    std::size_t at = count - 1;
    if (m_lastInsertPosition < at && m_sortedIndex[m_lastInsertPosition] == m_lastInsertItem &&
        goesAfter(m_lastInsertPosition))
      at = m_lastInsertPosition;
    else if (!goesAfter(at))
      at = count;
    if (at < count) {
      position = OdUInt32(at + 1);
      return false;
    }
  }
  position = OdUInt32(m_sortedIndex.partitionPoint([this, &name, &recordClass](OdUInt32 item) {
    return compareNameAtIndexIn(*this, item, name, recordClass) < 0;
  }));
  return position < m_sortedIndex.size() &&
         compareNameAtIndexIn(*this, m_sortedIndex[position], name, recordClass) <= 0;
}

bool OdDbSymbolTableImpl::vouchForOrder() {
  ensureSorted();
  m_namesInOrder = false;
  OdString previous;
  for (std::size_t i = 0; i < m_sortedIndex.size(); ++i) {
    // Only records in memory are asked: the check reads no record from its file.
    if (!odStubResidentObject(idAtIndex(m_sortedIndex[i]).stub())) return false;
    OdString name = nameAtIndex(m_sortedIndex[i]);
    if (i > 0 && previous.iCompare(name) > 0) return false;
    previous = std::move(name);
  }
  m_namesInOrder = true;
  return true;
}

bool OdDbSymbolTableImpl::findLiveByName(const OdString& name, OdUInt32& position,
                                         bool keepErased) {
  if (!findByName(name, position)) return false;
  const OdUInt32 first = position;
  while (position < m_sortedIndex.size()) {
    const OdDbObjectId& id = m_items[m_sortedIndex[position]];
    if (isLiveItem(id) && id.isLoadedOrLoadable()) return true;
    ++position;
    if (position >= m_sortedIndex.size() || compareNameAtIndex(m_sortedIndex[position], name) != 0)
      break;
  }
  if (keepErased) {
    position = first;
    return true;
  }
  return false;
}

OdDbObjectId OdDbSymbolTableImpl::findIdOfName(const OdString& name, bool keepErased) {
  OdUInt32 position = 0;
  return findLiveByName(name, position, keepErased) ? m_items[m_sortedIndex[position]]
                                                    : OdDbObjectId();
}

OdUInt32 OdDbSymbolTableImpl::insertIdAt(OdUInt32 position, const OdDbObjectId& id) {
  const OdUInt32 item = OdUInt32(m_items.size());
  m_items.push_back(id);
  position = std::min<OdUInt32>(position, OdUInt32(m_sortedIndex.size()));
  m_sortedIndex.insert(position, item);
  m_lastInsertPosition = position;
  m_lastInsertItem = item;
  return item;
}

void OdDbSymbolTableImpl::appendUnsorted(const OdDbObjectId& id) {
  const bool wasEmpty = m_items.empty();
  m_sortedIndex.push_back(OdUInt32(m_items.size()));
  m_items.push_back(id);
  m_sorted = wasEmpty;
}

bool OdDbSymbolTableImpl::findSortedEntryOfId(const OdDbObjectId& id, OdUInt32& position) const {
  OdUInt32 at = 0;
  for (const OdUInt32 item : m_sortedIndex) {
    if (item < m_items.size() && m_items[item] == id) {
      position = at;
      return true;
    }
    ++at;
  }
  return false;
}

OdResult OdDbSymbolTableImpl::renameInIndex(const OdString& oldName, const OdString& newName,
                                            const OdDbObjectId& id) {
  OdUInt32 position = 0;
  if (!findByName(oldName, position)) return eKeyNotFound;
  while (position < m_sortedIndex.size() && !(m_items[m_sortedIndex[position]] == id)) {
    ++position;
    if (position >= m_sortedIndex.size() ||
        compareNameAtIndex(m_sortedIndex[position], oldName) != 0)
      return eKeyNotFound;
  }
  if (position >= m_sortedIndex.size()) return eKeyNotFound;
  const OdUInt32 item = m_sortedIndex[position];
  m_sortedIndex.erase(position);
  const bool selfErased = id.isErased();
  OdUInt32 target = 0;
  if (findLiveByName(newName, target, selfErased) && !selfErased) {
    const OdDbObjectId& other = m_items[m_sortedIndex[target]];
    if (isLiveItem(other)) {
      m_sortedIndex.insert(position, item);
      return eDuplicateRecordName;
    }
  }
  m_sortedIndex.insert(target, item);
  OdDbObjectPtr record = id.openObject(OdDb::kForWrite, true);
  if (OdDbSymbolTableRecordImpl* recordImpl =
          record.isNull() ? nullptr
                          : const_cast<OdDbSymbolTableRecordImpl*>(recordImplOf(record.get())))
    recordImpl->assignName(newName);
  return eOk;
}

void OdDbSymbolTableImpl::reinsertRecord(const OdDbObjectId& id) {
  OdUInt32 position = 0;
  if (!findSortedEntryOfId(id, position) || m_items.empty()) return;
  const OdUInt32 k = m_sortedIndex[position];
  OdUInt32 zeroEntry = 0;
  for (const OdUInt32 item : m_sortedIndex) {
    if (item == 0) break;
    ++zeroEntry;
  }
  if (zeroEntry == m_sortedIndex.size()) zeroEntry = 0;
  if (!m_sortedIndex.empty() && m_sortedIndex[zeroEntry] == 0) m_sortedIndex[zeroEntry] = k;
  std::swap(m_items[0], m_items[k]);
  m_sortedIndex[position] = 0;
  m_sorted = false;
}

void OdDbSymbolTableImpl::clearItem(OdUInt32 index) {
  if (index >= m_items.size()) throw OdError_InvalidIndex();
  m_items[index] = OdDbObjectId();
  m_sortedIndex.eraseValue(index);
}

OdUInt32 OdDbSymbolTableImpl::countRecordsForDxf(bool visRetain) const {
  OdUInt32 count = 0;
  for (const OdDbObjectId& id : m_items) {
    if (!isLiveItem(id) || id.databaseOfStub() != database()) continue;
    if (!visRetain) {
      OdDbObjectPtr record = id.openObject();
      if (record.isNull() || isXrefDependentRecord(record.get())) continue;
    }
    ++count;
  }
  return count;
}

// ---- lookups ------------------------------------------------------------------------------------

OdDbObjectId OdDbSymbolTable::findIdByName(const OdString& name, bool getErased) const {
  assertReadEnabled();
  const OdDbObjectId special = specialByName(name);
  if (!special.isNull() && (getErased || !special.isErased())) return special;
  return tableImpl()->findIdOfName(name, getErased);
}

OdDbObjectPtr OdDbSymbolTable::openRecordByName(const OdString& name, OdDb::OpenMode mode,
                                                bool openErased) const {
  const OdDbObjectId id = findIdByName(name, openErased);
  if (id.isNull()) return OdDbObjectPtr();
  return id.openObject(mode, openErased);
}

bool OdDbSymbolTable::containsId(const OdDbObjectId& id) const {
  assertReadEnabled();
  if (id.isNull()) return false;
  OdUInt32 position = 0;
  if (tableImpl()->findSortedEntryOfId(id, position)) return true;
  for (int which = 0; which < 4; ++which)
    if (specialRecordId(Special(which)) == id) return true;
  return false;
}

bool OdDbSymbolTable::containsName(const OdString& name) const {
  return !findIdByName(name, false).isNull();
}

OdDbSymbolTableIteratorPtr OdDbSymbolTable::makeIterator(bool atBeginning, bool skipErased) const {
  assertReadEnabled();
  return OdDbSymbolTableIterator::createFor(this, atBeginning, skipErased);
}

OdDbObjectId OdDbSymbolTable::addRecord(OdDbObject* record) {
  if (!record) throw OdError(eNullObjectPointer);
  if (!hostDatabase()) throw OdError(eNoDatabase);
  OdDbNamedRecord* named = odDbNamedRecord(record);
  if (!named || !tableImpl()->acceptsRecordClass(record->isA())) throw OdError(eNotThatKindOfClass);
  const OdString name = named->recordName();
  if (name.isEmpty()) throw OdError(eEmptyRecordName);
  assertWriteEnabled();
  OdDbObjectId id;
  if (addSpecial(record, name, id)) return id;
  return addToIndex(record);
}

OdDbObjectId OdDbSymbolTable::addToIndex(OdDbObject* record) {
  OdDbSymbolTableImpl* table = tableImpl();
  const OdString name = odDbNamedRecord(record)->recordName();
  if (name.isEmpty()) throw OdError(eEmptyRecordName);
  // The record's place in the index, also in a table that takes a name more than once (the
  // viewport table's "*Active"): there it goes beside the others of its name.
  OdUInt32 position = 0;
  if (table->findLiveByName(name, position, false) && table->takesPartInNameCheck(nullptr)) {
    const OdDbObjectId clash = table->m_items[table->m_sortedIndex[position]];
    throw OdError_DuplicateRecordName(clash.handle());
  }
  OdDbObjectId id = record->selfId();
  if (!id.isNull()) {
    record->assignOwner(selfId());
  } else {
    id = hostDatabase()->addObjectWithOwner(record, selfId());
    if (id.isNull()) id = record->selfId();
  }
  table->insertIdAt(position, id);
  recordAdded(record, id);
  return id;
}

OdString OdDbSymbolTable::recordDxfName() const { return tableImpl()->recordDxfName(); }

std::vector<OdDbObjectId> OdDbSymbolTable::recordIds(bool skipErased) const {
  assertReadEnabled();
  std::vector<OdDbObjectId> ids;
  for (const OdDbObjectId& id : tableImpl()->m_items) {
    if (id.isNull()) continue;
    if (!skipErased || !id.isErased()) ids.push_back(id);
  }
  return ids;
}

std::vector<OdDbObjectId> OdDbSymbolTable::recordIdsFrom(std::size_t& from) const {
  assertReadEnabled();
  const std::vector<OdDbObjectId>& items = tableImpl()->m_items;
  if (from > items.size()) from = 0;
  std::vector<OdDbObjectId> ids;
  for (std::size_t i = from; i < items.size(); ++i)
    if (!items[i].isNull()) ids.push_back(items[i]);
  from = items.size();
  return ids;
}

OdUInt32 OdDbSymbolTable::numEntries() const { return OdUInt32(recordIds(true).size()); }

// ---- filing -------------------------------------------------------------------------------------

OdResult OdDbSymbolTable::readDwgFields(OdDbDwgFiler* filer) {
  const OdResult base = OdDbObject::readDwgFields(filer);
  if (base != eOk) return base;
  OdDbSymbolTableImpl* table = tableImpl();
  const OdInt32 count = filer->rdInt32();
  if (count < 0) throw OdError(eDwgObjectImproperlyRead);
  table->m_items.clear();
  table->m_sortedIndex.clear();
  table->m_sorted = true;
  // A damaged count must not force a huge allocation: reserve only a plausible amount.
  table->m_items.reserve(std::min<OdInt32>(count, 4096));
  for (OdInt32 i = 0; i < count; ++i) {
    const OdDbObjectId id = filer->rdSoftOwnershipId();
    if (!id.isNull())
      table->appendUnsorted(id);
    else
      table->m_items.push_back(id);
  }
  if (filer->filerType() == OdDb::kFileFiler) {
    while (!table->m_items.empty() && table->m_items.back().isNull()) table->m_items.pop_back();
  }
  return eOk;
}

void OdDbSymbolTable::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbObject::writeDwgFields(filer);
  const OdDbSymbolTableImpl* table = tableImpl();
  filer->wrInt32(OdInt32(table->m_items.size()));
  if (filer->filerType() != OdDb::kFileFiler) {
    for (const OdDbObjectId& id : table->m_items) filer->wrSoftOwnershipId(id);
    return;
  }
  OdDbDatabase* db = hostDatabase();
  const bool visRetain = odDbVisRetain(db);
  const OdString dxfName = table->recordDxfName();
  const bool keepAll = visRetain && (dxfName == u"LAYER" || dxfName == u"STYLE");
  const bool keepOwn = visRetain && dxfName == u"LTYPE";
  for (const OdDbObjectId& id : table->m_items) {
    if (keepAll) {
      filer->wrSoftOwnershipId(id);
    } else if (keepOwn) {
      filer->wrSoftOwnershipId(id.databaseOfStub() == db ? id : OdDbObjectId());
    } else {
      OdDbObjectPtr record = id.openObject();
      if (!record.isNull() && !dynamic_cast<OdDbSymbolTableRecord*>(record.get()))
        throw OdError_NotThatKindOfClass();
      const bool write =
          !record.isNull() && !isXrefDependentRecord(record.get()) && record->hostDatabase() == db;
      filer->wrSoftOwnershipId(write ? id : OdDbObjectId());
    }
  }
}

OdResult OdDbSymbolTable::readDxfFields(OdDbDxfFiler* filer) {
  const OdResult base = OdDbObject::readDxfFields(filer);
  if (base != eOk) return base;
  if (filer->atSubclassData(u"AcDbSymbolTable")) {
    while (!filer->atEOF() && !filer->atEndOfObject() && filer->peekGroupCode() != 100 &&
           !filer->atExtendedData())
      filer->nextItem();
  }
  return eOk;
}

void OdDbSymbolTable::writeDxfFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  const OdDbSymbolTableImpl* table = tableImpl();
  filer->wrName(2, tableNameInFile(this, table->recordDxfName()));
  OdDbObject::writeDxfFields(filer);
  filer->wrSubclassMarker(u"AcDbSymbolTable");
  const OdUInt32 count = filer->filerType() == OdDb::kFileFiler
                             ? table->countRecordsForDxf(odDbVisRetain(hostDatabase()))
                             : OdUInt32(table->m_items.size());
  filer->wrInt16(70, OdInt16(count));
}

OdResult OdDbSymbolTable::readDxfR12Fields(OdDbDxfFiler* filer) {
  while (!filer->atEOF() && !filer->atEndOfObject() && !filer->atExtendedData()) filer->nextItem();
  return eOk;
}

void OdDbSymbolTable::writeDxfR12Fields(OdDbDxfFiler* filer) const {
  filer->wrName(2, tableNameInFile(this, tableImpl()->recordDxfName()));
  filer->wrInt16(70, OdInt16(tableImpl()->m_sortedIndex.size()));
}

void OdDbSymbolTable::writeDxf(OdDbDxfFiler* filer) const {
  writeDxfRecord(filer);
  OdDbDatabase* db = hostDatabase();
  const bool visRetain = odDbVisRetain(db);
  for (const OdDbObjectId& id : tableImpl()->m_items) {
    if (!isLiveItem(id)) continue;
    OdDbObjectPtr record = id.openObject();
    if (record.isNull() || record->hostDatabase() != db) continue;
    if (!visRetain && isXrefDependentRecord(record.get())) continue;
    record->writeDxfRecord(filer);
  }
  filer->wrString(0, OdString(u"ENDTAB"));
}

// ---- iterator -----------------------------------------------------------------------------------

OdDbSymbolTableIteratorPtr OdDbSymbolTableIterator::createFor(const OdDbSymbolTable* table,
                                                              bool atBeginning, bool skipErased) {
  OdSmartPtr<OdDbSymbolTableIterator> iterator(new OdRxObjectImpl<OdDbSymbolTableIterator>(),
                                               kOdRxObjAttach);
  iterator->m_table = const_cast<OdDbSymbolTable*>(table);
  iterator->m_items = &OdDbSymbolTableImpl::getImpl(table)->m_items;
  iterator->start(atBeginning, skipErased);
  return iterator;
}

bool OdDbSymbolTableIterator::skippable(OdUInt32 index) const {
  const OdDbObjectId& id = (*m_items)[index];
  if (id.isNull()) return true;
  if (!m_skipErased) return false;
  // An object not loaded yet is loaded before it is asked whether it is erased. One in memory
  // (and not one that goes back to its file when let go) is asked as it stands: a walk of a
  // table of thousands of blocks opened each only to close it again.
  if (!id.isErased() &&
      (!odStubResidentObject(id.stub()) || id.stub()->hasFlag(kOdDbStubReadOnDemand)))
    id.openObject(OdDb::kForRead, true);
  return id.isErased();
}

void OdDbSymbolTableIterator::skipInDirection() {
  while (m_index < m_items->size() && skippable(m_index)) m_index += OdUInt32(m_step);
}

void OdDbSymbolTableIterator::start(bool atBeginning, bool skipErased) {
  m_step = atBeginning ? 1 : -1;
  m_index = atBeginning ? 0 : OdUInt32(m_items->size()) - 1;
  m_skipErased = skipErased;
  m_outAt = 0;
  skipInDirection();
}

bool OdDbSymbolTableIterator::done() const { return m_index >= m_items->size(); }

OdDbObjectId OdDbSymbolTableIterator::getRecordId() const {
  if (done()) throw OdError_InvalidIndex();
  return (*m_items)[m_index];
}

OdDbObjectPtr OdDbSymbolTableIterator::getRecord(OdDb::OpenMode mode, bool openErased) const {
  OdDbObjectPtr record = getRecordId().openObject(mode, openErased);
  if (!record.isNull() && !dynamic_cast<OdDbSymbolTableRecord*>(record.get()))
    throw OdError_NotThatKindOfClass();
  return record;
}

void OdDbSymbolTableIterator::step(bool forward, bool skipErased) {
  m_skipErased = skipErased;
  const OdInt32 direction = forward ? m_step : -m_step;
  const OdUInt32 length = OdUInt32(m_items->size());
  if (done()) {
    // Stepping back in from the end a move ran past lands on the nearest live item there.
    const int from = m_outAt;
    if (from == 0 || direction == from) return;
    m_index = from > 0 ? length - 1 : 0;
    const OdInt32 saved = m_step;
    m_step = -from;
    skipInDirection();
    m_step = saved;
    m_outAt = 0;
    return;
  }
  m_index += OdUInt32(direction);
  const OdInt32 savedStep = m_step;
  m_step = direction;
  skipInDirection();
  m_step = savedStep;
  if (done()) m_outAt = direction > 0 ? 1 : -1;
}

bool OdDbSymbolTableIterator::seek(const OdDbObjectId& id) {
  for (OdUInt32 i = 0; i < m_items->size(); ++i) {
    if ((*m_items)[i] == id) {
      m_index = i;
      m_outAt = 0;
      return true;
    }
  }
  return false;
}
