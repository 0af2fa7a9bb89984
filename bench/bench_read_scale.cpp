// Drawings that once blew up, converted to PNG by the program itself (whole processes of
// `kestrix`, the one built beside this benchmark), each written once into $TMPDIR/kestrix-bench:
//
// - NestedHatch10k: one solid hatch of 10,000 nested square loops (its fill once grew with the
//   square of the loops: 3,000 took 2.5 GB); NestedPatternHatch10k the same loops hatched ANSI31.
// - PolylineOld1M and PolylineLw1M: one polyline of a million vertices, old-style (a VERTEX
//   record per vertex) and lightweight.
// - Long lists, each once read in time that grew with the square of its length: Group100k (one
//   group of 100,000 lines), Reactors100k (one object naming 100,000 reactors), DimStyles50k,
//   BlockChain40k (40,000 blocks, each inserting the next, defined after it) and
//   MissingFonts20k (20,000 text styles and texts, each of a font no folder holds).
// - Inserts100kOverDistinctBlocks: three drawings that each define 100,000 blocks and insert
//   them 100,000 times, over 1,000, 10,000 and all 100,000 distinct blocks (the extents kept
//   per walk through the blocks were once forgotten at a cost of every block ever measured, so
//   100,000 distinct blocks took six times as long as 1,000).
//
// - RotatedDimensions200k: 200,000 rotated dimensions, each with the block ezdxf stores for it
//   (four lines, two arrowhead inserts, its MTEXT, three definition points): about 2.0 KB of file
//   and 14 records each. bench/write_rotated_dimensions.py writes it with ezdxf (/usr/bin/python3)
//   once into this program's folder (some 15 minutes); without ezdxf the benchmark is skipped.
//
//     build-bench/bench/bench_read_scale [benchmark flags]
//
// Counters: "seconds" (wall time of the process), "peak_MB" (its peak resident size, through
// wait4), and for the polylines "bytes_per_vertex": the peak above that of a one-line drawing,
// per vertex. Inserts100kOverDistinctBlocks gives "seconds_<distinct blocks>", the median of
// three processes each, and "distinct_growth", the seconds over 100,000 distinct blocks over
// those over 1,000: near 1 when the time does not grow with the count of distinct blocks.
// RotatedDimensions200k gives "bytes_per_dimension": the whole conversion's peak resident size
// over the count of dimensions.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>
#include "bench/HostSpeed.h"
#include "bench/WholeProcessRuns.h"

namespace {

namespace fs = std::filesystem;

fs::path folder() {
  const fs::path path = fs::temp_directory_path() / "kestrix-bench";
  fs::create_directories(path);
  return path;
}

// The program timed: KESTRIX_PROGRAM's (`make bench` names a copy installed), else this build's,
// build-bench/app/kestrix beside build-bench/bench.
fs::path program() {
  return kxbench::programToTime(
      (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "kestrix").string());
}

struct Run {
  bool ok = false;
  double seconds = 0.0;
  double peakMegabytes = 0.0;
};

Run convert(const fs::path& drawing) {
  const fs::path out = folder() / "pictures";
  fs::create_directories(out);
  const fs::path settings = folder() / "png.kxc";
  if (!fs::exists(settings)) {
    std::ofstream(settings) << "Begin OutputFormatSetPage\nOutputType :3\nEnd OutputFormatSetPage\n";
  }
  const std::string exe = program().string(), file = drawing.string(), dir = out.string(),
                    config = settings.string();
  const auto started = std::chrono::steady_clock::now();
  const pid_t child = ::fork();
  if (child == 0) {
    const int quiet = ::open("/dev/null", O_WRONLY);
    if (quiet >= 0) {
      ::dup2(quiet, 1);
      ::dup2(quiet, 2);
    }
    const char* argv[] = {exe.c_str(), "/F", file.c_str(), "/O", dir.c_str(), "/C", config.c_str(),
                          nullptr};
    ::execv(exe.c_str(), const_cast<char* const*>(argv));
    ::_exit(127);
  }
  Run run;
  int status = 0;
  rusage usage{};
  if (child > 0 && ::wait4(child, &status, 0, &usage) == child) {
    run.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.peakMegabytes = double(usage.ru_maxrss) / 1024.0;  // kilobytes
  }
  return run;
}

// ---- the drawings ----

class Dxf {
 public:
  explicit Dxf(const fs::path& path) : m_out(path, std::ios::binary) {
    for (const char* text : {"0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1", "AC1015", "0",
                             "ENDSEC", "0", "SECTION", "2", "ENTITIES"})
      m_out << text << '\n';
  }
  ~Dxf() { m_out << "0\nENDSEC\n0\nEOF\n"; }
  Dxf(const Dxf&) = delete;
  Dxf& operator=(const Dxf&) = delete;
  template <class Value>
  void group(int code, const Value& value) {
    m_out << code << '\n' << value << '\n';
  }

 private:
  std::ofstream m_out;
};

void writeNestedHatch(const fs::path& path, int loops, bool solid) {
  Dxf dxf(path);
  dxf.group(0, "HATCH");
  dxf.group(8, "0");
  dxf.group(100, "AcDbEntity");
  dxf.group(100, "AcDbHatch");
  for (int code : {10, 20, 30, 210, 220}) dxf.group(code, 0);
  dxf.group(230, 1);
  dxf.group(2, solid ? "SOLID" : "ANSI31");
  dxf.group(70, solid ? 1 : 0);
  dxf.group(71, 0);
  dxf.group(91, loops);
  for (int i = 0; i < loops; ++i) {
    const double s = loops - i;
    dxf.group(92, i == 0 ? 3 : 2);  // polyline loops, the outermost external
    dxf.group(72, 0);
    dxf.group(73, 1);
    dxf.group(93, 4);
    for (const auto& [x, y] : {std::pair{-s, -s}, {s, -s}, {s, s}, {-s, s}}) {
      dxf.group(10, x);
      dxf.group(20, y);
    }
    dxf.group(97, 0);
  }
  dxf.group(75, 0);
  dxf.group(76, 1);
  if (!solid) {
    dxf.group(52, 0);
    dxf.group(41, 1);
    dxf.group(77, 0);
    dxf.group(78, 1);
    dxf.group(53, 45);
    for (int code : {43, 44}) dxf.group(code, 0);
    dxf.group(45, -0.0883883476483184);
    dxf.group(46, 0.0883883476483184);
  }
  dxf.group(98, 0);
}

void writeLongPolyline(const fs::path& path, long vertices, bool oldStyle) {
  Dxf dxf(path);
  const auto x = [](long v) { return double(v % 1000) * 0.5; };
  const auto y = [](long v) { return double(v / 1000) * 0.5 + ((v & 1) ? 0.25 : 0.0); };
  dxf.group(0, oldStyle ? "POLYLINE" : "LWPOLYLINE");
  dxf.group(8, "0");
  dxf.group(100, "AcDbEntity");
  if (!oldStyle) {
    dxf.group(100, "AcDbPolyline");
    dxf.group(90, vertices);
    dxf.group(70, 0);
    for (long v = 0; v < vertices; ++v) {
      dxf.group(10, x(v));
      dxf.group(20, y(v));
    }
    return;
  }
  dxf.group(100, "AcDb2dPolyline");
  dxf.group(66, 1);
  dxf.group(70, 0);
  for (long v = 0; v < vertices; ++v) {
    dxf.group(0, "VERTEX");
    dxf.group(8, "0");
    dxf.group(100, "AcDbEntity");
    dxf.group(100, "AcDbVertex");
    dxf.group(100, "AcDb2dVertex");
    dxf.group(10, x(v));
    dxf.group(20, y(v));
  }
  dxf.group(0, "SEQEND");
}

template <class Write>
fs::path generated(const std::string& name, Write write) {
  const fs::path path = folder() / (name + ".dxf");
  const fs::path done = folder() / (name + ".done");
  if (!fs::exists(done) || !fs::exists(path)) {
    write(path);
    std::ofstream(done) << "ok\n";
  }
  return path;
}

// A whole DXF file of the groups `write` gives to `add` (code, value).
template <class Write>
void writeGroups(const fs::path& path, Write write) {
  std::ofstream out(path, std::ios::binary);
  write([&out](int code, const std::string& value) { out << code << '\n' << value << '\n'; });
}

template <class Add>
void addAll(Add& add, const std::vector<std::pair<int, std::string>>& groups) {
  for (const auto& [code, value] : groups) add(code, value);
}

std::string hex(long value) {
  char text[24];
  std::snprintf(text, sizeof text, "%lX", value);
  return text;
}

template <class Add>
void header(Add& add, const char* version) {
  addAll(add, {{0, "SECTION"},
               {2, "HEADER"},
               {9, "$ACADVER"},
               {1, version},
               {9, "$HANDSEED"},
               {5, "FFFFFF"},
               {0, "ENDSEC"}});
}

// An R12 block's opening record on layer 0 with its base point at the origin.
template <class Add>
void blockHeader(Add& add, const std::string& name) {
  addAll(add, {{0, "BLOCK"}, {8, "0"}, {2, name}, {70, "0"}, {10, "0"}, {20, "0"}, {30, "0"}});
}

template <class Add>
void lines(Add& add, long count, bool reactToGroup) {
  for (long i = 0; i < count; ++i) {
    add(0, "LINE");
    add(5, hex(0x1000 + i));
    if (reactToGroup) {
      add(102, "{ACAD_REACTORS");
      add(330, "F00");
      add(102, "}");
    }
    addAll(add, {{100, "AcDbEntity"},
                 {8, "0"},
                 {100, "AcDbLine"},
                 {10, "0"},
                 {20, "0"},
                 {30, "0"},
                 {11, "1"},
                 {21, "1"},
                 {31, "0"}});
  }
}

// Lines, and in the objects one group of all of them (`group`) or one record whose reactors
// they all are.
void writeLongList(const fs::path& path, long count, bool group) {
  writeGroups(path, [&](auto add) {
    header(add, "AC1015");
    addAll(add, {{0, "SECTION"}, {2, "ENTITIES"}});
    lines(add, count, group);
    add(0, "ENDSEC");
    addAll(add, {{0, "SECTION"}, {2, "OBJECTS"}});
    addAll(add, {{0, "DICTIONARY"},
                 {5, "C"},
                 {330, "0"},
                 {100, "AcDbDictionary"},
                 {281, "1"},
                 {3, "ACAD_GROUP"},
                 {350, "D"},
                 {3, "LIST"},
                 {350, "F02"},
                 {0, "DICTIONARY"},
                 {5, "D"},
                 {330, "C"},
                 {100, "AcDbDictionary"},
                 {281, "1"},
                 {3, "G"},
                 {350, "F00"}});
    if (group) {
      addAll(add, {{0, "GROUP"},
                   {5, "F00"},
                   {330, "D"},
                   {100, "AcDbGroup"},
                   {300, ""},
                   {70, "0"},
                   {71, "1"}});
      for (long i = 0; i < count; ++i) add(340, hex(0x1000 + i));
    } else {
      add(0, "XRECORD");
      add(5, "F02");
      add(102, "{ACAD_REACTORS");
      for (long i = 0; i < count; ++i) add(330, hex(0x1000 + i));
      add(102, "}");
      add(330, "C");
      add(100, "AcDbXrecord");
      add(280, "1");
    }
    addAll(add, {{0, "ENDSEC"}, {0, "EOF"}});
  });
}

// An R12 drawing of one table of `count` records, each written by `record(add, i)`, and the
// entities `entities(add)` writes.
template <class Record, class Entities>
void writeOneTable(const fs::path& path, const char* table, long count, Record record,
                   Entities entities) {
  writeGroups(path, [&](auto add) {
    header(add, "AC1009");
    addAll(add, {{0, "SECTION"}, {2, "TABLES"}});
    addAll(add, {{0, "TABLE"}, {2, table}, {70, std::to_string(count)}});
    for (long i = 0; i < count; ++i) record(add, i);
    addAll(add, {{0, "ENDTAB"}, {0, "ENDSEC"}});
    addAll(add, {{0, "SECTION"}, {2, "ENTITIES"}});
    entities(add);
    addAll(add, {{0, "ENDSEC"}, {0, "EOF"}});
  });
}

void writeDimStyles(const fs::path& path, long count) {
  writeOneTable(
      path, "DIMSTYLE", count,
      [](auto& add, long i) {
        addAll(add, {{0, "DIMSTYLE"}, {2, "D" + std::to_string(i)}, {70, "0"}});
      },
      [](auto& add) { lines(add, 1, false); });
}

void writeBlockChain(const fs::path& path, long count) {
  writeGroups(path, [&](auto add) {
    header(add, "AC1009");
    addAll(add, {{0, "SECTION"}, {2, "BLOCKS"}});
    for (long i = 0; i < count; ++i) {
      blockHeader(add, "N" + std::to_string(i));
      if (i + 1 < count) {
        add(0, "INSERT");
        add(8, "0");
        add(2, "N" + std::to_string(i + 1));
        add(10, "1");
        add(20, "0");
        add(30, "0");
      } else {
        lines(add, 1, false);
      }
      add(0, "ENDBLK");
      add(8, "0");
    }
    add(0, "ENDSEC");
    addAll(add, {{0, "SECTION"}, {2, "ENTITIES"}});
    addAll(add, {{0, "INSERT"}, {8, "0"}, {2, "N0"}, {10, "0"}, {20, "0"}, {30, "0"}});
    addAll(add, {{0, "ENDSEC"}, {0, "EOF"}});
  });
}

void writeMissingFonts(const fs::path& path, long count) {
  writeOneTable(
      path, "STYLE", count,
      [](auto& add, long i) {
        addAll(add, {{0, "STYLE"},
                     {2, "S" + std::to_string(i)},
                     {70, "0"},
                     {40, "0"},
                     {41, "1"},
                     {50, "0"},
                     {71, "0"},
                     {42, "1"},
                     {3, "missing" + std::to_string(i) + ".shx"},
                     {4, ""}});
      },
      [count](auto& add) {
        for (long i = 0; i < count; ++i)
          addAll(add, {{0, "TEXT"},
                       {8, "0"},
                       {10, std::to_string(i % 100)},
                       {20, std::to_string(i / 100)},
                       {30, "0"},
                       {40, "0.5"},
                       {1, "T"},
                       {7, "S" + std::to_string(i)}});
      });
}

// An R12 drawing of `blocks` blocks of one diagonal LINE each and `inserts` INSERTs on a grid,
// the i-th of block i modulo `distinct`.
void writeInsertsOverBlocks(const fs::path& path, long blocks, long inserts, long distinct) {
  writeGroups(path, [&](auto add) {
    header(add, "AC1009");
    addAll(add, {{0, "SECTION"}, {2, "BLOCKS"}});
    for (long i = 0; i < blocks; ++i) {
      blockHeader(add, "B" + std::to_string(i));
      addAll(add, {{0, "LINE"}, {8, "0"}, {10, "0"}, {20, "0"}, {30, "0"}});
      addAll(add, {{11, std::to_string(1 + i % 3)}, {21, "1"}, {31, "0"}});
      addAll(add, {{0, "ENDBLK"}, {8, "0"}});
    }
    add(0, "ENDSEC");
    addAll(add, {{0, "SECTION"}, {2, "ENTITIES"}});
    for (long i = 0; i < inserts; ++i)
      addAll(add, {{0, "INSERT"},
                   {8, "0"},
                   {2, "B" + std::to_string(i % distinct)},
                   {10, std::to_string(4 * (i % 316))},
                   {20, std::to_string(4 * (i / 316))},
                   {30, "0"}});
    addAll(add, {{0, "ENDSEC"}, {0, "EOF"}});
  });
}

double startPeakMegabytes() {
  static const double peak = [] {
    const fs::path one = generated("scale_one_line", [](const fs::path& p) {
      Dxf dxf(p);
      for (const auto& [code, value] : std::vector<std::pair<int, std::string>>{
               {0, "LINE"}, {8, "0"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "1"}})
        dxf.group(code, value);
    });
    return convert(one).peakMegabytes;
  }();
  return peak;
}

void report(benchmark::State& state, const Run& run, long vertices = 0) {
  if (!run.ok) {
    state.SkipWithError("the drawing did not convert");
    return;
  }
  state.counters["seconds"] = run.seconds;
  state.counters["peak_MB"] = run.peakMegabytes;
  if (vertices > 0)
    state.counters["bytes_per_vertex"] =
        (run.peakMegabytes - startPeakMegabytes()) * 1048576.0 / double(vertices);
}

void BM_NestedHatch(benchmark::State& state, bool solid) {
  const kxbench::HostSpeedBeside hostSpeed(state);
  const int loops = 10000;
  const fs::path drawing = generated(solid ? "scale_nested_hatch_10k" : "scale_nested_ansi_10k",
                                     [&](const fs::path& p) { writeNestedHatch(p, loops, solid); });
  Run run;
  for (auto _ : state) run = convert(drawing);
  report(state, run);
}

void BM_Polyline(benchmark::State& state, bool oldStyle) {
  const kxbench::HostSpeedBeside hostSpeed(state);
  const long vertices = 1000000;
  const fs::path drawing =
      generated(oldStyle ? "scale_polyline_old_1M" : "scale_polyline_lw_1M",
                [&](const fs::path& p) { writeLongPolyline(p, vertices, oldStyle); });
  startPeakMegabytes();
  Run run;
  for (auto _ : state) run = convert(drawing);
  report(state, run, vertices);
}

void BM_LongList(benchmark::State& state, const char* name,
                 const std::function<void(const fs::path&)>& write) {
  const fs::path drawing = generated(name, write);
  Run run;
  for (auto _ : state) run = convert(drawing);
  report(state, run);
}

// The median of three conversions' seconds; negative when one failed.
double medianSeconds(const fs::path& drawing) {
  std::vector<double> runs;
  for (int i = 0; i < 3; ++i) {
    const Run run = convert(drawing);
    runs.push_back(run.ok ? run.seconds : -1.0);
  }
  std::sort(runs.begin(), runs.end());
  return runs[0] < 0 ? -1.0 : runs[1];
}

void BM_InsertsOverDistinctBlocks(benchmark::State& state) {
  const kxbench::HostSpeedBeside hostSpeed(state);
  const long blocks = 100000, inserts = 100000;
  std::vector<std::pair<long, double>> seconds;
  for (auto _ : state) {
    seconds.clear();
    for (long distinct : {1000L, 10000L, 100000L}) {
      const fs::path drawing = generated(
          "scale_inserts_100k_over_" + std::to_string(distinct),
          [&](const fs::path& p) { writeInsertsOverBlocks(p, blocks, inserts, distinct); });
      seconds.emplace_back(distinct, medianSeconds(drawing));
      if (seconds.back().second < 0) {
        state.SkipWithError("the drawing did not convert");
        return;
      }
    }
  }
  for (const auto& [distinct, s] : seconds)
    state.counters["seconds_" + std::to_string(distinct)] = s;
  state.counters["distinct_growth"] = seconds.back().second / seconds.front().second;
}

// The ezdxf-written drawing of `count` rotated dimensions, in this program's folder; empty when
// it cannot be written.
fs::path rotatedDimensions(long count) {
  const fs::path here = fs::read_symlink("/proc/self/exe").parent_path();
  const fs::path path = here / ("rotated_dimensions_" + std::to_string(count) + ".dxf");
  const fs::path done = here / ("rotated_dimensions_" + std::to_string(count) + ".done");
  if (fs::exists(done) && fs::exists(path)) return path;
  const std::string command = "/usr/bin/python3 '" KX_BENCH_SOURCE_DIR
                              "/write_rotated_dimensions.py' " +
                              std::to_string(count) + " '" + path.string() + "'";
  if (std::system(command.c_str()) != 0) return fs::path();
  std::ofstream(done) << "ok\n";
  return path;
}

void BM_RotatedDimensions(benchmark::State& state) {
  const kxbench::HostSpeedBeside hostSpeed(state);
  const long count = 200000;
  const fs::path drawing = rotatedDimensions(count);
  if (drawing.empty()) {
    state.SkipWithError("ezdxf did not write the drawing (/usr/bin/python3 -m ezdxf)");
    return;
  }
  Run run;
  for (auto _ : state) run = convert(drawing);
  report(state, run);
  if (run.ok) state.counters["bytes_per_dimension"] = run.peakMegabytes * 1048576.0 / double(count);
}

// The long lists, registered from one table.
const bool kLongListsRegistered = [] {
  const struct {
    const char* benchmark;
    const char* drawing;
    std::function<void(const fs::path&)> write;
  } lists[] = {
      {"Group100k", "scale_group_100k", [](const fs::path& p) { writeLongList(p, 100000, true); }},
      {"Reactors100k", "scale_reactors_100k",
       [](const fs::path& p) { writeLongList(p, 100000, false); }},
      {"DimStyles50k", "scale_dimstyles_50k", [](const fs::path& p) { writeDimStyles(p, 50000); }},
      {"BlockChain40k", "scale_block_chain_40k",
       [](const fs::path& p) { writeBlockChain(p, 40000); }},
      {"MissingFonts20k", "scale_missing_fonts_20k",
       [](const fs::path& p) { writeMissingFonts(p, 20000); }},
  };
  for (const auto& list : lists)
    benchmark::RegisterBenchmark(
        list.benchmark, [drawing = list.drawing, write = list.write](
                            benchmark::State& state) { BM_LongList(state, drawing, write); })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  return true;
}();

}  // namespace

BENCHMARK_CAPTURE(BM_NestedHatch, 10k, true)
    ->Name("NestedHatch10k")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_NestedHatch, pattern10k, false)
    ->Name("NestedPatternHatch10k")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Polyline, old, true)
    ->Name("PolylineOld1M")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_InsertsOverDistinctBlocks)
    ->Name("Inserts100kOverDistinctBlocks")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_RotatedDimensions)
    ->Name("RotatedDimensions200k")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_Polyline, lw, false)
    ->Name("PolylineLw1M")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
