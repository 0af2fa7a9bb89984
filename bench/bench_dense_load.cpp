// Whole loads of entity-dense drawings: the files a busy plant or survey drawing produces, where
// nearly every byte belongs to an entity. The program writes its own drawings once (10k, 100k and
// 1M LINEs; 100k LWPOLYLINEs of 20 vertices; 10k blocks inserted 10 times each; 160k blocks whose
// names come in no order; one polyline of a million vertices, old-style and lightweight) into
// $TMPDIR/kestrix-bench, and loads any
// further files named on its command line (DXF or DWG):
//
//     build-bench/bench/bench_dense_load [benchmark flags] [drawing ...]
//
// Times are wall times, what a user waits for (the load reads ahead on a second thread). Counters:
// "MB_per_s" of file (MiB, as Google Benchmark's own rates), "heap_peak_MB" (the most heap in use
// during one load, counted by the allocator below, above what was in use before it, in one
// untimed load ahead of the timed ones: the counting is off while the loads are timed),
// "heap_x_file" (that peak over the file size), "us_per_entity", "bytes_per_vertex" (the heap
// peak per vertex of the one-polyline drawings) and "max_rss_MB" (the process's peak resident
// size so far).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <numeric>
#include <random>
#include <string>
#include <vector>
#include "app/SystemServices.h"
#include "bench/GeneratedDrawings.h"
#include "bench/HostSpeed.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "platform/dxf/OdDxfGroupReader.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdUsableCores.h"
#include "tests/support/QuietDatabaseHost.h"

// ---- a counting allocator: every heap block of the process passes through here ----

// The replaced operators below pair malloc with free themselves; the compiler, seeing
// std::free inlined into operator delete, takes it for a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
// The heap in use since the counting began (blocks of earlier freed while it runs count below
// zero) and its peak. Counting costs two atomic operations a block on the cache line both of
// the load's threads write: it runs in an untimed load of its own, never in a timed one.
std::atomic<bool> g_counting{false};
std::atomic<std::int64_t> g_inUse{0};
std::atomic<std::int64_t> g_peak{0};

void counted(void* p) {
  if (!p || !g_counting.load(std::memory_order_relaxed)) return;
  const auto size = std::int64_t(malloc_usable_size(p));
  const std::int64_t now = g_inUse.fetch_add(size, std::memory_order_relaxed) + size;
  std::int64_t peak = g_peak.load(std::memory_order_relaxed);
  while (now > peak && !g_peak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
  }
}

void* allocate(std::size_t size, std::size_t alignment = 0) {
  void* p = nullptr;
  if (alignment > alignof(std::max_align_t)) {
    if (posix_memalign(&p, alignment, size ? size : 1) != 0) p = nullptr;
  } else {
    p = std::malloc(size ? size : 1);
  }
  counted(p);
  return p;
}

void release(void* p) {
  if (!p) return;
  if (g_counting.load(std::memory_order_relaxed))
    g_inUse.fetch_sub(std::int64_t(malloc_usable_size(p)), std::memory_order_relaxed);
  std::free(p);
}
}  // namespace

void* operator new(std::size_t n) {
  if (void* p = allocate(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  if (void* p = allocate(n)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t n, std::align_val_t a) {
  if (void* p = allocate(n, std::size_t(a))) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) {
  if (void* p = allocate(n, std::size_t(a))) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return allocate(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return allocate(n); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }
void operator delete(void* p, std::align_val_t) noexcept { release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { release(p); }

namespace {

namespace fs = std::filesystem;

// ---- the generated drawings ----

class DxfWriter {
 public:
  explicit DxfWriter(const fs::path& path) : m_file(std::fopen(path.c_str(), "wb")) {
    if (!m_file) throw std::runtime_error("cannot write " + path.string());
  }
  ~DxfWriter() {
    if (m_file) std::fclose(m_file);
  }
  DxfWriter(const DxfWriter&) = delete;
  DxfWriter& operator=(const DxfWriter&) = delete;

  void text(int code, const char* value) { std::fprintf(m_file, "%3d\n%s\n", code, value); }
  void text(int code, const std::string& value) { text(code, value.c_str()); }
  void integer(int code, long long value) { std::fprintf(m_file, "%3d\n%6lld\n", code, value); }
  void real(int code, double value) { std::fprintf(m_file, "%3d\n%.6f\n", code, value); }
  void handle(int code, unsigned long long h) { std::fprintf(m_file, "%3d\n%llX\n", code, h); }
  unsigned long long next() { return m_handle++; }

 private:
  std::FILE* m_file;
  unsigned long long m_handle = 0x100;
};

constexpr unsigned long long kBlockTable = 1, kLayerTable = 2, kModelRecord = 0x1F,
                             kPaperRecord = 0x1B, kRootDictionary = 0xC, kGroupDictionary = 0xD;
constexpr int kLayers = 12;

void entityHead(DxfWriter& w, const char* type, unsigned long long owner, int layer,
                const char* subclass) {
  w.text(0, type);
  w.handle(5, w.next());
  w.handle(330, owner);
  w.text(100, "AcDbEntity");
  w.text(8, "Layer" + std::to_string(layer));
  w.text(100, subclass);
}

void line(DxfWriter& w, unsigned long long owner, long i) {
  entityHead(w, "LINE", owner, int(i % kLayers), "AcDbLine");
  w.real(10, double(i % 1000));
  w.real(20, double(i / 1000));
  w.real(30, 0.0);
  w.real(11, double(i % 1000) + 0.75);
  w.real(21, double(i / 1000) + 0.5);
  w.real(31, 0.0);
}

void tableHead(DxfWriter& w, const char* name, unsigned long long handle, long records) {
  w.text(0, "TABLE");
  w.text(2, name);
  w.handle(5, handle);
  w.handle(330, 0);
  w.text(100, "AcDbSymbolTable");
  w.integer(70, records);
}

void blockRecord(DxfWriter& w, unsigned long long h, const std::string& name) {
  w.text(0, "BLOCK_RECORD");
  w.handle(5, h);
  w.handle(330, kBlockTable);
  w.text(100, "AcDbSymbolTableRecord");
  w.text(100, "AcDbBlockTableRecord");
  w.text(2, name);
}

void blockBoundary(DxfWriter& w, bool begin, unsigned long long record, const std::string& name) {
  w.text(0, begin ? "BLOCK" : "ENDBLK");
  w.handle(5, w.next());
  w.handle(330, record);
  w.text(100, "AcDbEntity");
  w.text(8, "0");
  w.text(100, begin ? "AcDbBlockBegin" : "AcDbBlockEnd");
  if (!begin) return;
  w.text(2, name);
  w.integer(70, 0);
  w.real(10, 0.0);
  w.real(20, 0.0);
  w.real(30, 0.0);
  w.text(3, name);
}

std::string numberedBlockName(long b) { return "B" + std::to_string(b); }

// A drawing whose block records are the two spaces plus `blocks` named by `blockName` ("B<n>"
// unless told otherwise), and whose entities `body` writes (the BLOCKS section holds `blockBody`
// for each named block).
template <class Body, class BlockBody, class BlockName = std::string (*)(long)>
void writeDrawing(const fs::path& path, long blocks, Body body, BlockBody blockBody,
                  BlockName blockName = numberedBlockName) {
  DxfWriter w(path);
  w.text(0, "SECTION");
  w.text(2, "HEADER");
  w.text(9, "$ACADVER");
  w.text(1, "AC1015");
  w.text(9, "$HANDSEED");
  w.handle(5, 0xFFFFFFFull);
  w.text(0, "ENDSEC");
  w.text(0, "SECTION");
  w.text(2, "TABLES");
  tableHead(w, "LAYER", kLayerTable, kLayers + 1);
  for (int i = -1; i < kLayers; ++i) {
    w.text(0, "LAYER");
    w.handle(5, w.next());
    w.handle(330, kLayerTable);
    w.text(100, "AcDbSymbolTableRecord");
    w.text(100, "AcDbLayerTableRecord");
    w.text(2, i < 0 ? std::string("0") : "Layer" + std::to_string(i));
    w.integer(70, 0);
    w.integer(62, i < 0 ? 7 : 1 + i % 250);
    w.text(6, "Continuous");
  }
  w.text(0, "ENDTAB");
  tableHead(w, "BLOCK_RECORD", kBlockTable, blocks + 2);
  blockRecord(w, kModelRecord, "*Model_Space");
  blockRecord(w, kPaperRecord, "*Paper_Space");
  std::vector<unsigned long long> records;
  for (long b = 0; b < blocks; ++b) {
    records.push_back(w.next());
    blockRecord(w, records.back(), blockName(b));
  }
  w.text(0, "ENDTAB");
  w.text(0, "ENDSEC");
  w.text(0, "SECTION");
  w.text(2, "BLOCKS");
  blockBoundary(w, true, kModelRecord, "*Model_Space");
  blockBoundary(w, false, kModelRecord, "*Model_Space");
  blockBoundary(w, true, kPaperRecord, "*Paper_Space");
  blockBoundary(w, false, kPaperRecord, "*Paper_Space");
  for (long b = 0; b < blocks; ++b) {
    const std::string name = blockName(b);
    blockBoundary(w, true, records[std::size_t(b)], name);
    blockBody(w, records[std::size_t(b)], b);
    blockBoundary(w, false, records[std::size_t(b)], name);
  }
  w.text(0, "ENDSEC");
  w.text(0, "SECTION");
  w.text(2, "ENTITIES");
  body(w);
  w.text(0, "ENDSEC");
  w.text(0, "SECTION");
  w.text(2, "OBJECTS");
  w.text(0, "DICTIONARY");
  w.handle(5, kRootDictionary);
  w.handle(330, 0);
  w.text(100, "AcDbDictionary");
  w.integer(281, 1);
  w.text(3, "ACAD_GROUP");
  w.handle(350, kGroupDictionary);
  w.text(0, "DICTIONARY");
  w.handle(5, kGroupDictionary);
  w.handle(330, kRootDictionary);
  w.text(100, "AcDbDictionary");
  w.integer(281, 1);
  w.text(0, "ENDSEC");
  w.text(0, "EOF");
}

void noBlockBody(DxfWriter&, unsigned long long, long) {}

void writeLines(const fs::path& path, long count) {
  writeDrawing(
      path, 0,
      [count](DxfWriter& w) {
        for (long i = 0; i < count; ++i) line(w, kModelRecord, i);
      },
      noBlockBody);
}

void writePolylines(const fs::path& path, long count, int vertices) {
  writeDrawing(
      path, 0,
      [count, vertices](DxfWriter& w) {
        for (long i = 0; i < count; ++i) {
          entityHead(w, "LWPOLYLINE", kModelRecord, int(i % kLayers), "AcDbPolyline");
          w.integer(90, vertices);
          w.integer(70, 0);
          for (int v = 0; v < vertices; ++v) {
            w.real(10, double(i % 1000) + 0.1 * v);
            w.real(20, double(i / 1000) + ((v & 1) ? 0.05 : 0.0));
          }
        }
      },
      noBlockBody);
}

// One polyline of `vertices` vertices, old-style (POLYLINE, a VERTEX record per vertex, SEQEND)
// or lightweight: what each vertex costs in memory either way.
void writeLongPolyline(const fs::path& path, long vertices, bool oldStyle) {
  writeDrawing(
      path, 0,
      [vertices, oldStyle](DxfWriter& w) {
        const auto x = [](long v) { return double(v % 1000) * 0.5; };
        const auto y = [](long v) { return double(v / 1000) * 0.5 + ((v & 1) ? 0.25 : 0.0); };
        if (!oldStyle) {
          entityHead(w, "LWPOLYLINE", kModelRecord, 0, "AcDbPolyline");
          w.integer(90, vertices);
          w.integer(70, 0);
          for (long v = 0; v < vertices; ++v) {
            w.real(10, x(v));
            w.real(20, y(v));
          }
          return;
        }
        const unsigned long long polyline = w.next();
        w.text(0, "POLYLINE");
        w.handle(5, polyline);
        w.handle(330, kModelRecord);
        w.text(100, "AcDbEntity");
        w.text(8, "Layer0");
        w.text(100, "AcDb2dPolyline");
        w.integer(66, 1);
        w.real(10, 0.0);
        w.real(20, 0.0);
        w.real(30, 0.0);
        w.integer(70, 0);
        for (long v = 0; v < vertices; ++v) {
          w.text(0, "VERTEX");
          w.handle(5, w.next());
          w.handle(330, polyline);
          w.text(100, "AcDbEntity");
          w.text(8, "Layer0");
          w.text(100, "AcDbVertex");
          w.text(100, "AcDb2dVertex");
          w.real(10, x(v));
          w.real(20, y(v));
          w.real(30, 0.0);
        }
        w.text(0, "SEQEND");
        w.handle(5, w.next());
        w.handle(330, polyline);
        w.text(100, "AcDbEntity");
        w.text(8, "Layer0");
      },
      noBlockBody);
}

void writeInserts(const fs::path& path, long blocks, int insertsEach) {
  writeDrawing(
      path, blocks,
      [blocks, insertsEach](DxfWriter& w) {
        for (int k = 0; k < insertsEach; ++k) {
          for (long b = 0; b < blocks; ++b) {
            entityHead(w, "INSERT", kModelRecord, int(b % kLayers), "AcDbBlockReference");
            w.text(2, "B" + std::to_string(b));
            w.real(10, double(b % 100) * 20.0);
            w.real(20, double(b / 100) * 20.0 + k);
            w.real(30, 0.0);
          }
        }
      },
      [](DxfWriter& w, unsigned long long record, long b) {
        for (int i = 0; i < 4; ++i) line(w, record, b * 4 + i);
      });
}

// `blocks` blocks of one line each, whose names come in no order: each record goes into the
// middle of the block table's name index.
void writeShuffledBlocks(const fs::path& path, long blocks) {
  std::vector<long> numbers(std::size_t(blocks), 0);
  std::iota(numbers.begin(), numbers.end(), 0L);
  std::shuffle(numbers.begin(), numbers.end(), std::mt19937(1));
  writeDrawing(
      path, blocks, [](DxfWriter&) {},
      [](DxfWriter& w, unsigned long long record, long b) { line(w, record, b); },
      [&numbers](long b) { return numberedBlockName(numbers[std::size_t(b)]); });
}

struct Drawing {
  std::string name;
  fs::path path;
  long entities = 0;  // entities of the drawing (block contents included)
  long vertices = 0;  // polyline vertices, when they are what the drawing is made of
};

fs::path generatedFolder() {
  const char* tmp = std::getenv("TMPDIR");
  return fs::path(tmp && *tmp ? tmp : "/tmp") / "kestrix-bench";
}

// Writes the drawing unless an earlier run left it (a ".done" marker tells a whole one apart
// from one cut short).
template <class Write>
Drawing generated(const std::string& name, long entities, Write write, long vertices = 0) {
  const fs::path folder = generatedFolder();
  fs::create_directories(folder);
  const fs::path path = folder / (name + ".dxf");
  const fs::path done = folder / (name + ".done");
  if (!fs::exists(done) || !fs::exists(path)) {
    write(path);
    std::ofstream(done.string()) << "ok\n";
  }
  return {name, path, entities, vertices};
}

// ---- the load ----

double maxRssMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_maxrss) / 1024.0;
}

void loadDrawing(benchmark::State& state, const Drawing& drawing) {
  const kxbench::HostSpeedBeside hostSpeed(state);
  kxsupport::QuietHost& host = kxsupport::host();
  const double fileBytes = double(fs::file_size(drawing.path));
  // The stream the program opens a drawing with: its own system services, read access, an
  // existing file (read through its read-ahead with pread).
  OdStaticRxObject<ExSystemServices> services;
  const auto load = [&]() -> OdDbDatabasePtr {
    OdStreamBufPtr stream = services.createFile(OdString(drawing.path.string()), Oda::kFileRead,
                                                Oda::kShareDenyNo, Oda::kOpenExisting);
    try {
      return host.readDrawingStream(stream.get());
    } catch (const OdError& e) {
      state.SkipWithError(("the load failed: " + e.description().toUtf8()).c_str());
      return OdDbDatabasePtr();
    }
  };
  // The heap's peak, counted in a load of its own before the timed ones.
  g_inUse.store(0);
  g_peak.store(0);
  g_counting.store(true);
  OdDbDatabasePtr measured = load();
  g_counting.store(false);
  if (measured.isNull()) return;
  const auto heapPeak = std::size_t(std::max<std::int64_t>(g_peak.load(), 0));
  measured.release();
  for (auto _ : state) {
    OdDbDatabasePtr db = load();
    if (db.isNull()) return;
    benchmark::DoNotOptimize(db->nextFreeHandle());
    state.PauseTiming();
    db.release();  // freeing the database is not part of the load
    state.ResumeTiming();
  }
  state.SetLabel(drawing.path.filename().string());
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(fileBytes));
  state.counters["file_MB"] = fileBytes / (1024.0 * 1024.0);
  state.counters["MB_per_s"] = benchmark::Counter(fileBytes / (1024.0 * 1024.0),
                                                  benchmark::Counter::kIsIterationInvariantRate);
  state.counters["heap_peak_MB"] = double(heapPeak) / (1024.0 * 1024.0);
  state.counters["heap_x_file"] = double(heapPeak) / fileBytes;
  state.counters["max_rss_MB"] = maxRssMegabytes();
  if (drawing.vertices > 0)
    state.counters["bytes_per_vertex"] = double(heapPeak) / double(drawing.vertices);
  if (drawing.entities > 0) {
    state.counters["us_per_entity"] = benchmark::Counter(
        double(drawing.entities) * 1e-6,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  }
}

// The read the program does, timed whole: the load (scan, objects built or their values kept,
// the closing steps) and then every entity of model space opened, as the drawing's first walk
// opens them, on `threads` threads at most (the load's own helpers included). Counters: "MB_per_s"
// of file over the whole, "load_s" and "open_s" its two halves, and "tokenized_x_file", the bytes
// the DXF group readers read over the file's size (a record read twice counts twice).
void readDrawing(benchmark::State& state, const Drawing& drawing, unsigned threads) {
  const kxbench::HostSpeedBeside hostSpeed(state);
  kxsupport::QuietHost& host = kxsupport::host();
  const double fileBytes = double(fs::file_size(drawing.path));
  OdStaticRxObject<ExSystemServices> services;
  const OdWorkThreadLimit limit(threads);
  double loadSeconds = 0.0, openSeconds = 0.0;
  OdUInt64 tokenized = 0;
  std::size_t opened = 0;
  for (auto _ : state) {
    const OdUInt64 tokenizedBefore = odDxfBytesTokenized();
    const auto started = std::chrono::steady_clock::now();
    OdDbDatabasePtr db;
    try {
      OdStreamBufPtr stream = services.createFile(OdString(drawing.path.string()), Oda::kFileRead,
                                                  Oda::kShareDenyNo, Oda::kOpenExisting);
      db = host.readDrawingStream(stream.get());
    } catch (const OdError& e) {
      return state.SkipWithError(("the load failed: " + e.description().toUtf8()).c_str());
    }
    const auto loaded = std::chrono::steady_clock::now();
    opened = 0;
    {
      OdDbObjectPtr space = db->idOfModelSpaceBlock().openObject(OdDb::kForRead);
      auto* record = dynamic_cast<OdDbBlockTableRecord*>(space.get());
      if (!record) return state.SkipWithError("no model space");
      for (OdDbBlockEntityIteratorPtr it = record->newIterator(); !it->done(); it->step()) {
        OdDbObjectPtr entity = it->entity();
        if (!entity.isNull()) ++opened;
      }
    }
    const auto done = std::chrono::steady_clock::now();
    loadSeconds += std::chrono::duration<double>(loaded - started).count();
    openSeconds += std::chrono::duration<double>(done - loaded).count();
    state.PauseTiming();
    db.release();  // freeing the database is not part of the read
    tokenized = odDxfBytesTokenized() - tokenizedBefore;
    state.ResumeTiming();
  }
  const double runs = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.SetLabel(drawing.path.filename().string());
  state.counters["file_MB"] = fileBytes / (1024.0 * 1024.0);
  state.counters["MB_per_s"] = benchmark::Counter(fileBytes / (1024.0 * 1024.0),
                                                  benchmark::Counter::kIsIterationInvariantRate);
  state.counters["load_s"] = loadSeconds / runs;
  state.counters["open_s"] = openSeconds / runs;
  state.counters["entities"] = double(opened);
  state.counters["tokenized_x_file"] = double(tokenized) / fileBytes;
  state.counters["max_rss_MB"] = maxRssMegabytes();
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::vector<Drawing> drawings;
  for (int i = 1; i < argc; ++i) {
    const fs::path path(argv[i]);
    if (!fs::is_regular_file(path)) {
      std::fprintf(stderr, "bench_dense_load: no such drawing: %s\n", argv[i]);
      return 2;
    }
    drawings.push_back({path.filename().string(), path, 0});
  }
  if (drawings.empty()) {
    drawings.push_back(
        generated("lines_10k", 10000, [](const fs::path& p) { writeLines(p, 10000); }));
    drawings.push_back(
        generated("lines_100k", 100000, [](const fs::path& p) { writeLines(p, 100000); }));
    drawings.push_back(
        generated("lines_1M", 1000000, [](const fs::path& p) { writeLines(p, 1000000); }));
    drawings.push_back(generated("lwpolylines_100k_x20", 100000,
                                 [](const fs::path& p) { writePolylines(p, 100000, 20); }));
    drawings.push_back(generated("blocks_10k_x10", 10000 * 4 + 100000,
                                 [](const fs::path& p) { writeInserts(p, 10000, 10); }));
    drawings.push_back(generated("blocks_160k_shuffled", 160000,
                                 [](const fs::path& p) { writeShuffledBlocks(p, 160000); }));
    drawings.push_back(generated(
        "polyline_old_1M", 1, [](const fs::path& p) { writeLongPolyline(p, 1000000, true); },
        1000000));
    drawings.push_back(generated(
        "polyline_lw_1M", 1, [](const fs::path& p) { writeLongPolyline(p, 1000000, false); },
        1000000));
  }
  const bool named = argc > 1;
  if (!named)
    drawings.push_back({"ordinary_lines_1M_r2010", kxbench::ordinaryMillionLinesDxf(), 1000000});
  // The whole read, objects built, on one thread and on four: of the drawings named, else of an
  // ordinary file and of the dense one of as many lines.
  for (const Drawing& d : drawings) {
    if (!named && d.name != "ordinary_lines_1M_r2010" && d.name != "lines_1M") continue;
    for (const unsigned threads : {1u, 4u}) {
      auto* b = benchmark::RegisterBenchmark(
          ("read/" + d.name + "/threads:" + std::to_string(threads)).c_str(),
          [d, threads](benchmark::State& s) { readDrawing(s, d, threads); });
      b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    }
  }
  for (const Drawing& d : drawings) {
    auto* b = benchmark::RegisterBenchmark(("load/" + d.name).c_str(),
                                           [d](benchmark::State& s) { loadDrawing(s, d); });
    b->Unit(benchmark::kMillisecond);
    // Its rates are of wall time, what a user waits for, not of the main thread's processor time.
    b->UseRealTime();
    if (fs::file_size(d.path) > (32u << 20)) b->Iterations(1);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
