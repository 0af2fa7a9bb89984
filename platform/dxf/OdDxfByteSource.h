// Bytes for the DXF group reader: a memory block the caller keeps alive, or a kernel stream read
// ahead in blocks. Every read is bounded by what remains; lines and zero-terminated strings are
// bounded by a caller's cap, so no input makes the reader hold more than one block and one cap.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include "platform/kernel/OdStreamBuf.h"
#include "platform/kernel/OdTypes.h"

class OdDxfByteSource {
 public:
  enum class Result { kOk, kEnd, kTooLong };

  OdDxfByteSource(const void* data, std::size_t size);
  // Reads the stream from its current position to its end.
  explicit OdDxfByteSource(OdStreamBuf* stream);
  OdDxfByteSource(const OdDxfByteSource&) = delete;
  OdDxfByteSource& operator=(const OdDxfByteSource&) = delete;

  bool atEnd();
  // The next byte, or -1 at the end.
  int peek();
  int get();
  // Bytes consumed so far.
  OdUInt64 position() const { return m_consumed + OdUInt64(m_cur - m_begin); }
  // The bytes not yet consumed: those of the window and those the stream still holds.
  OdUInt64 bytesLeft() const { return m_streamLeft + OdUInt64(m_end - m_cur); }
  // True when the next bytes equal `bytes` (consumes nothing).
  bool startsWith(const void* bytes, std::size_t count);
  // Copies the next `count` bytes without consuming them; false when fewer remain.
  bool peekBytes(void* out, std::size_t count);

  // The bytes up to the next LF (excluded, consumed). kEnd when nothing remains; a last line
  // without LF is a line. kTooLong when the line passes `cap` bytes: the line is then skipped
  // without being kept, so that a reader that goes on after the error makes progress.
  // The view points into the read-ahead window, or into a buffer of the source when the line
  // runs over the end of a block: it is valid until the next read, and no line is copied
  // unless it crosses a block boundary.
  Result readLine(std::string_view& out, std::size_t cap) {
    // Inline for the common case, a whole line in the window: every line of a file comes here.
    if (m_cur != m_end) {
      if (const void* hit = std::memchr(m_cur, '\n', std::size_t(m_end - m_cur))) {
        const std::size_t n = std::size_t(static_cast<const OdUInt8*>(hit) - m_cur);
        if (n <= cap) {
          out = std::string_view(reinterpret_cast<const char*>(m_cur), n);
          m_cur += n + 1;
          return Result::kOk;
        }
      }
    }
    return readUntil('\n', true, out, cap);
  }
  // The unread bytes of the window, for a reader that looks at a short line in place before it
  // consumes it (valid until the next read; empty when nothing is read ahead).
  const char* windowBegin() const { return reinterpret_cast<const char*>(m_cur); }
  const char* windowEnd() const { return reinterpret_cast<const char*>(m_end); }
  // Consumes `count` bytes of the window (at most what it holds).
  void consume(std::size_t count) { m_cur += count; }
  // Reads a memory block the caller keeps alive from now on, from its start (position 0).
  void restartOn(const void* data, std::size_t size) {
    m_stream = nullptr;
    m_streamLeft = 0;
    m_begin = m_cur = static_cast<const OdUInt8*>(data);
    m_end = m_begin + (data ? size : 0);
    m_consumed = 0;
  }
  // The bytes up to the next zero byte (excluded, consumed), as readLine; kEnd when the data
  // ends first, kTooLong (string skipped) past the cap.
  Result readZeroTerminated(std::string_view& out, std::size_t cap);
  // Exactly `count` bytes, or false (and an unspecified position) when fewer remain.
  bool readBytes(void* out, std::size_t count);

 private:
  // Makes at least one unread byte available; false at the end.
  bool fill();
  // Keeps at least `count` unread bytes in the window when the data has them.
  bool ensure(std::size_t count);
  // Consumes everything up to and including the next `delimiter` (or to the end).
  void skipPast(char delimiter);
  // The bytes up to `delimiter` (kEnd at the end of data when `endIsDelimiter` is false).
  Result readUntil(char delimiter, bool endIsDelimiter, std::string_view& out, std::size_t cap);

  OdStreamBuf* m_stream = nullptr;
  OdUInt64 m_streamLeft = 0;                // bytes of the stream not yet taken into the window
  // The window and the buffer the next refill is built in; they swap at every refill, so a
  // whole file goes through two buffers that are never cleared.
  struct Buffer {
    std::unique_ptr<OdUInt8[]> bytes;
    std::size_t capacity = 0;
  };
  Buffer m_block;
  Buffer m_spare;
  const OdUInt8* m_begin = nullptr;  // window of unread bytes
  const OdUInt8* m_cur = nullptr;
  const OdUInt8* m_end = nullptr;
  OdUInt64 m_consumed = 0;  // bytes before m_begin
  std::string m_spill;      // a line that crossed the end of the window
};
