// The steps a read runs once the file is loaded: the code page check, the scale list, and the
// named objects dictionary's entries that only the read itself uses.
#include "DxfReadTestSupport.h"
#include "db/core/OdDbContainers.h"
#include "tests/support/Corpus.h"

using namespace dxfread;

namespace {

class DxfReadClosingSteps : public DxfReadTest {};

bool warned(const std::vector<std::string>& warnings, const std::string& part) {
  for (const std::string& w : warnings)
    if (w.find(part) != std::string::npos) return true;
  return false;
}

TEST_F(DxfReadClosingSteps, CodePageWithoutATableIsReported) {
  const std::string message = "Code page conversion is impossible because conversion table for";
  struct Case {
    const char* version;
    const char* codePage;
    bool reported;
  };
  // From AC1021 on text is UTF-8 whatever the file names.
  const Case cases[] = {{"AC1015", "ANSI_1252", false}, {"AC1015", "NO_SUCH_PAGE", true}, {"AC1021", "NO_SUCH_PAGE", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.version) + " " + c.codePage);
    Groups groups = smallDrawing();
    groups[3].second = c.version;
    groups.insert(groups.begin() + 4, {{9, "$DWGCODEPAGE"}, {3, c.codePage}});
    kernel().host().m_warnings.clear();
    kxdump::ReadResult r = read(dxfText(groups));
    ASSERT_FALSE(r.db.isNull()) << r.recoverError;
    EXPECT_EQ(warned(kernel().host().m_warnings, message), c.reported);
  }
}

// A DXF file keeps MSLTSCALE in its variable dictionary from AC1021 on; older files knew no such
// variable, and the read clears it whatever the default says.
TEST_F(DxfReadClosingSteps, MsltscaleIsClearedForOlderVersionsOnly) {
  const struct {
    const char* version;
    bool msltscale;
  } cases[] = {
      {"AC1009", false}, {"AC1015", false}, {"AC1018", false}, {"AC1024", true}, {"AC1032", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    Groups groups = smallDrawing();
    groups[3].second = c.version;
    kxdump::ReadResult r = read(dxfText(groups));
    ASSERT_FALSE(r.db.isNull()) << r.recoverError;
    EXPECT_EQ(r.db->getMSLTSCALE(), c.msltscale);
  }
}

// The R14 file keeps an "ACAD_SCALELIST" whose entries name SCALE records it does not hold.
TEST_F(DxfReadClosingSteps, ScaleListOfMissingScalesIsReplacedByTheDefaults) {
  KX_SKIP_WITHOUT_CORPUS();
  kxdump::ReadResult r = kxdump::readFile(kernel(), corpusPath("r14/Leader.dxf"));
  ASSERT_FALSE(r.db.isNull()) << r.recoverError;
  OdDbObjectPtr list = r.db->idOfScaleListDictionary(false).openObject(OdDb::kForRead);
  const OdDbEntryDictionary* scales = odDbEntryDictionary(list.get());
  ASSERT_NE(scales, nullptr);
  EXPECT_EQ(scales->numEntries(), 33u);
  for (const auto& [key, id] : scales->entries()) EXPECT_FALSE(id.openObject(OdDb::kForRead).isNull()) << key.toUtf8();
}

TEST_F(DxfReadClosingSteps, RecomposeDataIsConsumedByTheRead) {
  KX_SKIP_WITHOUT_CORPUS();
  kxdump::ReadResult r = kxdump::readFile(kernel(), corpusPath("2018/TS1.dxf"));
  ASSERT_FALSE(r.db.isNull()) << r.recoverError;
  OdDbObjectPtr root = r.db->idOfNamedObjectsDictionary().openObject(OdDb::kForRead);
  const OdDbEntryDictionary* entries = odDbEntryDictionary(root.get());
  ASSERT_NE(entries, nullptr);
  EXPECT_TRUE(entries->findIdByName(OdString(u"ACDB_RECOMPOSE_DATA")).isNullOrErased());
  // The file holds it: the read took it away.
  EXPECT_NE(fileBytes(corpusPath("2018/TS1.dxf")).find("ACDB_RECOMPOSE_DATA"), std::string::npos);
}

}  // namespace
