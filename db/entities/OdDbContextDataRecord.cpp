/*
 * Stores per-scale context records in DWG and DXF and turns the filed ones into an entity's
 * records in memory. Reading and writing handle the common fields here, then pass to the subclass
 * through the readContext and writeContext methods. Filed records hang in dictionaries below the
 * object's extension dictionary; odDbTakeFiledScaleRecords takes them over on demand, once per
 * object, after the drawing has been loaded. The shared `taken.done` flag and a mutex keep two
 * threads from taking the same records twice.
 */
#include "db/entities/OdDbContextDataRecord.h"
#include <mutex>
#include "db/core/OdDbAnnotationScaleCollection.h"
#include "db/core/object/OdDbClassMacros.h"
#include "db/core/OdDbContainers.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/object/OdDbDrawingClasses.h"
#include "db/symboltables/OdDbDictionary.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbAnnotScaleObjectContextData, OdDbObject,
                          OdDbAnnotScaleObjectContextDataImpl, u"AcDbAnnotScaleObjectContextData")

namespace {
const OdChar kRecordBaseMarker[] = u"AcDbObjectContextData";
const OdChar kAnnotScaleMarker[] = u"AcDbAnnotScaleObjectContextData";
const OdChar kContextDataManagerEntry[] = u"AcDbContextDataManager";

// The abstract class above every record and the record of one annotation scale.
const OdDbExtraClassRow kContextRecordBaseClasses[] = {
    {u"AcDbObjectContextData", u"AcDbObject", u"", u"", 0, 0, 0, 0},
    {u"AcDbAnnotScaleObjectContextData", u"AcDbObjectContextData",
     u"ACDB_ANNOTSCALEOBJECTCONTEXTDATA_CLASS", u"ObjectDBX Classes", 27, 0, 1153, 384},
};

// Gives null for a null or erased id and for an object that is not a dictionary, so lookups can be
// chained with one test at each level.
OdDbDictionaryPtr openContextDictionary(const OdDbObjectId& id) {
  if (id.isNullOrErased()) return OdDbDictionaryPtr();
  OdDbObjectPtr object = id.openObject(OdDb::kForRead);
  return OdDbDictionary::cast(object.get());
}
}  // namespace

bool OdDbAnnotScaleObjectContextData::fetchIsDefault() const {
  assertReadEnabled();
  return baseImpl()->m_isDefault;
}
void OdDbAnnotScaleObjectContextData::storeIsDefault(bool isDefault) {
  assertWriteEnabled();
  baseImpl()->m_isDefault = isDefault;
}
OdDbObjectId OdDbAnnotScaleObjectContextData::scaleId() const {
  assertReadEnabled();
  return baseImpl()->m_scaleId;
}
void OdDbAnnotScaleObjectContextData::setScaleId(const OdDbObjectId& scaleId) {
  assertWriteEnabled();
  baseImpl()->m_scaleId = scaleId;
}
OdInt16 OdDbAnnotScaleObjectContextData::recordVersion() const {
  assertReadEnabled();
  return baseImpl()->m_recordVersion;
}

OdResult OdDbAnnotScaleObjectContextData::readDwgFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDwgFields(filer);
  if (base != eOk) return base;
  OdDbAnnotScaleObjectContextDataImpl* rec = baseImpl();
  rec->m_recordVersion = filer->rdInt16();
  rec->m_isDefault = filer->rdBool();
  // The copy flag travels only through filers other than the file filer; the test must match the
  // one in writeDwgFields, or every later field is read from the wrong place.
  if (filer->filerType() != OdDb::kFileFiler) rec->m_copyFlag = filer->rdBool();
  rec->m_scaleId = filer->rdHardPointerId();
  return readContextDwgFields(filer);
}

void OdDbAnnotScaleObjectContextData::writeDwgFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDwgFields(filer);
  const OdDbAnnotScaleObjectContextDataImpl* rec = baseImpl();
  filer->wrInt16(rec->m_recordVersion);
  filer->wrBool(rec->m_isDefault);
  if (filer->filerType() != OdDb::kFileFiler) filer->wrBool(rec->m_copyFlag);
  // Written as a hard pointer, so the record keeps the scale it refers to from being purged.
  filer->wrHardPointerId(rec->m_scaleId);
  writeContextDwgFields(filer);
}

OdResult OdDbAnnotScaleObjectContextData::readDxfFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDxfFields(filer);
  if (base != eOk) return base;
  OdDbAnnotScaleObjectContextDataImpl* rec = baseImpl();
  // A record without this section is accepted and keeps the values it had.
  if (!filer->atSubclassData(kRecordBaseMarker)) return eOk;
  while (!odDbAtContextSectionEnd(filer)) {
    switch (filer->nextItem()) {
      case 70:
        rec->m_recordVersion = filer->rdInt16();
        break;
      case 290:
        rec->m_isDefault = filer->rdBool();
        break;
      default:
        break;
    }
  }
  // The loop above stops at any section end, so the marker found there may be another one; the
  // scale and the subclass fields are then left unread.
  if (!filer->atSubclassData(kAnnotScaleMarker)) return eOk;
  // The scale id must directly follow the marker. Peeking leaves the unexpected item unread.
  if (filer->peekGroupCode() != 340) return eBadDxfSequence;
  filer->nextItem();
  rec->m_scaleId = filer->rdObjectId();
  return readContextDxfFields(filer);
}

void OdDbAnnotScaleObjectContextData::writeDxfFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDxfFields(filer);
  OdDbAnnotScaleObjectContextDataImpl* rec = baseImpl();
  // Newer formats write version 4; older ones at most 3, and the record keeps what it wrote.
  if (filer->dwgVersion() > 27)
    rec->m_recordVersion = 4;
  else if (rec->m_recordVersion >= 4)
    rec->m_recordVersion = 3;
  // With dwgVersion() at 27, a record of version 4 is written as 3 and one of version 2 stays 2;
  // at 28 both are written as 4.
  filer->wrSubclassMarker(kRecordBaseMarker);
  filer->wrInt16(70, rec->m_recordVersion);
  filer->wrBool(290, rec->m_isDefault);
  filer->wrSubclassMarker(kAnnotScaleMarker);
  filer->wrObjectId(340, rec->m_scaleId);
  writeContextDxfFields(filer);
}

// Default for records without fields of their own: passes over everything up to the next object or
// the extended data, including further subclass markers, where odDbSkipContextSection would stop.
OdResult OdDbAnnotScaleObjectContextData::readContextDxfFields(OdDbDxfFiler* filer) {
  while (filer->peekGroupCode() > 0 && filer->peekGroupCode() != 1001) filer->nextItem();
  return eOk;
}

// Only peeks, so the item that ends the section is left for the next reader. Codes of 0 or less
// end the object, 100 and 101 open another section and 1001 starts extended data.
bool odDbAtContextSectionEnd(OdDbDxfFiler* filer) {
  const int next = filer->peekGroupCode();
  return next <= 0 || next == 100 || next == 101 || next == 1001;
}

void odDbSkipContextSection(OdDbDxfFiler* filer) {
  while (!odDbAtContextSectionEnd(filer)) filer->nextItem();
}

// Goes from the extension dictionary to the context data manager to the dictionary named
// `collection`. A level that is absent gives an empty list, not an error.
std::vector<OdDbAnnotScaleObjectContextDataPtr> odDbFiledContextRecords(
    const OdDbObject* object, const OdString& collection) {
  std::vector<OdDbAnnotScaleObjectContextDataPtr> records;
  if (!object) return records;
  OdDbDictionaryPtr xdict = openContextDictionary(object->xdictionaryId());
  if (xdict.isNull()) return records;
  OdDbDictionaryPtr manager = openContextDictionary(xdict->getAt(kContextDataManagerEntry));
  if (manager.isNull()) return records;
  OdDbDictionaryPtr filed = openContextDictionary(manager->getAt(collection));
  if (filed.isNull()) return records;
  for (const auto& entry : filed->entries()) {
    // Erased entries, and below those of other classes, are left out, so the list may be shorter
    // than the dictionary.
    if (entry.second.isNullOrErased()) continue;
    OdDbObjectPtr record = entry.second.openObject(OdDb::kForRead);
    OdDbAnnotScaleObjectContextDataPtr typed = OdDbAnnotScaleObjectContextData::cast(record.get());
    if (!typed.isNull()) records.push_back(typed);
  }
  return records;
}

// Goes by name: the entry's name is looked up in the database's scale collection, so the result is
// the collection's scale and not the filed entry. Null when the entry or the collection is
// missing.
OdRxObjectPtr odDbAnnotationScaleOfEntry(OdDbDatabase* db, const OdDbObjectId& scaleId) {
  if (!db || scaleId.isNullOrErased()) return OdRxObjectPtr();
  OdDbObjectPtr object = scaleId.openObject(OdDb::kForRead);
  const OdDbScaleEntry* entry = odDbScaleEntry(object.get());
  OdDbAnnotationScaleCollectionPtr scales = odDbAnnotationScales(db);
  if (!entry || scales.isNull()) return OdRxObjectPtr();
  return scales->getScale(entry->scaleEntryName());
}

void odDbTakeFiledScaleRecords(const OdDbObject* object, OdDbScaleRecordsTaken& taken) {
  // The acquire pairs with the release stores below: a thread that sees `done` also sees the
  // records added before it.
  if (taken.done.load(std::memory_order_acquire) || !object) return;
  OdDbDatabase* db = object->hostDatabase();
  // While the drawing is read the records may still be on their way.
  if (!db || db->isBeingLoaded()) return;
  // Filed records hang in the object's extension dictionary: most entities have none, and are
  // done without the lock every other entity's taking holds.
  if (object->xdictionaryId().isNull()) {
    taken.done.store(true, std::memory_order_release);
    return;
  }
  // One mutex for all entities. It is not recursive, so nothing called below may come back to this
  // point on the same thread.
  static std::mutex takingScaleRecords;
  std::lock_guard<std::mutex> lock(takingScaleRecords);
  // Another thread may have finished while this one waited. The lock already gives the ordering,
  // so a relaxed load is enough.
  if (taken.done.load(std::memory_order_relaxed)) return;
  OdDbEntityImpl* entity = OdDbEntityImpl::getImpl(object);
  const OdDbContextDataSet* toRead = entity->contextDataSetToRead();
  // Records already in memory win: filed ones are read only when the set has no collection of
  // annotation scales.
  if (toRead && !toRead->collection(kOdDbAnnotationScalesCollection)) {
    // Made once: every entity that may be annotative comes here once.
    static const OdString kScales(kOdDbAnnotationScalesCollection);
    try {
      for (const OdDbAnnotScaleObjectContextDataPtr& filed :
           odDbFiledContextRecords(object, kScales)) {
        OdRxObjectPtr scale = odDbAnnotationScaleOfEntry(db, filed->scaleId());
        OdDbObjectContextDataPtr record = filed->makeMemoryRecord();
        // A record whose scale cannot be found, or that has no form in memory, is passed over; the
        // others are still taken.
        if (scale.isNull() || record.isNull()) continue;
        record->setScale(scale.get());
        record->storeIsDefault(filed->fetchIsDefault());
        // Made for the first record taken: a drawing's dimensions and texts mostly have none.
        entity->contextDataSet()->addContext(kOdDbAnnotationScalesCollection, record.get());
      }
    } catch (const OdError&) {
      // Damaged records leave the object at its own values.
    }
  }
  // Set last, so no other thread skips the lock before the records are in place. It is also set
  // after an OdError, so damaged records are not tried again.
  taken.done.store(true, std::memory_order_release);
}

void odDbContextDataRecordInitClasses() {
  // The rows run from base to derived, so each parent is registered before the class that names
  // it.
  for (const OdDbExtraClassRow& row : kContextRecordBaseClasses) odDbRegisterExtraClass(row);
  OdDbAnnotScaleObjectContextData::rxInitClass();
}

void odDbContextDataRecordUninitClasses() {
  OdDbAnnotScaleObjectContextData::rxUninitClass();
  // Backwards, derived class before base; the starting index 1 is the table's last row and must
  // follow its length.
  for (int i = 1; i >= 0; --i) odDbUnregisterExtraClass(kContextRecordBaseClasses[i].name);
}
