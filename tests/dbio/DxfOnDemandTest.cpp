// Entities a large DXF file leaves unread, their values kept, until they are opened: the drawing
// must be the one a whole read makes, entities go back to their kept values once let go
// unchanged, and the file is not read again (it may change or go once read).
#include <unistd.h>
#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <tuple>
#include "DxfReadTestSupport.h"
#include "db/annotation/dimensions/OdDbDimension.h"
#include "db/annotation/text/OdDbText.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/database/OdDbPictureMemo.h"
#include "db/core/entity/OdDbEntity.h"
#include "db/core/object/OdDbObjectsOnDemand.h"
#include "db/entities/curves/OdDbCircle.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/io/OdDbDxfLoader.h"
#include "db/io/OdDbDxfRecordsOnDemand.h"
#include "db/io/OdDbLoadedClasses.h"
#include "db/objects/proxies/OdDbProxyObject.h"
#include "db/symboltables/OdDbSymbolTable.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/styles/OdDbLayerTableRecord.h"
#include "gi/OdGiEntityListing.h"
#include "platform/dxf/OdDxfGroupReader.h"
#include "platform/kernel/OdFileStreamBuf.h"
#include "tests/support/RecordingGeometry.h"

using namespace dxfread;

namespace {

namespace fs = std::filesystem;

// Every text file read from disk leaves its plain entities in the file, whatever its size.
class DxfOnDemandTest : public DxfReadTest {
 protected:
  void SetUp() override {
    DxfReadTest::SetUp();
    OdDbDxfLoader::setOnDemandThreshold(0);
    m_folder = fs::temp_directory_path() / ("kestrix-dxf-on-demand-" + std::to_string(::getpid()));
    fs::create_directories(m_folder);
  }
  void TearDown() override {
    OdDbDxfLoader::setOnDemandThreshold(OdDbDxfLoader::kDefaultOnDemandThreshold);
    DxfReadTest::TearDown();
    std::error_code ignored;
    fs::remove_all(m_folder, ignored);
  }

  fs::path write(const std::string& bytes) {
    const fs::path path = m_folder / ("drawing" + std::to_string(++m_files) + ".dxf");
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  OdDbDatabasePtr readFromDisk(const fs::path& path) {
    auto stream =
        OdFileStreamBuf::createNew(OdString::fromUtf8(path.string().c_str()), Oda::kFileRead);
    return kernel().host().readDrawingStream(stream.get());
  }

  // The drawing read whole from memory, and read from a file that keeps what it can there.
  struct ReadBothWays {
    kxdump::ReadResult whole;
    OdDbDatabasePtr onDemand;
  };
  ReadBothWays readWholeAndOnDemand(const std::string& bytes) {
    OdDbDxfLoader::setOnDemandThreshold(OdDbDxfLoader::kDefaultOnDemandThreshold);
    ReadBothWays both{read(bytes), OdDbDatabasePtr()};
    OdDbDxfLoader::setOnDemandThreshold(0);
    both.onDemand = readFromDisk(write(bytes));
    return both;
  }

  static OdDbDxfRecordsOnDemand* source(OdDbDatabase* db) {
    return dynamic_cast<OdDbDxfRecordsOnDemand*>(
        OdDbDatabaseImpl::getImpl(db)->m_onDemandSource.get());
  }
  static OdDbStub* stubOf(OdDbDatabase* db, OdUInt64 handle) {
    return db->getOdDbObjectId(handle).stub();
  }
  static std::size_t unloadedCount(OdDbDatabase* db) {
    std::size_t count = 0;
    for (OdDbStub* stub : OdDbDatabaseImpl::getImpl(db)->m_idMap->stubsInHandleOrder())
      if (odDbIsUnloaded(stub)) ++count;
    return count;
  }

 private:
  fs::path m_folder;
  int m_files = 0;
};

// The dump of a drawing without the identifiers a read makes anew when the file has none.
std::string dumpOf(OdDbDatabase* db) {
  std::istringstream lines(kxdump::dump(db));
  std::string kept, line;
  while (std::getline(lines, line))
    if (line.rfind("$FINGERPRINTGUID", 0) != 0 && line.rfind("$VERSIONGUID", 0) != 0)
      kept += line + "\n";
  return kept;
}

// Model space measured as a picture measures it.
OdGeExtents3d modelSpaceExtents(OdDbDatabase* db) {
  OdDbObjectPtr space = db->idOfModelSpaceBlock().openObject(OdDb::kForRead);
  OdGeExtents3d extents;
  const OdDbBlockTableRecord* record = OdDbBlockTableRecord::cast(space.get());
  EXPECT_TRUE(record && record->geometricExtents(extents) == eOk);
  return extents;
}

// Model space measured as a picture's zoom measures it, under a picture's memo.
OdGeExtents3d zoomExtentsOf(OdDbDatabase* db) {
  OdDbPictureMemo memo(db);
  return modelSpaceExtents(db);
}

void freezeLayersNamed(OdDbDatabase* db, std::initializer_list<const char16_t*> names) {
  const OdDbSymbolTablePtr table = OdDbSymbolTable::cast(db->idOfLayerTable().openObject());
  for (const char16_t* name : names)
    OdDbLayerTableRecordPtr(table->getAt(OdString(name)).openObject(OdDb::kForWrite))
        ->setIsFrozen(true);
}

// A model space line of `layer` from (x0, y0) to (x1, y1).
Groups onDemandLine(const std::string& handle, const std::string& layer, const std::string& x0,
                    const std::string& y0, const std::string& x1, const std::string& y1) {
  return {{0, "LINE"}, {5, handle},       {330, "1F"}, {100, "AcDbEntity"},
          {8, layer},  {100, "AcDbLine"}, {10, x0},    {20, y0},
          {30, "0"},   {11, x1},          {21, y1},    {31, "0"}};
}

// The small drawing with `records` added at the end of its ENTITIES section.
std::string withEntities(const Groups& records) {
  Groups groups = smallDrawing();
  auto at = std::find(groups.begin(), groups.end(), std::pair<int, std::string>(2, "ENTITIES"));
  at = std::find(at, groups.end(), std::pair<int, std::string>(0, "ENDSEC"));
  groups.insert(at, records.begin(), records.end());
  return dxfText(groups);
}

// Inserts `more` into `groups` before the first `group` after the first `after`.
void insertGroupsBefore(Groups& groups, const std::pair<int, std::string>& after,
                        const std::pair<int, std::string>& group, const Groups& more) {
  const auto from = std::find(groups.begin(), groups.end(), after);
  groups.insert(std::find(from, groups.end(), group), more.begin(), more.end());
}

// An R12 file without tables: lines, circles, arcs and points on layers the file never defines,
// and a text among them.
std::string generatedR12Drawing() {
  Groups groups = {{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1009"}, {0, "ENDSEC"},
                   {0, "SECTION"}, {2, "ENTITIES"}};
  for (int i = 0; i < 40; ++i) {
    const std::string x = std::to_string(i % 7), y = std::to_string(i / 7);
    const std::string layer = i % 3 ? "0" : "Walls";
    switch (i % 5) {
      case 0:
        groups.insert(groups.end(), {{0, "LINE"}, {8, layer}, {10, x}, {20, y}, {11, y}, {21, x}});
        break;
      case 1:
        groups.insert(groups.end(), {{0, "CIRCLE"}, {8, layer}, {10, x}, {20, y}, {40, "0.5"}});
        break;
      case 2:
        groups.insert(groups.end(), {{0, "ARC"}, {8, layer}, {62, "3"}, {10, x}, {20, y},
                                     {40, "2"}, {50, "10"}, {51, "200"}});
        break;
      case 3:
        groups.insert(groups.end(), {{0, "POINT"}, {8, layer}, {10, x}, {20, y}});
        break;
      default:
        groups.insert(groups.end(), {{0, "TEXT"}, {8, layer}, {10, x}, {20, y}, {40, "1"},
                                     {1, "note " + x}});
    }
  }
  groups.insert(groups.end(), {{0, "ENDSEC"}, {0, "EOF"}});
  return dxfText(groups);
}

// Two generated drawings and every DXF drawing of the corpus, by name.
std::vector<std::pair<std::string, std::string>> namedDrawings() {
  std::vector<std::pair<std::string, std::string>> drawings = {
      {"generated R12", generatedR12Drawing()}, {"small R2000", withEntities({})}};
  if (kxtest::haveCorpus())
    for (const std::string& relative : corpusDxfFiles())
      drawings.emplace_back(relative, fileBytes(corpusPath(relative)));
  return drawings;
}

TEST_F(DxfOnDemandTest, ReadsTheDrawingAWholeReadMakes) {
  const std::vector<std::pair<std::string, std::string>> drawings = namedDrawings();
  std::size_t drawingsLeavingEntities = 0;
  for (const auto& [name, bytes] : drawings) {
    SCOPED_TRACE(name);
    const kxdump::ReadResult whole = read(bytes);
    if (whole.db.isNull() || whole.recovered) continue;  // only a plain read leaves anything
    OdDbDatabasePtr onDemand = readFromDisk(write(bytes));
    ASSERT_FALSE(onDemand.isNull());
    if (source(onDemand.get())) ++drawingsLeavingEntities;
    const std::size_t left = unloadedCount(onDemand.get());
    EXPECT_EQ(dumpOf(whole.db.get()), dumpOf(onDemand.get()));
    // The dump opened every entity, and each went back to its file.
    EXPECT_EQ(unloadedCount(onDemand.get()), left);
  }
  EXPECT_GE(drawingsLeavingEntities, std::size_t(2));
}

// A file scanned on a thread of its own while the load takes the records scanned before gives the
// drawing a scan in turn gives, with or without entities left in the file, text or binary.
TEST_F(DxfOnDemandTest, ReadingAheadMakesTheDrawingAReadInTurnMakes) {
  std::vector<std::pair<std::string, std::string>> drawings = namedDrawings();
  drawings.emplace_back("small R2000, binary", dxfBinary(smallDrawing()));
  const auto readWith = [&](const fs::path& path, OdUInt64 readAheadFrom) {
    OdDbDxfLoader::setReadAheadThreshold(readAheadFrom);
    OdDbDatabasePtr db;
    try {
      db = readFromDisk(path);
    } catch (const OdError&) {
    }
    OdDbDxfLoader::setReadAheadThreshold(OdDbDxfLoader::kDefaultReadAheadThreshold);
    return db;
  };
  for (const OdUInt64 onDemandFrom : {OdUInt64(0), ~OdUInt64(0)}) {
    OdDbDxfLoader::setOnDemandThreshold(onDemandFrom);
    for (const auto& [name, bytes] : drawings) {
      SCOPED_TRACE(name);
      const fs::path path = write(bytes);
      OdDbDatabasePtr inTurn = readWith(path, ~OdUInt64(0));
      OdDbDatabasePtr ahead = readWith(path, 0);
      ASSERT_EQ(inTurn.isNull(), ahead.isNull());
      if (!inTurn.isNull()) {
        EXPECT_EQ(dumpOf(inTurn.get()), dumpOf(ahead.get()));
      }
    }
  }
}

// Model space lists its entities in file order, those read and those left in the file alike, in
// a read on demand and in a whole read, over more entities than the loader hands a block at once.
TEST_F(DxfOnDemandTest, ModelSpaceListsItsEntitiesInFileOrder) {
  Groups records;
  std::vector<OdUInt64> handles;
  for (OdUInt64 handle = 0x100; handle < 0x100 + 700; ++handle) {
    char text[17];
    std::snprintf(text, sizeof text, "%llX", static_cast<unsigned long long>(handle));
    const Groups record =
        handle % 7 == 3
            ? Groups{{0, "TEXT"}, {5, text},  {330, "1F"}, {100, "AcDbEntity"}, {8, "0"},
                     {100, "AcDbText"}, {10, "0"}, {20, "0"}, {40, "1"}, {1, "x"}}
            : Groups{{0, "LINE"}, {5, text},  {330, "1F"}, {100, "AcDbEntity"}, {8, "Walls"},
                     {100, "AcDbLine"}, {10, "1"}, {20, "2"}, {11, "3"}, {21, "4"}};
    records.insert(records.end(), record.begin(), record.end());
    handles.push_back(handle);
  }
  const std::string bytes = withEntities(records);
  OdDbDatabasePtr onDemand = readFromDisk(write(bytes));
  ASSERT_FALSE(onDemand.isNull());
  EXPECT_GT(unloadedCount(onDemand.get()), std::size_t(500));
  const kxdump::ReadResult whole = read(bytes);
  ASSERT_FALSE(whole.db.isNull());
  for (OdDbDatabase* db : {onDemand.get(), whole.db.get()}) {
    OdDbObjectPtr model = db->idOfModelSpaceBlock().openObject(OdDb::kForRead);
    auto* block = dynamic_cast<OdDbBlockTableRecord*>(model.get());
    ASSERT_NE(block, nullptr);
    std::vector<OdUInt64> listed;
    for (OdDbBlockEntityIteratorPtr it = block->newIterator(); !it->done(); it->step())
      if (it->objectId().handle() >= 0x100) listed.push_back(it->objectId().handle());
    EXPECT_EQ(listed, handles);
  }
}

TEST_F(DxfOnDemandTest, TheLoadLeavesPlainEntitiesUnreadAndTheirLayersMade) {
  OdDbDatabasePtr db = readFromDisk(write(generatedR12Drawing()));
  ASSERT_FALSE(db.isNull());
  OdDbDxfRecordsOnDemand* left = source(db.get());
  ASSERT_NE(left, nullptr);
  // 32 plain entities; the first on each of the two layers the file lacks is read, so that the
  // load's end makes the layer; nothing after the load read any of the others.
  EXPECT_EQ(unloadedCount(db.get()), std::size_t(30));
  EXPECT_EQ(left->recordsRead(), std::size_t(0));
  EXPECT_FALSE(db->idOfLayerTable().isNull());
}

// Entities left in the file count by the class their source tells: the record of the classes
// read holds it, and lists no objects of a watched class they may be of (the closing steps then
// look at every entity); the objects of another class, and those with a dictionary, are listed
// as in a drawing read whole.
TEST_F(DxfOnDemandTest, EntitiesLeftInTheFileCountByTheClassTheirSourceTells) {
  OdDbDatabasePtr db = readFromDisk(write(generatedR12Drawing()));
  ASSERT_FALSE(db.isNull());
  ASSERT_GT(unloadedCount(db.get()), std::size_t(0));
  {
    OdDbLoadedClasses held(db.get());
    EXPECT_TRUE(held.mayHold(OdDbLine::desc()));
    EXPECT_TRUE(held.mayHold(OdDbCircle::desc()));
  }
  for (OdRxClass* leftClass : {OdDbLine::desc(), OdDbCurve::desc()}) {
    OdDbLoadedClasses held(db.get());
    held.watch(leftClass);
    EXPECT_EQ(held.objectsOf(leftClass), nullptr) << leftClass->name().toUtf8();
  }
  // The texts are read at once: the eight of them are listed, and no dictionary is missed.
  OdDbLoadedClasses held(db.get());
  held.watch(OdDbText::desc());
  held.watchExtensionDictionaries();
  const OdDbStubSet* texts = held.objectsOf(OdDbText::desc());
  ASSERT_NE(texts, nullptr);
  EXPECT_EQ(texts->size(), std::size_t(8));
  const std::vector<OdDbStub*>* withDictionaries = held.objectsWithExtensionDictionaries();
  ASSERT_NE(withDictionaries, nullptr);
  for (const OdDbStub* stub : *withDictionaries) EXPECT_FALSE(odDbIsUnloaded(stub));
}

TEST_F(DxfOnDemandTest, OnlyPlainModelSpaceRecordsStayInTheFile) {
  struct Case {
    const char* what;
    Groups record;  // handle 40
    bool left;
  };
  const Groups line = {{0, "LINE"}, {5, "40"}, {330, "1F"}, {100, "AcDbEntity"}, {8, "Walls"},
                       {100, "AcDbLine"}, {10, "1"}, {20, "2"}, {11, "3"}, {21, "4"}};
  auto lineWith = [&line](const Groups& more) {
    Groups groups = line;
    groups.insert(groups.end(), more.begin(), more.end());
    return groups;
  };
  const Case cases[] = {
      {"plain line", line, true},
      {"with a comment", lineWith({{999, "a note"}, {31, "0"}}), true},
      {"extended data", lineWith({{1001, "ACAD"}, {1000, "x"}}), false},
      {"paper space", lineWith({{67, "1"}}), false},
      {"model space named", lineWith({{67, "0"}}), true},
      {"owned by paper space",
       {{0, "LINE"}, {5, "40"}, {330, "1B"}, {100, "AcDbEntity"}, {8, "Walls"}, {10, "1"}},
       false},
      {"linetype the file lacks", lineWith({{6, "DASHED"}}), false},
      {"no layer", {{0, "LINE"}, {5, "40"}, {330, "1F"}, {10, "1"}, {20, "2"}}, false},
      {"text", {{0, "TEXT"}, {5, "40"}, {330, "1F"}, {8, "0"}, {1, "x"}, {40, "1"}}, false},
      // Left only in a block drawn once.
      {"multiline text",
       {{0, "MTEXT"}, {5, "40"}, {330, "1F"}, {100, "AcDbEntity"}, {8, "0"},
        {100, "AcDbMText"}, {10, "1"}, {20, "1"}, {40, "2.5"}, {1, "x"}},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string bytes = withEntities(c.record);
    OdDbDatabasePtr db = readFromDisk(write(bytes));
    ASSERT_FALSE(db.isNull());
    EXPECT_EQ(odDbIsUnloaded(stubOf(db.get(), 0x40)), c.left);
    const kxdump::ReadResult whole = read(bytes);
    ASSERT_FALSE(whole.db.isNull());
    EXPECT_EQ(dumpOf(whole.db.get()), dumpOf(db.get()));
  }
}

// The plain entities of an anonymous block (drawn by its one reference) stay in the file as model
// space's do, when they name the block as their owner; the block lists them in file order among
// those read. A named block, inserted again and again, has its entities read.
TEST_F(DxfOnDemandTest, AnAnonymousBlocksPlainEntitiesStayInTheFile) {
  for (const std::string name : {"*U1", "Door"}) {
    SCOPED_TRACE(name);
    const bool anonymous = name.front() == '*';
    Groups groups = smallDrawing();
    const auto insertBefore = [&groups](const std::pair<int, std::string>& after,
                                        const std::pair<int, std::string>& group,
                                        const Groups& more) {
      insertGroupsBefore(groups, after, group, more);
    };
    insertBefore({2, "TABLES"}, {0, "ENDSEC"},
                 {{0, "TABLE"}, {2, "STYLE"}, {5, "3"}, {330, "0"}, {100, "AcDbSymbolTable"},
                  {70, "1"},
                  {0, "STYLE"}, {5, "12"}, {330, "3"}, {100, "AcDbSymbolTableRecord"},
                  {100, "AcDbTextStyleTableRecord"}, {2, "Notes"}, {70, "0"}, {40, "0"},
                  {41, "1"}, {50, "0"}, {71, "0"}, {42, "2.5"}, {3, "txt"}, {4, ""},
                  {0, "ENDTAB"}});
    insertBefore({2, "BLOCK_RECORD"}, {0, "ENDTAB"},
                 {{0, "BLOCK_RECORD"}, {5, "50"}, {330, "1"}, {100, "AcDbSymbolTableRecord"},
                  {100, "AcDbBlockTableRecord"}, {2, name},
                  {0, "BLOCK_RECORD"}, {5, "70"}, {330, "1"}, {100, "AcDbSymbolTableRecord"},
                  {100, "AcDbBlockTableRecord"}, {2, "Tick"}});
    insertBefore({2, "BLOCKS"}, {0, "ENDSEC"},
                 {{0, "BLOCK"}, {5, "71"}, {330, "70"}, {100, "AcDbEntity"}, {8, "0"},
                  {100, "AcDbBlockBegin"}, {2, "Tick"}, {70, "0"}, {10, "0"}, {20, "0"},
                  {30, "0"}, {3, "Tick"}, {1, ""}, {1001, "ACAD"}, {1000, "kept with it"},
                  {0, "LINE"}, {5, "72"}, {330, "70"}, {100, "AcDbEntity"}, {8, "0"},
                  {100, "AcDbLine"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "1"},
                  {0, "ENDBLK"}, {5, "73"}, {330, "70"}, {100, "AcDbEntity"}, {8, "0"},
                  {100, "AcDbBlockEnd"},
                  {0, "BLOCK"}, {5, "51"}, {330, "50"}, {100, "AcDbEntity"}, {8, "0"},
                  {100, "AcDbBlockBegin"}, {2, name}, {70, anonymous ? "1" : "0"}, {10, "3"},
                  {20, "4"}, {30, "0"}, {3, name}, {1, ""}, {4, "A note"},
                  {0, "LINE"}, {5, "52"}, {330, "50"}, {100, "AcDbEntity"}, {8, "Walls"},
                  {100, "AcDbLine"}, {10, "1"}, {20, "2"}, {11, "3"}, {21, "4"},
                  // Naming model space as its owner: it goes there, read at once.
                  {0, "POINT"}, {5, "53"}, {330, "1F"}, {100, "AcDbEntity"}, {8, "0"},
                  {100, "AcDbPoint"}, {10, "5"}, {20, "5"},
                  {0, "CIRCLE"}, {5, "54"}, {330, "50"}, {100, "AcDbEntity"}, {8, "0"},
                  {100, "AcDbCircle"}, {10, "1"}, {20, "1"}, {40, "2"}, {1001, "ACAD"},
                  {1000, "x"},
                  {0, "ARC"}, {5, "55"}, {330, "50"}, {100, "AcDbEntity"}, {8, "0"}, {62, "0"},
                  {100, "AcDbCircle"}, {10, "0"}, {20, "0"}, {40, "1"}, {100, "AcDbArc"},
                  {50, "0"}, {51, "90"},
                  // A dimension's text: its escapes become characters when it is first read.
                  {0, "MTEXT"}, {5, "57"}, {330, "50"}, {100, "AcDbEntity"}, {8, "0"},
                  {100, "AcDbMText"}, {10, "1"}, {20, "1"}, {40, "2.5"}, {71, "5"},
                  {3, "first part "}, {1, "\\U+00B1 1.5"}, {7, "Notes"},
                  // A style the file lacks: read at once.
                  {0, "MTEXT"}, {5, "58"}, {330, "50"}, {100, "AcDbEntity"}, {8, "0"},
                  {100, "AcDbMText"}, {10, "1"}, {20, "1"}, {40, "2.5"}, {1, "x"},
                  {7, "NoSuchStyle"},
                  // An arrowhead: the block it names lists it once the load is done.
                  {0, "INSERT"}, {5, "59"}, {330, "50"}, {100, "AcDbEntity"}, {8, "0"},
                  {100, "AcDbBlockReference"}, {2, "Tick"}, {10, "1"}, {20, "2"}, {41, "0.25"},
                  {42, "0.25"}, {50, "180"},
                  // A block the file lacks: read at once.
                  {0, "INSERT"}, {5, "5A"}, {330, "50"}, {100, "AcDbEntity"}, {8, "0"},
                  {100, "AcDbBlockReference"}, {2, "NoSuchBlock"}, {10, "1"}, {20, "2"},
                  {0, "ENDBLK"}, {5, "56"}, {330, "50"}, {100, "AcDbEntity"}, {8, "0"},
                  {100, "AcDbBlockEnd"}});
    insertBefore({2, "ENTITIES"}, {0, "ENDSEC"},
                 {{0, "INSERT"}, {5, "60"}, {330, "1F"}, {100, "AcDbEntity"}, {8, "0"},
                  {100, "AcDbBlockReference"}, {2, name}, {10, "20"}, {20, "0"}});
    const std::string bytes = dxfText(groups);

    OdDbDatabasePtr db = readFromDisk(write(bytes));
    ASSERT_FALSE(db.isNull());
    const struct {
      OdUInt64 handle;
      bool left;
    } expected[] = {{0x52, anonymous}, {0x53, false},     {0x54, false},    {0x55, anonymous},
                    {0x57, anonymous}, {0x58, false},     {0x59, anonymous}, {0x5A, false},
                    // Every block's plain begin and end, which nothing draws; a begin with
                    // extended data is read.
                    {0x51, true},      {0x71, false},    {0x56, true},     {0x73, true}};
    for (const auto& e : expected)
      EXPECT_EQ(odDbIsUnloaded(stubOf(db.get(), e.handle)), e.left) << std::hex << e.handle;
    {
      OdDbObjectPtr block = db->getOdDbObjectId(0x50).openObject(OdDb::kForRead);
      auto* record = OdDbBlockTableRecord::cast(block.get()).get();
      ASSERT_NE(record, nullptr);
      std::vector<OdUInt64> listed;
      for (OdDbBlockEntityIteratorPtr it = record->newIterator(); !it->done(); it->step())
        listed.push_back(it->objectId().handle());
      EXPECT_EQ(listed, (std::vector<OdUInt64>{0x52, 0x54, 0x55, 0x57, 0x58, 0x59, 0x5A}));
      EXPECT_EQ(record->blockEndId().handle(), OdUInt64(0x56));
      EXPECT_TRUE(OdDbObject::cast(record->openBlockEnd(OdDb::kForRead).get())->isA() ==
                  odrxFindClass(u"AcDbBlockEnd").get());
      // The begin left in the file gave its block the header at the load.
      EXPECT_EQ(record->blockBeginId().handle(), OdUInt64(0x51));
      EXPECT_EQ(record->origin(), OdGePoint3d(3, 4, 0));
      EXPECT_EQ(record->comments(), OdString(u"A note"));
      EXPECT_EQ(record->isAnonymous(), anonymous);
      OdDbObjectPtr tick = db->getOdDbObjectId(0x70).openObject(OdDb::kForRead);
      auto* tickRecord = OdDbBlockTableRecord::cast(tick.get()).get();
      ASSERT_NE(tickRecord, nullptr);
      OdDbObjectIdArray references;
      tickRecord->getBlockReferenceIds(references);
      ASSERT_EQ(references.length(), 1u);
      EXPECT_EQ(references[0].handle(), OdUInt64(0x59));
      // Still in the file once listed.
      EXPECT_EQ(odDbIsUnloaded(stubOf(db.get(), 0x59)), anonymous);
    }
    const kxdump::ReadResult whole = read(bytes);
    ASSERT_FALSE(whole.db.isNull());
    EXPECT_EQ(dumpOf(whole.db.get()), dumpOf(db.get()));
    // The dump opened the block's entities, and those left went back to the file.
    EXPECT_EQ(odDbIsUnloaded(stubOf(db.get(), 0x52)), anonymous);
    EXPECT_EQ(odDbIsUnloaded(stubOf(db.get(), 0x55)), anonymous);
    EXPECT_EQ(odDbIsUnloaded(stubOf(db.get(), 0x57)), anonymous);
    EXPECT_EQ(odDbIsUnloaded(stubOf(db.get(), 0x59)), anonymous);
    // Read back after the block changed, its begin gives the block nothing of the file's.
    {
      OdDbObjectPtr block = db->getOdDbObjectId(0x50).openObject(OdDb::kForWrite);
      auto* record = OdDbBlockTableRecord::cast(block.get()).get();
      ASSERT_NE(record, nullptr);
      record->setOrigin(OdGePoint3d(7, 8, 9));
      record->setComments(OdString(u"Changed"));
    }
    EXPECT_TRUE(odDbIsUnloaded(stubOf(db.get(), 0x51)));
    {
      OdDbObjectPtr begin = db->getOdDbObjectId(0x51).openObject(OdDb::kForRead);
      ASSERT_FALSE(begin.isNull());
      EXPECT_TRUE(begin->isA() == odrxFindClass(u"AcDbBlockBegin").get());
      EXPECT_EQ(begin->owningObjectId().handle(), OdUInt64(0x50));
    }
    OdDbObjectPtr block = db->getOdDbObjectId(0x50).openObject(OdDb::kForRead);
    auto* record = OdDbBlockTableRecord::cast(block.get()).get();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->origin(), OdGePoint3d(7, 8, 9));
    EXPECT_EQ(record->comments(), OdString(u"Changed"));
  }
}

// A plain rotated or aligned dimension of model space stays in the file. Its anonymous block is
// numbered anew at the load's end (the block the file names "*D3" is then "*D2", and the other
// "*D3"): read back, the dimension still has the block the file gave it.
TEST_F(DxfOnDemandTest, APlainDimensionStaysInTheFileWithItsOwnBlock) {
  const Groups rotated = {{0, "DIMENSION"}, {5, "80"},
                          {330, "1F"},      {100, "AcDbEntity"},
                          {8, "Walls"},     {100, "AcDbDimension"},
                          {280, "0"},       {2, "*D3"},
                          {10, "0"},        {20, "4"},
                          {30, "0"},        {11, "3"},
                          {21, "4"},        {31, "0"},
                          {70, "32"},       {71, "5"},
                          {1, "<>"},        {100, "AcDbAlignedDimension"},
                          {13, "0"},        {23, "0"},
                          {33, "0"},        {14, "6"},
                          {24, "0"},        {34, "0"},
                          {50, "15"},       {100, "AcDbRotatedDimension"}};
  const auto rotatedWith = [&rotated](const Groups& more) {
    Groups groups = rotated;
    groups.insert(groups.end(), more.begin(), more.end());
    return groups;
  };
  // A dimension of layer 0 with the given block, then the groups of its kind.
  const auto dimension = [](const char* block, const Groups& kind) {
    Groups groups = {{0, "DIMENSION"},    {5, "80"}, {330, "1F"},
                     {100, "AcDbEntity"}, {8, "0"},  {100, "AcDbDimension"},
                     {2, block},          {10, "0"}, {20, "4"}};
    groups.insert(groups.end(), kind.begin(), kind.end());
    return groups;
  };
  const struct {
    const char* what;
    Groups record;  // handle 80
    bool left;
  } cases[] = {
      {"rotated", rotated, true},
      {"aligned",
       dimension("*D3", {{11, "3"},
                         {21, "4"},
                         {70, "33"},
                         {100, "AcDbAlignedDimension"},
                         {13, "0"},
                         {23, "0"},
                         {14, "6"},
                         {24, "2"}}),
       true},
      {"extended data", rotatedWith({{1001, "ACAD"}, {1000, "DSTYLE"}}), false},
      {"a style the file lacks", rotatedWith({{3, "NoSuchStyle"}}), false},
      {"a block the file lacks", dimension("*D9", {{70, "32"}}), false},
      {"radial",
       dimension("*D3",
                 {{70, "36"}, {100, "AcDbRadialDimension"}, {15, "1"}, {25, "1"}, {40, "0"}}),
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Groups groups = smallDrawing();
    insertGroupsBefore(groups, {2, "BLOCK_RECORD"}, {0, "ENDTAB"},
                       {{0, "BLOCK_RECORD"},
                        {5, "50"},
                        {330, "1"},
                        {100, "AcDbSymbolTableRecord"},
                        {100, "AcDbBlockTableRecord"},
                        {2, "*D3"},
                        {0, "BLOCK_RECORD"},
                        {5, "70"},
                        {330, "1"},
                        {100, "AcDbSymbolTableRecord"},
                        {100, "AcDbBlockTableRecord"},
                        {2, "*D2"}});
    Groups blocks;
    for (const auto& [record, name, line] :
         {std::tuple{"50", "*D3", "52"}, std::tuple{"70", "*D2", "72"}}) {
      const Groups block = {{0, "BLOCK"},
                            {5, std::string(record) + "1"},
                            {330, record},
                            {100, "AcDbEntity"},
                            {8, "0"},
                            {100, "AcDbBlockBegin"},
                            {2, name},
                            {70, "1"},
                            {10, "0"},
                            {20, "0"},
                            {30, "0"},
                            {3, name},
                            {1, ""},
                            {0, "LINE"},
                            {5, line},
                            {330, record},
                            {100, "AcDbEntity"},
                            {8, "0"},
                            {100, "AcDbLine"},
                            {10, "0"},
                            {20, "0"},
                            {11, name[2] == '3' ? "6" : "9"},
                            {21, "0"},
                            {0, "ENDBLK"},
                            {5, std::string(record) + "9"},
                            {330, record},
                            {100, "AcDbEntity"},
                            {8, "0"},
                            {100, "AcDbBlockEnd"}};
      blocks.insert(blocks.end(), block.begin(), block.end());
    }
    insertGroupsBefore(groups, {2, "BLOCKS"}, {0, "ENDSEC"}, blocks);
    insertGroupsBefore(groups, {2, "ENTITIES"}, {0, "ENDSEC"}, c.record);
    const std::string bytes = dxfText(groups);

    OdDbDatabasePtr db = readFromDisk(write(bytes));
    ASSERT_FALSE(db.isNull());
    EXPECT_EQ(odDbIsUnloaded(stubOf(db.get(), 0x80)), c.left);
    {
      OdDbObjectPtr object = db->getOdDbObjectId(0x80).openObject(OdDb::kForRead);
      const OdDbDimension* dimension = OdDbDimension::cast(object.get()).get();
      ASSERT_NE(dimension, nullptr);
      if (std::string(c.what) != "a block the file lacks") {
        EXPECT_EQ(dimension->dimensionBlockId().handle(), OdUInt64(0x50));
      }
    }
    // Back in the file once let go.
    EXPECT_EQ(odDbIsUnloaded(stubOf(db.get(), 0x80)), c.left);
    const kxdump::ReadResult whole = read(bytes);
    ASSERT_FALSE(whole.db.isNull());
    EXPECT_EQ(dumpOf(whole.db.get()), dumpOf(db.get()));
  }
}

// A dimension style lists its dimensions as reactors, and its close during the load opens them
// before ENTITIES has made them: the dimension left in the file is still a live entity of model
// space (not erased by that early open), drawn and listed as a whole read's is.
TEST_F(DxfOnDemandTest, ADimensionItsStyleNamesEarlyStaysAnEntityOfModelSpace) {
  Groups groups = smallDrawing();
  insertGroupsBefore(groups, {2, "LAYER"}, {0, "TABLE"},
                     {{0, "TABLE"},
                      {2, "DIMSTYLE"},
                      {5, "A"},
                      {330, "0"},
                      {100, "AcDbSymbolTable"},
                      {70, "1"},
                      {100, "AcDbDimStyleTable"},
                      {0, "DIMSTYLE"},
                      {105, "27"},
                      {102, "{ACAD_REACTORS"},
                      {330, "80"},
                      {102, "}"},
                      {330, "A"},
                      {100, "AcDbSymbolTableRecord"},
                      {100, "AcDbDimStyleTableRecord"},
                      {2, "Standard"},
                      {70, "0"},
                      {0, "ENDTAB"}});
  insertGroupsBefore(groups, {2, "BLOCK_RECORD"}, {0, "ENDTAB"},
                     {{0, "BLOCK_RECORD"},
                      {5, "50"},
                      {330, "1"},
                      {100, "AcDbSymbolTableRecord"},
                      {100, "AcDbBlockTableRecord"},
                      {2, "*D3"}});
  insertGroupsBefore(groups, {2, "BLOCKS"}, {0, "ENDSEC"},
                     {{0, "BLOCK"},
                      {5, "51"},
                      {330, "50"},
                      {100, "AcDbEntity"},
                      {8, "0"},
                      {100, "AcDbBlockBegin"},
                      {2, "*D3"},
                      {70, "1"},
                      {10, "0"},
                      {20, "0"},
                      {30, "0"},
                      {3, "*D3"},
                      {1, ""},
                      {0, "LINE"},
                      {5, "52"},
                      {330, "50"},
                      {100, "AcDbEntity"},
                      {8, "0"},
                      {100, "AcDbLine"},
                      {10, "0"},
                      {20, "0"},
                      {11, "6"},
                      {21, "0"},
                      {0, "ENDBLK"},
                      {5, "59"},
                      {330, "50"},
                      {100, "AcDbEntity"},
                      {8, "0"},
                      {100, "AcDbBlockEnd"}});
  insertGroupsBefore(groups, {2, "ENTITIES"}, {0, "ENDSEC"},
                     {{0, "DIMENSION"},
                      {5, "80"},
                      {330, "1F"},
                      {100, "AcDbEntity"},
                      {8, "0"},
                      {100, "AcDbDimension"},
                      {2, "*D3"},
                      {10, "0"},
                      {20, "4"},
                      {11, "3"},
                      {21, "4"},
                      {70, "33"},
                      {3, "Standard"},
                      {100, "AcDbAlignedDimension"},
                      {13, "0"},
                      {23, "0"},
                      {14, "6"},
                      {24, "0"}});
  const std::string bytes = dxfText(groups);
  OdDbDatabasePtr db = readFromDisk(write(bytes));
  ASSERT_FALSE(db.isNull());
  const OdDbObjectId dimension = db->getOdDbObjectId(0x80);
  EXPECT_TRUE(odDbIsUnloaded(dimension.stub()));
  EXPECT_FALSE(dimension.isErased());
  {
    OdDbObjectPtr space = db->idOfModelSpaceBlock().openObject(OdDb::kForRead);
    const OdDbBlockTableRecord* record = OdDbBlockTableRecord::cast(space.get());
    ASSERT_NE(record, nullptr);
    std::vector<OdUInt64> listed;
    for (OdDbBlockEntityIteratorPtr it = record->newIterator(); !it->done(); it->step())
      listed.push_back(it->objectId().handle());
    EXPECT_NE(std::find(listed.begin(), listed.end(), 0x80u), listed.end());
  }
  // The style's reactor and the dimension itself as a whole read has them.
  const kxdump::ReadResult whole = read(bytes);
  ASSERT_FALSE(whole.db.isNull());
  EXPECT_EQ(dumpOf(whole.db.get()), dumpOf(db.get()));
  EXPECT_NE(dumpOf(db.get()).find("330 #80"), std::string::npos);
}

// A picture measures a block to see whether it is under a pixel and draws it at once: what the
// measuring read back is held for the draw, not read twice, and goes back to the file after it.
// A block measured and never drawn lets go when the picture's memo goes.
TEST_F(DxfOnDemandTest, ABlockMeasuredThenDrawnReadsItsEntitiesOnce) {
  Groups groups = smallDrawing();
  insertGroupsBefore(groups, {2, "BLOCK_RECORD"}, {0, "ENDTAB"},
               {{0, "BLOCK_RECORD"}, {5, "50"}, {330, "1"}, {100, "AcDbSymbolTableRecord"},
                {100, "AcDbBlockTableRecord"}, {2, "*D1"}});
  Groups block = {{0, "BLOCK"}, {5, "51"}, {330, "50"}, {100, "AcDbEntity"}, {8, "0"},
                  {100, "AcDbBlockBegin"}, {2, "*D1"}, {70, "1"}, {10, "0"}, {20, "0"},
                  {30, "0"}, {3, "*D1"}, {1, ""}};
  const char* const lines[] = {"52", "53", "54"};
  for (int i = 0; i < 3; ++i)
    block.insert(block.end(), {{0, "LINE"}, {5, lines[i]}, {330, "50"}, {100, "AcDbEntity"},
                               {8, "0"}, {100, "AcDbLine"}, {10, std::to_string(i)}, {20, "0"},
                               {11, std::to_string(i + 1)}, {21, "2"}});
  block.insert(block.end(), {{0, "ENDBLK"}, {5, "55"}, {330, "50"}, {100, "AcDbEntity"},
                             {8, "0"}, {100, "AcDbBlockEnd"}});
  insertGroupsBefore(groups, {2, "BLOCKS"}, {0, "ENDSEC"}, block);
  OdDbDatabasePtr db = readFromDisk(write(dxfText(groups)));
  ASSERT_FALSE(db.isNull());
  OdDbDxfRecordsOnDemand* left = source(db.get());
  ASSERT_NE(left, nullptr);
  const OdDbObjectId blockId = db->getOdDbObjectId(0x50);
  const auto inFile = [&] {
    std::vector<bool> unloaded;
    for (const OdUInt64 handle : {0x52, 0x53, 0x54})
      unloaded.push_back(odDbIsUnloaded(stubOf(db.get(), handle)));
    return unloaded;
  };
  ASSERT_EQ(inFile(), std::vector<bool>(3, true));
  const auto measure = [&] {
    OdDbObjectPtr record = blockId.openObject(OdDb::kForRead);
    OdGeExtents3d extents;
    EXPECT_EQ(OdDbBlockTableRecord::cast(record.get())->geometricExtents(extents), eOk);
    EXPECT_EQ(extents, OdGeExtents3d(OdGePoint3d(0, 0, 0), OdGePoint3d(3, 2, 0)));
  };
  const auto draw = [&] {
    OdDbObjectPtr record = blockId.openObject(OdDb::kForRead);
    KxDrawLog log;
    KxRecordingWorldDraw worldDraw(log);
    record->drawInWorld(&worldDraw);
  };

  measure();
  draw();
  EXPECT_EQ(left->recordsRead(), std::size_t(6));  // without a picture's memo: twice
  {
    OdDbPictureMemo memo(db.get());
    measure();
    EXPECT_EQ(inFile(), std::vector<bool>(3, false));
    draw();
    EXPECT_EQ(left->recordsRead(), std::size_t(9));
    EXPECT_EQ(inFile(), std::vector<bool>(3, true));
    EXPECT_EQ(memo.readBackHeld(), std::size_t(0));
    EXPECT_EQ(memo.blockCount(), std::size_t(0));  // a block drawn once is not asked again
  }
  {
    OdDbPictureMemo memo(db.get());
    measure();
    EXPECT_EQ(inFile(), std::vector<bool>(3, false));
  }
  EXPECT_EQ(inFile(), std::vector<bool>(3, true));
}

// Records that go back and forth between layers: a record stays in the file only while its
// layer is known (in the table under any case, or coming at the load's end after an earlier
// record's read asked for it); a layer the end cannot make keeps every record on it read.
TEST_F(DxfOnDemandTest, EachRecordIsLeftByWhatItsOwnLayerIs) {
  const struct {
    const char* handle;
    const char* layer;
    bool left;
  } records[] = {{"40", "Walls", true},    {"41", "No Such", false}, {"42", "WALLS", true},
                 {"43", "No Such", false}, {"44", "Walls", true},    {"45", "Later", false},
                 {"46", "Later", true},    {"47", "No Such", false}};
  Groups groups;
  for (const auto& r : records) {
    const Groups line = {{0, "LINE"},  {5, r.handle},     {330, "1F"}, {100, "AcDbEntity"},
                         {8, r.layer}, {100, "AcDbLine"}, {10, "1"},   {20, "2"},
                         {11, "3"},    {21, "4"}};
    groups.insert(groups.end(), line.begin(), line.end());
  }
  const std::string bytes = withEntities(groups);
  OdDbDatabasePtr db = readFromDisk(write(bytes));
  ASSERT_FALSE(db.isNull());
  for (const auto& r : records)
    EXPECT_EQ(odDbIsUnloaded(stubOf(db.get(), std::stoull(r.handle, nullptr, 16))), r.left)
        << r.handle << " on " << r.layer;
  const kxdump::ReadResult whole = read(bytes);
  ASSERT_FALSE(whole.db.isNull());
  EXPECT_EQ(dumpOf(whole.db.get()), dumpOf(db.get()));
}

TEST_F(DxfOnDemandTest, AnEntityGoesBackToItsFileUnlessChanged) {
  OdDbDatabasePtr db = readFromDisk(write(withEntities({})));
  ASSERT_FALSE(db.isNull());
  const OdDbObjectId lineId = db->getOdDbObjectId(0x30);
  ASSERT_TRUE(odDbIsUnloaded(lineId.stub()));
  {
    OdDbObjectPtr line = lineId.openObject(OdDb::kForRead);
    ASSERT_TRUE(OdDbLine::cast(line.get()));
    EXPECT_FALSE(odDbIsUnloaded(lineId.stub()));
    EXPECT_EQ(OdDbLine::cast(line.get())->endPointValue(), OdGePoint3d(10, 5, 0));
  }
  EXPECT_TRUE(odDbIsUnloaded(lineId.stub()));
  {
    OdDbObjectPtr line = lineId.openObject(OdDb::kForWrite);
    OdDbLine::cast(line.get())->setEndPointValue(OdGePoint3d(7, 7, 0));
  }
  EXPECT_FALSE(odDbIsUnloaded(lineId.stub()));
  OdDbObjectPtr again = lineId.openObject(OdDb::kForRead);
  EXPECT_EQ(OdDbLine::cast(again.get())->endPointValue(), OdGePoint3d(7, 7, 0));
}

// Model space measured with the extents the load noted for plain lines must be model space
// measured entity by entity: for the lines as the file has them, and once one of them is changed
// or erased, for what the drawing then holds.
TEST_F(DxfOnDemandTest, ModelSpaceExtentsAreThoseOfTheEntitiesAsTheyAre) {
  auto lineRecord = [](const char* handle, std::vector<std::pair<int, std::string>> more) {
    Groups groups = {{0, "LINE"},         {5, handle},  {330, "1F"},
                     {100, "AcDbEntity"}, {8, "Walls"}, {100, "AcDbLine"}};
    groups.insert(groups.end(), more.begin(), more.end());
    return groups;
  };
  Groups records =
      lineRecord("40", {{10, "-50"}, {20, "-60"}, {30, "-1"}, {11, "80"}, {21, "90"}, {31, "2"}});
  for (const Groups& more :
       {lineRecord("41", {{10, "1"},
                          {20, "2"},
                          {30, "3"},
                          {11, "4"},
                          {21, "5"},
                          {31, "6"},
                          {39, "120"}}),  // thickness: measured swept
        lineRecord("42", {{10, "0"},
                          {20, "0"},
                          {30, "0"},
                          {11, "1"},
                          {21, "1"},
                          {31, "0"},
                          {39, "-7"},
                          {210, "0"},
                          {220, "1"},
                          {230, "0"}}),                                   // swept along y
        lineRecord("43", {{10, "5"}, {20, "6"}, {11, "7"}, {21, "8"}})})  // no heights
    records.insert(records.end(), more.begin(), more.end());
  const std::string bytes = withEntities(records);
  auto expectSame = [&](OdDbDatabase* whole, OdDbDatabase* onDemand, const char* when) {
    SCOPED_TRACE(when);
    const OdGeExtents3d expected = modelSpaceExtents(whole);
    const OdGeExtents3d measured = modelSpaceExtents(onDemand);
    EXPECT_EQ(measured.minPoint(), expected.minPoint());
    EXPECT_EQ(measured.maxPoint(), expected.maxPoint());
  };
  {
    // Lines of two points without heights among lines and circles that are read again: the
    // first on the layer the file lacks is read at load.
    Groups groups = {{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1009"}, {0, "ENDSEC"},
                     {0, "SECTION"}, {2, "ENTITIES"}};
    for (const Groups& record : std::initializer_list<Groups>{
             {{0, "LINE"}, {8, "0"}, {10, "1"}, {20, "2"}, {11, "3"}, {21, "4"}},
             {{0, "LINE"}, {8, "0"}, {10, "-5"}, {20, "-6"}, {11, "9"}, {21, "10"}},
             {{0, "CIRCLE"}, {8, "0"}, {10, "20"}, {20, "1"}, {40, "3"}},
             {{0, "LINE"}, {8, "0"}, {39, "4"}, {10, "0"}, {20, "0"}, {30, "2"}, {11, "1"}, {21, "1"}},
             {{0, "LINE"}, {8, "0"}, {10, "2"}, {20, "30"}, {30, "-8"}, {11, "2"}, {21, "3"}}})
      groups.insert(groups.end(), record.begin(), record.end());
    groups.insert(groups.end(), {{0, "ENDSEC"}, {0, "EOF"}});
    const std::string r12 = dxfText(groups);
    const kxdump::ReadResult whole = read(r12);
    OdDbDatabasePtr db = readFromDisk(write(r12));
    ASSERT_FALSE(whole.db.isNull() || db.isNull());
    OdGeExtents3d noted;
    EXPECT_EQ(source(db.get())->notedExtents(noted), std::size_t(2));
    expectSame(whole.db.get(), db.get(), "R12");
  }
  const kxdump::ReadResult whole = read(bytes);
  ASSERT_FALSE(whole.db.isNull());
  OdDbDatabasePtr db = readFromDisk(write(bytes));
  ASSERT_FALSE(db.isNull());
  OdGeExtents3d noted;
  // The line of the small drawing and those of handles 40 and 43: the others have thickness.
  EXPECT_EQ(source(db.get())->notedExtents(noted), std::size_t(3));
  const std::size_t left = unloadedCount(db.get());
  expectSame(whole.db.get(), db.get(), "as loaded");
  EXPECT_EQ(unloadedCount(db.get()), left);
  EXPECT_EQ(source(db.get())->recordsRead(), std::size_t(3));  // the circle, lines 41 and 42
  for (OdDbDatabase* drawing : {whole.db.get(), db.get()}) {
    OdDbObjectPtr line = drawing->getOdDbObjectId(0x40).openObject(OdDb::kForWrite);
    OdDbLine::cast(line.get())->setEndPointValue(OdGePoint3d(70, 80, 1));
  }
  expectSame(whole.db.get(), db.get(), "a noted line changed");
  for (OdDbDatabase* drawing : {whole.db.get(), db.get()}) {
    OdDbObjectPtr line = drawing->getOdDbObjectId(0x40).openObject(OdDb::kForWrite);
    EXPECT_EQ(line->setErasedState(true), eOk);
  }
  expectSame(whole.db.get(), db.get(), "a noted line erased");
}

// A picture leaves lines left in the file on a frozen layer out of the zoom, as it leaves out
// those read; its layer named in another case is the same layer. Outside a picture they count.
TEST_F(DxfOnDemandTest, APictureLeavesNotedLinesOnFrozenLayersOut) {
  Groups records;
  for (const auto& [handle, layer, far] :
       {std::tuple{"40", "Walls", "500"}, {"41", "0", "2"}, {"42", "WALLS", "-300"}}) {
    const Groups line = onDemandLine(handle, layer, "0", "0", far, far);
    records.insert(records.end(), line.begin(), line.end());
  }
  const auto [whole, db] = readWholeAndOnDemand(withEntities(records));
  ASSERT_FALSE(whole.db.isNull() || db.isNull());
  ASSERT_EQ(source(whole.db.get()), nullptr);
  OdGeExtents3d noted;
  ASSERT_EQ(source(db.get())->notedExtents(noted), std::size_t(4));  // and the drawing's own
  for (OdDbDatabase* drawing : {whole.db.get(), db.get()}) freezeLayersNamed(drawing, {u"Walls"});
  const OdGeExtents3d everything = modelSpaceExtents(db.get());
  EXPECT_EQ(everything.maxPoint().x, 500.0);
  EXPECT_EQ(everything.minPoint().x, -300.0);
  const OdGeExtents3d expected = zoomExtentsOf(whole.db.get());
  const OdGeExtents3d measured = zoomExtentsOf(db.get());
  EXPECT_LT(expected.maxPoint().x, 500.0);
  EXPECT_GT(expected.minPoint().x, -300.0);
  EXPECT_EQ(measured.minPoint(), expected.minPoint());
  EXPECT_EQ(measured.maxPoint(), expected.maxPoint());
}

// Lines of twenty layers taking turns, each layer's noted extents found by its name's buffer
// (the first layers) or its letters (the others): each layer's box holds its own lines alone,
// and a frozen layer of either kind is left out of a picture's zoom as the whole read leaves it.
TEST_F(DxfOnDemandTest, NotedLinesOfLayersTakingTurnsKeepToTheirLayers) {
  constexpr int kLayers = 20, kRounds = 4;
  const auto layerName = [](int k) { return "L" + std::to_string(k); };
  // Layer k's lines start at (100 k, 0); the line of round r ends at (100 k + 1 + r, -100 k - r).
  Groups records;
  int handle = 0x100;
  for (int round = 0; round < kRounds; ++round) {
    for (int k = 0; k < kLayers; ++k) {
      char text[16];
      std::snprintf(text, sizeof text, "%X", handle++);
      const Groups line =
          onDemandLine(text, layerName(k), std::to_string(100 * k), "0",
                       std::to_string(100 * k + 1 + round), std::to_string(-100 * k - round));
      records.insert(records.end(), line.begin(), line.end());
    }
  }
  const auto [whole, db] = readWholeAndOnDemand(withEntities(records));
  ASSERT_FALSE(whole.db.isNull() || db.isNull());
  ASSERT_EQ(source(whole.db.get()), nullptr);
  const OdDbSymbolTablePtr layers = OdDbSymbolTable::cast(db->idOfLayerTable().openObject());
  for (int k = 0; k < kLayers; ++k) {
    SCOPED_TRACE(layerName(k));
    const OdDbStub* own = layers->getAt(OdString(layerName(k).c_str())).stub();
    ASSERT_NE(own, nullptr);
    OdGeExtents3d box;
    source(db.get())->notedExtents(box, [own](const OdDbStub* layer) { return layer != own; });
    // The first line of a layer the file does not define is read at load, the others noted.
    ASSERT_TRUE(box.isValidExtents());
    EXPECT_EQ(box.minPoint().x, 100.0 * k);
    EXPECT_EQ(box.maxPoint().x, 100.0 * k + kRounds);
    EXPECT_EQ(box.minPoint().y, -100.0 * k - (kRounds - 1));
    EXPECT_EQ(box.maxPoint().y, 0.0);
  }
  for (OdDbDatabase* drawing : {whole.db.get(), db.get()})
    freezeLayersNamed(drawing, {u"L3", u"L19"});
  const OdGeExtents3d expected = zoomExtentsOf(whole.db.get());
  const OdGeExtents3d measured = zoomExtentsOf(db.get());
  EXPECT_EQ(expected.maxPoint().x, 1800.0 + kRounds);
  EXPECT_EQ(measured.minPoint(), expected.minPoint());
  EXPECT_EQ(measured.maxPoint(), expected.maxPoint());
}

// A drawing that only lists model space's entities, to draw them afterwards.
class ListingDraw : public KxRecordingWorldDraw, public OdGiEntityListing {
 public:
  explicit ListingDraw(KxDrawLog& log, bool takesNoted)
      : KxRecordingWorldDraw(log), m_takesNoted(takesNoted) {}
  OdGiEntityListing* entityListing() const override { return const_cast<ListingDraw*>(this); }
  bool takeNotedExtents(const OdGeExtents3d& extents) override {
    taken.push_back(extents);
    return m_takesNoted;
  }
  void listUnopened(OdDbStub* id) override { order.push_back("listed " + handleOf(id)); }
  void abandon() override { order.push_back("abandoned"); }
  void drawNestedDrawable(const OdGiDrawable* drawable) override {
    order.push_back("opened " + handleOf(drawable->objectIdOf()));
  }

  std::vector<OdGeExtents3d> taken;
  std::vector<std::string> order;

 private:
  static std::string handleOf(OdDbStub* id) {
    char text[17];
    std::snprintf(text, sizeof text, "%llX",
                  static_cast<unsigned long long>(OdDbObjectId(id).handle()));
    return text;
  }
  bool m_takesNoted;
};

// Such a drawing takes model space's visible lines whose extents the load noted by id alone,
// with the union of those extents, and reads none of them; every other entity is opened, in
// model space's order. A drawing that refuses the noted extents has every entity opened.
TEST_F(DxfOnDemandTest, AListingTakesTheNotedLinesByIdWithoutReadingThem) {
  auto line = [](const char* handle, Groups more) {
    Groups groups = {{0, "LINE"},         {5, handle},  {330, "1F"},
                     {100, "AcDbEntity"}, {8, "Walls"}, {100, "AcDbLine"}};
    groups.insert(groups.end(), more.begin(), more.end());
    return groups;
  };
  Groups records;
  for (const Groups& record :
       {line("40", {{10, "-1"}, {20, "-2"}, {11, "3"}, {21, "4"}}),
        line("41", {{60, "1"}, {10, "-90"}, {20, "0"}, {11, "0"}, {21, "90"}}),  // invisible
        line("42", {{39, "2"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "1"}}),     // thickness
        line("43", {{60, "0"}, {10, "7"}, {20, "8"}, {11, "7"}, {21, "9"}})})
    records.insert(records.end(), record.begin(), record.end());
  const std::string bytes = withEntities(records);
  for (const bool takesNoted : {true, false}) {
    SCOPED_TRACE(takesNoted ? "noted extents taken" : "noted extents refused");
    OdDbDatabasePtr db = readFromDisk(write(bytes));
    ASSERT_FALSE(db.isNull());
    OdDbDxfRecordsOnDemand* left = source(db.get());
    ASSERT_NE(left, nullptr);
    for (const OdUInt64 handle : {0x30, 0x31, 0x40, 0x41, 0x42, 0x43})
      ASSERT_TRUE(odDbIsUnloaded(stubOf(db.get(), handle))) << std::hex << handle;
    OdGeExtents3d noted;
    // The small drawing's line (0 0 to 10 5) and lines 40 and 43.
    ASSERT_EQ(left->notedExtents(noted), std::size_t(3));
    EXPECT_EQ(noted, OdGeExtents3d(OdGePoint3d(-1, -2, 0), OdGePoint3d(10, 9, 0)));

    OdDbObjectPtr model = db->idOfModelSpaceBlock().openObject(OdDb::kForRead);
    KxDrawLog log;
    ListingDraw draw(log, takesNoted);
    model->drawInWorld(&draw);
    EXPECT_EQ(draw.taken, std::vector<OdGeExtents3d>{noted});
    const std::vector<std::string> expected =
        takesNoted ? std::vector<std::string>{"listed 30", "opened 31", "listed 40",
                                              "opened 41", "opened 42", "listed 43"}
                   : std::vector<std::string>{"opened 30", "opened 31", "opened 40",
                                              "opened 41", "opened 42", "opened 43"};
    EXPECT_EQ(draw.order, expected);
    // Only what was opened was read: the circle and lines 41 and 42, or everything.
    EXPECT_EQ(left->recordsRead(), takesNoted ? std::size_t(3) : std::size_t(6));
  }
}

// For a picture, what lies on a frozen layer draws nothing: a listing takes it by id alone,
// unmeasured, and the noted extents it takes leave it out, so that a view holding what is drawn
// holds the listing. An entity whose layer cannot be read where it lies is opened.
TEST_F(DxfOnDemandTest, APictureListsWhatLiesOnFrozenLayersUnmeasured) {
  Groups records = {{0, "LINE"},       {5, "40"},  {330, "1F"}, {100, "AcDbEntity"}, {8, "0"},
                    {100, "AcDbLine"}, {10, "-1"}, {20, "-2"},  {11, "3"},           {21, "4"},
                    {0, "LINE"},       {5, "41"},  {330, "1F"}, {100, "AcDbEntity"}, {8, "Walls"},
                    {100, "AcDbLine"}, {39, "2"},  {10, "100"}, {20, "100"},         {11, "200"},
                    {21, "200"}};
  const std::string bytes = withEntities(records);
  for (const bool onDemand : {true, false}) {
    SCOPED_TRACE(onDemand ? "read on demand" : "read whole");
    OdDbDxfLoader::setOnDemandThreshold(onDemand ? 0 : OdDbDxfLoader::kDefaultOnDemandThreshold);
    OdDbDatabasePtr db = readFromDisk(write(bytes));
    OdDbDxfLoader::setOnDemandThreshold(0);
    ASSERT_FALSE(db.isNull());
    ASSERT_EQ(source(db.get()) != nullptr, onDemand);
    const OdDbObjectId walls =
        OdDbSymbolTable::cast(db->idOfLayerTable().openObject())->getAt(OdString(u"Walls"));
    OdDbLayerTableRecordPtr(walls.openObject(OdDb::kForWrite))->setIsFrozen(true);
    OdDbPictureMemo memo(db.get());
    OdDbObjectPtr model = db->idOfModelSpaceBlock().openObject(OdDb::kForRead);
    KxDrawLog log;
    ListingDraw draw(log, true);
    model->drawInWorld(&draw);
    // On demand the lines noted are 30 (on the frozen layer) and 40; line 41 is read back.
    const std::vector<std::string> expected =
        onDemand ? std::vector<std::string>{"listed 30", "opened 31", "listed 40", "opened 41"}
                 : std::vector<std::string>{"listed 30", "opened 31", "opened 40", "listed 41"};
    EXPECT_EQ(draw.order, expected);
    const std::vector<OdGeExtents3d> taken =
        onDemand ? std::vector<OdGeExtents3d>{OdGeExtents3d(OdGePoint3d(-1, -2, 0),
                                                            OdGePoint3d(3, 4, 0))}
                 : std::vector<OdGeExtents3d>{};
    EXPECT_EQ(draw.taken, taken);
  }
}

TEST_F(DxfOnDemandTest, AnEntityIsMadeFromTheValuesKeptNotFromTheFileAgain) {
  const std::string bytes = withEntities({});
  for (const bool truncate : {false, true}) {
    SCOPED_TRACE(truncate ? "file cut short" : "file overwritten");
    const fs::path path = write(bytes);
    OdDbDatabasePtr db = readFromDisk(path);
    ASSERT_FALSE(db.isNull());
    const OdDbObjectId lineId = db->getOdDbObjectId(0x30);
    ASSERT_TRUE(odDbIsUnloaded(lineId.stub()));
    const OdUInt64 tokenized = odDxfBytesTokenized();
    const std::size_t lineAt = bytes.find("LINE\n");
    if (truncate) {
      fs::resize_file(path, lineAt);
    } else {
      std::string changed = bytes;
      changed.replace(lineAt - 3, 12, "9999\nxx\n1\nq\n");
      std::ofstream(path, std::ios::binary) << changed;
    }
    OdDbObjectPtr line = lineId.openObject(OdDb::kForRead);
    ASSERT_FALSE(line.isNull());
    EXPECT_NE(OdDbLine::cast(line.get()).get(), nullptr);
    EXPECT_EQ(odDbProxyStuff(line.get()), nullptr);
    EXPECT_EQ(source(db.get())->recordsUnreadable(), std::size_t(0));
    EXPECT_EQ(odDxfBytesTokenized(), tokenized) << "the record was tokenized again";
  }
}

// A kept value takes the fewest bytes that hold it exactly: every width gives back the value the
// whole read takes, bit for bit (zeros, reals a float holds and those it does not, out of a
// float's range or below it, negative and wide whole numbers, handles past 32 bits).
TEST_F(DxfOnDemandTest, KeptValuesOfEveryWidthComeBackExactly) {
  const char* const reals[] = {"0",           "-0.0",      "1",        "0.5",
                               "-2.75",       "0.1",       "16777217", "1e300",
                               "3.5e38",      "-1e-310",   "1e-40",    "123456789.123456789",
                               "-4294967296", "2147483648"};
  const std::size_t n = std::size(reals);
  // Each real in each place once over the lines of ordinary handles, and handles past 32 bits;
  // once with a colour and a lineweight, and once as the plainest lines, which are made
  // straight from their values.
  std::vector<OdUInt64> handles;
  for (std::size_t i = 0; i < n; ++i) handles.push_back(0x200 + i);
  for (const OdUInt64 wide : {0xFFFFFFFFull, 0x100000000ull, 0x7FFFFFFF0ull})
    handles.push_back(wide);
  const std::size_t withProperties = handles.size();
  for (std::size_t i = 0; i < withProperties; ++i) handles.push_back(handles[i] + 0x100);
  Groups records;
  for (std::size_t i = 0; i < handles.size(); ++i) {
    char handle[17];
    std::snprintf(handle, sizeof handle, "%llX", static_cast<unsigned long long>(handles[i]));
    Groups record = {{0, "LINE"}, {5, handle}, {330, "1F"}, {100, "AcDbEntity"}, {8, "Walls"}};
    if (i < withProperties) {
      record.push_back({62, i % 3 == 0 ? "-3" : i % 3 == 1 ? "256" : "7"});
      record.push_back({370, i % 2 ? "-3" : "50"});
    }
    const Groups line = {{100, "AcDbLine"},        {10, reals[i % n]},
                         {20, reals[(i + 1) % n]}, {30, reals[(i + 5) % n]},
                         {11, reals[(i + 2) % n]}, {21, reals[(i + 3) % n]},
                         {31, reals[(i + 4) % n]}};
    record.insert(record.end(), line.begin(), line.end());
    records.insert(records.end(), record.begin(), record.end());
  }
  const std::string bytes = withEntities(records);
  const fs::path path = write(bytes);
  OdDbDxfLoader::setOnDemandThreshold(~OdUInt64(0));
  OdDbDatabasePtr whole = readFromDisk(path);
  OdDbDxfLoader::setOnDemandThreshold(0);
  ASSERT_FALSE(whole.isNull());
  ASSERT_EQ(source(whole.get()), nullptr);
  OdDbDatabasePtr onDemand = readFromDisk(path);
  ASSERT_FALSE(onDemand.isNull());
  EXPECT_GE(unloadedCount(onDemand.get()), handles.size());
  const auto bitsOf = [](const OdGePoint3d& p) {
    return std::vector<std::uint64_t>{std::bit_cast<std::uint64_t>(p.x),
                                      std::bit_cast<std::uint64_t>(p.y),
                                      std::bit_cast<std::uint64_t>(p.z)};
  };
  for (const OdUInt64 handle : handles) {
    SCOPED_TRACE(handle);
    ASSERT_TRUE(odDbIsUnloaded(stubOf(onDemand.get(), handle)));
    OdDbObjectPtr expected = whole->getOdDbObjectId(handle).openObject(OdDb::kForRead);
    OdDbObjectPtr kept = onDemand->getOdDbObjectId(handle).openObject(OdDb::kForRead);
    const OdDbLine* a = OdDbLine::cast(expected.get()).get();
    const OdDbLine* b = OdDbLine::cast(kept.get()).get();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(bitsOf(a->startPointValue()), bitsOf(b->startPointValue()));
    EXPECT_EQ(bitsOf(a->endPointValue()), bitsOf(b->endPointValue()));
    EXPECT_EQ(a->colorIndex(), b->colorIndex());
    EXPECT_EQ(a->lineWeight(), b->lineWeight());
    EXPECT_EQ(kept->selfId().handle(), handle);
    EXPECT_EQ(kept->selfId().stub()->owner(), onDemand->idOfModelSpaceBlock());
  }
  EXPECT_EQ(source(onDemand.get())->recordsUnreadable(), std::size_t(0));
  EXPECT_GE(source(onDemand.get())->recordsMadeDirectly(), handles.size() - withProperties);
}

// An entity read again after the load is on the layer a whole read put it on, whatever layers
// were looked up in between: once that layer is renamed and another takes its name, still on
// the renamed one. More layers than the read keeps the look-ups of, their names' texts spaced
// alike.
TEST_F(DxfOnDemandTest, AReadAgainKeepsTheLayerAWholeReadGave) {
  constexpr int kLayers = 40;
  Groups groups;
  for (int round = 0; round < 2; ++round)
    for (int i = 0; i < kLayers; ++i) {
      char handle[8];
      std::snprintf(handle, sizeof handle, "%X", 0x100 + round * kLayers + i);
      const Groups line = {{0, "LINE"},
                           {5, handle},
                           {330, "1F"},
                           {100, "AcDbEntity"},
                           {8, "Layer" + std::to_string(i)},
                           {100, "AcDbLine"},
                           {10, "1"},
                           {20, "2"},
                           {11, "3"},
                           {21, "4"}};
      groups.insert(groups.end(), line.begin(), line.end());
    }
  OdDbDatabasePtr db = readFromDisk(write(withEntities(groups)));
  ASSERT_FALSE(db.isNull());
  // The second round's lines stay in the file (the first on each layer made it), and go back to
  // it once closed unchanged.
  const auto layerOfLine = [&](int i) {
    const OdDbObjectId id = db->getOdDbObjectId(OdUInt64(0x100 + kLayers + i));
    EXPECT_TRUE(odDbIsUnloaded(id.stub())) << i;
    OdDbEntityPtr line = id.openObject(OdDb::kForRead);
    return line.isNull() ? OdDbObjectId() : line->layerId();
  };
  std::vector<OdDbObjectId> layerIds;
  {
    OdDbSymbolTablePtr layers = db->idOfLayerTable().openObject(OdDb::kForRead);
    for (int i = 0; i < kLayers; ++i)
      layerIds.push_back(layers->getAt(OdString("Layer" + std::to_string(i))));
  }
  for (int i = 0; i < kLayers; ++i) {
    ASSERT_FALSE(layerIds[i].isNull());
    EXPECT_EQ(layerOfLine(i), layerIds[i]) << i;
  }
  for (const int renamed : {7, 23}) {
    OdDbSymbolTableRecordPtr(layerIds[renamed].openObject(OdDb::kForWrite))
        ->setName(OdString("Moved" + std::to_string(renamed)));
    OdDbLayerTableRecordPtr taker = OdDbLayerTableRecord::createObject();
    taker->setName(OdString("Layer" + std::to_string(renamed)));
    OdDbSymbolTablePtr(db->idOfLayerTable().openObject(OdDb::kForWrite))->add(taker.get());
    taker.release();
  }
  for (int round = 0; round < 2; ++round)
    for (int i = 0; i < kLayers; ++i) EXPECT_EQ(layerOfLine(i), layerIds[i]) << i;
}

// The plainest lines, circles and arcs are made straight from their kept values, every other
// record through the read of its groups: either way the entity is the one a whole read makes.
TEST_F(DxfOnDemandTest, EntitiesMadeFromTheirValuesAreThoseTheirReadMakes) {
  const Groups points = {{10, "1.5"},   {20, "-2.25"}, {30, "0.1"},
                         {11, "1e300"}, {21, "0"},     {31, "-0.0"}};
  const Groups circle = {{10, "-3.5"}, {20, "7"}, {30, "0.25"}, {40, "2.5"}};
  const Groups arc = {{10, "1"},  {20, "2"},         {30, "0"},         {40, "0.5"},
                      {100, "AcDbArc"}, {50, "370.5"}, {51, "-45.125"}};
  const auto joined = [](Groups a, const Groups& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  struct Case {
    const char* name;
    const char* type;
    Groups entity;  // the groups between the entity's marker and the kind's
    const char* marker;
    Groups own;  // the kind's own groups
    bool direct;
  };
  const Case cases[] = {
      {"plain", "LINE", {{8, "Walls"}}, "AcDbLine", points, true},
      {"a layer the file never defines", "LINE", {{8, "Unlisted"}}, "AcDbLine", points, true},
      {"heights left out", "LINE", {{8, "Walls"}}, "AcDbLine",
       {{10, "1"}, {20, "2"}, {11, "3"}, {21, "4"}}, false},
      {"points the other way round", "LINE", {{8, "Walls"}}, "AcDbLine",
       {{11, "3"}, {21, "4"}, {31, "5"}, {10, "1"}, {20, "2"}, {30, "0"}}, false},
      {"thickness", "LINE", {{8, "Walls"}}, "AcDbLine", joined({{39, "2.5"}}, points), false},
      {"extrusion", "LINE", {{8, "Walls"}}, "AcDbLine",
       joined(points, {{210, "0"}, {220, "0"}, {230, "-1"}}), false},
      {"a colour", "LINE", {{8, "Walls"}, {62, "3"}}, "AcDbLine", points, false},
      {"a lineweight", "LINE", {{8, "Walls"}, {370, "50"}}, "AcDbLine", points, false},
      {"invisible", "LINE", {{8, "Walls"}, {60, "1"}}, "AcDbLine", points, false},
      {"a plain circle", "CIRCLE", {{8, "Walls"}}, "AcDbCircle", circle, true},
      {"a circle of negative radius", "CIRCLE", {{8, "Walls"}}, "AcDbCircle",
       {{10, "0"}, {20, "0"}, {30, "0"}, {40, "-1.5"}}, true},
      {"a circle's extrusion", "CIRCLE", {{8, "Walls"}}, "AcDbCircle",
       joined(circle, {{210, "0"}, {220, "0.6"}, {230, "0.8"}}), false},
      {"a circle's thickness", "CIRCLE", {{8, "Walls"}}, "AcDbCircle",
       joined({{39, "1"}}, circle), false},
      {"a plain arc", "ARC", {{8, "Walls"}}, "AcDbCircle", arc, true},
      {"an arc's angles the other way round", "ARC", {{8, "Walls"}}, "AcDbCircle",
       {{10, "1"}, {20, "2"}, {30, "0"}, {40, "0.5"}, {100, "AcDbArc"}, {51, "10"}, {50, "20"}},
       false},
      {"an arc's extrusion", "ARC", {{8, "Walls"}}, "AcDbCircle",
       joined(arc, {{210, "0"}, {220, "0"}, {230, "-1"}}), false},
  };
  Groups records;
  const auto handleOf = [](std::size_t i) { return OdUInt64(0x300 + i); };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    char handle[17];
    std::snprintf(handle, sizeof handle, "%llX", static_cast<unsigned long long>(handleOf(i)));
    records.insert(records.end(),
                   {{0, cases[i].type}, {5, handle}, {330, "1F"}, {100, "AcDbEntity"}});
    records.insert(records.end(), cases[i].entity.begin(), cases[i].entity.end());
    records.push_back({100, cases[i].marker});
    records.insert(records.end(), cases[i].own.begin(), cases[i].own.end());
  }
  // Records the load reads at once: reactors and extended data.
  records.insert(records.end(), {{0, "LINE"},
                                 {5, "3F0"},
                                 {102, "{ACAD_REACTORS"},
                                 {330, "1F"},
                                 {102, "}"},
                                 {330, "1F"},
                                 {100, "AcDbEntity"},
                                 {8, "Walls"},
                                 {100, "AcDbLine"}});
  records.insert(records.end(), points.begin(), points.end());
  records.insert(
      records.end(),
      {{0, "LINE"}, {5, "3F1"}, {330, "1F"}, {100, "AcDbEntity"}, {8, "Walls"}, {100, "AcDbLine"}});
  records.insert(records.end(), points.begin(), points.end());
  records.insert(records.end(), {{1001, "ACAD"}, {1000, "note"}});
  // The first record on the undefined layer is read at once (it asks for the layer).
  records.insert(records.begin(), {{0, "LINE"},
                                   {5, "2FF"},
                                   {330, "1F"},
                                   {100, "AcDbEntity"},
                                   {8, "Unlisted"},
                                   {100, "AcDbLine"}});
  records.insert(records.begin() + 6, points.begin(), points.end());

  const fs::path path = write(withEntities(records));
  OdDbDxfLoader::setOnDemandThreshold(~OdUInt64(0));
  OdDbDatabasePtr whole = readFromDisk(path);
  OdDbDxfLoader::setOnDemandThreshold(0);
  ASSERT_FALSE(whole.isNull());
  OdDbDatabasePtr onDemand = readFromDisk(path);
  ASSERT_FALSE(onDemand.isNull());
  OdDbDxfRecordsOnDemand* kept = source(onDemand.get());
  ASSERT_NE(kept, nullptr);
  for (const OdUInt64 handle : {OdUInt64(0x3F0), OdUInt64(0x3F1)})
    EXPECT_FALSE(odDbIsUnloaded(stubOf(onDemand.get(), handle))) << handle;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    ASSERT_TRUE(odDbIsUnloaded(stubOf(onDemand.get(), handleOf(i))));
    const std::size_t before = kept->recordsMadeDirectly();
    OdDbObjectPtr line = onDemand->getOdDbObjectId(handleOf(i)).openObject(OdDb::kForRead);
    ASSERT_FALSE(line.isNull());
    EXPECT_EQ(kept->recordsMadeDirectly() - before, cases[i].direct ? 1u : 0u);
  }
  EXPECT_EQ(kept->recordsUnreadable(), std::size_t(0));
  EXPECT_EQ(dumpOf(whole.get()), dumpOf(onDemand.get()));
}

// Lines of the plainest form (type, handle, owner, the two markers, a layer, six coordinates)
// are told apart by their form: in a run of them the layers and values change, and one names
// another owner. Each is left or read as any other record would be, read back as the whole
// read makes it, and model space measured with the noted lines as the lines themselves.
TEST_F(DxfOnDemandTest, LinesOfThePlainestFormAreLeftAsAnyRecordIs) {
  struct Line {
    const char* handle;
    const char* owner;
    const char* layer;
    std::array<const char*, 6> coordinates;
    bool left;
  };
  const Line lines[] = {
      {"300", "1F", "Walls", {"1.5", "-2.25", "0.1", "1e300", "0", "-0.0"}, true},
      {"301", "1F", "Walls", {"7", "8", "9", "-1.7976931348623157e308", "3.25", "0"}, true},
      // Its first line is read (it asks for the layer), the next one left.
      {"302", "1F", "Unlisted", {"1", "2", "3", "4", "5", "6"}, false},
      {"303", "1F", "Unlisted", {"-1", "-2", "-3", "40", "50", "60"}, true},
      {"304", "1F", "Walls", {"0", "0", "0", "0", "0", "0"}, true},
      // Another owner: read at once, and placed in model space.
      {"305", "1B", "Walls", {"10", "20", "30", "11", "21", "31"}, false},
      {"1234567890A", "1F", "0", {"0.5", "0.25", "0.125", "2", "4", "8"}, true},
  };
  Groups records;
  for (const Line& line : lines) {
    records.insert(records.end(), {{0, "LINE"},
                                   {5, line.handle},
                                   {330, line.owner},
                                   {100, "AcDbEntity"},
                                   {8, line.layer},
                                   {100, "AcDbLine"}});
    for (std::size_t i = 0; i < 6; ++i)
      records.push_back({10 + int(i % 3) * 10 + int(i / 3), line.coordinates[i]});
  }
  const fs::path path = write(withEntities(records));
  OdDbDxfLoader::setOnDemandThreshold(~OdUInt64(0));
  OdDbDatabasePtr whole = readFromDisk(path);
  OdDbDxfLoader::setOnDemandThreshold(0);
  OdDbDatabasePtr db = readFromDisk(path);
  ASSERT_FALSE(whole.isNull() || db.isNull());
  OdDbDxfRecordsOnDemand* kept = source(db.get());
  ASSERT_NE(kept, nullptr);
  std::size_t left = 0;
  for (const Line& line : lines) {
    SCOPED_TRACE(line.handle);
    OdDbStub* stub = stubOf(db.get(), std::stoull(line.handle, nullptr, 16));
    ASSERT_NE(stub, nullptr);
    EXPECT_EQ(odDbIsUnloaded(stub), line.left);
    left += line.left ? 1 : 0;
  }
  OdGeExtents3d noted;
  // The small drawing's own line besides.
  EXPECT_EQ(kept->notedExtents(noted), left + 1);
  const OdGeExtents3d expected = modelSpaceExtents(whole.get());
  const OdGeExtents3d measured = modelSpaceExtents(db.get());
  EXPECT_EQ(measured.minPoint(), expected.minPoint());
  EXPECT_EQ(measured.maxPoint(), expected.maxPoint());
  // Every record left is made straight from its kept values (the small drawing's own line and
  // circle besides).
  std::size_t unloaded = 0;
  const std::size_t before = kept->recordsMadeDirectly();
  {
    OdDbObjectPtr space = db->idOfModelSpaceBlock().openObject(OdDb::kForRead);
    const OdDbBlockTableRecord* record = OdDbBlockTableRecord::cast(space.get());
    ASSERT_NE(record, nullptr);
    for (OdDbBlockEntityIteratorPtr it = record->newIterator(); !it->done(); it->step()) {
      if (odDbIsUnloaded(it->objectId().stub())) ++unloaded;
      EXPECT_FALSE(it->entity().isNull());
    }
  }
  EXPECT_EQ(unloaded, left + 2);
  EXPECT_EQ(kept->recordsMadeDirectly() - before, unloaded);
  EXPECT_EQ(dumpOf(whole.get()), dumpOf(db.get()));
  EXPECT_EQ(kept->recordsUnreadable(), std::size_t(0));
}

}  // namespace
