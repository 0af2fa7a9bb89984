/*
 * Keeps three values in each header: the on bit in the record flags, the viewport's id and the
 * next record's id. The methods reach them through vxImpl, after checking that the record is open
 * for reading or writing. The DWG reader and writer handle the three in one fixed order.
 * odDbVXRecordsAfterLoad then carries the on bit over to the viewports, so it needs the whole
 * drawing read first, when the viewport ids can be opened.
 */
#include "db/objects/views/OdDbVXTableRecord.h"
#include "db/core/object/OdDbClassMacros.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/symboltables/OdDbSymbolTable.h"
#include "db/symboltables/viewports/OdDbViewport.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/kernel/OdError.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbVXTableRecord, OdDbSymbolTableRecord, OdDbVXTableRecordImpl,
                          u"AcDbVXTableRecord")

namespace {
OdDbVXTableRecordImpl* vxImpl(const OdDbObject* record) {
  return static_cast<OdDbVXTableRecordImpl*>(OdDbObjectImpl::getImpl(record));
}
}  // namespace

bool OdDbVXTableRecord::isOn() const {
  assertReadEnabled();
  return (vxImpl(this)->flags() & OdDbVXTableRecordImpl::kOn) != 0;
}

void OdDbVXTableRecord::setIsOn(bool on) {
  assertWriteEnabled();
  vxImpl(this)->setFlag(OdDbVXTableRecordImpl::kOn, on);
}

OdDbObjectId OdDbVXTableRecord::viewportId() const {
  assertReadEnabled();
  return vxImpl(this)->m_viewportId;
}

void OdDbVXTableRecord::setViewportId(const OdDbObjectId& id) {
  assertWriteEnabled();
  vxImpl(this)->m_viewportId = id;
}

OdDbObjectId OdDbVXTableRecord::nextRecordId() const {
  assertReadEnabled();
  return vxImpl(this)->m_nextRecordId;
}

void OdDbVXTableRecord::setNextRecordId(const OdDbObjectId& id) {
  assertWriteEnabled();
  vxImpl(this)->m_nextRecordId = id;
}

OdResult OdDbVXTableRecord::readDwgFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbSymbolTableRecord::readDwgFields(filer);
  // A failed base read returns before the record's own fields are touched, as the filer no longer
  // stands at a known place.
  if (base != eOk) return base;
  OdDbVXTableRecordImpl* record = vxImpl(this);
  // The order must match writeDwgFields: the bool, the soft pointer, then the hard pointer. DWG
  // fields carry no group codes, so a swapped pair would be read as each other's value.
  record->setFlag(OdDbVXTableRecordImpl::kOn, filer->rdBool());
  record->m_viewportId = filer->rdSoftPointerId();
  record->m_nextRecordId = filer->rdHardPointerId();
  return eOk;
}

void OdDbVXTableRecord::writeDwgFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  OdDbSymbolTableRecord::writeDwgFields(filer);
  const OdDbVXTableRecordImpl* record = vxImpl(this);
  filer->wrBool((record->flags() & OdDbVXTableRecordImpl::kOn) != 0);
  filer->wrSoftPointerId(record->m_viewportId);
  filer->wrHardPointerId(record->m_nextRecordId);
}

void OdDbVXTableRecord::writeDxfFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  OdDbSymbolTableRecord::writeDxfFields(filer);
  const OdDbVXTableRecordImpl* record = vxImpl(this);
  filer->wrBool(290, (record->flags() & OdDbVXTableRecordImpl::kOn) != 0);
  filer->wrObjectId(338, record->m_viewportId);
  filer->wrObjectId(348, record->m_nextRecordId);
}

void odDbVXRecordsAfterLoad(OdDbDatabase* db) {
  if (!db) return;
  OdDbObjectPtr tableObject = db->idOfVXTable().openObject(OdDb::kForRead);
  // The raw pointer outlives the temporary from cast because tableObject holds the table to the
  // end of the function.
  const OdDbSymbolTable* table = OdDbSymbolTable::cast(tableObject.get()).get();
  if (!table) return;
  for (OdDbSymbolTableIteratorPtr it = table->makeIterator(); !it->done(); it->step()) {
    OdDbObjectPtr recordObject = it->getRecordId().openObject(OdDb::kForRead);
    const OdDbVXTableRecord* record = OdDbVXTableRecord::cast(recordObject.get()).get();
    if (!record) continue;
    OdDbObjectPtr viewportObject = record->viewportId().openObject(OdDb::kForWrite);
    if (viewportObject.isNull()) continue;
    OdDbViewport* viewport = OdDbViewport::cast(viewportObject.get()).get();
    // A missing table or a foreign record is passed over quietly, but an id that opens something
    // other than a viewport ends the whole pass. Viewports handled earlier keep the state already
    // set.
    if (!viewport)
      throw OdError_NotThatKindOfClass(viewportObject->isA()->name(), OdDbViewport::desc()->name());
    viewport->setOn(record->isOn());
  }
}
