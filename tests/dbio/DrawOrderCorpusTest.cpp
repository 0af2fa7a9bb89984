// Real drawings with a draw-order table: the table is read from DWG and DXF alike, and every
// block that has one walks its entities by sort handle, not by handle; the DWG and DXF files of
// one drawing give the same order.
#include <gtest/gtest.h>
#include <filesystem>
#include "DbDump.h"
#include "db/io/OdDbDwgLoader.h"
#include "db/symboltables/blocks/OdDbBlockTable.h"
#include "db/symboltables/blocks/OdDbSortentsTable.h"
#include "tests/support/Corpus.h"

namespace {

struct OrderedBlock {
  std::string name;
  std::vector<OdUInt64> handles;  // the block's live entities in draw order
  bool differsFromHandleOrder = false;
};

// Every block with a draw-order table, in block-table order.
std::vector<OrderedBlock> orderedBlocks(OdDbDatabase* db) {
  std::vector<OrderedBlock> blocks;
  OdDbBlockTablePtr table = OdDbBlockTable::cast(db->idOfBlockTable().openObject().get());
  for (OdDbSymbolTableIteratorPtr it = table->makeIterator(); !it->done(); it->step()) {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(it->getRecord().get());
    if (block.isNull()) continue;
    OdDbSortentsTablePtr order = OdDbSortentsTable::cast(block->getSortentsTable().get());
    if (order.isNull()) continue;
    OrderedBlock ordered{block->getName().toUtf8(), {}, false};
    OdUInt64 previousKey = 0;
    OdUInt64 previousHandle = 0;
    for (OdDbBlockEntityIteratorPtr entities = block->newIterator(true, true, true);
         !entities->done(); entities->step()) {
      const OdDbObjectId id = entities->objectId();
      const OdUInt64 key = order->sortHandleOf(id);
      EXPECT_GE(key, previousKey) << ordered.name << " at " << std::hex << id.handle();
      ordered.differsFromHandleOrder =
          ordered.differsFromHandleOrder || id.handle() < previousHandle;
      previousKey = key;
      previousHandle = id.handle();
      ordered.handles.push_back(id.handle());
    }
    OdDbObjectIdArray full;
    order->fullDrawOrder(full);
    EXPECT_EQ(full.size(), ordered.handles.size()) << ordered.name;
    blocks.push_back(ordered);
  }
  return blocks;
}

}  // namespace

TEST(DrawOrderCorpus, BlocksWithATableDrawInItsOrderFromDwgAndDxfAlike) {
  KX_SKIP_WITHOUT_CORPUS();
  kxdump::Kernel kernel;
  odDbRegisterDwgLoaders();
  // Whether the table moves any entity out of handle order: PolyLine2D's one entry names no
  // entity, gh209_1's table is empty, ATMOS-DC22S's entries keep their entities in place.
  const struct {
    const char* drawing;
    bool reorders;
  } drawings[] = {{"2000/TS1", true},         {"2018/TS1", true},         {"2004/Surface", true},
                  {"2013/gh109_1", true},     {"2000/PolyLine2D", false}, {"2010/gh209_1", false},
                  {"2007/ATMOS-DC22S", false}};
  for (const auto& [drawing, reorders] : drawings) {
    SCOPED_TRACE(drawing);
    std::vector<std::vector<OrderedBlock>> reads;
    for (const char* kind : {".dwg", ".dxf"}) {
      const std::filesystem::path file = kxtest::corpusDrawing(std::string(drawing) + kind);
      if (!std::filesystem::exists(file)) continue;
      kxdump::ReadResult read = kxdump::readFile(kernel, file.string());
      ASSERT_TRUE(read.db) << file;
      reads.push_back(orderedBlocks(read.db.get()));
      ASSERT_FALSE(reads.back().empty()) << file << ": no draw-order table read";
      bool reordered = false;
      for (const OrderedBlock& block : reads.back())
        reordered = reordered || block.differsFromHandleOrder;
      EXPECT_EQ(reordered, reorders) << file;
    }
    ASSERT_FALSE(reads.empty());
    if (reads.size() < 2) continue;
    ASSERT_EQ(reads[0].size(), reads[1].size());
    for (std::size_t i = 0; i < reads[0].size(); ++i) {
      EXPECT_EQ(reads[0][i].name, reads[1][i].name);
      EXPECT_EQ(reads[0][i].handles, reads[1][i].handles) << reads[0][i].name;
    }
  }
}
