// The picture device's two roads through the graphics cache, over every corpus drawing in one
// process: each entity recorded into its node and the recording played ("KeepRecordings" on),
// and each entity drawn at display (off). Each round reads every drawing once per road and times
// what follows the read (layout, device, render, picture pass, PNG save at 1168 x 826); the two
// roads take turns first from round to round.
//
//     build-bench/bench/bench_recording_road [--benchmark_filter=...]
//
// Counters: "direct_s" and "recorded_s", the sums over the drawings of each drawing's median
// time on that road; "recorded_over_direct", their ratio; "drawings", how many were drawn.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>
#include "app/KestrixApp.h"
#include "app/OutputSurface.h"
#include "db/core/database/OdDbDatabase.h"
#include "tests/support/Corpus.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 1168;
constexpr int kHeight = 826;
constexpr int kRounds = 5;

std::vector<fs::path> corpusDrawings() {
  std::vector<fs::path> drawings;
  if (!kxtest::haveCorpus()) return drawings;
  for (const auto& entry : fs::recursive_directory_iterator(kxtest::corpusDrawingsDir())) {
    std::string extension = entry.path().extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (entry.is_regular_file() && (extension == ".dwg" || extension == ".dxf"))
      drawings.push_back(entry.path());
  }
  std::sort(drawings.begin(), drawings.end());
  return drawings;
}

// Seconds from the read to the saved picture; negative when the drawing failed.
double drawOnce(CIMGOpenDwg& converter, const fs::path& drawing, bool keepRecordings) {
  const fs::path folder = fs::temp_directory_path() / "kestrix-bench" / "recording-road";
  fs::create_directories(folder);
  std::string name = (folder / drawing.stem()).string();
  converter.keepRecordings = keepRecordings;
  try {
    const OdGiConversion conversion = converter.startConversion();
    OdDbDatabasePtr database = converter.openDrawing(drawing.string());
    if (database.isNull()) return -1.0;
    const auto started = std::chrono::steady_clock::now();
    OutputSurface surface = converter.makeOutputSurface();
    CIMGOpenDwg::giveModelView(database.get());
    CIMGOpenDwg::switchOffLayers(database.get(), converter.offLayers);
    converter.chooseLayout(database.get());
    converter.drawAndSave(database.get(), surface, name);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  } catch (const std::exception&) {
    return -1.0;
  }
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void BM_RecordedAgainstDirectOverTheCorpus(benchmark::State& state) {
  const std::vector<fs::path> drawings = corpusDrawings();
  if (drawings.empty()) {
    state.SkipWithError(kxtest::noCorpusMessage().c_str());
    return;
  }
  // The progress meter's lines would drown the benchmark's table: stdout goes nowhere while
  // the drawings convert.
  std::fflush(stdout);
  const int savedStdout = ::dup(STDOUT_FILENO);
  if (const int nowhere = ::open("/dev/null", O_WRONLY); nowhere >= 0) {
    ::dup2(nowhere, STDOUT_FILENO);
    ::close(nowhere);
  }
  std::ostringstream out, err;
  CKestrixApp app(out, err);
  app.InitInstance({"/?"});
  CIMGOpenDwg& converter = app.converter;
  converter.setColorOptions(0, 0, 100 / 25.4);
  converter.setOutputFormat(2, 3, 100, 0, 0, 1, kWidth, kHeight);  // PNG
  converter.offLayers.clear();
  converter.createBatchMetafile();
  double direct = 0.0, recorded = 0.0;
  int drawn = 0;
  for (auto _ : state) {
    // times[road][drawing][round]
    std::vector<std::vector<double>> times[2];
    for (auto& road : times) road.assign(drawings.size(), {});
    for (int round = 0; round < kRounds; ++round)
      for (std::size_t i = 0; i < drawings.size(); ++i)
        for (int turn = 0; turn < 2; ++turn) {
          const int road = (round + turn) % 2;  // 1: recorded
          const double seconds = drawOnce(converter, drawings[i], road == 1);
          if (seconds >= 0.0) times[road][i].push_back(seconds);
        }
    direct = recorded = 0.0;
    drawn = 0;
    for (std::size_t i = 0; i < drawings.size(); ++i) {
      if (times[0][i].size() != kRounds || times[1][i].size() != kRounds) continue;
      direct += median(times[0][i]);
      recorded += median(times[1][i]);
      ++drawn;
    }
  }
  converter.deleteBatchMetafile();
  app.ExitInstance();
  std::fflush(stdout);
  if (savedStdout >= 0) {
    ::dup2(savedStdout, STDOUT_FILENO);
    ::close(savedStdout);
  }
  state.counters["direct_s"] = direct;
  state.counters["recorded_s"] = recorded;
  state.counters["recorded_over_direct"] = direct > 0.0 ? recorded / direct : 0.0;
  state.counters["drawings"] = drawn;
}
BENCHMARK(BM_RecordedAgainstDirectOverTheCorpus)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
