// 8-bit text of older files decoded part by part in the code pages its fonts imply.
#include <string>
#include "AnnotationTestSupport.h"
#include "db/annotation/text/OdDbTextStyleTableRecord.h"
#include "db/annotation/mtext/OdMTextCodePages.h"
#include "platform/kernel/OdCodePage.h"

namespace {

TEST(MTextCodePages, FontSwitchesImplyCodePages) {
  struct Case {
    const char* code;
    int page;
  } cases[] = {
      {"\\fSimSun|b0|i0|c134|p2;", CP_ANSI_936},
      {"\\fArial|b1|i0|c0|p34;", 0},
      {"\\Ftxt,gbcbig;x", CP_ANSI_936},
      {"\\FC:\\fonts\\txt.shx,CHINESET.SHX|c0;", CP_ANSI_950},
      {"\\Ftxt;", 0},
      {"\\fSimSun|b0|c", 0},
      {"\\f", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(odCodePageOfFontCode(c.code), c.page) << c.code;
}

class MTextCodePagesDb : public AnnotationDbTest {};

// What a 1252 drawing reader makes of GB2312 bytes.
OdString asReadIn1252(const std::string& bytes) {
  const std::u16string wide = odCodePageToUtf16(bytes, CP_ANSI_1252);
  return OdString(wide.c_str(), int(wide.size()));
}

TEST_F(MTextCodePagesDb, SegmentsAndBigFontsDecodeInTheirOwnPage) {
  OdDbDatabasePtr db = newDatabase();
  db->setDWGCODEPAGE(CP_ANSI_1252);
  const std::u16string chinese = u"\u4E2D\u6587";
  const std::string gb = odUtf16ToCodePage(chinese, CP_ANSI_936);
  ASSERT_EQ(gb.size(), 4u);

  // A switch to a font of the Chinese character set: its group is Chinese, the rest is not.
  const OdString stored = asReadIn1252("caf\xE9 {\\fSimSun|b0|i0|c134|p2;" + gb + "} caf\xE9");
  EXPECT_EQ(odResolveTextCodes(stored, db.get(), OdDbObjectId()),
            OdString(u"caf\u00E9 {\\fSimSun|b0|i0|c134|p2;\u4E2D\u6587} caf\u00E9"));

  // No switch: the style's big font decides; escapes and plain text stay as they are.
  OdDbTextStyleTableRecordPtr standard =
      OdDbTextStyleTableRecord::cast(db->idOfStandardTextStyle().openObject(OdDb::kForWrite).get());
  standard->setBigFontFileName(u"gbcbig.shx");
  standard.release();
  EXPECT_EQ(odResolveTextCodes(asReadIn1252(gb), db.get(), OdDbObjectId()),
            OdString(chinese.c_str()));
  const OdString escaped = asReadIn1252("\\U+4E2D\xE9");
  EXPECT_EQ(odResolveTextCodes(escaped, db.get(), OdDbObjectId()), escaped);
  EXPECT_EQ(odResolveTextCodes(OdString(u"plain"), db.get(), OdDbObjectId()), OdString(u"plain"));
  // Text the drawing's page cannot hold was never 8-bit text.
  EXPECT_EQ(odResolveTextCodes(OdString(u"\u4E2D"), db.get(), OdDbObjectId()), OdString(u"\u4E2D"));
}

}  // namespace
