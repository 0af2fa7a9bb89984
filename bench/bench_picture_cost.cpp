// The picture's own cost: a drawing of one LINE converted to PNG at 1168 x 826 and at 16 x 16,
// whole processes, the two taking turns round by round; what the large picture costs beyond
// the small one is its clearing, drawing and save.
//
//     build-bench/bench/bench_picture_cost [benchmark flags]
//
// - PictureOwnCost: 31 rounds; "picture_ms" is the median over the rounds of the large
//   picture's wall time less the small one's of the same round ("large_ms", "small_ms" the
//   medians of each), "picture_cpu_ms" the same of processor time. KESTRIX_PROGRAM names the
//   program to time in place of the build's. With KESTRIX_BEFORE_PROGRAM
//   naming another build (an older one) it converts in the same rounds, the two programs'
//   order swapped each round, and "before_picture_ms",
//   "before_picture_cpu_ms" are its figures.
#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "bench/GeneratedDrawings.h"
#include "bench/HostSpeed.h"
#include "bench/WholeProcessRuns.h"

#ifndef KX_KESTRIX_PROGRAM
#error "KX_KESTRIX_PROGRAM is set by the build (bench/CMakeLists.txt)"
#endif

namespace {

namespace fs = std::filesystem;

struct PictureFigures {
  std::vector<double> large, small, difference, cpuDifference;
};

void BM_PictureOwnCost(benchmark::State& state) {
  const kxbench::HostSpeedBeside hostSpeed(state);
  const fs::path folder = kxbench::generatedFolder() / "picture_cost";
  fs::create_directories(folder / "out");
  const fs::path drawing = kxbench::oneLineDxf(folder);
  const fs::path large = kxbench::pngSettings(folder, 1168, 826);
  const fs::path small = kxbench::pngSettings(folder, 16, 16);
  const std::vector<std::string> programs =
      kxbench::programsToCompare(kxbench::programToTime(KX_KESTRIX_PROGRAM));
  std::vector<PictureFigures> figures(programs.size());
  for (auto _ : state) {
    for (int round = 0; round < 31; ++round) {
      // Which program goes first swapped round by round, so that neither always follows the
      // other's conversions.
      for (std::size_t k = 0; k < programs.size(); ++k) {
        const std::size_t p = round % 2 == 0 ? k : programs.size() - 1 - k;
        const auto big = kxbench::convertWith(programs[p], drawing, folder / "out", large);
        const auto little = kxbench::convertWith(programs[p], drawing, folder / "out", small);
        if (!big.ok || !little.ok) return state.SkipWithError("the program failed");
        figures[p].large.push_back(big.seconds);
        figures[p].small.push_back(little.seconds);
        figures[p].difference.push_back(big.seconds - little.seconds);
        figures[p].cpuDifference.push_back(big.cpuSeconds - little.cpuSeconds);
      }
    }
  }
  const auto ms = [](const std::vector<double>& values) {
    return kxbench::medianOf(values) * 1000.0;
  };
  state.counters["large_ms"] = ms(figures[0].large);
  state.counters["small_ms"] = ms(figures[0].small);
  state.counters["picture_ms"] = ms(figures[0].difference);
  state.counters["picture_cpu_ms"] = ms(figures[0].cpuDifference);
  if (programs.size() > 1) {
    state.counters["before_picture_ms"] = ms(figures[1].difference);
    state.counters["before_picture_cpu_ms"] = ms(figures[1].cpuDifference);
  }
}

BENCHMARK(BM_PictureOwnCost)->Name("PictureOwnCost")->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
