#include <gtest/gtest.h>
#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <utility>
#include <vector>
#include "platform/kernel/OdRecordPool.h"
#include "platform/kernel/OdRecordRegion.h"

#ifdef KESTRIX_SANITIZE
// The test's own code is not instrumented (cmake/Kestrix.cmake), the pool's is.
#include <sanitizer/asan_interface.h>
#endif

namespace {

struct PooledCounter {
  ODRX_POOLED_RECORD_ALLOCATION
  virtual ~PooledCounter() = default;
  int value = 0;
};

struct WidePooledCounter : PooledCounter {
  char payload[200] = {};
};

}  // namespace

// Records of every size class and beyond the pooled sizes are distinct, aligned and whole:
// filling each with its own byte leaves every other intact.
TEST(RecordPool, RecordsOfEverySizeAreAlignedAndDistinct) {
  std::vector<std::pair<unsigned char*, std::size_t>> records;
  for (std::size_t size : {1u, 8u, 16u, 17u, 40u, 100u, 512u, 1023u, 1024u, 1025u, 5000u}) {
    for (int copy = 0; copy < 50; ++copy) {
      auto* record = static_cast<unsigned char*>(odRecordAllocate(size));
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(record) % 8, 0u) << size;
      std::memset(record, int(records.size() & 0xff), size);
      records.emplace_back(record, size);
    }
  }
  for (std::size_t i = 0; i < records.size(); ++i) {
    const auto [record, size] = records[i];
    for (std::size_t at = 0; at < size; ++at)
      ASSERT_EQ(record[at], static_cast<unsigned char>(i & 0xff)) << "record " << i;
  }
  for (const auto& [record, size] : records) odRecordFree(record, size);
}

// Records of the pool's region are known by distinct numbers that lead back to them, on every
// thread; a record the general heap gives (larger than the pool takes) or memory of no record
// has none.
TEST(RecordPool, PooledRecordsHaveNumbersThatLeadBackToThem) {
  std::set<std::uint32_t> numbers;
  const auto take = [&] {
    for (std::size_t size : {8u, 40u, 1024u}) {
      void* record = odRecordAllocate(size);
      const std::uint32_t number = odRecordNumber(record);
      ASSERT_NE(number, 0u) << size;
      EXPECT_EQ(odRecordAt(number), record);
      EXPECT_TRUE(numbers.insert(number).second);
      odRecordFree(record, size);
    }
  };
  take();
  std::thread other(take);
  other.join();
  void* large = odRecordAllocate(1025);
  EXPECT_EQ(odRecordNumber(large), 0u);
  odRecordFree(large, 1025);
  const int onStack = 0;
  EXPECT_EQ(odRecordNumber(&onStack), 0u);
}

// A freed record is used again for the next of its size; a derived type is freed with its own
// size through the virtual destructor, so its slot serves the next derived record.
TEST(RecordPool, FreedRecordsAreReusedBySize) {
  std::set<void*> freed;
  for (int i = 0; i < 20; ++i) {
    PooledCounter* wide = new WidePooledCounter();
    freed.insert(wide);
    delete wide;
  }
  auto* again = new WidePooledCounter();
  EXPECT_EQ(freed.count(static_cast<PooledCounter*>(again)), 1u);
  delete again;
}

// Many records freed at once, more than one array of free addresses holds, are each handed out
// again exactly once before any fresh record is carved, whatever order they were freed in.
TEST(RecordPool, EveryFreedRecordIsReusedOnce) {
  constexpr std::size_t kSize = 272;  // a class no other test uses
  for (const std::size_t count : {std::size_t(1), std::size_t(510), std::size_t(3000)}) {
    std::vector<void*> made(count);
    for (void*& record : made) record = odRecordAllocate(kSize);
    // Freed in a scattered order: every third, then the rest.
    for (std::size_t i = 0; i < count; i += 3) odRecordFree(made[i], kSize);
    for (std::size_t i = 0; i < count; ++i)
      if (i % 3 != 0) odRecordFree(made[i], kSize);
    const std::set<void*> freed(made.begin(), made.end());
    std::set<void*> again;
    for (std::size_t i = 0; i < count; ++i) {
      void* record = odRecordAllocate(kSize);
      EXPECT_EQ(freed.count(record), 1u) << count << " records, allocation " << i;
      EXPECT_TRUE(again.insert(record).second) << count << " records: handed out twice";
      std::memset(record, 0xA5, kSize);
    }
    void* fresh = odRecordAllocate(kSize);
    EXPECT_EQ(freed.count(fresh), 0u) << count;
    odRecordFree(fresh, kSize);
    for (void* record : again) odRecordFree(record, kSize);
    // What is left free is taken by the next round first.
  }
}

// Records made on one thread and freed on another, and what ended threads held free, are
// taken again without loss or overlap: many threads making and dropping records end with
// every record intact.
TEST(RecordPool, RecordsCrossThreadsAndOutliveThem) {
  std::vector<PooledCounter*> madeElsewhere(4000);
  std::thread maker([&] {
    for (std::size_t i = 0; i < madeElsewhere.size(); ++i) {
      madeElsewhere[i] = new PooledCounter();
      madeElsewhere[i]->value = int(i);
    }
  });
  maker.join();
  for (std::size_t i = 0; i < madeElsewhere.size(); ++i) EXPECT_EQ(madeElsewhere[i]->value, int(i));
  std::vector<std::thread> workers;
  for (int w = 0; w < 4; ++w) {
    workers.emplace_back([&, w] {
      // Each frees its quarter of the other thread's records, then makes and checks its own.
      for (std::size_t i = std::size_t(w); i < madeElsewhere.size(); i += 4)
        delete madeElsewhere[i];
      std::vector<PooledCounter*> own;
      for (int i = 0; i < 3000; ++i) {
        own.push_back(new PooledCounter());
        own.back()->value = w * 100000 + i;
      }
      for (int i = 0; i < 3000; ++i) EXPECT_EQ(own[std::size_t(i)]->value, w * 100000 + i);
      for (PooledCounter* record : own) delete record;
    });
  }
  for (std::thread& worker : workers) worker.join();
}

// What a thread held free when it ended goes to the next thread that needs records of that
// size, rather than being lost with the thread: the next thread's records are those very ones.
TEST(RecordPool, AnEndedThreadsFreeRecordsAreTakenByTheNext) {
  constexpr std::size_t kSize = 136;
  constexpr std::size_t kCount = 500;
  std::set<void*> freedByFirst;
  std::thread first([&] {
    std::vector<void*> records;
    for (std::size_t i = 0; i < kCount; ++i) records.push_back(odRecordAllocate(kSize));
    for (void* record : records) {
      freedByFirst.insert(record);
      odRecordFree(record, kSize);
    }
  });
  first.join();
  std::size_t reused = 0;
  std::thread next([&] {
    std::vector<void*> records;
    for (std::size_t i = 0; i < kCount; ++i) records.push_back(odRecordAllocate(kSize));
    for (void* record : records) {
      reused += freedByFirst.count(record);
      odRecordFree(record, kSize);
    }
  });
  next.join();
  EXPECT_EQ(reused, kCount);
}

#ifdef KESTRIX_SANITIZE
// Under the address sanitizer a record is live for the bytes asked for, and a freed one, like
// the rest of its size class's slot, is poisoned until it is handed out again.
TEST(RecordPool, FreedRecordsArePoisonedForTheSanitizer) {
  constexpr std::size_t kSize = 40;  // a slot of 48
  auto* record = static_cast<unsigned char*>(odRecordAllocate(kSize));
  EXPECT_EQ(__asan_region_is_poisoned(record, kSize), nullptr);
  EXPECT_TRUE(__asan_address_is_poisoned(record + kSize)) << "the slot's slack";
  odRecordFree(record, kSize);
  EXPECT_TRUE(__asan_address_is_poisoned(record));
  EXPECT_TRUE(__asan_address_is_poisoned(record + kSize - 1));
  auto* again = static_cast<unsigned char*>(odRecordAllocate(kSize));
  EXPECT_EQ(again, record);
  EXPECT_EQ(__asan_region_is_poisoned(again, kSize), nullptr);
  odRecordFree(again, kSize);
}

TEST(RecordPoolDeathTest, ARecordFreedTwiceIsReported) {
  void* record = odRecordAllocate(64);
  odRecordFree(record, 64);
  EXPECT_DEATH(odRecordFree(record, 64), "use-after-poison");
}
#endif
