// Building dimension blocks: 10,000 aligned dimensions of a generated drawing, read without
// their blocks, each rebuilt (points and variables read, text composed and measured, lines,
// arrowheads, text and definition points made and stored in a new "*D" block). The aim is
// under 50 microseconds per dimension; the read itself is not timed.
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>
#include "bench/HostSpeed.h"
#include "db/annotation/dimensions/OdDbDimension.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "dimrecompute/OdDimRecomputeModule.h"
#include "dimrecompute/OdDimRecomputor.h"
#include "platform/kernel/OdMemoryStream.h"
#include "tests/support/QuietDatabaseHost.h"

namespace {

constexpr int kDimensions = 10000;

// Aligned dimensions on a grid, each over a differently sloped span so the texts differ.
std::string drawingOfAlignedDimensions() {
  std::string text =
      "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
  for (int i = 0; i < kDimensions; ++i) {
    const double x = (i % 100) * 20.0, y = (i / 100) * 20.0;
    const double dx = 5.0 + (i % 7), dy = (i % 5) - 2.0;
    const auto point = [&](int code, double px, double py) {
      return std::to_string(code) + "\n" + std::to_string(px) + "\n" + std::to_string(code + 10) +
             "\n" + std::to_string(py) + "\n" + std::to_string(code + 20) + "\n0\n";
    };
    text += "0\nDIMENSION\n100\nAcDbEntity\n8\n0\n100\nAcDbDimension\n" +
            point(10, x + dx, y + dy + 3.0) + point(11, x, y) +
            "70\n1\n3\nStandard\n100\nAcDbAlignedDimension\n" + point(13, x, y) +
            point(14, x + dx, y + dy);
  }
  return text + "0\nENDSEC\n0\nEOF\n";
}

OdDbDatabasePtr readDrawing(const std::string& bytes) {
  OdMemoryStreamPtr stream = OdMemoryStream::createNew();
  stream->putBytes(bytes.data(), OdUInt32(bytes.size()));
  stream->rewind();
  return kxsupport::host().readDrawingStream(stream.get());
}

std::vector<OdDbObjectId> modelSpaceDimensions(OdDbDatabase* db) {
  std::vector<OdDbObjectId> ids;
  OdDbObjectPtr space = db->idOfModelSpaceBlock().openObject();
  OdDbBlockTableRecord* block = OdDbBlockTableRecord::cast(space.get()).get();
  for (OdDbBlockEntityIteratorPtr it = block->newIterator(); !it->done(); it->step())
    if (OdDbDimension::cast(it->entity(OdDb::kForRead, false).get())) ids.push_back(it->objectId());
  return ids;
}

void RebuildAlignedDimensions(benchmark::State& state) {
  const kxbench::HostSpeedBeside hostSpeed(state);
  // The module is not loaded while reading, so the dimensions stay without blocks.
  const std::string bytes = drawingOfAlignedDimensions();
  std::int64_t rebuilt = 0;
  double seconds = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    OdDbDatabasePtr db = readDrawing(bytes);
    const std::vector<OdDbObjectId> ids = modelSpaceDimensions(db.get());
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    for (const OdDbObjectId& id : ids) {
      OdDbObjectPtr object = id.openObject(OdDb::kForWrite);
      odDimRebuildBlock(OdDbDimension::cast(object.get()).get());
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    rebuilt += std::int64_t(ids.size());
    state.PauseTiming();
    db.release();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(rebuilt);
  if (rebuilt > 0) state.counters["us_per_dimension"] = seconds * 1e6 / double(rebuilt);
}
BENCHMARK(RebuildAlignedDimensions)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
