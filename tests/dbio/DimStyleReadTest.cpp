// Dimension styles through the DXF loader: a style without a text style takes the standard one
// (R2000) or the drawing's current one (R12), and R12 styles read their groups.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <string>
#include "DbDump.h"
#include "db/annotation/dimensions/OdDbArrowBlocks.h"
#include "db/annotation/dimensions/OdDbDimStyleOverrides.h"
#include "db/annotation/dimensions/OdDbDimStyleTableRecord.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/styles/OdDbDimStyleTable.h"
#include "db/symboltables/OdDbSymbolTable.h"

namespace {

// A drawing whose one dimension style carries the given groups after its name.
std::string drawingWithStyle(const char* version, const std::string& styleGroups) {
  std::string text = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\n" + std::string(version) +
                     "\n9\n$TEXTSTYLE\n7\nNotes\n0\nENDSEC\n0\nSECTION\n2\nTABLES\n";
  text += "0\nTABLE\n2\nSTYLE\n70\n2\n";
  for (const char* name : {"Standard", "Notes"})
    text += "0\nSTYLE\n2\n" + std::string(name) +
            "\n70\n0\n40\n0.0\n41\n1.0\n50\n0.0\n71\n0\n42\n0.2\n3\ntxt\n4\n\n";
  text += "0\nENDTAB\n0\nTABLE\n2\nDIMSTYLE\n70\n1\n0\nDIMSTYLE\n";
  text += styleGroups;
  text += "0\nENDTAB\n0\nENDSEC\n0\nEOF\n";
  return text;
}

OdDbDimStyleTableRecordPtr styleNamed(OdDbDatabase* db, const OdChar* name) {
  OdDbSymbolTablePtr table = OdDbSymbolTable::cast(db->idOfDimStyleTable().openObject().get());
  return OdDbDimStyleTableRecord::cast(table->getAt(name).openObject().get());
}

TEST(DimStyleDxfRead, AMissingTextStyleIsSettledAfterTheFile) {
  kxdump::Kernel kernel;
  // R2000 without group 340: the standard text style.
  kxdump::ReadResult r2000 = kxdump::readBytes(
      kernel, drawingWithStyle("AC1015",
                               "105\n27\n100\nAcDbSymbolTableRecord\n100\nAcDbDimStyleTableRecord\n"
                               "2\nLoose\n70\n0\n41\n0.25\n"));
  ASSERT_TRUE(r2000.db) << r2000.normalError << r2000.recoverError;
  OdDbDimStyleTableRecordPtr loose = styleNamed(r2000.db.get(), u"Loose");
  ASSERT_TRUE(loose);
  EXPECT_EQ(loose->fetchDimasz(), 0.25);
  EXPECT_EQ(loose->fetchDimtxsty(), r2000.db->idOfStandardTextStyle());

  // With group 340 the file's own text style stays.
  kxdump::ReadResult named = kxdump::readBytes(
      kernel, drawingWithStyle("AC1015",
                               "105\n27\n100\nAcDbSymbolTableRecord\n100\nAcDbDimStyleTableRecord\n"
                               "2\nNamed\n70\n0\n340\n0\n"));
  ASSERT_TRUE(named.db) << named.normalError << named.recoverError;
  OdDbDimStyleTableRecordPtr kept = styleNamed(named.db.get(), u"Named");
  ASSERT_TRUE(kept);
  EXPECT_TRUE(kept->fetchDimtxsty().isNull());
}

TEST(DimStyleDxfRead, R12StylesReadTheirGroups) {
  kxdump::Kernel kernel;
  kxdump::ReadResult r12 = kxdump::readBytes(
      kernel, drawingWithStyle("AC1009", "2\nOld\n70\n0\n3\n<> mm\n41\n0.5\n77\n1\n176\n300\n"));
  ASSERT_TRUE(r12.db) << r12.normalError << r12.recoverError;
  OdDbDimStyleTableRecordPtr old = styleNamed(r12.db.get(), u"Old");
  ASSERT_TRUE(old);
  EXPECT_EQ(old->fetchDimasz(), 0.5);
  EXPECT_EQ(old->fetchDimtad(), 1);
  EXPECT_EQ(old->fetchDimpost().toUtf8(), "<> mm");
  EXPECT_EQ(old->fetchDimclrd().colorIndex(), 256);  // out of range: ByLayer
  // An R12 style names no text style: it takes the drawing's current one ($TEXTSTYLE "Notes").
  ASSERT_FALSE(r12.db->getTEXTSTYLE().isNull());
  EXPECT_NE(r12.db->getTEXTSTYLE(), r12.db->idOfStandardTextStyle());
  EXPECT_EQ(old->fetchDimtxsty(), r12.db->getTEXTSTYLE());
}

// The table lists its styles (groups 340) before the reader adds them: each style is on the list
// once, also when the list is long enough to be looked up by stub.
TEST(DimStyleDxfRead, ATableListingItsStylesKeepsEachOnce) {
  constexpr int kStyles = 40;
  const auto handle = [](int i) {
    char text[16];
    std::snprintf(text, sizeof text, "%X", 0x100 + i);
    return std::string(text);
  };
  std::string text =
      "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n9\n$HANDSEED\n5\nFFFF\n0\nENDSEC\n"
      "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nDIMSTYLE\n5\nA\n330\n0\n100\nAcDbSymbolTable\n"
      "70\n" +
      std::to_string(kStyles) + "\n100\nAcDbDimStyleTable\n71\n" + std::to_string(kStyles) + "\n";
  for (int i = 0; i < kStyles; ++i) text += "340\n" + handle(i) + "\n";
  for (int i = 0; i < kStyles; ++i)
    text += "0\nDIMSTYLE\n105\n" + handle(i) +
            "\n330\nA\n100\nAcDbSymbolTableRecord\n100\nAcDbDimStyleTableRecord\n2\nS" +
            std::to_string(i) + "\n70\n0\n";
  text += "0\nENDTAB\n0\nENDSEC\n0\nEOF\n";
  kxdump::Kernel kernel;
  kxdump::ReadResult read = kxdump::readBytes(kernel, text);
  ASSERT_TRUE(read.db) << read.normalError << read.recoverError;
  OdDbDimStyleTablePtr table =
      OdDbDimStyleTable::cast(read.db->idOfDimStyleTable().openObject().get());
  ASSERT_TRUE(table);
  std::vector<OdDbObjectId> expected;
  for (int i = 0; i < kStyles; ++i)
    expected.push_back(read.db->getOdDbObjectId(OdDbHandle(OdUInt64(0x100 + i))));
  // Each listed style once (the list may also hold the styles the database makes itself).
  const std::vector<OdDbObjectId>& listed = table->recordIdList();
  for (const OdDbObjectId& id : expected)
    EXPECT_EQ(std::count(listed.begin(), listed.end(), id), 1) << id.handle();
  EXPECT_LE(listed.size(), std::size_t(kStyles) + 2);
}

// A standard arrowhead is made the first time its name is asked for, under its "_" name in
// any case, and found afterwards; other names make nothing.
TEST(StandardArrowBlocks, AreMadeOnFirstRequestAndFoundAfterwards) {
  kxdump::Kernel kernel;
  kxdump::ReadResult r = kxdump::readBytes(kernel, drawingWithStyle("AC1015", "2\nPlain\n70\n0\n"));
  ASSERT_TRUE(r.db) << r.normalError << r.recoverError;
  OdDbDatabase* db = r.db.get();
  auto entitiesOf = [](const OdDbObjectId& id) {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(id.openObject().get());
    int count = 0;
    for (OdDbBlockEntityIteratorPtr it = block->newIterator(); !it->done(); it->step()) ++count;
    return count;
  };
  EXPECT_TRUE(odFindArrowBlock(u"Closed", db).isNull());
  const OdDbObjectId closed = odArrowBlockIdFromName(u"closed", db);
  ASSERT_FALSE(closed.isNull());
  EXPECT_EQ(odArrowBlockNameFromId(closed), OdString(u"Closed"));
  EXPECT_EQ(entitiesOf(closed), 4);
  EXPECT_EQ(odArrowBlockIdFromName(u"_CLOSED", db), closed);
  const OdDbObjectId none = odArrowBlockIdFromName(u"_None", db);
  ASSERT_FALSE(none.isNull());
  EXPECT_EQ(entitiesOf(none), 0);
  EXPECT_EQ(entitiesOf(odArrowBlockIdFromName(u"Integral", db)), 2);
  for (const OdChar* nothing : {u"", u".", u"Gadget"})
    EXPECT_TRUE(odArrowBlockIdFromName(nothing, db).isNull());
}

// Every variable goes out by its DXF code as one item of its kind's encoding and comes back the
// same; an item of another kind is refused and changes nothing.
TEST(DimensionVariablesByCode, RoundTripThroughResultBuffersAndRefuseTheWrongKind) {
  OdDimensionInfo metric;
  metric.setDefaults(1);
  OdDimensionInfo target;
  for (int i = 0; i < odDimVarCount(); ++i) {
    const int code = odDimVarAt(i).dxfCode;
    OdResBufPtr item = odDimVarResBuf(metric, code);
    ASSERT_FALSE(item.isNull()) << code;
    EXPECT_TRUE(odSetDimVarFromResBuf(target, code, *item, nullptr)) << code;
    EXPECT_TRUE(odDimVarEquals(target, metric, i)) << code;
  }
  EXPECT_TRUE(odDimVarResBuf(metric, 9999).isNull());
  OdDimensionInfo untouched;
  EXPECT_FALSE(
      odSetDimVarFromResBuf(untouched, 40, *OdResBuf::newRb(1000, OdString(u"2")), nullptr));
  EXPECT_FALSE(odSetDimVarFromResBuf(untouched, 77, *OdResBuf::newRb(1040, 1.0), nullptr));
  EXPECT_EQ(untouched.dimscale, 1.0);
  EXPECT_EQ(untouched.dimtad, 0);
}

}  // namespace
