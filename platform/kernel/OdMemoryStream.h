// Streams over memory.
//
// OdMemoryStream keeps its bytes in pages of a fixed size (1024 by default), so it grows without
// moving what it holds; readers that want to avoid a copy can ask for a pointer into the current
// page (inPlaceSpan). OdFlatMemStream reads a block of memory that someone else owns.
// Both raise OdError_EndOfFile (46) for a read past the end and for a seek outside
// [0, length], keeping the position, and eInvalidInput (5) for an unknown seek origin.
#pragma once

#include <memory>
#include <vector>

#include "platform/kernel/OdStreamBuf.h"

class OdMemoryStream : public OdStreamBuf {
 public:
  ODRX_DECLARE_MEMBERS(OdMemoryStream);
  static constexpr OdUInt32 kDefaultPageSize = 1024;

  explicit OdMemoryStream(OdUInt32 pageSize = kDefaultPageSize);
  ~OdMemoryStream() override;

  // A new, empty, reference-counted stream.
  static OdSmartPtr<OdMemoryStream> createNew(OdUInt32 pageSize = kDefaultPageSize);

  OdUInt32 pageSize() const { return m_pageSize; }
  // Allocates pages for at least `size` bytes without changing the length.
  void reserve(OdUInt64 size);
  // A pointer to the `count` bytes at the current position when they lie inside one page and
  // before the end; null otherwise (the caller then reads them with getBytes). The pointer
  // stays valid until the stream is truncated or destroyed.
  const OdUInt8* inPlaceSpan(OdUInt64 count) const;

  bool isEof() override;
  OdUInt64 tell() override;
  OdUInt64 length() override;
  void truncate() override;
  void rewind() override;
  OdUInt64 seek(OdInt64 offset, int origin) override;
  OdUInt8 getByte() override;
  void getBytes(void* buffer, OdUInt32 count) override;
  void putByte(OdUInt8 value) override;
  void putBytes(const void* buffer, OdUInt32 count) override;
  void copyDataTo(OdStreamBuf* dest, OdUInt64 start = 0, OdUInt64 end = 0) override;

 private:
  void ensureCapacity(OdUInt64 size);

  OdUInt32 m_pageSize;
  std::vector<std::unique_ptr<OdUInt8[]>> m_pages;
  OdUInt64 m_length = 0;
  OdUInt64 m_pos = 0;
};
using OdMemoryStreamPtr = OdSmartPtr<OdMemoryStream>;

inline OdMemoryStreamPtr odCreateMemoryStream(OdUInt32 pageSize = OdMemoryStream::kDefaultPageSize) {
  return OdMemoryStream::createNew(pageSize);
}

// A paged memory stream used as a base class by objects that record into themselves; its pages
// are 4096 bytes unless told otherwise.
class OdBlob : public OdMemoryStream {
 public:
  explicit OdBlob(OdUInt32 pageSize = 4096) : OdMemoryStream(pageSize) {}
};

// Reads (and, when made over writable memory, overwrites in place) a memory block that the
// caller owns and keeps alive. It never grows: writing past the end raises OdError_EndOfFile.
class OdFlatMemStream : public OdStreamBuf {
 public:
  ODRX_DECLARE_MEMBERS(OdFlatMemStream);

  OdFlatMemStream() = default;
  OdFlatMemStream(const void* data, OdUInt64 size, OdUInt64 position = 0) { init(data, size, position); }
  OdFlatMemStream(void* data, OdUInt64 size, OdUInt64 position = 0) { init(data, size, position); }

  static OdSmartPtr<OdFlatMemStream> createNew(const void* data, OdUInt64 size, OdUInt64 position = 0);

  // Points the stream at another block (read-only or writable); the position is clamped.
  void init(const void* data, OdUInt64 size, OdUInt64 position = 0);
  void init(void* data, OdUInt64 size, OdUInt64 position = 0);
  const OdUInt8* data() const { return m_data; }

  bool isEof() override;
  OdUInt64 tell() override;
  OdUInt64 length() override;
  OdUInt64 seek(OdInt64 offset, int origin) override;
  OdUInt8 getByte() override;
  void getBytes(void* buffer, OdUInt32 count) override;
  void putByte(OdUInt8 value) override;
  void putBytes(const void* buffer, OdUInt32 count) override;
  void copyDataTo(OdStreamBuf* dest, OdUInt64 start = 0, OdUInt64 end = 0) override;

 protected:
  const OdUInt8* m_data = nullptr;
  OdUInt8* m_writable = nullptr;  // set when the block may be written
  OdUInt64 m_length = 0;
  OdUInt64 m_pos = 0;
};

// Seek target of an in-memory stream; OdError_EndOfFile outside [0, length], eInvalidInput for an
// unknown origin.
OdUInt64 odMemorySeekTarget(OdUInt64 position, OdUInt64 length, OdInt64 offset, int origin);
