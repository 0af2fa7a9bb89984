// What the program allocates once the heap is prepared lands in memory marked for huge pages.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>
#include "platform/kernel/OdHugePageCost.h"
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
  // Blocks below 32 MB come from the heap, and from its part marked for huge pages, at once or
  // once the process has learnt that huge pages are cheap here (unless they were found too dear).
  const bool worthIt = odLearnHugePageCost();
  void* after = std::malloc(512 * 1024);
  EXPECT_EQ(hugePageEligibility(after), worthIt ? 1 : 0);
  std::free(after);
  std::free(before);
}

// A worker's own arena is marked, and what the worker allocates lands past the 2 MB at the start
// of it that malloc had already touched in small pages; the main heap is not a thread's own and
// is left to the above.
TEST(HugePageHeap, AWorkerThreadsArenaIsMarkedTheMainHeapIsNot) {
  if (hugePagesOffHere()) GTEST_SKIP() << "no huge pages here (sanitizer build or kernel setting)";
  odGrowHeapInHugePages();  // as the program's main does, before its workers start
  if (!odLearnHugePageCost()) GTEST_SKIP() << "huge pages cost more than small ones here";
  EXPECT_FALSE(odGrowThreadHeapInHugePages()) << "the main thread's heap";
  bool marked = false;
  bool worthIt = false;
  int eligibility = -1;
  std::uintptr_t intoItsArena = 0;
  std::thread worker([&] {
    marked = odGrowThreadHeapInHugePages();
    void* block = std::malloc(64 * 1024);
    eligibility = hugePageEligibility(block);
    worthIt = odHugePagesWorthIt();
    constexpr std::uintptr_t kArenaHeapBytes = std::uintptr_t(64) << 20;
    intoItsArena = reinterpret_cast<std::uintptr_t>(block) & (kArenaHeapBytes - 1);
    std::free(block);
  });
  worker.join();
  EXPECT_TRUE(marked);
  // Its own first huge page may have been found too dear.
  EXPECT_EQ(eligibility, worthIt ? 1 : 0);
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

// The rule: a huge page is too dear only when its first touch took more than twice the 512 small
// pages it stands for.
TEST(HugePageCost, AHugePageIsTooDearPastTwiceItsSmallPages) {
  using namespace std::chrono_literals;
  struct Case {
    std::chrono::nanoseconds smallPage, hugePage;
    bool tooDear;
  };
  const Case cases[] = {
      {2500ns, 100us, false},   // memory of the machine's own: a twelfth of its small pages
      {2500ns, 2560us, false},  // exactly twice
      {2500ns, 2561us, true},
      {2500ns, 6ms, true},  // a free block the host took back, backed again 4 KB at a time
      {25us, 6ms, false},   // where small pages are dear as well, huge ones still win
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OdHugePageCost(c.smallPage).tooDear(c.hugePage), c.tooDear)
        << c.smallPage.count() << " ns a small page, " << c.hugePage.count() << " ns a huge one";
  }
}

// A range marked has its first huge page faulted in, what the range held kept. When a huge page
// is found too dear, every range marked so far is left to small pages past what it has faulted
// in already, and later ranges are not marked at all.
TEST(HugePageCost, ARangeMarkedKeepsWhatItHeldAndAHugePageTooDearLeavesEveryRangeSmall) {
  if (hugePagesOffHere()) GTEST_SKIP() << "no huge pages here (sanitizer build or kernel setting)";
  constexpr std::size_t kHuge = std::size_t(2) << 20;
  constexpr std::size_t kRange = 3 * kHuge;
  struct Range {
    void* mapping = nullptr;
    unsigned char* start = nullptr;
    bool marked = false;
  };
  Range ranges[2];
  (void)odLearnHugePageCost();  // ranges marked before it would only wait for it
  for (Range& range : ranges) {
    range.mapping =
        mmap(nullptr, kRange + kHuge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(range.mapping, MAP_FAILED);
    range.start = reinterpret_cast<unsigned char*>(
        (reinterpret_cast<std::uintptr_t>(range.mapping) + kHuge - 1) & ~std::uintptr_t(kHuge - 1));
    range.start[kHuge + 100] = 0x5A;  // already in use, past the page the marking times
    const bool worthBefore = odHugePagesWorthIt();
    range.marked = odMarkForHugePages(range.start, kRange);
    EXPECT_EQ(range.marked, worthBefore);
    EXPECT_EQ(range.start[0], 0);
    EXPECT_EQ(range.start[kHuge + 100], 0x5A);
  }
  const int expected = odHugePagesWorthIt() ? 1 : 0;
  for (const Range& range : ranges) {
    EXPECT_EQ(hugePageEligibility(range.start + 2 * kHuge), expected);
    munmap(range.mapping, kRange + kHuge);
  }
}
