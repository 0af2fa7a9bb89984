// Memory for a picture's pixels. Each first touch of a page of fresh memory is a page fault of
// the system's, and on the machines measured a fault of a small page cost as much as filling
// twenty pages: a picture of a few megabytes spent more time in faults than in being drawn. So
// a picture of 2 MB or more is mapped on a 2 MB boundary and the system is asked for huge pages
// there (one fault for 2 MB, OdHugePages.h); where it has none to give, the memory is ordinary
// pages. A thread keeps the mapping of the last large picture it let go for its next one.
#pragma once

#include <cstddef>

namespace kx::gfx {

class PictureMemory {
 public:
  // `bytes` of memory, aligned for 32-bit pixels, contents unspecified; data() is null when the
  // system refused it.
  explicit PictureMemory(std::size_t bytes);
  ~PictureMemory();
  PictureMemory(PictureMemory&& other) noexcept;
  PictureMemory& operator=(PictureMemory&& other) noexcept;
  PictureMemory(const PictureMemory&) = delete;
  PictureMemory& operator=(const PictureMemory&) = delete;

  unsigned char* data() const { return data_; }

 private:
  void release();

  unsigned char* data_ = nullptr;
  void* mapping_ = nullptr;  // the whole mapping of a large picture, else null
  std::size_t mappedBytes_ = 0;
};

}  // namespace kx::gfx
