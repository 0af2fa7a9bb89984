/*
 * Serves a memory block and a stream through one window, [m_cur, m_end), from which all reads take
 * their bytes. When the window runs short, ensure moves the unread tail into the spare buffer,
 * reads more of the stream behind it and swaps the two buffers. A memory block is its own window
 * and is never refilled. Views handed out point into the window or into m_spill, so the next read
 * may invalidate them.
 */
#include "platform/dxf/OdDxfByteSource.h"
#include <algorithm>
#include <cstring>

namespace {
constexpr std::size_t kBlockSize = 64 * 1024;
}

OdDxfByteSource::OdDxfByteSource(const void* data, std::size_t size)
    : m_begin(static_cast<const OdUInt8*>(data)),
      m_cur(m_begin),
      m_end(m_begin + (data ? size : 0)) {}

OdDxfByteSource::OdDxfByteSource(OdStreamBuf* stream) : m_stream(stream) {
  if (stream) {
    const OdUInt64 length = stream->length();
    const OdUInt64 pos = stream->tell();
    // A position past the length counts as nothing left; the plain subtraction would wrap to a
    // huge number.
    m_streamLeft = length > pos ? length - pos : 0;
  }
}

// On false the bytes that are there stay unread in the window: with 10 unread, 30 left in the
// stream and 100 asked for, the window ends up holding 40.
bool OdDxfByteSource::ensure(std::size_t count) {
  const std::size_t have = std::size_t(m_end - m_cur);
  if (have >= count) return true;
  if (!m_stream || m_streamLeft == 0) return false;
  // Keep the unread tail, then append the next block of the stream after it.
  const std::size_t take =
      std::size_t(std::min<OdUInt64>(m_streamLeft, std::max(kBlockSize, count)));
  // The spare buffer never holds the current window, so it can be replaced or overwritten while
  // m_cur is still being copied from.
  if (m_spare.capacity < have + take) {
    m_spare.bytes = std::make_unique_for_overwrite<OdUInt8[]>(have + take);
    m_spare.capacity = have + take;
  }
  OdUInt8* next = m_spare.bytes.get();
  if (have) std::memmove(next, m_cur, have);
  m_stream->getBytes(next + have, OdUInt32(take));
  m_streamLeft -= take;
  // Adds what was consumed of the old window before m_begin moves, so position() gives the same
  // number before and after a refill. It has to come before the pointers are set below.
  m_consumed += OdUInt64(m_cur - m_begin);
  std::swap(m_block, m_spare);
  m_begin = next;
  m_cur = m_begin;
  m_end = m_begin + have + take;
  return std::size_t(m_end - m_cur) >= count;
}

bool OdDxfByteSource::fill() { return m_cur < m_end || ensure(1); }

bool OdDxfByteSource::atEnd() { return !fill(); }

// Bytes come back as 0 to 255, so the byte 0xFF is not mistaken for the -1 of the end.
int OdDxfByteSource::peek() { return fill() ? *m_cur : -1; }

int OdDxfByteSource::get() { return fill() ? *m_cur++ : -1; }

bool OdDxfByteSource::startsWith(const void* bytes, std::size_t count) {
  // Only short signatures are asked for, so ensure() keeps its window small.
  return ensure(count) && std::memcmp(m_cur, bytes, count) == 0;
}

bool OdDxfByteSource::peekBytes(void* out, std::size_t count) {
  if (!ensure(count)) return false;
  std::memcpy(out, m_cur, count);
  return true;
}

OdDxfByteSource::Result OdDxfByteSource::readUntil(char delimiter, bool endIsDelimiter,
                                                   std::string_view& out, std::size_t cap) {
  out = std::string_view();
  if (!fill()) return Result::kEnd;
  // The common case: the whole line lies in the window and is handed out in place.
  {
    const std::size_t have = std::size_t(m_end - m_cur);
    if (const void* hit = std::memchr(m_cur, delimiter, have)) {
      const std::size_t n = std::size_t(static_cast<const OdUInt8*>(hit) - m_cur);
      if (n > cap) {
        // The delimiter is consumed with the overlong line, so the next read starts on the line
        // after it.
        m_cur += n + 1;
        return Result::kTooLong;
      }
      out = std::string_view(reinterpret_cast<const char*>(m_cur), n);
      m_cur += n + 1;
      return Result::kOk;
    }
  }
  // The line runs over the end of the window: it is gathered block by block.
  m_spill.clear();
  while (fill()) {
    const std::size_t have = std::size_t(m_end - m_cur);
    const void* hit = std::memchr(m_cur, delimiter, have);
    const std::size_t n = hit ? std::size_t(static_cast<const OdUInt8*>(hit) - m_cur) : have;
    // Checked before appending, so m_spill never grows past the cap. m_cur still stands before
    // this piece, and skipPast therefore finds the delimiter even if it lies in the current
    // window.
    if (m_spill.size() + n > cap) {
      skipPast(delimiter);
      m_spill.clear();
      return Result::kTooLong;
    }
    m_spill.append(reinterpret_cast<const char*>(m_cur), n);
    m_cur += n;
    if (hit) {
      ++m_cur;
      out = m_spill;
      return Result::kOk;
    }
  }
  // The data ended without a delimiter. That makes a valid last line, but an unfinished
  // zero-terminated string, which reports kEnd although out holds its bytes.
  out = m_spill;
  return endIsDelimiter ? Result::kOk : Result::kEnd;
}

OdDxfByteSource::Result OdDxfByteSource::readZeroTerminated(std::string_view& out,
                                                            std::size_t cap) {
  return readUntil('\0', false, out, cap);
}

void OdDxfByteSource::skipPast(char delimiter) {
  while (fill()) {
    const void* hit = std::memchr(m_cur, delimiter, std::size_t(m_end - m_cur));
    if (hit) {
      m_cur = static_cast<const OdUInt8*>(hit) + 1;
      return;
    }
    m_cur = m_end;
  }
}

bool OdDxfByteSource::readBytes(void* out, std::size_t count) {
  if (!ensure(count)) return false;
  std::memcpy(out, m_cur, count);
  m_cur += count;
  return true;
}
