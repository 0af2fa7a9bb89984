/*
 * Serves byte ranges of a drawing from a span in memory or from an open file. The three public
 * reads first check the range against the size given at construction, then use the span or go
 * through readFromFile, which relies on that check having been made.
 */
#include "platform/dwg/DwgFileBytes.h"
#include <cstring>
#include "platform/dwg/DwgError.h"
#include "platform/kernel/OdFileStreamBuf.h"

namespace {
void requireDwgBytesWithin(OdUInt64 size, OdUInt64 offset, std::size_t count,
                           const std::string& what) {
  // Subtracting after the first test cannot wrap, whereas offset + count could: with size 100 and
  // offset 90, a count of 10 passes and 11 raises.
  if (offset > size || count > size - offset)
    dwgThrowFileEnds(what, what + " lies beyond the end of the file");
}
}  // namespace

const OdUInt8* DwgFileBytes::at(OdUInt64 offset, std::size_t count, std::vector<OdUInt8>& scratch,
                                const std::string& what) const {
  requireDwgBytesWithin(m_size, offset, count, what);
  if (inMemory()) return m_memory.data() + offset;
  // Not value-initialised again when the scratch already has the room: the read fills it.
  if (scratch.size() < count) scratch.resize(count);
  // The scratch may stay longer than this read, so only its first `count` bytes belong to the
  // result.
  readFromFile(offset, count, scratch.data(), what);
  return scratch.data();
}

void DwgFileBytes::copy(OdUInt64 offset, std::size_t count, std::vector<OdUInt8>& out,
                        const std::string& what) const {
  requireDwgBytesWithin(m_size, offset, count, what);
  if (inMemory()) {
    out.assign(m_memory.begin() + std::ptrdiff_t(offset),
               m_memory.begin() + std::ptrdiff_t(offset + count));
    return;
  }
  out.resize(count);
  readFromFile(offset, count, out.data(), what);
}

void DwgFileBytes::copy(OdUInt64 offset, std::size_t count, OdUInt8* out,
                        const std::string& what) const {
  requireDwgBytesWithin(m_size, offset, count, what);
  if (inMemory()) {
    // An empty span may have a null data pointer, which memcpy does not allow even for zero bytes.
    if (count != 0) std::memcpy(out, m_memory.data() + offset, count);
    return;
  }
  readFromFile(offset, count, out, what);
}

void DwgFileBytes::readFromFile(OdUInt64 offset, std::size_t count, OdUInt8* out,
                                const std::string& what) const {
  if (m_stream->readAt(offset, out, count) < count)
    dwgThrowFileEnds(
        what,
        what + " lies beyond the end of the file (the file became shorter while it was read)");
}
