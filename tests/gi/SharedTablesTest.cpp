// The plot-style dash forms (dash arrays, pixel runs, bit masks), their lazy once-only building
// and release, and the fill brushes and fill hatch patterns.
#include <gtest/gtest.h>
#include <numbers>
#include <thread>
#include "gi/OdGiModule.h"
#include "gi/traits/OdGiSharedTables.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdKernel.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdRxSystemServices.h"
#include "tests/support/GiModuleTest.h"

namespace {

using SharedTablesTest = KxGiModuleTest;

std::vector<int> runsOf(const OdGiSharedTables::RunTable& table) {
  return std::vector<int>(table.runs.begin(), table.runs.begin() + table.count);
}

TEST_F(SharedTablesTest, DerivedFormsOfTheFixedPatterns) {
  OdGiSharedTables& tables = odGiSharedTables(OdGiSharedTables::kAllParts);
  const auto& runs = tables.runTables();
  const auto& masks = tables.bitMasks();
  const auto& dashes = tables.dashArrays();
  ASSERT_EQ(dashes.size(), 31u);

  EXPECT_EQ(runs[0].count, 0) << "solid";
  EXPECT_EQ(masks[0].step, 0);
  EXPECT_EQ(masks[0].mask, 0xFFFF);
  EXPECT_TRUE(dashes[0].dashes().empty());
  EXPECT_EQ(dashes[0].flags(), 4u) << "the solid entry keeps the no-dashes flag";

  // 16, -9: whole length 25, laid out once; the dash loses and the gap gains the edge pixel.
  EXPECT_EQ(runsOf(runs[1]), (std::vector<int>{15, 10}));
  EXPECT_EQ(masks[1].step, 2);
  EXPECT_EQ(masks[1].mask, 0x03FF) << "bits 0 to 9";
  EXPECT_EQ(dashes[1].flags(), 0u);

  // 0, -9: the gap after a dot takes no correction; two repetitions, one dot bit each.
  EXPECT_EQ(runsOf(runs[2]), (std::vector<int>{0, 9}));
  EXPECT_EQ(masks[2].step, 1);
  EXPECT_EQ(masks[2].mask, (1 << 0) | (1 << 8));
  ASSERT_EQ(dashes[2].dashes().size(), 2u);
  EXPECT_EQ(dashes[2].dashes()[0].length, 0.0);
  EXPECT_EQ(dashes[2].dashes()[1].length, -9.0);

  EXPECT_EQ(runs[3].count, 4) << "14, -5.5, 0, -5.5 has the whole length 25: laid out once";
  // 0, -39.5: laid out twice, the half pixel of the first gap carried into the second.
  EXPECT_EQ(runsOf(runs[22]), (std::vector<int>{0, 39, 0, 40}));
  EXPECT_EQ(runs[30].count, 10) << "77 is whole: once";
}

TEST_F(SharedTablesTest, FractionalLengthsAreLaidOutTwice) {
  const double fractional[] = {14, -5.5, 0, -5};  // 24.5
  const OdGiSharedTables::RunTable table = odGiPatternRunTable(fractional, 4);
  EXPECT_EQ(runsOf(table), (std::vector<int>{13, 6, 0, 5, 13, 7, 0, 5}));
}

TEST_F(SharedTablesTest, PartsAreBuiltOnceAndRebuiltAfterARelease) {
  OdGiSharedTables& tables = odGiSharedTables();
  EXPECT_TRUE(tables.isInitialized()) << "the module start initialises the tables";
  EXPECT_THROW(tables.runTables(), OdError) << "nothing is built before it is asked for";
  EXPECT_THROW(tables.dashArrays(), OdError);

  odGiSharedTables(OdGiSharedTables::kRunTables);
  const OdGiSharedTables::RunTable* first = &tables.runTables()[1];
  odGiSharedTables(OdGiSharedTables::kRunTables);
  EXPECT_EQ(first, &tables.runTables()[1]);
  EXPECT_THROW(tables.dashArrays(), OdError);
  odGiSharedTables(OdGiSharedTables::kDashArrays | OdGiSharedTables::kRunTables);
  EXPECT_EQ(tables.dashArrays().size(), 31u);

  tables.release(OdGiSharedTables::kDashArrays);
  EXPECT_THROW(tables.dashArrays(), OdError);
  EXPECT_NO_THROW(tables.runTables());
  odGiSharedTables(OdGiSharedTables::kDashArrays);
  EXPECT_EQ(tables.dashArrays()[1].dashes()[0].length, 16.0) << "rebuilt from the definitions";

  odReleaseGiModule();
  EXPECT_FALSE(tables.isInitialized()) << "the module end releases everything";
  EXPECT_THROW(tables.runTables(), OdError);
  odLoadGiModule();
}

TEST_F(SharedTablesTest, ThreadsAskingAtOnceShareOneBuild) {
  std::vector<std::thread> threads;
  std::vector<const OdGiSharedTables::RunTable*> seen(8, nullptr);
  for (size_t i = 0; i < seen.size(); ++i)
    threads.emplace_back(
        [&seen, i] { seen[i] = &odGiSharedTables(OdGiSharedTables::kAllParts).runTables()[1]; });
  for (std::thread& thread : threads) thread.join();
  for (const auto* table : seen) {
    EXPECT_EQ(table, seen[0]);
    EXPECT_EQ(runsOf(*table), (std::vector<int>{15, 10}));
  }
  EXPECT_EQ(odGiSharedTables().dashArrays().size(), 31u);
}

TEST_F(SharedTablesTest, FillBrushesAndHatchPatterns) {
  const auto& bitmaps = odGiFillPatternBitmaps();
  EXPECT_EQ(bitmaps[0], (OdGiFillBitmap{0, 0, 0, 0, 0, 0, 0, 0})) << "style 64";
  EXPECT_EQ(bitmaps[5][0], 0xFE) << "style 69, top row";

  OdArray<OdHatchPattern> patterns;
  odGiBuildFillHatchPatterns(&patterns, 0.5, 64, 9);
  ASSERT_EQ(patterns.size(), 9u);
  EXPECT_TRUE(patterns[0].empty()) << "64 is solid";
  const OdHatchPattern& grid = patterns[2];  // 66
  ASSERT_EQ(grid.size(), 2u);
  EXPECT_EQ(grid[0].angle, 0.0);
  EXPECT_EQ(grid[0].offsetY, 5.0);
  EXPECT_TRUE(grid[0].dashes.empty());
  EXPECT_DOUBLE_EQ(grid[1].angle, std::numbers::pi / 2);
  EXPECT_EQ(grid[1].offsetX, 5.0);
  const OdHatchPattern& squares = patterns[7];  // 71
  EXPECT_EQ(squares[0].baseY, 0.5);
  EXPECT_EQ(squares[0].dashes.size(), 2u);
  EXPECT_EQ(squares[0].dashes[1], -4.5);

  OdArray<OdHatchPattern> untouched;
  EXPECT_THROW(odGiBuildFillHatchPatterns(nullptr, 1.0, 64, 1), OdError);
  try {
    odGiBuildFillHatchPatterns(&untouched, 1.0, 70, 4);  // runs past 72
    FAIL();
  } catch (const OdError& error) {
    EXPECT_EQ(error.code(), eInvalidIndex);
  }
  EXPECT_THROW(odGiBuildFillHatchPatterns(&untouched, 1.0, 63, 1), OdError);
  EXPECT_TRUE(untouched.empty());
}

}  // namespace
