// The dimension styles of a drawing read the same from its DWG file and its DXF twin.
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <map>
#include "DbDump.h"
#include "db/annotation/OdDbDimStyleTableRecord.h"
#include "db/core/OdDbContainers.h"
#include "tests/support/Corpus.h"

namespace fs = std::filesystem;

namespace {

// The variables of every dimension style by name.
std::map<std::string, OdDimensionInfo> dimStyles(OdDbDatabase* db) {
  std::map<std::string, OdDimensionInfo> styles;
  // The smart pointer is held in a local for the whole loop, since the records pointer below is a
  // raw one obtained from it.
  OdDbObjectPtr table = db->idOfDimStyleTable().openObject();
  OdDbRecordTable* records = odDbRecordTable(table.get());
  // Without a usable table the map is empty; on the DXF side of a twin that adds nothing to the
  // count of compared styles.
  if (!records) return styles;
  for (const OdDbObjectId& id : records->recordIds()) {
    OdDbDimStyleTableRecordPtr style = OdDbDimStyleTableRecord::cast(id.openObject().get());
    // Records that are not dimension styles are skipped. The key is the name exactly as stored,
    // and a repeated name would keep the last record's values.
    if (style) styles[style->getName().toUtf8()] = style->dimensionVariables();
  }
  return styles;
}

// A variable's value as text; ids by handle, so that two databases compare.
std::string valueText(const OdDimensionInfo& info, int index) {
  const OdDimVarValue value = odDimVarGet(info, index);
  // The descriptor at the same index tells which member of the value is meaningful.
  switch (odDimVarAt(index).kind) {
    // Six decimals are kept, so 0.03937007874016 becomes "0.039370" and smaller differences
    // between the twins do not count.
    case OdDimVarDesc::kReal: return std::to_string(value.real);
    case OdDimVarDesc::kString: return value.text.toUtf8();
    case OdDimVarDesc::kColor: return std::to_string(value.color.colorIndex());
    case OdDimVarDesc::kId: return std::to_string(value.id.handle());
    // Every kind not named above is compared as an integer.
    default: return std::to_string(value.integer);
  }
}

std::vector<std::pair<std::string, std::string>> twinsWithDimStyles() {
  std::vector<std::pair<std::string, std::string>> twins;
  const fs::path root = kxtest::corpusDrawingsDir();
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".dwg") continue;
    const std::string folder = entry.path().parent_path().filename().string();
    // Formats before R13 are not read from DWG; "sample_2000" pairs two different drawings.
    if (folder.rfind("r1", 0) == 0 && folder != "r13" && folder != "r14") continue;
    // These names do not begin with "r1", so the test above lets them through and they need their
    // own.
    if (folder == "r2.10" || folder == "r2.6" || folder == "r9") continue;
    if (entry.path().filename() == "sample_2000.dwg" || (folder == "r14" && entry.path().stem() == "Leader")) continue;
    fs::path dxf = entry.path();
    dxf.replace_extension(".dxf");
    // A DWG counts only when a DXF of the same stem lies in the same folder.
    if (fs::exists(dxf)) twins.emplace_back(entry.path().string(), dxf.string());
  }
  // Directory iteration has no specified order; sorting makes each run visit the twins alike.
  std::sort(twins.begin(), twins.end());
  return twins;
}

TEST(CoreDimStyleCorpus, DwgAndDxfTwinsReadTheSameVariables) {
  KX_SKIP_WITHOUT_CORPUS();
  const auto twins = twinsWithDimStyles();
  ASSERT_FALSE(twins.empty());
  kxdump::Kernel kernel;
  int compared = 0;
  for (const auto& [dwgPath, dxfPath] : twins) {
    SCOPED_TRACE(dwgPath);
    kxdump::ReadResult dwg = kxdump::readFile(kernel, dwgPath);
    kxdump::ReadResult dxf = kxdump::readFile(kernel, dxfPath);
    if (!dwg.db || !dxf.db) continue;  // unreadable twins are the readers' own tests
    const auto fromDwg = dimStyles(dwg.db.get());
    const auto fromDxf = dimStyles(dxf.db.get());
    // The DXF side leads: each of its styles must be in the DWG under the identical name, and the
    // first one missing ends the whole test, while differing values are reported and the loop goes
    // on.
    for (const auto& [name, variables] : fromDxf) {
      auto other = fromDwg.find(name);
      ASSERT_NE(other, fromDwg.end()) << name;
      for (int i = 0; i < odDimVarCount(); ++i)
        EXPECT_EQ(valueText(variables, i), valueText(other->second, i))
            << name << " " << OdString(odDimVarAt(i).name).toUtf8();
      ++compared;
    }
  }
  // Unreadable twins are skipped, so this keeps the test from passing with nothing compared.
  EXPECT_GT(compared, 0);
}

TEST(CoreDimStyleCorpus, MetricStyleOfTheSampleDrawing) {
  KX_SKIP_WITHOUT_CORPUS();
  kxdump::Kernel kernel;
  for (const char* file : {"sample_2018.dxf", "sample_2018.dwg"}) {
    SCOPED_TRACE(file);
    kxdump::ReadResult read =
        kxdump::readFile(kernel, (kxtest::corpusDrawingsDir() / file).string());
    // Here an unreadable file is a failure, unlike in the twin comparison.
    ASSERT_TRUE(read.db);
    const auto styles = dimStyles(read.db.get());
    auto iso = styles.find("ISO-25");
    ASSERT_NE(iso, styles.end());
    const OdDimensionInfo& v = iso->second;
    // The groups the DXF file carries for this style.
    EXPECT_EQ(v.dimasz, 2.5);
    EXPECT_EQ(v.dimexo, 0.625);
    EXPECT_EQ(v.dimdli, 3.75);
    EXPECT_EQ(v.dimexe, 1.25);
    EXPECT_FALSE(v.dimtih);
    EXPECT_EQ(v.dimtad, 1);
    EXPECT_EQ(v.dimzin, 8);
    // Compared exactly, without the rounding of valueText.
    EXPECT_EQ(v.dimaltf, 0.03937007874016);
    EXPECT_EQ(v.dimaltd, 3);
    EXPECT_TRUE(v.dimtofl);
    EXPECT_EQ(v.dimdsep, 44);
    EXPECT_EQ(v.dimtolj, 0);
    // The handle may differ between the two files, so only its presence is checked.
    EXPECT_FALSE(v.dimtxsty.isNull());
  }
}

}  // namespace
