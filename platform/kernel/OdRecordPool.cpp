#include "platform/kernel/OdRecordPool.h"
#include <sys/mman.h>
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KX_RECORD_POOL_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
#define KX_RECORD_POOL_OFF 1
#endif
#endif

#ifdef KX_RECORD_POOL_OFF

void* odRecordAllocate(std::size_t size) { return ::operator new(size); }
// Unsized: clang enables sized deallocation only on request, and the heap does not need the size.
void odRecordFree(void* record, std::size_t) noexcept { ::operator delete(record); }

#else

namespace {

constexpr std::size_t kRecordGrain = 16;
constexpr std::size_t kLargestPooledRecord = 1024;  // larger records are rare: the general heap
constexpr std::size_t kRecordClassCount = kLargestPooledRecord / kRecordGrain;
constexpr std::size_t kRecordBlockBytes = std::size_t(2) << 20;  // one huge page

struct FreeRecord {
  FreeRecord* next;
};

using FreeRecordLists = std::array<FreeRecord*, kRecordClassCount>;

std::size_t recordClassOf(std::size_t size) { return (size + kRecordGrain - 1) / kRecordGrain - 1; }

// What ended threads left free, for the next thread that runs short.
struct SharedRecordReserve {
  std::mutex lock;
  FreeRecordLists lists{};
  // Whether a class's list holds anything: read without the lock, so a thread that finds its
  // own list empty while carving fresh records does not take the lock each time.
  std::array<std::atomic<bool>, kRecordClassCount> stocked{};
};

SharedRecordReserve& sharedRecordReserve() {
  static SharedRecordReserve* reserve = new SharedRecordReserve();  // outlives every thread
  return *reserve;
}

// A fresh 2 MB block aligned to 2 MB, marked for huge pages.
char* mapRecordBlock() {
  const std::size_t span = kRecordBlockBytes * 2;
  void* mapped = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t aligned = (start + kRecordBlockBytes - 1) & ~(kRecordBlockBytes - 1);
  if (aligned > start) munmap(mapped, aligned - start);
  const std::uintptr_t tail = aligned + kRecordBlockBytes;
  if (start + span > tail) munmap(reinterpret_cast<void*>(tail), start + span - tail);
  madvise(reinterpret_cast<void*>(aligned), kRecordBlockBytes, MADV_HUGEPAGE);
  return reinterpret_cast<char*>(aligned);
}

// A thread's own free lists and the block it is carving. Plain data, so it stays usable to the
// very end of the thread: records freed by static destructors after the thread's handover
// below simply join these lists again.
struct ThreadRecordLists {
  FreeRecordLists free;
  char* next;
  char* end;
};

thread_local ThreadRecordLists threadRecordLists{};

// Hands what the thread holds free to the shared reserve when the thread ends. Made when the
// thread first carves a block, so threads that never allocate records register nothing.
struct ThreadRecordHandover {
  ThreadRecordHandover() = default;
  ThreadRecordHandover(const ThreadRecordHandover&) = delete;
  ThreadRecordHandover& operator=(const ThreadRecordHandover&) = delete;
  ~ThreadRecordHandover() {
    ThreadRecordLists& own = threadRecordLists;
    SharedRecordReserve& reserve = sharedRecordReserve();
    std::lock_guard<std::mutex> hold(reserve.lock);
    for (std::size_t i = 0; i < kRecordClassCount; ++i) {
      while (FreeRecord* record = own.free[i]) {
        own.free[i] = record->next;
        record->next = reserve.lists[i];
        reserve.lists[i] = record;
        reserve.stocked[i].store(true, std::memory_order_relaxed);
      }
    }
    // The rest of the block being carved is given up: at most one block per ended thread.
  }
};

bool takeRecordsFromReserve(ThreadRecordLists& own, std::size_t recordClass) {
  SharedRecordReserve& reserve = sharedRecordReserve();
  if (!reserve.stocked[recordClass].load(std::memory_order_relaxed)) return false;
  std::lock_guard<std::mutex> hold(reserve.lock);
  own.free[recordClass] = reserve.lists[recordClass];
  reserve.lists[recordClass] = nullptr;
  reserve.stocked[recordClass].store(false, std::memory_order_relaxed);
  return own.free[recordClass] != nullptr;
}

// A thread whose free list of a class is empty and whose block has no room: records other
// threads left free first, else a fresh block. Kept apart from the path every record takes.
[[gnu::noinline]] void* allocateRecordSlowly(ThreadRecordLists& own, std::size_t recordClass) {
  if (takeRecordsFromReserve(own, recordClass)) {
    FreeRecord* record = own.free[recordClass];
    own.free[recordClass] = record->next;
    return record;
  }
  thread_local ThreadRecordHandover handover;
  own.next = mapRecordBlock();
  own.end = own.next + kRecordBlockBytes;
  void* record = own.next;
  own.next += (recordClass + 1) * kRecordGrain;
  return record;
}

}  // namespace

// A freed record of the class first, then room in the block being carved: a first load carves
// nearly every record, so that is checked before the records other threads left.
void* odRecordAllocate(std::size_t size) {
  if (size == 0 || size > kLargestPooledRecord) return ::operator new(size);
  const std::size_t recordClass = recordClassOf(size);
  ThreadRecordLists& own = threadRecordLists;
  if (FreeRecord* record = own.free[recordClass]) {
    own.free[recordClass] = record->next;
    return record;
  }
  const std::size_t bytes = (recordClass + 1) * kRecordGrain;
  if (static_cast<std::size_t>(own.end - own.next) >= bytes) {
    void* record = own.next;
    own.next += bytes;
    return record;
  }
  return allocateRecordSlowly(own, recordClass);
}

void odRecordFree(void* record, std::size_t size) noexcept {
  if (!record) return;
  if (size == 0 || size > kLargestPooledRecord) return ::operator delete(record, size);
  const std::size_t recordClass = recordClassOf(size);
  ThreadRecordLists& own = threadRecordLists;
  auto* freed = static_cast<FreeRecord*>(record);
  freed->next = own.free[recordClass];
  own.free[recordClass] = freed;
}

#endif
