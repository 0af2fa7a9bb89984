#include "db/symboltables/blocks/OdDbBlockTable.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/object/OdDbClassMacros.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/filers/OdDbStub.h"
#include "platform/kernel/OdCachedCrossCast.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdMessageTable.h"
#include "platform/kernel/OdRxObjectImpl.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbBlockTable, OdDbSymbolTable, OdDbBlockTableImpl, u"AcDbBlockTable")

namespace {
const OdChar* const kModelSpaceName = u"*Model_Space";
const OdChar* const kPaperSpaceName = u"*Paper_Space";
constexpr OdUInt32 kStubReferenced = 0x40;  // marked while a drawing was read

// The paper space a load remembers (see OdDbDatabaseImpl) is forgotten when the table's paper
// space changes in another way than being set the first time.
void forgetLoadPaperSpace(OdDbDatabase* db) {
  if (db) OdDbDatabaseImpl::getImpl(db)->m_loadPaperSpace = {};
}

OdDbBlockTableRecordImpl* blockRecordImpl(OdDbObject* record) {
  // Asked of every record a read adds and of every record a walk of the table opens.
  return odCachedCrossCast<OdDbBlockTableRecord>(record) ? OdDbBlockTableRecordImpl::getImpl(record)
                                                         : nullptr;
}

// Iterates model space (position 0), paper space (1), then the item list (2 and on); before the
// start is done when walking backwards. "Forward" follows the direction the walk started in.
class OdDbBlockTableIterator : public OdDbSymbolTableIterator {
 public:
  static OdDbSymbolTableIteratorPtr createFor(const OdDbBlockTable* table, bool atBeginning,
                                              bool skipErased) {
    OdSmartPtr<OdDbBlockTableIterator> iterator(new OdRxObjectImpl<OdDbBlockTableIterator>(),
                                                kOdRxObjAttach);
    iterator->m_table = const_cast<OdDbBlockTable*>(table);
    iterator->m_blockTable = static_cast<OdDbBlockTableImpl*>(OdDbObjectImpl::getImpl(table));
    iterator->m_items = &iterator->m_blockTable->m_items;
    iterator->start(atBeginning, skipErased);
    return iterator;
  }

  void start(bool atBeginning, bool skipErased) override {
    m_direction = atBeginning ? 1 : -1;
    m_skipErased = skipErased;
    m_position = atBeginning ? 0 : OdInt64(m_items->size()) + 1;
    settle(m_direction);
  }
  bool done() const override {
    return m_position < 0 || m_position >= OdInt64(m_items->size()) + 2;
  }
  OdDbObjectId getRecordId() const override {
    if (done()) throw OdError_InvalidIndex();
    if (m_position == 0) return m_blockTable->m_modelSpaceId;
    if (m_position == 1) return m_blockTable->m_paperSpaceId;
    return (*m_items)[std::size_t(m_position - 2)];
  }
  void step(bool forward, bool skipErased) override {
    if (done()) return;
    m_skipErased = skipErased;
    const int direction = forward ? m_direction : -m_direction;
    m_position += direction;
    settle(direction);
  }
  bool seek(const OdDbObjectId& id) override {
    if (id == m_blockTable->m_modelSpaceId) return m_position = 0, true;
    if (id == m_blockTable->m_paperSpaceId) return m_position = 1, true;
    for (std::size_t i = 0; i < m_items->size(); ++i)
      if ((*m_items)[i] == id) return m_position = OdInt64(i) + 2, true;
    return false;
  }

 private:
  // Passes over empty and (when asked) erased items of the list.
  void settle(int direction) {
    while (m_position >= 2 && !done() && skippable(OdUInt32(m_position - 2)))
      m_position += direction;
  }

  OdDbBlockTableImpl* m_blockTable = nullptr;
  OdInt64 m_position = 0;
  int m_direction = 1;
};
}  // namespace

OdDbObjectId OdDbBlockTable::getModelSpaceId() const {
  assertReadEnabled();
  return blockTableImpl()->m_modelSpaceId;
}

OdDbObjectId OdDbBlockTable::getPaperSpaceId() const {
  assertReadEnabled();
  return blockTableImpl()->m_paperSpaceId;
}

OdDbObjectId OdDbBlockTable::specialRecordId(Special which) const {
  if (which == kModelSpace) return getModelSpaceId();
  if (which == kPaperSpace) return getPaperSpaceId();
  return OdDbObjectId();
}

OdDbObjectId OdDbBlockTable::findIdByName(const OdString& name, bool getErased) const {
  assertReadEnabled();
  for (const OdDbObjectId& special :
       {blockTableImpl()->m_modelSpaceId, blockTableImpl()->m_paperSpaceId}) {
    if (special.isNull() || odDbRecordNameOf(special).iCompare(name) != 0) continue;
    if (getErased || !special.isErased()) return special;
  }
  return OdDbSymbolTable::findIdByName(name, getErased);
}

OdDbObjectPtr OdDbBlockTable::openRecordByName(const OdString& name, OdDb::OpenMode mode,
                                               bool openErased) const {
  assertReadEnabled();
  OdDbObjectId id;
  if (name.iCompare(kModelSpaceName) == 0)
    id = blockTableImpl()->m_modelSpaceId;
  else if (name.iCompare(kPaperSpaceName) == 0)
    id = blockTableImpl()->m_paperSpaceId;
  else
    id = OdDbSymbolTable::findIdByName(name, openErased);
  if (id.isNull()) return OdDbObjectPtr();
  OdDbObjectPtr record = id.openObject(mode, openErased);
  if (!record.isNull() && !dynamic_cast<OdDbSymbolTableRecord*>(record.get()))
    throw OdError_NotThatKindOfClass();
  return record;
}

bool OdDbBlockTable::containsId(const OdDbObjectId& id) const {
  assertReadEnabled();
  if (id.isNull()) return false;
  if (id == blockTableImpl()->m_modelSpaceId || id == blockTableImpl()->m_paperSpaceId) return true;
  OdUInt32 position = 0;
  return blockTableImpl()->findSortedEntryOfId(id, position);
}

bool OdDbBlockTable::containsName(const OdString& name) const {
  assertReadEnabled();
  OdString upper = name;
  upper.makeUpper();
  if (upper == u"*MODEL_SPACE" || upper == u"*PAPER_SPACE") return true;
  return OdDbSymbolTable::containsName(name);
}

OdDbSymbolTableIteratorPtr OdDbBlockTable::makeIterator(bool atBeginning, bool skipErased) const {
  assertReadEnabled();
  return OdDbBlockTableIterator::createFor(this, atBeginning, skipErased);
}

bool OdDbBlockTableImpl::acceptsRecordClass(const OdRxClass* cls) const {
  const OdRxClass* own = OdDbBlockTableRecord::desc();
  return cls && (!own || cls->isDerivedFrom(own));
}

OdDbObjectId OdDbBlockTable::addRecord(OdDbObject* record) {
  assertWriteEnabled();
  if (!record) throw OdError(eInvalidInput);
  OdDbBlockTableRecordImpl* block = blockRecordImpl(record);
  if (!block) throw OdError_NotThatKindOfClass();
  OdDbBlockTableImpl* table = blockTableImpl();
  const OdString base = block->m_name;
  if (!base.isEmpty() && base[0] == u'*') {
    // A record added twice would take a second generated name: it is looked for among the
    // items. A load adds each record it makes once, and a drawing may hold thousands of
    // anonymous blocks: the search, a walk of every item, is left out while it loads.
    OdUInt32 position = 0;
    const bool loading = hostDatabase() && hostDatabase()->isBeingLoaded();
    if (!record->selfId().isNull() && !loading &&
        table->findSortedEntryOfId(record->selfId(), position))
      throw OdError_DuplicateRecordName(record->selfId().handle());
    if (base.getLength() == 2 || (base.getLength() > 2 && base[2] == u'|')) {
      block->setFlag(OdDbBlockTableRecordImpl::kAnonymous, true);
    } else {
      // The full name decides: a numbered "*Paper_Space0" read from a file has the base name of
      // the active layout's block but is another layout's block.
      // A space's record made again where the table names it (a recovering read that lost it)
      // is that space, as is one the table has none for.
      const OdString& full = block->m_fullName;
      const auto isSpace = [&](const OdChar* name, const OdDbObjectId& tableNames) {
        return full.iCompare(name) == 0 && (tableNames.isNull() || tableNames == record->selfId());
      };
      const bool model = isSpace(kModelSpaceName, table->m_modelSpaceId);
      const bool paper = isSpace(kPaperSpaceName, table->m_paperSpaceId);
      if (model || paper) {
        OdDbDatabase* db = hostDatabase();
        OdDbObjectId id = record->selfId();
        if (!id.isNull())
          record->assignOwner(selfId());
        else if (db)
          id = db->addObjectWithOwner(record, selfId());
        else
          throw OdError(eNoDatabase);
        if (model) {
          table->m_modelSpaceId = id;
          OdDbDatabaseImpl::getImpl(db)->m_caches[OdDbDatabaseImpl::kModelSpace] = id;
        } else {
          table->m_paperSpaceId = id;
        }
        block->m_fullName = base;
        return id;
      }
    }
    if (block->m_secondFlags & OdDbBlockTableRecordImpl::kNameNotGenerated)
      block->m_fullName = OdString().format(u"%ls%d", base.c_str(), int(table->m_items.size()));
  }
  return OdDbSymbolTable::addRecord(record);
}

namespace {
// The position in the name index of the entry of `recordId`, found through its name; false
// when the index does not hold it there.
bool blockTableSortedEntryByName(OdDbBlockTableImpl* table, const OdDbObjectId& recordId,
                                 const OdString& name, OdUInt32& position) {
  if (!table->findByName(name, position)) return false;
  for (; position < table->m_sortedIndex.size(); ++position) {
    const OdUInt32 item = table->m_sortedIndex[position];
    if (item < table->m_items.size() && table->m_items[item] == recordId) return true;
    if (table->compareNameAtIndex(item, name) != 0) return false;
  }
  return false;
}
}  // namespace

void OdDbBlockTable::swapPaperSpaceBlock(const OdDbObjectId& recordId) {
  assertWriteEnabled();
  OdDbBlockTableImpl* table = blockTableImpl();
  if (recordId.isNull()) throw OdError(eInvalidDrawing);
  OdDbObjectPtr newPaper = recordId.openObject(OdDb::kForWrite, true);
  OdDbBlockTableRecordImpl* newImpl = blockRecordImpl(newPaper.get());
  // Each layout made current swaps: the record is found through the name index, and its entry
  // moves to the name the old paper space takes, rather than the whole index being sorted anew
  // (a walk of the items and a sort of every name, each time a layout of thousands is chosen).
  OdUInt32 position = 0;
  std::size_t k = table->m_items.size();
  const bool indexed =
      newImpl && blockTableSortedEntryByName(table, recordId, newImpl->m_fullName, position);
  if (indexed) {
    k = table->m_sortedIndex[position];
  } else {
    k = 0;
    while (k < table->m_items.size() && !(table->m_items[k] == recordId)) ++k;
  }
  if (k == table->m_items.size()) throw OdError(eInvalidDrawing);
  if (!newImpl) throw OdError_NotThatKindOfClass();
  OdDbObjectPtr oldPaper = table->m_paperSpaceId.openObject(OdDb::kForWrite, true);
  OdDbBlockTableRecordImpl* oldImpl = blockRecordImpl(oldPaper.get());
  // Item k now holds another record: its sorted entry leaves before the names change, and
  // comes back where the old paper space's name goes.
  if (indexed) table->m_sortedIndex.erase(position);
  table->m_items[k] = table->m_paperSpaceId;
  table->m_paperSpaceId = recordId;
  forgetLoadPaperSpace(table->database());
  newImpl->m_fullName = newImpl->m_name;
  if (oldImpl) oldImpl->m_fullName = OdString().format(u"%ls%d", oldImpl->m_name.c_str(), int(k));
  if (table->m_items[k].isNull()) {
    if (!indexed) table->clearItem(OdUInt32(k));
    return;
  }
  if (indexed && oldImpl) {
    table->findByName(oldImpl->m_fullName, position);
    table->m_sortedIndex.insert(position, OdUInt32(k));
  } else {
    if (indexed) table->m_sortedIndex.insert(position, OdUInt32(k));
    table->m_sorted = false;
  }
}

void OdDbBlockTable::renumberAnonymousRecords(bool eraseUnreferenced) {
  assertWriteEnabled();
  OdDbBlockTableImpl* table = blockTableImpl();
  for (std::size_t k = 0; k < table->m_items.size(); ++k) {
    const OdDbObjectId id = table->m_items[k];
    OdDbObjectPtr record = id.openObject(OdDb::kForWrite, true);
    OdDbBlockTableRecordImpl* block = blockRecordImpl(record.get());
    if (!block) continue;
    block->renumberAnonymousName(this, int(k));
    if (eraseUnreferenced && block->isAnonymous() && id.stub() &&
        !id.stub()->hasFlag(kStubReferenced) && !id.isErased())
      record->setErasedState(true);
  }
  table->m_sorted = false;
}

// Anonymous blocks are numbered by their position once every record of the file is in the
// table, so a DWG and a DXF of one drawing give the same names.
void odDbRenumberAnonymousBlocksAfterRead(OdDbDatabase* db, bool eraseUnreferenced) {
  OdDbObjectPtr object = db->idOfBlockTable().openObject(OdDb::kForWrite);
  if (auto* table = dynamic_cast<OdDbBlockTable*>(object.get()))
    table->renumberAnonymousRecords(eraseUnreferenced);
}

// ---- filing -------------------------------------------------------------------------------------

OdResult OdDbBlockTable::readDwgFields(OdDbDwgFiler* filer) {
  const OdResult base = OdDbSymbolTable::readDwgFields(filer);
  if (base != eOk) return base;
  blockTableImpl()->m_modelSpaceId = filer->rdHardOwnershipId();
  blockTableImpl()->m_paperSpaceId = filer->rdHardOwnershipId();
  forgetLoadPaperSpace(blockTableImpl()->database());
  return eOk;
}

void OdDbBlockTable::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbSymbolTable::writeDwgFields(filer);
  filer->wrHardOwnershipId(blockTableImpl()->m_modelSpaceId);
  filer->wrHardOwnershipId(blockTableImpl()->m_paperSpaceId);
}
