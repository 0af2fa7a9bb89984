// Damaged DXF drawings loaded whole into a database: a drawing cut at any section boundary, or
// carrying absurd counts, ends in a clear error of the normal read and a recovered database,
// never a crash, a hang or a huge allocation.
#include <algorithm>
#include <string>
#include "DxfReadTestSupport.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/object/OdDbIdMap.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "tests/support/Corpus.h"

using namespace dxfread;

namespace {

class HostileDxfLoad : public DxfReadTest {};

// Every way the drawing can stop early at a section boundary, for a drawing of each kind (R12,
// R2000 with CLASSES, R2018 with every section).
TEST_F(HostileDxfLoad, CutAtEverySectionBoundaryRecovers) {
  KX_SKIP_WITHOUT_CORPUS();
  for (const char* name : {"r12/Leader.dxf", "2000/TS1.dxf", "sample_2018.dxf"}) {
    const std::string data = fileBytes(corpusPath(name));
    SCOPED_TRACE(name);
    int cuts = 0;
    for (const char* mark : {"\nSECTION", "\nENDSEC"}) {
      for (std::size_t at = data.find(mark); at != std::string::npos;
           at = data.find(mark, at + 1)) {
        const std::string part = data.substr(0, at + 1);  // ends after a group-code line "0"
        SCOPED_TRACE(at);
        kxdump::ReadResult r = read(part);
        EXPECT_TRUE(r.recovered) << "a cut drawing must not pass a normal read";
        EXPECT_FALSE(r.normalError.empty());
        ++cuts;
      }
    }
    EXPECT_GT(cuts, 4);
  }
}

// Counts are what the file says, not what it holds: none of them may size an allocation or
// drive a loop past the records that are there.
TEST_F(HostileDxfLoad, AbsurdCountsCostNothing) {
  struct Case {
    const char* what;
    int code;
    const char* from;
    const char* to;
  };
  const Case cases[] = {
      {"table record count", 70, "2", "2147483647"},
      {"negative table record count", 70, "2", "-2147483648"},
      {"record count beyond 64 bits", 70, "2", "99999999999999999999999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Groups groups = smallDrawing();
    bool replaced = false;
    for (auto& g : groups)
      if (!replaced && g.first == c.code && g.second == c.from) g.second = c.to, replaced = true;
    ASSERT_TRUE(replaced);
    kxdump::ReadResult r = read(dxfText(groups));
    EXPECT_FALSE(r.db.isNull()) << r.normalError << " / " << r.recoverError;
  }
}

// An exchange file of the first releases (no group codes) loads; a damaged one fails a normal
// read with its line and is recovered up to the damage.
TEST_F(HostileDxfLoad, PreGroupCodeDxfLoadsAndItsDamageIsClear) {
  const std::string old =
      "EXTENTS,1\r\n0.000000,8.000000,0.000000,8.000000\r\nLIMITS,1\r\n0.0,12.0,0.0,9.0\r\n";
  kxdump::ReadResult r = read(old);
  ASSERT_FALSE(r.db.isNull()) << r.normalError;
  EXPECT_EQ(r.db->getLIMMAX().x, 12.0);
  kxdump::ReadResult damaged = read(old + "LINE,1\r\n1,2,x,4\r\n");
  EXPECT_NE(damaged.normalError.find("line 6"), std::string::npos) << damaged.normalError;
  EXPECT_FALSE(damaged.db.isNull()) << damaged.recoverError;
}

int entitiesOf(const OdDbObjectId& block) {
  OdDbObjectPtr object = block.openObject(OdDb::kForRead);
  auto* record = dynamic_cast<OdDbBlockTableRecord*>(object.get());
  if (!record) return -1;
  int count = 0;
  for (OdDbBlockEntityIteratorPtr it = record->newIterator(); !it->done(); it->step()) ++count;
  return count;
}

// A handle at the top of the range (or beyond it) may not wrap the next handle to 0: the
// recover read gives the object a new handle, keeps it where the file put it, and the read
// still adds the objects every drawing has.
TEST_F(HostileDxfLoad, HandlesAtTheTopOfTheRangeNeverWrap) {
  struct Case {
    const char* what;
    const char* header;  // the $HANDSEED's value
    const char* line;    // the LINE's handle
  };
  const Case cases[] = {
      {"object at the top", "FF", "FFFFFFFFFFFFFFFF"},
      {"object beyond 64 bits", "FF", "1FFFFFFFFFFFFFFFF"},
      {"seed at the top", "FFFFFFFFFFFFFFFF", "30"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Groups groups = smallDrawing();
    for (auto& g : groups) {
      if (g.first == 5 && g.second == "FF") g.second = c.header;
      if (g.first == 5 && g.second == "30") g.second = c.line;
    }
    kxdump::ReadResult r = read(dxfText(groups));
    ASSERT_FALSE(r.db.isNull()) << r.normalError << " / " << r.recoverError;
    EXPECT_TRUE(r.recovered);
    EXPECT_EQ(entitiesOf(r.db->idOfModelSpaceBlock()), 2);
    EXPECT_FALSE(r.db->idOfMaterialDictionary(false).isNull());
    const OdUInt64 next = r.db->nextFreeHandle();
    EXPECT_GT(next, 0x31u);
    EXPECT_LT(next, OdDbIdMap::kHandleCeiling);
  }
}

// Blocks B0..Bn, each inserting the next (twice when `twice`), the last holding one line;
// model space inserts B0. In the oldest form (no version, handles or subclass markers), the one
// a generator of hostile files would write: ten thousand levels take 1.3 MB.
std::string nestedBlocks(int levels, bool twice) {
  Groups g = {{0, "SECTION"}, {2, "BLOCKS"}};
  for (int i = 0; i < levels; ++i) {
    const std::string name = "B" + std::to_string(i);
    g.insert(
        g.end(),
        {{0, "BLOCK"}, {8, "0"}, {2, name}, {70, "0"}, {10, "0"}, {20, "0"}, {30, "0"}, {3, name}});
    if (i + 1 < levels) {
      for (int n = 0; n < (twice ? 2 : 1); ++n)
        g.insert(g.end(), {{0, "INSERT"},
                           {8, "0"},
                           {2, "B" + std::to_string(i + 1)},
                           {10, std::to_string(n)},
                           {20, "0"},
                           {30, "0"}});
    } else {
      g.insert(g.end(), {{0, "LINE"},
                         {8, "0"},
                         {10, "0"},
                         {20, "0"},
                         {30, "0"},
                         {11, "1"},
                         {21, "1"},
                         {31, "0"}});
    }
    g.push_back({0, "ENDBLK"});
  }
  g.insert(g.end(), {{0, "ENDSEC"},
                     {0, "SECTION"},
                     {2, "ENTITIES"},
                     {0, "INSERT"},
                     {8, "0"},
                     {2, "B0"},
                     {10, "0"},
                     {20, "0"},
                     {30, "0"},
                     {0, "ENDSEC"},
                     {0, "EOF"}});
  return dxfText(g);
}

OdResult extentsOfTheInsert(OdDbDatabase* db, OdGeExtents3d& box) {
  OdDbObjectPtr object = db->idOfModelSpaceBlock().openObject();
  auto* model = dynamic_cast<OdDbBlockTableRecord*>(object.get());
  if (!model) return eNullObjectPointer;
  OdDbBlockEntityIteratorPtr it = model->newIterator();
  if (it->done()) return eNullObjectPointer;
  OdDbObjectPtr insert = it->entity(OdDb::kForRead, false);
  return insert->geometricExtents(box);
}

// Read from a file, nesting ten thousand deep is not followed to the end (the stack would not
// hold it), and a block inserted twice into each of thirty levels above it is measured once per
// path through the walk's cache, not 2^30 times. (The line has no extents of its own here, so
// the answer is "none"; the extents themselves are checked with the block tests.)
TEST_F(HostileDxfLoad, DeepAndDoublingBlockNestingStaysBounded) {
  struct Case {
    const char* what;
    int levels;
    bool twice;
  };
  const Case cases[] = {{"ten thousand deep", 10000, false}, {"doubling thirty times", 30, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kxdump::ReadResult r = read(nestedBlocks(c.levels, c.twice));
    ASSERT_FALSE(r.db.isNull()) << r.normalError << " / " << r.recoverError;
    OdGeExtents3d box;
    EXPECT_NE(extentsOfTheInsert(r.db.get(), box), eNullObjectPointer);
  }
}

// A damaged block table (its records read as outside any table) is made anew in a recover
// read; the entities that name the old model-space record as their owner still land in model
// space, and a paper-space entity in paper space.
TEST_F(HostileDxfLoad, EntitiesOfARebuiltBlockTableLandInTheirSpaces) {
  Groups groups = smallDrawing();
  const Groups tableStart = {{0, "TABLE"}, {2, "BLOCK_RECORD"},      {5, "1"},
                             {330, "0"},   {100, "AcDbSymbolTable"}, {70, "2"}};
  auto at = std::search(groups.begin(), groups.end(), tableStart.begin(), tableStart.end());
  ASSERT_NE(at, groups.end());
  groups.erase(at, at + std::ptrdiff_t(tableStart.size()));
  // The circle goes to paper space (67), still naming the old model-space record.
  for (auto it = groups.begin(); it != groups.end(); ++it)
    if (it->first == 5 && it->second == "31") {
      groups.insert(it + 3, {67, "1"});
      break;
    }
  kxdump::ReadResult r = read(dxfText(groups));
  ASSERT_FALSE(r.db.isNull()) << r.normalError << " / " << r.recoverError;
  EXPECT_TRUE(r.recovered);
  EXPECT_EQ(entitiesOf(r.db->idOfModelSpaceBlock()), 1);
  EXPECT_EQ(entitiesOf(r.db->idOfPaperSpaceBlock()), 1);
}

}  // namespace
