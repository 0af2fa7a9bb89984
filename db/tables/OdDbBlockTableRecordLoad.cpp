#include "db/tables/OdDbBlockTableRecordLoad.h"

#include "db/tables/OdDbBlockTableRecord.h"

void odDbBlockRecordAppendLoadedEntity(OdDbObject* blockRecord, OdDbObject* entity) {
  if (!dynamic_cast<OdDbBlockTableRecord*>(blockRecord) || !entity || entity->selfId().isNull()) return;
  OdDbBlockTableRecordImpl* record = OdDbBlockTableRecordImpl::getImpl(blockRecord);
  record->m_entities.append(entity->selfId());
  record->setSecondFlag(OdDbBlockTableRecordImpl::kEntityListChanged, true);
  OdRxClassPtr definition = odrxFindClass(OdString(u"AcDbAttributeDefinition"));
  if (definition && entity->isKindOf(definition.get()))
    record->setFlag(OdDbBlockTableRecordImpl::kHasAttributeDefinitions, true);
}

void odDbBlockRecordSetBoundary(OdDbObject* blockRecord, OdDbObject* boundary, bool end) {
  if (!dynamic_cast<OdDbBlockTableRecord*>(blockRecord) || !boundary) return;
  OdDbBlockTableRecordImpl* record = OdDbBlockTableRecordImpl::getImpl(blockRecord);
  (end ? record->m_endId : record->m_beginId) = boundary->selfId();
  if (!blockRecord->selfId().isNull()) boundary->assignOwner(blockRecord->selfId());
}
