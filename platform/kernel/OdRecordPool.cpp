#include "platform/kernel/OdRecordPool.h"
#include <pthread.h>
#include <sys/mman.h>
#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <new>
#include "platform/kernel/OdRecordRegion.h"
#include "platform/startup/OdHugePages.h"

#if defined(__SANITIZE_ADDRESS__)
#define KX_RECORD_POOL_POISONED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KX_RECORD_POOL_POISONED 1
#endif
#endif

#ifdef KX_RECORD_POOL_POISONED
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// Records need no more than a word's alignment; classes a word apart leave at most seven bytes
// of a record unused (a stub of five words takes five, not six).
constexpr std::size_t kRecordGrain = 8;
constexpr std::size_t kLargestPooledRecord = 1024;  // larger records are rare: the general heap
constexpr std::size_t kRecordClassCount = kLargestPooledRecord / kRecordGrain;
constexpr std::size_t kRecordBlockBytes = kOdHugePageBytes;

std::size_t recordClassOf(std::size_t size) { return (size + kRecordGrain - 1) / kRecordGrain - 1; }

// The free records of a class are kept as addresses in arrays (chunks of 4 KB, stacked), not
// linked through the records themselves: taking a record then reads the array, in order,
// instead of the record's own first word, which after a drawing is dropped lies anywhere in
// the pool and missed the cache on every allocation.
struct FreeChunk {
  static constexpr std::size_t kCapacity = 4096 / sizeof(void*) - 2;
  FreeChunk* below;   // the chunk under this one in its stack (full when this one is the top)
  std::size_t count;  // records held, kept up to date only while the chunk is not the top
  void* records[kCapacity];
};
static_assert(sizeof(FreeChunk) == 4096);

// Only when no chunk could be had for a freed record (memory exhausted) is it linked through
// its own first word instead.
struct FreeRecord {
  FreeRecord* next;
};

// One class's free records: the top chunk's filled range [bottom, top) and its end. `top ==
// bottom` means the whole stack is empty: a chunk emptied by an allocation is left at once
// for the one below it.
struct FreeStack {
  void** top;
  void** bottom;
  void** limit;
  FreeChunk* chunk;
  FreeRecord* unstacked;
};

using FreeStacks = std::array<FreeStack, kRecordClassCount>;

// Under the address sanitizer the pool's memory that holds no live record is poisoned (a
// block's part not carved yet, a freed record), so that touching it is reported as touching
// freed heap memory would be; a record is unpoisoned for the bytes asked for, so that an overrun
// into its size class's slack is reported too. The blocks are roots of the leak check, which
// does not look into memory the program maps itself: what live records point to is reachable.
void poisonRecordMemory([[maybe_unused]] void* start, [[maybe_unused]] std::size_t bytes) noexcept {
#ifdef KX_RECORD_POOL_POISONED
  ASAN_POISON_MEMORY_REGION(start, bytes);
#endif
}

void unpoisonRecordMemory([[maybe_unused]] void* start,
                          [[maybe_unused]] std::size_t bytes) noexcept {
#ifdef KX_RECORD_POOL_POISONED
  ASAN_UNPOISON_MEMORY_REGION(start, bytes);
#endif
}

// A record freed twice is reported as a write to freed memory, here, where it is freed again.
void reportRecordFreedTwice([[maybe_unused]] void* record) noexcept {
#ifdef KX_RECORD_POOL_POISONED
  if (__asan_address_is_poisoned(record)) *static_cast<volatile char*>(record) = 0;
#endif
}

// `bytes` of address space aligned to 2 MB, mapped readable and writable or (`reserveOnly`)
// reserved without access or commitment; null when it cannot be had.
char* mapAligned(std::size_t bytes, bool reserveOnly) noexcept {
  const std::size_t span = bytes + kRecordBlockBytes;
  void* mapped =
      reserveOnly
          ? mmap(nullptr, span, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0)
          : mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t aligned = odHugePageBoundaryFrom(start);
  const std::uintptr_t tail = aligned + bytes;
  if (aligned > start) munmap(mapped, aligned - start);
  if (start + span > tail) munmap(reinterpret_cast<void*>(tail), start + span - tail);
  return reinterpret_cast<char*>(aligned);
}

// The region numbered records come from: all that 32 bits number in steps of 8 bytes, less
// one block (numbers start at 1). Reserving it takes no memory; each block is mapped in turn.
constexpr std::size_t kRegionBlocks = (std::size_t(1) << 35) / kRecordBlockBytes - 1;
std::atomic<std::size_t> regionBlocksTaken{0};

// The region's next block, mapped; null when the region is used up or could not be reserved.
char* takeRegionBlock() noexcept {
  static const bool reserved = [] {
    char* start = mapAligned(kRegionBlocks * kRecordBlockBytes, true);
    if (!start) return false;
    OdRecordRegion::start = start;
    OdRecordRegion::bytes = kRegionBlocks * kRecordBlockBytes;
    return true;
  }();
  if (!reserved) return nullptr;
  const std::size_t index = regionBlocksTaken.fetch_add(1, std::memory_order_relaxed);
  if (index >= kRegionBlocks) return nullptr;
  char* const block = OdRecordRegion::start + index * kRecordBlockBytes;
  void* mapped = mmap(block, kRecordBlockBytes, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
  return mapped == MAP_FAILED ? nullptr : block;
}

// A fresh 2 MB block aligned to 2 MB, advised for huge pages, or null when none can be mapped.
char* tryMapRecordBlock() noexcept {
  char* block = takeRegionBlock();
  if (!block) block = mapAligned(kRecordBlockBytes, false);
  if (!block) return nullptr;
  (void)odAdviseHugePagesForThisRun(block, kRecordBlockBytes);
  poisonRecordMemory(block, kRecordBlockBytes);
#ifdef KX_RECORD_POOL_POISONED
  __lsan_register_root_region(block, kRecordBlockBytes);
#endif
  return block;
}

char* mapRecordBlock() {
  char* block = tryMapRecordBlock();
  if (!block) throw std::bad_alloc();
  return block;
}

// What ended threads left free, for the next thread that runs short.
struct SharedRecordReserve {
  std::mutex lock;
  std::array<FreeChunk*, kRecordClassCount> stacks{};
  std::array<FreeRecord*, kRecordClassCount> unstacked{};
  FreeChunk* spareChunks = nullptr;
  // Whether a class holds anything: read without the lock, so a thread that finds its own
  // stack empty while carving fresh records does not take the lock each time.
  std::array<std::atomic<bool>, kRecordClassCount> stocked{};
};

SharedRecordReserve& sharedRecordReserve() {
  static SharedRecordReserve* reserve = new SharedRecordReserve();  // outlives every thread
  return *reserve;
}

// A thread's own free stacks and the block it is carving records and chunks from. Plain data,
// so it stays usable to the very end of the thread: records freed by static destructors after
// the thread's handover below simply join these stacks again.
struct ThreadRecordLists {
  FreeStacks free;
  char* next;
  char* end;
  FreeChunk* spareChunks;  // emptied chunks, linked through `below`
};

thread_local ThreadRecordLists threadRecordLists{};

// An empty chunk: a spare one, else a fresh one; null when memory is out.
FreeChunk* takeChunk(ThreadRecordLists& own) noexcept {
  if (FreeChunk* spare = own.spareChunks) {
    own.spareChunks = spare->below;
    return spare;
  }
  // Carved from the block records are carved from: a block of their own would make a small
  // drawing's conversion fault in (and the kernel zero) a whole fresh huge page for a few
  // chunks. A block without room for one is left for a fresh block, which the records that
  // follow are carved from too.
  if (static_cast<std::size_t>(own.end - own.next) < sizeof(FreeChunk)) {
    char* block = tryMapRecordBlock();
    if (!block) return nullptr;
    own.next = block;
    own.end = block + kRecordBlockBytes;
  }
  auto* chunk = reinterpret_cast<FreeChunk*>(own.next);
  own.next += sizeof(FreeChunk);
  unpoisonRecordMemory(chunk, sizeof(FreeChunk));
  return chunk;
}

void spareChunk(ThreadRecordLists& own, FreeChunk* chunk) noexcept {
  chunk->below = own.spareChunks;
  own.spareChunks = chunk;
}

// Makes `chunk`, holding `count` records, the top of `stack`.
void settleOnChunk(FreeStack& stack, FreeChunk* chunk, std::size_t count) noexcept {
  stack.chunk = chunk;
  stack.bottom = chunk->records;
  stack.top = chunk->records + count;
  stack.limit = chunk->records + FreeChunk::kCapacity;
}

// The top chunk was just emptied: the chunk below, if any, becomes the top.
[[gnu::noinline]] void leaveEmptiedChunk(ThreadRecordLists& own, FreeStack& stack) noexcept {
  FreeChunk* emptied = stack.chunk;
  if (FreeChunk* below = emptied->below) {
    spareChunk(own, emptied);
    settleOnChunk(stack, below, below->count);
  }
}

// Hands what the thread holds free to the shared reserve when the thread ends.
void handOverThreadRecords(void* /*lists*/) noexcept {
  ThreadRecordLists& own = threadRecordLists;
  SharedRecordReserve& reserve = sharedRecordReserve();
  std::lock_guard<std::mutex> hold(reserve.lock);
  for (std::size_t i = 0; i < kRecordClassCount; ++i) {
    FreeStack& stack = own.free[i];
    bool stocked = false;
    if (FreeChunk* top = stack.chunk) {
      if (stack.top == stack.bottom) {
        spareChunk(own, top);
      } else {
        // The thread's chunks go on top of the reserve's, one link per chunk.
        top->count = std::size_t(stack.top - stack.bottom);
        FreeChunk* lowest = top;
        while (lowest->below) lowest = lowest->below;
        lowest->below = reserve.stacks[i];
        reserve.stacks[i] = top;
        stocked = true;
      }
      stack = FreeStack{nullptr, nullptr, nullptr, nullptr, stack.unstacked};
    }
    while (FreeRecord* record = stack.unstacked) {
      stack.unstacked = record->next;
      record->next = reserve.unstacked[i];
      reserve.unstacked[i] = record;
      stocked = true;
    }
    if (stocked) reserve.stocked[i].store(true, std::memory_order_relaxed);
  }
  while (FreeChunk* chunk = own.spareChunks) {
    own.spareChunks = chunk->below;
    chunk->below = reserve.spareChunks;
    reserve.spareChunks = chunk;
  }
  // The rest of the block being carved is given up: at most one block per ended thread.
}

// The handover is a key's destructor in the thread library, not a thread-local object's:
// registering a thread-local object's destructor takes the program loader's lock, which a
// thread opening a library holds for milliseconds, and a batch worker registered at its first
// record, early in its first drawing's read, while the main thread opened the text libraries.
// The thread library runs the keys' destructors after the thread-local objects' ones, so records
// those free are handed over too. Made the first time the thread takes a block or a chunk (the
// slow paths), so threads that never allocate or free records register nothing; should no key be
// had, the handover is a thread-local object's destructor after all.
struct HandoverKey {
  pthread_key_t key{};
  bool made = pthread_key_create(&key, handOverThreadRecords) == 0;
};

struct ThreadRecordHandover {
  ThreadRecordHandover() = default;
  ThreadRecordHandover(const ThreadRecordHandover&) = delete;
  ThreadRecordHandover& operator=(const ThreadRecordHandover&) = delete;
  ~ThreadRecordHandover() { handOverThreadRecords(nullptr); }
};

void registerHandover() noexcept {
  thread_local bool registered = false;
  if (registered) return;
  registered = true;
  static const HandoverKey handover;
  if (handover.made && pthread_setspecific(handover.key, &threadRecordLists) == 0) return;
  [[maybe_unused]] thread_local ThreadRecordHandover fallback;
}

// Takes what the reserve holds of a class when the thread's own stack of it is empty.
bool takeRecordsFromReserve(ThreadRecordLists& own, std::size_t recordClass) {
  SharedRecordReserve& reserve = sharedRecordReserve();
  if (!reserve.stocked[recordClass].load(std::memory_order_relaxed)) return false;
  std::lock_guard<std::mutex> hold(reserve.lock);
  FreeStack& stack = own.free[recordClass];
  if (FreeChunk* chunks = reserve.stacks[recordClass]) {
    if (stack.chunk) spareChunk(own, stack.chunk);
    settleOnChunk(stack, chunks, chunks->count);
    reserve.stacks[recordClass] = nullptr;
  }
  if (FreeRecord* records = reserve.unstacked[recordClass]) {
    FreeRecord* last = records;
    while (last->next) last = last->next;
    last->next = stack.unstacked;
    stack.unstacked = records;
    reserve.unstacked[recordClass] = nullptr;
  }
  if (!own.spareChunks) {
    own.spareChunks = reserve.spareChunks;
    reserve.spareChunks = nullptr;
  }
  reserve.stocked[recordClass].store(false, std::memory_order_relaxed);
  return stack.top != stack.bottom || stack.unstacked != nullptr;
}

void* popRecord(ThreadRecordLists& own, FreeStack& stack) noexcept {
  if (stack.top != stack.bottom) {
    void* record = *--stack.top;
    if (stack.top == stack.bottom) leaveEmptiedChunk(own, stack);
    return record;
  }
  FreeRecord* record = stack.unstacked;
  stack.unstacked = record->next;
  return record;
}

// A thread whose stack of a class is empty and whose block has no room: records it could not
// stack, then records other threads left free, else a fresh block. Kept apart from the path
// every record takes.
[[gnu::noinline]] void* allocateRecordSlowly(ThreadRecordLists& own, std::size_t recordClass) {
  registerHandover();
  FreeStack& stack = own.free[recordClass];
  if (stack.unstacked || takeRecordsFromReserve(own, recordClass)) return popRecord(own, stack);
  own.next = mapRecordBlock();
  own.end = own.next + kRecordBlockBytes;
  void* record = own.next;
  own.next += (recordClass + 1) * kRecordGrain;
  return record;
}

// The top chunk of a class is full (or there is none yet): a new one on top, or, when no
// memory is left for it, the record linked through itself.
[[gnu::noinline]] void stackRecordSlowly(ThreadRecordLists& own, FreeStack& stack, void* record,
                                         std::size_t bytes) noexcept {
  registerHandover();
  if (FreeChunk* chunk = takeChunk(own)) {
    chunk->below = stack.chunk;  // full, when there is one
    if (stack.chunk) stack.chunk->count = FreeChunk::kCapacity;
    settleOnChunk(stack, chunk, 0);
    *stack.top++ = record;
    poisonRecordMemory(record, bytes);
    return;
  }
  auto* freed = static_cast<FreeRecord*>(record);
  freed->next = stack.unstacked;
  stack.unstacked = freed;
  // All but the link, which the lists walk.
  poisonRecordMemory(freed + 1, bytes - sizeof(FreeRecord));
}

}  // namespace

// A freed record of the class first, then room in the block being carved: a first load carves
// nearly every record, so that is checked before the records other threads left.
void* odRecordAllocate(std::size_t size) {
  if (size == 0 || size > kLargestPooledRecord) return ::operator new(size);
  const std::size_t recordClass = recordClassOf(size);
  ThreadRecordLists& own = threadRecordLists;
  FreeStack& stack = own.free[recordClass];
  if (stack.top != stack.bottom) {
    void* record = *--stack.top;
    if (stack.top == stack.bottom) [[unlikely]]
      leaveEmptiedChunk(own, stack);
    else
      __builtin_prefetch(stack.top[-1], 1);
    unpoisonRecordMemory(record, size);
    return record;
  }
  const std::size_t bytes = (recordClass + 1) * kRecordGrain;
  void* record = nullptr;
  if (static_cast<std::size_t>(own.end - own.next) >= bytes) {
    record = own.next;
    own.next += bytes;
  } else {
    record = allocateRecordSlowly(own, recordClass);
  }
  unpoisonRecordMemory(record, size);
  return record;
}

void odRecordFree(void* record, std::size_t size) noexcept {
  if (!record) return;
  if (size == 0 || size > kLargestPooledRecord) {
#ifdef __cpp_sized_deallocation
    ::operator delete(record, size);
#else
    ::operator delete(record);  // clang gives the sized form only on request
#endif
    return;
  }
  reportRecordFreedTwice(record);
  const std::size_t recordClass = recordClassOf(size);
  const std::size_t bytes = (recordClass + 1) * kRecordGrain;
  ThreadRecordLists& own = threadRecordLists;
  FreeStack& stack = own.free[recordClass];
  if (stack.top != stack.limit) {
    *stack.top++ = record;
    poisonRecordMemory(record, bytes);
    return;
  }
  stackRecordSlowly(own, stack, record, bytes);
}
