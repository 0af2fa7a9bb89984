#include "platform/kernel/OdThreadHeap.h"
#include <sys/mman.h>
#include <sys/uio.h>
#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KX_THREAD_HEAP_AS_IT_IS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
#define KX_THREAD_HEAP_AS_IT_IS 1
#endif
#endif

#ifndef MADV_COLLAPSE
#define MADV_COLLAPSE 25  // Linux 6.1 on; older kernels refuse it
#endif

namespace {

constexpr std::size_t kThreadHeapHugePageBytes = std::size_t(2) << 20;
// What glibc reserves for each heap of an arena other than the main one, on a 64-bit system; a
// heap starts at a multiple of it, with its header (and, for an arena's first heap, the arena's
// own record just after).
constexpr std::size_t kArenaHeapBytes = std::size_t(64) << 20;
// The flag in a block's size word that says the block is not from the main heap.
constexpr std::size_t kNotMainArenaFlag = 0x4;
constexpr std::size_t kArenaRecordWithin = 4096;

}  // namespace

bool odGrowThreadHeapInHugePages() {
#if !defined(KX_THREAD_HEAP_AS_IT_IS) && defined(__GLIBC__) && UINTPTR_MAX > 0xFFFFFFFFu
  void* probe = std::malloc(1);
  if (probe == nullptr) return false;
  const auto at = reinterpret_cast<std::uintptr_t>(probe);
  // The block's size word, just before it.
  std::size_t sizeWord = 0;
  std::memcpy(&sizeWord, reinterpret_cast<const void*>(at - sizeof sizeWord), sizeof sizeWord);
  std::free(probe);
  if ((sizeWord & kNotMainArenaFlag) == 0) return false;  // the main heap: not this thread's own
  const std::uintptr_t heapStart = at & ~(kArenaHeapBytes - 1);
  // The heap's header names its arena; the arena's first heap holds the record right after the
  // header. Anything else is a heap laid out otherwise than expected (malloc tuned to other heap
  // sizes), and left alone; the header is read through the kernel, which answers an error
  // rather than a crash where nothing readable is mapped.
  std::uintptr_t arena = 0;
  iovec into{&arena, sizeof arena};
  iovec from{reinterpret_cast<void*>(heapStart), sizeof arena};
  if (process_vm_readv(getpid(), &into, 1, &from, 1, 0) != static_cast<ssize_t>(sizeof arena))
    return false;
  if (arena <= heapStart || arena >= heapStart + kArenaRecordWithin) return false;
  auto* const heap = reinterpret_cast<void*>(heapStart);
  if (madvise(heap, kArenaHeapBytes, MADV_HUGEPAGE) != 0) return false;
  // The arena's first pages were touched when malloc made it (its header, the thread's cache):
  // the huge page that holds them is made now, or the rest of it would come 4 KB at a time.
  // Refused (an older kernel, the heap not yet readable that far), it does.
  (void)madvise(heap, kThreadHeapHugePageBytes, MADV_COLLAPSE);
  return true;
#else
  return false;
#endif
}
