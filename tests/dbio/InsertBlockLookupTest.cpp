// INSERTs name their block by name: a read answers repeated names from what it found before,
// as long as the record found is still the live block of that name. The blocks learn of their
// INSERTs at the end of the load, each list in the order the INSERTs were read.
#include "DxfReadTestSupport.h"
#include "db/entities/blockrefs/OdDbBlockReference.h"
#include "db/symboltables/blocks/OdDbBlockTable.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "platform/dxf/OdDbDxfInFiler.h"
#include "platform/dxf/OdDxfLoadResolver.h"

using namespace dxfread;

namespace {

class InsertBlockLookup : public DxfReadTest {};

Groups lookupBlockGroups(const char* name, const Groups& entities) {
  Groups groups = {{0, "BLOCK"}, {8, "0"}, {2, name}, {70, "0"}, {10, "0.0"}, {20, "0.0"}};
  groups.insert(groups.end(), entities.begin(), entities.end());
  groups.insert(groups.end(), {{0, "ENDBLK"}, {8, "0"}});
  return groups;
}

Groups lookupInsertGroups(const char* name, const char* x) {
  return {{0, "INSERT"}, {8, "0"}, {2, name}, {10, x}, {20, "0.0"}};
}

const Groups kLookupLine = {{0, "LINE"}, {8, "0"}, {10, "0.0"}, {20, "0.0"}, {11, "1.0"}, {21, "1.0"}};

// An R12 file: the blocks in BLOCKS, the INSERTs of `entities` in ENTITIES.
std::string lookupR12Drawing(const std::vector<Groups>& blocks, const std::vector<Groups>& entities) {
  Groups groups = {{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1009"},
                   {0, "ENDSEC"},  {0, "SECTION"}, {2, "BLOCKS"}};
  for (const Groups& block : blocks) groups.insert(groups.end(), block.begin(), block.end());
  groups.insert(groups.end(), {{0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"}});
  for (const Groups& entity : entities) groups.insert(groups.end(), entity.begin(), entity.end());
  groups.insert(groups.end(), {{0, "ENDSEC"}, {0, "EOF"}});
  return dxfText(groups);
}

struct LookupInsertedBlock {
  std::string name;
  bool erased = true;
  std::vector<std::string> entities;  // class names
};

std::vector<LookupInsertedBlock> lookupLookupInsertedBlocks(OdDbDatabase* db) {
  std::vector<LookupInsertedBlock> found;
  OdDbObjectPtr model = db->idOfModelSpaceBlock().openObject();
  auto* space = dynamic_cast<OdDbBlockTableRecord*>(model.get());
  if (!space) return found;
  for (OdDbBlockEntityIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    OdDbObjectPtr entity = it->entity(OdDb::kForRead, false);
    const OdDbBlockReference* ref = OdDbBlockReference::cast(entity.get()).get();
    if (!ref) continue;
    LookupInsertedBlock block;
    OdDbObjectPtr record = ref->blockTableRecord().openObject(OdDb::kForRead, true);
    if (auto* btr = dynamic_cast<OdDbBlockTableRecord*>(record.get())) {
      block.name = btr->getName().toUtf8();
      block.erased = ref->blockTableRecord().isErased();
      for (OdDbBlockEntityIteratorPtr inner = btr->newIterator(); !inner->done(); inner->step()) {
        OdDbObjectPtr e = inner->entity(OdDb::kForRead, false);
        if (!e.isNull()) block.entities.push_back(e->isA()->name().toUtf8());
      }
    }
    found.push_back(block);
  }
  return found;
}

// Every spelling of a name finds the one block; a block inserted from inside another block
// before the drawing's own INSERTs leaves nothing behind that the later INSERTs would find.
TEST_F(InsertBlockLookup, EverySpellingOfANameFindsItsBlock) {
  const std::string text = lookupR12Drawing(
      {lookupBlockGroups("DOOR", kLookupLine), lookupBlockGroups("FRAME", lookupInsertGroups("door", "0.0"))},
      {lookupInsertGroups("DOOR", "1.0"), lookupInsertGroups("Door", "2.0"), lookupInsertGroups("door", "3.0"),
       lookupInsertGroups("FRAME", "4.0")});
  kxdump::ReadResult r = read(text);
  ASSERT_FALSE(r.recovered) << r.normalError;
  const std::vector<LookupInsertedBlock> blocks = lookupLookupInsertedBlocks(r.db.get());
  ASSERT_EQ(blocks.size(), 4u);
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(blocks[i].name, "DOOR");
    EXPECT_FALSE(blocks[i].erased);
    EXPECT_EQ(blocks[i].entities, std::vector<std::string>{"AcDbLine"});
  }
  EXPECT_EQ(blocks[3].name, "FRAME");
  EXPECT_EQ(blocks[3].entities, std::vector<std::string>{"AcDbBlockReference"});
}

// The same INSERT read twice through one controller (as one load reads every record): what
// the first read found is not given to the second once the block has another name, or its name
// has gone to another block, or it is erased.
OdDbObjectId lookupThroughMemo(OdDbDatabase* db, OdDbFilerController& controller, const char* name) {
  const std::vector<OdDxfGroup> groups = {
      {0, OdString("INSERT")},  {100, OdString("AcDbEntity")}, {8, OdString("0")},
      {100, OdString("AcDbBlockReference")}, {2, OdString(name)}, {10, 0.0}, {20, 0.0}, {30, 0.0}};
  OdDbDxfInFilerPtr filer = OdDbDxfInFiler::createOnGroups(groups, OdDb::vAC15, db);
  filer->setController(&controller);
  filer->nextItem();  // the record's group 0
  OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
  EXPECT_EQ(ref->readDxfFields(filer.get()), eOk);
  return ref->blockTableRecord();
}

TEST_F(InsertBlockLookup, ABlockFoundBeforeIsAskedAgainOnceItChanged) {
  kxdump::ReadResult r = read(lookupR12Drawing({lookupBlockGroups("DOOR", kLookupLine)}, {}));
  ASSERT_FALSE(r.recovered) << r.normalError;
  OdDbDatabase* db = r.db.get();
  OdDxfLoaderController controller;
  const OdDbObjectId first = lookupThroughMemo(db, controller, "DOOR");
  ASSERT_FALSE(first.isNull());
  EXPECT_EQ(lookupThroughMemo(db, controller, "door"), first);

  // Renamed, and a new block takes the name.
  OdDbSymbolTableRecordPtr(first.openObject(OdDb::kForWrite))->setName(OdString("OLD"));
  OdDbBlockTableRecordPtr second = OdDbBlockTableRecord::createObject();
  second->setName(OdString("DOOR"));
  OdDbSymbolTablePtr(db->idOfBlockTable().openObject(OdDb::kForWrite))->add(second.get());
  second.release();
  const OdDbObjectId secondId = lookupThroughMemo(db, controller, "DOOR");
  EXPECT_FALSE(secondId.isNull());
  EXPECT_NE(secondId, first);
  EXPECT_EQ(lookupThroughMemo(db, controller, "OLD"), first);

  // Erased: no block of the name is left.
  secondId.openObject(OdDb::kForWrite)->setErasedState(true);
  EXPECT_TRUE(lookupThroughMemo(db, controller, "DOOR").isNull());
}

// The references on the block's list, as the x of their insertion points.
std::vector<double> lookupReferenceXs(OdDbDatabase* db, const char* blockName) {
  OdDbBlockTablePtr table = OdDbBlockTable::cast(db->idOfBlockTable().openObject().get());
  OdDbBlockTableRecordPtr block =
      OdDbBlockTableRecord::cast(table->getAt(OdString(blockName)).openObject().get());
  std::vector<double> xs;
  if (block.isNull()) return xs;
  OdDbObjectIdArray ids;
  block->getBlockReferenceIds(ids);
  for (const OdDbObjectId& id : ids) {
    OdDbBlockReferencePtr ref = OdDbBlockReference::cast(id.openObject().get());
    xs.push_back(ref.isNull() ? -1.0 : ref->position().x);
  }
  return xs;
}

// Interleaved INSERTs of two blocks, one of them inside the other block, and one INSERT naming
// two blocks: each block lists its own references once, in the order they were read, and a
// reference changed after the load does not register again.
TEST_F(InsertBlockLookup, EveryBlockListsItsInsertsInReadOrder) {
  Groups twoNames = lookupInsertGroups("DOOR", "9.0");
  twoNames.push_back({2, "FRAME"});
  const std::string text = lookupR12Drawing(
      {lookupBlockGroups("DOOR", kLookupLine),
       lookupBlockGroups("FRAME", lookupInsertGroups("door", "0.0"))},
      {lookupInsertGroups("DOOR", "1.0"), lookupInsertGroups("FRAME", "2.0"),
       lookupInsertGroups("Door", "3.0"), twoNames, lookupInsertGroups("FRAME", "4.0")});
  kxdump::ReadResult r = read(text);
  ASSERT_FALSE(r.recovered) << r.normalError;
  OdDbDatabase* db = r.db.get();
  EXPECT_EQ(lookupReferenceXs(db, "DOOR"), (std::vector<double>{0.0, 1.0, 3.0}));
  EXPECT_EQ(lookupReferenceXs(db, "FRAME"), (std::vector<double>{2.0, 9.0, 4.0}));

  OdDbObjectPtr model = db->idOfModelSpaceBlock().openObject();
  auto* space = dynamic_cast<OdDbBlockTableRecord*>(model.get());
  ASSERT_NE(space, nullptr);
  OdDbBlockEntityIteratorPtr it = space->newIterator();
  ASSERT_FALSE(it->done());
  OdDbBlockReferencePtr first = OdDbBlockReference::cast(it->entity(OdDb::kForWrite, false).get());
  ASSERT_FALSE(first.isNull());
  first->setPosition(OdGePoint3d(1.0, 5.0, 0.0));
  first.release();
  EXPECT_EQ(lookupReferenceXs(db, "DOOR"), (std::vector<double>{0.0, 1.0, 3.0}));
}

// Hundreds of blocks inserted in turn (the end of the load numbers far more blocks than it
// first makes room for), one INSERT inside a block naming a block defined after it, and one
// naming a block defined nowhere: each block lists exactly its own references, those read as
// they came in the order they were read.
TEST_F(InsertBlockLookup, ManyBlocksInsertedInTurnEachListTheirOwnInsertsInReadOrder) {
  constexpr int kBlocks = 300;
  std::vector<std::string> names;
  for (int b = 0; b < kBlocks; ++b) names.push_back("B" + std::to_string(b));
  std::vector<Groups> blocks;
  blocks.push_back(lookupBlockGroups("OUTER", lookupInsertGroups("LATER", "-1.0")));
  for (const std::string& name : names)
    blocks.push_back(lookupBlockGroups(name.c_str(), kLookupLine));
  blocks.push_back(lookupBlockGroups("LATER", kLookupLine));
  // Round 0 inserts the blocks in order, round 1 backwards, round 2 in order again; the x of
  // each INSERT tells its round and block.
  std::vector<std::string> xs;
  std::vector<Groups> inserts;
  std::vector<std::vector<double>> expected(kBlocks);
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < kBlocks; ++i) {
      const int b = round == 1 ? kBlocks - 1 - i : i;
      const double x = round * 1000.0 + b;
      xs.push_back(std::to_string(x));
      expected[std::size_t(b)].push_back(x);
    }
  }
  for (int k = 0; k < 3 * kBlocks; ++k) {
    const int round = k / kBlocks;
    const int i = k % kBlocks;
    const int b = round == 1 ? kBlocks - 1 - i : i;
    inserts.push_back(
        lookupInsertGroups(names[std::size_t(b)].c_str(), xs[std::size_t(k)].c_str()));
  }
  inserts.push_back(lookupInsertGroups("NOWHERE", "-2.0"));
  kxdump::ReadResult r = read(lookupR12Drawing(blocks, inserts));
  ASSERT_FALSE(r.recovered) << r.normalError;
  OdDbDatabase* db = r.db.get();
  for (int b = 0; b < kBlocks; ++b) {
    SCOPED_TRACE(names[std::size_t(b)]);
    EXPECT_EQ(lookupReferenceXs(db, names[std::size_t(b)].c_str()), expected[std::size_t(b)]);
  }
  EXPECT_EQ(lookupReferenceXs(db, "LATER"), (std::vector<double>{-1.0}));
  EXPECT_EQ(lookupReferenceXs(db, "NOWHERE"), (std::vector<double>{-2.0}));
}

}  // namespace
