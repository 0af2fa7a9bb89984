// The stub set's walk over a block's ids (firstAmong) stops where asking `contains` of each id in
// turn stops: in lists by number and by address, with null ids, members in a step of four ids
// or after the last whole step, and stubs that share a slot of the filter with a member.
#include <gtest/gtest.h>
#include <cstddef>
#include <memory>
#include <new>
#include <vector>
#include "db/core/object/OdDbCompactIdList.h"
#include "db/core/object/OdDbStubSet.h"
#include "platform/filers/OdDbStub.h"
#include "platform/kernel/OdRecordRegion.h"

namespace {

// Every place `contains` answers yes for, from the first id on.
std::vector<std::size_t> placesByContains(const OdDbStubSet& set, const OdDbCompactIdList& list) {
  std::vector<std::size_t> places;
  const OdDbCompactIdList::Stubs stubs = list.stubs();
  for (std::size_t i = 0; i < list.size(); ++i)
    if (set.contains(stubs[i])) places.push_back(i);
  return places;
}

std::vector<std::size_t> placesByWalk(const OdDbStubSet& set, const OdDbCompactIdList& list) {
  std::vector<std::size_t> places;
  const std::size_t count = list.size();
  for (std::size_t i = set.firstAmong(list.stubs(), 0, count); i < count;
       i = set.firstAmong(list.stubs(), i + 1, count))
    places.push_back(i);
  return places;
}

}  // namespace

TEST(StubSetTest, AWalkOverIdsStopsWhereContainsSaysYes) {
  // Enough stubs that some share a slot of the filter by number with a member.
  std::vector<std::unique_ptr<OdDbStub>> pooled;
  for (OdUInt64 handle = 1; handle <= 9000; ++handle)
    pooled.push_back(std::make_unique<OdDbStub>(nullptr, handle));
  alignas(OdDbStub) unsigned char outside[sizeof(OdDbStub)];
  OdDbStub* const unnumbered = ::new (outside) OdDbStub(nullptr, 9001);
  ASSERT_EQ(odRecordNumber(unnumbered), 0u);

  struct Case {
    const char* name;
    std::vector<int> listed;   // places among `pooled`; -1 a null id, -2 the unnumbered stub
    std::vector<int> members;  // the same
  };
  std::vector<int> many;
  for (int i = 0; i < 9000; ++i) many.push_back(i);
  const Case cases[] = {
      {"none held", {0, 1, 2, 3, 4, 5, 6}, {}},
      {"the first and the last", {0, 1, 2, 3, 4, 5, 6, 7, 8}, {0, 8}},
      {"inside a step of four", {10, 11, 12, 13, 14, 15, 16, 17}, {13, 14}},
      {"after the last whole step", {0, 1, 2, 3, 4, 5}, {5}},
      {"fewer than four", {7, 8}, {8}},
      {"null ids, not held", {-1, 1, -1, 2, 3, -1, 4, 5}, {4}},
      {"null ids, held", {-1, 1, -1, 2, 3, -1, 4, 5}, {-1, 2}},
      {"a member not listed", {1, 2, 3, 4}, {600}},
      {"stubs sharing a slot with members", many, {3, 4100, 8191, 8999}},
      {"by address", {0, 1, -2, 2, 3, -1, 4, 5}, {-2, 3, 5}},
      {"by address, the unnumbered not held", {0, -2, 1, 2, 3}, {2}},
  };
  const auto stubAt = [&](int place) -> OdDbStub* {
    if (place == -1) return nullptr;
    if (place == -2) return unnumbered;
    return pooled[std::size_t(place)].get();
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    OdDbCompactIdList list;
    for (const int place : test.listed) list.append(OdDbObjectId(stubAt(place)));
    OdDbStubSet set;
    for (const int place : test.members) set.insert(stubAt(place));
    set.seal();
    const std::vector<std::size_t> expected = placesByContains(set, list);
    EXPECT_EQ(placesByWalk(set, list), expected);
    // From places on the way, and from past the end: the count when none is left.
    for (std::size_t from = 0; from <= list.size() + 1; from += 1 + list.size() / 16) {
      std::size_t first = list.size();
      for (const std::size_t at : expected)
        if (at >= from) {
          first = at;
          break;
        }
      EXPECT_EQ(set.firstAmong(list.stubs(), from, list.size()), first);
    }
  }
  unnumbered->~OdDbStub();
}
