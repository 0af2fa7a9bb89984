// What block table records do for file versions older than the current one. Insert units,
// explodability and block scaling became fields in version 26, the reference list in version 22;
// before that they travel as extended data and extension-dictionary entries, and a named dynamic
// block is saved as an anonymous "*U" block that remembers its name in extended data.
#include <vector>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/database/OdDbHostAppServices.h"
#include "db/core/entity/OdDbEntity.h"
#include "db/core/entity/OdDbEntityImpl.h"
#include "db/core/entity/OdEntityContainer.h"
#include "db/core/index/OdDbSpatialFilter.h"
#include "db/core/object/OdDbObjectsAhead.h"
#include "db/core/object/OdDbResidentObject.h"
#include "db/core/object/OdDbStubAccess.h"
#include "db/core/object/OdDbStubSet.h"
#include "db/core/xdata/OdDbXrecord.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/OdDbOldVersionNames.h"
#include "db/symboltables/blocks/OdDbBlockTable.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/blocks/OdDbXrefMerge.h"
#include "db/symboltables/layouts/OdDbLayout.h"
#include "db/symboltables/styles/OdDbStyleRoundTrip.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/kernel/OdError.h"

namespace {
constexpr const OdChar* kBlockVersionsApp = u"ACAD";
constexpr const OdChar* kDesignCenter = u"DesignCenter Data";
constexpr const OdChar* kRecordData = u"AcDbBlockTableRecordData";
constexpr const OdChar* kEdit = u"Edit";
constexpr const OdChar* kBlockReferences = u"ACAD_BLKREFS";
constexpr const OdChar* kUnload = u"ACAD_UNLOAD";
constexpr const OdChar* kTrueName = u"AcDbDynamicBlockTrueName";
constexpr const OdChar* kTrueName2 = u"AcDbDynamicBlockTrueName2";

// Versions of the file formats these conversions name.
constexpr int kR12 = 16;    // AC1009
constexpr int kR14 = 21;    // AC1014
constexpr int kR2004 = 25;  // AC1018
constexpr int kR2007 = 27;  // AC1021

OdDbDictionaryPtr openDictionary(const OdDbObjectId& id, OdDb::OpenMode mode) {
  if (id.isNullOrErased()) return OdDbDictionaryPtr();
  OdDbObjectPtr object = id.openObject(mode);
  return OdDbDictionary::cast(object.get());
}

// Erases the entry's object and removes the entry; answers whether there was one.
bool eraseEntry(OdDbDictionary* dictionary, const OdString& key) {
  const OdDbObjectId id = dictionary->getAt(key);
  if (id.isNull()) return false;
  if (OdDbObjectPtr object = id.openObject(OdDb::kForWrite)) object->setErasedState(true);
  dictionary->remove(key);
  return true;
}

// The first string of the dynamic block's true-name extended data, with the application that
// holds it; empty when neither application is there.
OdString trueNameXdata(const OdDbObject* record, OdString& application, OdResBufPtr& chain) {
  // Asked of every block after a read: the names are made once, not twice per block.
  static const OdString kTrueNames[] = {OdString(kTrueName), OdString(kTrueName2)};
  for (const OdString& name : kTrueNames) {
    chain = record->xdataForApplication(name);
    if (chain.isNull()) continue;
    application = name;
    for (OdResBuf* item = chain->next(); item; item = item->next())
      if (item->restype() == 1000) return item->getString();
    return OdString();
  }
  return OdString();
}

bool isSpaceRecord(const OdDbBlockTableRecordImpl* record) {
  return odIsModelSpaceName(record->name()) || odIsPaperSpaceName(record->name());
}

// The record of an entity in memory, or null: entities in memory are looked at in place, and
// only those with the data a step needs are opened.
class ResidentEntityRecords {
 public:
  // The entity in memory, or null; its class is asked once for a run of one class.
  OdDbObject* of(const OdDbObjectId& id) { return m_objects.residentObject(id.stub()); }

 private:
  OdDbObjectsByClass m_objects;
};

// Clips of the block's references saved as ordinary ones become inverted again. A damaged
// filter is left as read: one clip never ends the read.
void restoreInvertedClip(const OdDbObjectId& id) {
  OdDbObjectPtr entity = id.openObject();
  if (entity.isNull() || entity->xdictionaryId().isNullOrErased()) return;
  try {
    OdDbSpatialFilterPtr filter = odDbSpatialFilterOf(entity.get());
    if (filter.isNull()) return;
    filter->upgradeToWrite();
    OdDbSpatialFilterImpl* filterImpl =
        static_cast<OdDbSpatialFilterImpl*>(OdDbObjectImpl::getImpl(filter.get()));
    filterImpl->restoreInvertedClip(filter.get());
  } catch (const OdError&) {
  }
}

// Complex entities read without their end marker get one now that every record of the file is
// in: a polyline's SEQEND follows its vertices in a file, after the polyline's own read.
void completeOwnedList(const OdDbObjectId& id, int version, ResidentEntityRecords& residents) {
  if (OdDbObject* resident = residents.of(id)) {
    const OdEntityContainer* list = OdDbObjectImpl::getImpl(resident)->entityContainer();
    if (!list || list->nothingToFinish(resident)) return;
  }
  OdDbObjectPtr entity = id.openObject();
  if (entity.isNull() || !OdDbObjectImpl::getImpl(entity.get())->entityContainer()) return;
  try {
    entity->upgradeToWrite();
    OdDbObjectImpl::getImpl(entity.get())->entityContainer()->finishLoad(entity.get(), version);
  } catch (const OdError&) {
  }
}

// The clips of a block's entities are restored, then their owned lists completed, in one walk
// over the block: an entity in memory without an extension dictionary and with nothing to
// finish (nearly every one) is passed over after one look; the others have their clip restored
// as the walk goes and their list completed after it, as two walks would do.
void finishEntitiesAfterLoad(const OdDbBlockTableRecordImpl* record, int version,
                             const OdDbStubSet* toFinish) {
  ResidentEntityRecords residents;
  OdDbObjectsAhead ahead;
  std::vector<OdDbObjectId> listsToComplete;
  // Held as the walk began: what follows may change the block's list.
  const OdDbCompactIdList entities = record->m_entities;
  const std::size_t count = entities.size();
  const OdDbCompactIdList::Stubs stubAt = entities.stubs();
  for (std::size_t i = 0; i < count; ++i) {
    if (toFinish) {
      // The few entities that may have something to finish are told by their ids alone.
      if ((i = toFinish->firstAmong(stubAt, i, count)) == count) break;
    } else {
      // One look at an entity follows four pointers, each waiting for the last (stub, record,
      // the record's data, its rare fields): the entities ahead are fetched so that the look
      // finds them in cache.
      ahead.fetch(i, count, stubAt, true);
    }
    const OdDbObjectId id(stubAt[i]);
    // An entity left in its file is a plain one: no extension dictionary, no owned list.
    if (odDbIsUnloaded(id.stub())) continue;
    if (OdDbObject* object = residents.of(id)) {
      OdDbObjectImpl* resident = OdDbObjectImpl::getImpl(object);
      const bool mayHaveClip = !resident->rare().m_xDictionaryId.isNull();
      const OdEntityContainer* list = resident->entityContainer();
      if (!mayHaveClip && (!list || list->nothingToFinish(object))) continue;
      if (mayHaveClip) restoreInvertedClip(id);
    } else {
      restoreInvertedClip(id);
    }
    listsToComplete.push_back(id);
  }
  for (const OdDbObjectId& id : listsToComplete) completeOwnedList(id, version, residents);
}

void convertEntitiesForSave(const OdDbBlockTableRecordImpl* record, int format, int version) {
  // A conversion may replace its entity by others appended to this block: walk the list as it
  // was (shared until the block's is changed).
  const OdDbCompactIdList entities = record->m_entities;
  for (const OdDbObjectId id : entities) {
    OdDbObjectPtr entity = id.openObject(OdDb::kForWrite);
    if (!entity || !OdDbEntity::cast(entity.get())) continue;
    // What the extension dictionary holds converts first: the entity's own conversion may then
    // add round-trip records already in the target's form.
    OdDbObjectImpl::getImpl(entity.get())
        ->convertExtDictForSave(entity.get(), format, version,
                                OdDbRoundTrip::enabled(entity.get()));
    OdDbEntityImpl::getImpl(entity.get())
        ->convertForSaveVersion(entity.get(), format, version,
                                OdDbRoundTrip::enabled(entity.get()));
  }
}
}  // namespace

// ---- "Edit" xrecord ----

void OdDbBlockTableRecordImpl::writeEditXrecord(OdDbObject* record) {
  if (m_explodable != 0 && m_blockScaling == 0) return;
  if (record->xdictionaryId().isNullOrErased()) record->createExtensionDictionary();
  OdDbDictionaryPtr xdict = openDictionary(record->xdictionaryId(), OdDb::kForWrite);
  if (!xdict) return;
  OdDbDictionaryPtr data = openDictionary(xdict->getAt(kRecordData), OdDb::kForWrite);
  if (!data) {
    data = OdDbDictionary::createObject();
    xdict->setAt(kRecordData, data.get());
  }
  OdDbXrecordPtr edit = OdDbXrecord::cast(data->openEntryByName(kEdit, OdDb::kForWrite).get());
  if (!edit) {
    edit = OdDbXrecord::createObject();
    data->setAt(kEdit, edit.get());
  }
  OdResBufPtr chain = OdResBuf::newRb(1070, OdInt64(0));
  chain->setNext(OdResBuf::newRb(1070, OdInt64(m_blockScaling)).get())
      ->setNext(OdResBuf::newRb(1070, OdInt64(m_explodable)).get());
  edit->setFromRbChain(chain.get());
}

void OdDbBlockTableRecordImpl::readEditXrecord(OdDbObject* record) {
  OdDbDictionaryPtr xdict = openDictionary(record->xdictionaryId(), OdDb::kForRead);
  if (!xdict) return;
  OdDbDictionaryPtr data = openDictionary(xdict->getAt(kRecordData), OdDb::kForWrite);
  if (!data) return;
  OdDbXrecordPtr edit = OdDbXrecord::cast(data->openEntryByName(kEdit, OdDb::kForWrite).get());
  if (!edit) return;
  OdResBufPtr chain = edit->rbChain();
  const OdResBuf* scaling = chain.isNull() ? nullptr : chain->next();
  const OdResBuf* explodable = scaling ? scaling->next() : nullptr;
  if (scaling) m_blockScaling = OdUInt8(scaling->getInt16());
  if (explodable) m_explodable = explodable->getInt16() != 0 ? 1 : 0;
  edit->setErasedState(true);
  data->remove(kEdit);
}

// ---- "DesignCenter Data" ----

OdInt16 OdDbBlockTableRecordImpl::readDesignCenterUnits(const OdDbObject* record) {
  static const OdString kApplication(kBlockVersionsApp);
  static const OdString kMarker(kDesignCenter);
  OdResBufPtr chain = record->xdataForApplication(kApplication);
  for (const OdResBuf* item = chain.get(); item; item = item->next()) {
    if (item->restype() != 1000 || item->getString() != kMarker) continue;
    const OdResBuf* brace = item->next();
    const OdResBuf* first = brace ? brace->next() : nullptr;
    const OdResBuf* units = first ? first->next() : nullptr;
    if (!brace || brace->restype() != 1002 || !first || first->restype() != 1070 || !units ||
        units->restype() != 1070)
      return 0;
    return units->getInt16();
  }
  return 0;
}

void OdDbBlockTableRecordImpl::writeDesignCenterUnits(OdDbObject* record) {
  OdResBufPtr chain = record->xdataForApplication(kBlockVersionsApp);
  if (chain.isNull()) chain = OdResBuf::newRb(1001, OdString(kBlockVersionsApp));
  OdResBuf* found = nullptr;
  for (OdResBuf* item = chain.get(); item && !found; item = item->next())
    if (item->restype() == 1000 && item->getString() == OdString(kDesignCenter)) found = item;
  if (!found) {
    chain->last()
        ->setNext(OdResBuf::newRb(1000, OdString(kDesignCenter)).get())
        ->setNext(OdResBuf::newRb(1002, OdString(u"{")).get())
        ->setNext(OdResBuf::newRb(1070, OdInt64(1)).get())
        ->setNext(OdResBuf::newRb(1070, OdInt64(m_insertUnits)).get())
        ->setNext(OdResBuf::newRb(1002, OdString(u"}")).get());
  } else {
    OdResBuf* brace = found->next();
    OdResBuf* first = brace && brace->restype() == 1002 ? brace->next() : nullptr;
    OdResBuf* units = first && first->restype() == 1070 ? first->next() : nullptr;
    if (units && units->restype() == 1070) units->setInt16(m_insertUnits);
  }
  record->setXData(chain.get());
}

// ---- dynamic block names ----

void OdDbBlockTableRecordImpl::restoreDynamicBlockName(OdDbObject* record,
                                                       const OdDbObject* tableObject) {
  OdString application;
  OdResBufPtr chain;
  const OdString trueName = trueNameXdata(record, application, chain);
  if (trueName.isEmpty() || trueName[0] == u'*') return;
  const OdDbSymbolTable* table = OdDbSymbolTable::cast(tableObject).get();
  if (table && table->has(trueName)) return;  // another record took the name meanwhile
  setNameAndIndex(trueName);
  setFlag(kAnonymous, false);
}

// ---- the two conversions ----

void OdDbBlockTableRecordImpl::convertForSaveVersion(OdDbObject* record, int format, int version,
                                                     int saveKind) {
  OdDbBlockTableRecord* block = OdDbBlockTableRecord::cast(record).get();
  if (!block) return;
  OdDbOldNames::convertRecordForSaveVersion(record, format, version, OdDbOldNames::ShortenMarks());
  // R12 files have no space records of their own: their entities are written in the sections.
  if (version <= kR12 && (saveKind == 1 || saveKind == 2) && isSpaceRecord(this)) {
    record->setErasedState(true);
    return;
  }
  block->openBlockBegin();
  block->openBlockEnd();

  if (version > kR12 && version <= kR2004 && !isAnonymous() && !isSpaceRecord(this) &&
      OdDbRoundTrip::enabled(record)) {
    writeEditXrecord(record);
    if (m_insertUnits != 0) writeDesignCenterUnits(record);
  }

  // A space record keeps its name whatever true name it carries (some writers give the model
  // space one): as "*U" the older file would have no model space.
  if (version <= kR2007 && !isAnonymous() && !isSpaceRecord(this)) {
    OdString application;
    OdResBufPtr chain;
    trueNameXdata(record, application, chain);
    if (!chain.isNull()) {
      OdResBuf* first = nullptr;
      for (OdResBuf* item = chain->next(); item && !first; item = item->next())
        if (item->restype() == 1000) first = item;
      if (first && first->getString() != name()) {
        first->setString(name());
        record->setXData(chain.get());
      }
      // The older version knows no dynamic blocks: the block is saved as an anonymous one.
      assignName(OdString(u"*U"));
      nameChangedBesideIndex();
      setFlag(kAnonymous, true);
    }
  }

  if (flags() & kExternalReference) {
    // The layer states a load brought in stay the reference's: the saved host holds none.
    if (OdDbDatabase* external = heldXrefDatabase())
      odXrefDropLayerStates(record->hostDatabase(), external, false, false);
    if ((m_secondFlags & kXrefUnloaded) && version <= kR14) {
      // The marker's class belongs to the database services; without it nothing is stored.
      OdDbObjectPtr marker = OdDbObject::cast(odrxCreateObject(OdString(u"AcDbIdBuffer")).get());
      if (marker) {
        if (record->xdictionaryId().isNullOrErased()) record->createExtensionDictionary();
        if (OdDbDictionaryPtr xdict = openDictionary(record->xdictionaryId(), OdDb::kForWrite))
          xdict->setAt(kUnload, marker.get());
      }
    }
  }
  if (!isXrefOrOverlay()) convertEntitiesForSave(this, format, version);
}

void OdDbBlockTableRecordImpl::convertAfterLoad(OdDbObject* record, int format, int version) {
  OdDbBlockTableRecord* block = OdDbBlockTableRecord::cast(record).get();
  if (!block) return;
  block->ensureBoundaryMarkers();

  if (version <= kR12) {
    const OdString current = name();
    if (current.iCompare(odModelSpaceName(version)) == 0) {
      setNameAndIndex(odModelSpaceName(33));
    } else if (current.iCompare(odPaperSpaceName(version)) == 0) {
      setNameAndIndex(odPaperSpaceName(33));
    } else {
      OdString base = current, full;
      if (!odNormalizeBlockName(base, full, 33)) setNameAndIndex(OdString(u"*U"));
    }
  }

  if (version <= kR14) {
    if (OdDbDictionaryPtr xdict = openDictionary(record->xdictionaryId(), OdDb::kForWrite)) {
      bool removed = eraseEntry(xdict.get(), kBlockReferences);
      if ((flags() & kExternalReference) && eraseEntry(xdict.get(), kUnload)) {
        removed = true;
        setSecondFlag(kXrefUnloaded, true);
      }
      if (removed && xdict->numEntries() == 0) xdict->setErasedState(true);
    }
  }

  if (version <= kR2004) {
    readEditXrecord(record);
    m_insertUnits = readDesignCenterUnits(record);
  }

  OdDbSymbolTableRecordImpl::convertAfterLoad(record, format, version);
  // The per-entity restore runs as each entity is read (its own after-load step).
  record->eraseEmptyExtensionDictionary();

  if (!layoutId().isNull()) {
    OdDbObjectPtr layout = layoutId().openObject();
    if (!OdDbLayout::cast(layout.get())) setLayoutIdField(OdDbObjectId());
  }
}

void odDbBlockTableConvertAfterLoad(OdDbDatabase* database, int version, OdDbAuditInfo* auditInfo,
                                    const OdDbStubSet* toFinish) {
  if (!database) return;
  OdDbObjectPtr table = database->idOfBlockTable().openObject();
  OdDbBlockTable* blocks = OdDbBlockTable::cast(table.get()).get();
  if (!blocks) return;
  for (OdDbSymbolTableIteratorPtr it = blocks->makeIterator(); !it->done(); it->step()) {
    OdDbObjectPtr record = it->getRecordId().openObject(OdDb::kForWrite);
    if (!OdDbBlockTableRecord::cast(record.get())) continue;
    OdDbBlockTableRecordImpl* impl = OdDbBlockTableRecordImpl::getImpl(record.get());
    // Damaged round-trip data of one block is reported and left as read; the drawing loads.
    try {
      if (version < 33)
        impl->convertAfterLoad(record.get(), database->loadedFromDxf() ? 1 : 0, version);
      impl->restoreDynamicBlockName(record.get(), blocks);
      finishEntitiesAfterLoad(impl, version, toFinish);
    } catch (const OdError& error) {
      const OdString name = odDbGetObjectName(record.get());
      if (auditInfo) {
        auditInfo->printError(name, OdString(u"Block data of an older version"),
                              error.description(), OdString(u"Skipped"));
      } else if (OdDbHostAppServices* host = database->appServices()) {
        host->warning(name + u": " + error.description());
      }
    }
  }
}
