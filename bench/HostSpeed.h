// The host's own speed, measured in the same run as a benchmark's figures: the start of
// `/bin/true` (spawned, exec'd, waited for) and a page of fresh memory (mapped, touched, unmapped),
// the medians of a few rounds taken as the benchmark begins and as it ends. A shared machine's slow
// hour moves both; a slower program moves neither, so the two travel with every figure a goal
// reads ("host_true_ms", "host_page_us" beside the benchmark's own counters).
//
//     void BM_Something(benchmark::State& state) {
//       const kxbench::HostSpeedBeside hostSpeed(state);
//       for (auto _ : state) { ... }
//     }
//
// The rounds run outside the timed loop (before it starts and after it has stopped the clock),
// so what the benchmark times is unchanged.
#pragma once

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <cstddef>
#include <vector>
#include "bench/WholeProcessRuns.h"

namespace kxbench {

// One `/bin/true` from its spawn to its reaped exit, in seconds; a negative figure when it
// failed. posix_spawn starts the child without copying this process's page tables (as fork
// would, at a cost that grows with the benchmark's heap), so the figure is the host's alone.
inline double trueStartSeconds() {
  char program[] = "/bin/true";
  char* argv[] = {program, nullptr};
  char* envp[] = {nullptr};
  const auto started = std::chrono::steady_clock::now();
  pid_t child = 0;
  if (::posix_spawn(&child, program, nullptr, nullptr, argv, envp) != 0) return -1.0;
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return -1.0;
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1.0;
}

// One page the process never had: mapped, written once (the fault that backs it) and unmapped,
// in seconds; a negative figure when the map failed.
inline double freshPageSeconds() {
  const auto pageSize = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  const auto started = std::chrono::steady_clock::now();
  void* page =
      ::mmap(nullptr, pageSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (page == MAP_FAILED) return -1.0;
  *static_cast<volatile char*>(page) = 1;
  ::munmap(page, pageSize);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

// The rounds of both probes, kept until the benchmark ends.
struct HostSpeedRounds {
  std::vector<double> trueStarts, freshPages;

  void measure(int trueRounds, int pageRounds) {
    for (int i = 0; i < trueRounds; ++i)
      if (const double s = trueStartSeconds(); s >= 0.0) trueStarts.push_back(s);
    for (int i = 0; i < pageRounds; ++i)
      if (const double s = freshPageSeconds(); s >= 0.0) freshPages.push_back(s);
  }
};

// Measures the host as the benchmark begins and again as it ends, and gives the medians of
// both halves as the benchmark's "host_true_ms" and "host_page_us". A probe that never
// succeeded gives no counter rather than a zero that would read as a fast host.
class HostSpeedBeside {
 public:
  static constexpr int kTrueRounds = 11;
  static constexpr int kPageRounds = 101;

  explicit HostSpeedBeside(benchmark::State& state) : state_(state) {
    // Both halves' room taken now, so that the benchmark's own heap counts see no allocation
    // of the probe's in between.
    rounds_.trueStarts.reserve(2 * kTrueRounds);
    rounds_.freshPages.reserve(2 * kPageRounds);
    rounds_.measure(kTrueRounds, kPageRounds);
  }
  HostSpeedBeside(const HostSpeedBeside&) = delete;
  HostSpeedBeside& operator=(const HostSpeedBeside&) = delete;

  ~HostSpeedBeside() {
    rounds_.measure(kTrueRounds, kPageRounds);
    if (!rounds_.trueStarts.empty())
      state_.counters["host_true_ms"] = medianOf(rounds_.trueStarts) * 1e3;
    if (!rounds_.freshPages.empty())
      state_.counters["host_page_us"] = medianOf(rounds_.freshPages) * 1e6;
  }

 private:
  benchmark::State& state_;
  HostSpeedRounds rounds_;
};

}  // namespace kxbench
