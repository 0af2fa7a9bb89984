// The obsolete dimension variables read through the ones that replaced them. (How a new dimension
// takes its variables from the header and the child style is tested with the style records.)
#include <gtest/gtest.h>
#include "db/core/OdDimensionInfo.h"

namespace {

TEST(DimVarsLegacy, ObsoleteValuesThroughTheirReplacements) {
  OdDimensionInfo dims;
  const struct {
    int dimfit, atfit, tmove;
  } kFit[] = {{0, 0, 0}, {3, 3, 0}, {4, 3, 1}, {5, 3, 2}, {6, 3, 0}, {-1, 3, 0}};
  for (const auto& row : kFit) {
    dims.applyLegacyDimfit(row.dimfit);
    EXPECT_EQ(dims.dimatfit, row.atfit) << row.dimfit;
    EXPECT_EQ(dims.dimtmove, row.tmove) << row.dimfit;
  }
  const struct {
    int dimunit, lunit, frac;
  } kUnit[] = {{1, 1, 0}, {6, 4, 2}, {7, 5, 2}, {8, 6, 0}, {0, 2, 2}, {9, 2, 2}};
  for (const auto& row : kUnit) {
    dims.applyLegacyDimunit(row.dimunit);
    EXPECT_EQ(dims.dimlunit, row.lunit) << row.dimunit;
    EXPECT_EQ(dims.dimfrac, row.frac) << row.dimunit;
  }
  dims.dimlunit = 4;
  dims.dimfrac = 2;
  EXPECT_EQ(dims.legacyDimunit(), 6);
  dims.dimlunit = 7;
  EXPECT_EQ(dims.legacyDimunit(), 2);
}

}  // namespace
