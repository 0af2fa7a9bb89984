// The import of a whole DWF 6 package into a new database: the package read (zip, manifest,
// every descriptor), one paper-space layout made per sheet and each sheet's page read in both
// passes. Packages of 1,000 and of 10,000 sheets of one line each, each imported three times
// (the median taken: the figures of a shared machine move with its load). Counters:
// "us_per_sheet_1000", "us_per_sheet_10000" and their ratio "per_sheet_growth": the work is linear
// in the sheets when it stays near 1 (each new layout once made the next one re-sort the names of
// all before it: 10,000 sheets took 58 s).
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>
#include "bench/HostSpeed.h"
#include "db/core/database/OdDbDatabase.h"
#include "dwfimport/DwfImporter.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "tests/dwfimport/ManySheetsFixture.h"
#include "tests/support/QuietDatabaseHost.h"

namespace {

// Microseconds per sheet of one import of the package; negative when it failed.
double microsecondsPerSheetOfImport(const std::vector<std::uint8_t>& package, int sheets) {
  OdDbDatabasePtr db = kxsupport::host().newDatabase(true, 1);
  OdStaticRxObject<TD_DWF_IMPORT::DwfImporter> importer;
  importer.settings().Database = db;
  importer.settings().StreamBytes = package;
  const auto start = std::chrono::steady_clock::now();
  const int result = importer.import();
  const auto end = std::chrono::steady_clock::now();
  if (result != TD_DWF_IMPORT::kDwfImportOk ||
      static_cast<int>(importer.layoutNames().size()) != sheets)
    return -1.0;
  return std::chrono::duration<double, std::micro>(end - start).count() / sheets;
}

// The median of three imports' microseconds per sheet; negative when one failed.
double medianMicrosecondsPerSheet(const std::vector<std::uint8_t>& package, int sheets) {
  std::vector<double> runs;
  for (int i = 0; i < 3; ++i) runs.push_back(microsecondsPerSheetOfImport(package, sheets));
  std::sort(runs.begin(), runs.end());
  return runs[0] < 0 ? -1.0 : runs[1];
}

void ImportDwfPackageSheets(benchmark::State& state) {
  const kxbench::HostSpeedBeside hostSpeed(state);
  const std::vector<std::uint8_t> thousand = manySheetsPackage(1000);
  const std::vector<std::uint8_t> tenThousand = manySheetsPackage(10000);
  double small = 0, large = 0;
  for (auto _ : state) {
    small = medianMicrosecondsPerSheet(thousand, 1000);
    large = medianMicrosecondsPerSheet(tenThousand, 10000);
    if (small < 0 || large < 0) {
      state.SkipWithError("the import failed or left sheets out");
      return;
    }
  }
  state.counters["us_per_sheet_1000"] = small;
  state.counters["us_per_sheet_10000"] = large;
  state.counters["per_sheet_growth"] = large / small;
}

BENCHMARK(ImportDwfPackageSheets)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
