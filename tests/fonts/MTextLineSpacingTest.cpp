/*
 * Checks the space a layout line leaves below itself and its alignment height, for plain text and
 * for stacks taller than the text.
 */
#include <gtest/gtest.h>
#include "fonts/OdMTextLayoutLine.h"

TEST(MTextLineSpacing, SpaceBelowAndAlignmentHeight) {
  auto line = [](double ascent, double top, double spaced, double stack) {
    OdMTextLayoutLine l;
    l.ascent = ascent;
    l.topItemHeight = top;
    l.largestTextHeight = l.spacedTextHeight = spaced;
    l.stackHeight = stack;
    return l;
  };
  struct Case {
    const char* what;
    OdMTextLayoutLine line;
    double factor, expected;
  };
  // Plain text of height 2.5 leaves a third of it, about 0.833, at factor 1, and 1.667 + 2.5 =
  // 4.167 at factor 2.
  const Case cases[] = {
      {"plain text", line(2.5, 2.5, 2.5, 0), 1, 2.5 / 3},
      {"plain text, double spacing", line(2.5, 2.5, 2.5, 0), 2, 2 * 2.5 / 3 + 2.5},
      {"tall stack", line(1, 1, 1, 3), 1, 0},
      {"tall stack, double spacing", line(1, 1, 1, 3), 2, 3},
      {"top above the text height", line(3, 3, 2, 0), 1, 1},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.line.spaceBelow(c.factor), c.expected, 1e-12) << c.what;
  const OdMTextLayoutLine stacked = line(1, 1, 1, 3);
  // The stack's 3 counts at factor 1, the text's 1 at factor 2.
  EXPECT_EQ(stacked.alignmentHeight(1), 3.0);
  EXPECT_EQ(stacked.alignmentHeight(2), 1.0);
}
