/*
 * Serves reads from a memory copy of a stream's remaining bytes. The constructor copies from the
 * current position to the end and seeks back; the destructor moves the stream to where reading
 * stopped. Numbers are put together from little-endian bytes, whatever the host's byte order. A
 * read beyond the data throws before the position moves.
 */
#include "modeler/model/stream/AcisByteSource.h"
#include <cstring>
#include "platform/kernel/OdError.h"

namespace ACIS {

AUXStreamBufODInImpl::AUXStreamBufODInImpl(OdStreamBuf& stream, int mode)
    : m_stream(stream), m_base(stream.tell()), m_mode(mode) {
  const std::uint64_t length = stream.length();
  // A stream already at its end leaves the buffer empty, so the first read of a byte throws.
  if (length > m_base) {
    const std::uint64_t count = length - m_base;
    if (count > 0x7fffffffu) throw OdError(eOutOfMemory);
    m_data.resize(std::size_t(count));
    stream.getBytes(m_data.data(), OdUInt32(count));
    stream.seek(OdInt64(m_base), OdStreamBuf::kSeekFromStart);
  }
}

AUXStreamBufODInImpl::~AUXStreamBufODInImpl() {
  // An exception leaving a destructor would end the program, so a failed seek is dropped.
  try {
    m_stream.seek(OdInt64(m_base + m_pos), OdStreamBuf::kSeekFromStart);
  } catch (...) {
  }
}

void AUXStreamBufODInImpl::endOfData() const { throw OdError_EndOfFile(); }

void AUXStreamBufODInImpl::moveTo(std::int64_t offset, int origin) {
  // Origin 0 means an offset in the whole stream: with a base of 100, offset 130 becomes position
  // 30. Other origins count from the current position.
  const std::int64_t target =
      origin == 0 ? offset - std::int64_t(m_base) : std::int64_t(m_pos) + offset;
  // A target equal to the size is allowed and stands at the end of the data.
  if (target < 0 || std::uint64_t(target) > m_data.size()) endOfData();
  m_pos = std::size_t(target);
}

void AUXStreamBufODInImpl::stepBack(std::size_t count) {
  // Stops at the start of the copy: 5 back from position 3 gives 0, not an unsigned wrap.
  m_pos = count > m_pos ? 0 : m_pos - count;
}

void AUXStreamBufODInImpl::readBytes(void* buffer, std::size_t count) {
  if (count > remaining()) endOfData();
  if (count) std::memcpy(buffer, m_data.data() + m_pos, count);
  m_pos += count;
}

void AUXStreamBufODInImpl::readChars(std::string& out, std::size_t count) {
  if (count > remaining()) endOfData();
  out.assign(reinterpret_cast<const char*>(m_data.data() + m_pos), count);
  m_pos += count;
}

void AUXStreamBufODInImpl::appendChars(std::string& out, std::size_t count) {
  if (count > remaining()) endOfData();
  out.append(reinterpret_cast<const char*>(m_data.data() + m_pos), count);
  m_pos += count;
}

std::int16_t AUXStreamBufODInImpl::readInt16() {
  std::uint8_t b[2];
  readBytes(b, 2);
  // The cast restores the sign: bytes FE FF give 0xFFFE, which is -2.
  return std::int16_t(b[0] | (b[1] << 8));
}

std::int32_t AUXStreamBufODInImpl::rawInt32() {
  std::uint8_t b[4];
  readBytes(b, 4);
  return std::int32_t(std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8) |
                      (std::uint32_t(b[2]) << 16) | (std::uint32_t(b[3]) << 24));
}

std::int64_t AUXStreamBufODInImpl::rawInt64() {
  // The low half comes first in the data, so these two reads must not be swapped.
  const std::uint32_t low = std::uint32_t(rawInt32());
  const std::uint32_t high = std::uint32_t(rawInt32());
  return std::int64_t((std::uint64_t(high) << 32) | low);
}

double AUXStreamBufODInImpl::rawReal() {
  std::uint8_t b[8];
  readBytes(b, 8);
  std::uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | b[i];
  const std::uint64_t exponent = (bits >> 52) & 0x7ff;
  // Zeros, subnormals, infinities and NaN all come back as 0.0, so callers get only finite
  // numbers.
  if (exponent == 0 || exponent == 0x7ff) return 0.0;
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

}  // namespace ACIS
