#include "platform/kernel/OdHugePageCost.h"
#include <sys/mman.h>
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <utility>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23  // Linux 5.14; older kernels refuse it
#endif

namespace {

constexpr std::size_t kTimedSmallPageBytes = 4096;
// Pages of one mapping timed, after its first: the first fault of a fresh mapping also makes
// the page table the others then share, which would count as a dearer small page.
constexpr std::size_t kSmallPagesTimed = 31;

std::atomic<bool> hugePagesWorthIt{true};

// How long the kernel took to fault [start, start + bytes) in, writable, contents kept (what is
// there may already be the heap's); nothing when it refused.
std::optional<std::chrono::nanoseconds> timeFaultingIn(void* start, std::size_t bytes) {
  const auto began = std::chrono::steady_clock::now();
  if (madvise(start, bytes, MADV_POPULATE_WRITE) != 0) return std::nullopt;
  return std::chrono::steady_clock::now() - began;
}

// The rule with this machine's cost of a small page, measured at the first use; nothing where
// faults cannot be timed.
const std::optional<OdHugePageCost>& machineHugePageCost() {
  static const std::optional<OdHugePageCost> cost = []() -> std::optional<OdHugePageCost> {
    constexpr std::size_t bytes = (1 + kSmallPagesTimed) * kTimedSmallPageBytes;
    void* probe = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (probe == MAP_FAILED) return std::nullopt;
    (void)madvise(probe, bytes, MADV_NOHUGEPAGE);
    auto* const timed = static_cast<unsigned char*>(probe) + kTimedSmallPageBytes;
    std::optional<std::chrono::nanoseconds> took;
    if (timeFaultingIn(probe, kTimedSmallPageBytes))
      took = timeFaultingIn(timed, kSmallPagesTimed * kTimedSmallPageBytes);
    (void)munmap(probe, bytes);
    if (!took) return std::nullopt;
    return OdHugePageCost(*took / kSmallPagesTimed);
  }();
  return cost;
}

// The ranges marked so far. Once a huge page is found too dear, their advice is taken back:
// what of them is not touched yet would otherwise still come in huge pages (the heap's 8 MB
// ahead, a worker's arena). Advice only: a range given back since and mapped anew for something
// else merely loses huge pages it would not have been given either.
struct MarkedRanges {
  std::mutex lock;
  std::array<std::pair<void*, std::size_t>, 64> ranges{};
  std::size_t count = 0;
};
MarkedRanges markedRanges;

void noteMarked(void* start, std::size_t bytes) {
  std::lock_guard guard(markedRanges.lock);
  if (markedRanges.count < markedRanges.ranges.size())
    markedRanges.ranges[markedRanges.count++] = {start, bytes};
}

void takeBackEveryMark() {
  std::lock_guard guard(markedRanges.lock);
  for (std::size_t i = 0; i < markedRanges.count; ++i)
    (void)madvise(markedRanges.ranges[i].first, markedRanges.ranges[i].second, MADV_NOHUGEPAGE);
  markedRanges.count = 0;
}

bool residentPage(void* page) {
  unsigned char state = 0;
  return mincore(page, kTimedSmallPageBytes, &state) == 0 && (state & 1) != 0;
}

}  // namespace

bool odHugePagesWorthIt() { return hugePagesWorthIt.load(std::memory_order_relaxed); }

bool odMarkForHugePages(void* start, std::size_t bytes, void* fresh) {
  // Small pages also where the system gives huge pages unasked.
  const auto leaveToSmallPages = [&] {
    (void)madvise(start, bytes, MADV_NOHUGEPAGE);
    return false;
  };
  if (!odHugePagesWorthIt()) return leaveToSmallPages();
  if (madvise(start, bytes, MADV_HUGEPAGE) != 0) return false;
  noteMarked(start, bytes);
  // Found too dear on another thread meanwhile, whose taking back may have come before this
  // range was noted.
  if (!odHugePagesWorthIt()) return leaveToSmallPages();
  auto* const first = static_cast<unsigned char*>(start);
  auto* const end = first + bytes;
  auto* const page = fresh != nullptr ? static_cast<unsigned char*>(fresh) : first;
  const bool onBoundary = (reinterpret_cast<std::uintptr_t>(page) & (kOdHugePageBytes - 1)) == 0;
  if (!onBoundary || page < first || page > end || std::size_t(end - page) < kOdHugePageBytes)
    return true;
  const std::optional<OdHugePageCost>& cost = machineHugePageCost();
  // A page touched already tells nothing of what a fresh one costs.
  if (!cost || residentPage(page)) return true;
  const std::optional<std::chrono::nanoseconds> took = timeFaultingIn(page, kOdHugePageBytes);
  if (!took || !cost->tooDear(*took)) return true;
  hugePagesWorthIt.store(false, std::memory_order_relaxed);
  // This range among them: the pages faulted in already stay as they are (the one timed lies
  // where the next allocations go), no further one comes huge.
  takeBackEveryMark();
  return true;
}
