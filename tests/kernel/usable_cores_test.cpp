// The cores the process may run on follow its CPU affinity, so that a program held to fewer
// cores than the machine has splits its work over no more threads than it can run.
#include <gtest/gtest.h>
#include <sched.h>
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

}  // namespace
