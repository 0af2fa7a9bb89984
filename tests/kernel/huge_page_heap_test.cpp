// What the program allocates once the heap is prepared lands in memory marked for huge pages.
#include <gtest/gtest.h>
#include <unistd.h>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>
#include "platform/kernel/OdHugePageHeap.h"
#include "platform/kernel/OdThreadHeap.h"

namespace {

bool sanitizedHeap() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  return true;
#else
  return false;
#endif
}

bool hugePagesOffHere() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  return true;
#else
  std::ifstream setting("/sys/kernel/mm/transparent_hugepage/enabled");
  std::string text;
  std::getline(setting, text);
  return text.empty() || text.find("[never]") != std::string::npos;
#endif
}

// The kernel's "THPeligible" for the mapping that holds `address`; -1 when none does.
int hugePageEligibility(const void* address) {
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  std::ifstream maps("/proc/self/smaps");
  bool inside = false;
  for (std::string line; std::getline(maps, line);) {
    std::uintptr_t start = 0, end = 0;
    char dash = 0;
    std::istringstream fields(line);
    if (fields >> std::hex >> start >> dash >> end && dash == '-') {
      inside = start <= at && at < end;
    } else if (inside && line.rfind("THPeligible:", 0) == 0) {
      return std::atoi(line.c_str() + 12);
    }
  }
  return -1;
}

}  // namespace

TEST(HugePageHeap, WhatIsAllocatedNextLandsInHugePages) {
  if (hugePagesOffHere()) GTEST_SKIP() << "no huge pages here (sanitizer build or kernel setting)";
  void* before = std::malloc(512 * 1024);
  EXPECT_EQ(hugePageEligibility(before), 0) << "the heap as malloc leaves it";
  odGrowHeapInHugePages();
  // Blocks below 32 MB come from the heap, and from its part marked for huge pages.
  void* after = std::malloc(512 * 1024);
  EXPECT_EQ(hugePageEligibility(after), 1);
  std::free(after);
  std::free(before);
}

// A worker's own arena is marked, and what the worker allocates lands past the 2 MB at the start
// of it that malloc had already touched in small pages; the main heap is not a thread's own and
// is left to the above.
TEST(HugePageHeap, AWorkerThreadsArenaIsMarkedTheMainHeapIsNot) {
  if (hugePagesOffHere()) GTEST_SKIP() << "no huge pages here (sanitizer build or kernel setting)";
  odGrowHeapInHugePages();  // as the program's main does, before its workers start
  EXPECT_FALSE(odGrowThreadHeapInHugePages()) << "the main thread's heap";
  bool marked = false;
  int eligibility = -1;
  std::uintptr_t intoItsArena = 0;
  std::thread worker([&] {
    marked = odGrowThreadHeapInHugePages();
    void* block = std::malloc(64 * 1024);
    eligibility = hugePageEligibility(block);
    constexpr std::uintptr_t kArenaHeapBytes = std::uintptr_t(64) << 20;
    intoItsArena = reinterpret_cast<std::uintptr_t>(block) & (kArenaHeapBytes - 1);
    std::free(block);
  });
  worker.join();
  EXPECT_TRUE(marked);
  EXPECT_EQ(eligibility, 1);
  EXPECT_GE(intoItsArena, std::uintptr_t(2) << 20);
}

// A drawing's worth of small blocks freed at once: the heap keeps the pages for the next drawing
// rather than giving them back and faulting them in again.
TEST(HugePageHeap, WhatOneDrawingFreedStaysForTheNext) {
  if (sanitizedHeap()) GTEST_SKIP() << "the sanitizers keep the heap of their own";
  odGrowHeapInHugePages();
  std::vector<void*> blocks(2048);
  for (void*& block : blocks) block = std::malloc(16 * 1024);  // 32 MB
  const auto grown = reinterpret_cast<std::uintptr_t>(sbrk(0));
  for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) std::free(*it);
  const auto afterwards = reinterpret_cast<std::uintptr_t>(sbrk(0));
  EXPECT_EQ(afterwards, grown) << "the heap gave back " << (grown - afterwards) / 1024 << " KB";
}
