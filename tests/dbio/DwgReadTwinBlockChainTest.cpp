// Files up to R2000 keep a block's entities as a chain (first and last entity in the block
// record, previous and next in each entity). Every block must list exactly the entities that
// name it as their owner (its begin and end markers excepted), in the paper-space blocks of
// layouts that are not current too.
#include <map>
#include <set>
#include "DwgReadSupport.h"
#include "db/core/entity/OdDbEntity.h"
#include "db/entities/blockrefs/OdDbBlockBegin.h"
#include "db/entities/blockrefs/OdDbBlockEnd.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/OdDbSymbolTable.h"
#include "tests/support/Corpus.h"

class DwgReadTwinBlockChain : public DwgReadTest {};

TEST_F(DwgReadTwinBlockChain, EveryBlockListsTheEntitiesItOwns) {
  KX_SKIP_WITHOUT_CORPUS();
  std::size_t files = 0;
  std::size_t paperBlocksWithEntities = 0;
  for (const std::string& name : dwgCorpusR13AndLater()) {
    if (!name.starts_with("2000/") && !name.starts_with("r13/") && !name.starts_with("r14/"))
      continue;
    SCOPED_TRACE(name);
    OdDbDatabasePtr db = emptyDatabase();
    OdDbDwgLoader loader(db.get());
    loader.readBytes(fileBytes(kxtest::corpusDrawing(name)), OdString::fromUtf8(name.c_str()));
    ++files;
    // The entities by owner, from every handle of the drawing.
    std::map<OdUInt64, std::set<OdUInt64>> owned;
    for (OdUInt64 handle = 1; handle < db->handseed(); ++handle) {
      const OdDbObjectId id = db->getOdDbObjectId(handle);
      OdDbObjectPtr object = id.isNull() ? OdDbObjectPtr() : id.openObject();
      if (object.isNull() || !dynamic_cast<OdDbEntity*>(object.get())) continue;
      // The begin and end markers name the record as owner too, but are no entities of it:
      // listed, they would be drawn, measured and counted as the block's content.
      if (dynamic_cast<OdDbBlockBegin*>(object.get()) || dynamic_cast<OdDbBlockEnd*>(object.get()))
        continue;
      owned[object->owningObjectId().handle()].insert(handle);
    }
    OdDbObjectPtr tableObject = db->idOfBlockTable().safeOpenObject();
    auto* table = dynamic_cast<OdDbSymbolTable*>(tableObject.get());
    ASSERT_NE(table, nullptr);
    for (OdDbSymbolTableIteratorPtr it = table->makeIterator(); !it->done(); it->step()) {
      OdDbObjectPtr recordObject = it->getRecordId().safeOpenObject();
      auto* record = dynamic_cast<OdDbBlockTableRecord*>(recordObject.get());
      ASSERT_NE(record, nullptr);
      std::set<OdUInt64> listed;
      std::size_t steps = 0;
      for (OdDbBlockEntityIteratorPtr e = record->newIterator(); !e->done(); e->step(), ++steps)
        listed.insert(e->objectId().handle());
      const std::set<OdUInt64>& expected = owned[it->getRecordId().handle()];
      EXPECT_EQ(listed, expected) << record->getName().toUtf8();
      EXPECT_EQ(steps, listed.size()) << record->getName().toUtf8() << ": an entity listed twice";
      if (record->getName().toUtf8().starts_with("*Paper_Space") && !expected.empty())
        ++paperBlocksWithEntities;
    }
  }
  EXPECT_GT(files, 0u);
  EXPECT_GT(paperBlocksWithEntities, 1u);  // some drawings have several paper layouts
}
