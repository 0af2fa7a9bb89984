// Whole conversions to PNG at 1168 x 826: the twelve largest corpus drawings (DWG and DXF), the
// drawing of 58 solids (2007/ATMOS-DC22S.dwg, its models read and drawn as edges; and again as
// ConvertIsolines12/..., drawn through a context whose ISOLINES is 12 in place of the file's 4,
// so that every face's isolines are traced and cut by the renderer instead of replayed from the
// wires the file keeps; and again as ConvertHiddenLine/..., its solids alone in a hidden-line
// view, every face shaded into a shell), and
// generated ones (a million LINEs; one polyline of a million vertices; 1,000 pattern hatches
// with islands; 10,000 TEXTs; 10,000 MTEXTs; one MTEXT of 5 MB), written once into
// $TMPDIR/kestrix-bench. Each drawing is converted in
// a child process of its own so that its peak resident size (getrusage through wait4) is its
// own:
//
//     build-bench/bench/bench_convert [benchmark flags]
//
// Counters: "load_s" (reading the drawing), "convert_s" (everything after: layout, device,
// render, picture pass, PNG save), "convert_x_load" (the goal is at most 3), "peak_MB" (the
// child's peak resident size), "file_MB", and "peak_x_budget", the peak over the memory goal of
// 10 x the file size plus the picture's pixels (the goal is at most 1). "start_MB" is the peak of
// a child that only starts the program, the floor under every figure. The generated text
// drawings also give "us_per_entity" (load and conversion over the number of text entities; the
// goals are 5 for TEXT and 8 for MTEXT; the median of five runs) and "total_s" (load and
// conversion; the 5 MB MTEXT's goal is 10 s).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "app/KestrixApp.h"
#include "app/OutputSurface.h"
#include "bench/GeneratedDrawings.h"
#include "bench/HostSpeed.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdGiContextForDbDatabase.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/viewports/OdDbViewportTable.h"
#include "db/symboltables/viewports/OdDbViewportTableRecord.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "tests/support/Corpus.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 1168;
constexpr int kHeight = 826;

struct ChildFigures {
  bool ok = false;
  double loadSeconds = 0.0;
  double convertSeconds = 0.0;
  double peakMegabytes = 0.0;
};

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The drawing's context with another ISOLINES than its header holds (as the isoline goldens
// draw).
class IsolineContext : public OdGiContextForDbDatabase {
 public:
  OdUInt32 isolineCount() const override { return isolines; }
  OdUInt32 isolines = 4;
};

// The hidden-line golden's view of a drawing's solids: every entity but the 3D solids erased,
// and the active view looking at the extents' centre from the front right above in hidden-line
// mode, so that every face is shaded into a shell for the hidden-line pass.
void keepSolidsInHiddenLineView(OdDbDatabase* db) {
  OdDbBlockTableRecordPtr model =
      OdDbBlockTableRecordPtr(db->idOfModelSpaceBlock().openObject(OdDb::kForRead));
  for (auto it = model->newIterator(); !it->done(); it->step()) {
    OdDbObjectPtr entity = it->objectId().openReferencedOrThrow(OdDb::kForWrite);
    if (entity->isA()->name() != OdString(u"AcDb3dSolid")) entity->setErasedState(true);
  }
  const OdGePoint3d centre = db->getEXTMIN() + (db->getEXTMAX() - db->getEXTMIN()) / 2.0;
  OdDbViewportTablePtr table =
      OdDbViewportTablePtr(db->idOfViewportTable().openObject(OdDb::kForRead));
  for (const OdDbObjectId& id : table->recordIds(true)) {
    OdDbViewportTableRecordPtr record = OdDbViewportTableRecordPtr(id.openObject(OdDb::kForWrite));
    if (record.isNull() || record->getName().iCompare(u"*Active") != 0) continue;
    record->setTarget(centre);
    record->setViewDirection(OdGeVector3d(1, -1.5, 1.2));
    auto* impl = static_cast<OdDbViewportTableRecordImpl*>(OdDbObjectImpl::getImpl(record.get()));
    impl->m_viewMode = OdUInt8(impl->m_viewMode & ~1);
    impl->m_lensLength = 35.0;
    impl->m_renderMode = 2;
  }
}

// In the child: start the program, read the drawing, convert it; the two times go up the pipe.
// `isolines` 0 draws as the program does; another count draws through an IsolineContext.
// `hiddenLine` draws the drawing's solids in the hidden-line golden's view.
[[noreturn]] void convertInChild(const std::string& drawing, int pipeOut, unsigned isolines,
                                 bool hiddenLine) {
  // The progress meter's lines would drown the benchmark's table.
  if (std::FILE* quiet = std::freopen("/dev/null", "w", stdout)) (void)quiet;
  std::ostringstream out, err;
  double load = -1.0, convert = -1.0;
  {
    CKestrixApp app(out, err);
    app.InitInstance({"/?"});
    if (!drawing.empty()) {
      CIMGOpenDwg& converter = app.converter;
      converter.setColorOptions(0, 0, 100 / 25.4);
      converter.setOutputFormat(2, 3, 100, 0, 0, 1, kWidth, kHeight);  // PNG
      converter.offLayers.clear();
      converter.createBatchMetafile();
      const fs::path folder = fs::temp_directory_path() / "kestrix-bench" / "pictures";
      fs::create_directories(folder);
      std::string name = (folder / fs::path(drawing).stem()).string();
      try {
        const OdGiConversion conversion = converter.startConversion();
        auto started = std::chrono::steady_clock::now();
        OdDbDatabasePtr database = converter.openDrawing(drawing);
        load = secondsSince(started);
        if (!database.isNull()) {
          started = std::chrono::steady_clock::now();
          OutputSurface surface = converter.makeOutputSurface();
          CIMGOpenDwg::giveModelView(database.get());
          CIMGOpenDwg::switchOffLayers(database.get(), converter.offLayers);
          converter.chooseLayout(database.get());
          if (hiddenLine) keepSolidsInHiddenLineView(database.get());
          if (isolines == 0) {
            converter.drawAndSave(database.get(), surface, name);
          } else {
            OdStaticRxObject<IsolineContext> context;
            context.isolines = isolines;
            context.bindDatabase(database.get(), true);
            converter.renderDrawing(database.get(), context);
            context.bindDatabase(nullptr, false);
            converter.savePicture(surface, name);
          }
          convert = secondsSince(started);
        }
      } catch (const std::exception&) {
        convert = -1.0;
      }
      converter.deleteBatchMetafile();
    } else {
      load = convert = 0.0;
    }
    app.ExitInstance();
  }
  const double figures[2] = {load, convert};
  const ssize_t written = ::write(pipeOut, figures, sizeof figures);
  ::_exit(written == static_cast<ssize_t>(sizeof figures) && convert >= 0.0 ? 0 : 1);
}

ChildFigures runChild(const std::string& drawing, unsigned isolines = 0, bool hiddenLine = false) {
  ChildFigures figures;
  int fds[2];
  if (::pipe(fds) != 0) return figures;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    convertInChild(drawing, fds[1], isolines, hiddenLine);
  }
  ::close(fds[1]);
  double times[2] = {-1.0, -1.0};
  const ssize_t got = child > 0 ? ::read(fds[0], times, sizeof times) : -1;
  ::close(fds[0]);
  int status = 0;
  rusage usage{};
  if (child > 0 && ::wait4(child, &status, 0, &usage) == child) {
    figures.ok =
        got == static_cast<ssize_t>(sizeof times) && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    figures.loadSeconds = times[0];
    figures.convertSeconds = times[1];
    figures.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes
  }
  return figures;
}

// The text drawings convert in a few tenths of a second, where one run swings by a third on a
// busy machine: their figures are those of the median of a few runs (by load and conversion).
constexpr int kTextDrawingRuns = 5;

ChildFigures medianRun(const std::string& drawing, int runs, unsigned isolines = 0,
                       bool hiddenLine = false) {
  std::vector<ChildFigures> all;
  for (int run = 0; run < runs; ++run) {
    all.push_back(runChild(drawing, isolines, hiddenLine));
    if (!all.back().ok) return all.back();
  }
  const auto total = [](const ChildFigures& f) { return f.loadSeconds + f.convertSeconds; };
  std::sort(all.begin(), all.end(),
            [&](const ChildFigures& a, const ChildFigures& b) { return total(a) < total(b); });
  return all[all.size() / 2];
}

void BM_Convert(benchmark::State& state, const std::string& drawing, long textEntities) {
  const kxbench::HostSpeedBeside hostSpeed(state);
  ChildFigures figures;
  for (auto _ : state) figures = medianRun(drawing, textEntities > 0 ? kTextDrawingRuns : 1);
  if (!figures.ok) {
    state.SkipWithError("the drawing did not convert");
    return;
  }
  std::error_code error;
  const double fileMegabytes = static_cast<double>(fs::file_size(drawing, error)) / 1048576.0;
  const double pixelMegabytes = kWidth * kHeight * 4.0 / 1048576.0;
  state.counters["load_s"] = figures.loadSeconds;
  state.counters["convert_s"] = figures.convertSeconds;
  state.counters["convert_x_load"] =
      figures.loadSeconds > 0.0 ? figures.convertSeconds / figures.loadSeconds : 0.0;
  state.counters["peak_MB"] = figures.peakMegabytes;
  state.counters["file_MB"] = fileMegabytes;
  state.counters["peak_x_budget"] = figures.peakMegabytes / (10.0 * fileMegabytes + pixelMegabytes);
  const double total = figures.loadSeconds + figures.convertSeconds;
  state.counters["total_s"] = total;
  if (textEntities > 0) state.counters["us_per_entity"] = total * 1e6 / double(textEntities);
}

// The solids' isolines: the whole conversion (read, draw, PNG save) of the drawing at ISOLINES
// 12, the median of five runs: "total_s", "load_s", "convert_s".
constexpr unsigned kBenchIsolines = 12;

// A whole conversion's figures as the benchmark's counters, or its failure.
void reportConversion(benchmark::State& state, const ChildFigures& figures) {
  if (!figures.ok) {
    state.SkipWithError("the drawing did not convert");
    return;
  }
  state.counters["load_s"] = figures.loadSeconds;
  state.counters["convert_s"] = figures.convertSeconds;
  state.counters["total_s"] = figures.loadSeconds + figures.convertSeconds;
  state.counters["peak_MB"] = figures.peakMegabytes;
}

void BM_ConvertIsolines(benchmark::State& state, const std::string& drawing) {
  const kxbench::HostSpeedBeside hostSpeed(state);
  ChildFigures figures;
  for (auto _ : state) figures = medianRun(drawing, 5, kBenchIsolines);
  reportConversion(state, figures);
}

// The solids' hidden-line view: the whole conversion of the hidden-line golden's drawing (read,
// erased down to its solids, every face shaded for the hidden-line pass, PNG save), the median
// of five runs: "total_s", "load_s", "convert_s".
void BM_ConvertHiddenLine(benchmark::State& state, const std::string& drawing) {
  const kxbench::HostSpeedBeside hostSpeed(state);
  ChildFigures figures;
  for (auto _ : state) figures = medianRun(drawing, 5, 0, true);
  reportConversion(state, figures);
}

void BM_StartOnly(benchmark::State& state) {
  ChildFigures figures;
  for (auto _ : state) figures = runChild("");
  state.counters["start_MB"] = figures.peakMegabytes;
}

// ---- the generated drawings ----

using kxbench::writeGroups;
using kxbench::writeOldDxf;

// 1,000 ANSI31 hatches of 10 x 10 on a 40-column grid, each with two square islands: the pattern
// strokes of a drawing full of section hatches, through reading, stroking and drawing.
void writeHatchesDxf(const fs::path& path, int count) {
  std::ofstream out(path, std::ios::binary);
  for (const char* text : {"0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1", "AC1015", "0",
                           "ENDSEC", "0", "SECTION", "2", "ENTITIES"})
    out << text << '\n';
  auto square = [&](double x, double y, double size, bool outer) {
    writeGroups(out, 92, outer ? "3" : "2");  // polyline loop, the outer one external
    writeGroups(out, 72, "0");
    writeGroups(out, 73, "1");
    writeGroups(out, 93, "4");
    for (const auto& [cx, cy] :
         {std::pair{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}}) {
      writeGroups(out, 10, std::to_string(cx));
      writeGroups(out, 20, std::to_string(cy));
    }
    writeGroups(out, 97, "0");
  };
  for (int i = 0; i < count; ++i) {
    const double x = (i % 40) * 12.0, y = (i / 40) * 12.0;
    for (const char* text :
         {"0",  "HATCH",  "8",  "0", "100", "AcDbEntity", "100", "AcDbHatch", "10",  "0",
          "20", "0",      "30", "0", "210", "0",          "220", "0",         "230", "1",
          "2",  "ANSI31", "70", "0", "71",  "0",          "91",  "3"})
      out << text << '\n';
    square(x, y, 10, true);
    square(x + 2, y + 2, 2, false);
    square(x + 6, y + 5, 3, false);
    for (const char* text : {"75", "0",
                             "76", "1",
                             "52", "0",
                             "41", "1",
                             "77", "0",
                             "78", "1",
                             "53", "45",
                             "43", "0",
                             "44", "0",
                             "45", "-0.0883883476483184",
                             "46", "0.0883883476483184",
                             "79", "0",
                             "98", "0"})
      out << text << '\n';
  }
  for (const char* text : {"0", "ENDSEC", "0", "EOF"}) out << text << '\n';
}

void writeEntitiesHeader(std::ofstream& out) {
  for (const char* text : {"0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1", "AC1015", "0",
                           "ENDSEC", "0", "SECTION", "2", "ENTITIES"})
    out << text << '\n';
}

void writeEntitiesFooter(std::ofstream& out) {
  for (const char* text : {"0", "ENDSEC", "0", "EOF"}) out << text << '\n';
}

// A table of short labels: 25 columns of 400 rows, 2.5 high, so that the picture shows glyphs
// of one to two pixels, as a dense plan's labels come out at zoom to extents.
void writeTextsDxf(const fs::path& path, int count) {
  std::ofstream out(path, std::ios::binary);
  writeEntitiesHeader(out);
  for (int i = 0; i < count; ++i) {
    for (const char* text : {"0", "TEXT", "8", "0", "100", "AcDbEntity", "100", "AcDbText"})
      out << text << '\n';
    writeGroups(out, 10, std::to_string((i % 25) * 50));
    writeGroups(out, 20, std::to_string((i / 25) * 3.5));
    writeGroups(out, 40, "2.5");
    writeGroups(out, 1, "Room " + std::to_string(i) + " door D" + std::to_string(i % 37) + " wall");
    writeGroups(out, 100, "AcDbText");
  }
  writeEntitiesFooter(out);
}

// Notes of two paragraphs wrapped at 50 units, on the same grid as the labels, twice as tall.
void writeMTextsDxf(const fs::path& path, int count) {
  std::ofstream out(path, std::ios::binary);
  writeEntitiesHeader(out);
  for (int i = 0; i < count; ++i) {
    for (const char* text : {"0", "MTEXT", "8", "0", "100", "AcDbEntity", "100", "AcDbMText"})
      out << text << '\n';
    writeGroups(out, 10, std::to_string((i % 25) * 60));
    writeGroups(out, 20, std::to_string((i / 25) * 7.0));
    writeGroups(out, 40, "2.5");
    writeGroups(out, 41, "50");
    writeGroups(out, 71, "1");
    writeGroups(out, 1,
                "Note " + std::to_string(i) + ": the quick brown fox jumps\\Pover the lazy dog " +
                    std::to_string(i % 97));
  }
  writeEntitiesFooter(out);
}

// One MTEXT of about `bytes` characters in a TrueType face (filled glyphs, far below a pixel at
// zoom to extents): words wrapped at 400 units, a paragraph every 40 words, in chunks of 250
// characters as the format carries long contents.
void writeHugeMTextDxf(const fs::path& path, std::size_t bytes) {
  static const char* const words[] = {"lorem", "ipsum",       "dolor",      "sit",
                                      "amet",  "consectetur", "adipiscing", "elit",
                                      "sed",   "do",          "eiusmod",    "tempor"};
  std::string contents = "\\fDejaVu Sans|b0|i0|c0|p34;";
  contents.reserve(bytes + 16);
  for (std::size_t i = 0; contents.size() < bytes; ++i) {
    contents += words[i % 12];
    contents += (i + 1) % 40 ? " " : "\\P";
  }
  std::ofstream out(path, std::ios::binary);
  writeEntitiesHeader(out);
  for (const char* text : {"0", "MTEXT", "8", "0", "100", "AcDbEntity", "100", "AcDbMText", "10",
                           "0", "20", "0", "40", "2.5", "41", "400", "71", "1"})
    out << text << '\n';
  std::size_t at = 0;
  for (; contents.size() - at > 250; at += 250) writeGroups(out, 3, contents.substr(at, 250));
  writeGroups(out, 1, contents.substr(at));
  writeEntitiesFooter(out);
}

struct ToConvert {
  std::string drawing;
  long textEntities = 0;
};

std::vector<ToConvert> drawingsToConvert() {
  std::vector<ToConvert> drawings;
  if (kxtest::haveCorpus()) {
    std::vector<std::pair<std::uintmax_t, std::string>> sized;
    std::error_code error;
    for (fs::recursive_directory_iterator it(kxtest::corpusDrawingsDir(), error), end;
         !error && it != end; it.increment(error)) {
      std::string extension = it->path().extension().string();
      for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (it->is_regular_file() && (extension == ".dwg" || extension == ".dxf"))
        sized.emplace_back(it->file_size(), it->path().string());
    }
    std::sort(sized.rbegin(), sized.rend());
    for (std::size_t i = 0; i < sized.size() && i < 12; ++i) drawings.push_back({sized[i].second});
    // The drawing of the most solids: 58 parts whose models are read and drawn as their edges.
    const fs::path solids = kxtest::corpusDrawing("2007/ATMOS-DC22S.dwg");
    if (fs::exists(solids) && std::none_of(drawings.begin(), drawings.end(), [&](const auto& d) {
          return fs::path(d.drawing) == solids;
        }))
      drawings.push_back({solids.string()});
  } else {
    std::fprintf(stderr, "%s\n", kxtest::noCorpusMessage().c_str());
  }
  const fs::path folder = fs::temp_directory_path() / "kestrix-bench";
  fs::create_directories(folder);
  const fs::path lines = kxbench::millionLinesDxf();
  const fs::path polyline = folder / "convert_million_vertex_polyline.dxf";
  if (!fs::exists(polyline)) writeOldDxf(polyline, true, 1000000);
  const fs::path hatches = folder / "convert_thousand_hatches.dxf";
  if (!fs::exists(hatches)) writeHatchesDxf(hatches, 1000);
  const fs::path texts = folder / "convert_ten_thousand_texts.dxf";
  if (!fs::exists(texts)) writeTextsDxf(texts, 10000);
  const fs::path mtexts = folder / "convert_ten_thousand_mtexts.dxf";
  if (!fs::exists(mtexts)) writeMTextsDxf(mtexts, 10000);
  const fs::path hugeMText = folder / "convert_five_megabyte_mtext.dxf";
  if (!fs::exists(hugeMText)) writeHugeMTextDxf(hugeMText, 5u << 20);
  drawings.push_back({lines.string()});
  drawings.push_back({polyline.string()});
  drawings.push_back({hatches.string()});
  drawings.push_back({texts.string(), 10000});
  drawings.push_back({mtexts.string(), 10000});
  drawings.push_back({hugeMText.string()});
  return drawings;
}

const int registered = [] {
  benchmark::RegisterBenchmark("StartOnly", BM_StartOnly)
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond);
  const fs::path root = kxtest::corpusDrawingsDir();
  for (const auto& [drawing, textEntities] : drawingsToConvert()) {
    std::string name = fs::path(drawing).lexically_relative(root).string();
    if (name.empty() || name.starts_with("..")) name = fs::path(drawing).filename().string();
    benchmark::RegisterBenchmark(("Convert/" + name).c_str(), BM_Convert, drawing, textEntities)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  }
  const fs::path solids = kxtest::corpusDrawing("2007/ATMOS-DC22S.dwg");
  if (kxtest::haveCorpus() && fs::exists(solids))
    benchmark::RegisterBenchmark("ConvertIsolines12/2007/ATMOS-DC22S.dwg", BM_ConvertIsolines,
                                 solids.string())
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  if (kxtest::haveCorpus() && fs::exists(solids))
    benchmark::RegisterBenchmark("ConvertHiddenLine/2007/ATMOS-DC22S.dwg", BM_ConvertHiddenLine,
                                 solids.string())
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  return 0;
}();

}  // namespace
