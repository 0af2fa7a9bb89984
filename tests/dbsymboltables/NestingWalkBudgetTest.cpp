// A walk's budget spent a run of entities at a time must count as spending it entity by entity:
// the same number spent, the same cut noted where the budget runs out, and the same answer for
// the visits after.
#include <gtest/gtest.h>
#include <cstdint>
#include "db/symboltables/blocks/OdDbBlockNestingWalk.h"

namespace {

constexpr std::uint64_t kBudget = OdDbBlockNestingWalk::kWorkBudget;

struct Spent {
  std::uint64_t spent;
  std::uint64_t cuts;
  bool nextVisit;
};

// From `used` visits into a fresh walk, `count` more spent at once or one by one.
Spent spendFrom(std::uint64_t used, std::uint64_t count, bool atOnce) {
  OdDbBlockNestingWalk walk(nullptr);
  std::uint64_t reached = walk.spendUpTo(used < kBudget ? used : kBudget);
  for (; reached < used; ++reached) walk.spend();
  const std::uint64_t cutsBefore = OdDbBlockNestingWalk::cutsSoFar();
  std::uint64_t spent = 0;
  if (atOnce) {
    spent = walk.spendUpTo(count);
  } else {
    while (spent < count && walk.spend()) ++spent;
  }
  const std::uint64_t cuts = OdDbBlockNestingWalk::cutsSoFar() - cutsBefore;
  return {spent, cuts, walk.spend()};
}

TEST(NestingWalkBudget, ARunSpentAtOnceCountsAsItsEntitiesOneByOne) {
  struct Case {
    const char* name;
    std::uint64_t used, count, spent, cuts;
  };
  const Case cases[] = {
      {"nothing", 0, 0, 0, 0},
      {"well within", 10, 64, 64, 0},
      {"to the last visit", kBudget - 64, 64, 64, 0},
      {"one visit short", kBudget - 63, 64, 63, 1},
      {"part way", kBudget - 10, 64, 10, 1},
      {"none left", kBudget, 5, 0, 1},
      {"past the budget after a cut", kBudget + 3, 5, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Spent atOnce = spendFrom(c.used, c.count, true);
    const Spent oneByOne = spendFrom(c.used, c.count, false);
    EXPECT_EQ(atOnce.spent, c.spent);
    EXPECT_EQ(atOnce.spent, oneByOne.spent);
    EXPECT_EQ(atOnce.cuts, c.cuts);
    EXPECT_EQ(atOnce.cuts, oneByOne.cuts);
    EXPECT_EQ(atOnce.nextVisit, oneByOne.nextVisit);
  }
}

}  // namespace
