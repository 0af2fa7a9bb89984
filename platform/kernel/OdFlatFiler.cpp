#include "platform/kernel/OdFlatFiler.h"

#include <bit>
#include <cstring>
#include <type_traits>

#include "platform/kernel/OdError.h"

namespace {
template <class T>
T fromLittleEndian(const OdUInt8* bytes) {
  std::make_unsigned_t<T> value = 0;
  for (std::size_t i = 0; i < sizeof(T); ++i) value |= std::make_unsigned_t<T>(bytes[i]) << (8 * i);
  return T(value);
}
template <class T>
void toLittleEndian(T value, OdUInt8* bytes) {
  auto bits = std::make_unsigned_t<T>(value);
  for (std::size_t i = 0; i < sizeof(T); ++i) bytes[i] = OdUInt8(bits >> (8 * i));
}
}  // namespace

OdStreamBuf& OdFlatFiler::requireStream() {
  if (!m_stream) throw OdError(eNullObjectPointer);
  return *m_stream;
}

OdUInt8 OdFlatFiler::rdUInt8() { return requireStream().getByte(); }

OdInt16 OdFlatFiler::rdInt16() {
  OdUInt8 bytes[2];
  requireStream().getBytes(bytes, 2);
  return fromLittleEndian<OdInt16>(bytes);
}

OdInt32 OdFlatFiler::rdInt32() {
  OdUInt8 bytes[4];
  requireStream().getBytes(bytes, 4);
  return fromLittleEndian<OdInt32>(bytes);
}

OdInt64 OdFlatFiler::rdInt64() {
  OdUInt8 bytes[8];
  requireStream().getBytes(bytes, 8);
  return fromLittleEndian<OdInt64>(bytes);
}

double OdFlatFiler::rdDouble() { return std::bit_cast<double>(OdUInt64(rdInt64())); }

void OdFlatFiler::rdBytes(void* buffer, OdUInt32 count) { requireStream().getBytes(buffer, count); }

void OdFlatFiler::wrUInt8(OdUInt8 value) { requireStream().putByte(value); }

void OdFlatFiler::wrInt16(OdInt16 value) {
  OdUInt8 bytes[2];
  toLittleEndian(value, bytes);
  requireStream().putBytes(bytes, 2);
}

void OdFlatFiler::wrInt32(OdInt32 value) {
  OdUInt8 bytes[4];
  toLittleEndian(value, bytes);
  requireStream().putBytes(bytes, 4);
}

void OdFlatFiler::wrInt64(OdInt64 value) {
  OdUInt8 bytes[8];
  toLittleEndian(value, bytes);
  requireStream().putBytes(bytes, 8);
}

void OdFlatFiler::wrDouble(double value) { wrInt64(OdInt64(std::bit_cast<OdUInt64>(value))); }

void OdFlatFiler::wrBytes(const void* buffer, OdUInt32 count) { requireStream().putBytes(buffer, count); }

OdUInt64 OdFlatFiler::tell() { return requireStream().tell(); }

OdUInt64 OdFlatFiler::seek(OdInt64 offset, int origin) { return requireStream().seek(offset, origin); }
