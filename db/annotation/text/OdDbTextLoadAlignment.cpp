#include "db/annotation/text/OdDbTextLoadAlignment.h"
#include <vector>
#include "db/annotation/text/OdDbAttribute.h"
#include "db/annotation/text/OdDbAttributeDefinition.h"
#include "db/annotation/text/OdDbText.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbHostAppServices.h"
#include "db/entities/blockrefs/OdDbBlockReference.h"
#include "db/symboltables/blocks/OdDbBlockTable.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "platform/kernel/OdError.h"

namespace {
bool isSingleLineText(OdDbObject* object) {
  if (object->isA() == OdDbText::desc()) return true;
  // A multi-line attribute stands where its multiline text stands, placed when it was read.
  if (object->isA() != OdDbAttribute::desc() && object->isA() != OdDbAttributeDefinition::desc())
    return false;
  return !OdDbAttributeImpl::getImpl(object)->isMultiline();
}

void realign(OdDbDatabase* db, OdDbHostAppServices* host, OdDbObject* object) {
  if (!isSingleLineText(object)) return;
  auto* text = static_cast<OdDbText*>(object);
  if (text->fetchHorizontalMode() == OdDbText::kLeft &&
      text->fetchVerticalMode() == OdDbText::kBaseline)
    return;
  try {
    text->upgradeToWrite();
    text->recomputeAlignmentPoints(db);
  } catch (const OdError& error) {
    host->warning(odDbGetObjectName(text) + u": " + error.description());
  }
}
}  // namespace

void odDbTextsRealignAfterDxfLoad(OdDbDatabase* db) {
  OdDbHostAppServices* host = db ? db->appServices() : nullptr;
  if (!host || !host->getDxfTextAdjustAlignment()) return;
  OdDbObjectPtr tableObject = db->idOfBlockTable().openObject();
  OdDbBlockTable* table = OdDbBlockTable::cast(tableObject.get()).get();
  if (!table) return;
  for (OdDbSymbolTableIteratorPtr it = table->makeIterator(); !it->done(); it->step()) {
    OdDbObjectPtr record = it->getRecordId().openObject();
    OdDbBlockTableRecord* block = OdDbBlockTableRecord::cast(record.get()).get();
    if (!block) continue;
    for (OdDbBlockEntityIteratorPtr entities = block->newIterator(); !entities->done();
         entities->step()) {
      OdDbObjectPtr entity = entities->entity(OdDb::kForRead, false);
      if (entity.isNull()) continue;
      realign(db, host, entity.get());
      // The attributes of a reference are written by the same programs, with the same points.
      if (!entity->isKindOf(OdDbBlockReference::desc())) continue;
      const auto* reference = static_cast<const OdDbBlockReference*>(entity.get());
      for (const OdDbObjectId& id : reference->attributeIds()) {
        OdDbObjectPtr attribute = id.openObject();
        if (!attribute.isNull()) realign(db, host, attribute.get());
      }
    }
  }
}
