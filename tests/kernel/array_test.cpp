/*
 * Exercises OdArray against plain expected values, against std::vector and by counting element
 * instances. Copies share storage until one side is edited, so many tests take a copy, edit one
 * side and check that the other kept its contents. Others pin down index errors, how room grows,
 * and arguments that refer into the array being changed. The last two copy one array from several
 * threads and run seeded random edits beside a vector that mirrors them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <thread>
#include <vector>

#include "platform/kernel/OdArray.h"
#include "platform/kernel/OdList.h"
#include "platform/kernel/OdString.h"

namespace {

// Counts live instances, so that a test can see every element destroyed exactly once.
struct Tracked {
  // Shared by the whole program, so a test has to zero it before creating instances.
  static inline int live = 0;
  int value = 0;
  Tracked() { ++live; }
  Tracked(int v) : value(v) { ++live; }  // NOLINT: implicit for brevity in tests
  // Declaring a copy constructor suppresses the implicit move, so a moved Tracked is copied and
  // counted here as well.
  Tracked(const Tracked& o) : value(o.value) { ++live; }
  // Assignment reuses an existing instance, so the count must stay as it is.
  Tracked& operator=(const Tracked&) = default;
  ~Tracked() { --live; }
  bool operator==(const Tracked& o) const { return value == o.value; }
};

// The const reference selects the const begin and end, so reading the contents does not count as
// an edit that would separate a shared array.
std::vector<int> values(const OdArray<int>& a) { return std::vector<int>(a.begin(), a.end()); }

}  // namespace

TEST(OdArray, CopyIsUnaffectedByLaterChangesOfTheOriginal) {
  // The lambdas capture nothing, which lets them convert to plain function pointers. The begin and
  // asArrayPtr entries write through a raw position after the call returns, so the separation has
  // to happen when the position is handed out.
  const std::vector<std::pair<const char*, void (*)(OdIntArray&)>> edits = {
      {"append", [](OdIntArray& a) { a.append(9); }},
      {"setAt", [](OdIntArray& a) { a.setAt(0, 9); }},
      {"operator[]", [](OdIntArray& a) { a[1] = 9; }},
      {"removeAt", [](OdIntArray& a) { a.removeAt(0); }},
      {"insertAt", [](OdIntArray& a) { a.insertAt(1, 9); }},
      {"resize", [](OdIntArray& a) { a.resize(1); }},
      {"reverse", [](OdIntArray& a) { a.reverse(); }},
      {"begin", [](OdIntArray& a) { *a.begin() = 9; }},
      {"asArrayPtr", [](OdIntArray& a) { a.asArrayPtr()[2] = 9; }},
      {"setPhysicalLength", [](OdIntArray& a) { a.setPhysicalLength(1); }},
      {"clear", [](OdIntArray& a) { a.clear(); }},
  };
  for (const auto& [name, edit] : edits) {
    OdIntArray original{1, 2, 3};
    const OdIntArray copy = original;
    // Without this check the test would also pass for an array that copies its elements eagerly.
    EXPECT_TRUE(copy.isShared()) << name;
    edit(original);
    EXPECT_EQ(values(copy), (std::vector<int>{1, 2, 3})) << name;
    // The original has moved to storage of its own, which leaves the copy as sole owner.
    EXPECT_FALSE(copy.isShared()) << name;
  }
}

TEST(OdArray, SnapshotWalkSurvivesListenersRemovingThemselves) {
  // Notifications walk a copy of the listener list; a listener that removes itself or another
  // one during the walk changes the list, not the walk.
  OdIntArray listeners{1, 2, 3, 4};
  std::vector<int> called;
  const OdIntArray snapshot = listeners;
  for (const int id : snapshot) {
    called.push_back(id);
    listeners.remove(id);
    // Removes 4 before the walk reaches it: the list goes from {2, 3, 4} to {3}. The walk still
    // visits 4, and the remove for it then finds nothing.
    if (id == 2) listeners.remove(4);
  }
  EXPECT_EQ(called, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_TRUE(listeners.isEmpty());
}

TEST(OdArray, BadIndexThrowsInvalidIndex) {
  OdIntArray a{1, 2};
  // Same array through a const reference, so the const overloads are checked too.
  const OdIntArray& c = a;
  EXPECT_THROW((void)a[2], OdError_InvalidIndex);
  EXPECT_THROW((void)c[2], OdError_InvalidIndex);
  EXPECT_THROW((void)a.at(5), OdError_InvalidIndex);
  EXPECT_THROW((void)c.getAt(2), OdError_InvalidIndex);
  EXPECT_THROW(a.setAt(2, 0), OdError_InvalidIndex);
  EXPECT_THROW(a.removeAt(2), OdError_InvalidIndex);
  // Inserting at the length, here 2, is allowed and appends; 3 is the first bad position.
  EXPECT_THROW(a.insertAt(3, 0), OdError_InvalidIndex);
  // Both bounds are inclusive, so end index 2 lies past the last element at index 1.
  EXPECT_THROW(a.removeSubArray(1, 2), OdError_InvalidIndex);
  EXPECT_THROW(a.swap(0, 2), OdError_InvalidIndex);
  OdIntArray empty;
  EXPECT_THROW((void)empty.first(), OdError_InvalidIndex);
  EXPECT_THROW((void)empty.last(), OdError_InvalidIndex);
  EXPECT_THROW(empty.removeLast(), OdError_InvalidIndex);
  try {
    (void)a[7];
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eInvalidIndex);
  }
  EXPECT_EQ(values(a), (std::vector<int>{1, 2}));  // failed calls change nothing
}

TEST(OdArray, GrowthStepsAndLengths) {
  // Parentheses pass a starting room and a grow length; braces would make 0 and 4 the elements. A
  // positive grow length adds room in steps of that many elements, so the fifth append goes from 4
  // to 8 and the ninth to 12.
  OdIntArray byCount(0, 4);
  std::vector<unsigned> rooms;
  for (int i = 0; i < 9; ++i) {
    byCount.append(i);
    rooms.push_back(byCount.physicalLength());
  }
  EXPECT_EQ(rooms, (std::vector<unsigned>{4, 4, 4, 4, 8, 8, 8, 8, 12}));

  // A negative grow length is a percentage of the present room.
  OdIntArray byPercent(4, -50);
  for (int i = 0; i < 7; ++i) byPercent.append(i);
  EXPECT_EQ(byPercent.physicalLength(), 9u);  // 4 -> 6 -> 9
  EXPECT_EQ(byPercent.growLength(), -50);

  // Room below the length cuts the array: 7 elements become the first 3.
  byPercent.setPhysicalLength(3);
  EXPECT_EQ(values(byPercent), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(byPercent.physicalLength(), 3u);
  byPercent.resize(5, 7);
  EXPECT_EQ(values(byPercent), (std::vector<int>{0, 1, 2, 7, 7}));
  // With no fill value given, the new element is value-initialised, hence 0.
  byPercent.resize(6);
  EXPECT_EQ(byPercent.last(), 0);

  // Appending to a shared array with room copies it at its size; the room must not grow with
  // each copy (a listener list copied for every notification would otherwise explode).
  OdIntArray listeners(4, -100);
  listeners.append(1);
  for (int i = 0; i < 64; ++i) {
    // Sharing forces the append below to copy. The length only moves between 1 and 2, so the room
    // of 4 suffices; doubling it on every pass would overflow long before 64 passes.
    const OdIntArray snapshot = listeners;
    listeners.append(i);
    listeners.removeLast();
  }
  EXPECT_EQ(listeners.physicalLength(), 4u);
}

TEST(OdArray, ValuesFromTheArrayItselfSurviveReallocation) {
  OdStringArray a(1, 1);
  a.append(OdString(u"first"));
  for (int i = 0; i < 20; ++i) a.append(a[0]);  // each append reallocates (step 1)
  EXPECT_EQ(a.length(), 21u);
  EXPECT_EQ(a.last(), u"first");
  // The source sits in the tail that the insertion shifts, so its value must be secured before
  // elements move.
  a.insertAt(0, a[20]);
  a.insertAt(a.length(), a[0]);
  EXPECT_EQ(a.first(), u"first");
  // Grows from 23 to 40 elements, filling 17 slots from an element of the storage being replaced.
  a.resize(40, a[3]);
  EXPECT_EQ(a[39], u"first");
  // Source and target are the same array, so the count to copy must be fixed at 40 before the
  // length changes.
  a.append(a);
  EXPECT_EQ(a.length(), 80u);
}

TEST(OdArray, ElementsAreConstructedAndDestroyedExactlyOnce) {
  Tracked::live = 0;
  {
    OdArray<Tracked> a;
    for (int i = 0; i < 50; ++i) a.append(Tracked(i));
    OdArray<Tracked> b = a;
    // Still shared with a at this point, so this edit first gives b its own 50 instances.
    b.removeAt(3);
    b.insertAt(0, Tracked(-1));
    // Removes ten elements, 10 to 19 inclusive; the value 25 remains for the remove that follows.
    a.removeSubArray(10, 19);
    EXPECT_TRUE(a.remove(Tracked(25)));
    EXPECT_FALSE(a.remove(Tracked(1000)));
    a.resize(70);
    b.setPhysicalLength(5);
    OdArray<Tracked> c = std::move(b);
    c.clear();
  }
  // The inner scope has ended, so the arrays are gone. A positive count would mean a leaked
  // element, a negative one a double destruction.
  EXPECT_EQ(Tracked::live, 0);
}

TEST(OdArray, SearchEditAndIterate) {
  OdIntArray a{5, 6, 7, 6};
  unsigned at = 0;
  EXPECT_TRUE(a.find(6, at));
  EXPECT_EQ(at, 1u);
  EXPECT_TRUE(a.find(6, at, 2));
  EXPECT_EQ(at, 3u);
  EXPECT_FALSE(a.contains(8));
  EXPECT_TRUE(a.contains(5));
  EXPECT_FALSE(a.contains(5, 1));
  a.removeSubArray(1, 2);
  EXPECT_EQ(values(a), (std::vector<int>{5, 6}));
  a.append(a);
  EXPECT_EQ(values(a), (std::vector<int>{5, 6, 5, 6}));
  int sum = 0;
  // Adds the old value and then increments in place: 5 + 6 + 5 + 6 = 22.
  for (int& v : a) sum += v++;
  EXPECT_EQ(sum, 22);
  EXPECT_EQ(values(a), (std::vector<int>{6, 7, 6, 7}));
  // Iterator ranges are half-open, unlike removeSubArray: this drops indexes 1 and 2 and keeps 3.
  a.erase(a.begin() + 1, a.begin() + 3);
  EXPECT_EQ(values(a), (std::vector<int>{6, 7}));
  EXPECT_EQ(a, (OdIntArray{6, 7}));

  OdList<int> list{1, 2};
  list.push_front(0);
  EXPECT_EQ(list.size(), 3u);
}

TEST(OdArray, CopiesOnManyThreadsKeepTheCountRight) {
  OdStringArray shared{OdString(u"a"), OdString(u"b")};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&shared] {
      for (int i = 0; i < 2000; ++i) {
        // The copy dies at the end of the pass, so four threads keep adding and dropping owners of
        // the same storage.
        OdStringArray copy = shared;
        if (i % 100 == 0) copy.append(OdString(u"c"));  // detaches this copy only
      }
    });
  }
  for (auto& th : threads) th.join();
  // A lost decrement would leave the array looking shared after the threads have ended.
  EXPECT_FALSE(shared.isShared());
  EXPECT_EQ(shared.length(), 2u);
}

TEST(OdArray, RandomEditsMatchAVectorAndLeaveSnapshotsAlone) {
  // Random edits on an array and on a std::vector side by side; copies taken on the way must
  // keep the contents they had.
  std::mt19937 random(12345);
  OdStringArray array;
  std::vector<OdString> mirror;
  std::vector<std::pair<OdStringArray, std::vector<OdString>>> snapshots;
  unsigned maxLength = 0;
  // Gives a number from 0 to n - 1. n must not be zero, hence the empty checks and the added
  // constants at the calls.
  auto pick = [&random](std::size_t n) { return static_cast<unsigned>(random() % n); };
  for (int step = 0; step < 3000; ++step) {
    // One letter repeated one to three times: few distinct values, so duplicates are common and
    // removal by value has to choose the first match.
    const OdString value(u'a' + static_cast<char16_t>(pick(26)), 1 + static_cast<int>(pick(3)));
    switch (pick(9)) {
      case 0:
      case 1:
        array.append(value);
        mirror.push_back(value);
        break;
      case 2: {
        const unsigned at = pick(mirror.size() + 1);
        array.insertAt(at, value);
        mirror.insert(mirror.begin() + at, value);
        break;
      }
      case 3:
        if (!mirror.empty()) {
          const unsigned at = pick(mirror.size());
          array.removeAt(at);
          mirror.erase(mirror.begin() + at);
        }
        break;
      case 4:
        if (!mirror.empty()) {
          const unsigned at = pick(mirror.size());
          array[at] = value;
          mirror[at] = value;
        }
        break;
      case 5: {
        // Ranges from 0 to the length plus 3, so it may clear, shrink, keep or extend.
        const unsigned n = pick(mirror.size() + 4);
        array.resize(n, value);
        mirror.resize(n, value);
        break;
      }
      case 6:
        // Either a step of 1 to 5 elements or growth of 1 to 200 percent; zero cannot come up.
        array.setGrowLength(pick(2) ? static_cast<int>(pick(5)) + 1 : -static_cast<int>(pick(200)) - 1);
        break;
      case 7:
        snapshots.emplace_back(array, mirror);
        break;
      case 8:
        if (!mirror.empty()) {
          const OdString existing = mirror[pick(mirror.size())];
          array.remove(existing);
          mirror.erase(std::find(mirror.begin(), mirror.end(), existing));
        }
        break;
    }
    // Stops at the first mismatch, because later steps take indexes for the array from the
    // mirror's size.
    ASSERT_EQ(array.size(), mirror.size()) << step;
    ASSERT_GE(array.physicalLength(), array.length()) << step;
    // Room grows with the length ever reached, at most threefold (-200 %), never with the
    // number of copies made.
    maxLength = std::max(maxLength, array.length());
    // The extra 8 covers short arrays, where a fixed step can exceed threefold: a step of 5 for a
    // single element gives room 5, not 3.
    ASSERT_LE(array.physicalLength(), 3 * maxLength + 8) << step;
  }
  EXPECT_TRUE(std::equal(array.begin(), array.end(), mirror.begin(), mirror.end()));
  for (const auto& [copy, expected] : snapshots) {
    EXPECT_TRUE(std::equal(copy.begin(), copy.end(), expected.begin(), expected.end()));
  }
}
