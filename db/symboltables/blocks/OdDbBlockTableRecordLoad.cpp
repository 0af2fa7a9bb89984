#include "db/symboltables/blocks/OdDbBlockTableRecordLoad.h"
#include <algorithm>
#include <cassert>
#include <string_view>
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "platform/kernel/OdThreadLocal.h"

namespace {

// Whether a class is an attribute definition or derives from one: its chain is walked by name,
// with no lookup in the class dictionary.
[[gnu::noinline]] bool loadedClassIsAttributeDefinition(const OdRxClass* entityClass) {
  static constexpr std::u16string_view kAttributeDefinitionClass = u"AcDbAttributeDefinition";
  for (const OdRxClass* cls = entityClass; cls; cls = cls->parent())
    if (cls->name().view() == kAttributeDefinitionClass) return true;
  return false;
}

// Every loaded entity is asked: entities come in runs of one class, so the last class's answer
// is kept (per thread, as loads run on several), with a reference that keeps its descriptor
// alive, so no other class can take its address.
bool loadedEntityIsAttributeDefinition(const OdDbObject* entity) {
  thread_local OdThreadLocal<OdRxClassPtr> threadLastClass;
  OdRxClassPtr& lastClass = threadLastClass.get();
  thread_local bool lastIsAttributeDefinition = false;
  OdRxClass* entityClass = entity->isA();
  if (entityClass != lastClass.get()) {
    lastIsAttributeDefinition = loadedClassIsAttributeDefinition(entityClass);
    lastClass = entityClass;
  }
  return lastIsAttributeDefinition;
}

// The block record's own part, or null for an object of another class (asked of the class's
// descriptor, which is cheaper than a dynamic_cast).
OdDbBlockTableRecordImpl* appendTargetRecordImpl(OdDbObject* blockRecord) {
  if (!blockRecord || !blockRecord->isKindOf(OdDbBlockTableRecord::desc())) return nullptr;
  assert(dynamic_cast<OdDbBlockTableRecord*>(blockRecord));
  return OdDbBlockTableRecordImpl::getImpl(blockRecord);
}

}  // namespace

void odDbBlockRecordAppendLoadedEntity(OdDbObject* blockRecord, OdDbObject* entity) {
  if (!entity) return;
  const OdDbEntityToAppend one{entity->selfId(), entity};
  odDbBlockRecordAppendEntities(blockRecord, &one, 1);
}

void odDbBlockRecordAppendEntities(OdDbObject* blockRecord, const OdDbEntityToAppend* entities,
                                   std::size_t count) {
  OdDbBlockTableRecordImpl* record = appendTargetRecordImpl(blockRecord);
  if (!record || !entities) return;
  // The list grows once for the run: to the run's end, or to twice its room for a list that
  // keeps growing (a space of a million entities).
  OdDbCompactIdList& list = record->m_entities;
  const OdDbCompactIdList::size_type needed = list.length() + OdDbCompactIdList::size_type(count);
  if (needed > list.physicalLength()) list.reserve(std::max(needed, list.physicalLength() * 2));
  bool appended = false;
  bool attributeDefinitions = false;
  for (std::size_t i = 0; i < count; ++i) {
    const OdDbEntityToAppend& entity = entities[i];
    if (entity.id.isNull()) continue;
    list.append(entity.id);
    appended = true;
    if (entity.object && loadedEntityIsAttributeDefinition(entity.object))
      attributeDefinitions = true;
  }
  if (appended) record->setSecondFlag(OdDbBlockTableRecordImpl::kEntityListChanged, true);
  if (attributeDefinitions)
    record->setFlag(OdDbBlockTableRecordImpl::kHasAttributeDefinitions, true);
}

void odDbBlockRecordAppendUnloadedEntity(OdDbObject* blockRecord, const OdDbObjectId& entity) {
  const OdDbEntityToAppend one{entity, nullptr};
  odDbBlockRecordAppendEntities(blockRecord, &one, 1);
}

void odDbBlockRecordSetBoundary(OdDbObject* blockRecord, OdDbObject* boundary, bool end) {
  if (!dynamic_cast<OdDbBlockTableRecord*>(blockRecord) || !boundary) return;
  OdDbBlockTableRecordImpl* record = OdDbBlockTableRecordImpl::getImpl(blockRecord);
  (end ? record->m_endId : record->m_beginId) = boundary->selfId();
  if (!blockRecord->selfId().isNull()) boundary->assignOwner(blockRecord->selfId());
}

void odDbBlockRecordSetBoundaryId(OdDbObject* blockRecord, const OdDbObjectId& boundary, bool end) {
  if (!dynamic_cast<OdDbBlockTableRecord*>(blockRecord) || boundary.isNull()) return;
  OdDbBlockTableRecordImpl* record = OdDbBlockTableRecordImpl::getImpl(blockRecord);
  (end ? record->m_endId : record->m_beginId) = boundary;
}
