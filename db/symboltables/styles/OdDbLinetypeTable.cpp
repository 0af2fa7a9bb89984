/*
 * Keeps the linetypes of a drawing, with ByBlock and ByLayer in two slots of the impl and the
 * other records in the item list of the base class. Lookups by id or name try the slots first and
 * hand the rest to OdDbSymbolTable, and addSpecial fills a slot and copies its id to the database
 * caches. The DWG fields add the two slots to the base data, while DXF output walks the table
 * through its own iterator, a small state machine laid over the base iterator. The audit puts
 * misplaced special records back in their slots and reinserts Continuous when it is not the first
 * item.
 */
#include "db/symboltables/styles/OdDbLinetypeTable.h"

#include "db/core/object/OdDbClassMacros.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/symboltables/styles/OdDbLinetypeTableRecord.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbLinetypeTable, OdDbSymbolTable, OdDbLinetypeTableImpl,
                          u"AcDbLinetypeTable")
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbLinetypeTableIterator, OdDbSymbolTableIterator)

namespace {
OdDbLinetypeTableImpl* linetypeTableImpl(const OdDbObject* table) { return OdDbLinetypeTableImpl::getImpl(table); }

// iCompare gives 0 for names that differ only in case, so "BYBLOCK" and "byblock" select the same
// slot as "ByBlock".
bool isByBlockName(const OdString& name) { return name.iCompare(u"ByBlock") == 0; }
bool isByLayerName(const OdString& name) { return name.iCompare(u"ByLayer") == 0; }
}  // namespace

// ---- index codes -----------------------------------------------------------------------------

OdUInt32 OdDbLinetypeTableImpl::linetypeIndexOfId(const OdDbObjectId& id) const {
  // A null id counts as ByLayer, so a caller whose null means "not found" must test for it before
  // coming here.
  if (id.isNull() || id == m_byLayerId) return kByLayerIndex;
  if (id == m_byBlockId) return kByBlockIndex;
  // Linear scan: with items A, B and C the id of C gives 2.
  for (OdUInt32 i = 0; i < m_items.size(); ++i)
    if (m_items[i] == id) return i;
  return OdUInt32(-1);
}

OdDbObjectId OdDbLinetypeTableImpl::linetypeIdAtIndex(OdUInt32 index) const {
  // The two codes are tested before the bounds, otherwise 32767 would be taken for an item
  // position. With three items, index 2 gives the last one and index 3 the null id.
  if (index == kByLayerIndex) return m_byLayerId;
  if (index == kByBlockIndex) return m_byBlockId;
  return index < m_items.size() ? m_items[index] : OdDbObjectId();
}

OdString OdDbLinetypeTableImpl::linetypeNameAtIndex(OdUInt32 index) const {
  if (index == kByLayerIndex) return OdString(u"ByLayer");
  if (index == kByBlockIndex) return OdString(u"ByBlock");
  return nameAtIndex(index);
}

OdUInt32 OdDbLinetypeTableImpl::linetypeIndexOfName(const OdString& name) {
  if (isByLayerName(name)) return kByLayerIndex;
  if (isByBlockName(name)) return kByBlockIndex;
  const OdDbObjectId id = findIdOfName(name, false);
  // The null test is needed because linetypeIndexOfId(null) answers 32767: without it an unknown
  // name would come back as ByLayer.
  return id.isNull() ? OdUInt32(-1) : linetypeIndexOfId(id);
}

// ---- lookups ---------------------------------------------------------------------------------

OdDbObjectId OdDbLinetypeTable::getLinetypeByBlockId() const {
  assertReadEnabled();
  return linetypeTableImpl(this)->m_byBlockId;
}

OdDbObjectId OdDbLinetypeTable::getLinetypeByLayerId() const {
  assertReadEnabled();
  return linetypeTableImpl(this)->m_byLayerId;
}

OdDbObjectId OdDbLinetypeTable::specialRecordId(Special which) const {
  if (which == kByBlock) return getLinetypeByBlockId();
  if (which == kByLayer) return getLinetypeByLayerId();
  return OdDbObjectId();
}

// Reads a slot with no open check and no regard to erasure; findIdByName and openRecordByName do
// the read check before they call it. A null result stands for an empty slot as well as for any
// other name.
OdDbObjectId OdDbLinetypeTable::specialByName(const OdString& name) const {
  if (isByBlockName(name)) return linetypeTableImpl(this)->m_byBlockId;
  if (isByLayerName(name)) return linetypeTableImpl(this)->m_byLayerId;
  return OdDbObjectId();
}

OdDbObjectId OdDbLinetypeTable::findIdByName(const OdString& name, bool getErased) const {
  assertReadEnabled();
  if (isByBlockName(name) || isByLayerName(name)) {
    const OdDbObjectId special = specialByName(name);
    // An erased special record stays hidden unless getErased is set, in which case the slot's id
    // is returned as it is.
    return (getErased || !special.isErased()) ? special : OdDbObjectId();
  }
  return OdDbSymbolTable::findIdByName(name, getErased);
}

OdDbObjectPtr OdDbLinetypeTable::openRecordByName(const OdString& name, OdDb::OpenMode mode, bool openErased) const {
  assertReadEnabled();
  if (!isByBlockName(name) && !isByLayerName(name)) return OdDbSymbolTable::openRecordByName(name, mode, openErased);
  const OdDbObjectId special = specialByName(name);
  // An empty slot ends here with a null pointer, before anything is opened.
  if (special.isNull()) return OdDbObjectPtr();
  OdDbObjectPtr record = special.openObject(mode, openErased);
  // The slot ids are read from the drawing as bare ids, so the object behind one can be of another
  // class; that throws, while an open that gave nothing is passed on as null.
  if (!record.isNull() && !OdDbSymbolTableRecord::cast(record.get())) throw OdError_NotThatKindOfClass();
  return record;
}

bool OdDbLinetypeTable::containsId(const OdDbObjectId& id) const {
  assertReadEnabled();
  // An empty slot holds the null id, so without this test a null argument would match it below and
  // be reported as contained.
  if (id.isNull()) return false;
  const OdDbLinetypeTableImpl* table = linetypeTableImpl(this);
  if (id == table->m_byLayerId || id == table->m_byBlockId) return true;
  return OdDbSymbolTable::containsId(id);
}

bool OdDbLinetypeTable::containsName(const OdString& name) const {
  if (isByBlockName(name) || isByLayerName(name)) return true;
  return OdDbSymbolTable::containsName(name);
}

OdDbSymbolTableIteratorPtr OdDbLinetypeTable::makeIterator(bool atBeginning, bool skipErased) const {
  assertReadEnabled();
  return OdDbLinetypeTableIterator::createFor(this, atBeginning, skipErased);
}

// ---- adding ----------------------------------------------------------------------------------

bool OdDbLinetypeTable::addSpecial(OdDbObject* record, const OdString& name, OdDbObjectId& id) {
  const bool byBlock = isByBlockName(name);
  // False tells the caller that the name is not special; nothing has been changed and id is not
  // set.
  if (!byBlock && !isByLayerName(name)) return false;
  if (!OdDbLinetypeTableRecord::cast(record)) throw OdError_NotThatKindOfClass();
  OdDbLinetypeTableImpl* table = linetypeTableImpl(this);
  // A reference to the impl's field, so the assignment to slot further down fills the table
  // itself.
  OdDbObjectId& slot = byBlock ? table->m_byBlockId : table->m_byLayerId;
  // The class, duplicate and database checks all precede the first change, so a throw from them
  // leaves the slot and the record as they were. An erased occupant does not count as a duplicate:
  // the new record takes over its slot.
  if (!slot.isNullOrErased()) throw OdError_DuplicateRecordName(slot.handle());
  OdDbDatabase* db = hostDatabase();
  if (!db) throw OdError(eNoDatabase);
  // A record that is already in a database keeps its id and only changes owner; a new one receives
  // its id from the add.
  if (record->isInDatabase()) {
    record->assignOwner(selfId());
    id = record->selfId();
  } else {
    id = db->addObjectWithOwner(record, selfId());
  }
  slot = id;
  // The database keeps its own copy of the two ids, so each change of a slot here has to reach the
  // cache too, or the table and the database would name different records.
  OdDbDatabaseImpl::getImpl(db)
      ->m_caches[byBlock ? OdDbDatabaseImpl::kByBlock : OdDbDatabaseImpl::kByLayer] = id;
  return true;
}

// ---- filing ----------------------------------------------------------------------------------

OdResult OdDbLinetypeTable::readDwgFields(OdDbDwgFiler* filer) {
  const OdResult base = OdDbSymbolTable::readDwgFields(filer);
  if (base != eOk) return base;
  OdDbLinetypeTableImpl* table = linetypeTableImpl(this);
  // ByBlock comes first and ByLayer second, as in writeDwgFields. Reordering one side alone would
  // exchange the two records on the next load.
  table->m_byBlockId = filer->rdHardOwnershipId();
  table->m_byLayerId = filer->rdHardOwnershipId();
  return eOk;
}

void OdDbLinetypeTable::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbSymbolTable::writeDwgFields(filer);
  const OdDbLinetypeTableImpl* table = linetypeTableImpl(this);
  filer->wrHardOwnershipId(table->m_byBlockId);
  filer->wrHardOwnershipId(table->m_byLayerId);
}

void OdDbLinetypeTable::writeDxf(OdDbDxfFiler* filer) const {
  writeDxfRecord(filer);
  // Filers of another type get the table's own record and neither the linetypes nor the closing
  // ENDTAB.
  if (filer->filerType() != OdDb::kFileFiler) return;
  OdDbDatabase* db = hostDatabase();
  const bool r12 = filer->dwgVersion() <= OdDb::vAC09;
  for (OdDbSymbolTableIteratorPtr it = makeIterator(); !it->done(); it->step()) {
    OdDbObjectPtr record = it->getRecordId().openObject();
    // Ids that yield no object and records hosted by another database are left out of the file.
    if (record.isNull() || record->hostDatabase() != db) continue;
    if (r12) {
      const OdString name = odDbRecordNameOf(record->selfId());
      if (isByBlockName(name) || isByLayerName(name)) continue;
    }
    record->writeDxfRecord(filer);
  }
  filer->wrString(0, OdString(u"ENDTAB"));
}

// ---- audit -----------------------------------------------------------------------------------

namespace {
// The record in a special slot, opened for read; a null or unopenable slot ends the audit.
OdDbLinetypeTableRecordPtr openSlot(const OdDbObjectId& id) {
  OdDbObjectPtr object;
  if (id.isNull() || id.tryOpenReferenced(object, OdDb::kForRead) != eOk || object.isNull())
    odErrorWithObjectId(eNullObjectId, id);
  OdDbLinetypeTableRecordPtr record = OdDbLinetypeTableRecord::cast(object.get());
  if (record.isNull()) throw OdError_NotThatKindOfClass();
  return record;
}
}  // namespace

void OdDbLinetypeTable::auditObject(OdDbAuditInfo* auditInfo) {
  OdDbSymbolTable::auditObject(auditInfo);
  if (!auditInfo) return;
  OdDbLinetypeTableImpl* table = linetypeTableImpl(this);
  const bool fix = auditInfo->wantsFixes();
  const OdString self = odDbGetObjectName(this);
  OdDbDatabase* db = hostDatabase();
  int errors = 0;
  // A candidate is a record with the right name found outside its slot, in the items or in the
  // other slot. If the two slots are swapped, the first pass files the ByLayer record as
  // candidate[1], the second files the ByBlock record as candidate[0], and the refill puts both in
  // place.
  OdDbObjectId candidate[2];  // 0 ByBlock, 1 ByLayer
  OdDbObjectId* slots[2] = {&table->m_byBlockId, &table->m_byLayerId};
  const OdChar* names[2] = {u"ByBlock", u"ByLayer"};
  const OdChar* misnamed[2] = {u"LineType ByBlock has invalid name \"%ls\"", u"LineType ByLayer has invalid name %ls"};
  const OdChar* ordinary[2] = {u"LineType ByBlock placed in ordinary list", u"LineType ByLayer placed in ordinary list"};
  for (int which = 0; which < 2; ++which) {
    // A slot left empty by a damaged file is not fatal: the refill below makes the record.
    if (slots[which]->isNullOrErased()) continue;
    OdDbLinetypeTableRecordPtr record = openSlot(*slots[which]);
    const OdString name = record->getName();
    if (name.iCompare(names[which]) == 0) continue;
    ++errors;
    OdString value;
    value.format(misnamed[which], name.c_str());
    auditInfo->printError(self, value, names[which], names[which]);
    // A hit means that a record with the right name was filed among the ordinary ones; it counts
    // as a second error and is the first choice for the refill.
    const OdDbObjectId inIndex = table->findIdOfName(names[which], false);
    if (!inIndex.isNull()) {
      ++errors;
      auditInfo->printError(self, ordinary[which], u"Invalid", u"Removed");
      candidate[which] = inIndex;
    }
    if (!fix) continue;
    // The slot is emptied so that the refill sees it as free, and the old id is kept to find the
    // record a new place.
    const OdDbObjectId misplaced = *slots[which];
    *slots[which] = OdDbObjectId();
    const int other = 1 - which;
    // A record with the other special name becomes the candidate for that slot unless one is known
    // already. One with an ordinary name joins the items if the name is free: "Dashed" found in
    // the ByBlock slot becomes a normal linetype.
    if (name.iCompare(names[other]) == 0) {
      if (candidate[other].isNull()) candidate[other] = misplaced;
    } else if (table->findIdOfName(name, false).isNull()) {
      if (!isOpenForWriteFlag()) upgradeToWrite();
      table->appendUnsorted(misplaced);
    }
  }
  if (fix) {
    if (!isOpenForWriteFlag()) upgradeToWrite();
    assertWriteEnabled();
    for (int which = 0; which < 2; ++which) {
      if (!slots[which]->isNullOrErased()) continue;
      OdDbObjectId id = candidate[which];
      if (id.isNull()) {
        OdDbLinetypeTableRecordPtr made = OdDbLinetypeTableRecord::createObject();
        // The name is set before the record is added, because the name decides whether it belongs
        // in a slot or among the items.
        made->setName(names[which]);
        id = addRecord(made.get());
      }
      *slots[which] = id;
      if (db)
        OdDbDatabaseImpl::getImpl(db)
            ->m_caches[which == 0 ? OdDbDatabaseImpl::kByBlock : OdDbDatabaseImpl::kByLayer] = id;
    }
    // A candidate that came from the items now stands in its slot too, and the iterator would
    // visit it twice; its item is cleared.
    for (OdUInt32 i = 0; i < table->m_items.size(); ++i) {
      const OdDbObjectId item = table->m_items[i];
      if (!item.isNull() && (item == table->m_byBlockId || item == table->m_byLayerId)) table->clearItem(i);
    }
  }
  OdDbObjectId continuous = table->findIdOfName(u"Continuous", false);
  if (continuous.isNull()) {
    ++errors;
    OdString value;
    value.format(u"LineType %ls missing", u"Continuous");
    auditInfo->printError(self, value, u"Invalid", u"Created");
    if (fix) {
      OdDbLinetypeTableRecordPtr made = OdDbLinetypeTableRecord::createObject();
      made->setName(u"Continuous");
      continuous = addRecord(made.get());
      if (db) OdDbDatabaseImpl::getImpl(db)->m_caches[OdDbDatabaseImpl::kContinuous] = continuous;
    }
  }
  // Only position 0 passes. For the items Dashed, Continuous the search stops at 1, which the
  // message reports; an id that is not among the items would give the item count.
  if (!continuous.isNull() && (table->m_items.empty() || table->m_items[0] != continuous)) {
    OdUInt32 at = 0;
    while (at < table->m_items.size() && table->m_items[at] != continuous) ++at;
    ++errors;
    OdString value, rule, fixText;
    value.format(u"LineType Continuous has invalid index %d", int(at));
    rule.format(u"Not %d", 0);
    fixText.format(u"Set to %d", 0);
    auditInfo->printError(self, value, rule, fixText);
    if (fix) table->reinsertRecord(continuous);
  }
  if (errors) {
    auditInfo->addErrorsFound(errors);
    if (fix) auditInfo->addErrorsFixed(errors);
  }
}

// ---- iterator --------------------------------------------------------------------------------

OdDbSymbolTableIteratorPtr OdDbLinetypeTableIterator::createFor(const OdDbLinetypeTable* table, bool atBeginning,
                                                                bool skipErased) {
  OdSmartPtr<OdDbLinetypeTableIterator> iterator(new OdRxObjectImpl<OdDbLinetypeTableIterator>(), kOdRxObjAttach);
  // Both pointers must be set before start, which positions the base iterator. m_items points at
  // the table's own list and is no copy.
  iterator->m_table = const_cast<OdDbLinetypeTable*>(table);
  iterator->m_items = &OdDbSymbolTableImpl::getImpl(table)->m_items;
  iterator->start(atBeginning, skipErased);
  return OdDbSymbolTableIteratorPtr(iterator.get());
}

void OdDbLinetypeTableIterator::start(bool atBeginning, bool skipErased) {
  // A start at the end goes straight to the named records; ByLayer and ByBlock are then reached by
  // stepping back.
  m_state = atBeginning ? 0 : 2;
  m_forward = true;
  OdDbSymbolTableIterator::start(atBeginning, skipErased);
}

bool OdDbLinetypeTableIterator::done() const {
  // The direction of the last step selects the end that counts: behind the last named record when
  // going forward, before ByBlock when going backward.
  if (m_forward) return m_state == 2 && OdDbSymbolTableIterator::done();
  return m_state == 3;
}

OdDbObjectId OdDbLinetypeTableIterator::getRecordId() const {
  if (m_state == 2) {
    // The qualified call asks only about the named records; this class's done() would mix in the
    // state and direction.
    if (OdDbSymbolTableIterator::done()) throw OdError_InvalidIndex();
    return OdDbSymbolTableIterator::getRecordId();
  }
  return m_state == 1 ? linetypeTable()->m_byLayerId : linetypeTable()->m_byBlockId;
}

void OdDbLinetypeTableIterator::step(bool forward, bool skipErased) {
  m_forward = forward;
  if (forward) {
    if (m_state == 0) {
      m_state = 1;
    } else if (m_state == 1) {
      m_state = 2;
      // The base iterator is started anew, since an earlier backward walk may have left it
      // elsewhere and the named records must begin with the first.
      OdDbSymbolTableIterator::start(true, skipErased);
    } else if (m_state == 2) {
      OdDbSymbolTableIterator::step(true, skipErased);
    }
    return;
  }
  if (m_state == 2) {
    // Backwards past the first named record comes ByLayer. The base iterator's own bookkeeping
    // asks done() of this class, so its position is tested directly.
    if (m_items->empty()) {
      m_state = 1;
    } else if (m_index == m_items->size()) {
      // Past the end of a forward walk: back onto the last live record.
      m_index = OdUInt32(m_items->size() - 1);
      // The base's step is set to -1 just for this skip, so that it moves toward the start, and is
      // then restored.
      const OdInt32 saved = m_step;
      m_step = -1;
      skipInDirection();
      m_step = saved;
      if (OdDbSymbolTableIterator::done()) m_state = 1;
    } else {
      // With live items A and B and the position on B, successive back steps give A, ByLayer,
      // ByBlock and then state 3, where done() is true.
      if (!OdDbSymbolTableIterator::done()) OdDbSymbolTableIterator::step(false, skipErased);
      if (OdDbSymbolTableIterator::done()) m_state = 1;
    }
  } else if (m_state == 1) {
    m_state = 0;
  } else if (m_state == 0) {
    m_state = 3;
  }
}

bool OdDbLinetypeTableIterator::seek(const OdDbObjectId& id) {
  if (id == linetypeTable()->m_byLayerId) {
    m_state = 1;
    return true;
  }
  if (id == linetypeTable()->m_byBlockId) {
    m_state = 0;
    return true;
  }
  // The state moves to the named records even if the base then fails to find the id.
  m_state = 2;
  return OdDbSymbolTableIterator::seek(id);
}
