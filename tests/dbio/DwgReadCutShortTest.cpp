// DWG drawings cut short: a recovering read keeps the objects whose records lie before the cut,
// where the file's layout lets them be found without the map it keeps at its end, and makes
// again, empty, the tables and standard records a drawing cannot be drawn without.
#include <algorithm>
#include <set>
#include "DwgReadSupport.h"
#include "db/core/OdDbEntity.h"
#include "db/symboltables/OdDbBlockTableRecord.h"
#include "platform/dwg/DwgFile.h"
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
