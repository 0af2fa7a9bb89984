// The dimension variables of a drawing's header survive the dump tool's DXF: each comes back
// from the written file with the value the drawing gave it. The file's header has no place for
// the sub-unit zero suppression (DIMMZF, DIMMZS, DIMALTMZF, DIMALTMZS), so those are not asked.
#include <gtest/gtest.h>
#include <string>
#include "DbDump.h"
#include "db/core/header/OdDbHeaderVariables.h"
#include "db/core/OdDimensionInfo.h"
#include "tests/support/Corpus.h"

namespace {

bool inTheFileHeader(const std::u16string_view name) {
  return name.find(u"MZF") == name.npos && name.find(u"MZS") == name.npos;
}

TEST(DxfHeaderDimVarsRoundTrip, EveryDimensionVariableComesBackEqual) {
  KX_SKIP_WITHOUT_CORPUS();
  kxdump::Kernel kernel;
  const OdDbDatabasePtr fresh = kernel.host().newDatabase(true);
  // Values a new drawing has anyway would come back whether written or not: the drawings must
  // give some others (TS1 keeps the defaults, gh44-error does not).
  int unlikeANewDrawing = 0;
  for (const char* drawing : {"2018/TS1.dxf", "2013/gh44-error.dwg"}) {
    SCOPED_TRACE(drawing);
    kxdump::ReadResult source = kxdump::readFile(kernel, kxtest::corpusDrawing(drawing).string());
    ASSERT_FALSE(source.db.isNull()) << source.recoverError;
    kxdump::ReadResult again = kxdump::readBytes(kernel, kxdump::writeDxf(source.db.get()));
    ASSERT_FALSE(again.db.isNull()) << again.recoverError;
    EXPECT_FALSE(again.recovered) << again.normalError;
    for (int i = 0; i < odDimVarCount(); ++i) {
      const std::u16string_view name(odDimVarAt(i).name);
      if (!inTheFileHeader(name)) continue;
      const std::string held = odDbDimVarText(source.db.get(), i).toUtf8();
      EXPECT_EQ(odDbDimVarText(again.db.get(), i).toUtf8(), held) << OdString(name).toUtf8();
      if (held != odDbDimVarText(fresh.get(), i).toUtf8()) ++unlikeANewDrawing;
    }
    for (const char16_t* name : {u"DIMSTYLE", u"DIMASO", u"DIMSHO", u"DIMASSOC"}) {
      const int index = odDbHeaderVarIndex(OdString(name));
      ASSERT_GE(index, 0);
      EXPECT_EQ(odDbHeaderVarText(again.db.get(), index).toUtf8(),
                odDbHeaderVarText(source.db.get(), index).toUtf8())
          << OdString(name).toUtf8();
    }
    again.db.release();
    source.db.release();
  }
  EXPECT_GT(unlikeANewDrawing, 10);
}

}  // namespace
