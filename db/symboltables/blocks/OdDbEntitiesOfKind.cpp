/*
 * Gathers entity ids by walking the block table and, inside each block, seeking from one candidate
 * to the next; without a block table the answer is empty.
 */
#include "db/symboltables/blocks/OdDbEntitiesOfKind.h"
#include "db/core/object/OdDbObjectsOnDemand.h"
#include "db/symboltables/blocks/OdDbBlockTable.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"

std::vector<OdDbObjectId> odDbEntityIdsOfKind(OdDbDatabase* db, const OdRxClass* kind,
                                              const OdDbStubSet* among) {
  std::vector<OdDbObjectId> found;
  OdDbObjectPtr tableObject = db->idOfBlockTable().openObject();
  OdDbBlockTable* table = OdDbBlockTable::cast(tableObject.get()).get();
  if (!table) return found;
  for (OdDbSymbolTableIteratorPtr it = table->makeIterator(); !it->done(); it->step()) {
    OdDbObjectPtr record = it->getRecordId().openObject();
    OdDbBlockTableRecord* block = OdDbBlockTableRecord::cast(record.get()).get();
    if (!block) continue;
    // The seek is the loop condition, so it runs before the first entity and again after each
    // step.
    for (OdDbBlockEntityIteratorPtr entities = block->newIterator();
         among ? entities->seekAmong(*among, kind) : entities->seekKindOf(kind); entities->step()) {
      if (odDbIsUnloaded(entities->objectId().stub())) continue;
      OdDbObjectPtr entity = entities->entity(OdDb::kForRead, false);
      // The opened object is tested again, so a stub in `among` does not by itself put an entity
      // in the list.
      if (entity && entity->isKindOf(kind)) found.push_back(entity->selfId());
    }
  }
  return found;
}
