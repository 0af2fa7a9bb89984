// After a drawing is read, every dimension that came without its block (generated DXF files
// often write none) gets one built by the recompute, when that module is loaded: such a
// dimension would otherwise draw nothing.
#include "db/annotation/OdDbDimensionBlocksAfterLoad.h"
#include <vector>
#include "db/annotation/OdDbDimension.h"
#include "db/annotation/OdDbDimensionRecomputePE.h"
#include "db/core/OdDbDatabase.h"
#include "db/tables/OdDbBlockTable.h"
#include "db/tables/OdDbBlockTableRecord.h"
#include "platform/kernel/OdError.h"

namespace {
std::vector<OdDbObjectId> dimensionsWithoutBlock(OdDbDatabase* db) {
  std::vector<OdDbObjectId> found;
  OdDbObjectPtr tableObject = db->idOfBlockTable().openObject();
  OdDbBlockTable* table = OdDbBlockTable::cast(tableObject.get()).get();
  if (!table) return found;
  for (OdDbSymbolTableIteratorPtr it = table->makeIterator(); !it->done(); it->step()) {
    OdDbObjectPtr record = it->getRecordId().openObject();
    OdDbBlockTableRecord* block = OdDbBlockTableRecord::cast(record.get()).get();
    if (!block) continue;
    for (OdDbBlockEntityIteratorPtr entities = block->newIterator(); !entities->done();
         entities->step()) {
      OdDbObjectPtr entity = entities->entity(OdDb::kForRead, false);
      const OdDbDimension* dimension = OdDbDimension::cast(entity.get()).get();
      if (!dimension || !dimension->findDimBlock().isNull()) continue;
      if (odDimensionRecomputePE(dimension).isNull()) continue;
      found.push_back(entity->selfId());
    }
  }
  return found;
}
}  // namespace

void odDbDimensionsBuildMissingBlocks(OdDbDatabase* db) {
  if (!db || !OdDbDimensionRecomputePE::desc()) return;
  // Collected first: each rebuild adds a block to the table being walked.
  for (const OdDbObjectId& id : dimensionsWithoutBlock(db)) {
    try {
      OdDbObjectPtr object = id.openObject(OdDb::kForWrite);
      OdDbDimension* dimension = OdDbDimension::cast(object.get()).get();
      if (!dimension) continue;
      OdDbDimensionRecomputePEPtr recompute = odDimensionRecomputePE(dimension);
      if (!recompute.isNull()) recompute->rebuildDimensionBlock(dimension);
    } catch (const OdError&) {
      // The dimension stays without a block; the drawing counts it as not drawn.
    }
  }
}
