// Whether fresh memory is worth asking for in 2 MB pages here, learnt from what they cost.
//
// The kernel zeroes a huge page at its first touch: about 100 us where the machine's memory is
// its own, against about 1 ms for the 512 small pages it stands for, so the heaps, the record
// pool and the pictures ask for huge pages. A virtual machine whose host takes back the memory
// its guest frees (free page reporting, at the size of a huge page) turns that round: most of
// its free 2 MB blocks are what the host took, and the first touch of each is backed again by
// the host 4 KB at a time, 3 to 10 ms, while small pages keep coming from the guest's own
// fragments, which are never handed back. There a conversion started after a pause was twice as
// slow with huge pages (a small drawing 27 ms against 14, the densest corpus drawing 130 ms
// against 91).
//
// So the process first learns what a fresh huge page costs here, on a thread of its own, from
// one page of a mapping of its own timed against the first touch of small pages (measured once,
// on 31 of them). The first range marked waits for that answer at most a millisecond, which
// where huge pages are cheap is mostly enough; ranges marked before the answer stay in small
// pages until it comes, and are marked then if huge pages are cheap. Where they are dear, the
// milliseconds the timed page takes are no longer waited for first (the main heap's first huge
// page took 4 to 5 ms to time: a small drawing converted after a pause, median 16.9 -> 15.6 ms).
// Once huge pages are known to be cheap, the first huge page of each range marked is faulted in
// at once and timed likewise. Once one takes more than twice what its small pages would, what
// is left of every range goes to small pages, and no further range is marked, for the rest of
// the process. While huge pages stay cheap nothing changes, and a page faulted in early costs
// nothing: it lies where the next allocations go. Where the kernel cannot fault a range in on
// request (before Linux 5.14), nothing is timed and ranges are marked as before.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

// The size of one huge page, and the boundary a range marked for them starts on; of one small
// page.
inline constexpr std::size_t kOdHugePageBytes = std::size_t(2) << 20;
inline constexpr std::size_t kOdSmallPageBytes = 4096;

// The first huge page boundary at or after `address`.
constexpr std::uintptr_t odHugePageBoundaryFrom(std::uintptr_t address) {
  return (address + kOdHugePageBytes - 1) & ~std::uintptr_t(kOdHugePageBytes - 1);
}

// The rule, apart from the clock: a huge page is too dear when its first touch took more than
// twice the 512 small pages it stands for.
class OdHugePageCost {
 public:
  explicit OdHugePageCost(std::chrono::nanoseconds smallPageTouch)
      : limit_(smallPageTouch * 512 * 2) {}
  bool tooDear(std::chrono::nanoseconds hugePageTouch) const { return hugePageTouch > limit_; }

 private:
  std::chrono::nanoseconds limit_;
};

// Marks [start, start + bytes) for huge pages while they are worth it here (`start` on a 2 MB
// boundary), faulting in the huge page at `fresh` (2 MB aligned, inside the range, untouched so
// far; the range's first by default) to learn what it costs. A huge page found too dear takes
// the advice back from this range and every range marked before (what they have faulted in
// stays as it is), and no later range is marked. Returns whether the range was marked now: a
// range that came before the process knew what huge pages cost is not, and is marked (without
// a page faulted in) once they are known to be cheap. Only advice: where the system refuses it,
// the memory is ordinary pages.
bool odMarkForHugePages(void* start, std::size_t bytes, void* fresh = nullptr);

// Touches the small page at `page` (4 KB aligned, in a mapping made just now, outside the range
// to be marked, contents zero): the first fault of a mapping sets up what its later faults share
// and is served under the lock of all the process's mappings, every mapping and advice of the
// other threads waiting for it. Taken by a small page, it is over at once, and the range's huge
// pages are then faulted in under their mapping's lock alone (a picture's first huge page, 1 to
// 10 ms where the host backs it afresh, had the batch's workers wait for it).
void odTouchFreshMapping(void* page);

// Whether ranges are still marked for huge pages (false once one was found too dear; true while
// the process has not learnt yet what they cost).
bool odHugePagesWorthIt();

// Waits until the process has learnt what a fresh huge page costs here (begun by the first
// range marked, or now); whether huge pages are worth it.
bool odLearnHugePageCost();
