#include "db/annotation/text/OdDbTextLoadAlignment.h"
#include <vector>
#include "db/annotation/mtext/OdDbMText.h"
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
// A multi-line definition of the model or the paper space: it shows its tag there, as a single
// line placed by its single-line fields.
bool isMultilineTagShown(OdDbDatabase* db, OdDbObject* object) {
  if (object->isA() != OdDbAttributeDefinition::desc()) return false;
  const OdDbObjectId owner = object->owningObjectId();
  return owner == db->idOfModelSpaceBlock() || owner == db->idOfPaperSpaceBlock();
}

bool isDrawnAsSingleLine(OdDbDatabase* db, OdDbObject* object) {
  if (object->isA() == OdDbText::desc()) return true;
  // A multi-line attribute stands where its multiline text stands, placed when it was read.
  if (object->isA() != OdDbAttribute::desc() && object->isA() != OdDbAttributeDefinition::desc())
    return false;
  return !OdDbAttributeImpl::getImpl(object)->isMultiline() || isMultilineTagShown(db, object);
}

void realign(OdDbDatabase* db, OdDbHostAppServices* host, OdDbObject* object) {
  if (!isDrawnAsSingleLine(db, object)) return;
  auto* text = static_cast<OdDbText*>(object);
  if (text->fetchHorizontalMode() == OdDbText::kLeft &&
      text->fetchVerticalMode() == OdDbText::kBaseline)
    return;
  // Placing a multi-line definition's tag moves its multiline text onto the alignment point:
  // the multiline text keeps the place the file gives it.
  const OdDbMTextPtr held = isMultilineTagShown(db, object)
                                ? OdDbMText::cast(OdDbAttributeImpl::getImpl(object)->m_mtext.get())
                                : OdDbMTextPtr();
  OdDbMTextImpl* const mtext = held.isNull() ? nullptr : OdDbMTextImpl::getImpl(held.get());
  const OdGePoint3d mtextLocation = mtext ? mtext->m_location : OdGePoint3d();
  try {
    text->upgradeToWrite();
    text->recomputeAlignmentPoints(db);
  } catch (const OdError& error) {
    host->warning(odDbGetObjectName(text) + u": " + error.description());
  }
  if (mtext && mtext->m_location != mtextLocation) {
    mtext->m_location = mtextLocation;
    mtext->m_cachedLayout.clear();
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
