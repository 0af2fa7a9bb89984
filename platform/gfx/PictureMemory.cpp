#include "platform/gfx/PictureMemory.h"
#include <sys/mman.h>
#include <cstdint>
#include <new>
#include <utility>
#include "platform/kernel/OdThreadLocal.h"
#include "platform/startup/OdHugePages.h"

namespace kx::gfx {
namespace {

// The largest mapping a thread keeps for its next picture.
constexpr std::size_t kMostSpareMappingBytes = std::size_t(64) << 20;

// The mapping of the last picture a thread let go, kept for its next one: a batch converts
// drawing after drawing on the same thread, and a fresh mapping for each would be touched, and
// zeroed by the system, afresh each time (pixels of a new picture are cleared by their surface
// anyway). Given back when the thread ends.
struct SparePictureMapping {
  void* mapping = nullptr;
  std::size_t bytes = 0;
  ~SparePictureMapping() {
    if (mapping != nullptr) ::munmap(mapping, bytes);
  }
};
thread_local OdThreadLocal<SparePictureMapping> sparePictureMapping;

unsigned char* hugePageAlignedStart(void* mapping) {
  const auto start = reinterpret_cast<std::uintptr_t>(mapping);
  return reinterpret_cast<unsigned char*>(odHugePageBoundaryFrom(start));
}

}  // namespace

PictureMemory::PictureMemory(std::size_t bytes) {
  if (bytes < kOdHugePageBytes) {
    data_ = new (std::nothrow) unsigned char[bytes == 0 ? 1 : bytes];
    return;
  }
  const std::size_t rounded = (bytes + kOdHugePageBytes - 1) / kOdHugePageBytes * kOdHugePageBytes;
  // One huge page more than needed, so that the pixels can start on a boundary of one.
  if (rounded > SIZE_MAX - kOdHugePageBytes) return;
  const std::size_t mapped = rounded + kOdHugePageBytes;
  SparePictureMapping& spare = sparePictureMapping.get();
  if (spare.mapping != nullptr && spare.bytes >= mapped) {
    // Already aligned and advised when it was mapped.
    mapping_ = std::exchange(spare.mapping, nullptr);
    mappedBytes_ = std::exchange(spare.bytes, 0);
    data_ = hugePageAlignedStart(mapping_);
    return;
  }
  void* mapping =
      ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping == MAP_FAILED) return;
  mapping_ = mapping;
  mappedBytes_ = mapped;
  data_ = hugePageAlignedStart(mapping);
  // Only advice: refused, the pages are ordinary ones.
  (void)odAdviseHugePagesForThisRun(data_, rounded);
}

PictureMemory::~PictureMemory() { release(); }

PictureMemory::PictureMemory(PictureMemory&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      mapping_(std::exchange(other.mapping_, nullptr)),
      mappedBytes_(std::exchange(other.mappedBytes_, 0)) {}

PictureMemory& PictureMemory::operator=(PictureMemory&& other) noexcept {
  if (this != &other) {
    release();
    data_ = std::exchange(other.data_, nullptr);
    mapping_ = std::exchange(other.mapping_, nullptr);
    mappedBytes_ = std::exchange(other.mappedBytes_, 0);
  }
  return *this;
}

void PictureMemory::release() {
  if (mapping_ != nullptr) {
    SparePictureMapping& spare = sparePictureMapping.get();
    if (mappedBytes_ <= kMostSpareMappingBytes && mappedBytes_ > spare.bytes) {
      if (spare.mapping != nullptr) ::munmap(spare.mapping, spare.bytes);
      spare.mapping = mapping_;
      spare.bytes = mappedBytes_;
    } else {
      ::munmap(mapping_, mappedBytes_);
    }
  } else
    delete[] data_;
  data_ = nullptr;
  mapping_ = nullptr;
  mappedBytes_ = 0;
}

}  // namespace kx::gfx
