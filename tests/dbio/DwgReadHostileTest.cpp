// Damaged and unsupported DWG input loaded whole into a database: every case ends in a clear
// OdError or a (recovered) database, never a crash, a hang or an escaping foreign exception.
#include <algorithm>
#include <random>
#include "DwgReadSupport.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "platform/dwg/DwgCrc.h"
#include "platform/dwg/DwgFile.h"
#include "platform/kernel/OdError.h"
#include "tests/support/Corpus.h"

namespace {

// The error code of one load; eOk when it succeeded.
OdResult loadCode(OdDbDatabase* db, const std::vector<OdUInt8>& bytes, OdDbAuditInfo* audit,
                  std::string* text = nullptr) {
  try {
    OdDbDwgLoader loader(db, audit);
    loader.readBytes(bytes, OdString(u"hostile.dwg"));
    return eOk;
  } catch (const OdError& e) {
    if (text) *text = e.what();
    return e.code();
  }
}

// 69 "Bad DXF sequence" comes from old-format drawings, whose records the DXF loader reads.
bool isCleanFileError(OdResult code) {
  return code == eOk || code == eEndOfFile || code == eDwgNeedsRecovery ||
         code == eInvalidPassword || code == eNotImplementedYet || code == eInvalidDwgVersion ||
         code == eUnknownFileType || code == eBadDxfSequence;
}

}  // namespace

class DwgReadHostile : public DwgReadTest {};

// Cut at many places through the file, each layout (R13–2018 and the older format): a normal
// read fails cleanly or succeeds, a recover read never fails with anything but a file error.
TEST_F(DwgReadHostile, TruncatedDrawingsFailCleanly) {
  KX_SKIP_WITHOUT_CORPUS();
  for (const char* name :
       {"2000/Arc.dwg", "2004/Arc.dwg", "2007/Arc.dwg", "2018/Arc.dwg", "r14/v.dwg",
        "r11/entities-2d.dwg", "r11/ACEB10.dwg", "r10/entities.dwg", "r2.10/entities.dwg"}) {
    SCOPED_TRACE(name);
    const std::vector<OdUInt8> whole = fileBytes(kxtest::corpusDrawing(name));
    ASSERT_FALSE(whole.empty());
    for (int step = 1; step < 24; ++step) {
      const std::size_t cut = whole.size() * step / 24;
      const std::vector<OdUInt8> part(whole.begin(), whole.begin() + std::ptrdiff_t(cut));
      SCOPED_TRACE(cut);
      EXPECT_TRUE(isCleanFileError(loadCode(emptyDatabase().get(), part, nullptr)));
      DwgReadAudit audit;
      EXPECT_TRUE(isCleanFileError(loadCode(emptyDatabase().get(), part, &audit)));
    }
  }
}

// Random bytes flipped in the object data: bad objects are left out with a report, the rest of
// the drawing loads.
TEST_F(DwgReadHostile, FlippedBytesLeaveOutObjectsNotTheDrawing) {
  KX_SKIP_WITHOUT_CORPUS();
  for (const char* name : {"2000/Arc.dwg", "2018/Arc.dwg", "2007/Arc.dwg"}) {
    SCOPED_TRACE(name);
    const std::vector<OdUInt8> whole = fileBytes(kxtest::corpusDrawing(name));
    std::mt19937 random(7);
    for (int round = 0; round < 40; ++round) {
      std::vector<OdUInt8> bytes = whole;
      for (int i = 0; i < 8; ++i) bytes[random() % bytes.size()] ^= OdUInt8(1u << (random() % 8));
      DwgReadAudit audit;
      EXPECT_TRUE(isCleanFileError(loadCode(emptyDatabase().get(), bytes, &audit)));
      EXPECT_TRUE(isCleanFileError(loadCode(emptyDatabase().get(), bytes, nullptr)));
    }
  }
}

// An object whose record is damaged (its CRC no longer matches) is reported and left out;
// the other objects are read.
TEST_F(DwgReadHostile, OneBadObjectIsReportedAndLeftOut) {
  KX_SKIP_WITHOUT_CORPUS();
  std::vector<OdUInt8> bytes = fileBytes(kxtest::corpusDrawing("2000/Arc.dwg"));
  auto file = DwgFile::read(bytes);
  // An entity's record: a table's or a space's would have the read ask for recovery
  // (ADamagedFoundationObjectIsMadeAgainByRecovery).
  DwgObjectLocation victim;
  for (const DwgObjectLocation& location : file->objectMap())
    if (location.handle == 0x1BD) victim = location;  // the drawing's arc
  ASSERT_EQ(victim.handle, 0x1BDu);
  // R13–R2000 offsets are file offsets: flip a byte inside the record's data.
  bytes[std::size_t(victim.offset + 4)] ^= 0x5A;
  OdDbDatabasePtr db = emptyDatabase();
  OdDbDwgLoader loader(db.get());
  ASSERT_NO_THROW(loader.readBytes(bytes));
  EXPECT_GE(loader.stats().objectsSkipped, 1u);
  bool named = false;
  char where[32];
  std::snprintf(where, sizeof where, "object %llX", static_cast<unsigned long long>(victim.handle));
  for (const DwgIssue& issue : loader.stats().issues) named = named || issue.where == where;
  EXPECT_TRUE(named);
  EXPECT_FALSE(m_host.warnings.empty());
  EXPECT_TRUE(db->getOdDbObjectId(victim.handle).isNullOrErased());
}

// The same with an object every drawing stands on damaged: a space's own record, a table or
// the named objects dictionary. A plain read cannot give the drawing and asks for recovery, and
// a recovering read makes the object again at its handle, where every entity of each space
// comes back. (Before, a drawing without its viewport table or its dictionary failed to
// convert, and paper space was not made again: the numbered "*Paper_Space0" of another layout
// answered for its name.)
TEST_F(DwgReadHostile, ADamagedFoundationObjectIsMadeAgainByRecovery) {
  KX_SKIP_WITHOUT_CORPUS();
  const std::vector<OdUInt8> whole = fileBytes(kxtest::corpusDrawing("2000/Leader.dwg"));
  const auto entitiesOf = [](const OdDbObjectId& space) {
    std::vector<OdUInt64> handles;
    OdDbObjectPtr object = space.openObject();
    if (auto* block = dynamic_cast<OdDbBlockTableRecord*>(object.get()))
      for (OdDbBlockEntityIteratorPtr e = block->newIterator(); !e->done(); e->step())
        handles.push_back(e->objectId().handle());
    return handles;
  };
  OdDbDatabasePtr wholeDb = emptyDatabase();
  OdDbDwgLoader(wholeDb.get()).readBytes(whole);
  // Model space holds the drawing; paper space only the layout's own viewport, which its list
  // does not give.
  const std::vector<OdUInt64> modelEntities = entitiesOf(wholeDb->idOfModelSpaceBlock());
  ASSERT_FALSE(modelEntities.empty());
  struct Case {
    const char* what;
    OdDbObjectId (*of)(OdDbDatabase*);
  };
  const Case cases[] = {
      {"model space", [](OdDbDatabase* db) { return db->idOfModelSpaceBlock(); }},
      {"paper space", [](OdDbDatabase* db) { return db->idOfPaperSpaceBlock(); }},
      {"viewport table", [](OdDbDatabase* db) { return db->idOfViewportTable(); }},
      {"named objects dictionary",
       [](OdDbDatabase* db) { return db->idOfNamedObjectsDictionary(); }},
  };
  const auto file = DwgFile::read(whole);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const OdUInt64 damaged = c.of(wholeDb.get()).handle();
    std::vector<OdUInt8> bytes = whole;
    bool flipped = false;
    for (const DwgObjectLocation& location : file->objectMap())
      if (location.handle == damaged) {
        bytes[std::size_t(location.offset + 4)] ^= 0x5A;
        flipped = true;
      }
    ASSERT_TRUE(flipped);
    EXPECT_EQ(loadCode(emptyDatabase().get(), bytes, nullptr), eDwgNeedsRecovery);
    OdDbDatabasePtr db = emptyDatabase();
    DwgReadAudit audit;
    ASSERT_EQ(loadCode(db.get(), bytes, &audit), eOk);
    EXPECT_EQ(c.of(db.get()).handle(), damaged);
    EXPECT_FALSE(c.of(db.get()).openObject().isNull());
    EXPECT_EQ(entitiesOf(db->idOfModelSpaceBlock()), modelEntities);
    for (const auto& [space, name] : {std::pair(db->idOfModelSpaceBlock(), u"*Model_Space"),
                                      std::pair(db->idOfPaperSpaceBlock(), u"*Paper_Space")}) {
      OdDbObjectPtr record = space.openObject();
      auto* block = dynamic_cast<OdDbBlockTableRecord*>(record.get());
      ASSERT_NE(block, nullptr);
      EXPECT_EQ(block->getName(), OdString(name));
    }
  }
}

// The table of TS1 (its grid, cells and override blocks) with bits flipped in its data and its
// CRC made good again, so that the damage reaches the table's reader: every load ends cleanly.
TEST_F(DwgReadHostile, DamagedTableRecordsFailCleanly) {
  KX_SKIP_WITHOUT_CORPUS();
  const std::vector<OdUInt8> whole = fileBytes(kxtest::corpusDrawing("2000/TS1.dwg"));
  auto file = DwgFile::read(whole);
  DwgObjectLocation table;
  for (const DwgObjectLocation& location : file->objectMap())
    if (location.handle == 0x236) table = location;
  ASSERT_EQ(table.handle, 0x236u);
  const DwgRawObject raw = file->frameObject(table);
  const std::size_t end = std::size_t(raw.dataOffset + raw.size);
  ASSERT_LT(end + 2, whole.size());
  std::mt19937 random(11);
  for (int round = 0; round < 200; ++round) {
    std::vector<OdUInt8> bytes = whole;
    const int flips = 1 + int(random() % 3);
    for (int i = 0; i < flips; ++i)
      bytes[std::size_t(raw.dataOffset) + 4 + random() % (raw.size - 4)] ^=
          OdUInt8(1u << (random() % 8));
    const OdUInt16 crc =
        dwgCrc16(kDwgCrcSeed, bytes.data() + raw.offset, end - std::size_t(raw.offset));
    bytes[end] = OdUInt8(crc & 0xFF);
    bytes[end + 1] = OdUInt8(crc >> 8);
    SCOPED_TRACE(round);
    DwgReadAudit audit;
    EXPECT_TRUE(isCleanFileError(loadCode(emptyDatabase().get(), bytes, &audit)));
    EXPECT_TRUE(isCleanFileError(loadCode(emptyDatabase().get(), bytes, nullptr)));
  }
}

// Drawings older than R13 load, the first releases' too; text that is no DWG at all fails with
// "unknown file type".
TEST_F(DwgReadHostile, OldVersionsLoadAndNonDwgIsUnknown) {
  KX_SKIP_WITHOUT_CORPUS();
  const auto old = dwgCorpusPreR13();
  ASSERT_FALSE(old.empty());
  for (const std::string& name : old) {
    SCOPED_TRACE(name);
    std::string text;
    const OdResult code =
        loadCode(emptyDatabase().get(), fileBytes(kxtest::corpusDrawing(name)), nullptr, &text);
    EXPECT_EQ(code, eOk) << text;
  }
  const std::string notDwg = "0\nSECTION\n2\nHEADER\n";
  EXPECT_EQ(
      loadCode(emptyDatabase().get(), std::vector<OdUInt8>(notDwg.begin(), notDwg.end()), nullptr),
      eUnknownFileType);
  EXPECT_EQ(loadCode(emptyDatabase().get(), {}, nullptr), eUnknownFileType);
}

// Truncated old-format drawings: a normal read fails, a recovering read keeps what the file
// still holds and its audit says what was lost.
TEST_F(DwgReadHostile, TruncatedOldFormatDrawingsRecoverWithTheLossReported) {
  KX_SKIP_WITHOUT_CORPUS();
  for (const char* name : {"r11/entities-2d.dwg", "r9/entities.dwg", "r1.4/entities.dwg"}) {
    SCOPED_TRACE(name);
    const std::vector<OdUInt8> whole = fileBytes(kxtest::corpusDrawing(name));
    const std::vector<OdUInt8> cut(whole.begin(),
                                   whole.begin() + std::ptrdiff_t(whole.size() * 3 / 4));
    EXPECT_NE(loadCode(emptyDatabase().get(), cut, nullptr), eOk);
    DwgReadAudit audit;
    std::string text;
    EXPECT_EQ(loadCode(emptyDatabase().get(), cut, &audit, &text), eOk) << text;
    const bool lossReported = std::any_of(
        audit.lines.begin(), audit.lines.end(),
        [](const std::string& l) { return l.find("the file ends") != std::string::npos; });
    EXPECT_TRUE(lossReported);
  }
}

// Old-format drawings with flipped bytes: a normal read fails with a file error or succeeds, a
// recover read keeps what it can and never fails with anything else.
TEST_F(DwgReadHostile, DamagedOldFormatDrawingsFailCleanly) {
  KX_SKIP_WITHOUT_CORPUS();
  for (const char* name : {"r11/entities-2d.dwg", "r10/entities.dwg", "r2.10/entities.dwg",
                           "r11/ACEB10.dwg", "r1.4/entities.dwg"}) {
    SCOPED_TRACE(name);
    const std::vector<OdUInt8> whole = fileBytes(kxtest::corpusDrawing(name));
    ASSERT_FALSE(whole.empty());
    std::mt19937 random(11);
    for (int round = 0; round < 30; ++round) {
      std::vector<OdUInt8> bytes = whole;
      for (int i = 0; i < 6; ++i)
        bytes[6 + random() % (bytes.size() - 6)] ^= OdUInt8(1u << (random() % 8));
      std::string text;
      const OdResult normal = loadCode(emptyDatabase().get(), bytes, nullptr, &text);
      EXPECT_TRUE(isCleanFileError(normal)) << normal << " " << text;
      DwgReadAudit audit;
      const OdResult recovered = loadCode(emptyDatabase().get(), bytes, &audit, &text);
      EXPECT_TRUE(isCleanFileError(recovered)) << recovered << " " << text;
    }
  }
}
