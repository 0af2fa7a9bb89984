// A set of records by their numbers: every record put in is found, no other is, through the
// table's growth, and records outside the region are kept as well.
#include <gtest/gtest.h>
#include <memory>
#include <vector>
#include "platform/kernel/OdRecordNumberSet.h"
#include "platform/kernel/OdRecordPool.h"
#include "platform/kernel/OdRecordRegion.h"

TEST(RecordNumberSet, FindsWhatWasPutInThroughItsGrowth) {
  constexpr std::size_t kRecords = 20000;
  std::vector<void*> records;
  for (std::size_t i = 0; i < kRecords; ++i) records.push_back(odRecordAllocate(32));
  if (odRecordNumber(records.front()) == 0)
    GTEST_SKIP() << "the record region could not be reserved";

  OdRecordNumberSet set;
  // Every other record, then all of them: the second pass adds only those not in yet.
  for (std::size_t i = 0; i < kRecords; i += 2) EXPECT_TRUE(set.insert(records[i]));
  for (std::size_t i = 0; i < kRecords; ++i) EXPECT_EQ(set.contains(records[i]), i % 2 == 0) << i;
  std::size_t added = 0;
  for (void* record : records) added += set.insert(record) ? 1 : 0;
  EXPECT_EQ(added, kRecords / 2);
  EXPECT_EQ(set.size(), kRecords);
  for (void* record : records) EXPECT_TRUE(set.contains(record));

  // A record of the general heap has no number: kept beside the table.
  const auto outside = std::make_unique<int>(7);
  EXPECT_FALSE(set.contains(outside.get()));
  EXPECT_TRUE(set.insert(outside.get()));
  EXPECT_FALSE(set.insert(outside.get()));
  EXPECT_TRUE(set.contains(outside.get()));
  EXPECT_EQ(set.size(), kRecords + 1);

  for (void* record : records) odRecordFree(record, 32);
}

TEST(RecordNumberSet, AnEmptySetHoldsNothing) {
  OdRecordNumberSet set;
  void* record = odRecordAllocate(16);
  EXPECT_FALSE(set.contains(record));
  EXPECT_FALSE(set.contains(nullptr));
  EXPECT_EQ(set.size(), 0u);
  odRecordFree(record, 16);
}
