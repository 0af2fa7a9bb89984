#include "platform/kernel/OdHugePageCost.h"
#include <sys/mman.h>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23  // Linux 5.14; older kernels refuse it
#endif

namespace {

// Pages of one mapping timed, after its first: the first fault of a fresh mapping also makes
// the page table the others then share, which would count as a dearer small page.
constexpr std::size_t kSmallPagesTimed = 31;

// How long a range marked before the process knows what huge pages cost here waits for the
// answer: where they are cheap it mostly comes within that (the probe's thread starting and its
// page faulted in), where they are dear only after the 3 to 10 ms its huge page takes.
constexpr std::chrono::microseconds kMostWaitForVerdict{1000};

enum class Verdict { kUnknown, kCheap, kDear };
std::atomic<Verdict> verdict{Verdict::kUnknown};

// How long the kernel took to fault [start, start + bytes) in, writable; nothing when it refused.
std::optional<std::chrono::nanoseconds> timeFaultingIn(void* start, std::size_t bytes) {
  const auto began = std::chrono::steady_clock::now();
  if (madvise(start, bytes, MADV_POPULATE_WRITE) != 0) return std::nullopt;
  return std::chrono::steady_clock::now() - began;
}

// How long the first write to `page` took: a write of nothing, so what is there stays (a page
// swapped out comes back as it was), made as one read-modify-write so that the compiler cannot
// turn it into a read, which would map the shared zero page and fault nothing in. Unlike faulting
// in on request, the fault holds only its own mapping's lock: the threads beside this one go on
// mapping and advising meanwhile (a batch's workers, each timing its heap's first huge page that
// way, waited for one another 2 to 20 ms before their first drawings).
std::chrono::nanoseconds timeFirstWrite(unsigned char* page) {
  const auto began = std::chrono::steady_clock::now();
#if defined(__x86_64__) || defined(__i386__)
  // An idempotent atomic operation may be compiled to a fenced read on this processor.
  asm volatile("lock orb $0, %0" : "+m"(*page) : : "memory");
#else
  (void)__atomic_fetch_or(page, static_cast<unsigned char>(0), __ATOMIC_RELAXED);
#endif
  return std::chrono::steady_clock::now() - began;
}

// The rule with this machine's cost of a small page, measured at the first use; nothing where
// faults cannot be timed.
const std::optional<OdHugePageCost>& machineHugePageCost() {
  static const std::optional<OdHugePageCost> cost = []() -> std::optional<OdHugePageCost> {
    constexpr std::size_t bytes = (1 + kSmallPagesTimed) * kOdSmallPageBytes;
    void* probe = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (probe == MAP_FAILED) return std::nullopt;
    (void)madvise(probe, bytes, MADV_NOHUGEPAGE);
    auto* const timed = static_cast<unsigned char*>(probe) + kOdSmallPageBytes;
    std::optional<std::chrono::nanoseconds> took;
    if (timeFaultingIn(probe, kOdSmallPageBytes))
      took = timeFaultingIn(timed, kSmallPagesTimed * kOdSmallPageBytes);
    (void)munmap(probe, bytes);
    if (!took) return std::nullopt;
    return OdHugePageCost(*took / kSmallPagesTimed);
  }();
  return cost;
}

// The ranges marked so far. Once a huge page is found too dear, their advice is taken back:
// what of them is not touched yet would otherwise still come in huge pages (the heap's 8 MB
// ahead, a worker's arena). Advice only: a range given back since and mapped anew for something
// else merely loses huge pages it would not have been given either (or, marked once the answer
// came, gains them).
using Ranges = std::array<std::pair<void*, std::size_t>, 64>;
struct MarkedRanges {
  std::mutex lock;
  std::condition_variable settled;  // the verdict came
  Ranges ranges{};
  std::size_t count = 0;
  // Ranges that came before the verdict, in small pages until it comes.
  Ranges waiting{};
  std::size_t waitingCount = 0;
};
// Made at its first use, which may come during the program's static initialization (a record
// block), and never destroyed: the probe's thread may still be settling as the process ends.
MarkedRanges& markedRanges() {
  static MarkedRanges* const ranges = new MarkedRanges();
  return *ranges;
}

void noteMarked(void* start, std::size_t bytes) {
  MarkedRanges& marked = markedRanges();
  std::lock_guard guard(marked.lock);
  if (marked.count < marked.ranges.size()) marked.ranges[marked.count++] = {start, bytes};
}

// Advice is given outside the list's lock: it waits for the lock of all the process's mappings,
// which another thread may hold for milliseconds, and every thread marking a range meanwhile
// would wait too.
void takeBackEveryMark() {
  MarkedRanges& marked = markedRanges();
  Ranges taken;
  std::size_t count = 0;
  {
    std::lock_guard guard(marked.lock);
    taken = marked.ranges;
    count = std::exchange(marked.count, 0);
  }
  for (std::size_t i = 0; i < count; ++i)
    (void)madvise(taken[i].first, taken[i].second, MADV_NOHUGEPAGE);
}

// What a fresh huge page costs here, learnt on a mapping of the probe's own: cheap where faults
// cannot be timed (ranges are marked as before). The page is faulted in by a write, not asked
// for with madvise: a fault is served under a lock of its mapping alone, while faulting in on
// request holds the lock of all the process's mappings, which the thread going on converting
// takes for every mapping it makes and every advice it gives (it waited out the whole 3 to
// 10 ms). The mapping's other page is touched first: the first fault of a mapping sets up what
// its later faults share, and takes that process-wide lock to do so.
Verdict probeHugePages() {
  const std::optional<OdHugePageCost>& cost = machineHugePageCost();
  if (!cost) return Verdict::kCheap;
  const std::size_t bytes = 2 * kOdHugePageBytes;
  void* probe = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (probe == MAP_FAILED) return Verdict::kCheap;
  auto* const mapped = static_cast<unsigned char*>(probe);
  auto* const page = reinterpret_cast<unsigned char*>(
      odHugePageBoundaryFrom(reinterpret_cast<std::uintptr_t>(probe)));
  std::optional<std::chrono::nanoseconds> took;
  (void)madvise(probe, bytes, MADV_NOHUGEPAGE);
  // The first page lies before the huge one, or the huge one starts the mapping and the last
  // page is past it.
  unsigned char* const small = page != mapped ? mapped : mapped + bytes - kOdSmallPageBytes;
  odTouchFreshMapping(small);
  if (madvise(page, kOdHugePageBytes, MADV_HUGEPAGE) == 0) took = timeFirstWrite(page);
  // Given back, the page (backed now) is the first the heaps take next.
  (void)munmap(probe, bytes);
  return took && cost->tooDear(*took) ? Verdict::kDear : Verdict::kCheap;
}

// The verdict given: ranges that waited for it are marked where huge pages are cheap, and stay
// in small pages where they are dear.
void settle(Verdict found) {
  MarkedRanges& marked = markedRanges();
  Ranges waited;
  std::size_t waitedCount = 0;
  {
    std::lock_guard guard(marked.lock);
    verdict.store(found, std::memory_order_release);
    waited = marked.waiting;
    waitedCount = std::exchange(marked.waitingCount, 0);
  }
  marked.settled.notify_all();
  if (found != Verdict::kCheap) return;
  for (std::size_t i = 0; i < waitedCount; ++i) {
    const auto [start, bytes] = waited[i];
    if (madvise(start, bytes, MADV_HUGEPAGE) != 0) continue;
    noteMarked(start, bytes);
    // Found too dear on another thread meanwhile, as in odMarkForHugePages.
    if (!odHugePagesWorthIt()) (void)madvise(start, bytes, MADV_NOHUGEPAGE);
  }
}

// The verdict, learnt on a thread of its own the first time it is asked for, so that where a
// huge page is dear no range waits the milliseconds it takes; waited for at most `most`.
Verdict awaitVerdict(std::chrono::microseconds most) {
  MarkedRanges& marked = markedRanges();
  static std::once_flag started;
  std::call_once(started, [] {
    try {
      std::thread([] { settle(probeHugePages()); }).detach();
    } catch (const std::system_error&) {
      settle(probeHugePages());  // no thread to be had: learnt here
    }
  });
  const Verdict known = verdict.load(std::memory_order_acquire);
  if (known != Verdict::kUnknown) return known;
  std::unique_lock lock(marked.lock);
  marked.settled.wait_for(
      lock, most, [] { return verdict.load(std::memory_order_acquire) != Verdict::kUnknown; });
  return verdict.load(std::memory_order_acquire);
}

// Keeps the range in small pages until the verdict comes, and has it marked then if huge pages
// are cheap; false when the verdict came meanwhile (the range is then marked as usual).
bool waitForVerdict(void* start, std::size_t bytes) {
  // Small pages also where the system gives huge pages unasked; advised before the range is
  // listed, so that the verdict's marking comes after. A range beyond the list's room stays so.
  (void)madvise(start, bytes, MADV_NOHUGEPAGE);
  MarkedRanges& marked = markedRanges();
  std::lock_guard guard(marked.lock);
  if (verdict.load(std::memory_order_acquire) != Verdict::kUnknown) return false;
  if (marked.waitingCount < marked.waiting.size())
    marked.waiting[marked.waitingCount++] = {start, bytes};
  return true;
}

bool residentPage(void* page) {
  unsigned char state = 0;
  return mincore(page, kOdSmallPageBytes, &state) == 0 && (state & 1) != 0;
}

}  // namespace

void odTouchFreshMapping(void* page) { *static_cast<volatile unsigned char*>(page) = 0; }

bool odHugePagesWorthIt() { return verdict.load(std::memory_order_acquire) != Verdict::kDear; }

bool odLearnHugePageCost() {
  constexpr std::chrono::microseconds kLongerThanAnyProbe{std::chrono::seconds(10)};
  return awaitVerdict(kLongerThanAnyProbe) != Verdict::kDear;
}

bool odMarkForHugePages(void* start, std::size_t bytes, void* fresh) {
  // Small pages also where the system gives huge pages unasked.
  const auto leaveToSmallPages = [&] {
    (void)madvise(start, bytes, MADV_NOHUGEPAGE);
    return false;
  };
  if (awaitVerdict(kMostWaitForVerdict) == Verdict::kUnknown && waitForVerdict(start, bytes))
    return false;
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
  if (!cost->tooDear(timeFirstWrite(page))) return true;
  verdict.store(Verdict::kDear, std::memory_order_release);
  // This range among them: the pages faulted in already stay as they are (the one timed lies
  // where the next allocations go), no further one comes huge.
  takeBackEveryMark();
  return true;
}
