// Dictionaries: the in-memory dictionary, the process-wide class and service dictionaries, the
// sorted item store of name-indexed collections and property dictionaries.
#include <gtest/gtest.h>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>
#include "platform/kernel/OdBaseDictionaryImpl.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxDictionary.h"
#include "platform/kernel/OdRxDispatchImpl.h"
#include "platform/kernel/OdRxEvent.h"
#include "platform/kernel/OdRxVariant.h"
#include "rx_test_support.h"

namespace {

class DictionaryTest : public RxKernelTest {};

// Entries are stored as 32-bit variants because valueOf reads them back with getInt32, which
// raises on a variant of another type, a 16-bit one included.
OdRxObjectPtr value(int n) { return OdRxVariantValue(OdInt32(n)); }
int valueOf(const OdRxObjectPtr& object) { return OdRxVariantPtr(object)->getInt32(); }

// Turns a raised OdError into its code for comparison; 0 means that nothing was raised. An
// exception of another type passes through and fails the test.
int errorCode(const std::function<void()>& action) {
  try {
    action();
  } catch (const OdError& e) {
    return e.code();
  }
  return 0;
}

TEST_F(DictionaryTest, PutAnswersThePreviousEntryAndKeepsKeyTextAndId) {
  OdRxDictionaryPtr dict = odrxCreateRxDictionary();
  OdUInt32 id = 0;
  EXPECT_TRUE(dict->putAt(u"DimADec", value(1), &id).isNull());
  EXPECT_EQ(id, 0u);
  // Starts at a value the dictionary would not give here, so the 0 checked below proves that putAt
  // writes the id for a replaced entry too.
  OdUInt32 sameId = 99;
  OdRxObjectPtr previous = dict->putAt(u"DIMADEC", value(2), &sameId);  // an equal key, caselessly
  EXPECT_EQ(valueOf(previous), 1);
  EXPECT_EQ(sameId, 0u);
  EXPECT_EQ(dict->numEntries(), 1u);
  EXPECT_EQ(dict->keyAt(0), OdString(u"DimADec"));
  EXPECT_EQ(valueOf(dict->getAt(u"dimadec")), 2);
  EXPECT_FALSE(dict->isCaseSensitive());

  OdRxDictionaryPtr exact = odrxCreateCaseSensitiveDictionary();
  exact->putAt(u"A", value(1));
  exact->putAt(u"a", value(2));
  EXPECT_EQ(exact->numEntries(), 2u);
}

// Ids run from 0 in the order of entry: "one" 0, "two" 1, "three" 2. Removing "two" leaves id 1
// vacant instead of shifting "three" down, so an id that a caller holds keeps naming the same
// entry.
TEST_F(DictionaryTest, RemoveAnswersTheRemovedEntryAndIdsStayStable) {
  OdRxDictionaryPtr dict = odrxCreateRxDictionary();
  dict->putAt(u"one", value(1));
  dict->putAt(u"two", value(2));
  dict->putAt(u"three", value(3));
  EXPECT_EQ(valueOf(dict->remove(u"TWO")), 2);
  EXPECT_TRUE(dict->remove(u"two").isNull());  // nothing left to remove: no error
  EXPECT_FALSE(dict->has(u"two"));
  EXPECT_FALSE(dict->has(1u));
  EXPECT_EQ(dict->idAt(u"three"), 2u);
  EXPECT_EQ(dict->idAt(u"two"), OdRxDictionary::kNoId);
  OdUInt32 id = 0;
  dict->putAt(u"four", value(4), &id);
  EXPECT_EQ(id, 3u);  // a removed id is not reused
  EXPECT_EQ(valueOf(dict->remove(0u)), 1);
  EXPECT_EQ(dict->numEntries(), 2u);
}

TEST_F(DictionaryTest, BadIdsAndClashingRenamesRaiseNotApplicable) {
  OdRxDictionaryPtr dict = odrxCreateRxDictionary();
  dict->putAt(u"a", value(1));
  dict->putAt(u"b", value(2));
  // Id 1 is "b", and "A" equals the key of id 0 caselessly, so the rename would leave two entries
  // under one key.
  EXPECT_EQ(errorCode([&] { dict->resetKey(1, u"A"); }), eNotApplicable);
  EXPECT_EQ(errorCode([&] { dict->resetKey(7, u"c"); }), eNotApplicable);
  EXPECT_EQ(errorCode([&] { dict->remove(7u); }), eNotApplicable);
  EXPECT_EQ(errorCode([&] { dict->putAt(7u, value(3)); }), eNotApplicable);
  // Reading through an id out of range answers null, while renaming, removing or writing through
  // it raises.
  EXPECT_TRUE(dict->getAt(7u).isNull());
  dict->resetKey(1, u"c");
  EXPECT_FALSE(dict->has(u"b"));
  EXPECT_EQ(valueOf(dict->getAt(u"c")), 2);
  dict->resetKey(0, u"A");  // renaming to a case variant of its own key is allowed
  EXPECT_EQ(dict->keyAt(0), OdString(u"A"));
}

TEST_F(DictionaryTest, IteratorsWalkASnapshotInKeyOrInsertionOrder) {
  OdRxDictionaryPtr dict = odrxCreateRxDictionary();
  dict->putAt(u"beta", value(2));
  dict->putAt(u"Alpha", value(1));
  dict->putAt(u"gamma", value(3));

  std::vector<std::string> sorted, collated;
  for (OdRxDictionaryIteratorPtr it = dict->newIterator(OdRx::kDictSorted); !it->done(); it->next())
    sorted.push_back(it->getKey().toUtf8());
  // Only the first pass changes what the dictionary holds: it removes "gamma" and adds "delta".
  // Later passes remove a key that is gone, which answers null, and replace "delta" with an equal
  // value. The walk still gives "gamma" and never "delta".
  for (OdRxDictionaryIteratorPtr it = dict->newIterator(OdRx::kDictCollated); !it->done();
       it->next()) {
    collated.push_back(it->getKey().toUtf8());
    dict->remove(u"gamma");  // changes during a walk do not disturb it
    dict->putAt(u"delta", value(4));
  }
  EXPECT_EQ(sorted, (std::vector<std::string>{"Alpha", "beta", "gamma"}));
  EXPECT_EQ(collated, (std::vector<std::string>{"beta", "Alpha", "gamma"}));

  OdRxDictionaryIteratorPtr end = dict->newIterator();
  while (!end->done()) end->next();
  EXPECT_FALSE(end->next());
  EXPECT_TRUE(end->object().isNull());
  EXPECT_EQ(end->id(), OdRxDictionary::kNoId);
}

// Many keys entered, removed, entered again and renamed, the table outgrowing itself and
// filling with removed entries between: every key is found as an ordered map of the same
// caseless keys finds it, and a sorted walk after each round follows that map's order.
TEST_F(DictionaryTest, ManyChangesFindWhatAnOrderedMapOfTheKeysFinds) {
  OdRxDictionaryPtr dict = odrxCreateRxDictionary();
  std::map<OdString, int, lessnocase<OdString>> expected;
  // Letter, run of x and digit are the mixed-radix digits of n (26, then 4, then the rest), so no
  // two numbers below 600 share a key. For n = 399 the letter is 399 % 26 = 9, a "j", the run is
  // 15 % 4 = 3 long and the digit is 3; 399 divides by 3, so the prefix is the capitalised one.
  const auto keyOf = [](int n) {
    // Case variants of one another and letters beyond ASCII ("\u00C4" folds to "\u00E4").
    std::u16string text = (n % 3 == 0) ? u"AcDb\u00C4" : u"acdb\u00E4";
    text += char16_t(u'a' + n % 26);
    text += std::u16string(std::size_t(n / 26 % 4), u'x');
    text += char16_t(u'0' + n / 104);
    return OdString(text);
  };
  const auto check = [&] {
    ASSERT_EQ(dict->numEntries(), expected.size());
    // All 600 keys are asked for, not just those entered: after the first round keys 400 to 599
    // must be missing.
    for (int n = 0; n < 600; ++n) {
      const auto it = expected.find(keyOf(n));
      const OdRxObjectPtr found = dict->getAt(keyOf(n));
      ASSERT_EQ(found.isNull(), it == expected.end()) << n;
      if (!found.isNull()) {
        ASSERT_EQ(valueOf(found), it->second) << n;
      }
    }
    std::vector<std::string> walked, ordered;
    for (OdRxDictionaryIteratorPtr it = dict->newIterator(); !it->done(); it->next())
      walked.push_back(it->getKey().toUtf8());
    for (const auto& [key, number] : expected) ordered.push_back(key.toUtf8());
    ASSERT_EQ(walked, ordered);
  };
  for (int n = 0; n < 400; ++n) {
    dict->putAt(keyOf(n), value(n));
    expected.try_emplace(keyOf(n), 0).first->second = n;
  }
  check();
  for (int n = 0; n < 400; n += 3) {
    dict->remove(keyOf(n).makeUpper());
    expected.erase(keyOf(n));
  }
  check();
  // Overlaps the first round on 200 to 399: removed keys come back, surviving ones are replaced,
  // and 400 to 599 are new. That makes 533 entries, the 133 survivors below 200 and these 400.
  // Negative values show up a replacement that did not happen.
  for (int n = 200; n < 600; ++n) {
    dict->putAt(keyOf(n), value(-n));
    expected.try_emplace(keyOf(n), 0).first->second = -n;
  }
  check();
  const OdUInt32 id = dict->idAt(keyOf(599));
  dict->resetKey(id, u"renamed");
  const int moved = expected[keyOf(599)];
  expected.erase(keyOf(599));
  expected[OdString(u"renamed")] = moved;
  check();
  EXPECT_EQ(dict->idAt(u"RENAMED"), id);
}

// Keys are hashed a group of four units at a time, ASCII groups folded at once and the others
// unit by unit: a key must be found by every spelling its order calls equal, whichever way each
// of their groups went (the Kelvin sign folds to a plain "k"), at every length and place.
TEST_F(DictionaryTest, KeysEqualButForCaseFindOneAnotherAtEveryLengthAndPlace) {
  ASSERT_EQ(OdString(u"\u212A").iCompare(OdString(u"k")), 0);
  // Lengths 1 to 9 cover a group cut short, one and two full groups and the start of a third. With
  // length 6 and place 5 the stored key has an ASCII group and then a short one with the sign,
  // while the asked key is ASCII throughout; both must hash alike.
  for (std::size_t length = 1; length <= 9; ++length) {
    for (std::size_t place = 0; place < length; ++place) {
      std::u16string stored(length, u'q'), asked(length, u'Q');
      stored[place] = u'\u212A';
      asked[place] = u'K';
      OdRxDictionaryPtr dict = odrxCreateRxDictionary();
      dict->putAt(OdString(stored), value(int(length * 10 + place)));
      const OdRxObjectPtr found = dict->getAt(OdString(asked));
      ASSERT_FALSE(found.isNull()) << length << ' ' << place;
      EXPECT_EQ(valueOf(found), int(length * 10 + place));
      EXPECT_TRUE(dict->getAt(OdString(asked + u"q")).isNull());
    }
  }
}

// A dictionary takes no lock while the process has one thread: one filled so and then shared by
// several threads, each entering keys of its own while reading the first ones, must lose none.
TEST_F(DictionaryTest, EntriesPutByThreadsStartedAfterTheFirstOnesAreAllKept) {
  OdRxDictionaryPtr dict = odrxCreateRxDictionary();
  for (int n = 0; n < 100; ++n)
    dict->putAt(OdString::fromUtf8("first" + std::to_string(n)), value(n));
  constexpr int kThreads = 4, kEach = 3000;
  std::vector<int> misses(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int n = 0; n < kEach; ++n) {
        // The thread number in front keeps the keys of the threads apart, so no put replaces
        // another's entry and the total must be 100 + 4 * 3000 = 12100.
        dict->putAt(OdString::fromUtf8(std::to_string(t) + "-" + std::to_string(n)), value(n));
        const OdRxObjectPtr first =
            dict->getAt(OdString::fromUtf8("FIRST" + std::to_string(n % 100)));
        if (first.isNull() || valueOf(first) != n % 100) ++misses[t];
      }
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(dict->numEntries(), OdUInt32(100 + kThreads * kEach));
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_EQ(misses[t], 0) << t;
    for (int n = 0; n < kEach; n += 97) {
      const OdRxObjectPtr entry =
          dict->getAt(OdString::fromUtf8(std::to_string(t) + "-" + std::to_string(n)));
      ASSERT_FALSE(entry.isNull()) << t << ' ' << n;
      EXPECT_EQ(valueOf(entry), n);
    }
  }
}

TEST_F(DictionaryTest, ServiceDictionaryIsEmptiedWhenTheKernelStops) {
  OdRxObjectPtr service = OdRxObjectImpl<OdRxEventImpl>::createObject();
  odrxPutService(u"OdRxEvent", service);
  EXPECT_EQ(odrxServiceDictionary()->getAt(u"OdRxEvent").get(), service.get());
  EXPECT_EQ(odrxEvent().get(), service.get());
  EXPECT_TRUE(odrxGetService(u"ThreadPool").isNull());  // not published in this system
  // One reference is the local pointer's and one the dictionary's; the lookups above leave none
  // behind. Stopping the kernel gives up the dictionary's.
  EXPECT_EQ(service->numRefs(), 2);
  odUninitialize();
  EXPECT_EQ(service->numRefs(), 1);
  odInitialize(&m_services);
  EXPECT_TRUE(odrxGetService(u"OdRxEvent").isNull());
  EXPECT_TRUE(odrxEvent().isNull());
}

// ---- sorted item store ----

int g_comparisons = 0;
struct CountingLess {
  bool operator()(const OdString& a, const OdString& b) const {
    ++g_comparisons;
    return a.iCompare(b) < 0;
  }
};
using NameStore = OdBaseDictionaryImpl<OdString, int, CountingLess>;

// Items stay where they were appended; sorting orders sortedIndex, a list of positions into items,
// so the names are read through it. The sort must come first, as append alone can leave the index
// unordered.
std::vector<std::string> namesInOrder(NameStore& store) {
  store.sort();
  std::vector<std::string> names;
  for (OdUInt32 position : store.sortedIndex())
    names.push_back(store.items()[position].key.toUtf8());
  return names;
}

TEST(SortedItemStore, SortsCaselesslyAndOnlyWhenUnsorted) {
  NameStore store;
  EXPECT_TRUE(store.isSorted());
  store.append({OdString(u"ABC"), 1});
  store.append({OdString(u"abd"), 2});
  store.append({OdString(u"Abb"), 3});
  EXPECT_FALSE(store.isSorted());
  EXPECT_EQ(namesInOrder(store), (std::vector<std::string>{"Abb", "ABC", "abd"}));
  EXPECT_TRUE(store.isSorted());
  g_comparisons = 0;
  store.sort();
  EXPECT_EQ(g_comparisons, 0);
  // The answer is the position among the items, 1, not the rank in sorted order, which is 2.
  EXPECT_EQ(store.findItem(OdString(u"aBd")), 1u);
  EXPECT_EQ(store.findItem(OdString(u"abz")), NameStore::kNotFound);
}

TEST(SortedItemStore, IndexEntryPastTheItemsRaisesInvalidIndex) {
  NameStore store;
  store.append({OdString(u"b"), 1});
  store.append({OdString(u"a"), 2});
  store.sortedIndex().append(5);  // a broken index entry
  // Makes sure that sort does not return early on a store it takes for sorted; position 5 is then
  // met with only two items to look at.
  store.setSorted(false);
  EXPECT_THROW(store.sort(), OdError_InvalidIndex);
  // A failed sort must not set the flag, or later lookups would rely on an index that was never
  // ordered.
  EXPECT_FALSE(store.isSorted());
}

// "b" is item 0 and "a" item 1, so sorting turns the index from 0, 1 into 1, 0. The sort has to
// write to a buffer of its own, or the copy taken before would change with it.
TEST(SortedItemStore, SortingDoesNotDisturbACopyOfTheIndex) {
  NameStore store;
  store.append({OdString(u"b"), 1});
  store.append({OdString(u"a"), 2});
  const NameStore::SortedIndex before = store.sortedIndex();  // shares the buffer
  store.sort();
  EXPECT_EQ(before[0], 0u);
  EXPECT_EQ(store.sortedIndex()[0], 1u);
}

// ---- property dictionaries ----

class PaperProps : public OdRxDispatchImpl<> {
 public:
  double width = 297.0;
  OdInt32 layout = -1;

  // One map serves every PaperProps object: it is built on the first call and holds descriptors
  // only, which are handed the object to read or write.
  OdRxDictionaryPtr propertiesMap() const override {
    static OdRxDictionaryPtr map = makeMap();
    return map;
  }

 private:
  struct Width : OdRxPropDesc {
    OdString name() const override { return u"PaperWidth"; }
    OdRxObjectPtr prop_get(const OdRxObject* o) const override {
      return OdRxVariantValue(static_cast<const PaperProps*>(o)->width);
    }
    void prop_put(OdRxObject* o, OdRxObject* v) override {
      // The value is unpacked before the assignment: a bool variant raises in getDouble, and the
      // width stays as it was.
      static_cast<PaperProps*>(o)->width = OdRxVariantValue(OdRxObjectPtr(v))->getDouble();
    }
  };
  // Has no prop_put of its own, which makes the property read-only: writing it raises
  // eNotApplicable.
  struct Layout : OdRxPropDesc {
    OdString name() const override { return u"LayoutNumber"; }
    OdRxObjectPtr prop_get(const OdRxObject* o) const override {
      return OdRxVariantValue(static_cast<const PaperProps*>(o)->layout);
    }
  };
  static OdRxDictionaryPtr makeMap() {
    OdRxDictionaryPtr map = odrxCreateRxDictionary();
    for (OdRxPropDescPtr d :
         {OdRxPropDescPtr(OdRxObjectImpl<Width, OdRxPropDesc>::createObject()),
          OdRxPropDescPtr(OdRxObjectImpl<Layout, OdRxPropDesc>::createObject())})
      map->putAt(d->name(), d);
    return map;
  }
};

TEST_F(DictionaryTest, PropertiesReadAndWriteThroughTheirDescriptors) {
  OdSmartPtr<PaperProps> props = OdRxObjectImpl<PaperProps>::createObject();
  // The same object seen as a dictionary: getAt and putAt find the descriptor by its caseless name
  // and go through prop_get and prop_put on this object.
  OdRxDictionaryPtr asDict = props;
  EXPECT_DOUBLE_EQ(OdRxVariantPtr(asDict->getAt(u"paperwidth"))->getDouble(), 297.0);
  asDict->putAt(u"PaperWidth", OdRxVariantValue(420.0));
  EXPECT_DOUBLE_EQ(props->width, 420.0);
  EXPECT_EQ(asDict->numEntries(), 2u);
  EXPECT_TRUE(asDict->getAt(u"Missing").isNull());
  EXPECT_EQ(errorCode([&] { asDict->putAt(u"Missing", OdRxVariantValue(true)); }), eKeyNotFound);
  EXPECT_EQ(errorCode([&] { asDict->putAt(u"LayoutNumber", OdRxVariantValue(OdInt32(2))); }),
            eNotApplicable);
  EXPECT_THROW(asDict->putAt(u"PaperWidth", OdRxVariantValue(true)), OdError_InvalidVariantType);
  EXPECT_DOUBLE_EQ(props->width, 420.0);

  std::vector<std::string> names;
  for (OdRxDictionaryIteratorPtr it = asDict->newIterator(OdRx::kDictCollated); !it->done();
       it->next())
    names.push_back(it->getKey().toUtf8());
  EXPECT_EQ(names, (std::vector<std::string>{"PaperWidth", "LayoutNumber"}));
}

TEST_F(DictionaryTest, VariantsConvertOnlyBetweenNumbers) {
  OdRxVariantValue small(OdInt16(-5));
  EXPECT_EQ(small->type(), OdRxVariant::kInt16);
  EXPECT_EQ(small->asInt64(), -5);
  EXPECT_DOUBLE_EQ(small->asDouble(), -5.0);
  // The get calls want the exact type, so a 16-bit value is refused as a 32-bit one; the as calls
  // convert between number types.
  EXPECT_THROW(small->getInt32(), OdError_InvalidVariantType);
  OdRxVariantValue text(u"abc");
  EXPECT_EQ(text->getString(), OdString(u"abc"));
  EXPECT_THROW(text->asInt64(), OdError_InvalidVariantType);
  OdRxVariantValue copy(OdInt32(0));
  copy->copyFrom(text);
  EXPECT_TRUE(copy->isEqualTo(text));
  EXPECT_THROW(OdRxVariantValue(OdRxObjectPtr(OdRxObjectImpl<OdRxEventImpl>::createObject())),
               OdError_NotThatKindOfClass);
}

}  // namespace
