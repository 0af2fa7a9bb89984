// A range advised for huge pages is one the kernel may back with them.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include "platform/kernel/OdHugePages.h"

namespace {

// The kernel's "THPeligible" for the mapping that holds `address`; -1 when none does.
int hugePageEligibility(const void* address) {
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  std::ifstream maps("/proc/self/smaps");
  bool inside = false;
  for (std::string line; std::getline(maps, line);) {
    std::uintptr_t start = 0, end = 0;
    char dash = 0;
    std::istringstream fields(line);
    // Only a mapping's first line reads as hex, dash, hex, such as "7f00-7f80 rw-p"; the attribute
    // lines under it fail here, so `inside` keeps its value until the next mapping begins.
    if (fields >> std::hex >> start >> dash >> end && dash == '-') {
      inside = start <= at && at < end;
    } else if (inside && line.rfind("THPeligible:", 0) == 0) {
      // 12 is the length of "THPeligible:", and atoi skips the padding before the digit.
      return std::atoi(line.c_str() + 12);
    }
  }
  return -1;
}

}  // namespace

TEST(HugePages, AnAdvisedRangeMayComeInHugePages) {
  // mmap promises page alignment only. With a mapping at 2.5 units and the boundary at 3, two
  // whole units still end at 5, within the 5.5 mapped.
  constexpr std::size_t kSpan = 3 * kOdHugePageBytes;
  void* mapped = mmap(nullptr, kSpan, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(mapped, MAP_FAILED);
  auto* const range =
      reinterpret_cast<void*>(odHugePageBoundaryFrom(reinterpret_cast<std::uintptr_t>(mapped)));
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(range) % kOdHugePageBytes, 0u);
  if (!odAdviseHugePages(range, 2 * kOdHugePageBytes)) {
    munmap(mapped, kSpan);
    GTEST_SKIP() << "huge pages switched off in this build, or refused by the system";
  }
  std::ifstream setting("/sys/kernel/mm/transparent_hugepage/enabled");
  std::string mode;
  std::getline(setting, mode);
  // The system brackets the mode in force, as in "always [madvise] never".
  if (mode.find("[never]") == std::string::npos) {
    EXPECT_EQ(hugePageEligibility(range), 1);
  }
  munmap(mapped, kSpan);
}
