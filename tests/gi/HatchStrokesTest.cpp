#include <gtest/gtest.h>
#include <cmath>
#include <numbers>
#include "gi/OdGiHatchStrokes.h"

namespace {

struct DashRecorder : OdGeHatchDashTaker {
  std::vector<OdGeHatchSegment> dashes;
  size_t stopAfter = SIZE_MAX;
  bool addDash(const OdGePoint2d& a, const OdGePoint2d& b) override {
    dashes.push_back({a, b});
    return dashes.size() < stopAfter;
  }
  double length() const {
    double sum = 0;
    for (const auto& d : dashes) sum += std::hypot(d.end.x - d.start.x, d.end.y - d.start.y);
    return sum;
  }
};

void addSquare(std::vector<OdGeHatchSegment>& segments, std::vector<std::uint32_t>& flags,
               double lo, double hi, std::uint32_t bits) {
  const OdGePoint2d p[4] = {{lo, lo}, {hi, lo}, {hi, hi}, {lo, hi}};
  for (int i = 0; i < 4; ++i) {
    segments.push_back({p[i], p[(i + 1) % 4]});
    flags.push_back(bits);
  }
}

OdHatchPatternLine horizontal(double spacing, OdArray<double> dashes = {}) {
  OdHatchPatternLine line;
  line.offsetY = spacing;
  line.dashes = dashes;
  return line;
}

TEST(HatchStrokes, HorizontalLinesFillASquareBetweenItsSidesOnly) {
  std::vector<OdGeHatchSegment> segments;
  std::vector<std::uint32_t> flags;
  addSquare(segments, flags, 0, 10, kHatchLoopExternal);
  DashRecorder taker;
  ASSERT_EQ(odComputeHatchLineStrokes({horizontal(1)}, segments, flags, {}, 0, 1e6, taker), eOk);
  // Lines at y = 1..9; those on the top and bottom edges are dropped.
  ASSERT_EQ(taker.dashes.size(), 9u);
  for (const auto& dash : taker.dashes) {
    EXPECT_NEAR(std::fabs(dash.end.x - dash.start.x), 10.0, 1e-9);
    EXPECT_NEAR(dash.start.y, dash.end.y, 1e-9);
    EXPECT_GT(dash.start.y, 0.5);
    EXPECT_LT(dash.start.y, 9.5);
  }
}

TEST(HatchStrokes, IslandRulesDecideWhatANestedLoopLeavesOpen) {
  struct Case {
    int style;
    std::uint32_t innerBits;
    double length;  // total of 9 lines across 10 units, less the hole where it stays open
  };
  const double ring = 9 * 10 - 4 * 4;  // lines at y = 4 to 7 lose 4 units inside the hole
  const double whole = 9 * 10;
  for (const Case& c :
       {Case{0, 0, ring}, Case{1, kHatchLoopOutermost, ring}, Case{1, 0, whole}, Case{2, 0, whole},
        Case{2, kHatchLoopOutermost, whole}, Case{2, kHatchLoopExternal, ring},
        Case{0, kHatchLoopTextbox, ring}, Case{2, kHatchLoopExternal | kHatchLoopTextbox, ring}}) {
    std::vector<OdGeHatchSegment> segments;
    std::vector<std::uint32_t> flags;
    addSquare(segments, flags, 0, 10, kHatchLoopExternal);
    addSquare(segments, flags, 3.5, 7.5, c.innerBits);
    DashRecorder taker;
    ASSERT_EQ(odComputeHatchLineStrokes({horizontal(1)}, segments, flags, {}, c.style, 1e6, taker),
              eOk);
    EXPECT_NEAR(taker.length(), c.length, 1e-9) << "style " << c.style << " bits " << c.innerBits;
  }
}

TEST(HatchStrokes, ThreeCrossingsPassOverTheMiddleOne) {
  // A square with one stray segment through its middle, as an unclosed boundary leaves.
  std::vector<OdGeHatchSegment> segments;
  std::vector<std::uint32_t> flags;
  addSquare(segments, flags, 0, 10, kHatchLoopExternal);
  segments.push_back({{5, 0.5}, {5, 9.5}});
  flags.push_back(kHatchLoopExternal);
  DashRecorder taker;
  // Turned upright, the horizontal lines cross the stray segment as a third edge.
  ASSERT_EQ(odComputeHatchLineStrokes({horizontal(1)}, segments, flags, {}, 0, 1e6, taker), eOk);
  EXPECT_NEAR(taker.length(), 90.0, 1e-9);
}

TEST(HatchStrokes, DashesAndDotsAreClippedToTheStroke) {
  // Lines upright along y from 0.5 to 3.2 (boundary x in [0, 2], one line at x = 1).
  std::vector<OdGeHatchSegment> segments = {
      {{0, 0.5}, {2, 0.5}}, {{2, 0.5}, {2, 3.2}}, {{2, 3.2}, {0, 3.2}}, {{0, 3.2}, {0, 0.5}}};
  std::vector<std::uint32_t> flags(4, kHatchLoopExternal);
  OdHatchPatternLine line;
  line.angle = std::numbers::pi / 2;
  line.baseX = 1;
  line.offsetX = -1.5;  // across the line: upright lines 1.5 apart, x = 1 inside only
  line.dashes = {1, -1};
  DashRecorder dashes;
  ASSERT_EQ(odComputeHatchLineStrokes({line}, segments, flags, {}, 0, 1e6, dashes), eOk);
  ASSERT_EQ(dashes.dashes.size(), 2u);
  EXPECT_NEAR(dashes.dashes[0].start.y, 0.5, 1e-9);
  EXPECT_NEAR(dashes.dashes[0].end.y, 1.0, 1e-9);
  EXPECT_NEAR(dashes.dashes[1].start.y, 2.0, 1e-9);
  EXPECT_NEAR(dashes.dashes[1].end.y, 3.0, 1e-9);

  line.dashes = {0, -3.25};  // dots at 0 and 3.25: the second lies beyond the stroke's end
  DashRecorder dots;
  line.baseY = 3.25;
  ASSERT_EQ(odComputeHatchLineStrokes({line}, segments, flags, {}, 0, 1e6, dots), eOk);
  EXPECT_TRUE(dots.dashes.empty());
}

TEST(HatchStrokes, TooDenseGapOnlyAndStoppedFamiliesEndEarly) {
  std::vector<OdGeHatchSegment> segments;
  std::vector<std::uint32_t> flags;
  addSquare(segments, flags, 0, 10, kHatchLoopExternal);
  DashRecorder first;
  EXPECT_EQ(odComputeHatchLineStrokes({horizontal(1), horizontal(1e-6)}, segments, flags, {}, 0,
                                      1e6, first),
            eHatchTooDense);
  EXPECT_EQ(first.dashes.size(), 9u);  // the family before stays delivered

  // A fine dash list over few lines is counted too.
  DashRecorder dashed;
  EXPECT_EQ(odComputeHatchLineStrokes({horizontal(1, {1e-5, -1e-5})}, segments, flags, {}, 0, 1e6,
                                      dashed),
            eHatchTooDense);
  EXPECT_TRUE(dashed.dashes.empty());

  DashRecorder gaps;
  EXPECT_EQ(odComputeHatchLineStrokes({horizontal(1, {-1e-5})}, segments, flags, {}, 0, 1e6, gaps),
            eOk);
  EXPECT_TRUE(gaps.dashes.empty());

  DashRecorder stopped;
  stopped.stopAfter = 3;
  EXPECT_EQ(odComputeHatchLineStrokes({horizontal(1)}, segments, flags, {}, 0, 1e6, stopped),
            eExtendedError);
  EXPECT_EQ(stopped.dashes.size(), 3u);

  segments[0].start.x = std::nan("");
  EXPECT_EQ(odComputeHatchLineStrokes({horizontal(1)}, segments, flags, {}, 0, 1e6, stopped),
            eInvalidInput);
}

TEST(HatchStrokes, ListedPositionsGiveOneStrokeEach) {
  std::vector<OdGeHatchSegment> segments;
  std::vector<std::uint32_t> flags;
  addSquare(segments, flags, 0, 10, kHatchLoopExternal);
  OdGeNonEqualStepHatchStrokes positions({1, 2, 3});
  std::vector<OdGeHatchSegment> strokes;
  odHatchFillStrokes(segments, flags, positions, 0, {}, strokes);
  ASSERT_EQ(strokes.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(strokes[i].start.x, i + 1.0);
    EXPECT_NEAR(strokes[i].end.y - strokes[i].start.y, 10.0, 1e-12);
  }
  EXPECT_EQ(positions.firstAtOrAfter(4), OdGeHatchStrokes::kNone);
}

}  // namespace
