// Parked helper threads take a split's pieces beside its caller: every piece is taken once, the
// same threads serve split after split, the caller never waits for a helper that has not
// started, and a failure that leaves a helper's work is raised by the caller's join.
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>
#include "platform/kernel/OdHelperThreads.h"
#include "platform/kernel/OdUsableCores.h"

namespace {

// The splits the thread has served as a helper.
thread_local int splitsServedHere = 0;

// Waits until `done` holds, at most 10 s (a helper is woken in microseconds on a free core).
template <class Done>
bool waitUntil(Done&& done) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::yield();
  }
  return true;
}

TEST(HelperThreads, EveryPieceIsTakenOnceAndTheSameThreadsServeEverySplit) {
  const unsigned most = odUsableCores() - 1;
  std::atomic<unsigned> threadsNewToHelping{0};
  for (int split = 0; split < 200; ++split) {
    constexpr std::size_t kPieces = 500;
    std::vector<std::atomic<int>> taken(kPieces);
    std::atomic<std::size_t> next{0};
    const auto takeAll = [&] {
      for (std::size_t i; (i = next.fetch_add(1)) < kPieces;) taken[i].fetch_add(1);
    };
    std::vector<int> helpersStarted(3, 0);
    OdHelperThreads helpers(3, [&](unsigned k) {
      ++helpersStarted.at(k);
      if (splitsServedHere++ == 0) ++threadsNewToHelping;
      takeAll();
    });
    takeAll();
    helpers.join();
    for (const std::atomic<int>& times : taken) ASSERT_EQ(times.load(), 1);
    for (int started : helpersStarted) ASSERT_LE(started, 1);
  }
  EXPECT_EQ(splitsServedHere, 0);  // the caller is no helper
  EXPECT_LE(threadsNewToHelping.load(), most);
}

TEST(HelperThreads, TheCallerDoesNotWaitForAHelperThatHasNotStarted) {
  const unsigned most = odUsableCores() - 1;
  if (most == 0) GTEST_SKIP() << "one usable core: no helper thread is made";
  // Every helper there may be is held busy by a first split.
  std::atomic<unsigned> busy{0};
  std::atomic<bool> release{false};
  OdHelperThreads holding(most, [&](unsigned) {
    ++busy;
    while (!release) std::this_thread::yield();
  });
  ASSERT_TRUE(waitUntil([&] { return busy.load() == most; }));

  // A second split's caller takes its pieces alone and is done without its helpers.
  std::atomic<int> helped{0};
  {
    OdHelperThreads helpers(2, [&](unsigned) { ++helped; });
    helpers.join();
  }
  EXPECT_EQ(helped.load(), 0);
  release = true;
  holding.join();
  EXPECT_EQ(helped.load(), 0);
}

TEST(HelperThreads, AFailureInAHelpersWorkIsRaisedByTheJoin) {
  if (odUsableCores() < 2) GTEST_SKIP() << "one usable core: no helper thread is made";
  std::atomic<bool> started{false};
  OdHelperThreads helpers(1, [&](unsigned) {
    started = true;
    throw std::runtime_error("piece 7 is damaged");
  });
  ASSERT_TRUE(waitUntil([&] { return started.load(); }));
  try {
    helpers.join();
    FAIL() << "the helper's failure was not raised";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "piece 7 is damaged");
  }
  // The helper serves the next split.
  std::atomic<bool> again{false};
  OdHelperThreads next(1, [&](unsigned) { again = true; });
  ASSERT_TRUE(waitUntil([&] { return again.load(); }));
  next.join();
}

}  // namespace
