// DWG drawings through the read path: the host services' read and salvage find the DWG loader
// by the file's first bytes, older versions fail with their own error, and a protected drawing
// asks the host for its password once before failing with a clear message.
#include "DwgReadSupport.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdMemoryStream.h"
#include "tests/support/Corpus.h"

namespace {

OdStreamBufPtr streamOf(const std::vector<OdUInt8>& bytes) {
  auto stream = OdMemoryStream::createNew();
  if (!bytes.empty()) stream->putBytes(bytes.data(), OdUInt32(bytes.size()));
  stream->rewind();
  return stream;
}

class PasswordHost : public DwgReadHost {
 public:
  bool promptPassword(const OdString&, bool, OdString& password) override {
    ++prompts;
    password = OdString(u"secret");
    return true;
  }
  int prompts = 0;
};

}  // namespace

class DwgReadPath : public DwgReadTest {
 protected:
  void SetUp() override {
    DwgReadTest::SetUp();
    odDbRegisterDwgLoaders();
  }
};

TEST_F(DwgReadPath, HostReadAndSalvageUseTheDwgLoader) {
  KX_SKIP_WITHOUT_CORPUS();
  const auto bytes = fileBytes(kxtest::corpusDrawing("2000/Arc.dwg"));
  OdDbDatabasePtr db = m_host.readDrawingStream(streamOf(bytes).get(), false, false, OdString());
  ASSERT_FALSE(db.isNull());
  EXPECT_FALSE(db->loadedFromDxf());
  EXPECT_FALSE(db->idOfBlockTable().isNull());

  DwgReadAudit audit;
  OdDbDatabasePtr salvaged = m_host.salvageDrawingFile(streamOf(bytes).get(), &audit, OdString());
  ASSERT_FALSE(salvaged.isNull());
  EXPECT_FALSE(salvaged->idOfBlockTable().isNull());
  EXPECT_TRUE(audit.wantsFixes());
  EXPECT_GE(audit.passCounter(), 1);
}

// Drawings older than R13 go through the read path like any other, the first releases' too:
// an R1.x drawing's model space holds its entities (the repeat markers and the shape file load
// are no entities).
TEST_F(DwgReadPath, OlderVersionsLoadTheFirstReleasesToo) {
  KX_SKIP_WITHOUT_CORPUS();
  OdDbDatabasePtr db = m_host.readDrawingStream(
      streamOf(fileBytes(kxtest::corpusDrawing("r11/entities-2d.dwg"))).get(), false, false,
      OdString());
  ASSERT_FALSE(db.isNull());
  EXPECT_FALSE(db->idOfBlockTable().isNull());
  EXPECT_FALSE(db->idOfModelSpaceBlock().isNull());
  OdDbDatabasePtr first = m_host.readDrawingStream(
      streamOf(fileBytes(kxtest::corpusDrawing("r1.4/entities.dwg"))).get(), false, false,
      OdString());
  ASSERT_FALSE(first.isNull());
  OdDbBlockTableRecordPtr model =
      OdDbBlockTableRecord::cast(first->idOfModelSpaceBlock().openObject().get());
  ASSERT_FALSE(model.isNull());
  int entities = 0;
  for (OdDbBlockEntityIteratorPtr it = model->newIterator(); !it->done(); it->step()) ++entities;
  EXPECT_EQ(entities, 10);
}

TEST_F(DwgReadPath, ProtectedDrawingAsksForThePasswordThenFailsClearly) {
  KX_SKIP_WITHOUT_CORPUS();
  OdStaticRxObject<PasswordHost> host;
  std::vector<OdUInt8> bytes = fileBytes(kxtest::corpusDrawing("2004/Arc.dwg"));
  bytes[0x18] |= 0x01;  // the security flags: sections encrypted
  try {
    host.readDrawingStream(streamOf(bytes).get(), false, false, OdString());
    FAIL() << "a protected drawing was read";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eInvalidPassword);
    EXPECT_NE(std::string(e.what()).find("password-protected"), std::string::npos) << e.what();
  }
  EXPECT_EQ(host.prompts, 1);
}

// Files before AC1021 maintenance release 15 knew no MSLTSCALE: the read clears it, whatever the
// variable's default. Later releases saving such a file keep the value in the variable dictionary,
// whose reader runs after the clearing and gives it back.
TEST_F(DwgReadPath, MsltscaleIsClearedForOlderVersionsUnlessTheirDictionaryKeepsIt) {
  const struct {
    const char* file;
    bool msltscale;
  } cases[] = {{"2000/entities-2d.dwg", false},  // no dictionary entry
               {"2000/Arc.dwg", true},           // entry "1"
               {"2004/Arc.dwg", true},
               {"2007/Arc.dwg", true},
               {"2018/Arc.dwg", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const auto bytes = fileBytes(kxtest::corpusDrawing(c.file));
    if (bytes.empty()) GTEST_SKIP() << "corpus absent";
    OdDbDatabasePtr db = m_host.readDrawingStream(streamOf(bytes).get(), false, false, OdString());
    ASSERT_FALSE(db.isNull());
    EXPECT_EQ(db->getMSLTSCALE(), c.msltscale);
  }
}
