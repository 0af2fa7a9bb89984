// Reading the largest corpus DWG files of each layout down to raw object records: the file
// header, page and section maps, decompression, classes, the object map and the framing (size,
// CRC, type, handle) of every object. Throughput is in bytes of file per second; "peak_rss_mb"
// is the process's peak resident memory after the runs. The loadDatabase runs read the same
// files, opened as the program opens a drawing, whole into a database (classes, objects
// through their field input, header); they time the loader alone, not the database's teardown.
// The readDrawing runs time the read the program does: the host's read of the file (the loader
// and the read's closing steps, which complete the database), 21 reads, their median.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "app/SystemServices.h"
#include "bench/HostSpeed.h"
#include "db/core/database/OdDbDatabaseModule.h"
#include "db/core/database/OdDbHostAppServices.h"
#include "db/io/OdDbDwgLoader.h"
#include "db/objects/OdDbObjectsModule.h"
#include "platform/dwg/DwgFile.h"
#include "platform/kernel/OdKernel.h"
#include "platform/kernel/OdRxModule.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdRxSystemServices.h"
#include "tests/support/Corpus.h"
#include "tests/support/QuietDatabaseHost.h"

namespace {

std::vector<OdUInt8> load(const std::string& name) {
  std::ifstream in(kxtest::corpusDrawing(name).string(), std::ios::binary);
  return std::vector<OdUInt8>((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
}

void skipMissing(benchmark::State& state, const char* name) {
  state.SkipWithError((name + std::string(" is missing: ") + kxtest::noCorpusMessage()).c_str());
}

void readToRawRecords(benchmark::State& state, const char* name) {
  const std::vector<OdUInt8> bytes = load(name);
  if (bytes.empty()) {
    skipMissing(state, name);
    return;
  }
  std::size_t objects = 0;
  for (auto _ : state) {
    const auto file = DwgFile::read(bytes);
    objects = 0;
    for (const DwgObjectLocation& location : file->objectMap()) {
      const DwgRawObject record = file->frameObject(location);
      benchmark::DoNotOptimize(record.type);
      ++objects;
    }
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
  state.counters["objects"] = double(objects);
  state.counters["file_mb"] = double(bytes.size()) / (1024.0 * 1024.0);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_mb"] = double(usage.ru_maxrss) / 1024.0;
}

long minorFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

void loadDatabase(benchmark::State& state, const char* name) {
  const std::string path = kxtest::corpusDrawing(name).string();
  OdStaticRxObject<ExSystemServices> services;
  if (!services.accessFile(OdString(path), Oda::kFileRead)) {
    skipMissing(state, name);
    return;
  }
  const auto size = services.getFileSize(OdString(path));
  std::size_t read = 0;
  const long faultsBefore = minorFaults();
  for (auto _ : state) {
    // The stream the program opens a drawing with (a read stream).
    OdStreamBufPtr stream =
        services.createFile(OdString(path), Oda::kFileRead, Oda::kShareDenyNo, Oda::kOpenExisting);
    OdDbDatabasePtr db = kxsupport::host().newDatabase(false);
    OdDbDwgLoader loader(db.get());
    loader.read(stream.get());
    read = loader.stats().objectsRead;
    // The program drops a drawing at exit without tearing it down: only the load is timed.
    state.PauseTiming();
    db.release();
    stream.release();
    state.ResumeTiming();
  }
  state.counters["faults_per_load"] =
      double(minorFaults() - faultsBefore) / double(std::max<std::int64_t>(state.iterations(), 1));
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(size));
  state.counters["MB_per_s"] = benchmark::Counter(double(size) / (1024.0 * 1024.0),
                                                  benchmark::Counter::kIsIterationInvariantRate);
  state.counters["objects_read"] = double(read);
  state.counters["file_mb"] = double(size) / (1024.0 * 1024.0);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_mb"] = double(usage.ru_maxrss) / 1024.0;
}

// The read the program does of one drawing, closing steps included: 21 reads, the median
// one's figures (a read of some tens of milliseconds swings by a third on a shared machine).
void readDrawing(benchmark::State& state, const char* name) {
  const kxbench::HostSpeedBeside hostSpeed(state);
  const std::string path = kxtest::corpusDrawing(name).string();
  OdStaticRxObject<ExSystemServices> services;
  if (!services.accessFile(OdString(path), Oda::kFileRead)) {
    skipMissing(state, name);
    return;
  }
  const double megabytes = double(services.getFileSize(OdString(path))) / (1024.0 * 1024.0);
  constexpr int kReads = 21;
  std::vector<double> seconds;
  for (auto _ : state) {
    for (int read = 0; read < kReads; ++read) {
      OdStreamBufPtr stream = services.createFile(OdString(path), Oda::kFileRead, Oda::kShareDenyNo,
                                                  Oda::kOpenExisting);
      const auto start = std::chrono::steady_clock::now();
      OdDbDatabasePtr db = kxsupport::host().readDrawingStream(stream.get());
      seconds.push_back(
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
      // The program drops a drawing at exit without tearing it down: the teardown is not timed.
      db.release();
    }
  }
  std::sort(seconds.begin(), seconds.end());
  const double median = seconds[seconds.size() / 2];
  state.counters["median_ms"] = median * 1000.0;
  state.counters["MB_per_s"] = megabytes / median;
  state.counters["file_mb"] = megabytes;
}

}  // namespace

BENCHMARK_CAPTURE(readDrawing, r2018_Dynblocks, "2018/Dynblocks.dwg")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readDrawing, r2004_material, "2004/material.dwg")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(loadDatabase, r2018_Dynblocks, "2018/Dynblocks.dwg")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(loadDatabase, r2004_material, "2004/material.dwg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(loadDatabase, r2013_gh44, "2013/gh44-error.dwg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(loadDatabase, r2000_TS1, "2000/TS1.dwg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(loadDatabase, r2007_ATMOS, "2007/ATMOS-DC22S.dwg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(loadDatabase, r2010_Leader, "2010/Leader.dwg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readToRawRecords, r2018_Dynblocks, "2018/Dynblocks.dwg")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readToRawRecords, r2004_material, "2004/material.dwg")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readToRawRecords, r2013_gh44, "2013/gh44-error.dwg")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readToRawRecords, r2000_TS1, "2000/TS1.dwg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readToRawRecords, r2007_ATMOS, "2007/ATMOS-DC22S.dwg")
    ->Unit(benchmark::kMillisecond);
