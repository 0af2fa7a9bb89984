#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <variant>
#include "db/annotation/mtext/OdDbMText.h"
#include "db/annotation/mtext/OdMTextLayout.h"
#include "db/annotation/text/OdDbText.h"
#include "db/annotation/text/OdDbTextStyleTableRecord.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/symboltables/OdDbSymbolTable.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "gi/OdGiContext.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/ge/OdGePlane.h"
#include "platform/kernel/OdCodePage.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "tests/dbobjects/annotation/AnnotationTestSupport.h"

namespace {
class MTextEntity : public AnnotationDrawingTest {
 protected:
  OdDbMTextPtr sample() {
    OdDbMTextPtr text = OdDbMText::createObject();
    text->setLocation(OdGePoint3d(1, 2, 3));
    text->setTextHeight(2.5);
    text->setWidth(40);
    text->setAttachment(OdDbMText::kMiddleCenter);
    text->setRotation(M_PI / 2);
    text->setLineSpacingStyle(2);
    text->setLineSpacingFactor(1.5);
    text->setBackgroundFill(true);
    text->setContents(std::u16string(600, u'a').c_str());
    return text;
  }
  static OdDbMTextImpl* record(OdDbMText* text) {
    return static_cast<OdDbMTextImpl*>(text->impl());
  }
};

void expectSame(OdDbMText* a, OdDbMText* b, bool hasBackground) {
  EXPECT_EQ(a->location(), b->location());
  EXPECT_DOUBLE_EQ(a->textHeight(), b->textHeight());
  EXPECT_DOUBLE_EQ(a->width(), b->width());
  EXPECT_EQ(a->attachment(), b->attachment());
  EXPECT_TRUE(a->direction().isEqualTo(b->direction()));
  EXPECT_EQ(a->contents(), b->contents());
  if (!hasBackground) return;
  EXPECT_EQ(a->lineSpacingStyle(), b->lineSpacingStyle());
  EXPECT_DOUBLE_EQ(a->lineSpacingFactor(), b->lineSpacingFactor());
}

OdMTextLayout layOut(const std::u16string& contents, double width, int attachment = 1,
                     double height = 1.0) {
  OdStaticRxObject<MonospaceContext> context;
  OdMTextLayoutParams params;
  params.base.textStyle.edit().setTextSize(height);
  params.referenceWidth = width;
  params.attachment = attachment;
  OdMTextLayout layout;
  odLayOutMText(&context, OdString(contents.c_str(), int(contents.size())), params, layout);
  return layout;
}

std::string text(const TextProps& f) { return f.runText().toUtf8(); }
}  // namespace

TEST_F(MTextEntity, DwgAndDxfRoundTripInEveryVersion) {
  OdDbMTextPtr text = sample();
  for (int version : {OdDb::vAC14, OdDb::vAC15, OdDb::vAC18, OdDb::vAC21, OdDb::vAC24, OdDb::vAC27,
                      OdDb::vAC32}) {
    SCOPED_TRACE(version);
    OdDbMemoryDwgFilerPtr dwg =
        OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, version, m_db.get());
    text->writeDwgFields(dwg.get());
    dwg->rewind();
    OdDbMTextPtr fromDwg = OdDbMText::createObject();
    ASSERT_EQ(fromDwg->readDwgFields(dwg.get()), eOk);
    expectSame(text.get(), fromDwg.get(), version > OdDb::vAC14);
    EXPECT_EQ(fromDwg->backgroundFillOn(), version > OdDb::vAC15);

    OdDbMemoryDxfFilerPtr dxf =
        OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, version, m_db.get());
    text->writeDxfFields(dxf.get());
    dxf->rewind();
    OdDbMTextPtr fromDxf = OdDbMText::createObject();
    ASSERT_EQ(fromDxf->readDxfFields(dxf.get()), eOk);
    expectSame(text.get(), fromDxf.get(), version > OdDb::vAC14);
  }
}

// Files before 2007 hold 8-bit text: a Chinese font's characters go out in its own code page and
// come back as the same characters.
TEST_F(MTextEntity, OtherFontsCharactersSurviveOlderFiles) {
  m_db->setDWGCODEPAGE(CP_ANSI_1252);
  OdDbMTextPtr text = sample();
  const OdString contents(u"caf\u00E9 {\\fSimSun|b0|i0|c134|p2;\u4E2D\u6587}");
  text->setContents(contents);
  const std::string gb = odUtf16ToCodePage(u"\u4E2D\u6587", CP_ANSI_936);
  const std::u16string inFile =
      odCodePageToUtf16("caf\xE9 {\\fSimSun|b0|i0|c134|p2;" + gb + "}", CP_ANSI_1252);
  for (int version : {OdDb::vAC18, OdDb::vAC24}) {
    SCOPED_TRACE(version);
    const OdString written = version < OdDb::vAC21 ? OdString(inFile.c_str()) : contents;
    OdDbMemoryDwgFilerPtr dwg =
        OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, version, m_db.get());
    text->writeDwgFields(dwg.get());
    dwg->rewind();
    OdDbMTextPtr fromDwg = OdDbMText::createObject();
    ASSERT_EQ(fromDwg->readDwgFields(dwg.get()), eOk);
    EXPECT_EQ(fromDwg->contents(), contents);

    OdDbMemoryDxfFilerPtr dxf =
        OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, version, m_db.get());
    text->writeDxfFields(dxf.get());
    bool found = false;
    for (const OdDbDxfGroup& g : dxf->groups())
      if (g.code == 1) found = std::get<OdString>(g.value) == written;
    EXPECT_TRUE(found);
    dxf->rewind();
    OdDbMTextPtr fromDxf = OdDbMText::createObject();
    ASSERT_EQ(fromDxf->readDxfFields(dxf.get()), eOk);
    EXPECT_EQ(fromDxf->contents(), contents);
  }
}

TEST_F(MTextEntity, LongContentsGoOutInChunks) {
  OdDbMTextPtr text = sample();
  for (int length : {249, 600}) {
    text->setContents(std::u16string(size_t(length), u'x').c_str());
    OdDbMemoryDxfFilerPtr dxf =
        OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC24, m_db.get());
    text->writeDxfFields(dxf.get());
    std::string codes;
    for (const OdDbDxfGroup& g : dxf->groups())
      if (g.code == 1 || g.code == 3)
        codes += std::to_string(g.code) + ":" +
                 std::to_string(std::get<OdString>(g.value).getLength()) + " ";
    EXPECT_EQ(codes, length == 249 ? "1:249 " : "3:250 3:250 1:100 ");
  }
}

TEST_F(MTextEntity, DxfReadingRepairsWhatStrangersWrite) {
  struct Case {
    int attachment, flow;
    double height;
    int expectAttachment, expectFlow;
  } cases[] = {{0, 0, 0.0, 1, 5}, {12, 9, -0.0, 1, 5}, {5, 3, 2.0, 5, 3}};
  for (const Case& c : cases) {
    OdDbMemoryDxfFilerPtr dxf =
        OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC24, m_db.get());
    OdDbMTextPtr blank = OdDbMText::createObject();
    blank->writeDxfFields(dxf.get());
    for (OdDbDxfGroup& g : dxf->groups()) {
      if (g.code == 71) g.value = OdInt64(c.attachment);
      if (g.code == 72) g.value = OdInt64(c.flow);
      if (g.code == 40) g.value = c.height;
      if (g.code == 11) g.value = OdGePoint3d(0, 0, 0);
    }
    dxf->rewind();
    OdDbMTextPtr read = OdDbMText::createObject();
    ASSERT_EQ(read->readDxfFields(dxf.get()), eOk);
    EXPECT_EQ(read->attachment(), c.expectAttachment);
    EXPECT_EQ(record(read.get())->m_flowDirection, c.expectFlow);
    EXPECT_DOUBLE_EQ(read->textHeight(), c.height > 0 ? c.height : m_db->getTEXTSIZE());
    EXPECT_TRUE(read->direction().isEqualTo(OdGeVector3d::kXAxis));
  }
}

// Writers that give the rotation instead of the direction put it in degrees in a file, as
// every angle; only a property bag carries radians.
TEST_F(MTextEntity, DxfRotationIsInDegreesInFilesAndRadiansInABag) {
  struct Case {
    OdDb::FilerType kind;
    double value;
  } cases[] = {{OdDb::kFileFiler, 30.0}, {OdDb::kBagFiler, M_PI / 6.0}};
  for (const Case& c : cases) {
    OdDbMemoryDxfFilerPtr dxf = OdDbMemoryDxfFiler::createObject(c.kind, OdDb::vAC24, m_db.get());
    OdDbMTextPtr blank = OdDbMText::createObject();
    blank->setTextHeight(2.0);
    blank->setDirection(OdGeVector3d::kYAxis);  // written only when it is not the X axis
    blank->writeDxfFields(dxf.get());
    for (OdDbDxfGroup& g : dxf->groups()) {
      if (g.code != 11) continue;
      g.code = 50;
      g.value = c.value;
    }
    dxf->rewind();
    OdDbMTextPtr read = OdDbMText::createObject();
    ASSERT_EQ(read->readDxfFields(dxf.get()), eOk);
    EXPECT_TRUE(read->direction().isEqualTo(OdGeVector3d(std::sqrt(3.0) / 2.0, 0.5, 0.0)))
        << int(c.kind) << ": " << read->direction().x << ", " << read->direction().y;
  }
}

TEST_F(MTextEntity, SettersRefuseWhatCannotBeLaidOut) {
  OdDbMTextPtr text = OdDbMText::createObject();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (double bad : {0.0, -1.0, nan}) EXPECT_THROW(text->setTextHeight(bad), OdError);
  for (double bad : {-1.0, nan}) EXPECT_THROW(text->setWidth(bad), OdError);
  for (int bad : {0, 10}) EXPECT_THROW(text->setAttachment(bad), OdError);
  EXPECT_THROW(text->setLineSpacingFactor(5.0), OdError);
  text->setRotation(M_PI / 2);
  EXPECT_NEAR(text->rotation(), M_PI / 2, 1e-12);
  EXPECT_TRUE(text->direction().isEqualTo(OdGeVector3d::kYAxis));
}

TEST(MTextLayout, WrapsAtTheWidthAndBreaksParagraphs) {
  // "aaa " and "bbb" fit 7 wide on one line; "ccc" goes to the next.
  const OdMTextLayout layout = layOut(u"aaa bbb ccc\\Pdd", 7.5);
  ASSERT_EQ(layout.placed.size(), 4u);
  EXPECT_EQ(text(layout.placed[0]), "aaa ");
  EXPECT_DOUBLE_EQ(layout.placed[1].position.x, 4.0);
  EXPECT_DOUBLE_EQ(layout.placed[0].position.y, -1.0);
  EXPECT_DOUBLE_EQ(layout.placed[2].position.x, 0.0);
  EXPECT_NEAR(layout.placed[2].position.y, -1.0 - 5.0 / 3.0, 1e-12);
  EXPECT_NEAR(layout.placed[3].position.y, -1.0 - 10.0 / 3.0, 1e-12);
  EXPECT_DOUBLE_EQ(layout.actualWidth, 7.0);
}

// Monospace, height 1. "\~" is a no-break space: the words it joins wrap as one, and a "\~"
// behind an escaped backslash stays a backslash and a tilde.
TEST_F(MTextEntity, NoBreakSpacesJoinWords) {
  const OdMTextLayout wrapped = layOut(u"aaa bb\\~cc", 8.5);
  ASSERT_EQ(wrapped.placed.size(), 2u);
  EXPECT_EQ(wrapped.placed[1].runText(), OdString(u"bb\u00A0cc"));
  EXPECT_DOUBLE_EQ(wrapped.placed[1].position.x, 0.0);
  EXPECT_LT(wrapped.placed[1].position.y, wrapped.placed[0].position.y);
  const OdMTextLayout escaped = layOut(u"a\\\\~b", 0.0);
  OdString shown;
  for (const TextProps& f : escaped.placed) shown += f.runText();
  EXPECT_EQ(shown, OdString(u"a\\~b"));
  // The plain text reads the no-break space too.
  OdDbMTextPtr text = OdDbMText::createObject();
  text->setContents(u"bb\\~cc {\\C1;d}");
  OdString plain;
  text->fetchPlainText(plain);
  EXPECT_EQ(plain, OdString(u"bb\u00A0cc d"));
}

// Monospace, height 1: a word that format codes cut into fragments goes to the next line whole.
TEST(MTextLayout, WordsCutByFormatCodesWrapWhole) {
  struct Case {
    std::u16string contents;
    double width;
    size_t firstWrapped;  // the first placed fragment on the second line
  } cases[] = {
      {u"aaa bb{\\C1;cc}dd", 8.5, 1},  // "bbccdd" is 6 wide: none of it fits behind "aaa "
      {u"aaa bb{}cc", 7.5, 1},         // a group that formats nothing still cuts the word
      {u"aaa bb cc", 8.5, 2},          // blanks between: "bb " stays on the first line
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.contents.begin(), c.contents.end()));
    const OdMTextLayout layout = layOut(c.contents, c.width);
    ASSERT_GT(layout.placed.size(), c.firstWrapped);
    const double firstLine = layout.placed[0].position.y;
    for (size_t i = 0; i < layout.placed.size(); ++i)
      EXPECT_EQ(layout.placed[i].position.y < firstLine - 0.5, i >= c.firstWrapped) << i;
  }
}

// A reference width of a tenth of the text height or less wraps nothing.
TEST(MTextLayout, TinyReferenceWidthsWrapNothing) {
  for (const auto& [width, wraps] : {std::pair{0.1, false}, std::pair{0.11, true}}) {
    const OdMTextLayout layout = layOut(u"aa bb", width);
    ASSERT_EQ(layout.placed.size(), 2u) << width;
    EXPECT_EQ(layout.placed[1].position.y < layout.placed[0].position.y, wraps) << width;
  }
}

// Monospace, height 1, "B" three high: \A1 centres text in its line's height, \A2 hangs it from
// the top, \A0 leaves it on the baseline; a stack moves with its halves and bar by its own height.
TEST(MTextLayout, AlignmentCodesStandTextInItsLine) {
  for (int alignment : {0, 1, 2}) {
    SCOPED_TRACE(alignment);
    const std::u16string code = u"\\A" + std::u16string(1, char16_t(u'0' + alignment)) + u";";
    const OdMTextLayout layout = layOut(code + u"x{\\H3x;B}x", 0.0);
    ASSERT_EQ(layout.placed.size(), 3u);
    const double baseline = layout.placed[1].position.y;
    EXPECT_DOUBLE_EQ(layout.placed[0].position.y - baseline, alignment);
    EXPECT_DOUBLE_EQ(layout.placed[2].position.y - baseline, alignment);
  }
  const OdMTextLayout alone = layOut(u"\\A1;\\S1/2;", 0.0);
  const OdMTextLayout beside = layOut(u"\\A1;\\S1/2;{\\H3x;B}", 0.0);
  ASSERT_EQ(alone.placed.size(), 2u);
  ASSERT_EQ(beside.placed.size(), 3u);
  ASSERT_EQ(alone.bars.size(), 1u);
  ASSERT_EQ(beside.bars.size(), 1u);
  const double stackHeight = alone.actualHeight, baseline = beside.placed[2].position.y;
  const double rise = (3.0 - stackHeight) / 2.0;
  EXPECT_GT(rise, 0.0);
  for (size_t half : {0u, 1u})
    EXPECT_NEAR(beside.placed[half].position.y - baseline,
                alone.placed[half].position.y + stackHeight + rise, 1e-12);
  EXPECT_NEAR(beside.bars[0].start.y - baseline, alone.bars[0].start.y + stackHeight + rise, 1e-12);
}

// Monospace, height 1: a justified paragraph's lines but its last reach the reference width, its
// blanks widened alike; a stack with its bar and the words' lines go along.
TEST(MTextLayout, JustifiedParagraphsSpreadTheirLinesBlanks) {
  const OdMTextLayout plain = layOut(u"\\La \\S1/2; b ccc", 5.5);
  const OdMTextLayout justified = layOut(u"\\pxqj;\\La \\S1/2; b ccc", 5.5);
  ASSERT_EQ(plain.placed.size(), 6u);
  ASSERT_EQ(justified.placed.size(), 6u);
  // "a ", the stack's halves, " ", "b " (ink 5 of 5.5: two blanks share 0.5) and "ccc" alone.
  const double shifts[] = {0.0, 0.25, 0.25, 0.25, 0.5, 0.0};
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_DOUBLE_EQ(justified.placed[i].position.x - plain.placed[i].position.x, shifts[i]) << i;
    EXPECT_DOUBLE_EQ(justified.placed[i].position.y, plain.placed[i].position.y) << i;
  }
  ASSERT_EQ(justified.bars.size(), 1u);
  EXPECT_DOUBLE_EQ(justified.bars[0].start.x - plain.bars[0].start.x, 0.25);
  const TextProps& a = justified.placed[0];
  ASSERT_TRUE(a.hasUnderline);
  EXPECT_DOUBLE_EQ(a.underlineEnd.x, 2.25);
  EXPECT_DOUBLE_EQ(justified.placed[4].underlineEnd.x, 5.5);
  // Without a width to fill the paragraph keeps its attachment's alignment.
  const OdMTextLayout unwrapped = layOut(u"\\pxqj;a b", 0.0);
  ASSERT_EQ(unwrapped.placed.size(), 2u);
  EXPECT_DOUBLE_EQ(unwrapped.placed[1].position.x, 2.0);
}

// Monospace, height 1: a distributed paragraph spreads every line, its last too, a gap after each
// character but the line's last; a line of one character stands in the middle.
TEST(MTextLayout, DistributedParagraphsSpreadEveryCharacter) {
  const OdMTextLayout spread = layOut(u"\\pxqd;\\Lab c", 6.0);
  // Four characters share the 2 left of "ab c": a gap of 2/3 after each of the first three.
  ASSERT_EQ(spread.placed.size(), 4u);
  const char* characters[] = {"a", "b", " ", "c"};
  const double xs[] = {0.0, 1.0 + 2.0 / 3.0, 2.0 + 4.0 / 3.0, 5.0};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(text(spread.placed[i]), characters[i]) << i;
    EXPECT_NEAR(spread.placed[i].position.x, xs[i], 1e-12) << i;
    // The underline runs on under the gaps, up to the next character, and ends with the ink.
    ASSERT_TRUE(spread.placed[i].hasUnderline) << i;
    EXPECT_NEAR(spread.placed[i].underlineEnd.x, i < 3 ? xs[i + 1] : 6.0, 1e-12) << i;
  }
  // Both lines of a wrapped paragraph reach the width; the blank ending the first is left out.
  const OdMTextLayout wrapped = layOut(u"\\pxqd;ab cd", 4.5);
  ASSERT_EQ(wrapped.placed.size(), 4u);
  EXPECT_EQ(text(wrapped.placed[1]), "b ");
  EXPECT_DOUBLE_EQ(wrapped.placed[1].position.x, 3.5);
  EXPECT_DOUBLE_EQ(wrapped.placed[3].position.x, 3.5);
  EXPECT_LT(wrapped.placed[3].position.y, wrapped.placed[1].position.y);
  const OdMTextLayout alone = layOut(u"\\pxqd;A", 5.0);
  ASSERT_EQ(alone.placed.size(), 1u);
  EXPECT_DOUBLE_EQ(alone.placed[0].position.x, 2.0);
  // A character beyond the basic plane (two code units, as wide as two here) stays whole.
  const OdMTextLayout astral = layOut(u"\\pxqd;\U0001F600b", 5.0);
  ASSERT_EQ(astral.placed.size(), 2u);
  EXPECT_EQ(astral.placed[0].runLength, 2);
  EXPECT_DOUBLE_EQ(astral.placed[1].position.x, 4.0);
}

// Monospace, height 1, two one-line paragraphs: each baseline and the text's height under the
// paragraphs' line spacing and their space before and after (which lowers the lines but adds
// no height).
TEST(MTextLayout, ParagraphSpacingSetsThePitchAndTheSpaceAround) {
  struct Case {
    const char16_t* contents;
    double first, second, height;
  };
  const Case cases[] = {
      {u"a\\Pb", -1.0, -8.0 / 3.0, 8.0 / 3.0},
      // Exactly twice: 2 from the top, then 2 and the first line's 4/3 below its baseline.
      {u"\\pxse2;a\\Pb", -2.0, -16.0 / 3.0, 20.0 / 3.0},
      {u"\\pxsm1.5;a\\Pb", -1.0, -3.5, 3.5},
      {u"\\pxsa2;a\\Pb", -7.0 / 3.0, -17.0 / 3.0, 17.0 / 3.0},
      {u"\\pxb0.5;a\\Pb", -1.5, -0.5 - 1.0 - 0.5 - 5.0 / 3.0, 8.0 / 3.0},
      // A space of 0 given is a quarter of the text height.
      {u"\\pxb0;a\\Pb", -1.25, -0.25 - 1.0 - 0.25 - 5.0 / 3.0, 8.0 / 3.0},
      {u"\\pxa2;a\\Pb", -1.0, -1.0 - 2.0 - 5.0 / 3.0, 8.0 / 3.0},
  };
  for (const Case& c : cases) {
    const OdMTextLayout layout = layOut(c.contents, 0.0);
    SCOPED_TRACE(OdString(c.contents).toUtf8());
    ASSERT_EQ(layout.placed.size(), 2u);
    EXPECT_NEAR(layout.placed[0].position.y, c.first, 1e-12);
    EXPECT_NEAR(layout.placed[1].position.y, c.second, 1e-12);
    EXPECT_NEAR(layout.actualHeight, c.height, 1e-12);
  }
}

// At least spacing: a tall line keeps a third of its height below its baseline, so the line
// after it moves down, where the room above the tall line stays a single line's.
TEST(MTextLayout, TallLinesCarryTheirRoomOverToTheNextLine) {
  const OdMTextLayout layout = layOut(u"a\\P{\\H3x;b}\\Pc", 0.0);
  ASSERT_EQ(layout.placed.size(), 3u);
  EXPECT_NEAR(layout.placed[0].position.y, -1.0, 1e-12);
  EXPECT_NEAR(layout.placed[1].position.y, -1.0 - (1.0 / 3.0 + 1.0 / 3.0 + 3.0), 1e-12);
  EXPECT_NEAR(layout.placed[2].position.y, -1.0 - 11.0 / 3.0 - (1.0 / 3.0 + 1.0 + 1.0), 1e-12);
  EXPECT_NEAR(layout.actualHeight, 7.0, 1e-12);
}

// Exactly spacing: the text ends a third of its height below its last baseline, whatever the
// last line's depth, so text attached at its bottom stands that third above its point.
TEST(MTextLayout, ExactSpacingEndsAThirdOfTheHeightBelowTheLastLine) {
  for (const int attachment : {1, 7}) {
    OdStaticRxObject<MonospaceContext> context;
    OdMTextLayoutParams params;
    params.base.textStyle.edit().setTextSize(1.0);
    params.attachment = attachment;
    params.lineSpacingStyle = 2;
    OdMTextLayout layout;
    odLayOutMText(&context, OdString(u"a\\Pb"), params, layout);
    ASSERT_EQ(layout.placed.size(), 2u);
    EXPECT_NEAR(layout.actualHeight, 1.0 + 5.0 / 3.0 + 1.0 / 3.0, 1e-12) << attachment;
    EXPECT_NEAR(layout.placed[1].position.y, attachment == 7 ? 1.0 / 3.0 : -1.0 - 5.0 / 3.0, 1e-12)
        << attachment;
  }
}

TEST(MTextLayout, AttachmentPlacesTheBox) {
  struct Case {
    int attachment;
    double x, y;
  } cases[] = {{1, 0, -1}, {2, -2, -1}, {3, -4, -1}, {5, -2, -0.5}, {9, -4, 0}};
  // The empty line that a closing paragraph or line break leaves adds no height.
  for (const char16_t* contents : {u"abcd", u"abcd\\P", u"abcd\n"})
    for (const Case& c : cases) {
      const OdMTextLayout layout = layOut(contents, 0.0, c.attachment);
      ASSERT_EQ(layout.placed.size(), 1u);
      EXPECT_NEAR(layout.actualHeight, 1.0, 1e-12) << c.attachment;
      EXPECT_DOUBLE_EQ(layout.placed[0].position.x, c.x) << c.attachment;
      EXPECT_NEAR(layout.placed[0].position.y, c.y, 1e-12) << c.attachment;
    }
  // An empty line between lines of ink keeps its height.
  EXPECT_DOUBLE_EQ(layOut(u"ab\\P\\Pcd", 0.0).actualHeight,
                   layOut(u"ab\\Pe\\Pcd", 0.0).actualHeight);
}

// The layout places each fragment itself: a style's backward, upside-down and vertical flags
// would turn every fragment about its own place (mirrored words in their reading order, words
// stood on end across the line). Only a text laid out downward keeps its style's vertical flag.
TEST(MTextLayout, FragmentsDropTheStylesOrientation) {
  OdStaticRxObject<MonospaceContext> context;
  for (const bool downward : {false, true}) {
    OdMTextLayoutParams params;
    OdGiTextStyle& style = params.base.textStyle.edit();
    style.setTextSize(1.0);
    style.markBackward(true);
    style.markUpsideDown(true);
    style.markVertical(true);
    params.vertical = downward;
    OdMTextLayout layout;
    odLayOutMText(&context, OdString(u"ab cd\\Pef"), params, layout);
    ASSERT_FALSE(layout.placed.empty()) << downward;
    for (const TextProps& f : layout.placed) {
      EXPECT_FALSE(f.textStyle->isBackward()) << downward;
      EXPECT_FALSE(f.textStyle->isUpsideDown()) << downward;
      EXPECT_EQ(f.textStyle->isVertical(), downward);
    }
  }
}

TEST(MTextLayout, TabsStacksAndIndents) {
  const OdMTextLayout tab = layOut(u"a\tb", 0.0);
  ASSERT_EQ(tab.placed.size(), 2u);
  EXPECT_DOUBLE_EQ(tab.placed[1].position.x, 4.0);
  const OdMTextLayout stack = layOut(u"1\\S1/2;", 0.0);
  ASSERT_EQ(stack.placed.size(), 3u);
  EXPECT_EQ(stack.bars.size(), 1u);
  EXPECT_GT(stack.placed[1].position.y, stack.placed[2].position.y);
  const OdMTextLayout indented = layOut(u"\\pi1,l2;aa bb", 5.0);
  ASSERT_EQ(indented.placed.size(), 2u);
  EXPECT_DOUBLE_EQ(indented.placed[0].position.x, 3.0);
  EXPECT_DOUBLE_EQ(indented.placed[1].position.x, 2.0);
}

// Monospace, height 1: the text behind a tab stands centred on a centre stop, ends at a right
// stop, and has its decimal separator at a decimal stop (its end, without one); it never starts
// before the pen.
TEST(MTextLayout, TabStopKindsAlignTheTextBehindThem) {
  const OdMTextLayout kinds = layOut(u"\\pxtc6,r12,D.18,D,24;a\tbb\tcc\t1.25\t3,5", 0.0);
  ASSERT_EQ(kinds.placed.size(), 5u);
  const double xs[] = {0.0, 5.0, 10.0, 17.0, 23.0};
  for (size_t i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(kinds.placed[i].position.x, xs[i]) << i;
  const OdMTextLayout plain = layOut(u"\\pxtD.6;a\t25", 0.0);
  ASSERT_EQ(plain.placed.size(), 2u);
  EXPECT_DOUBLE_EQ(plain.placed[1].position.x, 4.0);
  const OdMTextLayout crowded = layOut(u"\\pxtr3;ab\tdddd", 0.0);
  ASSERT_EQ(crowded.placed.size(), 2u);
  EXPECT_DOUBLE_EQ(crowded.placed[1].position.x, 2.0);
}

// Monospace, height 1, width 10: a right indent narrows the room a line is set in, whether the
// paragraph or the attachment aligns it; without a width there is no room to narrow.
TEST(MTextLayout, RightIndentsNarrowTheRoomOfAlignedLines) {
  struct Case {
    const char16_t* contents;
    double width;
    int attachment;
    double x;
  } cases[] = {{u"\\pxqr,r2;ab", 10.0, 1, 6.0},
               {u"\\pxqc,l2,r4;ab", 10.0, 1, 3.0},
               {u"\\pxr2;ab", 10.0, 3, -4.0},
               {u"\\pxl2,r4;ab", 10.0, 2, -2.0},
               {u"\\pxqr,r2;ab", 0.0, 1, 0.0}};
  for (const Case& c : cases) {
    const OdMTextLayout layout = layOut(c.contents, c.width, c.attachment);
    ASSERT_EQ(layout.placed.size(), 1u);
    EXPECT_DOUBLE_EQ(layout.placed[0].position.x, c.x) << text(layout.placed[0]) << c.attachment;
  }
}

// Monospace, height 1: each half of a stack is a box of 1 per character. After "x" (the line's
// baseline, x from 0), a fraction centres its halves on a bar between them, a diagonal stack sets
// them side by side along a bar at 55 degrees, a tolerance stacks them apart without a bar; a
// lone upper half is a superscript, raised to the middle under centre alignment; "~" lines the
// halves up on a character.
TEST(MTextLayout, StacksPlaceTheirHalvesAndBars) {
  const double sixth = 1.0 / 6.0, third = 1.0 / 3.0;
  const double barX = std::cos(0.959931), barY = std::sin(0.959931);
  struct Case {
    std::u16string contents;
    OdGePoint2d upper, lower;  // from the baseline at x = 0; a lower x below 0: no lower half
    bool hasBar;
    OdGePoint2d barStart, barEnd;
    double next;  // where the "y" after the stack starts
  } cases[] = {
      {u"x\\S1/2;y", {1, 4 * third}, {1, 0}, true, {1, 7 * sixth}, {2, 7 * sixth}, 2},
      {u"x\\S12/3;y", {1, 4 * third}, {1.5, 0}, true, {1, 7 * sixth}, {3, 7 * sixth}, 3},
      {u"x\\S3^4;y", {1, 4 * third}, {1, 0}, false, {}, {}, 2},
      {u"x\\S5#8;y",
       {1, 1},
       {1 + 4 * third, 0},
       true,
       {2 + sixth - barX, 1 - barY},
       {2 + sixth + barX, 1 + barY},
       1 + 7 * third},
      {u"x\\S5#;y",
       {1, 0.5 + sixth},
       {-1, 0},
       true,
       {2 + sixth - barX, 0.5 + sixth - barY},
       {2 + sixth + barX, 0.5 + sixth + barY},
       2 + third},
      {u"x\\S3;y", {1, third}, {-1, 0}, false, {}, {}, 2},
      {u"x\\A1;\\S3;y", {1, 5 * sixth}, {-1, 0}, false, {}, {}, 2},
      {u"x\\S1.5~.22.25;y", {2, 4 * third}, {1, 0}, false, {}, {}, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(OdString(c.contents.c_str(), int(c.contents.size())).toUtf8());
    const OdMTextLayout layout = layOut(c.contents, 0.0);
    const bool hasLower = c.lower.x >= 0.0;
    ASSERT_EQ(layout.placed.size(), hasLower ? 4u : 3u);
    const OdGePoint3d origin = layout.placed[0].position;
    const auto expectAt = [&](const OdGePoint3d& at, const OdGePoint2d& want) {
      EXPECT_NEAR(at.x - origin.x, want.x, 1e-9);
      EXPECT_NEAR(at.y - origin.y, want.y, 1e-9);
    };
    expectAt(layout.placed[1].position, c.upper);
    if (hasLower) expectAt(layout.placed[2].position, c.lower);
    EXPECT_NEAR(layout.placed.back().position.x - origin.x, c.next, 1e-9);
    ASSERT_EQ(layout.bars.size(), c.hasBar ? 1u : 0u);
    if (!c.hasBar) continue;
    expectAt(layout.bars[0].start, c.barStart);
    expectAt(layout.bars[0].end, c.barEnd);
  }
  // Stacks cut short lay out as far as they go.
  for (const char16_t* cut : {u"\\S", u"\\S~", u"\\S#", u"\\S/;", u"\\S ~ ;"})
    EXPECT_LE(layOut(cut, 0.0).placed.size(), 2u) << OdString(cut).toUtf8();
  // A stack is as tall as its upper half's top: a line of a fraction stands lower than a line of
  // plain text.
  EXPECT_NEAR(layOut(u"\\S1/2;", 0.0).placed[1].position.y, -7 * third, 1e-9);
}

// A slant widens a stack by its lean over the text height: a fraction by one lean, a diagonal
// stack by two and a little room.
TEST(MTextLayout, SlantedStacksTakeTheirLean) {
  const double lean = std::tan(15.0 * M_PI / 180.0);
  const OdMTextLayout fraction = layOut(u"\\Q15;\\S1/2;y", 0.0);
  ASSERT_EQ(fraction.placed.size(), 3u);
  EXPECT_NEAR(fraction.placed[2].position.x - fraction.placed[0].position.x, 1 + lean, 1e-9);
  const OdMTextLayout diagonal = layOut(u"\\Q15;\\S5#8;y", 0.0);
  ASSERT_EQ(diagonal.placed.size(), 3u);
  EXPECT_NEAR(diagonal.placed[2].position.x - diagonal.placed[0].position.x,
              1.4 / 12 + (lean + 1) + 1.0 / 3 + (1 + lean), 1e-9);
}

// Monospace: every character is one unit wide at height 1.
TEST(MTextLayout, DecorationLinesFollowTheirWordsAndEndWithTheInk) {
  // "ab " underlined and "cd" overlined; the underline spans the space between the words.
  const OdMTextLayout mixed = layOut(u"\\Lab \\l\\Ocd \\o\\Kef", 0.0);
  ASSERT_EQ(mixed.placed.size(), 3u);
  const TextProps& ab = mixed.placed[0];
  ASSERT_TRUE(ab.hasUnderline);
  EXPECT_FALSE(ab.hasOverline || ab.hasStrike);
  EXPECT_DOUBLE_EQ(ab.underlineStart.x, 0.0);
  EXPECT_DOUBLE_EQ(ab.underlineEnd.x, 3.0);
  EXPECT_DOUBLE_EQ(ab.underlineStart.y, ab.position.y - 0.2);
  const TextProps& cd = mixed.placed[1];
  ASSERT_TRUE(cd.hasOverline);
  EXPECT_FALSE(cd.hasUnderline);
  EXPECT_DOUBLE_EQ(cd.overlineStart.x, 3.0);
  EXPECT_DOUBLE_EQ(cd.overlineStart.y, cd.position.y + 1.2);
  const TextProps& ef = mixed.placed[2];
  ASSERT_TRUE(ef.hasStrike);
  EXPECT_DOUBLE_EQ(ef.strikeEnd.x, 8.0);
  EXPECT_DOUBLE_EQ(ef.strikeStart.y, ef.position.y + 0.5);
  // Each placed fragment keeps what it measured: "ab " advances a blank past its ink, and the
  // line range of the last word ends with its ink.
  EXPECT_DOUBLE_EQ(ab.advance, 3.0);
  EXPECT_DOUBLE_EQ(TextProps::trailingGap(ab), 1.0);
  EXPECT_DOUBLE_EQ(ef.underlineToX, 2.0);

  // A wrapped line's lines stop at its last character, not at its trailing blank; the
  // attachment moves the lines with their words.
  const OdMTextLayout wrapped = layOut(u"\\Laaa bbb ccc", 7.5, 3);
  ASSERT_EQ(wrapped.placed.size(), 3u);
  for (const TextProps& f : wrapped.placed) {
    ASSERT_TRUE(f.hasUnderline);
    EXPECT_DOUBLE_EQ(f.underlineStart.x, f.position.x);
  }
  EXPECT_DOUBLE_EQ(wrapped.placed[1].underlineEnd.x, wrapped.placed[1].position.x + 3.0);
  EXPECT_DOUBLE_EQ(wrapped.placed[1].underlineEnd.x, 0.0);  // right attached: ink ends at 0
  EXPECT_DOUBLE_EQ(wrapped.placed[0].underlineEnd.x, wrapped.placed[1].position.x);

  // Blank words at a line's end lose their lines.
  const OdMTextLayout blanks = layOut(u"ab\\L  ", 0.0);
  for (const TextProps& f : blanks.placed) {
    if (f.runText().trimRight().isEmpty()) {
      EXPECT_FALSE(f.hasUnderline);
    }
  }
}

TEST(MTextLayout, AbsurdSizesLayOutNothingOrStayFinite) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (double height : {0.0, -1.0, nan, std::numeric_limits<double>::infinity()})
    EXPECT_TRUE(layOut(u"abc", 10.0, 1, height).placed.empty());
  for (double width : {nan, -5.0, 1e300, 1e-300}) {
    const OdMTextLayout layout = layOut(u"abc def", width);
    EXPECT_EQ(layout.placed.size(), 2u);
  }
  const OdMTextLayout huge = layOut(u"a\\H1e300;b\\Pc\\Pd", 1.0, 5);
  for (const TextProps& f : huge.placed) {
    EXPECT_TRUE(std::isfinite(f.position.x));
    EXPECT_TRUE(std::isfinite(f.position.y));
  }
}

TEST_F(MTextEntity, ColumnAndBackgroundSettersCheckTheirValues) {
  OdDbMTextPtr text = OdDbMText::createObject();
  EXPECT_TRUE(raises(eNotApplicable, [&] { text->setColumnCount(3); }));
  EXPECT_TRUE(raises(eNotApplicable, [&] { text->setColumnHeight(0, 1.0); }));
  text->setDynamicColumns(10.0, 2.0, false);
  for (int bad : {0, 101}) EXPECT_TRUE(raises(eInvalidInput, [&] { text->setColumnCount(bad); }));
  text->setColumnCount(3);
  EXPECT_DOUBLE_EQ(text->width(), 2 * 2.0 + 3 * 10.0);
  text->setWidth(5.0);  // derived from the columns: no change
  EXPECT_DOUBLE_EQ(text->width(), 34.0);
  EXPECT_TRUE(raises(eInvalidInput, [&] { text->setColumnHeight(1, -1.0); }));
  text->setColumnHeight(1, 7.0);
  text->setColumnHeight(9, 7.0);  // beyond the stored heights: nothing
  EXPECT_DOUBLE_EQ(text->columnHeight(1), 7.0);
  EXPECT_TRUE(raises(eInvalidIndex, [&] { text->columnHeight(3); }));
  text->setColumnType(0);  // the overall width stays as the reference width
  EXPECT_DOUBLE_EQ(text->width(), 34.0);

  text->setBackgroundFill(true);
  EXPECT_TRUE(text->useBackgroundColorOn());
  EXPECT_EQ(text->backgroundFillColor().red(), 200);
  OdCmColor red;
  red.setColorIndex(1);
  text->setBackgroundFillColor(red);
  EXPECT_FALSE(text->useBackgroundColorOn());
  for (double good : {1.0, 5.0, -1.1, -2.2, -1.25, -2.5}) text->setBackgroundScaleFactor(good);
  for (double bad : {0.5, 5.5, -1.0, std::numeric_limits<double>::quiet_NaN()})
    EXPECT_TRUE(raises(eInvalidInput, [&] { text->setBackgroundScaleFactor(bad); }));
}

TEST_F(MTextEntity, TransformScalesAndMirrorsReadably) {
  auto placed = [&] {
    OdDbMTextPtr text = OdDbMText::createObject();
    text->setTextHeight(1.0);
    text->setWidth(10.0);
    text->setDefinedHeight(4.0);
    text->setStaticColumns(3.0, 1.0, 2);
    text->setContents(u"abc");
    OdDbBlockTableRecordPtr model =
        OdDbBlockTableRecordPtr(m_db->idOfModelSpaceBlock().openObject(OdDb::kForWrite));
    model->appendOdDbEntity(text.get());
    return text;
  };
  OdDbMTextPtr scaled = placed();
  ASSERT_EQ(scaled->transformBy(OdGeMatrix3d::scaling(2.0, OdGePoint3d(1, 0, 0))), eOk);
  EXPECT_TRUE(scaled->location().isEqualTo(OdGePoint3d(-1, 0, 0)));
  EXPECT_DOUBLE_EQ(scaled->textHeight(), 2.0);
  EXPECT_DOUBLE_EQ(scaled->columnWidth(), 6.0);
  EXPECT_DOUBLE_EQ(scaled->columnGutterWidth(), 1.0);
  EXPECT_DOUBLE_EQ(scaled->definedHeight(), 4.0);

  struct Case {
    bool mirrorText;
    OdGeVector3d mirrorAxis;  // the mirror line through the origin
    int attachment;
    OdGeVector3d direction, normal;
  } cases[] = {
      {false, OdGeVector3d::kYAxis, 3, OdGeVector3d::kXAxis, OdGeVector3d::kZAxis},
      {false, OdGeVector3d::kXAxis, 7, OdGeVector3d::kXAxis, OdGeVector3d::kZAxis},
      {true, OdGeVector3d::kYAxis, 1, -OdGeVector3d::kXAxis, -OdGeVector3d::kZAxis},
      {true, OdGeVector3d::kXAxis, 1, OdGeVector3d::kXAxis, -OdGeVector3d::kZAxis},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attachment);
    OdDbDatabaseImpl::getImpl(m_db.get())->m_header.mirrtext = c.mirrorText;
    OdDbMTextPtr text = placed();
    const OdGePlane mirrorPlane(OdGePoint3d::kOrigin,
                                c.mirrorAxis.crossProduct(OdGeVector3d::kZAxis));
    ASSERT_EQ(text->transformBy(OdGeMatrix3d::mirroring(mirrorPlane)), eOk);
    EXPECT_EQ(text->attachment(), c.attachment);
    EXPECT_TRUE(text->direction().isEqualTo(c.direction));
    EXPECT_TRUE(text->normal().isEqualTo(c.normal));
  }
  OdDbMTextPtr loose = OdDbMText::createObject();
  EXPECT_TRUE(raises(eNoDatabase, [&] { loose->transformBy(OdGeMatrix3d::scaling(2.0)); }));
}

TEST_F(MTextEntity, ExplodesIntoSingleLineTextsAndLines) {
  OdDbMTextPtr text = OdDbMText::createObject();
  text->setLocation(OdGePoint3d(5, 5, 0));
  text->setTextHeight(2.0);
  text->setContents(u"first\\P\\Lsecond\\l 1\\S1/2;");
  text->setShowBorders(true);
  text->setBackgroundFill(true);
  OdDbBlockTableRecordPtr model =
      OdDbBlockTableRecordPtr(m_db->idOfModelSpaceBlock().openObject(OdDb::kForWrite));
  model->appendOdDbEntity(text.get());
  OdRxObjectPtrArray pieces;
  ASSERT_EQ(text->explode(pieces), eOk);
  std::vector<std::string> words;
  int others = 0;
  for (const OdRxObjectPtr& piece : pieces) {
    OdDbTextPtr single = OdDbText::cast(piece.get());
    if (single.isNull()) {
      ++others;
      continue;
    }
    words.push_back(single->fetchTextString().toUtf8());
    EXPECT_GT(single->fetchHeight(), 0.0);
    EXPECT_EQ(single->fetchTextStyle(), m_db->idOfStandardTextStyle());
  }
  ASSERT_GE(words.size(), 3u);
  EXPECT_EQ(words[0], "first");
  EXPECT_EQ(words[1], "%%usecond");
  // The stack bar and the four sides of the frame; no fill.
  EXPECT_EQ(others, 5);
}

TEST_F(MTextEntity, AttachmentMovesWithoutMovingTheBox) {
  OdDbMTextPtr text = OdDbMText::createObject();
  text->setTextHeight(1.0);
  text->setWidth(10.0);
  text->setDefinedHeight(4.0);
  text->setContents(u"abc");
  EXPECT_EQ(text->setAttachmentKeepPosition(0), eInvalidInput);
  ASSERT_EQ(text->setAttachmentKeepPosition(OdDbMText::kMiddleCenter), eOk);
  EXPECT_TRUE(text->location().isEqualTo(OdGePoint3d(5, -2, 0)));
  OdGePoint3d corners[4];
  text->boundingPoints(corners);
  EXPECT_TRUE(corners[0].isEqualTo(OdGePoint3d(0, 0, 0)));
  EXPECT_TRUE(corners[3].isEqualTo(OdGePoint3d(10, -4, 0)));
  ASSERT_EQ(text->setAttachmentKeepPosition(OdDbMText::kTopLeft), eOk);
  EXPECT_TRUE(text->location().isEqualTo(OdGePoint3d(0, 0, 0)));

  // Turned a quarter: the box's corners turn with it.
  text->setRotation(M_PI / 2);
  text->boundingPoints(corners);
  EXPECT_TRUE(corners[1].isEqualTo(OdGePoint3d(0, 10, 0)));
  EXPECT_TRUE(corners[2].isEqualTo(OdGePoint3d(4, 0, 0)));
  OdGePlane plane;
  EXPECT_EQ(text->planeOf(plane), eOk);
}

// A text a program adds without a style takes the drawing's current text style when it is
// first closed, and from the drawing's defaults with TEXTSIZE for a missing height; a text with
// a style of its own keeps it.
TEST_F(MTextEntity, NewTextsTakeTheDrawingsCurrentStyle) {
  OdDbTextStyleTableRecordPtr notes = OdDbTextStyleTableRecord::createObject();
  notes->setName(u"Notes");
  OdDbSymbolTablePtr styles =
      OdDbSymbolTable::cast(m_db->idOfTextStyleTable().openObject(OdDb::kForWrite).get());
  const OdDbObjectId notesId = styles->add(notes.get());
  styles.release();
  notes.release();
  m_db->setTEXTSTYLE(notesId);
  const OdDbObjectId standardId = m_db->idOfStandardTextStyle();
  auto styleAfterClose = [&](const OdDbObjectId& own) {
    OdDbObjectId id;
    {
      OdDbMTextPtr text = OdDbMText::createObject();
      text->setTextStyle(own);
      OdDbBlockTableRecordPtr model =
          OdDbBlockTableRecord::cast(m_db->idOfModelSpaceBlock().openObject(OdDb::kForWrite).get());
      id = model->appendOdDbEntity(text.get());
      EXPECT_EQ(text->textStyle(), own);
    }
    return OdDbMText::cast(id.openObject(OdDb::kForRead).get())->textStyle();
  };
  EXPECT_EQ(styleAfterClose(OdDbObjectId()), notesId);
  EXPECT_EQ(styleAfterClose(standardId), standardId);

  OdDbMTextPtr defaulted = OdDbMText::createObject();
  defaulted->applyDatabaseCurrentProperties(m_db.get());
  EXPECT_EQ(defaulted->textStyle(), notesId);
  EXPECT_DOUBLE_EQ(defaulted->textHeight(), m_db->getTEXTSIZE());
}
