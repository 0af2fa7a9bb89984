// The program's start against the system's own: `true`, the program's usage text (`/?`: the
// kernel started, every class and variable registered, nothing read) and a drawing of one LINE
// converted to PNG at 1168 x 826, whole processes taking turns round by round, so that a slow
// moment of the machine weighs on all three alike.
//
//     build-bench/bench/bench_start_cost [benchmark flags]
//
// - StartAgainstTrue: 41 rounds; "true_ms", "usage_ms" and "line_ms" are the medians of each,
//   "usage_over_true" and "line_over_true" the program's over `true`'s. With
//   KESTRIX_BEFORE_PROGRAM naming another build (an older one) it runs in the same rounds, the two
//   programs' order swapped every round (the first run after a conversion meets the memory it
//   left), and "before_usage_over_true", "before_line_over_true" are its figures.
//   KESTRIX_PROGRAM names the program to time in place of the build's (a copy of it).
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

struct StartFigures {
  std::vector<double> usage, line;
};

void BM_StartAgainstTrue(benchmark::State& state) {
  const kxbench::HostSpeedBeside hostSpeed(state);
  const fs::path folder = kxbench::generatedFolder() / "start_cost";
  fs::create_directories(folder / "out");
  const fs::path drawing = kxbench::oneLineDxf(folder);
  const fs::path settings = kxbench::pngSettings(folder, 1168, 826);
  const std::vector<std::string> programs =
      kxbench::programsToCompare(kxbench::programToTime(KX_KESTRIX_PROGRAM));
  const std::vector<std::string> usage = {"/?"};
  std::vector<double> trueTimes;
  std::vector<StartFigures> figures(programs.size());
  for (auto _ : state) {
    for (int round = 0; round < 41; ++round) {
      const auto system = kxbench::runWith("/bin/true", {});
      if (!system.ok) return state.SkipWithError("true failed");
      trueTimes.push_back(system.seconds);
      for (std::size_t turn = 0; turn < programs.size(); ++turn) {
        const std::size_t p = round % 2 == 0 ? turn : programs.size() - 1 - turn;
        const auto help = kxbench::runWith(programs[p], usage);
        if (!help.ok) return state.SkipWithError("the usage text failed");
        figures[p].usage.push_back(help.seconds);
      }
      for (std::size_t turn = 0; turn < programs.size(); ++turn) {
        const std::size_t p = round % 2 == 0 ? turn : programs.size() - 1 - turn;
        const auto line = kxbench::convertWith(programs[p], drawing, folder / "out", settings);
        if (!line.ok) return state.SkipWithError("the program failed");
        figures[p].line.push_back(line.seconds);
      }
    }
  }
  const double system = kxbench::medianOf(trueTimes);
  state.counters["true_ms"] = system * 1000.0;
  state.counters["usage_ms"] = kxbench::medianOf(figures[0].usage) * 1000.0;
  state.counters["line_ms"] = kxbench::medianOf(figures[0].line) * 1000.0;
  state.counters["usage_over_true"] = kxbench::medianOf(figures[0].usage) / system;
  state.counters["line_over_true"] = kxbench::medianOf(figures[0].line) / system;
  if (programs.size() > 1) {
    state.counters["before_usage_over_true"] = kxbench::medianOf(figures[1].usage) / system;
    state.counters["before_line_over_true"] = kxbench::medianOf(figures[1].line) / system;
  }
}

BENCHMARK(BM_StartAgainstTrue)
    ->Name("StartAgainstTrue")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
