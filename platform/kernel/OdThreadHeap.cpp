#include "platform/kernel/OdThreadHeap.h"
#include <sys/mman.h>
#include <sys/uio.h>
#include <unistd.h>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include "platform/kernel/OdHugePageCost.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KX_THREAD_HEAP_AS_IT_IS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
#define KX_THREAD_HEAP_AS_IT_IS 1
#endif
#endif

namespace {

#if !defined(KX_THREAD_HEAP_AS_IT_IS) && defined(__GLIBC__) && UINTPTR_MAX > 0xFFFFFFFFu

// What glibc reserves for each heap of an arena other than the main one, on a 64-bit system; a
// heap starts at a multiple of it, with its header (and, for an arena's first heap, the arena's
// own record just after).
constexpr std::size_t kArenaHeapBytes = std::size_t(64) << 20;
// The flag in a block's size word that says the block is not from the main heap.
constexpr std::size_t kNotMainArenaFlag = 0x4;
constexpr std::size_t kArenaRecordWithin = 4096;
constexpr std::size_t kChunkHeaderBytes = 2 * sizeof(std::size_t);
constexpr std::size_t kChunkFlagBits = 0x7;
// Less than this left of the first huge page is not worth a block.
constexpr std::size_t kWorthKeepingBytes = std::size_t(64) << 10;

// Blocks kept for good, held here so that no leak check counts them.
std::array<std::atomic<void*>, 64> keptBeforeThreadHugePages{};
std::atomic<std::size_t> keptBeforeThreadHugePagesCount{0};

// The arena's first pages were touched when malloc made it (its header, the thread's cache), so
// the rest of its first 2 MB would still come 4 KB at a time: it is taken by a block kept for
// good, never touched past its header (address space only), and what the thread allocates next
// lands in huge pages. `blockAt` is the block malloc carved last from the arena's top; the kept
// one must start right after it, or the arena is not laid out as expected and nothing is kept.
void keepRestOfFirstHugePage(std::uintptr_t blockAt, std::size_t sizeWord,
                             std::uintptr_t boundary) {
  const std::uintptr_t next = blockAt - kChunkHeaderBytes + (sizeWord & ~kChunkFlagBits);
  if (next >= boundary || boundary - next < kWorthKeepingBytes) return;
  const std::size_t bytes = boundary - next - sizeof(std::size_t);
  void* kept = std::malloc(bytes);
  if (kept == nullptr) return;
  if (reinterpret_cast<std::uintptr_t>(kept) != next + kChunkHeaderBytes) {
    std::free(kept);
    return;
  }
  const std::size_t slot = keptBeforeThreadHugePagesCount.fetch_add(1);
  if (slot < keptBeforeThreadHugePages.size()) keptBeforeThreadHugePages[slot].store(kept);
}

// A word of malloc's own bookkeeping, read through the kernel: an error rather than a crash
// where nothing readable is mapped, and no read outside a block as far as a memory checker sees.
bool readMallocWord(std::uintptr_t at, std::size_t& word) {
  iovec into{&word, sizeof word};
  iovec from{reinterpret_cast<void*>(at), sizeof word};
  return process_vm_readv(getpid(), &into, 1, &from, 1, 0) == static_cast<ssize_t>(sizeof word);
}

// Marks the arena that holds the block at `blockAt` for huge pages; false when it is the main
// heap or not laid out as expected.
bool markThreadArenaForHugePages(std::uintptr_t blockAt) {
  // The block's size word, just before it.
  std::size_t sizeWord = 0;
  if (!readMallocWord(blockAt - sizeof sizeWord, sizeWord)) return false;
  if ((sizeWord & kNotMainArenaFlag) == 0) return false;  // the main heap: not this thread's own
  const std::uintptr_t heapStart = blockAt & ~(kArenaHeapBytes - 1);
  // The heap's header names its arena; the arena's first heap holds the record right after the
  // header. Anything else is a heap laid out otherwise than expected (malloc tuned to other heap
  // sizes, or another malloc), and left alone.
  std::uintptr_t arena = 0;
  if (!readMallocWord(heapStart, arena)) return false;
  if (arena <= heapStart || arena >= heapStart + kArenaRecordWithin) return false;
  auto* const heap = reinterpret_cast<void*>(heapStart);
  // malloc makes its heap readable a few pages at a time as it grows; a huge page can only come
  // where a whole 2 MB is, so every step would be touched in small pages. The whole reservation
  // is made readable now (address space only: nothing is touched), and malloc's own steps find
  // it so.
  (void)mprotect(heap, kArenaHeapBytes, PROT_READ | PROT_WRITE);
  // Its first huge page is the one after the 2 MB malloc has begun in small pages: faulted in
  // now, to learn whether huge pages are worth it here (OdHugePageCost.h).
  if (!odMarkForHugePages(heap, kArenaHeapBytes,
                          reinterpret_cast<void*>(heapStart + kOdHugePageBytes)))
    return false;
  keepRestOfFirstHugePage(blockAt, sizeWord, heapStart + kOdHugePageBytes);
  return true;
}

#endif

}  // namespace

bool odGrowThreadHeapInHugePages() {
#if !defined(KX_THREAD_HEAP_AS_IT_IS) && defined(__GLIBC__) && UINTPTR_MAX > 0xFFFFFFFFu
  void* probe = std::malloc(1);
  if (probe == nullptr) return false;
  const bool marked = markThreadArenaForHugePages(reinterpret_cast<std::uintptr_t>(probe));
  std::free(probe);
  return marked;
#else
  return false;
#endif
}
