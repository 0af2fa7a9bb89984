// The cores the process may run on follow its CPU affinity, so that a program held to fewer
// cores than the machine has splits its work over no more threads than it can run; a thread's
// work keeps no more of them busy than its innermost limit allows.
#include <gtest/gtest.h>
#include <sched.h>
#include <algorithm>
#include <thread>
#include "platform/kernel/OdUsableCores.h"

namespace {

TEST(UsableCores, FollowTheAffinityOfTheAskingThread) {
  cpu_set_t before;
  CPU_ZERO(&before);
  ASSERT_EQ(::sched_getaffinity(0, sizeof before, &before), 0);
  const int allowed = CPU_COUNT(&before);
  EXPECT_EQ(odUsableCores(), unsigned(allowed));
  EXPECT_LE(odUsableCores(), std::thread::hardware_concurrency());

  // Held to its first allowed core, the thread counts one.
  int first = 0;
  while (first < CPU_SETSIZE && !CPU_ISSET(first, &before)) ++first;
  ASSERT_LT(first, CPU_SETSIZE);
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  ASSERT_EQ(::sched_setaffinity(0, sizeof one, &one), 0);
  const unsigned held = odUsableCores();
  ASSERT_EQ(::sched_setaffinity(0, sizeof before, &before), 0);
  EXPECT_EQ(held, 1u);
}

// A batch worker's limit holds for its own thread only, nested limits give way to the one
// outside them as they end, and no limit raises the count past the usable cores or lowers it
// below one.
TEST(UsableCores, WorkThreadsFollowTheInnermostLimitOfTheThread) {
  const unsigned cores = odUsableCores();
  EXPECT_EQ(odWorkThreads(), cores);
  {
    const OdWorkThreadLimit outer(2);
    EXPECT_EQ(odWorkThreads(), std::min(2u, cores));
    unsigned elsewhere = 0;
    std::thread([&] { elsewhere = odWorkThreads(); }).join();
    EXPECT_EQ(elsewhere, cores);
    {
      const OdWorkThreadLimit none(0);
      EXPECT_EQ(odWorkThreads(), 1u);
    }
    {
      const OdWorkThreadLimit beyond(cores + 5);
      EXPECT_EQ(odWorkThreads(), cores);
    }
    EXPECT_EQ(odWorkThreads(), std::min(2u, cores));
  }
  EXPECT_EQ(odWorkThreads(), cores);
}

}  // namespace
