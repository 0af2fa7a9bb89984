// A picture measures a multiline text for its zoom and then draws it: while the picture's extents
// memo lives, the display draws the layout the measuring made instead of measuring every word
// again, and draws exactly what it would have drawn on its own.
#include <gtest/gtest.h>
#include "MTextDbTest.h"
#include "db/core/OdDbEntityExtentsMemo.h"
#include "db/core/OdGiContextForDbDatabase.h"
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

class MTextLaidOutOnceTest : public MTextDbTest {
 protected:
  void SetUp() override {
    MTextDbTest::SetUp();
    odrxPutService(OdString(u"OdDbFontServices"), &m_fonts);
    m_context.bindDatabase(m_db.get(), false);
  }
  void TearDown() override {
    odrxRemoveService(OdString(u"OdDbFontServices"));
    MTextDbTest::TearDown();
  }
  // What a display draw of `text` draws, and how many measurings it asked of its context.
  std::pair<std::vector<std::string>, int> display(const OdDbMText& text) {
    KxDrawLog log;
    KxRecordingWorldDraw draw(log);
    draw.setContext(&m_context);
    m_context.measured = 0;
    text.drawInWorld(&draw);
    return {log.only({"drawText", "drawPolyline"}), m_context.measured};
  }

  OdStaticRxObject<KxUnitWidthFonts> m_fonts;
  KxCountingContext m_context;
};

}  // namespace

TEST_F(MTextLaidOutOnceTest, TheDisplayDrawsTheMeasuredLayoutOnceAndTheSameAsAlone) {
  OdDbMTextPtr text = add(u"alpha beta gamma\\Pdelta {\\Lepsilon}", 2.0);
  text->setWidth(14.0);
  const auto [alone, measuredAlone] = display(*text);
  ASSERT_GT(measuredAlone, 0);
  ASSERT_FALSE(alone.empty());

  OdDbEntityExtentsMemo memo(m_db.get());
  OdGeExtents3d extents;
  ASSERT_EQ(text->geometricExtents(extents), eOk);
  EXPECT_EQ(memo.madeCount(), 1u);
  const auto [reused, measuredReused] = display(*text);
  EXPECT_EQ(reused, alone);
  EXPECT_EQ(measuredReused, 0) << "the words were measured for the zoom already";
  EXPECT_EQ(memo.madeCount(), 0u);

  // Taken once: a second display lays the text out itself.
  const auto [again, measuredAgain] = display(*text);
  EXPECT_EQ(again, alone);
  EXPECT_EQ(measuredAgain, measuredAlone);
}

TEST_F(MTextLaidOutOnceTest, ALayoutMeasuredInAnotherDrawingIsNotTaken) {
  OdDbMTextPtr text = add(u"alpha beta", 2.0);
  OdDbEntityExtentsMemo memo(m_db.get());
  OdGeExtents3d extents;
  ASSERT_EQ(text->geometricExtents(extents), eOk);
  ASSERT_EQ(memo.madeCount(), 1u);
  const OdDbDatabasePtr other = newDatabase();
  m_context.bindDatabase(other.get(), false);
  EXPECT_GT(display(*text).second, 0);
  m_context.bindDatabase(m_db.get(), false);
}
