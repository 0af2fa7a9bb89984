// The zoom's multiline texts laid out ahead on other threads: what the zoom measures and what the
// display then draws are exactly what they are without those threads, fonts load only on the
// zoom's thread and in the order the zoom meets the texts, and the texts the threads may not lay
// out (a font code, a background) are laid out by the zoom.
#include <gtest/gtest.h>
#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include "MTextWithFontsTest.h"
#include "db/annotation/text/OdDbTextStyleTableRecord.h"
#include "db/annotation/mtext/OdMTextLayoutsAhead.h"
#include "db/core/database/OdDbPictureMemo.h"
#include "db/core/database/OdGiContextForDbDatabase.h"
#include "db/core/xdata/OdResBuf.h"
#include "db/symboltables/OdDbSymbolTable.h"
#include "gi/linetypers/OdGiTextExtentsCache.h"
#include "platform/kernel/OdRxDictionary.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "tests/support/QuietFontServices.h"
#include "tests/support/RecordingGeometry.h"

namespace {

// Every character one unit wide and the text height tall. A style is given a font of its own by
// each load, and a style measured without its font loads it first, as the text services do;
// every load is noted with the thread that asked.
class KxLoadNotingFonts : public KxQuietFontServices {
 public:
  void loadStyleFonts(OdGiTextStyle& style, OdRxObject*) override {
    {
      std::lock_guard<std::mutex> hold(lock);
      loads.push_back(style.fontFileName().toUtf8().c_str());
      loadThreads.push_back(std::this_thread::get_id());
    }
    style.setFont(font);
  }
  void measureTextBox(OdGiContext& context, const OdGiTextStyle& style, const OdChar* text,
                      OdInt32 length, OdUInt32, OdGePoint3d& minPoint, OdGePoint3d& maxPoint,
                      OdGePoint3d* end) override {
    if (!style.isLoaded() || style.font().isNull()) {
      OdGiTextStyle loaded = style;
      loadStyleFonts(loaded, context.database());
    }
    OdInt32 ink = length;
    while (ink > 0 && text[ink - 1] == u' ') --ink;
    minPoint.set(0, 0, 0);
    maxPoint =
        ink > 0 ? OdGePoint3d(ink * style.xScale(), style.textSize(), 0) : OdGePoint3d::kOrigin;
    if (end) end->set(length * style.xScale(), 0, 0);
  }
  // The names first loaded, in order, and whether every load was asked on `thread`.
  std::vector<std::string> firstLoads() {
    std::lock_guard<std::mutex> hold(lock);
    std::vector<std::string> first;
    for (const std::string& name : loads)
      if (std::find(first.begin(), first.end(), name) == first.end()) first.push_back(name);
    return first;
  }
  bool loadedOnlyOn(std::thread::id thread) {
    std::lock_guard<std::mutex> hold(lock);
    return std::all_of(loadThreads.begin(), loadThreads.end(),
                       [&](std::thread::id id) { return id == thread; });
  }
  void forget() {
    std::lock_guard<std::mutex> hold(lock);
    loads.clear();
    loadThreads.clear();
  }

 private:
  std::mutex lock;
  std::vector<std::string> loads;
  std::vector<std::thread::id> loadThreads;
  OdRxObjectPtr font = OdRxObjectPtr(OdResBuf::newRb(1, OdString(u"font")).get());
};

class MTextLayoutsAheadTest
    : public MTextWithFontsTest<KxLoadNotingFonts, OdStaticRxObject<OdGiContextForDbDatabase>> {
 protected:
  OdDbObjectId addStyle(const OdChar* name, const OdChar* font) {
    OdDbTextStyleTableRecordPtr style = OdDbTextStyleTableRecord::createObject();
    style->setName(name);
    style->setFileName(font);
    OdDbSymbolTablePtr styles =
        OdDbSymbolTable::cast(m_db->idOfTextStyleTable().openObject(OdDb::kForWrite).get());
    return styles->add(style.get());
  }

  // Notes of two styles and two heights, wrapped or not, with stacks, colours and decorations;
  // a font code in every seventh and a background fill in every eleventh.
  void addNotes(int count) {
    const OdDbObjectId plain = addStyle(u"Plain", u"plainfont");
    const OdDbObjectId wide = addStyle(u"Wide", u"widefont");
    for (int i = 0; i < count; ++i) {
      std::u16string contents = u"Note " + std::u16string(1, char16_t(u'0' + i % 10)) +
                                u": the quick brown fox jumps\\Pover the {\\C1;lazy} dog";
      if (i % 3 == 0) contents += u" 1\\S1/2; {\\Lunder} lined";
      if (i % 7 == 3) contents += u" {\\Fother;in another font}";
      OdDbMTextPtr text = add(OdString(contents.c_str()), i % 5 == 0 ? 3.0 : 2.0);
      text->setTextStyle(i % 4 == 1 ? wide : plain);
      if (i % 2 == 0) text->setWidth(40.0);
      text->setLocation(OdGePoint3d(60.0 * (i % 10), -12.0 * (i / 10), 0.0));
      if (i % 11 == 5) text->setBackgroundFill(true);
      m_texts.push_back(text->selfId());
    }
  }

  static OdDbMTextPtr opened(const OdDbObjectId& id) {
    return OdDbMText::cast(id.openObject().get());
  }

  // Each text's box as the zoom measures it, in order.
  std::vector<OdGeExtents3d> measureAll() {
    std::vector<OdGeExtents3d> boxes;
    for (const OdDbObjectId& id : m_texts) {
      OdGeExtents3d box;
      EXPECT_EQ(opened(id)->geometricExtents(box), eOk);
      boxes.push_back(box);
    }
    return boxes;
  }

  // What the display draws of each text.
  std::vector<std::vector<std::string>> displayAll() {
    std::vector<std::vector<std::string>> drawn;
    for (const OdDbObjectId& id : m_texts) {
      KxDrawLog log;
      KxRecordingWorldDraw draw(log);
      draw.setContext(&m_context);
      opened(id)->drawInWorld(&draw);
      drawn.push_back(log.only({"drawText", "drawPolyline", "drawPolygon"}));
    }
    return drawn;
  }

  // What the zoom measures and the display draws of each text without threads, in one conversion.
  void measureAndDisplayAlone(std::vector<OdGeExtents3d>& boxes,
                              std::vector<std::vector<std::string>>& drawn) {
    OdDbPictureMemo memo(m_db.get());
    boxes = measureAll();
    drawn = displayAll();
  }

  // Waits (a while at most) until the threads laid out `count` texts.
  static void waitForLayouts(const OdMTextLayoutsAhead& ahead, std::size_t count) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (ahead.laidOutAhead() < count && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  // The zoom lays the first two notes out itself (the first of each style: the walk then sends
  // the others of its style ahead), waits until `count` texts are laid out ahead, then measures
  // every note.
  std::vector<OdGeExtents3d> measureAllOnceLaidOutAhead(const OdMTextLayoutsAhead& ahead,
                                                        std::size_t count) {
    OdGeExtents3d box;
    EXPECT_EQ(opened(m_texts[0])->geometricExtents(box), eOk);
    EXPECT_EQ(opened(m_texts[1])->geometricExtents(box), eOk);
    waitForLayouts(ahead, count);
    return measureAll();
  }

  std::vector<OdDbObjectId> m_texts;
};

}  // namespace

TEST_F(MTextLayoutsAheadTest, TheZoomAndTheDisplayGetWhatTheyGetWithoutThreads) {
  addNotes(60);
  std::vector<OdGeExtents3d> alone;
  std::vector<std::vector<std::string>> drawnAlone;
  std::vector<std::string> loadsAlone;
  {
    // Each phase as a conversion starts, without the boxes measured before, which would spare
    // the fonts' loads.
    odForgetTextExtents();
    OdDbPictureMemo memo(m_db.get());
    alone = measureAll();
    drawnAlone = displayAll();
    loadsAlone = m_fonts.firstLoads();
  }
  ASSERT_EQ(loadsAlone, (std::vector<std::string>{"plainfont", "widefont", "other"}));
  m_fonts.forget();
  odForgetTextExtents();

  OdDbPictureMemo memo(m_db.get());
  std::vector<OdGeExtents3d> ahead;
  {
    // Fewer notes than start the threads by default: these start with the first one queued.
    OdMTextLayoutsAhead threads(m_db.get(), 3, 1);
    // 60 notes: 5 with a background fill, 9 with a font code (one of them with both), the two
    // the zoom lays out first: 45 to lay out ahead.
    ahead = measureAllOnceLaidOutAhead(threads, 45);
    EXPECT_EQ(threads.laidOutAhead(), 45u);
    EXPECT_EQ(threads.takenCount(), 45u);
  }
  EXPECT_EQ(ahead, alone);
  EXPECT_EQ(displayAll(), drawnAlone);
  EXPECT_EQ(m_fonts.firstLoads(), loadsAlone);
  EXPECT_TRUE(m_fonts.loadedOnlyOn(std::this_thread::get_id()))
      << "fonts load on the zoom's thread alone";
}

// The zoom may come to a text before any thread has begun it, or while one lays it out: either
// way it gets the same. Without threads nothing goes ahead.
TEST_F(MTextLayoutsAheadTest, TextsTheThreadsHaveNotFinishedAreTheSame) {
  addNotes(200);
  std::vector<OdGeExtents3d> alone;
  {
    OdDbPictureMemo memo(m_db.get());
    alone = measureAll();
  }
  for (unsigned threads : {0u, 1u, 4u}) {
    OdDbPictureMemo memo(m_db.get());
    OdMTextLayoutsAhead ahead(m_db.get(), threads);
    EXPECT_EQ(measureAll(), alone) << threads << " threads";
    if (threads == 0) {
      EXPECT_EQ(ahead.takenCount(), 0u);
    }
  }
}

// The threads start only once enough texts are queued for them: before that the zoom lays out
// every text itself, and nothing is taken from them.
TEST_F(MTextLayoutsAheadTest, ThreadsStartOnceEnoughTextsAreQueued) {
  addNotes(200);
  std::vector<OdGeExtents3d> alone;
  {
    OdDbPictureMemo memo(m_db.get());
    alone = measureAll();
  }
  {
    OdDbPictureMemo memo(m_db.get());
    OdMTextLayoutsAhead ahead(m_db.get(), 3, 1000);
    EXPECT_EQ(measureAll(), alone);
    EXPECT_EQ(ahead.laidOutAhead(), 0u);
    EXPECT_EQ(ahead.takenCount(), 0u);
  }
  OdDbPictureMemo memo(m_db.get());
  OdMTextLayoutsAhead ahead(m_db.get(), 3);
  EXPECT_EQ(measureAllOnceLaidOutAhead(ahead, 1), alone);
  EXPECT_GE(ahead.laidOutAhead(), 1u);
}

// Many more texts than the walk holds at once: the candidates of texts the zoom has taken, or that
// a thread passed over (a font code), are filled again for texts walked over later, and nothing of
// the text they served before shows in what the zoom and the display get.
TEST_F(MTextLayoutsAheadTest, TextsBeyondTheLeadAreTheSame) {
  addNotes(1500);
  std::vector<OdGeExtents3d> alone;
  std::vector<std::vector<std::string>> drawnAlone;
  measureAndDisplayAlone(alone, drawnAlone);
  OdDbPictureMemo memo(m_db.get());
  std::vector<OdGeExtents3d> ahead;
  {
    OdMTextLayoutsAhead threads(m_db.get(), 2);
    // Some laid out before the zoom goes on, so that some are taken whatever the machine's load.
    ahead = measureAllOnceLaidOutAhead(threads, 45);
    EXPECT_GE(threads.takenCount(), 45u);
  }
  EXPECT_EQ(ahead, alone);
  EXPECT_EQ(displayAll(), drawnAlone);
}

// The zoom done, the threads are told to stop while some still lay texts out and others wait
// for more: what is measured and drawn while they end is what it is without threads, no layout
// is taken any more, and the end of the layouts waits for every thread, idle or not.
TEST_F(MTextLayoutsAheadTest, FinishedLayoutsServeNothingWhileTheirThreadsEnd) {
  addNotes(1500);
  std::vector<OdGeExtents3d> alone;
  std::vector<std::vector<std::string>> drawnAlone;
  measureAndDisplayAlone(alone, drawnAlone);
  for (bool waited : {false, true}) {
    SCOPED_TRACE(waited ? "finished once 45 were laid out" : "finished at once");
    OdDbPictureMemo memo(m_db.get());
    OdMTextLayoutsAhead threads(m_db.get(), 3);
    OdGeExtents3d box;
    EXPECT_EQ(opened(m_texts[0])->geometricExtents(box), eOk);
    EXPECT_EQ(opened(m_texts[1])->geometricExtents(box), eOk);
    if (waited) waitForLayouts(threads, 45);
    threads.finish();
    threads.finish();
    const std::size_t taken = threads.takenCount();
    EXPECT_EQ(measureAll(), alone);
    EXPECT_EQ(displayAll(), drawnAlone);
    EXPECT_EQ(threads.takenCount(), taken);
  }
}
