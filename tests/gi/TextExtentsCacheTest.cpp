#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>
#include "gi/OdGiConversion.h"
#include "gi/OdGiDefaultContext.h"
#include "gi/OdGiTextServices.h"
#include "gi/linetypers/OdGiTextExtentsCache.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxDictionary.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdThreadsCounter.h"

namespace {

OdGiTextStyle plainStyle() {
  OdGiTextStyle style;
  style.assignFontFileName(OdString(u"txt.shx"));
  style.setTextSize(2.5);
  return style;
}

TextExtents extentsOf(double x) {
  TextExtents extents;
  extents.maxPoint.set(x, 1.0, 0.0);
  extents.endPosition.set(x, 0.0, 0.0);
  return extents;
}

// Every test starts from empty caches and one thread.
class TextExtentsCacheTest : public ::testing::Test {
 protected:
  void SetUp() override { odReleaseTextExtentsCaches(); }
  void TearDown() override { odReleaseTextExtentsCaches(); }
};

// A change of the style, and whether the text keeps the box it had before the change.
struct StyleChange {
  const char* what;
  std::function<void(OdGiTextStyle&)> change;
  bool sameEntry;
};
std::vector<StyleChange> styleChanges() {
  return {
      {"nothing", [](OdGiTextStyle&) {}, true},
      {"strike-through", [](OdGiTextStyle& s) { s.markStrikeThrough(true); }, true},
      {"text size", [](OdGiTextStyle& s) { s.setTextSize(3.0); }, false},
      {"width factor", [](OdGiTextStyle& s) { s.assignXScale(0.8); }, false},
      {"oblique angle", [](OdGiTextStyle& s) { s.assignObliqueAngle(0.2); }, false},
      {"tracking", [](OdGiTextStyle& s) { s.assignTrackingPercent(1.5); }, false},
      {"big font", [](OdGiTextStyle& s) { s.assignBigFontFileName(OdString(u"big.shx")); }, false},
      {"style name", [](OdGiTextStyle& s) { s.setStyleName(OdString(u"Other")); }, false},
      {"vertical", [](OdGiTextStyle& s) { s.markVertical(true); }, false},
      {"code page", [](OdGiTextStyle& s) { s.setCodePage(1252); }, false},
      {"fixed pitch", [](OdGiTextStyle& s) { s.assignFixedPitch(0.5, false); }, false},
      {"typeface attributes",
       [](OdGiTextStyle& s) { s.assignTypeface(OdString(u"Arial"), true, false, 0, 0); }, false},
  };
}

TEST_F(TextExtentsCacheTest, KeyTellsApartEveryStylePropertyThatChangesTheBox) {
  const OdGiTextStyle base = plainStyle();
  const TextExtentsKey baseKey(base, u"ABC", -1, 0);
  for (const StyleChange& c : styleChanges()) {
    OdGiTextStyle style = base;
    c.change(style);
    const TextExtentsKey key(style, u"ABC", -1, 0);
    EXPECT_EQ(key == baseKey, c.sameEntry) << c.what;
  }
  EXPECT_FALSE(TextExtentsKey(base, u"ABC", -1, 4) == baseKey) << "raw flag";
  EXPECT_FALSE(TextExtentsKey(base, u"abc", -1, 0) == baseKey) << "case of the text";
  // An explicit shorter length keys only the first units; the key owns them.
  OdChar buffer[] = u"ABCDEF";
  const TextExtentsKey prefix(base, buffer, 3, 0);
  buffer[1] = u'x';
  EXPECT_TRUE(prefix == baseKey);
  EXPECT_EQ(prefix.hash(), baseKey.hash());
}

// The thread's latest answers are looked up without a key: they must tell styles, flags, drawings,
// services and texts apart as the key does, and be forgotten with the cache.
TEST_F(TextExtentsCacheTest, RecentAnswersAreGivenOnlyForTheVeryKeyTheyWereMeasuredUnder) {
  const OdGiTextStyle base = plainStyle();
  int drawing = 0, services = 0, otherServices = 0;
  odKeepRecentTextExtents(base, u"ABC", -1, 0, &drawing, &services, extentsOf(5.0));
  const TextExtents* kept = odRecentTextExtents(base, u"ABC", -1, 0, &drawing, &services);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->maxPoint.x, 5.0);
  auto found = [&](const OdGiTextStyle& style, const OdChar* text, OdInt32 length, OdUInt32 flags,
                   const void* at, const void* by) {
    return odRecentTextExtents(style, text, length, flags, at, by) != nullptr;
  };
  for (const StyleChange& c : styleChanges()) {
    OdGiTextStyle style = base;
    c.change(style);
    EXPECT_EQ(found(style, u"ABC", -1, 0, &drawing, &services), c.sameEntry) << c.what;
  }
  OdGiTextStyle copied = base;  // a copy shares the names' storage: the same style
  EXPECT_TRUE(found(copied, u"ABC", -1, 0, &drawing, &services));
  // A style found once and then changed in place (one object, the words of one formatting) is
  // compared anew, not taken for the style it was.
  for (const StyleChange& c : styleChanges()) {
    OdGiTextStyle style = base;
    ASSERT_TRUE(found(style, u"ABC", -1, 0, &drawing, &services)) << c.what;
    c.change(style);
    EXPECT_EQ(found(style, u"ABC", -1, 0, &drawing, &services), c.sameEntry) << c.what;
  }
  EXPECT_FALSE(found(base, u"ABC", -1, 4, &drawing, &services)) << "flags";
  EXPECT_FALSE(found(base, u"ABC", -1, 0, &services, &services)) << "drawing";
  EXPECT_FALSE(found(base, u"ABC", -1, 0, &drawing, &otherServices));
  EXPECT_FALSE(found(base, u"ABD", -1, 0, &drawing, &services));
  EXPECT_FALSE(found(base, u"AB", -1, 0, &drawing, &services));
  EXPECT_TRUE(found(base, u"ABCD", 3, 0, &drawing, &services)) << "a prefix";

  // Texts too long to keep there (beyond 24 units) go to the cache alone.
  for (const std::size_t units : {std::size_t(24), std::size_t(25), std::size_t(100)}) {
    const std::u16string text(units, u'a');
    odKeepRecentTextExtents(base, text.c_str(), -1, 0, &drawing, &services, extentsOf(1.0));
    EXPECT_EQ(found(base, text.c_str(), -1, 0, &drawing, &services), units <= 24) << units;
    EXPECT_EQ(found(base, text.c_str(), 40, 0, &drawing, &services), units <= 24) << units;
  }

  odForgetTextExtents();
  EXPECT_FALSE(found(base, u"ABC", -1, 0, &drawing, &services));
}

TEST_F(TextExtentsCacheTest, StoredEntriesOutliveTheCallersTextAndTheLeastRecentIsEvicted) {
  const OdGiTextStyle style = plainStyle();
  auto keyOf = [&](int i) {
    const OdString text(std::to_string(i).c_str());
    return TextExtentsKey(style, text.c_str(), text.getLength(), 0);  // the key keeps a copy
  };
  {
    std::u16string text = u"kept";
    odStoreTextExtents(TextExtentsKey(style, text.c_str(), -1, 0), extentsOf(7.0));
    text = u"gone";
  }
  TextExtents found;
  ASSERT_TRUE(odLookupTextExtents(TextExtentsKey(style, u"kept", -1, 0), found));
  EXPECT_EQ(found.maxPoint.x, 7.0);
  EXPECT_EQ(found.endPosition.x, 7.0);

  for (int i = 0; i < 1998; ++i) odStoreTextExtents(keyOf(i), extentsOf(i));       // 1999 held
  ASSERT_TRUE(odLookupTextExtents(TextExtentsKey(style, u"kept", -1, 0), found));  // now recent
  odStoreTextExtents(keyOf(5000), extentsOf(0.0));                                 // 2000: full
  odStoreTextExtents(keyOf(5001), extentsOf(0.0));  // 2001: evicts "0", not "kept"
  EXPECT_TRUE(odLookupTextExtents(TextExtentsKey(style, u"kept", -1, 0), found));
  EXPECT_FALSE(odLookupTextExtents(keyOf(0), found));
  EXPECT_TRUE(odLookupTextExtents(keyOf(1), found));
  EXPECT_EQ(found.maxPoint.x, 1.0);

  // Texts too long to keep are measured every time instead of holding memory.
  const std::u16string longText(TextExtentsKey::kLongestCachedText + 1, u'a');
  const TextExtentsKey longKey(style, longText.c_str(), -1, 0);
  odStoreTextExtents(longKey, extentsOf(1.0));
  EXPECT_FALSE(odLookupTextExtents(longKey, found));
}

// A full cache hands its least recent entry to the new key: the entry must then answer for the
// new text and style only, whatever it held before (a longer text, other names).
TEST_F(TextExtentsCacheTest, AFullCacheGivesItsOldestEntryWhollyToTheNewKey) {
  OdGiTextStyle first = plainStyle();
  first.setStyleName(OdString(u"First"));
  OdGiTextStyle second = plainStyle();
  second.assignBigFontFileName(OdString(u"big.shx"));
  auto textOf = [](int i) {
    return std::u16string(40, u'a') + std::u16string(1, char16_t(0x100 + i));
  };
  for (int i = 0; i < 2000; ++i)
    odStoreTextExtents(TextExtentsKey(first, textOf(i).c_str(), -1, 0), extentsOf(i));
  // Each store now takes the least recent entry.
  for (int i = 0; i < 3; ++i)
    odStoreTextExtents(TextExtentsKey::borrowing(second, u"ab", -1, 0, nullptr, nullptr),
                       extentsOf(100.0 + i));
  odStoreTextExtents(TextExtentsKey(second, u"a", -1, 0), extentsOf(200.0));
  TextExtents found;
  ASSERT_TRUE(odLookupTextExtents(TextExtentsKey(second, u"ab", -1, 0), found));
  EXPECT_EQ(found.maxPoint.x, 100.0) << "a key kept once keeps its first entry";
  ASSERT_TRUE(odLookupTextExtents(TextExtentsKey(second, u"a", -1, 0), found));
  EXPECT_EQ(found.maxPoint.x, 200.0);
  EXPECT_FALSE(odLookupTextExtents(TextExtentsKey(first, textOf(0).c_str(), -1, 0), found));
  EXPECT_FALSE(odLookupTextExtents(TextExtentsKey(first, textOf(1).c_str(), -1, 0), found));
  EXPECT_FALSE(odLookupTextExtents(TextExtentsKey(first, u"ab", -1, 0), found)) << "old names";
  ASSERT_TRUE(odLookupTextExtents(TextExtentsKey(first, textOf(2).c_str(), -1, 0), found));
  EXPECT_EQ(found.maxPoint.x, 2.0);
}

// Thousands of texts through a full cache, now and then an old one looked up again: the cache
// must hold exactly the most recently used, each with its own extents (a slot moved wrongly when
// an entry is forgotten would lose a neighbour or answer with another's).
TEST_F(TextExtentsCacheTest, EntriesStayFoundWhileManyOthersComeAndGo) {
  const OdGiTextStyle style = plainStyle();
  auto keyOf = [&](int i) {
    std::u16string text = u"w" + std::u16string(std::size_t(i % 7), u'x');
    for (const char digit : std::to_string(i)) text += char16_t(digit);
    return TextExtentsKey(style, text.c_str(), OdInt32(text.size()), 0);  // keeps a copy
  };
  constexpr int kStored = 9000;
  constexpr std::size_t kHeld = 2000;
  std::list<int> recent;  // most recent first: what the cache must hold
  auto use = [&](int i) {
    recent.remove(i);
    recent.push_front(i);
    if (recent.size() > kHeld) recent.pop_back();
  };
  std::vector<int> wrong;
  for (int i = 0; i < kStored; ++i) {
    odStoreTextExtents(keyOf(i), extentsOf(i));
    use(i);
    TextExtents found;
    if (i % 100 == 99 && i >= 1600) {
      const int old = i - 1500 - i / 100 % 7;
      const bool held = std::find(recent.begin(), recent.end(), old) != recent.end();
      if (odLookupTextExtents(keyOf(old), found) != held) wrong.push_back(old);
      if (held) use(old);
    }
  }
  for (int i = 0; i < kStored; ++i) {
    TextExtents found;
    const bool held = std::find(recent.begin(), recent.end(), i) != recent.end();
    if (odLookupTextExtents(keyOf(i), found) != held || (held && found.maxPoint.x != i))
      wrong.push_back(i);
  }
  EXPECT_TRUE(wrong.empty()) << wrong.size() << " wrong, the first " << wrong.front();
}

// A key that owns a short text holds it inside itself: a moved key (as a cache's array moves its
// entries when it grows) must point at its own characters and names, not at the key it left.
TEST_F(TextExtentsCacheTest, MovedKeysKeepTheirOwnTextAndNames) {
  OdGiTextStyle style = plainStyle();
  style.setStyleName(OdString(u"Notes"));
  const std::u16string longText(100, u'x');
  std::vector<TextExtentsKey> keys;
  for (const std::u16string& text : {std::u16string(u"ab"), std::u16string(), longText})
    for (int i = 0; i < 20; ++i)
      keys.push_back(TextExtentsKey(style, text.c_str(), OdInt32(text.size()), 0));
  const OdChar borrowedText[] = u"lent";
  keys.push_back(TextExtentsKey::borrowing(style, borrowedText, -1, 0, nullptr, nullptr));
  std::vector<TextExtentsKey> moved;
  for (TextExtentsKey& key : keys) moved.push_back(std::move(key));
  keys.clear();
  style.setStyleName(OdString(u"Changed"));
  OdGiTextStyle same = plainStyle();
  same.setStyleName(OdString(u"Notes"));
  for (std::size_t i = 0; i + 1 < moved.size(); ++i) {
    const std::u16string text = i < 20 ? u"ab" : i < 40 ? u"" : longText;
    EXPECT_TRUE(moved[i] == TextExtentsKey(same, text.c_str(), -1, 0)) << i;
  }
  EXPECT_EQ(moved.back().text(), borrowedText) << "a borrowing key still points at the caller's";
}

// A lookup key only points at the caller's style; the kept entry must own the names, and copies
// of a borrowing key must not point into the key they were copied from.
TEST_F(TextExtentsCacheTest, EntriesStoredThroughABorrowingKeyOutliveTheCallersStyle) {
  {
    auto style = std::make_unique<OdGiTextStyle>(plainStyle());
    style->setStyleName(OdString(u"Notes"));
    style->assignBigFontFileName(OdString(u"big.shx"));
    const OdChar text[] = u"kept";
    const TextExtentsKey borrowed =
        TextExtentsKey::borrowing(*style, text, -1, 0, nullptr, nullptr);
    const TextExtentsKey copy = borrowed;
    EXPECT_TRUE(copy == borrowed);
    odStoreTextExtents(borrowed, extentsOf(3.0));
    style->assignFontFileName(OdString(u"other.shx"));
    style->setStyleName(OdString(u"Changed"));
    style.reset();
  }
  OdGiTextStyle again = plainStyle();
  again.setStyleName(OdString(u"Notes"));
  again.assignBigFontFileName(OdString(u"big.shx"));
  TextExtents found;
  ASSERT_TRUE(odLookupTextExtents(
      TextExtentsKey::borrowing(again, u"kept", -1, 0, nullptr, nullptr), found));
  EXPECT_EQ(found.maxPoint.x, 3.0);
  again.setStyleName(OdString(u"Changed"));
  EXPECT_FALSE(odLookupTextExtents(
      TextExtentsKey::borrowing(again, u"kept", -1, 0, nullptr, nullptr), found));
}

TEST_F(TextExtentsCacheTest, RegisteredThreadsKeepPrivateCachesThatOutliveTheirGroup) {
  const OdGiTextStyle style = plainStyle();
  const TextExtentsKey key(style, u"T", -1, 0);
  odThreadsCounter().increase(2);  // no attributes: the Gi module's reactor stays out of it
  unsigned firstId = 0;
  TextExtents found;
  std::thread([&] {
    firstId = odTextCacheThreadId();
    odRegisterTextCacheThreads(1, &firstId);
    odStoreTextExtents(key, extentsOf(3.0));
    EXPECT_TRUE(odLookupTextExtents(key, found));
  }).join();
  std::thread([&] {
    const unsigned id = odTextCacheThreadId();
    odRegisterTextCacheThreads(1, &id);
    EXPECT_FALSE(odLookupTextExtents(key, found)) << "another thread's entry";
    odUnregisterTextCacheThreads(1, &id);
  }).join();
  // This thread is not registered: it uses the shared cache.
  EXPECT_FALSE(odLookupTextExtents(key, found));
  odStoreTextExtents(key, extentsOf(9.0));
  ASSERT_TRUE(odLookupTextExtents(key, found));
  EXPECT_EQ(found.maxPoint.x, 9.0);

  // The first thread's cache goes back to the spares with its entries; the next thread takes it.
  odUnregisterTextCacheThreads(1, &firstId);
  std::thread([&] {
    const unsigned id = odTextCacheThreadId();
    odRegisterTextCacheThreads(1, &id);
    TextExtents reused;
    EXPECT_TRUE(odLookupTextExtents(key, reused));
    EXPECT_EQ(reused.maxPoint.x, 3.0);
    odUnregisterTextCacheThreads(1, &id);
  }).join();
  odThreadsCounter().decrease(2);
}

// A conversion starts by forgetting what its thread measured for earlier drawings.
TEST_F(TextExtentsCacheTest, ForgettingEmptiesTheCacheServingTheThread) {
  const OdGiTextStyle style = plainStyle();
  const TextExtentsKey key(style, u"T", -1, 0);
  const TextExtentsKey other(style, u"U", -1, 0);
  TextExtents found;
  odStoreTextExtents(key, extentsOf(1.0));
  odStoreTextExtents(other, extentsOf(2.0));
  odForgetTextExtents();
  EXPECT_FALSE(odLookupTextExtents(key, found));
  EXPECT_FALSE(odLookupTextExtents(other, found));
  odStoreTextExtents(key, extentsOf(3.0));
  ASSERT_TRUE(odLookupTextExtents(key, found));
  EXPECT_EQ(found.maxPoint.x, 3.0);
}

// A conversion forgets at its start; one inside another (a drawing converted for the outer
// one's picture) keeps what the outer one measured.
TEST_F(TextExtentsCacheTest, AConversionStartsWithTheThreadsTextBoxesForgotten) {
  const OdGiTextStyle style = plainStyle();
  const TextExtentsKey key(style, u"T", -1, 0);
  TextExtents found;
  odStoreTextExtents(key, extentsOf(1.0));
  const OdGiConversion outer;
  EXPECT_FALSE(odLookupTextExtents(key, found));
  odStoreTextExtents(key, extentsOf(2.0));
  {
    const OdGiConversion inner;
    EXPECT_TRUE(odLookupTextExtents(key, found));
    EXPECT_NE(inner.serial(), outer.serial());
  }
}

// A batch may convert on threads the kernel's counter never hears of: the unlocked cache stays
// with the thread that used it first, and the others share the locked one.
TEST_F(TextExtentsCacheTest, UncountedThreadsDoNotShareTheFirstThreadsUnlockedCache) {
  const OdGiTextStyle style = plainStyle();
  const TextExtentsKey key(style, u"T", -1, 0);
  TextExtents found;
  odStoreTextExtents(key, extentsOf(3.0));  // this thread takes the unlocked cache
  std::thread([&] {
    EXPECT_FALSE(odLookupTextExtents(key, found)) << "the first thread's entry";
    odStoreTextExtents(key, extentsOf(5.0));
    ASSERT_TRUE(odLookupTextExtents(key, found));
    EXPECT_EQ(found.maxPoint.x, 5.0);
  }).join();
  ASSERT_TRUE(odLookupTextExtents(key, found));
  EXPECT_EQ(found.maxPoint.x, 3.0);
}

// A thread helping a conversion for a while measures into a cache of its own: it sees none of the
// unlocked cache's entries, nor does anyone see its entries, recent answers included, once it ends.
TEST_F(TextExtentsCacheTest, AnOwnCacheKeepsItsThreadsAnswersApartAndForgetsThem) {
  const OdGiTextStyle style = plainStyle();
  const TextExtentsKey key(style, u"T", -1, 0);
  const TextExtentsKey other(style, u"U", -1, 0);
  TextExtents found;
  odStoreTextExtents(key, extentsOf(3.0));  // this thread takes the unlocked cache
  std::thread([&] {
    {
      const OdGiOwnTextExtentsCache own;
      EXPECT_FALSE(odLookupTextExtents(key, found)) << "the first thread's entry";
      odStoreTextExtents(other, extentsOf(4.0));
      odKeepRecentTextExtents(style, u"U", -1, 0, nullptr, nullptr, extentsOf(4.0));
      ASSERT_TRUE(odLookupTextExtents(other, found));
      EXPECT_EQ(found.maxPoint.x, 4.0);
    }
    EXPECT_FALSE(odLookupTextExtents(other, found)) << "the shared cache never had it";
    EXPECT_EQ(odRecentTextExtents(style, u"U", -1, 0, nullptr, nullptr), nullptr);
  }).join();
  EXPECT_FALSE(odLookupTextExtents(other, found));
  ASSERT_TRUE(odLookupTextExtents(key, found));
  EXPECT_EQ(found.maxPoint.x, 3.0);
}

// Counts the measurements that reach the text services.
class CountingTextServices : public OdGiTextServices {
 public:
  int measured = 0;
  void loadStyleFonts(OdGiTextStyle&, OdRxObject*) override {}
  void drawTextToSink(OdGiContext&, OdGiConveyorGeometry*, const OdGePoint3d&, const OdGeVector3d&,
                      const OdGeVector3d&, const OdChar*, OdInt32, bool, const OdGiTextStyle&,
                      const OdGeVector3d*) override {}
  void drawTextInContext(OdGiContext&, OdGiCommonDraw&, OdGePoint3d&, const OdChar*, OdInt32,
                         const OdGiTextStyle&, OdUInt32) override {}
  void measureTextBox(OdGiContext&, const OdGiTextStyle& style, const OdChar* text, OdInt32 length,
                      OdUInt32, OdGePoint3d& minPoint, OdGePoint3d& maxPoint,
                      OdGePoint3d* endPosition) override {
    ++measured;
    if (length < 0) length = OdString(text).getLength();
    minPoint.set(0.0, 0.0, 0.0);
    maxPoint.set(length * style.textSize(), style.textSize(), 0.0);
    if (endPosition) endPosition->set(length * style.textSize(), 0.0, 0.0);
  }
  void measureCharBox(OdGiContext&, const OdGiTextStyle&, OdUInt16, OdGePoint3d&,
                      OdGePoint3d&) override {}
};

TEST_F(TextExtentsCacheTest, TheDrawingContextMeasuresARepeatedTextOnce) {
  OdStaticRxObject<CountingTextServices> services;
  odrxPutService(OdString(u"OdDbFontServices"), &services);
  OdGiContext& context = *odGiDefaultContextObject();
  const OdGiTextStyle style = plainStyle();
  OdGePoint3d low, high, end;
  context.textExtentsBox(style, u"dash", -1, 0, low, high, &end);
  context.textExtentsBox(style, u"dash", 4, 0, low, high, &end);
  EXPECT_EQ(services.measured, 1);
  EXPECT_DOUBLE_EQ(high.x, 4 * 2.5);
  EXPECT_DOUBLE_EQ(end.x, 4 * 2.5);
  OdGiTextStyle bigger = style;
  bigger.setTextSize(5.0);
  context.textExtentsBox(bigger, u"dash", -1, 0, low, high, &end);
  EXPECT_EQ(services.measured, 2);
  odrxRemoveService(OdString(u"OdDbFontServices"));
}

// Answers every text the plain way, counting the plain answers and the flags the services see.
class PlainTextServices : public CountingTextServices {
 public:
  int plain = 0;
  OdUInt32 flagsSeen = 0;
  std::u16string notPlain = u"%%c";
  bool plainTextBox(OdGiContext& context, const OdGiTextStyle& style, const OdChar* text,
                    OdInt32 length, OdUInt32 flags, OdGePoint3d& minPoint, OdGePoint3d& maxPoint,
                    OdGePoint3d* endPosition) override {
    flagsSeen |= flags;
    if (std::u16string_view(text, length < 0 ? OdString(text).getLength() : length) == notPlain)
      return false;
    ++plain;
    measureTextBox(context, style, text, length, flags, minPoint, maxPoint, endPosition);
    --measured;
    return true;
  }
  void measureTextBox(OdGiContext& context, const OdGiTextStyle& style, const OdChar* text,
                      OdInt32 length, OdUInt32 flags, OdGePoint3d& minPoint, OdGePoint3d& maxPoint,
                      OdGePoint3d* endPosition) override {
    flagsSeen |= flags;
    CountingTextServices::measureTextBox(context, style, text, length, flags, minPoint, maxPoint,
                                         endPosition);
  }
};

// A word of running text is boxed the plain way once and then answered from the recent ones; a
// label is boxed anew each time, as keeping it would cost more than it saves. The context's own
// flag never reaches the services, and a word that is not plain still takes the cache's way.
TEST_F(TextExtentsCacheTest, ARecurringWordIsBoxedOnceAndItsFlagStaysWithTheContext) {
  OdStaticRxObject<PlainTextServices> services;
  odrxPutService(OdString(u"OdDbFontServices"), &services);
  OdGiContext& context = *odGiDefaultContextObject();
  const OdGiTextStyle style = plainStyle();
  const OdUInt32 recurring = OdGiTextServices::kRecurringText;
  OdGePoint3d low, high, end;
  for (int time = 0; time < 3; ++time)
    context.textExtentsBox(style, u"fox", -1, recurring, low, high, &end);
  EXPECT_EQ(services.plain, 1);
  EXPECT_DOUBLE_EQ(high.x, 3 * 2.5);
  EXPECT_DOUBLE_EQ(end.x, 3 * 2.5);
  OdGiTextStyle bigger = style;
  bigger.setTextSize(5.0);
  context.textExtentsBox(bigger, u"fox", -1, recurring, low, high, &end);
  EXPECT_EQ(services.plain, 2);
  EXPECT_DOUBLE_EQ(end.x, 3 * 5.0);
  for (int time = 0; time < 2; ++time)
    context.textExtentsBox(style, u"Label 1", -1, 0, low, high, &end);
  EXPECT_EQ(services.plain, 4);
  for (int time = 0; time < 3; ++time)
    context.textExtentsBox(style, u"%%c", -1, recurring, low, high, &end);
  EXPECT_EQ(services.measured, 1);
  EXPECT_DOUBLE_EQ(end.x, 3 * 2.5);
  EXPECT_EQ(services.flagsSeen & recurring, 0u);
  odrxRemoveService(OdString(u"OdDbFontServices"));
}

// A conversion holds the font services it found at its start for its thread: registrations made
// meanwhile reach that thread only when the conversion ends; other threads look them up as
// before.
TEST(ConversionTextServicesTest, TheThreadKeepsTheServicesFoundAtTheStartUntilTheConversionEnds) {
  const OdString name(u"OdDbFontServices");
  OdStaticRxObject<CountingTextServices> first, second;
  odrxPutService(name, &first);
  {
    OdGiConversion held;
    odrxPutService(name, &second);
    EXPECT_EQ(&odGiTextServicesOrFail(), &first);
    EXPECT_EQ(odGiTextServices().get(), &first);
    OdGiTextServices* elsewhere = nullptr;
    std::thread([&] { elsewhere = &odGiTextServicesOrFail(); }).join();
    EXPECT_EQ(elsewhere, &second) << "other threads are not held";
    {
      OdGiConversion inner;
      EXPECT_EQ(&odGiTextServicesOrFail(), &second);
    }
    EXPECT_EQ(&odGiTextServicesOrFail(), &first) << "the outer conversion serves again";
  }
  EXPECT_EQ(&odGiTextServicesOrFail(), &second);
  odrxRemoveService(name);

  // Held while none are registered: text still raises rather than vanishing.
  OdGiConversion none;
  EXPECT_TRUE(odGiTextServices().isNull());
  try {
    odGiTextServicesOrFail();
    ADD_FAILURE() << "no services, no error";
  } catch (const OdError& error) {
    EXPECT_EQ(error.code(), eNotInitializedYet);
  }
}

}  // namespace
