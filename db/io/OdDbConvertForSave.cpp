#include "db/io/OdDbConvertForSave.h"
#include <set>
#include <vector>
#include "db/core/OdDbContainers.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/xdata/OdDbXrecord.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "platform/filers/OdDbFiler.h"

namespace {
// The objects the conversions decomposed join the root dictionary's "ACDB_RECOMPOSE_DATA" list
// (kept by what was listed there before), one 330 group each, for a later read to build back.
void writeRecomposeList(OdDbDatabase* db) {
  OdDbDatabaseImpl* impl = OdDbDatabaseImpl::getImpl(db);
  if (impl->recomposeList().empty()) return;
  OdDbDictionaryPtr root =
      OdDbDictionary::cast(db->idOfNamedObjectsDictionary().openObject(OdDb::kForWrite).get());
  if (root.isNull()) return;
  const OdString key(u"ACDB_RECOMPOSE_DATA");
  OdDbXrecordPtr list = OdDbXrecord::cast(root->openEntryByName(key, OdDb::kForWrite).get());
  if (list.isNull()) {
    // An entry of another class is a damaged drawing's: the save's own list replaces it.
    if (OdDbObjectPtr other = root->openEntryByName(key, OdDb::kForWrite)) {
      root->remove(key);
      other->setErasedState(true);
    }
    list = OdDbXrecord::createObject();
    root->setAt(key, list.get());
  }
  OdResBufPtr chain = list->rbChain();
  OdResBuf* tail = chain.isNull() ? nullptr : chain->last();
  for (const OdDbObjectId& id : impl->recomposeList()) {
    OdResBufPtr item = OdResBuf::newRb(330, id);
    if (tail)
      tail->setNext(item.get());
    else
      chain = item;
    tail = item.get();
  }
  list->setFromRbChain(chain.get());
  impl->clearRecomposeList();
}
}  // namespace

void odConvertDatabaseForSave(OdDbDatabase* db, int format, int version) {
  if (!db || version >= OdDb::kDHL_CURRENT) return;
  // A save writes every object as the read would have left it.
  db->finishStepsLeftForFirstOpen();
  // The spaces the table holds apart from its named records, then the others in table order.
  std::vector<OdDbObjectId> blocks = {db->idOfModelSpaceBlock(), db->idOfPaperSpaceBlock()};
  std::set<OdDbStub*> converted;
  // A conversion may add blocks (the per-scale copies of an annotative object): they are
  // converted in a pass of their own. Their entities add none, so a second pass ends the walk;
  // the bound keeps a damaged drawing from walking on.
  constexpr int kMaxPasses = 4;
  for (int pass = 0; pass < kMaxPasses; ++pass) {
    OdDbObjectPtr table = db->idOfBlockTable().openObject(OdDb::kForRead);
    const OdDbRecordTable* records = odDbRecordTable(table.get());
    if (!records) break;
    for (const OdDbObjectId& id : records->recordIds(true)) blocks.push_back(id);
    table.release();
    bool any = false;
    for (const OdDbObjectId& id : blocks) {
      if (id.isNull() || !converted.insert(id.stub()).second) continue;
      OdDbObjectPtr block = id.openObject(OdDb::kForWrite);
      if (!OdDbBlockTableRecord::cast(block.get())) continue;
      any = true;
      OdDbBlockTableRecordImpl::getImpl(block.get())
          ->convertForSaveVersion(block.get(), format, version);
    }
    blocks.clear();
    if (!any) break;
  }
  writeRecomposeList(db);
}
