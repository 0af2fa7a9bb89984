// The dimension styles of a drawing read the same from its DWG file and its DXF twin.
#include <gtest/gtest.h>
#include <algorithm>
#include <map>
#include "DbDump.h"
#include "DwgReadTwinCompare.h"
#include "db/annotation/dimensions/OdDbDimStyleTableRecord.h"
#include "db/core/OdDbContainers.h"
#include "tests/support/Corpus.h"

namespace {

// The variables of every dimension style by name.
std::map<std::string, OdDimensionInfo> dimStyles(OdDbDatabase* db) {
  std::map<std::string, OdDimensionInfo> styles;
  OdDbObjectPtr table = db->idOfDimStyleTable().openObject();
  OdDbRecordTable* records = odDbRecordTable(table.get());
  // Without a table the map stays empty. In the twin test an empty DXF side then compares nothing,
  // while an empty DWG side fails at the first DXF style.
  if (!records) return styles;
  for (const OdDbObjectId& id : records->recordIds()) {
    OdDbDimStyleTableRecordPtr style = OdDbDimStyleTableRecord::cast(id.openObject().get());
    // Records that are not dimension styles are passed over, and a later record with the same name
    // replaces the earlier one.
    if (style) styles[style->getName().toUtf8()] = style->dimensionVariables();
  }
  return styles;
}

// A variable's value as text; ids by handle, so that two databases compare.
std::string valueText(const OdDimensionInfo& info, int index) {
  // The variable's kind decides which field of the value is read. Reals are printed with six
  // decimals, so 0.03937007874016 becomes 0.039370 and smaller differences between twins do not
  // count. Colours compare by index alone.
  const OdDimVarValue value = odDimVarGet(info, index);
  switch (odDimVarAt(index).kind) {
    case OdDimVarDesc::kReal: return std::to_string(value.real);
    case OdDimVarDesc::kString: return value.text.toUtf8();
    case OdDimVarDesc::kColor: return std::to_string(value.color.colorIndex());
    case OdDimVarDesc::kId: return std::to_string(value.id.handle());
    default: return std::to_string(value.integer);
  }
}

TEST(CoreDimStyleCorpus, DwgAndDxfTwinsReadTheSameVariables) {
  KX_SKIP_WITHOUT_CORPUS();
  const std::vector<twin::Twin> twins = twin::corpusTwins();
  ASSERT_FALSE(twins.empty());
  kxdump::Kernel kernel;
  int compared = 0;
  for (const twin::Twin& pair : twins) {
    if (twin::kUnrelatedTwins.count(pair.name)) continue;
    SCOPED_TRACE(pair.name);
    kxdump::ReadResult dwg = kxdump::readFile(kernel, pair.dwg);
    kxdump::ReadResult dxf = kxdump::readFile(kernel, pair.dxf);
    if (!dwg.db || !dxf.db) continue;  // unreadable twins are the readers' own tests
    const auto fromDwg = dimStyles(dwg.db.get());
    const auto fromDxf = dimStyles(dxf.db.get());
    // The comparison runs from DXF to DWG: a style missing from the DWG side fails, but one found
    // only there goes unnoticed.
    for (const auto& [name, variables] : fromDxf) {
      auto other = fromDwg.find(name);
      ASSERT_NE(other, fromDwg.end()) << name;
      for (int i = 0; i < odDimVarCount(); ++i)
        EXPECT_EQ(valueText(variables, i), valueText(other->second, i))
            << name << " " << OdString(odDimVarAt(i).name).toUtf8();
      // This counts styles, not variables.
      ++compared;
    }
  }
  // Pairs can be skipped above, so a run that compared nothing must not pass.
  EXPECT_GT(compared, 0);
}

// Twins that are both read wrongly in the same way would still agree with each other; fixed values
// for one style catch that.
TEST(CoreDimStyleCorpus, MetricStyleOfTheSampleDrawing) {
  KX_SKIP_WITHOUT_CORPUS();
  kxdump::Kernel kernel;
  for (const char* file : {"sample_2018.dxf", "sample_2018.dwg"}) {
    SCOPED_TRACE(file);
    kxdump::ReadResult read =
        kxdump::readFile(kernel, (kxtest::corpusDrawingsDir() / file).string());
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
    // The match is exact here: 0.0393701 would pass the six-decimal twin comparison but fails this
    // line.
    EXPECT_EQ(v.dimaltf, 0.03937007874016);
    EXPECT_EQ(v.dimaltd, 3);
    EXPECT_TRUE(v.dimtofl);
    EXPECT_EQ(v.dimdsep, 44);
    EXPECT_EQ(v.dimtolj, 0);
    // An id belongs to its own database, so the test asks only that a text style is set.
    EXPECT_FALSE(v.dimtxsty.isNull());
  }
}

}  // namespace
