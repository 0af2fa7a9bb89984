// Cutting parallel lines by a closed boundary: the pieces inside by the even-odd rule, with
// the boundary segments at their ends.
#include <gtest/gtest.h>
#include "modeler/render/wrHatchStrokes.h"

namespace {

std::vector<wrBoundarySegment> squareWithHole() {
  const OdGePoint2d outer[] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
  const OdGePoint2d inner[] = {{1, 1}, {1, 3}, {3, 3}, {3, 1}};
  std::vector<wrBoundarySegment> segments;
  for (int i = 0; i < 4; ++i) segments.push_back({outer[i], outer[(i + 1) % 4], 0});
  for (int i = 0; i < 4; ++i) segments.push_back({inner[i], inner[(i + 1) % 4], 1});
  return segments;
}

TEST(HatchStrokes, LinesAreCutByTheBoundaryAndItsHoles) {
  const std::vector<double> values = wrEqualStepValues(0.5, 1.0, 0.0, 4.0);
  EXPECT_EQ(values, (std::vector<double>{0.5, 1.5, 2.5, 3.5}));
  std::vector<wrStroke> strokes;
  wrCutLines(squareWithHole(), values, 0, strokes);
  // u 0.5 and 3.5 cross the square; 1.5 and 2.5 are cut in two by the hole.
  ASSERT_EQ(strokes.size(), 6u);
  EXPECT_EQ(strokes[0].start, OdGePoint2d(0.5, 0));
  EXPECT_EQ(strokes[0].end, OdGePoint2d(0.5, 4));
  EXPECT_EQ(strokes[1].end, OdGePoint2d(1.5, 1));
  EXPECT_EQ(strokes[1].endSegment, 7);  // the hole's side from (3, 1) to (1, 1)
  EXPECT_EQ(strokes[2].start, OdGePoint2d(1.5, 3));
  // A line along a side of the boundary, or through a corner it only touches, cuts nothing
  // twice.
  strokes.clear();
  wrCutLines(squareWithHole(), {0.0, 4.0}, 1, strokes);
  ASSERT_EQ(strokes.size(), 1u);
  EXPECT_EQ(strokes[0].start, OdGePoint2d(0, 0));
  EXPECT_EQ(strokes[0].end, OdGePoint2d(4, 0));
}

TEST(HatchStrokes, ALatticeTooFineForTheBoundaryCutsNothing) {
  EXPECT_TRUE(wrEqualStepValues(0.0, 1e-12, 0.0, 1.0).empty());
  EXPECT_TRUE(wrEqualStepValues(0.0, 0.0, 0.0, 1.0).empty());
  EXPECT_TRUE(wrEqualStepValues(0.0, 1.0, 0.0, HUGE_VAL).empty());
}

}  // namespace
