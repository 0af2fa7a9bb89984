// The W2D import: a generated W2D stream of 100,000 polylines (ten vertices each, 32-bit
// relative points, under one colour, layer and line weight) imported into a new database, both
// passes (extents and build). Counters: "MB_per_s" of stream, "file_MB", "polylines", and
// "rss_growth_x_file": how far the process's peak resident size grew during the first import,
// over the stream's size (the goal is a peak under 10 times the file).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <cstdint>
#include <string>
#include <vector>
#include "bench/HostSpeed.h"
#include "db/core/database/OdDbDatabase.h"
#include "dwfimport/DwfImporter.h"
#include "dwfimport/W2dOpcodes.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "tests/support/QuietDatabaseHost.h"

namespace {

constexpr int kPolylines = 100000;
constexpr int kVertices = 10;

void putW2dBench32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}

std::vector<std::uint8_t> generatedStream() {
  std::string w = "(W2D V06.00)(Layer 1 'Lines')";
  w.push_back(static_cast<char>(TD_DWF_IMPORT::kW2dSetColorIndex));
  w.push_back(3);
  w.push_back(static_cast<char>(TD_DWF_IMPORT::kW2dSetLineWeight));
  putW2dBench32(w, 10);
  std::int64_t x = 0, y = 0;
  for (int i = 0; i < kPolylines; ++i) {
    w.push_back(static_cast<char>(TD_DWF_IMPORT::kW2dPolyline32));
    w.push_back(static_cast<char>(kVertices));
    // Each polyline starts on its own row: a zig-zag of ten vertices.
    const std::int64_t startX = (i % 300) * 1000, startY = (i / 300) * 1000;
    for (int v = 0; v < kVertices; ++v) {
      const std::int64_t px = startX + v * 90, py = startY + (v % 2) * 400;
      putW2dBench32(w, static_cast<std::uint32_t>(px - x));
      putW2dBench32(w, static_cast<std::uint32_t>(py - y));
      x = px;
      y = py;
    }
  }
  w += "(EndOfDWF)";
  return {w.begin(), w.end()};
}

double maxRssBytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_maxrss) * 1024.0;
}

void ImportGeneratedPolylines(benchmark::State& state) {
  const kxbench::HostSpeedBeside hostSpeed(state);
  kxsupport::QuietHost& host = kxsupport::host();
  const std::vector<std::uint8_t> stream = generatedStream();
  const double fileBytes = double(stream.size());
  double growth = -1.0;
  for (auto _ : state) {
    state.PauseTiming();
    OdDbDatabasePtr db = host.newDatabase(true, 1);
    OdStaticRxObject<TD_DWF_IMPORT::DwfImporter> importer;
    importer.settings().Database = db;
    importer.settings().StreamBytes = stream;
    const double before = maxRssBytes();
    state.ResumeTiming();
    if (importer.import() != TD_DWF_IMPORT::kDwfImportOk) {
      state.SkipWithError(("the import failed: " + importer.failure()).c_str());
      return;
    }
    state.PauseTiming();
    if (growth < 0) growth = (maxRssBytes() - before) / fileBytes;
    importer.settings().Database.release();
    db.release();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(fileBytes));
  state.counters["file_MB"] = fileBytes / (1024.0 * 1024.0);
  state.counters["polylines"] = kPolylines;
  state.counters["MB_per_s"] = benchmark::Counter(fileBytes / (1024.0 * 1024.0),
                                                  benchmark::Counter::kIsIterationInvariantRate);
  state.counters["rss_growth_x_file"] = growth;
}

BENCHMARK(ImportGeneratedPolylines)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
