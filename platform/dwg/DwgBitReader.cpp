/*
 * Holds the parts of the bit reader that are not inline: reads near the end of the buffer, byte
 * runs, texts, colours, handles, and the error texts. The inline reads load whole words and come
 * here when a load would pass the loadable bytes or the value is too wide for one word. Positions
 * count bits from the start of the data, and m_pos never exceeds m_limit, so the unsigned
 * difference of the two is the number of bits left. Errors are raised as exceptions that name the
 * data through what().
 */
#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include "platform/dwg/DwgBitStream.h"
#include "platform/dwg/DwgError.h"
#include "platform/dxf/OdDxfText.h"

// absolute() answers codes 0 to 5, A and C itself and passes on the rest. For owner 50 (hex), code
// 6 gives 51 and code 8 gives 4F, both ignoring the stored value; code A with value 3 gives 53 and
// code C gives 4D.
OdUInt64 DwgHandleRef::relativeTo(OdUInt64 ownerHandle) const {
  switch (code) {
    case 0x0:
    case 0x1:
    case 0x2:
    case 0x3:
    case 0x4:
    case 0x5:
      return value;
    case 0x6:
      return ownerHandle + 1;
    case 0x8:
      return ownerHandle - 1;
    case 0xA:
      return ownerHandle + value;
    case 0xC:
      return ownerHandle - value;
    default:
      dwgThrowCorrupt("handle reference with unknown code " + std::to_string(code));
  }
}

// Null data counts as zero bytes, so a read of one bit or more raises the end error. m_loadable is
// initialised from m_size, so m_size must stay declared before it.
DwgBitReader::DwgBitReader(const OdUInt8* data, std::size_t byteSize, int version, const char* what)
    : m_data(data),
      m_size(data ? byteSize : 0),
      m_loadable(m_size),
      m_limit(OdUInt64(data ? byteSize : 0) * 8),
      m_version(version),
      m_what(what && *what ? what : nullptr) {}

std::string DwgBitReader::what() const {
  if (!m_objectLabel) return m_what ? std::string(m_what) : std::string("data");
  // "object " plus at most 16 hex digits and the terminator take 24 characters.
  char text[32];
  std::snprintf(text, sizeof text, "object %llX", static_cast<unsigned long long>(m_objectHandle));
  return text;
}

void DwgBitReader::throwEnd() const { dwgThrowEnd("read past the end of " + what()); }

void DwgBitReader::alignToByte() {
  // Bit 13 moves to 16, and 16 stays. If the limit lies inside the last byte, rounding up can pass
  // it and raises the end error.
  const OdUInt64 aligned = (m_pos + 7) & ~OdUInt64(7);
  setBitPosition(aligned);
}

// Checks no limit: the caller must have required the bits. It also serves counts of 58 to 64
// anywhere in the data, since a shifted word keeps only 57 bits. Five bits from offset 6 are taken
// as two from this byte and three from the next.
OdUInt64 DwgBitReader::readBitsNearEnd(unsigned count) {
  if (count == 0) return 0;
  OdUInt64 value = 0;
  while (count != 0) {
    const OdUInt8 byte = m_data[m_pos >> 3];
    const unsigned offset = unsigned(m_pos & 7);
    const unsigned available = 8 - offset;
    const unsigned take = std::min(available, count);
    const unsigned bits = (byte >> (available - take)) & ((1u << take) - 1);
    value = (value << take) | bits;
    m_pos += take;
    count -= take;
  }
  return value;
}

OdUInt8 DwgBitReader::readTripleBit() {
  OdUInt8 value = 0;
  for (int i = 0; i < 3; ++i) {
    const bool bit = readBit();
    value = OdUInt8((value << 1) | (bit ? 1 : 0));
    // The first 0 bit ends the code: 0 gives 0, 10 gives 2, 110 gives 6 and 111 gives 7, so one to
    // three bits are consumed.
    if (!bit) break;
  }
  return value;
}

OdUInt64 DwgBitReader::readRawLongLongNearEnd() {
  // The unsigned casts stop a low half with its top bit set from sign-extending over the high
  // half.
  const OdUInt64 low = OdUInt32(readRawLong());
  const OdUInt64 high = OdUInt32(readRawLong());
  return low | (high << 32);
}

void DwgBitReader::throwCorruptValue(const char* problem) const {
  dwgThrowCorrupt(std::string(problem) + " in " + what());
}

void DwgBitReader::throwUnusedCode(const char* form) const {
  dwgThrowCorrupt(std::string(form) + " with the unused code 3 in " + what());
}

std::size_t DwgBitReader::peekBytes(void* buffer, std::size_t count) {
  // Cut to the whole bytes left, so readBytes cannot raise the end error here; 20 bits left allow
  // two bytes.
  count = std::min<std::size_t>(count, std::size_t((m_limit - m_pos) / 8));
  const OdUInt64 from = m_pos;
  readBytes(buffer, count);
  m_pos = from;
  return count;
}

void DwgBitReader::readBytes(void* buffer, std::size_t count) {
  // Dividing the bits left avoids the overflow that multiplying a huge count by 8 could cause.
  if (count > (m_limit - m_pos) / 8) throwEnd();
  auto* out = static_cast<OdUInt8*>(buffer);
  if ((m_pos & 7) == 0) {
    std::memcpy(out, m_data + (m_pos >> 3), count);
    m_pos += OdUInt64(count) * 8;
    return;
  }
  // Unaligned: eight bytes a step out of two loads while nine bytes lie ahead in the buffer
  // (an xrecord's data is one such run), then up to seven bytes per word read, first byte in
  // the top bits.
  const unsigned offset = unsigned(m_pos & 7);
  for (std::size_t byte = std::size_t(m_pos >> 3); count >= 8 && byte + 9 <= m_loadable;
       byte += 8) {
    OdUInt64 inOrder = streamBitsAt(byte, offset);
    // The word has the first stream byte on top; swapping puts that byte at the lowest address
    // before the copy.
    if constexpr (std::endian::native == std::endian::little) inOrder = __builtin_bswap64(inOrder);
    std::memcpy(out, &inOrder, sizeof inOrder);
    out += 8;
    count -= 8;
    m_pos += 64;
  }
  while (count != 0) {
    const unsigned take = unsigned(std::min<std::size_t>(count, 7));
    OdUInt64 bits = readBits(8 * take);
    // Filled from the back, because the last byte read sits in the low bits.
    for (unsigned i = take; i-- > 0; bits >>= 8) out[i] = OdUInt8(bits);
    out += take;
    count -= take;
  }
}

OdUInt64 DwgBitReader::readBitLongLong() {
  // The count is 0 to 7 bytes, lowest byte first: count 2 with bytes 34 12 (hex) gives 1234, and
  // count 0 gives 0.
  const unsigned count = unsigned(readBits(3));
  OdUInt64 value = 0;
  for (unsigned i = 0; i < count; ++i) value |= OdUInt64(readRawChar()) << (8 * i);
  return value;
}

// Seven value bits a byte, lowest group first. Bytes 85 41 (hex) give 5, then 1 << 7 with the sign
// bit set: -133.
OdInt64 DwgBitReader::readSignedModularChar() {
  OdUInt64 value = 0;
  for (unsigned shift = 0;; shift += 7) {
    const OdUInt8 byte = readRawChar();
    if ((byte & 0x80) == 0) {
      // The last byte holds six value bits and the sign.
      if (shift < 64) value |= OdUInt64(byte & 0x3F) << shift;
      // Negated in unsigned arithmetic: a corrupt 64-bit magnitude must not overflow.
      return OdInt64((byte & 0x40) ? OdUInt64(0) - value : value);
    }
    if (shift < 64) value |= OdUInt64(byte & 0x7F) << shift;
    // A byte at shift 70 adds no value bits, and if it announces yet another byte the read stops
    // here, which bounds the loop on corrupt data.
    if (shift > 63) dwgThrowCorrupt("modular char longer than 64 bits in " + what());
  }
}

DwgColor DwgBitReader::readCmColor() {
  DwgColor color;
  color.index = readBitShort();
  if (m_version >= OdDb::vAC18) {
    color.hasRgb = true;
    color.rgb = OdUInt32(readBitLong());
    color.nameFlags = readRawChar();
    // Each name is present only when its flag is set, and the colour name comes before the book
    // name.
    if (color.nameFlags & 1) color.colorName = readText();
    if (color.nameFlags & 2) color.bookName = readText();
  }
  return color;
}

DwgColor DwgBitReader::readEnColor() {
  DwgColor color;
  const OdUInt16 stored = OdUInt16(readBitShort());
  if (m_version < OdDb::vAC18) {
    color.index = OdInt16(stored);
    return color;
  }
  // The low nine bits are the index and the top bits are flags: A005 (hex) means index 5, followed
  // by the true colour and then the transparency. The book flag consumes nothing here.
  color.index = OdInt16(stored & 0x1FF);
  if (stored & kDwgEnColorRgb) {
    color.hasRgb = true;
    color.rgb = OdUInt32(readBitLong());
  }
  if (stored & kDwgEnColorTransparency) {
    color.hasTransparency = true;
    color.transparency = OdUInt32(readBitLong());
  }
  color.hasBookReference = (stored & kDwgEnColorBookRef) != 0;
  return color;
}

OdString DwgBitReader::readText() {
  return m_version >= OdDb::vAC21 ? readTextUnicode() : readText8();
}

OdString DwgBitReader::readText8() {
  // Taken as unsigned, so a length above 32767 does not turn negative.
  const OdUInt16 length = OdUInt16(readBitShort());
  std::string bytes(length, '\0');
  readBytes(bytes.data(), length);
  // Writers pad some texts with a terminating zero; it is not part of the text.
  while (!bytes.empty() && bytes.back() == '\0') bytes.pop_back();
  // Characters the code page cannot hold are kept as "\U+XXXX" and "\M+NXXXX" escapes, as
  // in DXF files of the same versions; the database holds the characters themselves.
  return OdString(odDxfReplaceEscapes(odCodePageToUtf16(bytes, m_codePage)));
}

OdString DwgBitReader::readTextUnicode() {
  const OdUInt16 length = OdUInt16(readBitShort());
  // Checked before the string is allocated, so a length beyond the data fails first.
  require(OdUInt64(length) * 16);
  std::u16string text(length, u'\0');
  for (auto& unit : text) unit = char16_t(OdUInt16(readRawShort()));
  while (!text.empty() && text.back() == u'\0') text.pop_back();
  return OdString(text);
}

DwgHandleRef DwgBitReader::readHandleNearEnd() {
  DwgHandleRef ref;
  // readShortHandle consumed nothing when it refused, so the head is read afresh. Head 51 (hex)
  // means code 5 and one value byte.
  const OdUInt8 head = readRawChar();
  ref.code = head >> 4;
  const unsigned counter = head & 0x0F;
  if (counter > 8) dwgThrowCorrupt("handle of " + std::to_string(counter) + " bytes in " + what());
  // The value's bytes come most significant first: as one run of bits when it fits a word read.
  if (counter != 0 && counter <= 7) {
    ref.value = readBits(8 * counter);
    return ref;
  }
  for (unsigned i = 0; i < counter; ++i) ref.value = (ref.value << 8) | readRawChar();
  return ref;
}

bool DwgBitReader::readSentinel(const DwgSentinel sentinel) {
  OdUInt8 bytes[16];
  // With fewer than 16 bytes left this raises the end error instead of answering false.
  readBytes(bytes, 16);
  return std::memcmp(bytes, sentinel, 16) == 0;
}

bool dwgFindStringStreamOf(const DwgBitReader& record, OdUInt64 endBit, DwgStringStream& stream) {
  // Works on a copy, so the caller's position does not move.
  DwgBitReader reader = record;
  if (endBit == 0) dwgThrowCorrupt(reader.what() + ": no room for a string stream flag");
  reader.setBitPosition(endBit - 1);
  if (!reader.readBit()) return false;
  if (endBit < 17) dwgThrowCorrupt(reader.what() + ": string stream size missing");
  // With endBit 200 the flag is bit 199 and the size word starts at 183; a size of 100 gives a
  // stream from 83 to 183.
  OdUInt64 at = endBit - 1 - 16;
  reader.setBitPosition(at);
  OdUInt64 bits = OdUInt16(reader.readRawShort());
  if (bits & 0x8000) {
    if (at < 16) dwgThrowCorrupt(reader.what() + ": string stream size missing");
    at -= 16;
    reader.setBitPosition(at);
    const OdUInt64 high = OdUInt16(reader.readRawShort());
    // The first word gives the low 15 bits: 8005 (hex) followed by 1 makes 5 + 32768 = 32773.
    bits = (bits & 0x7FFF) | (high << 15);
  }
  // Without this test the unsigned subtraction below would wrap to a huge start.
  if (bits > at) dwgThrowCorrupt(reader.what() + ": string stream larger than its data");
  stream.start = at - bits;
  stream.end = at;
  return true;
}
