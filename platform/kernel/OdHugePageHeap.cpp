#include "platform/kernel/OdHugePageHeap.h"
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include "platform/kernel/OdHugePageCost.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KX_HUGE_PAGE_HEAP_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
#define KX_HUGE_PAGE_HEAP_OFF 1
#endif
#endif

namespace {

constexpr std::size_t kHeapAheadBytes = std::size_t(8) << 20;
constexpr std::size_t kHeapMappingThresholdBytes = std::size_t(32) << 20;
constexpr std::size_t kHeapKeptFreeBytes = std::size_t(64) << 20;
// Blocks taken until the heap has grown.
constexpr std::size_t kGrowingBlockBytes = std::size_t(64) << 10;
constexpr std::size_t kMostGrowingBlocks = 64;

}  // namespace

void odGrowHeapInHugePages() {
#if !defined(KX_HUGE_PAGE_HEAP_OFF) && defined(__GLIBC__)
  // Setting the pad ends malloc's own raising of its mapping threshold (from 128 KB up to
  // 32 MB, as mapped blocks are freed): it is set to where malloc would raise it, so blocks
  // below 32 MB come from the heap, where a block freed is used again instead of mapped
  // afresh, page fault by page fault, each time (a million lines: 40 % fewer faults, the same
  // peak memory).
  // What the heap frees at its top is kept up to 64 MB rather than given back past 8 MB: the
  // next drawing of a batch (or a load repeated) takes the pages the last one freed instead of
  // faulting them in afresh (10,000 blocks inserted ten times, loaded again and again: a
  // quarter of the page faults, some 10 % sooner).
  if (mallopt(M_TOP_PAD, static_cast<int>(kHeapAheadBytes)) == 0 ||
      mallopt(M_MMAP_THRESHOLD, static_cast<int>(kHeapMappingThresholdBytes)) == 0 ||
      mallopt(M_TRIM_THRESHOLD, static_cast<int>(kHeapKeptFreeBytes)) == 0)
    return;
  const auto before = reinterpret_cast<std::uintptr_t>(sbrk(0));
  // The top of the heap holds what static initialization left free: blocks are taken until
  // malloc has to grow it, by the block and 8 MB.
  std::array<void*, kMostGrowingBlocks> blocks{};
  std::size_t taken = 0;
  while (taken < blocks.size() && reinterpret_cast<std::uintptr_t>(sbrk(0)) == before) {
    blocks[taken] = std::malloc(kGrowingBlockBytes);
    if (blocks[taken] == nullptr) break;
    ++taken;
  }
  for (std::size_t i = 0; i < taken; ++i) std::free(blocks[i]);
  // Read after the blocks are freed: freeing them can give the heap's end back past the 8 MB
  // kept ahead, and an end read before would misplace the top's start estimated below.
  const auto after = reinterpret_cast<std::uintptr_t>(sbrk(0));
  const std::uintptr_t first = odHugePageBoundaryFrom(before);
  const std::uintptr_t end = after & ~(kOdHugePageBytes - 1);
  if (end <= first) return;
  // Its first huge page is faulted in now, to learn whether huge pages are worth it here
  // (OdHugePageCost.h): before the blocks below, whose headers could touch it in small pages.
  (void)odMarkForHugePages(reinterpret_cast<void*>(first), end - first);
  // malloc carves the top of the heap from its start upwards: the stretch below the first huge
  // page is taken by blocks kept for good (never touched past their headers, so they cost
  // address space only), and what the program allocates next lands in huge pages. The top's
  // start is estimated from what malloc reports, then each block's own address says where the
  // next begins.
  constexpr std::size_t kChunkHeaderBytes = 2 * sizeof(std::size_t);
  constexpr std::size_t kCloseEnough = 4096;
  std::uintptr_t nextBlock = after - mallinfo2().keepcost + kChunkHeaderBytes;
  static std::array<void*, 3> keptBelowTheHugePages{};  // held, so no leak check counts them
  for (void*& kept : keptBelowTheHugePages) {
    if (nextBlock + kCloseEnough >= first) break;
    const std::size_t bytes = first - nextBlock - kChunkHeaderBytes;
    kept = std::malloc(bytes);
    if (kept == nullptr) return;
    nextBlock = reinterpret_cast<std::uintptr_t>(kept) + bytes + kChunkHeaderBytes;
  }
#endif
}
