// Undo on a drawing read from a file works as on a new one: a variable of a small DXF drawing,
// and on every corpus DWG and DXF drawing LTSCALE, GRIDMODE, TILEMODE and CTAB changed in one undo
// step, come back with one undo, and one redo makes the change again (a redo once left a switch
// between sheets out: the block table put back first had made the sheet current already).
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "DbDump.h"
#include "DwgReadSupport.h"
#include "DxfReadTestSupport.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseUndo.h"
#include "db/core/xdata/OdResBuf.h"
#include "db/symboltables/OdDbDictionary.h"
#include "platform/kernel/OdError.h"
#include "tests/support/Corpus.h"

namespace {

// The variable's value as text, the error's description when it cannot be read.
std::string shownVariable(OdDbDatabase* db, const char16_t* name) {
  try {
    OdResBufPtr value = db->readVariableByName(OdString(name));
    if (value.isNull()) return "none";
    const OdResBuf::Value& held = value->value();
    if (const auto* text = std::get_if<OdString>(&held)) return text->toUtf8();
    if (const auto* integer = std::get_if<OdInt64>(&held)) return std::to_string(*integer);
    if (const auto* real = std::get_if<double>(&held)) return std::to_string(*real);
    if (std::holds_alternative<OdDbHandle>(held) || std::holds_alternative<OdDbObjectId>(held))
      return "h" + std::to_string(OdUInt64(value->getHandle()));
    return "code " + std::to_string(value->restype());
  } catch (const OdError& e) {
    return "error " + e.description().toUtf8();
  }
}

struct Snapshot {
  std::string ltscale, gridmode, tilemode, ctab;
  bool operator==(const Snapshot&) const = default;
};

Snapshot snapshotOf(OdDbDatabase* db) {
  return {shownVariable(db, u"LTSCALE"), shownVariable(db, u"GRIDMODE"),
          shownVariable(db, u"TILEMODE"), shownVariable(db, u"CTAB")};
}

std::ostream& operator<<(std::ostream& out, const Snapshot& s) {
  return out << "LTSCALE " << s.ltscale << ", GRIDMODE " << s.gridmode << ", TILEMODE "
             << s.tilemode << ", CTAB " << s.ctab;
}

// The paper layouts, by handle as CTAB shows them.
std::vector<std::string> paperLayouts(OdDbDatabase* db) {
  std::vector<std::string> handles;
  OdDbObjectPtr object = db->idOfLayoutDictionary(false).openObject(OdDb::kForRead);
  const auto* layouts = dynamic_cast<const OdDbDictionary*>(object.get());
  if (!layouts) return handles;
  for (OdDbDictionaryIteratorPtr it = layouts->makeIterator(); !it->done(); it->next())
    if (it->name().iCompare(OdString(u"Model")) != 0)
      handles.push_back("h" + std::to_string(OdUInt64(it->objectId().handle())));
  return handles;
}

void write(OdDbDatabase* db, const char16_t* name, const OdResBufPtr& value) {
  try {
    db->writeVariableByName(OdString(name), value.get());
  } catch (const OdError& e) {
    throw OdError(e.description() + u" (setting " + name + u")");
  }
}

void writeCtab(OdDbDatabase* db, const std::string& handle) {
  write(db, u"CTAB", OdResBuf::newRb(330, OdDbHandle(std::stoull(handle.substr(1)))));
}

// A paper layout other than the one current at first, when the drawing has one.
void switchToAnotherSheet(OdDbDatabase* db, const Snapshot& before) {
  const std::string now = shownVariable(db, u"CTAB");
  for (const std::string& handle : paperLayouts(db)) {
    if (handle == now || handle == before.ctab) continue;
    writeCtab(db, handle);
    return;
  }
}

// The four changes in one step: LTSCALE and GRIDMODE first, in the space the drawing was in (the
// GRIDMODE of the viewport shown there); then the layout and the space, so that both differ from
// the first: from model space TILEMODE goes to the sheet and CTAB to another sheet; from a
// sheet CTAB goes to another sheet and TILEMODE to model space.
void changeAllFour(OdDbDatabase* db, const Snapshot& before) {
  write(db, u"LTSCALE", OdResBuf::newRb(5001, db->getLTSCALE() * 2.0 + 1.0));
  // The first releases' drawings keep no viewport record to hold GRIDMODE.
  if (before.gridmode.rfind("error", 0) != 0) {
    write(db, u"GRIDMODE", OdResBuf::newRb(5003, OdInt64(before.gridmode == "0" ? 1 : 0)));
    EXPECT_NE(shownVariable(db, u"GRIDMODE"), before.gridmode);
  }
  const bool model = db->getTILEMODE();
  if (!model) switchToAnotherSheet(db, before);
  write(db, u"TILEMODE", OdResBuf::newRb(5003, OdInt64(model ? 0 : 1)));
  if (model) switchToAnotherSheet(db, before);
}

void expectOneUndoPutsBackAllFourIn(kxdump::Kernel& kernel, const std::string& relative) {
  kxdump::ReadResult read = kxdump::readFile(kernel, kxtest::corpusDrawing(relative).string());
  ASSERT_FALSE(read.db.isNull()) << read.normalError << " / " << read.recoverError;
  OdDbDatabase* db = read.db.get();
  const Snapshot before = snapshotOf(db);
  odDbBeginUndoStep(db);
  changeAllFour(db, before);
  const Snapshot changed = snapshotOf(db);
  EXPECT_NE(changed.ltscale, before.ltscale);
  EXPECT_NE(changed.tilemode, before.tilemode);
  EXPECT_NE(changed.ctab, before.ctab);
  odDbUndoLastStep(db);
  EXPECT_EQ(snapshotOf(db), before);
  odDbRedoLastStep(db);
  EXPECT_EQ(snapshotOf(db), changed);
}

void expectOneUndoPutsBackAllFour(const std::string& relative) {
  SCOPED_TRACE(relative);
  kxdump::Kernel kernel;
  try {
    expectOneUndoPutsBackAllFourIn(kernel, relative);
  } catch (const OdError& e) {
    ADD_FAILURE() << e.description().toUtf8();
  }
}

}  // namespace

// Without the corpus too: a small DXF drawing read from its bytes.
TEST(UndoAfterRead, AVariableChangedAfterADxfReadComesBackWithOneUndo) {
  kxdump::Kernel kernel;
  kxdump::ReadResult read = kxdump::readBytes(kernel, dxfread::dxfText(dxfread::smallDrawing()));
  ASSERT_FALSE(read.db.isNull()) << read.normalError;
  OdDbDatabase* db = read.db.get();
  const double before = db->getLTSCALE();
  odDbBeginUndoStep(db);
  write(db, u"LTSCALE", OdResBuf::newRb(5001, before + 2.0));
  ASSERT_EQ(db->getLTSCALE(), before + 2.0);
  odDbUndoLastStep(db);
  EXPECT_EQ(db->getLTSCALE(), before);
}

TEST(UndoAfterReadCorpus, OneUndoPutsBackWhatOneStepChangedInEveryDwgDrawing) {
  KX_SKIP_WITHOUT_CORPUS();
  odDbRegisterDwgLoaders();
  std::vector<std::string> files = dwgCorpusPreR13();
  const std::vector<std::string> later = dwgCorpusR13AndLater();
  files.insert(files.end(), later.begin(), later.end());
  ASSERT_GT(files.size(), 100u);
  for (const std::string& name : files) expectOneUndoPutsBackAllFour(name);
}

TEST(UndoAfterReadCorpus, OneUndoPutsBackWhatOneStepChangedInEveryDxfDrawing) {
  KX_SKIP_WITHOUT_CORPUS();
  const std::vector<std::string> files = dxfread::corpusDxfFiles();
  ASSERT_GT(files.size(), 40u);
  for (const std::string& name : files) expectOneUndoPutsBackAllFour(name);
}
