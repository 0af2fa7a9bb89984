// A picture measures a multiline text for its zoom and then draws it: while the picture's extents
// memo lives, the display draws the layout the measuring made instead of measuring every word
// again, and draws exactly what it would have drawn on its own. The zoom itself takes each word's
// box from the layout where that box is the whole run's.
#include <gtest/gtest.h>
#include <set>
#include "MTextWithFontsTest.h"
#include "db/annotation/mtext/OdMTextLayout.h"
#include "db/core/database/OdDbPictureMemo.h"
#include "db/core/database/OdGiContextForDbDatabase.h"
#include "platform/kernel/OdRxDictionary.h"
#include "tests/support/QuietFontServices.h"
#include "tests/support/RecordingGeometry.h"

namespace {

// Every character one unit wide and one tall.
class KxUnitWidthFonts : public KxQuietFontServices {
 public:
  void measureTextBox(OdGiContext&, const OdGiTextStyle&, const OdChar*, OdInt32 length, OdUInt32,
                      OdGePoint3d& minPoint, OdGePoint3d& maxPoint, OdGePoint3d* end) override {
    minPoint.set(0, 0, 0);
    maxPoint.set(length, 1, 0);
    if (end) end->set(length, 0, 0);
  }
};

// Characters one unit wide and the text height tall, blanks without ink; every string measured
// is noted.
class KxInklessBlankFonts : public KxQuietFontServices {
 public:
  std::vector<std::u16string> measured;
  void measureTextBox(OdGiContext&, const OdGiTextStyle& style, const OdChar* text, OdInt32 length,
                      OdUInt32, OdGePoint3d& minPoint, OdGePoint3d& maxPoint,
                      OdGePoint3d* end) override {
    measured.emplace_back(text, std::size_t(length));
    OdInt32 ink = length;
    while (ink > 0 && text[ink - 1] == u' ') --ink;
    minPoint.set(0, 0, 0);
    maxPoint = ink > 0 ? OdGePoint3d(ink, style.textSize(), 0) : OdGePoint3d::kOrigin;
    if (end) end->set(length, 0, 0);
  }
};

// The display's drawing context, counting what it is asked to measure.
class KxCountingContext : public OdStaticRxObject<OdGiContextForDbDatabase> {
 public:
  int measured = 0;
  void textExtentsBox(const OdGiTextStyle& style, const OdChar* text, OdInt32 length,
                      OdUInt32 flags, OdGePoint3d& minPoint, OdGePoint3d& maxPoint,
                      OdGePoint3d* end) override {
    ++measured;
    OdGiContextForDbDatabase::textExtentsBox(style, text, length, flags, minPoint, maxPoint, end);
  }
};

class MTextLaidOutOnceTest : public MTextWithFontsTest<KxUnitWidthFonts, KxCountingContext> {
 protected:
  // What a display draw of `text` draws, and how many measurings it asked of its context.
  std::pair<std::vector<std::string>, int> display(const OdDbMText& text) {
    KxDrawLog log;
    KxRecordingWorldDraw draw(log);
    draw.setContext(&m_context);
    m_context.measured = 0;
    text.drawInWorld(&draw);
    m_textsWithBoxes = draw.geometry().textsWithBoxes;
    return {log.only({"drawText", "drawPolyline"}), m_context.measured};
  }
  // Of the last display: the runs it drew with the box the layout measured them to.
  int m_textsWithBoxes = 0;
};

}  // namespace

TEST_F(MTextLaidOutOnceTest, TheDisplayDrawsTheMeasuredLayoutOnceAndTheSameAsAlone) {
  OdDbMTextPtr text = add(u"alpha beta gamma\\Pdelta {\\Lepsilon}", 2.0);
  text->setWidth(14.0);
  const auto [alone, measuredAlone] = display(*text);
  ASSERT_GT(measuredAlone, 0);
  ASSERT_FALSE(alone.empty());
  const int boxesAlone = m_textsWithBoxes;
  ASSERT_GT(boxesAlone, 0);

  OdDbPictureMemo memo(m_db.get());
  OdGeExtents3d extents;
  ASSERT_EQ(text->geometricExtents(extents), eOk);
  EXPECT_EQ(memo.madeCount(), 1u);
  const auto [reused, measuredReused] = display(*text);
  EXPECT_EQ(reused, alone);
  EXPECT_EQ(measuredReused, 0) << "the words were measured for the zoom already";
  EXPECT_EQ(m_textsWithBoxes, boxesAlone) << "the kept runs keep their boxes for the display";
  EXPECT_EQ(memo.madeCount(), 0u);

  // Taken once: a second display lays the text out itself.
  const auto [again, measuredAgain] = display(*text);
  EXPECT_EQ(again, alone);
  EXPECT_EQ(measuredAgain, measuredAlone);
}

TEST_F(MTextLaidOutOnceTest, ALayoutMeasuredInAnotherDrawingIsNotTaken) {
  OdDbMTextPtr text = add(u"alpha beta", 2.0);
  OdDbPictureMemo memo(m_db.get());
  OdGeExtents3d extents;
  ASSERT_EQ(text->geometricExtents(extents), eOk);
  ASSERT_EQ(memo.madeCount(), 1u);
  const OdDbDatabasePtr other = newDatabase();
  m_context.bindDatabase(other.get(), false);
  EXPECT_GT(display(*text).second, 0);
  m_context.bindDatabase(m_db.get(), false);
}

using MTextWordBoxesTest =
    MTextWithFontsTest<KxInklessBlankFonts, OdStaticRxObject<OdGiContextForDbDatabase>>;

// Runs whose box the layout knows are exactly the whole run's box as the context measures it;
// decorated runs (drawn in another style) and runs with what the fonts might read as a code
// before their blanks are left to be measured.
TEST_F(MTextWordBoxesTest, ARunsKnownBoxIsTheWholeRunsBox) {
  const OdString contents(u"alpha beta  {\\Lgamma delta} 50% off\\Pend");
  OdMTextLayoutParams params;
  params.base.textStyle.edit().setTextSize(2.0);
  params.referenceWidth = 12.0;
  OdMTextLayout layout;
  odLayOutMText(&m_context, contents, params, layout);
  std::set<std::string> known, unknown;
  for (const TextProps& f : layout.placed) {
    const OdString run = f.runText();
    (f.runBoxMeasured ? known : unknown).insert(run.toUtf8().c_str());
    if (!f.runBoxMeasured) continue;
    OdGePoint3d low, high;
    m_context.textExtentsBox(f.textStyle, run.c_str(), run.getLength(), 0, low, high);
    EXPECT_EQ(f.extMin, low) << run.toUtf8();
    EXPECT_EQ(f.extMax, high) << run.toUtf8();
  }
  EXPECT_EQ(known, (std::set<std::string>{"alpha ", "beta  ", "off", "end"}));
  EXPECT_EQ(unknown, (std::set<std::string>{" ", "gamma ", "delta", "50% "}));
}

// The zoom asks the fonts for each word once: the runs with blanks after them are not measured
// again, unless their box is not the word's.
TEST_F(MTextWordBoxesTest, TheZoomMeasuresEachWordOnce) {
  OdDbMTextPtr text = add(u"alpha beta {\\Lgamma} delta", 2.0);
  text->setWidth(100.0);
  m_fonts.measured.clear();
  OdGeExtents3d extents;
  ASSERT_EQ(text->geometricExtents(extents), eOk);
  std::multiset<std::u16string> measured(m_fonts.measured.begin(), m_fonts.measured.end());
  EXPECT_EQ(measured,
            (std::multiset<std::u16string>{u"alpha", u" ", u"beta", u"gamma", u"delta", u"gamma"}))
      << "the underlined word again, in the style it is drawn with";
}
