#include "db/tables/OdDbBlockTableRecordLoad.h"
#include <cassert>
#include <string_view>
#include "db/tables/OdDbBlockTableRecord.h"

void odDbBlockRecordAppendLoadedEntity(OdDbObject* blockRecord, OdDbObject* entity) {
  // Every loaded entity passes here: the record's class is asked of its descriptor, which is
  // cheaper than a dynamic_cast.
  if (!blockRecord || !blockRecord->isKindOf(OdDbBlockTableRecord::desc()) || !entity ||
      entity->selfId().isNull())
    return;
  assert(dynamic_cast<OdDbBlockTableRecord*>(blockRecord));
  OdDbBlockTableRecordImpl* record = OdDbBlockTableRecordImpl::getImpl(blockRecord);
  record->m_entities.append(entity->selfId());
  record->setSecondFlag(OdDbBlockTableRecordImpl::kEntityListChanged, true);
  // Every loaded entity passes here: its class chain is walked by name, with no lookup in the
  // class dictionary; a name of another length is passed over without comparing characters.
  static constexpr std::u16string_view kAttributeDefinitionClass = u"AcDbAttributeDefinition";
  for (const OdRxClass* cls = entity->isA(); cls; cls = cls->parent()) {
    if (cls->name().view() == kAttributeDefinitionClass) {
      record->setFlag(OdDbBlockTableRecordImpl::kHasAttributeDefinitions, true);
      break;
    }
  }
}

void odDbBlockRecordAppendUnloadedEntity(OdDbObject* blockRecord, const OdDbObjectId& entity) {
  if (!blockRecord || !blockRecord->isKindOf(OdDbBlockTableRecord::desc()) || entity.isNull())
    return;
  OdDbBlockTableRecordImpl* record = OdDbBlockTableRecordImpl::getImpl(blockRecord);
  record->m_entities.append(entity);
  record->setSecondFlag(OdDbBlockTableRecordImpl::kEntityListChanged, true);
}

void odDbBlockRecordSetBoundary(OdDbObject* blockRecord, OdDbObject* boundary, bool end) {
  if (!dynamic_cast<OdDbBlockTableRecord*>(blockRecord) || !boundary) return;
  OdDbBlockTableRecordImpl* record = OdDbBlockTableRecordImpl::getImpl(blockRecord);
  (end ? record->m_endId : record->m_beginId) = boundary->selfId();
  if (!blockRecord->selfId().isNull()) boundary->assignOwner(blockRecord->selfId());
}
