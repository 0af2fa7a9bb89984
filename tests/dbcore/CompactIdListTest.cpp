// The compact id list: ids read back as given, by record number or, once a stub without one
// comes, by address; copies share their ids until either is changed; removal and growth keep
// the order.
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <new>
#include <vector>
#include "db/core/object/OdDbCompactIdList.h"
#include "platform/filers/OdDbStub.h"
#include "platform/kernel/OdRecordRegion.h"

namespace {
std::vector<OdDbObjectId> idsOf(const OdDbCompactIdList& list) {
  return std::vector<OdDbObjectId>(list.begin(), list.end());
}
}  // namespace

TEST(CompactIdListTest, KeepsOrderByNumberAndByAddress) {
  std::vector<std::unique_ptr<OdDbStub>> pooled;
  for (OdUInt64 handle = 1; handle <= 6; ++handle) {
    pooled.push_back(std::make_unique<OdDbStub>(nullptr, handle));
    ASSERT_NE(odRecordNumber(pooled.back().get()), 0u);
  }
  alignas(OdDbStub) unsigned char outside[sizeof(OdDbStub)];
  OdDbStub* const unnumbered = ::new (outside) OdDbStub(nullptr, 7);
  ASSERT_EQ(odRecordNumber(unnumbered), 0u);

  // The stub without a number comes last, in the middle, or not at all.
  for (const int unnumberedAt : {-1, 0, 3, 6}) {
    SCOPED_TRACE(unnumberedAt);
    std::vector<OdDbObjectId> given;
    for (int i = 0; i < 6; ++i) {
      if (i == unnumberedAt) given.push_back(unnumbered);
      given.push_back(i == 2 ? OdDbObjectId() : OdDbObjectId(pooled[i].get()));
    }
    if (unnumberedAt == 6) given.push_back(unnumbered);

    OdDbCompactIdList list;
    list.reserve(3);
    for (const OdDbObjectId& id : given) list.append(id);
    EXPECT_EQ(list.holdsAddresses(), unnumberedAt >= 0);
    ASSERT_EQ(list.length(), given.size());
    EXPECT_EQ(idsOf(list), given);
    EXPECT_EQ(list.last().stub(), given.back().stub());
    const OdDbObjectIdArray array = list.toArray();
    EXPECT_EQ(std::vector<OdDbObjectId>(array.begin(), array.end()), given);

    // A copy stands apart from its source.
    OdDbCompactIdList copy = list;
    EXPECT_TRUE(list.remove(OdDbObjectId(pooled[3].get())));
    EXPECT_FALSE(list.remove(OdDbObjectId(pooled[3].get())));
    EXPECT_EQ(idsOf(copy), given);
    std::vector<OdDbObjectId> left = given;
    left.erase(std::find(left.begin(), left.end(), OdDbObjectId(pooled[3].get())));
    EXPECT_EQ(idsOf(list), left);

    // Grown after the copy, the copy's room being only what it held.
    copy.append(pooled[0].get());
    given.push_back(pooled[0].get());
    EXPECT_EQ(idsOf(copy), given);

    // Copies share until written, whichever of them is written, in room or not, widened or not.
    for (const bool widen : {false, true}) {
      OdDbCompactIdList shared = copy;
      OdDbCompactIdList reader = shared;
      if (widen)
        shared.append(unnumbered);
      else
        shared.reserve(shared.physicalLength());  // made its own, nothing added
      shared.append(pooled[1].get());
      EXPECT_EQ(idsOf(reader), given);
      EXPECT_EQ(idsOf(copy), given);
      EXPECT_EQ(shared.length(), given.size() + (widen ? 2 : 1));
      EXPECT_EQ(shared.last(), OdDbObjectId(pooled[1].get()));
      EXPECT_EQ(shared.holdsAddresses(), widen || unnumberedAt >= 0);
      // The reader's walk held over a change stays as it began.
      OdDbCompactIdList walked = reader;
      const OdDbCompactIdList::Stubs stubs = walked.stubs();
      reader.remove(given.front());
      reader.clear();
      for (std::size_t i = 0; i < given.size(); ++i) EXPECT_EQ(stubs[i], given[i].stub());
    }

    list.clear();
    EXPECT_TRUE(list.isEmpty());
    EXPECT_FALSE(list.holdsAddresses());
    EXPECT_TRUE(list.toArray().isEmpty());
  }
  unnumbered->~OdDbStub();
}
