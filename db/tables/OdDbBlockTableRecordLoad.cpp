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
  // class dictionary. Entities come in runs of one class: the last class's answer is kept (per
  // thread, as loads run on several), with a reference that keeps its descriptor alive, so no
  // other class can take its address.
  static constexpr std::u16string_view kAttributeDefinitionClass = u"AcDbAttributeDefinition";
  thread_local OdRxClassPtr lastClass;
  thread_local bool lastIsAttributeDefinition = false;
  OdRxClass* entityClass = entity->isA();
  if (entityClass != lastClass.get()) {
    lastIsAttributeDefinition = false;
    for (const OdRxClass* cls = entityClass; cls; cls = cls->parent()) {
      if (cls->name().view() == kAttributeDefinitionClass) {
        lastIsAttributeDefinition = true;
        break;
      }
    }
    lastClass = entityClass;
  }
  if (lastIsAttributeDefinition)
    record->setFlag(OdDbBlockTableRecordImpl::kHasAttributeDefinitions, true);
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
