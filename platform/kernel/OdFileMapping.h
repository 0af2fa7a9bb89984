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
  const OdUInt8* data() const { return m_view; }
  OdUInt64 size() const { return m_size; }

 private:
  OdFileMapping(const OdUInt8* view, OdUInt64 size) : m_view(view), m_size(size) {}
  void unmap() noexcept;

  const OdUInt8* m_view = nullptr;
  OdUInt64 m_size = 0;
};
