/*
 * Maps a regular file read-only and gives pages at its front back to the kernel as a reader moves
 * on. View, size and released offset travel together on a move, so one object owns the mapping.
 */
#include "platform/kernel/OdFileMapping.h"
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <limits>
#include <utility>

OdFileMapping OdFileMapping::wholeFile(int fd) {
  struct stat info {};
  if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0) return {};
  const auto size = static_cast<OdUInt64>(info.st_size);
  if (size > std::numeric_limits<std::size_t>::max()) return {};
  // The mapping keeps its own reference to the file, so it stays valid after `fd` is closed.
  void* view = ::mmap(nullptr, static_cast<std::size_t>(size), PROT_READ, MAP_PRIVATE, fd, 0);
  if (view == MAP_FAILED) return {};
  return OdFileMapping(static_cast<const OdUInt8*>(view), size);
}

OdFileMapping::~OdFileMapping() { unmap(); }

// The source is left empty; otherwise both destructors would unmap the same range.
OdFileMapping::OdFileMapping(OdFileMapping&& other) noexcept
    : m_view(std::exchange(other.m_view, nullptr)),
      m_size(std::exchange(other.m_size, 0)),
      m_released(std::exchange(other.m_released, 0)) {}

OdFileMapping& OdFileMapping::operator=(OdFileMapping&& other) noexcept {
  if (this != &other) {
    unmap();
    m_view = std::exchange(other.m_view, nullptr);
    m_size = std::exchange(other.m_size, 0);
    m_released = std::exchange(other.m_released, 0);
  }
  return *this;
}

void OdFileMapping::releasePages(OdUInt64 offset) noexcept {
  if (!m_view) return;
  const auto page = static_cast<OdUInt64>(::sysconf(_SC_PAGESIZE));
  // Rounds down to keep the page holding `offset`: with 4096-byte pages, 8390000 gives 8388608.
  const OdUInt64 end = std::min(offset, m_size) / page * page;
  // Also keeps the unsigned subtraction below from wrapping.
  if (end <= m_released) return;
  // The view starts on a page boundary, so `m_released` (a multiple of the page) is one too. A
  // private read-only view loses nothing: the pages are read from the file again if needed.
  ::madvise(const_cast<OdUInt8*>(m_view) + m_released, static_cast<std::size_t>(end - m_released),
            MADV_DONTNEED);
  m_released = end;
}

void OdFileMapping::unmap() noexcept {
  // Released pages are still mapped, so the full size is passed.
  if (m_view) ::munmap(const_cast<OdUInt8*>(m_view), static_cast<std::size_t>(m_size));
  m_view = nullptr;
  m_size = 0;
  m_released = 0;
}
