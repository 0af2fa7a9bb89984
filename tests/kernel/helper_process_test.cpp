// Helper processes end in one of a few ways, each told apart: their work done, a fault, a
// failure, or a limit (processor time, memory, the wall clock) run out; and what they write to
// a memory file comes back whole. The test program is its own helper, in a mode of its own.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "platform/kernel/OdHelperProcess.h"
#include "platform/startup/OdStartupEntry.h"

namespace {

constexpr char kTestHelperSwitch[] = "--kestrix-test-helper";

[[noreturn]] void runTestHelper(const std::string& work) {
  if (work == "write") {
    const char text[] = "written by the helper";
    ::_exit(odWriteAll(1, text, sizeof text - 1) ? 0 : 1);
  }
  if (work == "fault") ::raise(SIGSEGV);
  if (work == "fail") ::_exit(7);
  if (work == "spin") {
    odLimitHelper(1, 1LL << 30);
    for (unsigned long spins = 0;; ++spins) asm volatile("" : : "r"(spins));
  }
  if (work == "allocate") {
    odLimitHelper(10, 64LL << 20);
    std::vector<std::vector<char>> held;
    for (;;) held.emplace_back(16 << 20, 'x');
  }
  if (work == "sleep") ::pause();
  ::_exit(0);
}

void enterTestHelperMode(int argc, char** argv, char**) {
  if (odInHelperMode(argc, argv, kTestHelperSwitch, 1)) runTestHelper(argv[2]);
}
OD_STARTUP_ENTRY(testHelperModeEntry, enterTestHelperMode);

OdHelperEnding endOf(const std::string& work, double seconds = 60.0, int output = -1) {
  std::vector<OdHelperDescriptor> descriptors;
  if (output >= 0) descriptors.push_back({output, 1});
  OdHelperProcess helper("kestrix-test-helper", kTestHelperSwitch, {work}, descriptors);
  EXPECT_TRUE(helper.started()) << work;
  return helper.waitForEnd(std::chrono::steady_clock::now() +
                           std::chrono::milliseconds(int(seconds * 1000)));
}

TEST(HelperProcess, EachEndIsToldApart) {
  constexpr int kAnyFault = -1;
  const struct {
    const char* work;
    OdHelperEnd end;
    int signal;
  } cases[] = {
      {"done", OdHelperEnd::kDone, 0},
      // The sanitizers turn the fault into an abort of their own.
      {"fault", OdHelperEnd::kCrashed, kAnyFault},
      {"fail", OdHelperEnd::kFailed, 0},
      {"spin", OdHelperEnd::kTooCostly, SIGXCPU},
#ifndef KESTRIX_SANITIZE
      // The sanitizers' shadow leaves no address-space limit.
      {"allocate", OdHelperEnd::kTooCostly, 0},
#endif
  };
  for (const auto& c : cases) {
    const OdHelperEnding ending = endOf(c.work);
    EXPECT_EQ(ending.end, c.end) << c.work;
    if (c.signal == kAnyFault)
      EXPECT_TRUE(ending.signal == SIGSEGV || ending.signal == SIGABRT) << ending.signal;
    else
      EXPECT_EQ(ending.signal, c.signal) << c.work;
  }
}

TEST(HelperProcess, AHelperPastItsTimeIsKilledThen) {
  const auto start = std::chrono::steady_clock::now();
  const OdHelperEnding ending = endOf("sleep", 0.3);
  const double waited =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(ending.end, OdHelperEnd::kTooCostly);
  EXPECT_GE(waited, 0.3);
  EXPECT_LT(waited, 3.0);
  // Stopping one that never ends collects it at once.
  OdHelperProcess helper("kestrix-test-helper", kTestHelperSwitch, {"sleep"}, {});
  ASSERT_TRUE(helper.started());
  helper.stop();
  EXPECT_FALSE(helper.started());
}

TEST(HelperProcess, WhatItWritesToAMemoryFileComesBack) {
  const int output = ::memfd_create("helper-test", MFD_CLOEXEC);
  ASSERT_GE(output, 0);
  EXPECT_EQ(endOf("write", 60.0, output).end, OdHelperEnd::kDone);
  struct stat status {};
  ASSERT_EQ(::fstat(output, &status), 0);
  std::string text(std::size_t(status.st_size), '\0');
  EXPECT_TRUE(odReadAllAt(output, text.data(), text.size(), 0));
  EXPECT_EQ(text, "written by the helper");
  ::close(output);
}

}  // namespace
