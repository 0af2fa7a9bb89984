// The drawing properties of older formats (the "DWGPROPS" xrecord of the named objects
// dictionary) reach the summary information: a small R2000 DXF drawing holding each kind of
// property, one whose record lacks its marker or is cut short, and every corpus drawing that
// has the record.
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>
#include "DbDump.h"
#include "DwgReadSupport.h"
#include "DxfReadTestSupport.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseSummaryInfo.h"
#include "db/core/xdata/OdDbXrecord.h"
#include "db/core/xdata/OdResBuf.h"
#include "db/symboltables/OdDbDictionary.h"
#include "tests/support/Corpus.h"

namespace drawingproperties {

using dxfread::Groups;

// The small drawing with a "DWGPROPS" entry in its named objects dictionary and the record's
// data groups.
std::string drawingWithProperties(const Groups& data) {
  Groups groups = dxfread::smallDrawing();
  for (auto it = groups.begin(); it != groups.end(); ++it) {
    if (it->first == 350 && it->second == "D") {
      it = groups.insert(it + 1, {{3, "DWGPROPS"}, {350, "E0"}});
      break;
    }
  }
  Groups record = {{0, "XRECORD"}, {5, "E0"}, {330, "C"}, {100, "AcDbXrecord"}, {280, "1"}};
  record.insert(record.end(), data.begin(), data.end());
  // Before the end of the OBJECTS section, the last one.
  auto end = groups.end() - 2;
  groups.insert(end, record.begin(), record.end());
  return dxfread::dxfText(groups);
}

std::string shown(const OdDbDatabaseSummaryInfo& info) {
  std::string out =
      "title " + info.getTitle().toUtf8() + "|subject " + info.getSubject().toUtf8() + "|author " +
      info.getAuthor().toUtf8() + "|keywords " + info.getKeywords().toUtf8() + "|comments " +
      info.getComments().toUtf8() + "|saved by " + info.getLastSavedBy().toUtf8() + "|revision " +
      info.getRevisionNumber().toUtf8() + "|hyperlink " + info.getHyperlinkBase().toUtf8();
  for (const auto& [key, value] : info.customEntries())
    out += "|" + key.toUtf8() + "=" + value.toUtf8();
  return out;
}

// The summary information the record's groups give, read from the record as the database holds
// it: texts by code, "key=value" slots 300 to 309 with a key, the second 1, the pairs after 90.
std::string expectedFromRecord(OdDbDatabase* db) {
  OdDbObjectPtr rootObject = db->idOfNamedObjectsDictionary().openObject();
  const auto* root = dynamic_cast<const OdDbDictionary*>(rootObject.get());
  if (!root) return "no root";
  OdDbObjectPtr object = root->getAt(OdString(u"DWGPROPS")).openObject();
  const auto* record = dynamic_cast<const OdDbXrecord*>(object.get());
  if (!record) return "no record";
  std::vector<std::pair<int, std::string>> items;
  for (OdResBufPtr item = record->rbChain(); !item.isNull(); item = item->next()) {
    const auto* text = std::get_if<OdString>(&item->value());
    items.emplace_back(item->restype(), text ? text->toUtf8() : std::string());
  }
  OdDbDatabaseSummaryInfo info;
  for (std::size_t i = 1; i < items.size(); ++i) {
    const auto& [code, text] = items[i];
    const OdString value = OdString::fromUtf8(text);
    if (code == 2) info.setTitle(value);
    if (code == 3) info.setSubject(value);
    if (code == 4) info.setAuthor(value);
    if (code == 6) info.setComments(value);
    if (code == 7) info.setKeywords(value);
    if (code == 8) info.setLastSavedBy(value);
    if (code == 9) info.setRevisionNumber(value);
    if (code == 1) info.setHyperlinkBase(value);
    if (code >= 300 && code <= 309 && text.find('=') != 0 && !text.empty()) {
      const std::size_t equals = text.find('=');
      info.addCustomEntry(
          OdString::fromUtf8(text.substr(0, equals)),
          OdString::fromUtf8(equals == std::string::npos ? "" : text.substr(equals + 1)));
    }
    if (code == 90) break;  // the corpus records count no further properties
  }
  return shown(info);
}

class DrawingPropertiesRead : public dxfread::DxfReadTest {
 protected:
  std::string propertiesOf(const Groups& data) {
    kxdump::ReadResult result = read(drawingWithProperties(data));
    if (result.db.isNull()) return "not read: " + result.normalError;
    return shown(result.db->summaryInfo());
  }
};

TEST_F(DrawingPropertiesRead, EachPropertyReachesTheSummaryInformation) {
  EXPECT_EQ(propertiesOf({{1, "DWGPROPS COOKIE"},
                          {2, "Plan"},
                          {3, "Ground floor"},
                          {4, "Ann"},
                          {6, "Draft"},
                          {7, "walls doors"},
                          {8, "Bob"},
                          {9, "7"},
                          {300, "Client=Acme"},
                          {301, "="},
                          {302, "Phase=2=b"},
                          {303, "Note"},
                          {40, "0.5"},
                          {41, "2458202.3"},
                          {42, "2458204.7"},
                          {1, "http://example.org/"},
                          {90, "2"},
                          {1, "Job"},
                          {2, "42"},
                          {1, "Site"},
                          {2, "North"}}),
            "title Plan|subject Ground floor|author Ann|keywords walls doors|comments "
            "Draft|saved by Bob|revision 7|hyperlink http://example.org/|Client=Acme|"
            "Phase=2=b|Note=|Job=42|Site=North");
}

TEST_F(DrawingPropertiesRead, ARecordWithoutItsMarkerOrCutShortReadsNoFurther) {
  EXPECT_EQ(propertiesOf({{1, "SOMETHING ELSE"}, {2, "Plan"}}),
            "title |subject |author |keywords |comments |saved by |revision |hyperlink ");
  // A count larger than the pairs that follow takes those there are.
  EXPECT_EQ(propertiesOf({{1, "DWGPROPS COOKIE"},
                          {4, "Ann"},
                          {1, ""},
                          {90, "1000000"},
                          {1, "Job"},
                          {2, "42"},
                          {1, "Lone"}}),
            "title |subject |author Ann|keywords |comments |saved by |revision |hyperlink |Job=42");
}

TEST(DrawingPropertiesCorpus, TheSummaryInformationEqualsTheRecordInEveryDrawingThatHasOne) {
  KX_SKIP_WITHOUT_CORPUS();
  odDbRegisterDwgLoaders();
  const std::vector<std::string> files = dwgR13AndLaterThenDxfCorpus();
  kxdump::Kernel kernel;
  int withRecord = 0;
  for (const std::string& name : files) {
    SCOPED_TRACE(name);
    kxdump::ReadResult read = kxdump::readFile(kernel, kxtest::corpusDrawing(name).string());
    ASSERT_FALSE(read.db.isNull()) << read.normalError;
    const std::string expected = expectedFromRecord(read.db.get());
    if (expected == "no record" || expected == "no root") continue;
    ++withRecord;
    EXPECT_EQ(shown(read.db->summaryInfo()), expected);
  }
  EXPECT_EQ(withRecord, 30);
}

}  // namespace drawingproperties
