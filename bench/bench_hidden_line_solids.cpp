// Solids in hidden-line views, as a user converts them: whole processes of `kestrix`, from exec
// to exit, converting to PNG at 1168 x 826 drawings whose active viewport is in hidden-line
// mode, so that every face of a solid is shaded into a shell.
//
//     build-bench/bench/bench_hidden_line_solids [benchmark flags]
//
// KESTRIX_PROGRAM names the program timed (a copy of this build's; bench/WholeProcessRuns.h),
// KESTRIX_BEFORE_PROGRAM another build of the program (an older one) to convert the same
// drawings in turn with it, round by round, for a before and after under the same load; without
// it only this build's figures are given.
//
// - PolyhedralSpheres: spheres of 128 and of 2,380 planar faces, each one 3DSOLID that ezdxf
//   made from a faceted mesh (tests/app/data/write_polyhedral_spheres.py), converted in turn,
//   7 rounds. "ms_128" and "ms_2380" are the median wall times, "us_per_face_128" and
//   "us_per_face_2380" those over the faces, "per_face_ratio" the second over the first (the
//   goal: a sphere of many faces costs at most 3 times a small one's per face).
// - CostlySabSeeds: the solid model fuzzers' costly seeds (fuzz/seeds/fuzz_sab_model/costly-*.sab,
//   models that once took tens of seconds to draw shaded), each as one 3DSOLID of a drawing
//   (bench/write_sab_solid_dxf.py), 9 rounds. "ms" is the sum of the seeds' medians; with a
//   program before, "before_ms" is its sum and "after_over_before" the first over the second
//   (the goal: no slower than before).
//
// The drawings are written by ezdxf (/usr/bin/python3) into $TMPDIR/kestrix-bench the first
// time they are asked for (the largest sphere takes ezdxf up to a minute).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "bench/GeneratedDrawings.h"
#include "bench/HostSpeed.h"
#include "bench/WholeProcessRuns.h"

#ifndef KX_KESTRIX_PROGRAM
#error "KX_KESTRIX_PROGRAM is set by the build (bench/CMakeLists.txt)"
#endif

namespace {

namespace fs = std::filesystem;

fs::path solidsFolder() {
  const fs::path folder = kxbench::generatedFolder() / "hidden-line-solids";
  fs::create_directories(folder / "out");
  const fs::path settings = folder / "png.kxc";
  if (!fs::exists(settings)) {
    std::ofstream out(settings, std::ios::binary);
    out << "Begin OutputFormatSetPage\nOutputType :3\nOutPutPx :1\nOutPixWidth :1168\n"
           "OutPixHeight :826\nEnd OutputFormatSetPage\n";
  }
  return folder;
}

// Runs `command`, a script of ezdxf that writes `drawing`, unless a whole one was written
// before (a ".done" marker tells it apart from one cut short); empty when it cannot be written.
fs::path writtenOnce(const fs::path& drawing, const std::string& command) {
  const fs::path done = fs::path(drawing).replace_extension(".done");
  if (fs::exists(done) && fs::exists(drawing)) return drawing;
  if (std::system((command + " >/dev/null 2>&1").c_str()) != 0 || !fs::exists(drawing))
    return fs::path();
  std::ofstream(done) << "ok\n";
  return drawing;
}

fs::path sphereDrawing(int faces) {
  const fs::path folder = solidsFolder();
  return writtenOnce(folder / ("sphere_" + std::to_string(faces) + ".dxf"),
                     "/usr/bin/python3 '" KX_SOURCE_DIR
                     "/tests/app/data/write_polyhedral_spheres.py' '" +
                         folder.string() + "' " + std::to_string(faces));
}

std::vector<fs::path> costlySeedDrawings() {
  std::vector<fs::path> seeds, drawings;
  std::error_code error;
  for (const auto& entry :
       fs::directory_iterator(KX_SOURCE_DIR "/fuzz/seeds/fuzz_sab_model", error))
    if (entry.path().filename().string().starts_with("costly-") &&
        entry.path().extension() == ".sab")
      seeds.push_back(entry.path());
  std::sort(seeds.begin(), seeds.end());
  for (const fs::path& seed : seeds) {
    const fs::path drawing = writtenOnce(
        solidsFolder() / (seed.stem().string() + ".dxf"),
        "/usr/bin/python3 '" KX_SOURCE_DIR "/bench/write_sab_solid_dxf.py' '" + seed.string() +
            "' '" + (solidsFolder() / (seed.stem().string() + ".dxf")).string() + "'");
    if (drawing.empty()) return {};
    drawings.push_back(drawing);
  }
  return drawings;
}

// The wall time of one whole process of `program` converting `drawing`; negative when it
// did not run to an end (exit status 1, a drawing that failed, is still a whole run).
double convertSeconds(const std::string& program, const fs::path& drawing) {
  const fs::path folder = solidsFolder();
  const std::string out = (folder / "out").string(), settings = (folder / "png.kxc").string(),
                    input = drawing.string();
  std::vector<char*> argv = {const_cast<char*>(program.c_str()),  const_cast<char*>("/F"),
                             const_cast<char*>(input.c_str()),    const_cast<char*>("/O"),
                             const_cast<char*>(out.c_str()),      const_cast<char*>("/C"),
                             const_cast<char*>(settings.c_str()), nullptr};
  const auto started = std::chrono::steady_clock::now();
  const pid_t child = ::fork();
  if (child == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) return -1.0;
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return WIFEXITED(status) && WEXITSTATUS(status) <= 1 ? seconds : -1.0;
}

// The median wall time of each drawing under each program, the programs taking turns drawing
// by drawing, round by round; false when a run failed.
bool pairedMedians(const std::vector<std::string>& programs, const std::vector<fs::path>& drawings,
                   int rounds, std::vector<std::vector<double>>& medians) {
  std::vector<std::vector<std::vector<double>>> times(
      programs.size(), std::vector<std::vector<double>>(drawings.size()));
  for (int round = 0; round < rounds; ++round)
    for (std::size_t d = 0; d < drawings.size(); ++d)
      for (std::size_t p = 0; p < programs.size(); ++p) {
        const double seconds = convertSeconds(programs[p], drawings[d]);
        if (seconds < 0.0) return false;
        times[p][d].push_back(seconds);
      }
  medians.assign(programs.size(), std::vector<double>(drawings.size()));
  for (std::size_t p = 0; p < programs.size(); ++p)
    for (std::size_t d = 0; d < drawings.size(); ++d) medians[p][d] = kxbench::medianOf(times[p][d]);
  return true;
}

std::vector<std::string> programsToRun() {
  return kxbench::programsToCompare(kxbench::programToTime(KX_KESTRIX_PROGRAM));
}

void BM_PolyhedralSpheres(benchmark::State& state) {
  const kxbench::HostSpeedBeside hostSpeed(state);
  const int small = 128, large = 2380;
  const std::vector<fs::path> drawings = {sphereDrawing(small), sphereDrawing(large)};
  if (drawings[0].empty() || drawings[1].empty())
    return state.SkipWithError("ezdxf did not write the spheres (/usr/bin/python3 -m ezdxf)");
  const std::vector<std::string> programs = programsToRun();
  std::vector<std::vector<double>> medians;
  for (auto _ : state)
    if (!pairedMedians(programs, drawings, 7, medians))
      return state.SkipWithError("the program failed");
  state.counters["ms_128"] = medians[0][0] * 1000.0;
  state.counters["ms_2380"] = medians[0][1] * 1000.0;
  state.counters["us_per_face_128"] = medians[0][0] * 1e6 / small;
  state.counters["us_per_face_2380"] = medians[0][1] * 1e6 / large;
  state.counters["per_face_ratio"] = (medians[0][1] / large) / (medians[0][0] / small);
  if (programs.size() > 1) {
    state.counters["before_ms_128"] = medians[1][0] * 1000.0;
    state.counters["before_ms_2380"] = medians[1][1] * 1000.0;
  }
}

void BM_CostlySabSeeds(benchmark::State& state) {
  const kxbench::HostSpeedBeside hostSpeed(state);
  const std::vector<fs::path> drawings = costlySeedDrawings();
  if (drawings.empty())
    return state.SkipWithError("no costly seed drawings (fuzz/seeds/fuzz_sab_model, ezdxf)");
  const std::vector<std::string> programs = programsToRun();
  std::vector<std::vector<double>> medians;
  for (auto _ : state)
    if (!pairedMedians(programs, drawings, 9, medians))
      return state.SkipWithError("the program failed");
  double after = 0.0, before = 0.0;
  for (std::size_t d = 0; d < drawings.size(); ++d) {
    after += medians[0][d];
    if (programs.size() > 1) before += medians[1][d];
  }
  state.counters["ms"] = after * 1000.0;
  state.counters["seeds"] = double(drawings.size());
  if (programs.size() > 1) {
    state.counters["before_ms"] = before * 1000.0;
    state.counters["after_over_before"] = after / before;
  }
}

BENCHMARK(BM_PolyhedralSpheres)
    ->Name("PolyhedralSpheres")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CostlySabSeeds)->Name("CostlySabSeeds")->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
