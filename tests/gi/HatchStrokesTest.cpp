#include <gtest/gtest.h>
#include <cmath>
#include <numbers>
#include "gi/simplifier/OdGiHatchStrokes.h"
#include "platform/kernel/OdMemoryBudget.h"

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

// Squares of half size `loops`, loops - 1, ... 1 around the origin, the outermost external.
void addNestedSquares(std::vector<OdGeHatchSegment>& segments, std::vector<std::uint32_t>& flags,
                      int loops) {
  for (int i = 0; i < loops; ++i)
    addSquare(segments, flags, -(loops - i), loops - i, i == 0 ? kHatchLoopExternal : 0u);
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

// A 10 x 10 square far off (survey coordinates, in metres or millimetres) takes the same
// strokes as one at the origin: plain lines and dashed ones, whose count depends on the box
// along the lines as well as across them. On the lines' lattice, the lines along its sides are
// left out wherever it lies; a quarter off it, none runs along a side.
TEST(HatchStrokes, ASquareFarFromTheOriginTakesTheSameStrokes) {
  const OdGePoint2d offsets[] = {{0, 0},    {1e8, 0},  {0, 1e8},   {-1e8, 3e7},
                                 {2e10, 0}, {0, 2e10}, {0, -2e10}, {-2e10, 0}};
  for (const OdGePoint2d& corner : offsets) {
    for (const double shift : {0.0, 0.25}) {
      SCOPED_TRACE(testing::Message() << corner.x << ", " << corner.y << " + " << shift);
      const OdGePoint2d at = corner + OdGeVector2d(shift, shift);
      std::vector<OdGeHatchSegment> segments;
      std::vector<std::uint32_t> flags;
      const OdGePoint2d p[4] = {
          {at.x, at.y}, {at.x + 10, at.y}, {at.x + 10, at.y + 10}, {at.x, at.y + 10}};
      for (int i = 0; i < 4; ++i) {
        segments.push_back({p[i], p[(i + 1) % 4]});
        flags.push_back(kHatchLoopExternal);
      }
      const std::size_t lines = shift == 0 ? 9 : 10;
      DashRecorder plain, dashed;
      ASSERT_EQ(odComputeHatchLineStrokes({horizontal(1)}, segments, flags, {}, 0, 1e6, plain),
                eOk);
      EXPECT_EQ(plain.dashes.size(), lines);
      EXPECT_NEAR(plain.length(), 10.0 * lines, 1e-3);
      ASSERT_EQ(odComputeHatchLineStrokes({horizontal(1, {0.5, -0.5})}, segments, flags, {}, 0, 1e6,
                                          dashed),
                eOk);
      EXPECT_NEAR(dashed.length(), 5.0 * lines, 1e-3);
    }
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

// Nested squares cut every interval of the sweep into pieces around all the squares outside
// it; merged along their two edges the pieces cover the same rings in a number that grows with
// the squares, not with their square.
TEST(HatchStrokes, MergedFillOfNestedLoopsCoversTheSameAreaInFewPieces) {
  std::vector<OdGeHatchSegment> segments;
  std::vector<std::uint32_t> flags;
  const int loops = 40;
  addNestedSquares(segments, flags, loops);
  const auto area = [](const std::vector<OdGeHatchTrapezoid>& pieces) {
    double sum = 0;
    for (const auto& t : pieces)
      sum += 0.5 * (t.x1 - t.x0) * ((t.upper0 - t.lower0) + (t.upper1 - t.lower1));
    return sum;
  };
  std::vector<OdGeHatchTrapezoid> cut, merged;
  odHatchFillTrapezoids(segments, flags, 0, {}, cut);
  odHatchFillTrapezoids(segments, flags, 0, {}, merged, true);
  // Every other ring is filled: squares of half size 40, 38, ... less those of 39, 37, ...
  double rings = 0;
  for (int s = loops; s > 0; s -= 2) rings += 4.0 * (s * s - (s - 1) * (s - 1));
  EXPECT_NEAR(area(cut), rings, 1e-6);
  EXPECT_NEAR(area(merged), rings, 1e-6);
  EXPECT_GT(cut.size(), std::size_t(loops * loops / 4));
  EXPECT_LE(merged.size(), std::size_t(4 * loops));
  for (const auto& t : merged) {
    EXPECT_LT(t.x0, t.x1);
    EXPECT_LE(t.lower0, t.upper0);
    EXPECT_LE(t.lower1, t.upper1);
  }
}

void addLoop(std::vector<OdGeHatchSegment>& segments, std::vector<std::uint32_t>& flags,
             const std::vector<OdGePoint2d>& points, std::uint32_t bits = 0) {
  for (size_t i = 0; i < points.size(); ++i) {
    segments.push_back({points[i], points[(i + 1) % points.size()]});
    flags.push_back(bits);
  }
}

// Loops that cross make pieces that grow with the square of the loops: past the conversion's
// memory budget every way of filling gives up with nothing, and gives the memory back.
TEST(HatchStrokes, FillOfManyCrossingLoopsStopsAtTheMemoryBudget) {
  std::vector<OdGeHatchSegment> segments;
  std::vector<std::uint32_t> flags;
  // Triangles at random over one square: each crosses a good part of the others.
  std::uint32_t seed = 12345;
  const auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % 1000;
  };
  for (int i = 0; i < 300; ++i) {
    const OdGePoint2d a(next(), next()), b(next(), next()), c(next(), next());
    addLoop(segments, flags, {a, b, c}, kHatchLoopExternal);
  }
  std::vector<OdGeHatchTrapezoid> unbounded;
  ASSERT_TRUE(odHatchFillTrapezoids(segments, flags, 0, {}, unbounded, true));
  ASSERT_GT(unbounded.size(), 20000u);
  for (const bool merged : {false, true}) {
    auto budget = std::make_shared<OdMemoryBudget>(1u << 20);
    {
      const OdMemoryBudgetScope scope(budget);
      std::vector<OdGeHatchTrapezoid> pieces;
      EXPECT_FALSE(odHatchFillTrapezoids(segments, flags, 0, {}, pieces, merged)) << merged;
      EXPECT_TRUE(pieces.empty());
      // The same boundary's few loops fit.
      const std::vector<OdGeHatchSegment> few(segments.begin(), segments.begin() + 30);
      EXPECT_TRUE(odHatchFillTrapezoids(few, flags, 0, {}, pieces, merged));
      EXPECT_FALSE(pieces.empty());
    }
    EXPECT_EQ(budget->taken(), 0u);
  }
}

// The merged fill of a plain boundary of many edges takes again only the pairs beside edges that
// begin or end, keeping the rest from before: loops that nest off centre, slope, touch, cross or
// end together must still give the area the piece-by-piece fill gives.
TEST(HatchStrokes, MergedFillKeepsTheAreaOfOddlyNestedLoops) {
  using Points = std::vector<OdGePoint2d>;
  struct Case {
    const char* name;
    std::vector<Points> loops;
  };
  std::vector<Case> cases;
  Case offCentre{"rectangles nested off centre", {}};
  for (int i = 0; i < 40; ++i) {
    const double x0 = -40 + i, x1 = 40 - 0.5 * i, y0 = -40 + 0.7 * i, y1 = 40 - 0.3 * i;
    offCentre.loops.push_back({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
  }
  cases.push_back(offCentre);
  Case diamonds{"nested diamonds meeting the sweep at their corners", {}};
  for (double s = 30; s > 0; --s) diamonds.loops.push_back({{-s, 0}, {0, -s}, {s, 0}, {0, s}});
  cases.push_back(diamonds);
  Case tilted{"nested quadrilaterals with edges of every slope", {}};
  for (int i = 0; i < 25; ++i) {
    const double s = 50 - 1.9 * i;
    tilted.loops.push_back({{-s, -0.3 * s}, {0.2 * s, -s}, {s, 0.4 * s}, {-0.1 * s, s}});
  }
  cases.push_back(tilted);
  Case steps{"side by side loops ending together", {}};
  for (int i = 0; i < 12; ++i)
    steps.loops.push_back({{double(i), 0}, {i + 1.0, 0}, {i + 1.0, i + 1.0}, {double(i), i + 1.0}});
  cases.push_back(steps);
  cases.push_back({"crossing triangles", {{{0, 0}, {10, 1}, {0, 9}}, {{2, 8}, {10, 0}, {10, 10}}}});
  Case crossing{"a loop crossing itself, with small loops beneath it beginning and ending", {}};
  crossing.loops.push_back({{0, 0}, {10, 10}, {10, 0}, {0, 10}});
  for (int i = 1; i < 40; ++i) {
    const double x0 = i * 0.25 + 0.05, x1 = x0 + 0.1;
    crossing.loops.push_back({{x0, -2}, {x1, -2}, {x1, -1}, {x0, -1}});
  }
  cases.push_back(crossing);
  cases.push_back({"a loop touching its outer loop at a corner",
                   {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{0, 0}, {5, 2}, {6, 6}, {2, 5}}}});
  cases.push_back(
      {"a fan of thin triangles sharing a point",
       {{{0, 0}, {10, 1}, {10, 2}}, {{0, 0}, {10, 3}, {10, 4}}, {{0, 0}, {10, 5}, {10, 6}}}});

  const auto area = [](const std::vector<OdGeHatchTrapezoid>& pieces) {
    double sum = 0;
    for (const auto& t : pieces)
      sum += 0.5 * (t.x1 - t.x0) * ((t.upper0 - t.lower0) + (t.upper1 - t.lower1));
    return sum;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<OdGeHatchSegment> segments;
    std::vector<std::uint32_t> flags;
    for (const Points& loop : c.loops) addLoop(segments, flags, loop, kHatchLoopExternal);
    std::vector<OdGeHatchTrapezoid> cut, merged;
    odHatchFillTrapezoids(segments, flags, 0, {}, cut);
    odHatchFillTrapezoids(segments, flags, 0, {}, merged, true);
    EXPECT_GT(area(cut), 0.0);
    EXPECT_NEAR(area(merged), area(cut), 1e-9 * area(cut));
    EXPECT_LE(merged.size(), cut.size());
    for (const auto& t : merged) EXPECT_LT(t.x0, t.x1);
  }
}

// A line across nested loops is cut once per loop: the pieces count against the density limit
// even though the lines alone are few.
TEST(HatchStrokes, LinesAcrossManyNestedLoopsAreTooDense) {
  std::vector<OdGeHatchSegment> segments;
  std::vector<std::uint32_t> flags;
  addNestedSquares(segments, flags, 200);
  // 20 lines, each cut into up to 200 pieces: 4,000 pieces against a limit of 500.
  DashRecorder dense;
  EXPECT_EQ(odComputeHatchLineStrokes({horizontal(20)}, segments, flags, {}, 0, 500, dense),
            eHatchTooDense);
  DashRecorder drawn;
  EXPECT_EQ(odComputeHatchLineStrokes({horizontal(20)}, segments, flags, {}, 0, 1e6, drawn), eOk);
  EXPECT_GT(drawn.dashes.size(), 1000u);

  OdGeEqualStepHatchStrokes positions(0.5, 20);
  std::vector<OdGeHatchSegment> strokes;
  EXPECT_FALSE(odHatchFillStrokes(segments, flags, positions, 0, {}, strokes, 100));
  EXPECT_EQ(strokes.size(), 100u);
}

}  // namespace
