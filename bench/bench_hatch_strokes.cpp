// Strokes of ANSI31 hatches over a 100 x 100 area with five square islands, as a drawing full of
// section hatches asks for them.
#include <benchmark/benchmark.h>
#include <cmath>
#include <numbers>
#include "gi/simplifier/OdGiHatchStrokes.h"

namespace {

// Times the cutting of one 45-degree line pattern against a square outline and five smaller
// squares inside it. The boundary is built once, outside the timed loop, and each iteration then
// computes the strokes 1000 times. One taker receives the dashes and only counts them, so storing
// them adds nothing to the time.
struct CountingTaker : OdGeHatchDashTaker {
  size_t count = 0;
  bool addDash(const OdGePoint2d&, const OdGePoint2d&) override {
    ++count;
    return true;
  }
};

void addSquare(std::vector<OdGeHatchSegment>& segments, std::vector<std::uint32_t>& flags, double x,
               double y, double size, std::uint32_t bits) {
  const OdGePoint2d p[4] = {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}};
  for (int i = 0; i < 4; ++i) {
    // The modulo closes the loop: at i = 3 the edge runs from p[3] back to p[0].
    segments.push_back({p[i], p[(i + 1) % 4]});
    // One entry per segment, so flags stays index for index with segments.
    flags.push_back(bits);
  }
}

void BM_Ansi31WithFiveIslands(benchmark::State& state) {
  std::vector<OdGeHatchSegment> segments;
  std::vector<std::uint32_t> flags;
  addSquare(segments, flags, 0, 0, 100, kHatchLoopExternal);
  for (double at : {10.0, 30.0, 50.0, 70.0}) addSquare(segments, flags, at, at, 10, 0);
  addSquare(segments, flags, 70, 15, 12, 0);
  OdHatchPatternLine ansi31;  // the imperial definition at scale 1
  ansi31.angle = std::numbers::pi / 4;
  // The offset is perpendicular to the lines, about (-0.088, 0.088), which spaces them 0.125
  // apart: some 1131 lines across the square's diagonal of 141.4.
  ansi31.offsetX = -0.125 * std::sin(std::numbers::pi / 4);
  ansi31.offsetY = 0.125 * std::cos(std::numbers::pi / 4);
  const OdHatchPattern pattern = {ansi31};
  const OdGeHatchTolerance tolerance{2e-11 / 3, 2e-11 * 200};
  CountingTaker taker;
  for (auto _ : state) {
    for (int hatch = 0; hatch < 1000; ++hatch)
      benchmark::DoNotOptimize(
          odComputeHatchLineStrokes(pattern, segments, flags, tolerance, 0, 1e6, taker));
  }
  // The count is never reset between iterations, hence the division by all the hatches run.
  state.counters["dashes per hatch"] =
      static_cast<double>(taker.count) / (state.iterations() * 1000.0);
  state.counters["us per hatch"] = benchmark::Counter(
      state.iterations() * 1000.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Ansi31WithFiveIslands)->Unit(benchmark::kMillisecond);

}  // namespace
