// Reading DXF files: the section scan of the largest corpus drawings (every record of every
// section), from memory and through the program's file stream, and the full load into a database
// (scan, objects, references, repairs). Bytes per second give the time per megabyte; the peak
// resident size after the runs is reported as a counter.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "app/SystemServices.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseModule.h"
#include "db/core/database/OdDbHostAppServices.h"
#include "db/objects/OdDbObjectsModule.h"
#include "platform/dxf/OdDxfFileScanner.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdKernel.h"
#include "platform/kernel/OdRxModule.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdRxSystemServices.h"
#include "tests/support/Corpus.h"
#include "tests/support/QuietDatabaseHost.h"

namespace {

namespace fs = std::filesystem;

// The three largest DXF files of the corpus.
const std::vector<fs::path>& largestFiles() {
  static const std::vector<fs::path> files = [] {
    std::vector<fs::path> all;
    const fs::path root = kxtest::corpusDrawingsDir();
    if (kxtest::haveCorpus()) {
      for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (e.is_regular_file() && e.path().extension() == ".dxf") all.push_back(e.path());
      }
    }
    std::sort(all.begin(), all.end(), [](const fs::path& a, const fs::path& b) {
      return fs::file_size(a) > fs::file_size(b);
    });
    if (all.size() > 3) all.resize(3);
    return all;
  }();
  return files;
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

double peakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

std::size_t recordCount(const OdDxfFileContents& c) {
  return c.tables.size() + c.blocks.size() + c.entities.size() + c.objects.size();
}

void BM_DxfScanMemory(benchmark::State& state) {
  const auto& files = largestFiles();
  if (std::size_t(state.range(0)) >= files.size()) {
    state.SkipWithError(kxtest::noCorpusMessage().c_str());
    return;
  }
  const fs::path& path = files[std::size_t(state.range(0))];
  const std::string data = readFile(path);
  std::size_t records = 0;
  for (auto _ : state) {
    const OdDxfFileContents contents = odDxfScanMemory(data.data(), data.size());
    records = recordCount(contents);
    benchmark::DoNotOptimize(records);
  }
  state.SetLabel(path.parent_path().filename().string() + "/" + path.filename().string());
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(data.size()));
  state.counters["records"] = double(records);
  state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_DxfScanMemory)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_DxfScanFileStream(benchmark::State& state) {
  const auto& files = largestFiles();
  if (files.empty()) {
    state.SkipWithError(kxtest::noCorpusMessage().c_str());
    return;
  }
  const fs::path& path = files.front();
  const auto size = fs::file_size(path);
  // The program's own file streams (read streams), as its converter opens a drawing.
  OdStaticRxObject<ExSystemServices> services;
  for (auto _ : state) {
    OdStreamBufPtr stream = services.createFile(OdString(path.string()), Oda::kFileRead,
                                                Oda::kShareDenyNo, Oda::kOpenExisting);
    const OdDxfFileContents contents = odDxfScanStream(stream.get());
    benchmark::DoNotOptimize(contents.entities.size());
  }
  state.SetLabel(path.filename().string());
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(size));
  state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_DxfScanFileStream)->Unit(benchmark::kMillisecond);

// The whole read through the stream the program opens a drawing with: a normal read, and
// recover mode when that fails (as the converter does).
void BM_DxfLoadDatabase(benchmark::State& state) {
  const auto& files = largestFiles();
  kxsupport::QuietHost* host = &kxsupport::host();
  if (std::size_t(state.range(0)) >= files.size() || !host) {
    state.SkipWithError((kxtest::noCorpusMessage() + " or no database module").c_str());
    return;
  }
  const fs::path& path = files[std::size_t(state.range(0))];
  const auto size = fs::file_size(path);
  OdStaticRxObject<ExSystemServices> services;
  std::size_t objects = 0;
  for (auto _ : state) {
    OdStreamBufPtr stream = services.createFile(OdString(path.string()), Oda::kFileRead,
                                                Oda::kShareDenyNo, Oda::kOpenExisting);
    OdDbDatabasePtr db;
    try {
      db = host->readDrawingStream(stream.get());
    } catch (const OdError&) {
      stream->rewind();
      db = host->salvageDrawingFile(stream.get());
    }
    objects = std::size_t(db->nextFreeHandle());
    benchmark::DoNotOptimize(objects);
  }
  state.SetLabel(path.parent_path().filename().string() + "/" + path.filename().string());
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(size));
  state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_DxfLoadDatabase)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace
