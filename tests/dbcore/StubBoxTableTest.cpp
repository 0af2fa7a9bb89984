// The boxes a picture keeps by stub: found again with their marks across the table's growth,
// kept again in place, none for a stub never kept or forgotten, and the others still found once
// some are forgotten (the places after a forgotten one move back).
#include <gtest/gtest.h>
#include <cstdint>
#include <vector>
#include "db/core/object/OdDbStubBoxTable.h"

namespace {

OdGeExtents3d boxOf(std::size_t i) {
  const double d = double(i);
  return OdGeExtents3d(OdGePoint3d(d, -d, 0.5), OdGePoint3d(d + 1.0, d * 2.0, 1.5));
}

TEST(StubBoxTable, KeepsBoxesAndMarksByStubAcrossGrowth) {
  // Only the addresses are used: eight bytes apart, as the record pool gives stubs.
  constexpr std::size_t kCount = 20000;
  std::vector<std::uint64_t> words(kCount + 1);
  const auto stub = [&](std::size_t i) { return reinterpret_cast<const OdDbStub*>(&words[i]); };
  OdDbStubBoxTable table;
  bool mark = false;
  EXPECT_EQ(table.find(stub(0), mark), nullptr);
  for (std::size_t i = 0; i < kCount; ++i) table.keep(stub(i), i % 3 == 0, boxOf(i));
  EXPECT_EQ(table.size(), kCount);
  for (std::size_t i = 0; i < kCount; ++i) {
    const OdGeExtents3d* box = table.find(stub(i), mark);
    ASSERT_NE(box, nullptr) << i;
    EXPECT_EQ(mark, i % 3 == 0) << i;
    EXPECT_EQ(box->minPoint(), boxOf(i).minPoint()) << i;
    EXPECT_EQ(box->maxPoint(), boxOf(i).maxPoint()) << i;
  }
  EXPECT_EQ(table.find(stub(kCount), mark), nullptr);
  // Kept again: the new box and mark, in place of the old ones.
  table.keep(stub(3), false, boxOf(7));
  table.keep(stub(4), true, OdGeExtents3d());
  EXPECT_EQ(table.size(), kCount);
  const OdGeExtents3d* again = table.find(stub(3), mark);
  ASSERT_NE(again, nullptr);
  EXPECT_FALSE(mark);
  EXPECT_EQ(again->minPoint(), boxOf(7).minPoint());
  again = table.find(stub(4), mark);
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(mark);
  EXPECT_FALSE(again->isValidExtents());
}

TEST(StubBoxTable, ForgottenBoxesLeaveTheOthersFoundAndTheirEntriesToNewOnes) {
  constexpr std::size_t kCount = 5000;
  std::vector<std::uint64_t> words(2 * kCount);
  const auto stub = [&](std::size_t i) { return reinterpret_cast<const OdDbStub*>(&words[i]); };
  OdDbStubBoxTable table;
  for (std::size_t i = 0; i < kCount; ++i) table.keep(stub(i), false, boxOf(i));
  for (std::size_t i = 0; i < kCount; i += 2) table.forget(stub(i));
  table.forget(stub(kCount + 1));  // never kept
  EXPECT_EQ(table.size(), kCount / 2);
  bool mark = true;
  for (std::size_t i = 0; i < kCount; ++i) {
    const OdGeExtents3d* box = table.find(stub(i), mark);
    if (i % 2 == 0) {
      EXPECT_EQ(box, nullptr) << i;
      continue;
    }
    ASSERT_NE(box, nullptr) << i;
    EXPECT_EQ(box->maxPoint(), boxOf(i).maxPoint()) << i;
  }
  // New boxes take the forgotten entries; the table grows past them as before.
  for (std::size_t i = kCount; i < 2 * kCount; ++i) table.keep(stub(i), true, boxOf(i));
  EXPECT_EQ(table.size(), kCount / 2 + kCount);
  for (std::size_t i = 1; i < 2 * kCount; i += (i < kCount ? 2 : 1)) {
    const OdGeExtents3d* box = table.find(stub(i), mark);
    ASSERT_NE(box, nullptr) << i;
    EXPECT_EQ(mark, i >= kCount) << i;
    EXPECT_EQ(box->minPoint(), boxOf(i).minPoint()) << i;
  }
}

}  // namespace
