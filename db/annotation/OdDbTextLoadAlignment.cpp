/*
 * Walks every block of the drawing and has its single-line texts recompute their alignment points,
 * provided the host application's setting asks for it. Texts justified left on the baseline are
 * passed over. A failure on one text becomes a host warning, and the walk goes on to the next.
 */
#include "db/annotation/OdDbTextLoadAlignment.h"
#include <vector>
#include "db/annotation/OdDbText.h"
#include "db/core/OdDbDatabase.h"
#include "db/core/OdDbHostAppServices.h"
#include "db/symboltables/OdDbBlockTable.h"
#include "db/symboltables/OdDbBlockTableRecord.h"
#include "platform/kernel/OdError.h"

void odDbTextsRealignAfterDxfLoad(OdDbDatabase* db) {
  OdDbHostAppServices* host = db ? db->appServices() : nullptr;
  // A null database gives a null host, so both cases leave here before anything is opened.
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
      // Attributes and their definitions are placed by their own load steps.
      if (entity.isNull() || entity->isA() != OdDbText::desc()) continue;
      auto* text = static_cast<OdDbText*>(entity.get());
      // Tested while the text is still open for read, so skipped texts are never upgraded to
      // write.
      if (text->fetchHorizontalMode() == OdDbText::kLeft &&
          text->fetchVerticalMode() == OdDbText::kBaseline)
        continue;
      try {
        text->upgradeToWrite();
        text->recomputeAlignmentPoints(db);
      } catch (const OdError& error) {
        // Only OdError is absorbed here; any other exception ends the whole walk.
        host->warning(odDbGetObjectName(text) + u": " + error.description());
      }
    }
  }
}
