// Contents written back from fragments and paragraph records, absolute heights made relative,
// and contents rewritten as 8-bit text whose font switches and big fonts keep their code pages.
#include <string>
#include "AnnotationTestSupport.h"
#include "db/annotation/text/OdDbTextStyleTableRecord.h"
#include "db/annotation/mtext/OdMTextCodePages.h"
#include "db/annotation/mtext/OdMTextContentsWriter.h"
#include "platform/kernel/OdCodePage.h"
#include "tests/support/Utf8Text.h"

namespace {

TextProps baseFragment() {
  TextProps base;
  base.textStyle.edit().assignFontFileName(u"txt");
  base.textStyle.edit().setTextSize(1.0);
  return base;
}

// A fragment over `chars` (which must outlive it) in the formatting `style`.
TextProps fragmentOf(const TextProps& style, const OdChar* chars, int length) {
  TextProps fragment = style;
  fragment.run = chars;
  fragment.runLength = length;
  return fragment;
}

TEST(MTextContentsWriter, FormattingBecomesCodesAgainstTheBase) {
  const TextProps base = baseFragment();
  TextProps bold = base;
  bold.textStyle.edit().assignTypeface(u"Arial", true, false, 0, 34);
  EXPECT_EQ(utf8(fontSwitchCode(bold)), "\\fArial|b1|i0|c0|p34;");
  EXPECT_EQ(utf8(fontSwitchCode(base)), "\\Ftxt;");

  TextProps changed = base;
  changed.alignment = 1;
  changed.textStyle.edit().setTextSize(2.0);
  changed.textStyle.edit().assignObliqueAngle(0.5235987755982988);
  changed.textStyle.edit().assignXScale(0.5);
  changed.textStyle.edit().assignTrackingPercent(1.5);
  changed.textStyle.edit().markUnderline(true);
  changed.textStyle.edit().markStrikeThrough(true);
  changed.color.setRgbBytes(255, 128, 0);
  EXPECT_EQ(utf8(formatCodesAgainst(changed, base)),
            "\\A1;\\H2.00000x;\\Q30.00000;\\W0.50000x;\\T1.50000;\\L\\K\\c33023;");
  EXPECT_EQ(utf8(formatCodesAgainst(base, changed)),
            "\\A0;\\H0.50000x;\\Q0.00000;\\W2.00000x;\\T1.00000;\\l\\k\\c0;");
  TextProps red = base;
  red.color.setColorIndex(1);
  EXPECT_EQ(utf8(formatCodesAgainst(red, base)), "\\C1;");
  TextProps byLayer = base;
  byLayer.color = OdCmEntityColor();
  EXPECT_EQ(utf8(formatCodesAgainst(byLayer, base)), "\\C256;");
  EXPECT_EQ(utf8(formatCodesAgainst(base, base)), "");
}

TEST(MTextContentsWriter, FragmentsShareAGroupAndEscapeTheirCharacters) {
  const TextProps base = baseFragment();
  TextProps twice = base;
  twice.textStyle.edit().setTextSize(2.0);
  const OdString text(u"ab cd\\e{f}");
  const OdChar* chars = text.c_str();
  const TextProps pieces[] = {fragmentOf(base, chars, 2), fragmentOf(twice, chars + 2, 3),
                              fragmentOf(twice, chars, 2), fragmentOf(base, chars + 5, 5)};
  // Two neighbours in the same formatting share one group; backslashes and braces are escaped.
  OdString out;
  const TextProps* open = nullptr;
  for (const TextProps& piece : pieces) appendAsContents(piece, out, open, base);
  EXPECT_EQ(open, nullptr);
  EXPECT_EQ(utf8(out), "ab{\\H2.00000x; cdab}\\\\e\\{f\\}");
}

TEST(MTextContentsWriter, ParagraphCodesInBothForms) {
  ParagraphProps indents;
  indents.defaultTabInterval = 8.0;  // text height 2
  indents.firstIndent = 1.0;
  indents.leftIndent = 2.0;
  indents.hasIndents = true;
  EXPECT_EQ(utf8(paragraphFormatCode(indents, false)), "\\pxi0.5,l1;");
  EXPECT_EQ(utf8(paragraphFormatCode(indents, true)), "\\pi1,l2;");

  ParagraphProps full = indents;
  full.rightIndent = 3.0;
  full.spaceBefore = 1.0, full.hasSpaceBefore = true;
  full.lineSpacingKind = 3, full.lineSpacingFactor = 1.5, full.hasLineSpacing = true;
  full.alignment = 2, full.hasAlignment = true;
  full.tabStops = {{4.0, 0, true}, {6.0, 2, true}};
  EXPECT_EQ(utf8(paragraphFormatCode(full, false)), "\\pxi0.5,l1,r1.5,b0.5,sm1.5,qc,t2,r3;");

  // Nothing to write, and a record without a text height, do not fail.
  EXPECT_EQ(utf8(paragraphFormatCode(ParagraphProps(), false)), "");
  ParagraphProps noHeight = indents;
  noHeight.defaultTabInterval = 0.0;
  EXPECT_EQ(utf8(paragraphFormatCode(noHeight, false)), "\\pxi1,l2;");

  EXPECT_EQ(utf8(odTrimRealText(u"2.500000")), "2.5,");
  EXPECT_EQ(utf8(odTrimRealText(u"2.000000")), "2,");
  EXPECT_EQ(utf8(odTrimRealText(u"12")), "12");
}

TEST(MTextContentsWriter, AbsoluteHeightsBecomeRelative) {
  struct Case {
    const char16_t* contents;
    const char* result;
  } cases[] = {
      {u"\\H2.5;a", "\\H1.25000x;a"}, {u"\\h5;a\\H2x;b", "\\H2.50000x;a\\H2x;b"},
      {u"\\\\H2.5;", "\\\\H2.5;"},    {u"a\\H2.5", "a\\H2.5"},
      {u"\\P\\H", "\\P\\H"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(utf8(odRelativizeHeightCodes(OdString(c.contents), 2.0)), c.result);
  EXPECT_EQ(utf8(odRelativizeHeightCodes(OdString(u"\\H2.5;"), 0.0)), "\\H2.5;");
}

class MTextContentsRewrite : public AnnotationDbTest {};

TEST_F(MTextContentsRewrite, FontsKeepTheirCodePagesIn8BitText) {
  OdDbDatabasePtr db = newDatabase();
  db->setDWGCODEPAGE(CP_ANSI_1252);
  // Without switches or a big font the contents go out in the drawing's page, codes unchanged.
  EXPECT_EQ(odRewriteMTextContents(OdString(u"{\\H2x;caf\u00E9}\\P%%d"), db.get(), OdDbObjectId()),
            "{\\H2x;caf\xE9}\\P%%d");
  EXPECT_EQ(odRewriteMTextContents(OdString(), db.get(), OdDbObjectId()), "");

  // A Chinese font's characters in its own page, the rest in the drawing's; a character no
  // page holds becomes an escape.
  const OdString contents(u"caf\u00E9 {\\fSimSun|b0|i0|c134|p2;\u4E2D\u6587} \u0416");
  const std::string gb = odUtf16ToCodePage(u"\u4E2D\u6587", CP_ANSI_936);
  const std::string rewritten = odRewriteMTextContents(contents, db.get(), OdDbObjectId());
  EXPECT_EQ(rewritten, "caf\xE9 {\\fSimSun|b0|i0|c134|p2;" + gb + "} \\U+0416");

  // Reading the 8-bit text back as an older file's reader does gives the contents again.
  const std::u16string asRead = odCodePageToUtf16(rewritten, CP_ANSI_1252);
  const OdString resolved =
      odResolveTextCodes(OdString(asRead.c_str(), int(asRead.size())), db.get(), OdDbObjectId());
  EXPECT_EQ(utf8(resolved), utf8(OdString(u"caf\u00E9 {\\fSimSun|b0|i0|c134|p2;\u4E2D\u6587} "
                                          u"\\U+0416")));

  // A style with a big font: the text without switches is written in the big font's page.
  OdDbTextStyleTableRecordPtr standard =
      OdDbTextStyleTableRecord::cast(db->idOfStandardTextStyle().openObject(OdDb::kForWrite).get());
  standard->setBigFontFileName(u"gbcbig.shx");
  standard.release();
  EXPECT_EQ(odRewriteMTextContents(OdString(u"\\L\u4E2D"), db.get(), OdDbObjectId()),
            "\\L" + odUtf16ToCodePage(u"\u4E2D", CP_ANSI_936));
}

}  // namespace
