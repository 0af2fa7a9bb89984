// What a solid costs beside a LINE: drawings of 2,000 LINEs and of 2,000 3DSOLID boxes (SAT
// text, each box of its own size about the origin), the 1,000 largest of those boxes alone, and
// one of a single LINE as their base, converted to PNG at 1168 x 826 by whole processes taking
// turns round by round.
//
//     build-bench/bench/bench_solid_cost [benchmark flags]
//
// - SatBoxOverLine: 15 rounds, after one conversion of the base left out; "line_us" and
//   "box_us" are the marginal costs, each drawing's median wall time less the base's over its
//   2,000 entities, "box_over_line" the second over the first; "box_kb" the median peak resident
//   size beyond the base's over the boxes, in KB; "box_marginal_kb" the median peak of all
//   2,000 boxes beyond that of their 1,000 largest alone (the same extents, so the same zoom, a
//   picture drawn over as wholly and the painter's thread started alike) over the 1,000 added:
//   what one more box holds, where "box_kb" also carries what a drawing of boxes holds at all
//   and the one-LINE base does not (the picture's touched pixels, the painter's queue, the
//   solids' code). KESTRIX_PROGRAM names the program timed (a
//   copy of this build's; bench/WholeProcessRuns.h). With KESTRIX_BEFORE_PROGRAM naming another
//   build (an older one) it converts in the same rounds, and the figures of that build carry
//   "before_".
#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "bench/GeneratedDrawings.h"
#include "bench/HostSpeed.h"
#include "bench/WholeProcessRuns.h"
#include "tests/app/SolidSatFixture.h"

#ifndef KX_KESTRIX_PROGRAM
#error "KX_KESTRIX_PROGRAM is set by the build (bench/CMakeLists.txt)"
#endif

namespace {

namespace fs = std::filesystem;

constexpr int kEntities = 2000;

// An R2000 DXF of `count` LINEs side by side, or of as many boxes from the `first`-th, written
// once.
fs::path entitiesDxf(const fs::path& folder, const std::string& kind, int count, int first = 0) {
  const std::string from = first == 0 ? std::string() : "_from_" + std::to_string(first);
  const fs::path path = folder / (kind + "_" + std::to_string(count) + from + ".dxf");
  if (fs::exists(path)) return path;
  std::ofstream out(path, std::ios::binary);
  out << "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
  for (int i = first; i < first + count; ++i) {
    if (kind == "lines") {
      out << "0\nLINE\n8\n0\n10\n"
          << i % 100 << "\n20\n"
          << i / 100 << "\n11\n"
          << i % 100 + 0.5 << "\n21\n"
          << i / 100 + 0.5 << "\n";
    } else {
      const double side = 10.0 + 0.01 * i;
      out << "0\n3DSOLID\n8\n0\n100\nAcDbEntity\n100\nAcDbModelerGeometry\n70\n1\n"
          << kxtest::satGroups(kxtest::boxSat(side, side * 0.75, side * 0.5));
    }
  }
  out << "0\nENDSEC\n0\nEOF\n";
  return path;
}

struct Series {
  std::vector<double> base, lines, boxes, basePeak, boxesPeak, largerHalfPeak;
};

void BM_SatBoxOverLine(benchmark::State& state) {
  const kxbench::HostSpeedBeside hostSpeed(state);
  const fs::path folder = kxbench::generatedFolder() / "solid_cost";
  fs::create_directories(folder / "out");
  const fs::path base = entitiesDxf(folder, "lines", 1);
  const fs::path lines = entitiesDxf(folder, "lines", kEntities);
  const fs::path boxes = entitiesDxf(folder, "boxes", kEntities);
  const fs::path largerHalf = entitiesDxf(folder, "boxes", kEntities / 2, kEntities / 2);
  const fs::path settings = kxbench::pngSettings(folder, 1168, 826);
  const std::vector<std::string> programs =
      kxbench::programsToCompare(kxbench::programToTime(KX_KESTRIX_PROGRAM));
  std::vector<Series> series(programs.size());
  // A run asks for huge pages only when the last run ended moments before it
  // (platform/startup/OdHugePagesChoice.h), and a peak in huge pages is another figure: the base
  // alone 15.5 MB against 8.5 MB in small pages. One conversion left out of the figures first,
  // so that the first measured run starts as warm as every other.
  kxbench::convertWith(programs.front(), base, folder / "out", settings);
  for (auto _ : state) {
    for (int round = 0; round < 15; ++round) {
      for (std::size_t p = 0; p < programs.size(); ++p) {
        const auto one = kxbench::convertWith(programs[p], base, folder / "out", settings);
        const auto many = kxbench::convertWith(programs[p], lines, folder / "out", settings);
        const auto solids = kxbench::convertWith(programs[p], boxes, folder / "out", settings);
        const auto half = kxbench::convertWith(programs[p], largerHalf, folder / "out", settings);
        if (!one.ok || !many.ok || !solids.ok || !half.ok)
          return state.SkipWithError("the program failed");
        series[p].base.push_back(one.seconds);
        series[p].lines.push_back(many.seconds);
        series[p].boxes.push_back(solids.seconds);
        series[p].basePeak.push_back(one.peakKilobytes);
        series[p].boxesPeak.push_back(solids.peakKilobytes);
        series[p].largerHalfPeak.push_back(half.peakKilobytes);
      }
    }
  }
  for (std::size_t p = 0; p < programs.size(); ++p) {
    const std::string prefix = p == 0 ? "" : "before_";
    const Series& s = series[p];
    const double baseSeconds = kxbench::medianOf(s.base);
    const double lineUs = (kxbench::medianOf(s.lines) - baseSeconds) * 1e6 / kEntities;
    const double boxUs = (kxbench::medianOf(s.boxes) - baseSeconds) * 1e6 / kEntities;
    state.counters[prefix + "line_us"] = lineUs;
    state.counters[prefix + "box_us"] = boxUs;
    state.counters[prefix + "box_over_line"] = lineUs > 0.0 ? boxUs / lineUs : 0.0;
    state.counters[prefix + "box_kb"] =
        (kxbench::medianOf(s.boxesPeak) - kxbench::medianOf(s.basePeak)) / kEntities;
    state.counters[prefix + "box_marginal_kb"] =
        (kxbench::medianOf(s.boxesPeak) - kxbench::medianOf(s.largerHalfPeak)) /
        (kEntities - kEntities / 2);
  }
}

BENCHMARK(BM_SatBoxOverLine)->Name("SatBoxOverLine")->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
