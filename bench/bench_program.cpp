// The program as a user runs it: whole processes of `kestrix`, from exec to exit, converting to
// PNG at 1168 x 826. What these figures hold that the in-process benchmarks cannot: loading the
// program and its libraries, starting the kernel, and ending the process.
//
//     build-bench/bench/bench_program [benchmark flags]
//
// KESTRIX_PROGRAM names another build of the program to measure (an older one, for a before and
// after); the default is the program of this build.
//
// - FixedCost: the corpus drawing of median size, converted 21 times; "median_ms" is the median
//   wall time of one whole process, which for a drawing that small is nearly all fixed cost;
//   "median_cpu_ms" its processor time (user and system), which other load moves less.
// - FixedCostAfterPause: the same drawing converted 7 times, each after 3 seconds of rest, as a
//   user converts one drawing now and then: on a virtual machine whose host takes back the
//   memory its guest frees, each run's fresh memory is backed anew.
// - FixedCostOneText: a generated drawing of one TEXT in the standard style, converted 21 times:
//   the fixed cost of a drawing with text (its fonts looked for, the system's font
//   configuration's answers read, kept by the run before, or asked anew); "median_ms" as above.
// - OrdinaryConversionEachStartupPieceOff: the whole conversion of the sample drawing
//   (examples/sample.dxf: a small plan with text, a hatch and a layout) as a user waits for it,
//   with the start-up machinery whole and with each of its pieces off in turn
//   (KESTRIX_PLAIN_START, platform/startup/README.md), then all of them: 21 rounds, each running
//   every setting once in turn, so that drift of the machine's load meets each alike.
//   "<piece>_saves_ms" is the median wall time with the piece off less the median with all on
//   ("on_ms"); "all_saves_ms" that of KESTRIX_PLAIN_START=1; "<piece>_saves_faults" the same of
//   the pages the process touched fresh ("on_faults"). KESTRIX_PROGRAM_UNORDERED names a
//   build of the program made with -DKESTRIX_CODE_ORDER=OFF, measured as one more setting
//   ("code_order_saves_ms").
// - LargestDxf: the ten largest corpus DXF files, each converted 3 times; "total_s" is the sum
//   of their median wall times, "total_cpu_s" of their median processor times.
// - LargestDxfAgainstPeer: the same ten files converted by the program and by an independent
//   CAD program's DXF to PDF conversion (`librecad dxf2pdf`, which rasterizes nothing), the
//   two run in turn for each file, 3 rounds; "ours_s" and "peer_s" the sums of the medians,
//   "peer_over_ours" the second over the first. The peer fits the drawing to its page, as the
//   program zooms to extents (without it most of these drawings lie off its page and it draws
//   a blank one), and writes into a folder of the benchmark's own: its `-o` takes no value, so
//   the PDF would land beside the input. Skipped when `librecad` is not installed.
// - LargestDxfBatchAgainstPeer: the same ten as one folder batch (links in a folder of the
//   benchmark's own) on one worker (KESTRIX_JOBS=1), against one peer process given all ten
//   (`dxf2pdf -a -t FOLDER f1.dxf ... f10.dxf`): the start of each paid once. The two in turns,
//   7 rounds; "ours_s" and "peer_s" the medians of the wall times, "peer_over_ours" the second
//   over the first, "ours_cpu_s" and "peer_cpu_s" their processor times. With
//   KESTRIX_BEFORE_PROGRAM naming an older build, its batch runs in the same rounds
//   ("before_ours_s", "before_peer_over_ours", ...).
// - MillionLines: a generated R12 DXF of a million LINEs of integer coordinates, the dense file
//   (41 MB); "seconds" its wall time, "peak_MB" the process's peak resident size and
//   "peak_x_file" that over the file's size.
// - OrdinaryMillionLines: an R2010 DXF of a million LINEs as CAD programs write them (handles,
//   subclass markers, 16-digit coordinates: 165 MB), 3 runs; "seconds" and "cpu_s" the medians,
//   "peak_x_file" the median peak resident size over the file's size.
// - OrdinaryMillionLinesAgainstFloor: the same file converted and split into its groups by the
//   floor's tokenizer (bench/dxf_token_floor.cpp: read, codes and numbers parsed, one thread,
//   nothing else), whole processes in turns, 7 rounds; "floor_s", "conversion_s" and their
//   processor times ("floor_cpu_s", "conversion_cpu_s") the medians, "conversion_over_floor" the
//   conversion's wall time over the floor's and "cpu_over_floor" the same of processor time.
//   With KESTRIX_BEFORE_PROGRAM naming an older build, its conversion runs in the same rounds
//   ("before_conversion_s", "before_conversion_over_floor", ...).
// - FolderBatch40: the 40 largest corpus drawings as one folder batch (links in a temporary
//   folder) with KESTRIX_JOBS=1 (one drawing after another), =8 and =15, 11 rounds in which
//   each runs once, no setting twice in a row. "serial_s", "parallel_s" (8 workers)
//   and "jobs15_s" are the medians of wall time, "..._cpu_s" of processor time (user and
//   system), "..._faults" of the pages a run touched fresh; "speedup" is serial over 8 workers
//   (the goal: 5.5), "cpu_over_serial" 8 workers' processor time over one worker's (the goal:
//   1.2) and "jobs15_over_jobs8" 15 workers' wall time over 8 workers' (the goal: 1). With
//   KESTRIX_BEFORE_PROGRAM naming an older build, its batches run in the same rounds
//   ("before_speedup", ...). Its figures are only meaningful on a machine with the cores to
//   spare: note the load (uptime) beside them.
// - ImagesOfOnePicture: a generated 4000 x 4000 PNG placed by one image with its definition, and
//   by 2,000 images each with a definition of its own naming the same file, the two drawings
//   converted back to back in three pairs; "one_s" and "many_s" the medians, "many_over_one"
//   the second over the first (the picture is decoded and converted once for all 2,000).
// - AtmosIsolines and AtmosHiddenLine: the drawing of 58 solids (2007/ATMOS-DC22S.dwg) copied
//   twice by the benchmark as DXF into its work folder, as the drawing stands and with its
//   active view set to hidden line, each copy converted 5 times. A DXF file keeps no wires, so
//   the first draws every face's isolines (at the drawing's ISOLINES) and all edges; the
//   second shades every face into a shell for the hidden-line pass. "seconds" and "cpu_s" are
//   the medians of each.
// - MemoryBombs: drawings whose contents grow past a conversion's memory budget from a small
//   file, in one run: 10,000 tori at ISOLINES 2047 (4.4 MB of DXF), "tori_s" its wall time
//   (stopped at the budget or drawn), and a folder batch of eight DWF packages of eight million
//   lines each on 8 workers, "bombs_peak_over_budget" the process's peak resident size over the
//   memory of all conversions (OdMemoryBudget::forAll, half the machine's).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>
#include "app/KestrixApp.h"
#include "bench/GeneratedDrawings.h"
#include "bench/HostSpeed.h"
#include "bench/WholeProcessRuns.h"
#include "db/symboltables/viewports/OdDbViewportTable.h"
#include "db/symboltables/viewports/OdDbViewportTableRecord.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/ImageEncoder.h"
#include "platform/kernel/OdMemoryBudget.h"
#include "tests/app/BudgetDrawings.h"
#include "tests/dump/DbDump.h"
#include "tests/support/Corpus.h"

#ifndef KX_KESTRIX_PROGRAM
#error "KX_KESTRIX_PROGRAM is set by the build (bench/CMakeLists.txt)"
#endif
#ifndef KX_DXF_TOKEN_FLOOR_PROGRAM
#error "KX_DXF_TOKEN_FLOOR_PROGRAM is set by the build (bench/CMakeLists.txt)"
#endif

namespace {

namespace fs = std::filesystem;

std::string programPath() { return kxbench::programToTime(KX_KESTRIX_PROGRAM); }

struct ProcessFigures {
  bool ok = false;
  double seconds = 0.0;     // wall time
  double cpuSeconds = 0.0;  // user and system time of the process: less moved by other load
  double peakMegabytes = 0.0;
  // First touches of fresh pages. On a virtual machine each costs tens of microseconds and
  // several processes or threads faulting at once barely go faster than one: a parallel batch
  // whose workers fault in memory of their own meets that limit before the cores' one.
  double pageFaults = 0.0;
};

double secondsOf(const timeval& time) {
  return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

// Runs the program with the arguments, its output thrown away, KESTRIX_JOBS set to `jobs`
// (unset when 0) and KESTRIX_PLAIN_START to `plainStart` (unset when empty); `program` is the
// program run (this one's by default).
ProcessFigures runProgram(const std::vector<std::string>& arguments, int jobs = 0,
                          const std::string& program = programPath(),
                          const std::string& plainStart = "") {
  ProcessFigures figures;
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const std::string jobsText = std::to_string(jobs);
  const auto started = std::chrono::steady_clock::now();
  const pid_t child = ::fork();
  if (child == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    // A peer built on Qt runs without a display.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (jobs > 0)
      ::setenv("KESTRIX_JOBS", jobsText.c_str(), 1);
    else
      ::unsetenv("KESTRIX_JOBS");
    if (!plainStart.empty())
      ::setenv("KESTRIX_PLAIN_START", plainStart.c_str(), 1);
    else
      ::unsetenv("KESTRIX_PLAIN_START");
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  if (child < 0) return figures;
  int status = 0;
  rusage usage{};
  if (::wait4(child, &status, 0, &usage) != child) return figures;
  figures.seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  // Exit status 1 is a drawing that failed: still a whole run of the program.
  figures.ok = WIFEXITED(status) && WEXITSTATUS(status) <= 1;
  figures.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes
  figures.cpuSeconds = secondsOf(usage.ru_utime) + secondsOf(usage.ru_stime);
  figures.pageFaults = static_cast<double>(usage.ru_minflt);
  return figures;
}

double median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The folder everything of this program goes to, with the settings file: PNG at 1168 x 826,
// DWG and DXF, no subfolders.
fs::path workFolder() {
  const fs::path folder = kxbench::generatedFolder() / "program";
  fs::create_directories(folder / "out");
  const fs::path settings = folder / "png.kxc";
  if (!fs::exists(settings)) {
    std::ofstream out(settings, std::ios::binary);
    out << "Begin InPutPage\nSubFolder :0\nDWG :1\nDXF :1\nEnd InPutPage\n"
           "Begin OutputFormatSetPage\nOutputType :3\nOutPutPx :1\nOutPixWidth :1168\n"
           "OutPixHeight :826\nEnd OutputFormatSetPage\n";
  }
  return folder;
}

std::vector<std::string> convertOne(const fs::path& drawing) {
  const fs::path folder = workFolder();
  return {
      "/F", drawing.string(), "/O", (folder / "out").string(), "/C", (folder / "png.kxc").string()};
}

// The corpus drawings (DWG and DXF, or only `extension`), largest first.
std::vector<std::pair<std::uintmax_t, fs::path>> corpusBySize(const std::string& extension = "") {
  std::vector<std::pair<std::uintmax_t, fs::path>> sized;
  if (!kxtest::haveCorpus()) return sized;
  std::error_code error;
  for (fs::recursive_directory_iterator it(kxtest::corpusDrawingsDir(), error), end;
       !error && it != end; it.increment(error)) {
    std::string kind = it->path().extension().string();
    for (char& c : kind) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!it->is_regular_file() || (kind != ".dwg" && kind != ".dxf")) continue;
    if (!extension.empty() && kind != extension) continue;
    sized.emplace_back(it->file_size(), it->path());
  }
  std::sort(sized.rbegin(), sized.rend());
  return sized;
}

// A drawing of one TEXT in the standard style (its "txt" font found nowhere, as on most
// machines), written the first time it is asked for.
fs::path oneTextDxf() {
  const fs::path path = kxbench::generatedFolder() / "one_text.dxf";
  if (fs::exists(path)) return path;
  std::ofstream out(path, std::ios::binary);
  for (const char* text :
       {"0",   "SECTION",  "2",  "HEADER",   "9",  "$ACADVER", "1",  "AC1015", "0",   "ENDSEC",
        "0",   "SECTION",  "2",  "ENTITIES", "0",  "TEXT",     "8",  "0",      "100", "AcDbEntity",
        "100", "AcDbText", "10", "0",        "20", "0",        "40", "2.5",    "1",   "Room 1 door",
        "100", "AcDbText", "0",  "ENDSEC",   "0",  "EOF"})
    out << text << '\n';
  return path;
}

// `drawing` converted `runs` times, each run after `pause` of rest.
void measureFixedCostOf(benchmark::State& state, const fs::path& drawing, int runs,
                        std::chrono::seconds pause) {
  const kxbench::HostSpeedBeside hostSpeed(state);
  std::vector<double> times, cpuTimes;
  for (auto _ : state) {
    for (int run = 0; run < runs; ++run) {
      std::this_thread::sleep_for(pause);
      const ProcessFigures figures = runProgram(convertOne(drawing));
      if (!figures.ok) return state.SkipWithError("the program failed");
      times.push_back(figures.seconds);
      cpuTimes.push_back(figures.cpuSeconds);
    }
  }
  state.counters["median_ms"] = median(times) * 1000.0;
  state.counters["median_cpu_ms"] = median(cpuTimes) * 1000.0;
}

// The corpus drawing of median size converted `runs` times, each run after `pause` of rest.
void measureFixedCost(benchmark::State& state, int runs, std::chrono::seconds pause) {
  const auto drawings = corpusBySize();
  if (drawings.empty()) return state.SkipWithError(kxtest::noCorpusMessage().c_str());
  const fs::path drawing = drawings[drawings.size() / 2].second;
  measureFixedCostOf(state, drawing, runs, pause);
  state.SetLabel(fs::path(drawing).lexically_relative(kxtest::corpusDrawingsDir()).string());
}

void BM_FixedCost(benchmark::State& state) { measureFixedCost(state, 21, std::chrono::seconds(0)); }

// The fixed cost of a drawing with text: its fonts found, the system's font configuration
// asked (or the answers an earlier run kept), a text drawn.
void BM_FixedCostOneText(benchmark::State& state) {
  measureFixedCostOf(state, oneTextDxf(), 21, std::chrono::seconds(0));
}

// As a user runs it, after a while of doing nothing: a virtual machine's host may have taken
// back the memory the last run freed, and backs it again at its first touch.
void BM_FixedCostAfterPause(benchmark::State& state) {
  measureFixedCost(state, 7, std::chrono::seconds(3));
}

void BM_OrdinaryConversionEachStartupPieceOff(benchmark::State& state) {
  const fs::path drawing = KX_EXAMPLES_DIR "/sample.dxf";
  // The setting's value of KESTRIX_PLAIN_START ("": all on) and its counter's name.
  struct Setting {
    const char* plainStart;
    const char* name;
    std::string program = programPath();
  };
  std::vector<Setting> settings = {{"", "on"},
                                   {"kept-font-answers", "kept_font_answers"},
                                   {"huge-pages", "huge_pages"},
                                   {"lazy-libraries", "lazy_libraries"},
                                   {"quick-exit", "quick_exit"},
                                   {"1", "all"}};
  // The order of the code is the link's: another build of the program, made without it.
  if (const char* unordered = std::getenv("KESTRIX_PROGRAM_UNORDERED"); unordered && *unordered)
    settings.push_back({"", "code_order", unordered});
  std::vector<std::vector<double>> times(settings.size()), faults(settings.size());
  for (auto _ : state) {
    for (int round = 0; round < 21; ++round) {
      for (std::size_t i = 0; i < settings.size(); ++i) {
        const ProcessFigures figures =
            runProgram(convertOne(drawing), 0, settings[i].program, settings[i].plainStart);
        if (!figures.ok) return state.SkipWithError("the program failed");
        times[i].push_back(figures.seconds);
        faults[i].push_back(figures.pageFaults);
      }
    }
  }
  const double on = median(times[0]) * 1000.0, onFaults = median(faults[0]);
  state.counters["on_ms"] = on;
  state.counters["on_faults"] = onFaults;
  for (std::size_t i = 1; i < settings.size(); ++i) {
    state.counters[std::string(settings[i].name) + "_saves_ms"] = median(times[i]) * 1000.0 - on;
    state.counters[std::string(settings[i].name) + "_saves_faults"] = median(faults[i]) - onFaults;
  }
}

void BM_LargestDxf(benchmark::State& state) {
  const kxbench::HostSpeedBeside hostSpeed(state);
  auto drawings = corpusBySize(".dxf");
  if (drawings.empty()) return state.SkipWithError(kxtest::noCorpusMessage().c_str());
  if (drawings.size() > 10) drawings.resize(10);
  double total = 0.0, cpuTotal = 0.0;
  for (auto _ : state) {
    for (const auto& [size, drawing] : drawings) {
      std::vector<double> times, cpuTimes;
      for (int run = 0; run < 3; ++run) {
        const ProcessFigures figures = runProgram(convertOne(drawing));
        if (!figures.ok) return state.SkipWithError("the program failed");
        times.push_back(figures.seconds);
        cpuTimes.push_back(figures.cpuSeconds);
      }
      total += median(times);
      cpuTotal += median(cpuTimes);
    }
  }
  state.counters["total_s"] = total;
  state.counters["total_cpu_s"] = cpuTotal;
}

// The peer's program on the PATH, or empty.
std::string peerProgram() {
  const char* path = std::getenv("PATH");
  std::string folders = path && *path ? path : "/usr/bin:/bin";
  for (std::size_t start = 0; start <= folders.size();) {
    std::size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    const fs::path candidate = fs::path(folders.substr(start, end - start)) / "librecad";
    if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    start = end + 1;
  }
  return {};
}

// The ten largest corpus DXF and the peer program that converts them; none, with the benchmark
// skipped, when either is missing.
std::vector<std::pair<std::uintmax_t, fs::path>> largestDxfForPeer(benchmark::State& state,
                                                                   std::string& peer) {
  peer = peerProgram();
  if (peer.empty()) {
    state.SkipWithError("librecad is not installed (scripts/setup)");
    return {};
  }
  auto drawings = corpusBySize(".dxf");
  if (drawings.empty()) state.SkipWithError(kxtest::noCorpusMessage().c_str());
  if (drawings.size() > 10) drawings.resize(10);
  return drawings;
}

void BM_LargestDxfAgainstPeer(benchmark::State& state) {
  const kxbench::HostSpeedBeside hostSpeed(state);
  std::string peer;
  const auto drawings = largestDxfForPeer(state, peer);
  if (drawings.empty()) return;
  const fs::path pdfFolder = workFolder() / "peer";
  fs::create_directories(pdfFolder);
  double ours = 0.0, theirs = 0.0;
  for (auto _ : state) {
    for (const auto& [size, drawing] : drawings) {
      std::vector<double> ourTimes, peerTimes;
      for (int run = 0; run < 3; ++run) {
        const ProcessFigures mine = runProgram(convertOne(drawing));
        const ProcessFigures other =
            runProgram({"dxf2pdf", "-a", "-t", pdfFolder.string(), drawing.string()}, 0, peer);
        if (!mine.ok) return state.SkipWithError("the program failed");
        if (!other.ok) return state.SkipWithError("the peer failed");
        ourTimes.push_back(mine.seconds);
        peerTimes.push_back(other.seconds);
      }
      ours += median(ourTimes);
      theirs += median(peerTimes);
    }
  }
  state.counters["ours_s"] = ours;
  state.counters["peer_s"] = theirs;
  state.counters["peer_over_ours"] = ours > 0.0 ? theirs / ours : 0.0;
}

// One folder of links to `drawings`, named `name` in the work folder: each link's name made
// distinct by the corpus folder its drawing is in.
fs::path folderOfLinks(const std::string& name,
                       const std::vector<std::pair<std::uintmax_t, fs::path>>& drawings) {
  const fs::path batch = workFolder() / name;
  fs::remove_all(batch);
  fs::create_directories(batch);
  for (const auto& [size, drawing] : drawings) {
    std::string linkName = drawing.lexically_relative(kxtest::corpusDrawingsDir()).string();
    std::replace(linkName.begin(), linkName.end(), '/', '_');
    fs::create_symlink(drawing, batch / linkName);
  }
  return batch;
}

constexpr int kBatchAgainstPeerRounds = 7;

// The ten as one folder batch on one worker against the peer given all ten in one process: each
// side's start paid once, what is left the conversions themselves. The two in turns, the order
// turned round every round; with KESTRIX_BEFORE_PROGRAM an older build's batch runs in the same
// rounds ("before_...").
void BM_LargestDxfBatchAgainstPeer(benchmark::State& state) {
  const kxbench::HostSpeedBeside hostSpeed(state);
  std::string peer;
  const auto drawings = largestDxfForPeer(state, peer);
  if (drawings.empty()) return;
  const fs::path batch = folderOfLinks("largest_dxf", drawings);
  const fs::path folder = workFolder();
  const fs::path pdfFolder = folder / "peer";
  fs::create_directories(pdfFolder);
  const std::vector<std::string> ourArguments = {
      "/D", batch.string(), "/O", (folder / "out").string(), "/C", (folder / "png.kxc").string()};
  std::vector<std::string> peerArguments = {"dxf2pdf", "-a", "-t", pdfFolder.string()};
  for (const auto& [size, drawing] : drawings) peerArguments.push_back(drawing.string());
  // The peer first, then this build's program and the older one.
  std::vector<std::string> programs = {peer};
  for (const std::string& program : kxbench::programsToCompare(programPath()))
    programs.push_back(program);
  std::vector<std::vector<double>> times(programs.size()), cpuTimes(programs.size());
  for (auto _ : state) {
    for (int round = 0; round < kBatchAgainstPeerRounds; ++round) {
      for (std::size_t turn = 0; turn < programs.size(); ++turn) {
        const std::size_t p = round % 2 == 0 ? turn : programs.size() - 1 - turn;
        const ProcessFigures figures = p == 0 ? runProgram(peerArguments, 0, programs[p])
                                              : runProgram(ourArguments, 1, programs[p]);
        if (!figures.ok)
          return state.SkipWithError(p == 0 ? "the peer failed" : "the program failed");
        times[p].push_back(figures.seconds);
        cpuTimes[p].push_back(figures.cpuSeconds);
      }
    }
  }
  const double peerSeconds = median(times[0]);
  state.counters["peer_s"] = peerSeconds;
  state.counters["peer_cpu_s"] = median(cpuTimes[0]);
  const char* prefixes[] = {"", "", "before_"};
  for (std::size_t p = 1; p < programs.size(); ++p) {
    const std::string prefix = prefixes[p];
    const double seconds = median(times[p]);
    state.counters[prefix + "ours_s"] = seconds;
    state.counters[prefix + "ours_cpu_s"] = median(cpuTimes[p]);
    state.counters[prefix + "peer_over_ours"] = seconds > 0.0 ? peerSeconds / seconds : 0.0;
  }
}

void BM_OrdinaryMillionLines(benchmark::State& state) {
  const kxbench::HostSpeedBeside hostSpeed(state);
  const fs::path drawing = kxbench::ordinaryMillionLinesDxf();
  std::vector<double> times, cpuTimes, peaks;
  for (auto _ : state) {
    for (int run = 0; run < 3; ++run) {
      const ProcessFigures figures = runProgram(convertOne(drawing));
      if (!figures.ok) return state.SkipWithError("the program failed");
      times.push_back(figures.seconds);
      cpuTimes.push_back(figures.cpuSeconds);
      peaks.push_back(figures.peakMegabytes);
    }
  }
  const double fileMegabytes = static_cast<double>(fs::file_size(drawing)) / 1048576.0;
  state.counters["seconds"] = median(times);
  state.counters["cpu_s"] = median(cpuTimes);
  state.counters["peak_MB"] = median(peaks);
  state.counters["file_MB"] = fileMegabytes;
  state.counters["peak_x_file"] = median(peaks) / fileMegabytes;
}

// The floor and the whole conversion of the ordinary million-LINE file in turns (with
// KESTRIX_BEFORE_PROGRAM, an older build's conversion too), the order turned round every round,
// so that a slow moment of the machine weighs on each alike.
void BM_OrdinaryMillionLinesAgainstFloor(benchmark::State& state) {
  const kxbench::HostSpeedBeside hostSpeed(state);
  const fs::path drawing = kxbench::ordinaryMillionLinesDxf();
  // The floor first, then this build's program and the older one.
  std::vector<std::string> programs = {KX_DXF_TOKEN_FLOOR_PROGRAM};
  for (const std::string& program : kxbench::programsToCompare(programPath()))
    programs.push_back(program);
  std::vector<std::vector<double>> times(programs.size()), cpuTimes(programs.size());
  for (auto _ : state) {
    for (int round = 0; round < 7; ++round) {
      for (std::size_t turn = 0; turn < programs.size(); ++turn) {
        const std::size_t p = round % 2 == 0 ? turn : programs.size() - 1 - turn;
        const ProcessFigures figures = p == 0 ? runProgram({drawing.string()}, 0, programs[p])
                                              : runProgram(convertOne(drawing), 0, programs[p]);
        if (!figures.ok)
          return state.SkipWithError(p == 0 ? "the floor's tokenizer failed"
                                            : "the program failed");
        times[p].push_back(figures.seconds);
        cpuTimes[p].push_back(figures.cpuSeconds);
      }
    }
  }
  const double floorSeconds = median(times[0]), floorCpu = median(cpuTimes[0]);
  state.counters["floor_s"] = floorSeconds;
  state.counters["floor_cpu_s"] = floorCpu;
  const char* prefixes[] = {"", "", "before_"};
  for (std::size_t p = 1; p < programs.size(); ++p) {
    const std::string prefix = prefixes[p];
    const double seconds = median(times[p]), cpu = median(cpuTimes[p]);
    state.counters[prefix + "conversion_s"] = seconds;
    state.counters[prefix + "conversion_cpu_s"] = cpu;
    state.counters[prefix + "conversion_over_floor"] =
        floorSeconds > 0.0 ? seconds / floorSeconds : 0.0;
    state.counters[prefix + "cpu_over_floor"] = floorCpu > 0.0 ? cpu / floorCpu : 0.0;
  }
}

void BM_MillionLines(benchmark::State& state) {
  const kxbench::HostSpeedBeside hostSpeed(state);
  const fs::path drawing = kxbench::millionLinesDxf();
  ProcessFigures figures;
  for (auto _ : state) figures = runProgram(convertOne(drawing));
  if (!figures.ok) return state.SkipWithError("the program failed");
  const double fileMegabytes = static_cast<double>(fs::file_size(drawing)) / 1048576.0;
  state.counters["seconds"] = figures.seconds;
  state.counters["cpu_s"] = figures.cpuSeconds;
  state.counters["peak_MB"] = figures.peakMegabytes;
  state.counters["file_MB"] = fileMegabytes;
  state.counters["peak_x_file"] = figures.peakMegabytes / fileMegabytes;
}

void BM_ImagesOfOnePicture(benchmark::State& state) {
  const kxbench::HostSpeedBeside hostSpeed(state);
  constexpr int kPixels = 4000;
  const fs::path folder = workFolder() / "images";
  fs::create_directories(folder);
  const fs::path picture = folder / "red.png";
  if (!fs::exists(picture))
    kx::gfx::saveImage(
        kx::gfx::Image::filled(kPixels, kPixels, 96, kx::gfx::makeArgb(255, 255, 0, 0)).view(),
        kx::gfx::ImageFormat::Png, picture.string());
  const auto drawingOf = [&](int count) {
    const fs::path drawing = folder / ("images" + std::to_string(count) + ".dxf");
    if (!fs::exists(drawing))
      std::ofstream(drawing, std::ios::binary)
          << kxtest::imagesOfOneFile("red.png", kPixels, count);
    return drawing;
  };
  const fs::path one = drawingOf(1), many = drawingOf(2000);
  std::vector<double> oneTimes, manyTimes;
  for (auto _ : state) {
    for (int pair = 0; pair < 3; ++pair) {
      const ProcessFigures first = runProgram(convertOne(one));
      const ProcessFigures second = runProgram(convertOne(many));
      if (!first.ok || !second.ok) return state.SkipWithError("the program failed");
      oneTimes.push_back(first.seconds);
      manyTimes.push_back(second.seconds);
    }
  }
  const double oneSeconds = median(oneTimes), manySeconds = median(manyTimes);
  state.counters["one_s"] = oneSeconds;
  state.counters["many_s"] = manySeconds;
  state.counters["many_over_one"] = oneSeconds > 0.0 ? manySeconds / oneSeconds : 0.0;
}

// The batch's settings, each one process per round: one worker (a serial batch), eight, and
// fifteen, one for each core of the measuring machine.
constexpr int kFolderBatchRounds = 11;
constexpr int kFolderBatchJobs[] = {1, 8, 15};

// One program's runs of the batch at each setting of kFolderBatchJobs.
struct BatchRuns {
  std::vector<double> seconds[3], cpuSeconds[3], faults[3];
};

// Medians of one program's runs, named after the batches ("serial_", "parallel_" for 8 workers,
// "jobs15_") and the ratios the goals read: "speedup" (serial wall time over 8 workers'),
// "cpu_over_serial" (8 workers' processor time over one worker's: what the workers cost beyond
// the work) and "jobs15_over_jobs8" (15 workers' wall time over 8 workers').
void setBatchCounters(benchmark::State& state, const std::string& prefix, const BatchRuns& runs) {
  const char* names[] = {"serial_", "parallel_", "jobs15_"};
  double wall[3], cpu[3];
  for (int j = 0; j < 3; ++j) {
    wall[j] = median(runs.seconds[j]);
    cpu[j] = median(runs.cpuSeconds[j]);
    state.counters[prefix + names[j] + "s"] = wall[j];
    state.counters[prefix + names[j] + "cpu_s"] = cpu[j];
    state.counters[prefix + names[j] + "faults"] = median(runs.faults[j]);
  }
  state.counters[prefix + "speedup"] = wall[1] > 0.0 ? wall[0] / wall[1] : 0.0;
  state.counters[prefix + "cpu_over_serial"] = cpu[0] > 0.0 ? cpu[1] / cpu[0] : 0.0;
  state.counters[prefix + "jobs15_over_jobs8"] = wall[1] > 0.0 ? wall[2] / wall[1] : 0.0;
}

void BM_FolderBatch40(benchmark::State& state) {
  const kxbench::HostSpeedBeside hostSpeed(state);
  auto drawings = corpusBySize();
  if (drawings.empty()) return state.SkipWithError(kxtest::noCorpusMessage().c_str());
  if (drawings.size() > 40) drawings.resize(40);
  const fs::path batch = folderOfLinks("batch40", drawings);
  const fs::path folder = workFolder();
  const std::vector<std::string> arguments = {
      "/D", batch.string(), "/O", (folder / "out").string(), "/C", (folder / "png.kxc").string()};
  // One run swings by half on a shared virtual machine, and a run's fresh memory costs what the
  // run before it left warm: every setting (of both programs with KESTRIX_BEFORE_PROGRAM) runs
  // once a round, so that each meets the others' drift alike; the figures are medians over the
  // rounds. Each round takes the workers' counts in turn, starting one further on each round,
  // and each count's two programs one after the other, the first changing from count to count:
  // no setting runs twice in a row, and each follows its own program about as often as the
  // other. (With the whole round's list turned round each round, the settings at its ends ran
  // twice in a row at every boundary: a copy of the same program as the older build read its 15
  // workers at 0.85 to 1.76 times its 8, against 0.90 to 0.98 as this build.)
  const std::vector<std::string> programs = kxbench::programsToCompare(programPath());
  std::vector<BatchRuns> runs(programs.size());
  const std::size_t count = programs.size();
  for (auto _ : state) {
    for (int round = 0; round < kFolderBatchRounds; ++round) {
      for (int turn = 0; turn < 3 * int(count); ++turn) {
        const int step = turn / int(count);
        const int j = (step + round) % 3;  // index into kFolderBatchJobs
        const std::size_t within = std::size_t(turn) % count;
        const std::size_t p = (step + round) % 2 == 0 ? within : count - 1 - within;
        const ProcessFigures figures = runProgram(arguments, kFolderBatchJobs[j], programs[p]);
        if (!figures.ok) return state.SkipWithError("the program failed");
        runs[p].seconds[j].push_back(figures.seconds);
        runs[p].cpuSeconds[j].push_back(figures.cpuSeconds);
        runs[p].faults[j].push_back(figures.pageFaults);
      }
    }
  }
  setBatchCounters(state, "", runs[0]);
  if (runs.size() > 1) setBatchCounters(state, "before_", runs[1]);
}

// The two copies of ATMOS-DC22S, written the first time they are asked for by a child process
// that reads the drawing as the program does: as it stands, and with the active view of its
// model space in hidden-line mode. False when the drawing or a copy could not be had.
bool atmosCopies(fs::path& asIsolines, fs::path& hiddenLine) {
  const fs::path drawing = kxtest::corpusDrawing("2007/ATMOS-DC22S.dwg");
  asIsolines = workFolder() / "atmos_isolines.dxf";
  hiddenLine = workFolder() / "atmos_hidden_line.dxf";
  if (fs::exists(asIsolines) && fs::exists(hiddenLine)) return true;
  if (!fs::exists(drawing)) return false;
  const pid_t child = ::fork();
  if (child == 0) {
    // The program's progress lines would drown the benchmark's table.
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    bool written = false;
    {
      std::ostringstream out, err;
      CKestrixApp app(out, err);
      app.InitInstance({"/?"});
      try {
        OdDbDatabasePtr db = app.converter.openDrawing(drawing.string());
        if (!db.isNull()) {
          std::ofstream(asIsolines, std::ios::binary) << kxdump::writeDxf(db.get());
          OdDbViewportTablePtr table =
              OdDbViewportTablePtr(db->idOfViewportTable().openObject(OdDb::kForRead));
          for (const OdDbObjectId& id : table->recordIds(true)) {
            OdDbViewportTableRecordPtr view =
                OdDbViewportTableRecordPtr(id.openObject(OdDb::kForWrite));
            if (!view.isNull() && view->getName().iCompare(u"*Active") == 0)
              view->setRenderMode(2);  // hidden line
          }
          std::ofstream(hiddenLine, std::ios::binary) << kxdump::writeDxf(db.get());
          written = true;
        }
      } catch (const std::exception&) {
        written = false;
      }
      app.ExitInstance();
    }
    ::_exit(written ? 0 : 1);
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0) {
    fs::remove(asIsolines);
    fs::remove(hiddenLine);
    return false;
  }
  return true;
}

constexpr int kAtmosRuns = 5;

void measureAtmosCopy(benchmark::State& state, bool hiddenLineView) {
  const kxbench::HostSpeedBeside hostSpeed(state);
  if (!kxtest::haveCorpus()) return state.SkipWithError(kxtest::noCorpusMessage().c_str());
  fs::path asIsolines, hiddenLine;
  if (!atmosCopies(asIsolines, hiddenLine))
    return state.SkipWithError("ATMOS-DC22S could not be read and copied");
  const fs::path drawing = hiddenLineView ? hiddenLine : asIsolines;
  std::vector<double> times, cpuTimes;
  for (auto _ : state) {
    for (int run = 0; run < kAtmosRuns; ++run) {
      const ProcessFigures figures = runProgram(convertOne(drawing));
      if (!figures.ok) return state.SkipWithError("the program failed");
      times.push_back(figures.seconds);
      cpuTimes.push_back(figures.cpuSeconds);
    }
  }
  state.counters["seconds"] = median(times);
  state.counters["cpu_s"] = median(cpuTimes);
}

void BM_AtmosIsolines(benchmark::State& state) { measureAtmosCopy(state, false); }
void BM_AtmosHiddenLine(benchmark::State& state) { measureAtmosCopy(state, true); }

// The drawings that grow past a conversion's memory budget, written the first time they are
// asked for: 10,000 tori at ISOLINES 2047, and eight links to one DWF package of eight million
// lines (1 MB of file, 2 GB of entities) in a folder of their own.
fs::path toriDxf() {
  const fs::path path = kxbench::generatedFolder() / "tori_10000_isolines_2047.dxf";
  if (!fs::exists(path)) std::ofstream(path, std::ios::binary) << kxtest::toriDxf(10000, 2047);
  return path;
}

fs::path dwfBombsFolder() {
  const fs::path folder = kxbench::generatedFolder() / "dwf_bombs";
  const fs::path package = kxbench::generatedFolder() / "lines_8M.dwf";
  if (!fs::exists(package)) {
    const std::vector<std::uint8_t> bytes = kxtest::dwfOfLines(8000000);
    std::ofstream(package, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  fs::create_directories(folder);
  for (int i = 0; i < 8; ++i) {
    const fs::path link = folder / ("bomb" + std::to_string(i) + ".dwf");
    if (!fs::exists(link)) fs::create_symlink(package, link);
  }
  return folder;
}

// In one run: the tori alone, and the eight DWF packages as a batch of eight workers.
void BM_MemoryBombs(benchmark::State& state) {
  const kxbench::HostSpeedBeside hostSpeed(state);
  const fs::path tori = toriDxf();
  const fs::path bombs = dwfBombsFolder();
  const fs::path folder = workFolder();
  const fs::path settings = folder / "dwf.kxc";
  std::ofstream(settings, std::ios::binary)
      << "Begin InPutPage\nSubFolder :0\nDWG :0\nDWF :1\nEnd InPutPage\n"
         "Begin OutputFormatSetPage\nOutputType :3\nOutPutPx :1\nOutPixWidth :1168\n"
         "OutPixHeight :826\nEnd OutputFormatSetPage\n";
  ProcessFigures torus, batch;
  for (auto _ : state) {
    torus = runProgram(convertOne(tori));
    batch = runProgram(
        {"/D", bombs.string(), "/O", (folder / "out").string(), "/C", settings.string()}, 8);
  }
  if (!torus.ok || !batch.ok) return state.SkipWithError("the program failed");
  const double budgetMegabytes = static_cast<double>(OdMemoryBudget::forAll()) / 1048576.0;
  state.counters["tori_s"] = torus.seconds;
  state.counters["tori_peak_MB"] = torus.peakMegabytes;
  state.counters["bombs_s"] = batch.seconds;
  state.counters["bombs_peak_MB"] = batch.peakMegabytes;
  state.counters["batch_budget_MB"] = budgetMegabytes;
  state.counters["bombs_peak_over_budget"] = batch.peakMegabytes / budgetMegabytes;
}

const int registered = [] {
  using Benchmark = void (*)(benchmark::State&);
  const std::pair<const char*, Benchmark> benchmarks[] = {
      {"FixedCost", BM_FixedCost},
      {"FixedCostAfterPause", BM_FixedCostAfterPause},
      {"FixedCostOneText", BM_FixedCostOneText},
      {"OrdinaryConversionEachStartupPieceOff", BM_OrdinaryConversionEachStartupPieceOff},
      {"LargestDxf", BM_LargestDxf},
      {"LargestDxfAgainstPeer", BM_LargestDxfAgainstPeer},
      {"LargestDxfBatchAgainstPeer", BM_LargestDxfBatchAgainstPeer},
      {"MillionLines", BM_MillionLines},
      {"OrdinaryMillionLines", BM_OrdinaryMillionLines},
      {"OrdinaryMillionLinesAgainstFloor", BM_OrdinaryMillionLinesAgainstFloor},
      {"FolderBatch40", BM_FolderBatch40},
      {"ImagesOfOnePicture", BM_ImagesOfOnePicture},
      {"AtmosIsolines", BM_AtmosIsolines},
      {"AtmosHiddenLine", BM_AtmosHiddenLine},
      {"MemoryBombs", BM_MemoryBombs}};
  for (const auto& [name, function] : benchmarks) {
    benchmark::RegisterBenchmark(name, function)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
  return 0;
}();

}  // namespace
