/*
 * Two streams that keep a position and a length, with the position never past the length. The
 * paged one finds a byte by dividing the position by the page size, the quotient being the page
 * and the remainder the place in it, and its writes add pages first. The flat one works on a
 * borrowed block of fixed length. Both share one seek calculation, and their reads check the whole
 * range before copying, so a refused read moves nothing.
 */
#include "platform/kernel/OdMemoryStream.h"

#include <algorithm>
#include <cstring>

#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"

ODRX_CONS_DEFINE_MEMBERS(OdMemoryStream, OdStreamBuf, OdMemoryStream)
ODRX_NO_CONS_DEFINE_MEMBERS(OdFlatMemStream, OdStreamBuf)

OdUInt64 odMemorySeekTarget(OdUInt64 position, OdUInt64 length, OdInt64 offset, int origin) {
  OdUInt64 base = 0;
  switch (origin) {
    case OdStreamBuf::kSeekFromStart: base = 0; break;
    case OdStreamBuf::kSeekFromCurrent: base = position; break;
    case OdStreamBuf::kSeekFromEnd: base = length; break;
    default: throw OdError(eInvalidInput);
  }
  // The distance back is taken as -(offset + 1) + 1 because negating the lowest 64-bit value would
  // overflow. From position 10, an offset of -3 gives 2 + 1 = 3, so the target is 7. The forward
  // test subtracts instead of adding, so it cannot wrap as long as base is within length.
  if (offset < 0 ? OdUInt64(-(offset + 1)) + 1 > base : OdUInt64(offset) > length - base)
    throw OdError_EndOfFile();
  return offset < 0 ? base - (OdUInt64(-(offset + 1)) + 1) : base + OdUInt64(offset);
}

// ---- OdMemoryStream ----

OdMemoryStream::OdMemoryStream(OdUInt32 pageSize) : m_pageSize(pageSize ? pageSize : kDefaultPageSize) {}

OdMemoryStream::~OdMemoryStream() = default;

OdSmartPtr<OdMemoryStream> OdMemoryStream::createNew(OdUInt32 pageSize) {
  return OdRxObjectImpl<OdMemoryStream>::createObject(pageSize);
}

// Rounds up to whole pages: with 1024-byte pages, 1024 bytes need one page and 1025 need two. It
// only adds pages, zeroed, and those already there stay at their addresses even when the vector
// moves, which keeps pointers from inPlaceSpan valid while the stream grows.
void OdMemoryStream::ensureCapacity(OdUInt64 size) {
  const OdUInt64 pagesNeeded = (size + m_pageSize - 1) / m_pageSize;
  while (m_pages.size() < pagesNeeded) m_pages.emplace_back(new OdUInt8[m_pageSize]());
}

void OdMemoryStream::reserve(OdUInt64 size) { ensureCapacity(size); }

const OdUInt8* OdMemoryStream::inPlaceSpan(OdUInt64 count) const {
  if (count > m_length - m_pos) return nullptr;
  const OdUInt64 offset = m_pos % m_pageSize;
  // With 1024-byte pages and the position at 1020, 4 bytes end exactly at the page's end and are
  // given in place; 5 would run into the next page, which lies elsewhere in memory.
  if (offset + count > m_pageSize) return nullptr;
  const OdUInt64 page = m_pos / m_pageSize;
  if (page >= m_pages.size()) return nullptr;  // only at the very end with count 0
  return m_pages[page].get() + offset;
}

bool OdMemoryStream::isEof() { return m_pos >= m_length; }
OdUInt64 OdMemoryStream::tell() { return m_pos; }
OdUInt64 OdMemoryStream::length() { return m_length; }

void OdMemoryStream::truncate() {
  m_length = m_pos;
  // Frees the pages wholly past the cut. Old bytes left in the last page stay out of reach, since
  // the length covers them again only once they are overwritten.
  m_pages.resize((m_length + m_pageSize - 1) / m_pageSize);
}

void OdMemoryStream::rewind() { m_pos = 0; }

OdUInt64 OdMemoryStream::seek(OdInt64 offset, int origin) {
  m_pos = odMemorySeekTarget(m_pos, m_length, offset, origin);
  return m_pos;
}

OdUInt8 OdMemoryStream::getByte() {
  if (m_pos >= m_length) throw OdError_EndOfFile();
  const OdUInt8 value = m_pages[m_pos / m_pageSize][m_pos % m_pageSize];
  ++m_pos;
  return value;
}

void OdMemoryStream::getBytes(void* buffer, OdUInt32 count) {
  if (count == 0) return;
  if (count > m_length - m_pos) throw OdError_EndOfFile();
  if (!buffer) throw OdError(eNullObjectPointer);
  auto* out = static_cast<OdUInt8*>(buffer);
  while (count > 0) {
    const OdUInt64 offset = m_pos % m_pageSize;
    // Each round stops at the page's end: 100 bytes from position 1000 with 1024-byte pages go as
    // 24 from the first page and 76 from the start of the next.
    const OdUInt32 n = OdUInt32(std::min<OdUInt64>(count, m_pageSize - offset));
    std::memcpy(out, m_pages[m_pos / m_pageSize].get() + offset, n);
    out += n, m_pos += n, count -= n;
  }
}

void OdMemoryStream::putByte(OdUInt8 value) {
  ensureCapacity(m_pos + 1);
  m_pages[m_pos / m_pageSize][m_pos % m_pageSize] = value;
  ++m_pos;
  m_length = std::max(m_length, m_pos);
}

void OdMemoryStream::putBytes(const void* buffer, OdUInt32 count) {
  if (count == 0) return;
  if (!buffer) throw OdError(eNullObjectPointer);
  // All pages are made before the first byte is copied, so a failed allocation leaves position,
  // length and contents as they were.
  ensureCapacity(m_pos + count);
  const auto* in = static_cast<const OdUInt8*>(buffer);
  while (count > 0) {
    const OdUInt64 offset = m_pos % m_pageSize;
    const OdUInt32 n = OdUInt32(std::min<OdUInt64>(count, m_pageSize - offset));
    std::memcpy(m_pages[m_pos / m_pageSize].get() + offset, in, n);
    in += n, m_pos += n, count -= n;
  }
  // Overwriting in the middle keeps the length; only a write that ends past it moves it.
  m_length = std::max(m_length, m_pos);
}

void OdMemoryStream::copyDataTo(OdStreamBuf* dest, OdUInt64 start, OdUInt64 end) {
  if (!dest) throw OdError(eNullObjectPointer);
  // Both zero, the defaults, mean from the current position to the end: at position 100 of 300,
  // the last 200 bytes are copied.
  if (start == 0 && end == 0) start = m_pos, end = m_length;
  if (end <= start) return;
  if (end > m_length) throw OdError_EndOfFile();
  if (dest == this) {  // copying onto itself would read what it has just written
    OdStreamBuf::copyDataTo(dest, start, end);
    return;
  }
  for (OdUInt64 at = start; at < end;) {
    const OdUInt64 offset = at % m_pageSize;
    const OdUInt32 n = OdUInt32(std::min<OdUInt64>(end - at, m_pageSize - offset));
    dest->putBytes(m_pages[at / m_pageSize].get() + offset, n);
    at += n;
  }
  // Moved only once everything is handed over, so if dest throws on the way the position stays
  // where it was.
  m_pos = end;
}

// ---- OdFlatMemStream ----

OdSmartPtr<OdFlatMemStream> OdFlatMemStream::createNew(const void* data, OdUInt64 size, OdUInt64 position) {
  return OdRxObjectImpl<OdFlatMemStream>::createObject(data, size, position);
}

void OdFlatMemStream::init(const void* data, OdUInt64 size, OdUInt64 position) {
  m_data = static_cast<const OdUInt8*>(data);
  // Cleared so that a stream once over writable memory refuses writes after being pointed at a
  // read-only block.
  m_writable = nullptr;
  m_length = data ? size : 0;
  m_pos = std::min(position, m_length);
}

void OdFlatMemStream::init(void* data, OdUInt64 size, OdUInt64 position) {
  // The cast picks the read-only overload; without it this would call itself. That overload clears
  // m_writable, so it is set afterwards.
  init(static_cast<const void*>(data), size, position);
  m_writable = static_cast<OdUInt8*>(data);
}

bool OdFlatMemStream::isEof() { return m_pos >= m_length; }
OdUInt64 OdFlatMemStream::tell() { return m_pos; }
OdUInt64 OdFlatMemStream::length() { return m_length; }

OdUInt64 OdFlatMemStream::seek(OdInt64 offset, int origin) {
  m_pos = odMemorySeekTarget(m_pos, m_length, offset, origin);
  return m_pos;
}

OdUInt8 OdFlatMemStream::getByte() {
  if (m_pos >= m_length) throw OdError_EndOfFile();
  return m_data[m_pos++];
}

void OdFlatMemStream::getBytes(void* buffer, OdUInt32 count) {
  if (count == 0) return;
  if (count > m_length - m_pos) throw OdError_EndOfFile();
  if (!buffer) throw OdError(eNullObjectPointer);
  std::memcpy(buffer, m_data + m_pos, count);
  m_pos += count;
}

void OdFlatMemStream::putByte(OdUInt8 value) {
  if (!m_writable) throw OdError(eNotApplicable);
  if (m_pos >= m_length) throw OdError_EndOfFile();
  m_writable[m_pos++] = value;
}

void OdFlatMemStream::putBytes(const void* buffer, OdUInt32 count) {
  if (count == 0) return;
  if (!m_writable) throw OdError(eNotApplicable);
  if (count > m_length - m_pos) throw OdError_EndOfFile();
  if (!buffer) throw OdError(eNullObjectPointer);
  // memmove, because the source may overlap the target, as when a writable stream is copied onto
  // itself.
  std::memmove(m_writable + m_pos, buffer, count);
  m_pos += count;
}

void OdFlatMemStream::copyDataTo(OdStreamBuf* dest, OdUInt64 start, OdUInt64 end) {
  if (!dest) throw OdError(eNullObjectPointer);
  if (start == 0 && end == 0) start = m_pos, end = m_length;
  if (end <= start) return;
  if (end > m_length) throw OdError_EndOfFile();
  // Handed over in pieces that fit the 32-bit count of putBytes.
  for (OdUInt64 at = start; at < end;) {
    // At most 1 GB a piece: a range of 2.5 GB goes as 1, 1 and 0.5 GB.
    const OdUInt32 n = OdUInt32(std::min<OdUInt64>(end - at, 0x40000000u));
    dest->putBytes(m_data + at, n);
    at += n;
  }
  m_pos = end;
}
