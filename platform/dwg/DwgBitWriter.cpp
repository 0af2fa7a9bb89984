/*
 * Serializes drawing values into a packed bit stream held in m_bytes, with m_bits counting the
 * bits written so far. The raw, compact and composite writers all end in writeBits, so a value may
 * start in the middle of a byte. Compact forms put a short selector ahead of the payload and drop
 * payloads the selector already implies. m_version picks the layout for object types, thickness,
 * extrusion, colors and text, and m_codePage applies to text before vAC21. Calls append in order
 * with no field markers, so the call sequence itself is the record layout.
 */
#include <cstring>

#include "platform/dwg/DwgBitStream.h"
#include "platform/dwg/DwgError.h"

void DwgBitWriter::writeBits(OdUInt64 value, unsigned count) {
  // Highest bit goes first, and count must not exceed 64. A zero byte is appended whenever m_bits
  // reaches a multiple of 8, so unused tail bits stay 0. With m_bits at 3, the mask is 0x10.
  for (unsigned i = count; i-- > 0;) {
    if ((m_bits & 7) == 0) m_bytes.push_back(0);
    if ((value >> i) & 1) m_bytes.back() |= OdUInt8(0x80 >> (m_bits & 7));
    ++m_bits;
  }
}

void DwgBitWriter::writeBit(bool value) { writeBits(value ? 1 : 0, 1); }
void DwgBitWriter::writeBitPair(OdUInt8 value) { writeBits(value & 3, 2); }

void DwgBitWriter::writeTripleBit(OdUInt8 value) {
  // The codes 0, 10, 110 and 111 stand for 0, 2, 6 and 7; none is a prefix of another.
  if (value == 0) return writeBits(0, 1);
  if (value == 2) return writeBits(2, 2);
  writeBits(value & 7, 3);
}

void DwgBitWriter::writeRawChar(OdUInt8 value) { writeBits(value, 8); }

void DwgBitWriter::writeRawShort(OdInt16 value) {
  // Going through the unsigned type makes the shift bring in zeros for negative values. The low
  // byte goes first.
  const OdUInt16 v = OdUInt16(value);
  writeRawChar(OdUInt8(v & 0xFF));
  writeRawChar(OdUInt8(v >> 8));
}

void DwgBitWriter::writeRawLong(OdInt32 value) {
  const OdUInt32 v = OdUInt32(value);
  writeRawShort(OdInt16(v & 0xFFFF));
  writeRawShort(OdInt16(v >> 16));
}

void DwgBitWriter::writeRawLongLong(OdUInt64 value) {
  writeRawLong(OdInt32(value & 0xFFFFFFFFu));
  writeRawLong(OdInt32(value >> 32));
}

void DwgBitWriter::writeRawDouble(double value) {
  OdUInt64 bits;
  std::memcpy(&bits, &value, 8);
  writeRawLongLong(bits);
}

void DwgBitWriter::writeBytes(const void* buffer, std::size_t count) {
  const auto* in = static_cast<const OdUInt8*>(buffer);
  for (std::size_t i = 0; i < count; ++i) writeRawChar(in[i]);
}

void DwgBitWriter::writeBitShort(OdInt16 value) {
  if (value == 0) return writeBitPair(2);
  // 256 has a selector of its own here, unlike in writeBitLong; negatives and values above 256
  // take the raw form.
  if (value == 256) return writeBitPair(3);
  if (value > 0 && value < 256) {
    writeBitPair(1);
    return writeRawChar(OdUInt8(value));
  }
  writeBitPair(0);
  writeRawShort(value);
}

void DwgBitWriter::writeBitLong(OdInt32 value) {
  if (value == 0) return writeBitPair(2);
  if (value > 0 && value < 256) {
    writeBitPair(1);
    return writeRawChar(OdUInt8(value));
  }
  writeBitPair(0);
  writeRawLong(value);
}

void DwgBitWriter::writeBitLongLong(OdUInt64 value) {
  unsigned count = 0;
  while (count < 8 && (value >> (8 * count)) != 0) ++count;
  // Three bits cannot say 8: a value of more than 7 bytes is beyond the form, and writing it
  // cut would silently store another number.
  if (count > 7) dwgThrow(eInvalidInput, "bit long long beyond 7 bytes");
  writeBits(count, 3);
  // Low byte first: 0x1234 gives the count 2, then 34 12. Zero is just the three count bits.
  for (unsigned i = 0; i < count; ++i) writeRawChar(OdUInt8(value >> (8 * i)));
}

void DwgBitWriter::writeBitDouble(double value) {
  OdUInt64 bits;
  std::memcpy(&bits, &value, 8);
  if (bits == 0) return writeBitPair(2);  // +0.0 only: -0.0 keeps its sign through the raw form
  if (value == 1.0) return writeBitPair(1);
  writeBitPair(0);
  writeRawDouble(value);
}

void DwgBitWriter::writeBitDoubleWithDefault(double value, double defaultValue) {
  OdUInt8 v[8], d[8];
  std::memcpy(v, &value, 8);
  std::memcpy(d, &defaultValue, 8);
  if (std::memcmp(v, d, 8) == 0) return writeBitPair(0);
  // On a little-endian host, bytes 4 to 7 hold the sign, exponent and top mantissa bits, so a
  // value near the default stores only its low bytes.
  if (std::memcmp(v + 4, d + 4, 4) == 0) {
    writeBitPair(1);
    return writeBytes(v, 4);
  }
  if (std::memcmp(v + 6, d + 6, 2) == 0) {
    writeBitPair(2);
    // Bytes 4 and 5 precede the low four. For 1.03125 against a default of 1.0, this writes 00 80,
    // then four zero bytes.
    writeBytes(v + 4, 2);
    return writeBytes(v, 4);
  }
  writeBitPair(3);
  writeRawDouble(value);
}

void DwgBitWriter::writeModularChar(OdUInt64 value) {
  do {
    OdUInt8 byte = OdUInt8(value & 0x7F);
    value >>= 7;
    // The top bit says another byte follows: 300 becomes AC 02. Zero still takes one byte.
    if (value != 0) byte |= 0x80;
    writeRawChar(byte);
  } while (value != 0);
}

void DwgBitWriter::writeSignedModularChar(OdInt64 value) {
  const bool negative = value < 0;
  // Negating in unsigned arithmetic keeps the most negative value well defined.
  OdUInt64 magnitude = negative ? OdUInt64(0) - OdUInt64(value) : OdUInt64(value);
  // The last byte has room for six magnitude bits because 0x40 is the sign, so -100 becomes E4 40.
  while (magnitude >= 0x40) {
    writeRawChar(OdUInt8(0x80 | (magnitude & 0x7F)));
    magnitude >>= 7;
  }
  writeRawChar(OdUInt8(magnitude | (negative ? 0x40 : 0)));
}

void DwgBitWriter::writeModularShort(OdUInt32 value) {
  do {
    OdUInt16 word = OdUInt16(value & 0x7FFF);
    value >>= 15;
    if (value != 0) word |= 0x8000;
    writeRawShort(OdInt16(word));
  } while (value != 0);
}

void DwgBitWriter::writeObjectType(OdUInt16 value) {
  if (m_version < OdDb::vAC24) return writeBitShort(OdInt16(value));
  if (value < 256) {
    writeBitPair(0);
    return writeRawChar(OdUInt8(value));
  }
  // Types 0x1F0 to 0x2EF fit one byte as an offset: 0x1F2 is stored as 2.
  if (value >= 0x1F0 && value < 0x1F0 + 256) {
    writeBitPair(1);
    return writeRawChar(OdUInt8(value - 0x1F0));
  }
  writeBitPair(2);
  writeRawShort(OdInt16(value));
}

void DwgBitWriter::writeRawPoint2d(const OdGePoint2d& p) {
  writeRawDouble(p.x);
  writeRawDouble(p.y);
}

void DwgBitWriter::writeRawPoint3d(const OdGePoint3d& p) {
  writeRawDouble(p.x);
  writeRawDouble(p.y);
  writeRawDouble(p.z);
}

void DwgBitWriter::writeBitPoint2d(const OdGePoint2d& p) {
  writeBitDouble(p.x);
  writeBitDouble(p.y);
}

void DwgBitWriter::writeBitPoint3d(const OdGePoint3d& p) {
  writeBitDouble(p.x);
  writeBitDouble(p.y);
  writeBitDouble(p.z);
}

void DwgBitWriter::writeThickness(double value) {
  if (m_version >= OdDb::vAC15) {
    OdUInt64 bits;
    std::memcpy(&bits, &value, 8);
    // The test is on bits, so -0.0 is written out in full.
    writeBit(bits == 0);
    if (bits == 0) return;
  }
  writeBitDouble(value);
}

void DwgBitWriter::writeExtrusion(const OdGeVector3d& v) {
  if (m_version >= OdDb::vAC15) {
    const bool isZ = v.x == 0.0 && v.y == 0.0 && v.z == 1.0;
    writeBit(isZ);
    if (isZ) return;
  }
  writeBitPoint3d(OdGePoint3d(v.x, v.y, v.z));
}

void DwgBitWriter::writeCmColor(const DwgColor& c) {
  writeBitShort(c.index);
  if (m_version >= OdDb::vAC18) {
    writeBitLong(OdInt32(c.rgb));
    writeRawChar(c.nameFlags);
    if (c.nameFlags & 1) writeText(c.colorName);
    if (c.nameFlags & 2) writeText(c.bookName);
  }
}

void DwgBitWriter::writeEnColor(const DwgColor& c) {
  if (m_version < OdDb::vAC18) return writeBitShort(c.index);
  OdUInt16 stored = OdUInt16(c.index & 0x1FF);
  if (c.hasRgb) stored |= kDwgEnColorRgb;
  if (c.hasTransparency) stored |= kDwgEnColorTransparency;
  // Only the flag is written here; no book reference payload follows.
  if (c.hasBookReference) stored |= kDwgEnColorBookRef;
  writeBitShort(OdInt16(stored));
  if (c.hasRgb) writeBitLong(OdInt32(c.rgb));
  if (c.hasTransparency) writeBitLong(OdInt32(c.transparency));
}

void DwgBitWriter::writeText(const OdString& value) {
  if (m_version >= OdDb::vAC21) {
    const std::u16string_view units = value.view();
    // The count is in UTF-16 units, so a surrogate pair counts as two.
    writeBitShort(OdInt16(units.size()));
    for (char16_t unit : units) writeRawShort(OdInt16(unit));
    return;
  }
  const std::string bytes = odUtf16ToCodePage(value.view(), m_codePage);
  // The length is taken after conversion, since it counts code page bytes.
  writeBitShort(OdInt16(bytes.size()));
  writeBytes(bytes.data(), bytes.size());
}

void DwgBitWriter::writeHandle(const DwgHandleRef& ref) {
  unsigned count = 0;
  while (count < 8 && (ref.value >> (8 * count)) != 0) ++count;
  writeRawChar(OdUInt8((ref.code << 4) | count));
  // High byte first, unlike the other integers: code 5 with value 0x1234 gives 52 12 34.
  for (unsigned i = count; i-- > 0;) writeRawChar(OdUInt8(ref.value >> (8 * i)));
}

void DwgBitWriter::writeSentinel(const DwgSentinel sentinel) { writeBytes(sentinel, 16); }
