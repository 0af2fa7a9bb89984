// DWG drawings cut short: a recovering read keeps the objects whose records lie before the cut,
// where the file's layout lets them be found without the map it keeps at its end, and makes
// again, empty, the tables and standard records a drawing cannot be drawn without.
#include <algorithm>
#include <set>
#include "DwgReadSupport.h"
#include "db/core/entity/OdDbEntity.h"
#include "db/symboltables/blocks/OdDbBlockTable.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "platform/dwg/DwgCompression.h"
#include "platform/dwg/DwgDataPageFormat.h"
#include "platform/dwg/DwgFile.h"
#include "platform/dwg/DwgPageScan.h"
#include "tests/support/Corpus.h"

namespace {

// The handles of the entities model space lists.
std::set<OdUInt64> modelSpaceEntities(OdDbDatabase* db) {
  std::set<OdUInt64> handles;
  OdDbObjectPtr object = db->idOfModelSpaceBlock().openObject();
  auto* record = dynamic_cast<OdDbBlockTableRecord*>(object.get());
  if (record == nullptr) return handles;
  for (OdDbBlockEntityIteratorPtr e = record->newIterator(); !e->done(); e->step())
    handles.insert(e->objectId().handle());
  return handles;
}

// Of `entities`, those whose records (with their CRC) end at or before `cut` in the file.
std::set<OdUInt64> recordsBefore(const DwgFile& file, const std::set<OdUInt64>& entities,
                                 std::size_t cut) {
  std::set<OdUInt64> before;
  for (const DwgObjectLocation& location : file.objectMap()) {
    if (!entities.count(location.handle)) continue;
    const DwgRawObject raw = file.frameObject(location);
    if (raw.dataOffset + raw.size + 2 <= cut) before.insert(location.handle);
  }
  return before;
}

// Of `entities`, those whose records lie wholly in the object data pages of the R2004–2018
// file `whole` that end at or before `cut`; without `classesKept`, only those of fixed types (an
// entity of one of the file's classes cannot be made without the classes section).
std::set<OdUInt64> recordsInPagesBefore(const std::vector<OdUInt8>& whole,
                                        const std::set<OdUInt64>& entities, std::size_t cut,
                                        bool classesKept) {
  // The object data's section is the one whose first page begins with its mark.
  const DwgPageScan scan = dwgScanDataPages(DwgFileBytes(whole), 0x100);
  std::vector<OdUInt8> page(kDwgDataPageDecompressedSize + kDecompressScratch);
  OdUInt32 objects = 0;
  for (const DwgFoundPage& found : scan.pages) {
    if (found.startOffset != 0) continue;
    try {
      dwgDecompressR2004(whole.data() + found.address + kDwgDataPageHeadSize, found.compressedSize,
                         page.data(), kDwgDataPageDecompressedSize);
      if (page[0] == 0xCA && page[1] == 0x0D && page[2] == 0 && page[3] == 0)
        objects = found.section;
    } catch (const OdError&) {
    }
  }
  std::set<OdUInt64> keptPages;  // by their place in the object data
  for (const DwgFoundPage& found : scan.pages)
    if (found.section == objects &&
        found.address + kDwgDataPageHeadSize + found.compressedSize <= cut)
      keptPages.insert(found.startOffset / kDwgDataPageDecompressedSize);
  const auto file = DwgFile::read(whole);
  std::set<OdUInt64> kept;
  for (const DwgObjectLocation& location : file->objectMap()) {
    if (!entities.count(location.handle)) continue;
    const DwgRawObject raw = file->frameObject(location);
    bool whollyKept = true;
    for (OdUInt64 at = raw.offset / kDwgDataPageDecompressedSize;
         at <= (raw.dataOffset + raw.size + 1) / kDwgDataPageDecompressedSize; ++at)
      whollyKept = whollyKept && keptPages.count(at);
    if (whollyKept && (classesKept || raw.type < 500)) kept.insert(location.handle);
  }
  return kept;
}

}  // namespace

class DwgReadCutShort : public DwgReadTest {};

// TS1 keeps its tables, dictionaries and the records of its blocks after a large solid, in the
// last tenth of the file. Cut at 90 %, the file has lost them and its object map: the read finds
// the 105 records before the cut, makes the lost tables and model space again, and model space
// lists exactly the entities whose records lie before the cut, 32 of the whole drawing's 33, on
// layers that open.
TEST_F(DwgReadCutShort, AnR2000DrawingCutAtNineTenthsKeepsTheEntitiesBeforeTheCut) {
  KX_SKIP_WITHOUT_CORPUS();
  const std::vector<OdUInt8> whole = fileBytes(kxtest::corpusDrawing("2000/TS1.dwg"));
  OdDbDatabasePtr wholeDb = emptyDatabase();
  OdDbDwgLoader(wholeDb.get()).readBytes(whole, OdString(u"TS1.dwg"));
  const std::set<OdUInt64> all = modelSpaceEntities(wholeDb.get());
  const std::size_t cut = whole.size() * 9 / 10;
  const std::set<OdUInt64> before = recordsBefore(*DwgFile::read(whole), all, cut);
  EXPECT_EQ(all.size(), 33u);
  EXPECT_EQ(before.size(), 32u);

  const std::vector<OdUInt8> part(whole.begin(), whole.begin() + std::ptrdiff_t(cut));
  OdDbDatabasePtr db = emptyDatabase();
  EXPECT_THROW(OdDbDwgLoader(db.get()).readBytes(part, OdString(u"cut.dwg")), OdError);
  db = emptyDatabase();
  DwgReadAudit audit;
  OdDbDwgLoader loader(db.get(), &audit);
  ASSERT_NO_THROW(loader.readBytes(part, OdString(u"cut.dwg")));
  EXPECT_EQ(modelSpaceEntities(db.get()), before);
  ASSERT_FALSE(loader.stats().issues.empty());
  EXPECT_EQ(dwgIssueReason(loader.stats().issues.front()),
            "the file ends before its AcDb:Handles section does (105 object records found by a "
            "scan of the object data)");
  // What was made again is in the audit report.
  for (const char* made : {"database: table LAYER not found: made anew, empty",
                           "database: named objects dictionary not found: made anew, empty",
                           "database: record 0 not found: made anew, empty"})
    EXPECT_NE(std::find(audit.lines.begin(), audit.lines.end(), made), audit.lines.end()) << made;
  // Every entity's layer opens: those the file lost are layer "0".
  for (const OdUInt64 handle : before) {
    OdDbObjectPtr object = db->getOdDbObjectId(handle).openObject();
    auto* entity = dynamic_cast<OdDbEntity*>(object.get());
    ASSERT_NE(entity, nullptr);
    EXPECT_EQ(entity->layerId(), db->idOfLayerZero()) << std::hex << handle;
    EXPECT_FALSE(entity->linetypeId().openObject().isNull()) << std::hex << handle;
  }
}

// The other R13–R2000 drawings cut at 90 %: each recovering read gives model space every entity
// whose record lies before the cut (those drawings keep their tables first: nothing is made
// again).
TEST_F(DwgReadCutShort, EveryR13ToR2000DrawingKeepsTheEntitiesBeforeTheCut) {
  KX_SKIP_WITHOUT_CORPUS();
  std::size_t drawings = 0;
  for (const std::string& name : dwgCorpusR13AndLater()) {
    if (!name.starts_with("2000/") && !name.starts_with("r13/") && !name.starts_with("r14/"))
      continue;
    SCOPED_TRACE(name);
    const std::vector<OdUInt8> whole = fileBytes(kxtest::corpusDrawing(name));
    OdDbDatabasePtr wholeDb = emptyDatabase();
    OdDbDwgLoader(wholeDb.get()).readBytes(whole, OdString(u"whole.dwg"));
    const std::size_t cut = whole.size() * 9 / 10;
    const std::set<OdUInt64> before =
        recordsBefore(*DwgFile::read(whole), modelSpaceEntities(wholeDb.get()), cut);
    const std::vector<OdUInt8> part(whole.begin(), whole.begin() + std::ptrdiff_t(cut));
    OdDbDatabasePtr db = emptyDatabase();
    DwgReadAudit audit;
    ASSERT_NO_THROW(OdDbDwgLoader(db.get(), &audit).readBytes(part, OdString(u"cut.dwg")));
    EXPECT_EQ(modelSpaceEntities(db.get()), before);
    ++drawings;
  }
  EXPECT_GE(drawings, 20u);
}

// The R2004, 2010, 2013 and 2018 drawings cut at 90 %: the page and section maps are lost (but
// for the 2013 drawings, which keep a later page after them), and every entity whose record lies
// in the object data pages before the cut is in model space. The drawings whose maps are lost
// say what the page scan found.
TEST_F(DwgReadCutShort, EveryR2004To2018DrawingKeepsTheEntitiesOfThePagesBeforeTheCut) {
  KX_SKIP_WITHOUT_CORPUS();
  std::size_t drawings = 0;
  std::size_t entitiesKept = 0;
  std::size_t entitiesLost = 0;
  for (const std::string& name : dwgCorpusR13AndLater()) {
    if (!name.starts_with("2004/") && !name.starts_with("2010/") && !name.starts_with("2013/") &&
        !name.starts_with("2018/"))
      continue;
    SCOPED_TRACE(name);
    const std::vector<OdUInt8> whole = fileBytes(kxtest::corpusDrawing(name));
    OdDbDatabasePtr wholeDb = emptyDatabase();
    OdDbDwgLoader(wholeDb.get()).readBytes(whole, OdString(u"whole.dwg"));
    const std::size_t cut = whole.size() * 9 / 10;
    const std::set<OdUInt64> all = modelSpaceEntities(wholeDb.get());
    const std::vector<OdUInt8> part(whole.begin(), whole.begin() + std::ptrdiff_t(cut));
    DwgReadOptions recover;
    recover.recover = true;
    bool classesKept = false;
    try {
      classesKept = DwgFile::read(part, recover)->section(kDwgSectionClasses) != nullptr;
    } catch (const OdError&) {
    }
    const std::set<OdUInt64> expected = recordsInPagesBefore(whole, all, cut, classesKept);
    OdDbDatabasePtr db = emptyDatabase();
    DwgReadAudit audit;
    OdDbDwgLoader loader(db.get(), &audit);
    if (expected.empty()) {
      // material.dwg keeps a large preview first: its objects begin past the cut.
      try {
        loader.readBytes(part, OdString(u"cut.dwg"));
      } catch (const OdError& e) {
        EXPECT_NE(std::string(e.what()).find("no readable object map"), std::string::npos)
            << e.what();
        continue;
      }
    } else {
      ASSERT_NO_THROW(loader.readBytes(part, OdString(u"cut.dwg")));
    }
    EXPECT_EQ(modelSpaceEntities(db.get()), expected);
    ASSERT_FALSE(loader.stats().issues.empty());
    const std::string reason = dwgIssueReason(loader.stats().issues.front());
    if (!name.starts_with("2013/")) {
      EXPECT_EQ(
          reason.rfind("the file ends before its page map does (found by a scan of its pages: ", 0),
          0u)
          << reason;
    }
    entitiesKept += expected.size();
    entitiesLost += all.size() - expected.size();
    ++drawings;
  }
  // Of the 495 entities of their model spaces, 320 lie in the pages before the cut (and are of
  // fixed types where the classes section lay after it).
  EXPECT_EQ(drawings, 74u);
  EXPECT_EQ(entitiesKept, 320u);
  EXPECT_EQ(entitiesLost, 175u);
}

// Dynblocks cut at three fifths keeps its block table but neither the records of its two spaces
// nor its header variables: the spaces are made again at the handles the table names, as model
// space and paper space, not as anonymous blocks ("*Model_Space74" before, which left the
// drawing without a model space and its conversion failing on the lost record).
TEST_F(DwgReadCutShort, SpacesLostWithTheHeaderAreMadeWhereTheBlockTableNamesThem) {
  KX_SKIP_WITHOUT_CORPUS();
  const std::vector<OdUInt8> whole = fileBytes(kxtest::corpusDrawing("2018/Dynblocks.dwg"));
  OdDbDatabasePtr wholeDb = emptyDatabase();
  OdDbDwgLoader(wholeDb.get()).readBytes(whole, OdString(u"whole.dwg"));
  const OdUInt64 modelSpace = wholeDb->idOfModelSpaceBlock().handle();
  const std::vector<OdUInt8> part(whole.begin(),
                                  whole.begin() + std::ptrdiff_t(whole.size() * 3 / 5));
  OdDbDatabasePtr db = emptyDatabase();
  DwgReadAudit audit;
  ASSERT_NO_THROW(OdDbDwgLoader(db.get(), &audit).readBytes(part, OdString(u"cut.dwg")));
  for (const char* made : {"database: header variables not found: a new drawing's taken",
                           "database: block *Model_Space not found: made anew, empty",
                           "database: block *Paper_Space not found: made anew, empty"})
    EXPECT_NE(std::find(audit.lines.begin(), audit.lines.end(), made), audit.lines.end()) << made;
  EXPECT_EQ(db->idOfModelSpaceBlock().handle(), modelSpace);
  OdDbObjectPtr object = db->idOfModelSpaceBlock().openObject();
  auto* model = dynamic_cast<OdDbBlockTableRecord*>(object.get());
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->getName(), OdString(u"*Model_Space"));
  OdDbObjectPtr tableObject = db->idOfBlockTable().openObject();
  auto* table = dynamic_cast<OdDbBlockTable*>(tableObject.get());
  ASSERT_NE(table, nullptr);
  for (const OdDbObjectId& id : table->recordIds()) {
    OdDbObjectPtr record = id.openObject();
    auto* block = dynamic_cast<OdDbBlockTableRecord*>(record.get());
    ASSERT_NE(block, nullptr);
    EXPECT_FALSE(block->getName().toUtf8().starts_with("*Model_Space")) << std::hex << id.handle();
  }
  // The closing step that points the layouts at the spaces' blocks finds them.
  for (const std::string& line : audit.lines) EXPECT_FALSE(line.starts_with("Layouts")) << line;
}
