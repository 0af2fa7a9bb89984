#include "db/symboltables/blocks/OdDbBlockEntityErase.h"

#include <vector>

#include "db/symboltables/blocks/OdDbBlockTableRecord.h"

void odDbEraseBlockEntities(OdDbBlockTableRecord* block) {
  std::vector<OdDbObjectId> old;
  for (OdDbBlockEntityIteratorPtr it = block->newIterator(); !it->done(); it->step())
    old.push_back(it->objectId());
  for (const OdDbObjectId& id : old) {
    OdDbObjectPtr entity = id.openObject(OdDb::kForWrite);
    if (!entity.isNull()) entity->setErasedState(true);
  }
}
