// The name order of a table: a sequence kept in runs must answer exactly as one vector would,
// across the splits and merges of its runs.
#include <gtest/gtest.h>
#include <algorithm>
#include <random>
#include <vector>
#include "db/symboltables/OdDbNameOrder.h"

namespace {

void expectSame(const OdDbNameOrder& order, const std::vector<OdUInt32>& expected) {
  ASSERT_EQ(order.size(), expected.size());
  EXPECT_EQ(order.toVector(), expected);
  std::vector<OdUInt32> iterated(order.begin(), order.end());
  EXPECT_EQ(iterated, expected);
  for (std::size_t i = 0; i < expected.size(); i += 97) EXPECT_EQ(order[i], expected[i]) << i;
}

}  // namespace

TEST(NameOrder, InsertsAndErasesAnywhereAsAVectorWould) {
  // Inserts in order (the second half of a run fills), in reverse (the first), at random, then
  // erases at random down to nothing: every run splits and empties on the way.
  for (const char* pattern : {"ascending", "descending", "random"}) {
    SCOPED_TRACE(pattern);
    OdDbNameOrder order;
    std::vector<OdUInt32> expected;
    std::mt19937 random(7);
    const std::size_t count = OdDbNameOrder::kMostPerRun * 5 + 3;
    for (OdUInt32 item = 0; item < count; ++item) {
      std::size_t at = expected.size();
      if (pattern[0] == 'd') at = 0;
      if (pattern[0] == 'r') at = random() % (expected.size() + 1);
      order.insert(at, item);
      expected.insert(expected.begin() + std::ptrdiff_t(at), item);
    }
    expectSame(order, expected);
    while (!expected.empty()) {
      const std::size_t at = random() % expected.size();
      order.erase(at);
      expected.erase(expected.begin() + std::ptrdiff_t(at));
      if (expected.size() % 1000 == 0) expectSame(order, expected);
    }
    expectSame(order, expected);
    order.push_back(5);  // usable again once emptied
    expectSame(order, {5});
  }
}

TEST(NameOrder, SearchesSortsAndRewrites) {
  OdDbNameOrder order;
  std::vector<OdUInt32> expected;
  for (OdUInt32 item = 0; item < 10000; ++item) expected.push_back((item * 7919u) % 10000u);
  order.assign(expected);
  expectSame(order, expected);
  order.sort([](OdUInt32 a, OdUInt32 b) { return a < b; });
  std::sort(expected.begin(), expected.end());
  expectSame(order, expected);
  // The first entry not before the key, in every run and past the end.
  for (const OdUInt32 key : {0u, 1u, 1023u, 1024u, 5000u, 9999u, 10000u, 20000u})
    EXPECT_EQ(order.partitionPoint([key](OdUInt32 item) { return item < key; }),
              std::size_t(std::min(key, 10000u)))
        << key;
  for (OdUInt32& item : order) item *= 2;  // entries may be rewritten in place
  EXPECT_EQ(order[4321], 8642u);
  order.eraseValue(8642);
  EXPECT_EQ(order.size(), 9999u);
  EXPECT_EQ(order[4321], 8644u);
  order.clear();
  EXPECT_TRUE(order.empty());
  EXPECT_EQ(order.partitionPoint([](OdUInt32) { return true; }), 0u);
}
