// A read-only memory mapping of a whole file, unmapped when the object goes. Mapping is an
// optimisation only: anything that cannot be mapped (an empty file, a pipe, a device, a failed
// mmap) gives an empty mapping and the caller reads through the descriptor instead.
#pragma once

#include <cstddef>
#include "platform/kernel/OdTypes.h"

class OdFileMapping {
 public:
  OdFileMapping() = default;
  // Maps all of the regular file open on `fd`; empty when that cannot be done.
  static OdFileMapping wholeFile(int fd);

  ~OdFileMapping();
  OdFileMapping(OdFileMapping&& other) noexcept;
  OdFileMapping& operator=(OdFileMapping&& other) noexcept;
  OdFileMapping(const OdFileMapping&) = delete;
  OdFileMapping& operator=(const OdFileMapping&) = delete;

  bool isMapped() const { return m_view != nullptr; }
  // Lets the pages before `offset` leave memory: a reader that walks the file once and is past
  // them would otherwise keep the whole file resident beside what it builds from it. Pages read
  // again come back from the file. Works in steps of several megabytes, so it costs one system
  // call per step however small the reads.
  void releaseBefore(OdUInt64 offset) noexcept {
    if (offset >= m_released + kReleaseStep) releasePages(offset);
  }
  const OdUInt8* data() const { return m_view; }
  OdUInt64 size() const { return m_size; }

 private:
  OdFileMapping(const OdUInt8* view, OdUInt64 size) : m_view(view), m_size(size) {}
  void unmap() noexcept;
  void releasePages(OdUInt64 offset) noexcept;

  static constexpr OdUInt64 kReleaseStep = OdUInt64(8) << 20;
  const OdUInt8* m_view = nullptr;
  OdUInt64 m_size = 0;
  OdUInt64 m_released = 0;  // the pages before this offset were let go
};
