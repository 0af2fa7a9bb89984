// Multiline text and dimension text of older DXF files: 8-bit text whose stretches were written for
// fonts of other code pages comes out as the characters meant, and what the file kept for the
// text in "ACAD" extended data comes back (and goes).
#include <string>
#include "DxfReadTestSupport.h"
#include "db/annotation/dimensions/OdDbDimension.h"
#include "db/annotation/mtext/OdDbMText.h"
#include "db/core/database/OdDbDatabase.h"
#include "platform/kernel/OdCodePage.h"
#include "tests/support/Utf8Text.h"

namespace dxfread {
namespace {

class DxfReadMText : public DxfReadTest {
 public:
  // The small drawing of `version` with `entities` before its circle.
  static Groups drawingWith(const char* version, const Groups& entities) {
    Groups groups = smallDrawing();
    groups[3].second = version;
    groups.insert(groups.begin() + 4, {{9, "$DWGCODEPAGE"}, {3, "ANSI_1252"}});
    auto at = groups.begin();
    while (!(at->first == 0 && at->second == "CIRCLE")) ++at;
    groups.insert(at, entities.begin(), entities.end());
    return groups;
  }
};

using DxfReadMTextRecords = DxfReadMText;

TEST_F(DxfReadMText, FontSwitchesDecodeTheirPartsInTheirOwnCodePage) {
  const std::string gb = odUtf16ToCodePage(u"\u4E2D\u6587", CP_ANSI_936);
  const std::string text = "caf\xE9 {\\fSimSun|b0|i0|c134|p2;" + gb + "}";
  const std::string wanted = "caf\u00E9 {\\fSimSun|b0|i0|c134|p2;\u4E2D\u6587}";
  const Groups entities = {
      {0, "MTEXT"},
      {5, "40"},
      {330, "1F"},
      {100, "AcDbEntity"},
      {8, "0"},
      {100, "AcDbMText"},
      {10, "0.0"},
      {20, "0.0"},
      {30, "0.0"},
      {40, "2.5"},
      {41, "0.0"},
      {71, "1"},
      {72, "1"},
      {1, text},
      {0, "DIMENSION"},
      {5, "41"},
      {330, "1F"},
      {100, "AcDbEntity"},
      {8, "0"},
      {100, "AcDbDimension"},
      {10, "0.0"},
      {20, "0.0"},
      {30, "0.0"},
      {11, "5.0"},
      {21, "1.0"},
      {31, "0.0"},
      {70, "1"},
      {1, text},
      {100, "AcDbAlignedDimension"},
      {13, "0.0"},
      {23, "0.0"},
      {33, "0.0"},
      {14, "10.0"},
      {24, "0.0"},
      {34, "0.0"},
  };
  struct Case {
    const char* version;
    // From 2007 on, DXF files are UTF-8 and the bytes are taken as they stand.
    bool eightBit;
  } cases[] = {{"AC1015", true}, {"AC1018", true}, {"AC1024", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    const Groups groups = drawingWith(c.version, entities);
    const std::string bytes = c.eightBit
                                  ? dxfText(groups)
                                  : odUtf16ToUtf8(odCodePageToUtf16(dxfText(groups), CP_ANSI_1252));
    kxdump::ReadResult r = read(bytes);
    ASSERT_FALSE(r.db.isNull()) << r.recoverError;
    OdDbMTextPtr mtext = OdDbMText::cast(r.db->getOdDbObjectId(0x40).openObject().get());
    ASSERT_FALSE(mtext.isNull());
    OdDbDimensionPtr dimension =
        OdDbDimension::cast(r.db->getOdDbObjectId(0x41).openObject().get());
    ASSERT_FALSE(dimension.isNull());
    if (c.eightBit) {
      EXPECT_EQ(utf8(mtext->contents()), wanted);
      EXPECT_EQ(utf8(dimension->dimensionText()), wanted);
    } else {
      // Already characters: nothing is decoded a second time.
      const std::string asRead = odUtf16ToUtf8(odCodePageToUtf16(text, CP_ANSI_1252));
      EXPECT_EQ(utf8(mtext->contents()), asRead);
      EXPECT_EQ(utf8(dimension->dimensionText()), asRead);
    }
  }
}

TEST_F(DxfReadMText, DefinedHeightAndBackgroundComeBackFromExtendedData) {
  const Groups mtext = {
      {0, "MTEXT"},
      {5, "40"},
      {330, "1F"},
      {100, "AcDbEntity"},
      {8, "0"},
      {100, "AcDbMText"},
      {10, "0.0"},
      {20, "0.0"},
      {30, "0.0"},
      {40, "2.5"},
      {41, "20.0"},
      {71, "1"},
      {72, "1"},
      {1, "kept"},
      {1001, "ACAD"},
      {1000, "ACAD_MTEXT_BBRT"},
      {1070, "91"},
      {1071, "1"},
      {1070, "46"},
      {1040, "2.0"},
      {1000, "ACAD_MTEXT_BERT"},
      {1000, "ACAD_MTEXT_DEFINED_HEIGHT_BEGIN"},
      {1070, "46"},
      {1040, "7.5"},
      {1000, "ACAD_MTEXT_DEFINED_HEIGHT_END"},
  };
  struct Case {
    const char* version;
    bool background;
    double height;
  } cases[] = {{"AC1015", true, 7.5}, {"AC1018", false, 7.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    kxdump::ReadResult r = read(dxfText(drawingWith(c.version, mtext)));
    ASSERT_FALSE(r.db.isNull()) << r.recoverError;
    OdDbMTextPtr text = OdDbMText::cast(r.db->getOdDbObjectId(0x40).openObject().get());
    ASSERT_FALSE(text.isNull());
    EXPECT_EQ(text->backgroundFillOn(), c.background);
    EXPECT_DOUBLE_EQ(text->backgroundScaleFactor(), c.background ? 2.0 : 1.5);
    EXPECT_DOUBLE_EQ(text->definedHeight(), c.height);
    OdResBufPtr acad = text->xdataForApplication(u"ACAD");
    EXPECT_TRUE(acad.isNull() || !acad->next());
  }
}

// The drawing of `version` and maintenance release `maintenance` with a text (handle 40) whose
// extension dictionary (50) holds the record "ACAD_MTEXT_2013_RT" (51) of its strike-through
// codes, written for the contents "ABC".
Groups drawingWithStrikeRecord(const char* version, const char* maintenance) {
  const Groups mtext = {
      {0, "MTEXT"},        {5, "40"},   {102, "{ACAD_XDICTIONARY"},
      {360, "50"},         {102, "}"},  {330, "1F"},
      {100, "AcDbEntity"}, {8, "0"},    {100, "AcDbMText"},
      {10, "0.0"},         {20, "0.0"}, {30, "0.0"},
      {40, "2.5"},         {41, "0.0"}, {71, "1"},
      {72, "1"},           {1, "ABC"},
  };
  Groups groups = DxfReadMTextRecords::drawingWith(version, mtext);
  groups.insert(groups.begin() + 4, {{9, "$ACADMAINTVER"}, {70, maintenance}});
  const Groups objects = {
      {0, "DICTIONARY"},
      {5, "50"},
      {330, "40"},
      {100, "AcDbDictionary"},
      {281, "1"},
      {3, "ACAD_MTEXT_2013_RT"},
      {360, "51"},
      {0, "XRECORD"},
      {5, "51"},
      {330, "50"},
      {100, "AcDbXrecord"},
      {280, "1"},
      {40, "398.0"},
      {1, "A\\KB\\kC"},
  };
  auto at = groups.end() - 1;  // the last section ends before "EOF"
  while (!(at->first == 0 && at->second == "ENDSEC")) --at;
  groups.insert(at, objects.begin(), objects.end());
  return groups;
}

// The read decodes the file's "\U+" escapes and the text's restore its own, each once: what one
// decoding leaves is not decoded again.
TEST_F(DxfReadMText, UnicodeEscapesAreDecodedOncePerLayer) {
  struct Case {
    const char* contents;
    const char* wanted;
  } cases[] = {
      {R"(\U+005CU+005CU+0041)", R"(\U+0041)"},
      {R"(a\U+00E9)", "a\u00E9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.contents);
    const Groups entities = {{0, "MTEXT"}, {5, "40"},          {330, "1F"}, {100, "AcDbEntity"},
                             {8, "0"},     {100, "AcDbMText"}, {10, "0.0"}, {20, "0.0"},
                             {30, "0.0"},  {40, "2.5"},        {71, "1"},   {1, c.contents}};
    kxdump::ReadResult r = read(dxfText(drawingWith("AC1015", entities)));
    ASSERT_FALSE(r.db.isNull()) << r.recoverError;
    OdDbMTextPtr text = OdDbMText::cast(r.db->getOdDbObjectId(0x40).openObject().get());
    ASSERT_FALSE(text.isNull());
    EXPECT_EQ(utf8(text->contents()), c.wanted);
  }
}

TEST_F(DxfReadMTextRecords, StrikeThroughCodesComeBackUnlessTheReleaseKeepsForeignRecords) {
  struct Case {
    const char* version;
    const char* maintenance;
    const char* contents;
  } cases[] = {
      {"AC1024", "105", "A\\KB\\kC"},
      {"AC1027", "0", "A\\KB\\kC"},
      // Records of that release do not belong to their text: they go unread.
      {"AC1027", "105", "ABC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.version << " " << c.maintenance);
    kxdump::ReadResult r = read(dxfText(drawingWithStrikeRecord(c.version, c.maintenance)));
    ASSERT_FALSE(r.db.isNull()) << r.recoverError;
    OdDbMTextPtr text = OdDbMText::cast(r.db->getOdDbObjectId(0x40).openObject().get());
    ASSERT_FALSE(text.isNull());
    EXPECT_EQ(utf8(text->contents()), c.contents);
    EXPECT_TRUE(r.db->getOdDbObjectId(0x51).isErased());
    EXPECT_TRUE(text->xdictionaryId().isNullOrErased());
  }
}

TEST_F(DxfReadMTextRecords, CorpusTextLosesItsRecordAndKeepsItsContents) {
  KX_SKIP_WITHOUT_CORPUS();
  kxdump::ReadResult r = read(fileBytes(corpusPath("2000/TS1.dxf")));
  ASSERT_FALSE(r.db.isNull()) << r.recoverError;
  OdDbMTextPtr text = OdDbMText::cast(r.db->getOdDbObjectId(0x1F7).openObject().get());
  ASSERT_FALSE(text.isNull());
  // The record was made for these very contents; its "\U+2205" is the diameter sign.
  EXPECT_EQ(utf8(text->contents()), "\\A1;\u22052.3794");
  EXPECT_TRUE(r.db->getOdDbObjectId(0x2FC).isErased());
  OdResBufPtr acad = text->xdataForApplication(u"ACAD");
  for (const OdResBuf* item = acad.get(); item; item = item->next())
    EXPECT_FALSE(item->restype() == 1000 && item->getString() == OdString(u"MTEXTBEGIN"));
}

}  // namespace
}  // namespace dxfread
