/*
 * Gives byte streams their default behaviour. The primitives (tell, length, seek, truncate,
 * getByte, putByte) raise eNotImplementedYet, while the end test, rewind, block transfers and
 * copying are built on them, so a stream class that overrides the primitives gets the others, one
 * byte at a time.
 */
#include "platform/kernel/OdStreamBuf.h"

#include <algorithm>
#include <vector>

#include "platform/kernel/OdError.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdStreamBuf, OdRxObject)

OdString OdStreamBuf::fileName() { return OdString(); }

bool OdStreamBuf::isEof() { return tell() >= length(); }

OdUInt64 OdStreamBuf::tell() { throw OdError(eNotImplementedYet); }

OdUInt64 OdStreamBuf::length() { throw OdError(eNotImplementedYet); }

void OdStreamBuf::truncate() { throw OdError(eNotImplementedYet); }

void OdStreamBuf::rewind() { seek(0, kSeekFromStart); }

OdUInt64 OdStreamBuf::seek(OdInt64, int) { throw OdError(eNotImplementedYet); }

OdUInt8 OdStreamBuf::getByte() { throw OdError(eNotImplementedYet); }

// The smaller of length and position is subtracted so that a position past the end cannot wrap the
// unsigned difference: length 10 at position 12 leaves 10 - 10 = 0 bytes.
void OdStreamBuf::getBytes(void* buffer, OdUInt32 count) {
  if (count == 0) return;
  if (!buffer) throw OdError(eNullObjectPointer);
  // Checked up front so that a short stream consumes nothing.
  if (length() - std::min(length(), tell()) < count) throw OdError_EndOfFile(fileName());
  auto* out = static_cast<OdUInt8*>(buffer);
  for (OdUInt32 i = 0; i < count; ++i) out[i] = getByte();
}

void OdStreamBuf::putByte(OdUInt8) { throw OdError(eNotImplementedYet); }

void OdStreamBuf::putBytes(const void* buffer, OdUInt32 count) {
  if (count == 0) return;
  if (!buffer) throw OdError(eNullObjectPointer);
  const auto* in = static_cast<const OdUInt8*>(buffer);
  for (OdUInt32 i = 0; i < count; ++i) putByte(in[i]);
}

void OdStreamBuf::copyDataTo(OdStreamBuf* dest, OdUInt64 start, OdUInt64 end) {
  if (!dest) throw OdError(eNullObjectPointer);
  if (start == 0 && end == 0) {
    start = tell();
    end = length();
  }
  if (end <= start) return;
  // Raised before the seek, so a range that reaches too far moves nothing and writes nothing.
  if (end > length()) throw OdError_EndOfFile(fileName());
  seek(OdInt64(start), kSeekFromStart);
  // Copied in bounded pieces, so a large range needs no block of its own size.
  std::vector<OdUInt8> piece(std::min<OdUInt64>(end - start, 1u << 16));
  // A range of 150,000 bytes goes in pieces of 65,536, 65,536 and 18,928.
  for (OdUInt64 left = end - start; left > 0;) {
    const OdUInt32 n = OdUInt32(std::min<OdUInt64>(left, piece.size()));
    getBytes(piece.data(), n);
    dest->putBytes(piece.data(), n);
    left -= n;
  }
}

OdUInt32 OdStreamBuf::getShareMode() { return 0; }
