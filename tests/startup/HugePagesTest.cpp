// A range advised for huge pages is one the kernel may back with them.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include "platform/startup/OdHugePages.h"
#include "platform/startup/OdHugePagesChoice.h"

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
    if (fields >> std::hex >> start >> dash >> end && dash == '-') {
      inside = start <= at && at < end;
    } else if (inside && line.rfind("THPeligible:", 0) == 0) {
      return std::atoi(line.c_str() + 12);
    }
  }
  return -1;
}

}  // namespace

TEST(HugePages, AnAdvisedRangeMayComeInHugePages) {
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
  if (mode.find("[never]") == std::string::npos) {
    EXPECT_EQ(hugePageEligibility(range), 1);
  }
  munmap(mapped, kSpan);
}

// Huge pages are asked for while the memory the last run freed is likely still the system's own:
// that run ended less than three quarters of the delay after which the system gives free memory
// back to its host; always where it gives none back.
TEST(HugePages, AskedForOnlyWhileTheLastRunsMemoryIsWarm) {
  struct Case {
    double sinceLastRun;  // negative: no run noted
    double returnDelay;   // negative: nothing given back
    bool asked;
  };
  const Case cases[] = {
      {0.1, 2.0, true},   {1.4, 2.0, true},   {1.5, 2.0, false},  {3.0, 2.0, false},
      {-1.0, 2.0, false}, {-1.0, -1.0, true}, {60.0, -1.0, true}, {0.0, 0.0, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(odHugePagesWorthAskingAfter(c.sinceLastRun, c.returnDelay), c.asked)
        << c.sinceLastRun << " s after the last run, memory given back after " << c.returnDelay
        << " s";
  }
}

// The note of a run's end lives in the user's cache folder, made with its folder where missing,
// and is never written through a link.
TEST(HugePages, TheRunEndNoteIsKeptInTheCacheFolder) {
  const std::string saved = std::getenv("XDG_CACHE_HOME") ? std::getenv("XDG_CACHE_HOME") : "";
  const bool hadCache = std::getenv("XDG_CACHE_HOME") != nullptr;
  char folderTemplate[] = "/tmp/kx-run-note-XXXXXX";
  ASSERT_NE(mkdtemp(folderTemplate), nullptr);
  const std::string folder = folderTemplate;
  setenv("XDG_CACHE_HOME", folder.c_str(), 1);
  EXPECT_EQ(odRunEndNotePath(), folder + "/kestrix/last-run");
  odNoteRunEnded();
  struct stat note {};
  EXPECT_EQ(stat((folder + "/kestrix/last-run").c_str(), &note), 0);
  EXPECT_TRUE(S_ISREG(note.st_mode));

  // A link in the note's place is left as it is, and what it names untouched.
  unlink((folder + "/kestrix/last-run").c_str());
  ASSERT_EQ(symlink((folder + "/elsewhere").c_str(), (folder + "/kestrix/last-run").c_str()), 0);
  odNoteRunEnded();
  EXPECT_NE(access((folder + "/elsewhere").c_str(), F_OK), 0);

  // A relative cache folder is not one: the home's is taken.
  setenv("XDG_CACHE_HOME", "relative/cache", 1);
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') {
    EXPECT_EQ(odRunEndNotePath(), std::string(home) + "/.cache/kestrix/last-run");
  }

  if (hadCache)
    setenv("XDG_CACHE_HOME", saved.c_str(), 1);
  else
    unsetenv("XDG_CACHE_HOME");
  unlink((folder + "/kestrix/last-run").c_str());
  rmdir((folder + "/kestrix").c_str());
  rmdir(folder.c_str());
}
