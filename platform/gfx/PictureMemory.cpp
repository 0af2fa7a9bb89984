#include "platform/gfx/PictureMemory.h"
#include <sys/mman.h>
#include <cstdint>
#include <new>
#include <utility>

namespace kx::gfx {
namespace {

constexpr std::size_t kHugePageBytes = std::size_t(2) << 20;

}  // namespace

PictureMemory::PictureMemory(std::size_t bytes) {
  if (bytes < kHugePageBytes) {
    data_ = new (std::nothrow) unsigned char[bytes == 0 ? 1 : bytes];
    return;
  }
  const std::size_t rounded = (bytes + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
  // One huge page more than needed, so that the pixels can start on a boundary of one.
  if (rounded > SIZE_MAX - kHugePageBytes) return;
  const std::size_t mapped = rounded + kHugePageBytes;
  void* mapping =
      ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping == MAP_FAILED) return;
  mapping_ = mapping;
  mappedBytes_ = mapped;
  const auto start = reinterpret_cast<std::uintptr_t>(mapping);
  data_ = reinterpret_cast<unsigned char*>((start + kHugePageBytes - 1) & ~(kHugePageBytes - 1));
  // Only advice: refused, the pages are ordinary ones.
  (void)::madvise(data_, rounded, MADV_HUGEPAGE);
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
  if (mapping_ != nullptr)
    ::munmap(mapping_, mappedBytes_);
  else
    delete[] data_;
  data_ = nullptr;
  mapping_ = nullptr;
  mappedBytes_ = 0;
}

}  // namespace kx::gfx
