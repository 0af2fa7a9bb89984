#include "db/io/OdDbConvertForSave.h"
#include <set>
#include <vector>
#include "db/core/OdDbContainers.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "platform/filers/OdDbFiler.h"

void odConvertDatabaseForSave(OdDbDatabase* db, int format, int version) {
  if (!db || version >= OdDb::kDHL_CURRENT) return;
  OdDbObjectPtr table = db->idOfBlockTable().openObject(OdDb::kForRead);
  const OdDbRecordTable* records = odDbRecordTable(table.get());
  if (!records) return;
  // The spaces the table holds apart from its named records, then the others in table order.
  std::vector<OdDbObjectId> blocks = {db->idOfModelSpaceBlock(), db->idOfPaperSpaceBlock()};
  for (const OdDbObjectId& id : records->recordIds(true)) blocks.push_back(id);
  table.release();
  std::set<OdDbStub*> converted;
  for (const OdDbObjectId& id : blocks) {
    if (id.isNull() || !converted.insert(id.stub()).second) continue;
    OdDbObjectPtr block = id.openObject(OdDb::kForWrite);
    if (!OdDbBlockTableRecord::cast(block.get())) continue;
    OdDbBlockTableRecordImpl::getImpl(block.get())
        ->convertForSaveVersion(block.get(), format, version);
  }
}
