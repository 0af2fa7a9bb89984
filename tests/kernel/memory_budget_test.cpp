// A conversion's memory budget: claims made on a thread ask the budget of that thread's
// innermost scope, are refused whole past the limit, and give back what they hold as they go.
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <thread>
#include "platform/kernel/OdMemoryBudget.h"

namespace {

TEST(MemoryBudget, ClaimsTakeFromTheThreadsBudgetAndGiveBackAsTheyGo) {
  auto budget = std::make_shared<OdMemoryBudget>(1000);
  {
    const OdMemoryBudgetScope scope(budget);
    OdMemoryClaim first;
    EXPECT_TRUE(first.grow(600));
    {
      OdMemoryClaim second;
      EXPECT_FALSE(second.grow(500));  // refused whole: nothing taken
      EXPECT_EQ(budget->taken(), 600u);
      EXPECT_TRUE(second.grow(400));
      EXPECT_FALSE(first.grow(1));
      OdMemoryClaim moved = std::move(second);
      EXPECT_EQ(moved.held(), 400u);
      EXPECT_EQ(second.held(), 0u);
    }
    EXPECT_EQ(budget->taken(), 600u);
    // A claim larger than any limit, or one that would wrap, is refused.
    OdMemoryClaim huge;
    EXPECT_FALSE(huge.grow(~0ull));
    EXPECT_EQ(first.limit(), 1000u);
  }
  EXPECT_EQ(budget->taken(), 0u);
  // Outside any scope, and on another thread than the scope's, claims are granted.
  EXPECT_EQ(odMemoryBudget(), nullptr);
  OdMemoryClaim free;
  EXPECT_TRUE(free.grow(1ull << 40));
  const OdMemoryBudgetScope scope(budget);
  bool elsewhere = false;
  std::thread([&] { elsewhere = odMemoryBudget() == nullptr; }).join();
  EXPECT_TRUE(elsewhere);
}

// The machine's memory is halved and shared evenly, within the least and the most figures.
TEST(MemoryBudget, ShareOfTheMachineShrinksWithTheConversionsBesideIt) {
  const std::uint64_t machine = odMachineMemory();
  ASSERT_GT(machine, 0u);
  const std::uint64_t alone = OdMemoryBudget::forOneOf(1);
  EXPECT_EQ(alone, std::clamp(machine / 2, OdMemoryBudget::kLeast, OdMemoryBudget::kMost));
  EXPECT_EQ(OdMemoryBudget::forOneOf(0), alone);
  EXPECT_LE(OdMemoryBudget::forOneOf(8), alone);
  EXPECT_EQ(OdMemoryBudget::forOneOf(8),
            std::clamp(machine / 2 / 8, OdMemoryBudget::kLeast, OdMemoryBudget::kMost));
  EXPECT_EQ(OdMemoryBudget::forOneOf(1u << 20), OdMemoryBudget::kLeast);
}

// The memory of all conversions set in place of half the machine's: each conversion's share
// keeps within it, and as many run at once as it holds at the least share each.
TEST(MemoryBudget, TheMemoryOfAllConversionsBoundsTheirSharesAndTheirNumber) {
  constexpr std::uint64_t kMB = 1ull << 20;
  const struct {
    std::uint64_t all;
    std::size_t conversions;
    std::uint64_t each;
    std::size_t fit;  // of 8 wanted
  } cases[] = {
      {64 * kMB, 1, 64 * kMB, 1},     // below the least share: all of it, one at a time
      {64 * kMB, 8, 64 * kMB, 1},     //
      {1024 * kMB, 8, 256 * kMB, 4},  // the least share each: four of the eight run
      {1024 * kMB, 4, 256 * kMB, 4},  //
      {3072 * kMB, 2, 1536 * kMB, 8}, {64ull << 30, 1, 2048 * kMB, 8},  // at most the most share
  };
  for (const auto& c : cases) {
    OdMemoryBudget::setForAll(c.all);
    EXPECT_EQ(OdMemoryBudget::forAll(), c.all);
    EXPECT_EQ(OdMemoryBudget::forOneOf(c.conversions), c.each) << (c.all >> 20) << " MB";
    EXPECT_EQ(OdMemoryBudget::conversionsThatFit(8), c.fit) << (c.all >> 20) << " MB";
    EXPECT_LE(OdMemoryBudget::forOneOf(c.fit) * c.fit, std::max(c.all, c.each));
  }
  EXPECT_EQ(OdMemoryBudget::conversionsThatFit(0), 1u);
  OdMemoryBudget::setForAll(0);
  EXPECT_EQ(OdMemoryBudget::forAll(), odMachineMemory() / 2);
}

}  // namespace
