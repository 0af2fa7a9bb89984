// The bit stream of DWG data: values packed most significant bit first, multi-byte raw values
// little-endian, and the format's compressed value forms (bit short, bit double, ...).
// A reader is bounded by a bit limit (an object's data, a section); every read checks it and
// raises eEndOfFile with a text naming what was being read ("object 1F", ...), so a corrupt size
// can never make a read leave its data.
// Text follows the version: 8-bit text in the drawing's code page before R2007, UTF-16 from
// R2007 on. (From R2007 on an object's texts live in a separate string stream; the object reader
// keeps one DwgBitReader per stream.)
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include "platform/filers/OdDbFiler.h"
#include "platform/ge/OdGePoint2d.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"
#include "platform/kernel/OdCodePage.h"
#include "platform/kernel/OdString.h"
#include "platform/kernel/OdTypes.h"

// A handle reference as stored: the code (2..5 absolute with the reference kind, 6/8/A/C
// relative to the handle of the object being read) and the stored value.
struct DwgHandleRef {
  OdUInt8 code = 0;
  OdUInt64 value = 0;
  // The handle it names, given the handle of the object that holds it. An unknown code is
  // corrupt data (eDwgNeedsRecovery).
  OdUInt64 absolute(OdUInt64 ownerHandle) const {
    if (code <= 5) return value;
    // A block's entities name their owner, a few handles before them, by offset: in line, as
    // every entity of a block reads it.
    if (code == 0xC) return ownerHandle - value;
    if (code == 0xA) return ownerHandle + value;
    return relativeTo(ownerHandle);
  }
  // The codes counted from the holder's handle (and the unknown ones).
  OdUInt64 relativeTo(OdUInt64 ownerHandle) const;
  friend bool operator==(const DwgHandleRef&, const DwgHandleRef&) = default;
};

// A colour as stored: the index colour, the true colour value with its method byte (R2004+),
// the colour and book names, and for entity colours the transparency and the colour-book flag.
struct DwgColor {
  OdInt16 index = 0;
  bool hasRgb = false;
  OdUInt32 rgb = 0;       // method byte in the top 8 bits
  OdUInt8 nameFlags = 0;  // 1: colour name follows, 2: book name follows
  OdString colorName;
  OdString bookName;
  bool hasTransparency = false;
  OdUInt32 transparency = 0;
  bool hasBookReference = false;  // entity colour names a colour object through the handle stream
  friend bool operator==(const DwgColor&, const DwgColor&) = default;
};

// The entity colour flags of the R2004+ stored colour number.
constexpr OdUInt16 kDwgEnColorRgb = 0x8000;
constexpr OdUInt16 kDwgEnColorBookRef = 0x4000;
constexpr OdUInt16 kDwgEnColorTransparency = 0x2000;

using DwgSentinel = OdUInt8[16];

class DwgBitReader {
 public:
  DwgBitReader() = default;
  // Reads `byteSize` bytes at `data` (not owned; must outlive the reader). `what`, the text
  // errors name the data by, is not copied either: it must outlive the reader and its copies.
  DwgBitReader(const OdUInt8* data, std::size_t byteSize, int version = OdDb::vAC15,
               const char* what = "data");

  int version() const { return m_version; }
  void setVersion(int version) { m_version = version; }
  int codePage() const { return m_codePage; }
  void setCodePage(int codePage) { m_codePage = codePage; }
  // A reader of one object's record; its error texts name the object by handle. The label is
  // only formatted when an error needs it: every object of a drawing gets a reader.
  // `loadableSize` (at least `byteSize`) is how many bytes from `data` on lie in the buffer:
  // reads never go past the record, but may load whole words that reach beyond it.
  static DwgBitReader forObject(const OdUInt8* data, std::size_t byteSize, int version,
                                OdUInt64 handle, std::size_t loadableSize = 0);

  // What the reader reads, for error texts.
  std::string what() const;
  void setWhat(const char* what) {
    m_what = what && *what ? what : nullptr;
    m_objectLabel = false;
  }

  const OdUInt8* data() const { return m_data; }
  OdUInt64 bitPosition() const { return m_pos; }
  // Moves within [0, bitLimit]; beyond it raises eEndOfFile.
  void setBitPosition(OdUInt64 bit);
  OdUInt64 bitLimit() const { return m_limit; }
  // Narrows (or widens, up to the data's size) the readable bits.
  void setBitLimit(OdUInt64 bits);
  OdUInt64 bitsLeft() const { return m_limit - m_pos; }
  void alignToByte();
  // Raises eEndOfFile unless `bits` more bits can be read.
  void require(OdUInt64 bits) const {
    if (bits > m_limit - m_pos) throwEnd();
  }

  // The next `count` bits (1 to 57) as the low bits of `bits`, first bit most significant,
  // without reading them; false where fewer lie within the limit or a word load would reach past
  // the buffer. A reader that decodes several values at once looks so, then skips what it took.
  bool peekBits(unsigned count, OdUInt64& bits) const {
    const std::size_t byte = std::size_t(m_pos >> 3);
    if (count - 1 >= 57 || count > m_limit - m_pos || byte + 8 > m_loadable) return false;
    bits = (streamWord(m_data + byte) << unsigned(m_pos & 7)) >> (64 - count);
    return true;
  }
  void skipBits(unsigned count) {
    require(count);
    m_pos += count;
  }

  // Raw forms.
  OdUInt64 readBits(unsigned count);  // up to 64 bits, first bit most significant
  bool readBit();                     // B
  OdUInt8 readBitPair();              // BB
  OdUInt8 readTripleBit();            // 3B: 0, 2, 6 or 7
  OdUInt8 readRawChar();              // RC
  OdInt16 readRawShort();             // RS
  OdInt32 readRawLong();              // RL
  OdUInt64 readRawLongLong();         // 8 bytes
  double readRawDouble();             // RD
  void readBytes(void* buffer, std::size_t count);
  // Up to `count` of the bytes ahead, copied and left unread; how many (no more than are left).
  std::size_t peekBytes(void* buffer, std::size_t count);
  // Compressed forms.
  OdInt16 readBitShort();                                // BS
  OdInt32 readBitLong();                                 // BL
  OdUInt64 readBitLongLong();                            // BLL
  double readBitDouble();                                // BD
  double readBitDoubleWithDefault(double defaultValue);  // DD
  // A raw double and a DD defaulting to it (one coordinate of a point pair, R2000+).
  void readRawDoubleAndDefaulted(double& first, double& second);
  OdUInt64 readModularChar();                            // MC, unsigned
  OdInt64 readSignedModularChar();                       // MC, sign in the last byte
  OdUInt32 readModularShort();                           // MS
  OdUInt16 readObjectType();                             // OT (R2010+); BS before
  OdGePoint2d readRawPoint2d();                          // 2RD
  OdGePoint3d readRawPoint3d();                          // 3RD
  OdGePoint2d readBitPoint2d();                          // 2BD
  OdGePoint3d readBitPoint3d();                          // 3BD
  double readThickness();                                // BT
  OdGeVector3d readExtrusion();                          // BE
  DwgColor readCmColor();                                // CMC
  DwgColor readEnColor();                                // ENC
  OdString readText();                                   // TV, by version
  OdString readText8();                                  // 8-bit text in the code page
  OdString readTextUnicode();                            // UTF-16 text
  DwgHandleRef readHandle();                             // H
  // A handle whose head and value lie in one word within the limit (nearly every one), read;
  // false, reading nothing, for any other.
  bool readShortHandle(DwgHandleRef& ref);
  // True when the next 16 bytes are the sentinel (they are consumed either way).
  bool readSentinel(const DwgSentinel sentinel);

 private:
  [[noreturn]] void throwEnd() const;
  // The error of a compressed value whose two-bit code is the unused 3 ("bit long", ...).
  [[noreturn]] void throwUnusedCode(const char* form) const;
  // A value the format cannot hold ("modular char longer than 64 bits", ...).
  [[noreturn]] void throwCorruptValue(const char* problem) const;
  // The forms of the inline reads for the last bytes of the data, where a word load would
  // reach past the buffer.
  OdUInt64 readRawLongLongNearEnd();
  DwgHandleRef readHandleNearEnd();
  // Bit by bit, for reads that end within the last eight bytes of the data.
  OdUInt64 readBitsNearEnd(unsigned count);
  // The eight bytes at `at` as one word whose first byte is the most significant: the stream's
  // bits in reading order.
  static OdUInt64 streamWord(const OdUInt8* at) {
    OdUInt64 word;
    std::memcpy(&word, at, sizeof word);
    if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
    return word;
  }
  // The 64 stream bits from bit `offset` of byte `byte` on, in reading order; nine bytes from
  // `byte` on must be loadable.
  OdUInt64 streamBitsAt(std::size_t byte, unsigned offset) const {
    // The ninth byte's first `offset` bits, without a branch: none at offset 0.
    return (streamWord(m_data + byte) << offset) | ((OdUInt64(m_data[byte + 8]) << offset) >> 8);
  }

  const OdUInt8* m_data = nullptr;
  std::size_t m_size = 0;
  std::size_t m_loadable = 0;  // bytes from m_data that word loads may touch (>= m_size)
  OdUInt64 m_pos = 0;
  OdUInt64 m_limit = 0;
  int m_version = OdDb::vAC15;
  int m_codePage = kOdSystemCodePage;
  // Null: "data". Not a string of its own: readers are copied several times for each object,
  // as plain words (an object's reader has no text label).
  const char* m_what = nullptr;
  bool m_objectLabel = false;  // what() is "object <handle>"
  OdUInt64 m_objectHandle = 0;
};

// Every object's streams are placed with these.
inline void DwgBitReader::setBitPosition(OdUInt64 bit) {
  if (bit > m_limit) throwEnd();
  m_pos = bit;
}

inline void DwgBitReader::setBitLimit(OdUInt64 bits) {
  if (bits > OdUInt64(m_size) * 8) throwEnd();
  m_limit = bits;
  if (m_pos > m_limit) m_pos = m_limit;
}

// The reads every object's fields go through, inline: called millions of times a drawing.
// (Left to itself the compiler makes out-of-line copies of this one for the large field
// readers, a call for every two-bit code.)
[[gnu::always_inline]] inline OdUInt64 DwgBitReader::readBits(unsigned count) {
  require(count);
  // Whole words where the data has eight bytes from here on: one load and two shifts.
  const std::size_t byte = std::size_t(m_pos >> 3);
  if (count - 1 < 57 && byte + 8 <= m_loadable) {
    const unsigned offset = unsigned(m_pos & 7);
    m_pos += count;
    return (streamWord(m_data + byte) << offset) >> (64 - count);
  }
  return readBitsNearEnd(count);
}

[[gnu::always_inline]] inline bool DwgBitReader::readBit() {
  if (m_pos >= m_limit) throwEnd();
  const bool bit = ((m_data[m_pos >> 3] >> (7 - (m_pos & 7))) & 1) != 0;
  ++m_pos;
  return bit;
}

inline OdUInt8 DwgBitReader::readBitPair() { return OdUInt8(readBits(2)); }

[[gnu::always_inline]] inline OdUInt8 DwgBitReader::readRawChar() {
  // Byte-aligned reads are the common case of section data; take the byte directly.
  if ((m_pos & 7) == 0) {
    require(8);
    const OdUInt8 value = m_data[m_pos >> 3];
    m_pos += 8;
    return value;
  }
  return OdUInt8(readBits(8));
}

// Raw values are little-endian byte sequences at any bit position: read as one run of bits
// (first byte first), then their bytes put in value order.
inline OdInt16 DwgBitReader::readRawShort() {
  const OdUInt16 bytes = OdUInt16(readBits(16));
  return OdInt16(OdUInt16((bytes >> 8) | (bytes << 8)));
}

inline OdInt32 DwgBitReader::readRawLong() {
  return OdInt32(__builtin_bswap32(OdUInt32(readBits(32))));
}

inline OdUInt64 DwgBitReader::readRawLongLong() {
  require(64);
  // Nine bytes from here on: one word read and the bits of the byte after it.
  const std::size_t byte = std::size_t(m_pos >> 3);
  if (byte + 9 <= m_loadable) {
    const OdUInt64 bits = streamBitsAt(byte, unsigned(m_pos & 7));
    m_pos += 64;
    return __builtin_bswap64(bits);
  }
  return readRawLongLongNearEnd();
}

inline double DwgBitReader::readRawDouble() {
  const OdUInt64 bits = readRawLongLong();
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// The compressed forms take their two-bit code and, but for a raw double, their value out of
// one word load where eight bytes lie ahead (a word shifted to the position keeps 57 bits), with
// one limit check for the code and the value together: a value cut off by the limit raises
// eEndOfFile, as reading the code and then the value does.
[[gnu::always_inline]] inline OdInt16 DwgBitReader::readBitShort() {
  const std::size_t byte = std::size_t(m_pos >> 3);
  if (byte + 8 <= m_loadable) {
    const OdUInt64 word = streamWord(m_data + byte) << unsigned(m_pos & 7);
    const unsigned code = unsigned(word >> 62);
    const unsigned bits = code == 0 ? 18 : code == 1 ? 10 : 2;
    require(bits);
    m_pos += bits;
    switch (code) {
      case 0:
        return OdInt16(__builtin_bswap16(OdUInt16(word >> 46)));
      case 1:
        return OdInt16(OdUInt8(word >> 54));
      case 2:
        return 0;
      default:
        return 256;
    }
  }
  switch (readBitPair()) {
    case 0:
      return readRawShort();
    case 1:
      return OdInt16(readRawChar());
    case 2:
      return 0;
    default:
      return 256;
  }
}

[[gnu::always_inline]] inline OdInt32 DwgBitReader::readBitLong() {
  const std::size_t byte = std::size_t(m_pos >> 3);
  if (byte + 8 <= m_loadable) {
    const OdUInt64 word = streamWord(m_data + byte) << unsigned(m_pos & 7);
    const unsigned code = unsigned(word >> 62);
    const unsigned bits = code == 0 ? 34 : code == 1 ? 10 : 2;
    require(bits);
    switch (code) {
      case 0:
        m_pos += bits;
        return OdInt32(__builtin_bswap32(OdUInt32(word >> 30)));
      case 1:
        m_pos += bits;
        return OdInt32(OdUInt8(word >> 54));
      case 2:
        m_pos += bits;
        return 0;
      default:
        m_pos += bits;
        throwUnusedCode("bit long");
    }
  }
  switch (readBitPair()) {
    case 0:
      return readRawLong();
    case 1:
      return OdInt32(readRawChar());
    case 2:
      return 0;
    default:
      throwUnusedCode("bit long");
  }
}

[[gnu::always_inline]] inline double DwgBitReader::readBitDouble() {
  const std::size_t byte = std::size_t(m_pos >> 3);
  unsigned code = 0;
  if (byte + 8 <= m_loadable) {
    code = unsigned(streamWord(m_data + byte) << unsigned(m_pos & 7) >> 62);
    require(2);
    m_pos += 2;
  } else {
    code = unsigned(readBitPair());
  }
  switch (code) {
    case 0:
      return readRawDouble();
    case 1:
      return 1.0;
    case 2:
      return 0.0;
    default:
      throwUnusedCode("bit double");
  }
}

inline double DwgBitReader::readBitDoubleWithDefault(double defaultValue) {
  // The file patches the default's little-endian bytes: the low bytes of its bits as a number.
  OdUInt64 bits = std::bit_cast<OdUInt64>(defaultValue);
  switch (readBitPair()) {
    case 0:
      return defaultValue;
    case 1:  // the low four bytes patched
      bits = (bits & ~OdUInt64(0xFFFFFFFF)) | OdUInt32(readRawLong());
      break;
    case 2: {  // bytes 4 and 5, then the low four
      const OdUInt64 middle = OdUInt16(readRawShort());
      const OdUInt64 low = OdUInt32(readRawLong());
      bits = (bits & 0xFFFF000000000000ull) | (middle << 32) | low;
      break;
    }
    default:
      return readRawDouble();
  }
  return std::bit_cast<double>(bits);
}

// Every LINE reads three of these. Where the raw double, the code and the longest patch lie in
// loadable words, they come out of word loads with one limit check for the raw double and the
// code and one for the patch; elsewhere the reads above do it.
[[gnu::always_inline]] inline void DwgBitReader::readRawDoubleAndDefaulted(double& first,
                                                                           double& second) {
  const std::size_t byte = std::size_t(m_pos >> 3);
  // The last word a full patch needs starts at most nine bytes on.
  if (m_limit - m_pos < 66 || byte + 18 > m_loadable) {
    first = readRawDouble();
    second = readBitDoubleWithDefault(first);
    return;
  }
  const unsigned offset = unsigned(m_pos & 7);
  const OdUInt64 firstBits = __builtin_bswap64(streamBitsAt(byte, offset));
  first = std::bit_cast<double>(firstBits);
  // The code and a partial patch of up to 48 bits: the word eight bytes on keeps 57 bits.
  const OdUInt64 after = streamWord(m_data + byte + 8) << offset;
  m_pos += 66;
  const OdUInt64 patch = after << 2;
  switch (unsigned(after >> 62)) {
    case 0:
      second = first;
      return;
    case 1: {  // the low four bytes patched
      require(32);
      m_pos += 32;
      const OdUInt64 low = __builtin_bswap32(OdUInt32(patch >> 32));
      second = std::bit_cast<double>((firstBits & ~OdUInt64(0xFFFFFFFF)) | low);
      return;
    }
    case 2: {  // bytes 4 and 5, then the low four
      require(48);
      m_pos += 48;
      const OdUInt64 middle = __builtin_bswap16(OdUInt16(patch >> 48));
      const OdUInt64 low = __builtin_bswap32(OdUInt32(patch >> 16));
      second = std::bit_cast<double>((firstBits & 0xFFFF000000000000ull) | (middle << 32) | low);
      return;
    }
    default: {
      require(64);
      second = std::bit_cast<double>(
          __builtin_bswap64(streamBitsAt(std::size_t(m_pos >> 3), unsigned(m_pos & 7))));
      m_pos += 64;
      return;
    }
  }
}

inline OdGePoint2d DwgBitReader::readRawPoint2d() {
  const double x = readRawDouble();
  const double y = readRawDouble();
  return OdGePoint2d(x, y);
}

inline OdGePoint3d DwgBitReader::readRawPoint3d() {
  const double x = readRawDouble();
  const double y = readRawDouble();
  const double z = readRawDouble();
  return OdGePoint3d(x, y, z);
}

inline OdGePoint2d DwgBitReader::readBitPoint2d() {
  const double x = readBitDouble();
  const double y = readBitDouble();
  return OdGePoint2d(x, y);
}

inline OdGePoint3d DwgBitReader::readBitPoint3d() {
  const double x = readBitDouble();
  const double y = readBitDouble();
  const double z = readBitDouble();
  return OdGePoint3d(x, y, z);
}

inline double DwgBitReader::readThickness() {
  if (m_version >= OdDb::vAC15 && readBit()) return 0.0;
  return readBitDouble();
}

inline OdGeVector3d DwgBitReader::readExtrusion() {
  if (m_version >= OdDb::vAC15 && readBit()) return OdGeVector3d(0.0, 0.0, 1.0);
  const OdGePoint3d p = readBitPoint3d();
  return OdGeVector3d(p.x, p.y, p.z);
}

// Every object's framing reads these.
inline DwgBitReader DwgBitReader::forObject(const OdUInt8* data, std::size_t byteSize, int version,
                                            OdUInt64 handle, std::size_t loadableSize) {
  // Filled field by field: every object gets two or three readers, and its label is not text.
  DwgBitReader reader;
  reader.m_data = data;
  reader.m_size = data ? byteSize : 0;
  reader.m_loadable = std::max(reader.m_size, data ? loadableSize : 0);
  reader.m_limit = OdUInt64(reader.m_size) * 8;
  reader.m_version = version;
  reader.m_objectLabel = true;
  reader.m_objectHandle = handle;
  return reader;
}

inline OdUInt64 DwgBitReader::readModularChar() {
  OdUInt64 value = 0;
  for (unsigned shift = 0;; shift += 7) {
    const OdUInt8 byte = readRawChar();
    if (shift < 64) value |= OdUInt64(byte & 0x7F) << shift;
    if ((byte & 0x80) == 0) break;
    if (shift > 63) throwCorruptValue("modular char longer than 64 bits");
  }
  return value;
}

inline OdUInt32 DwgBitReader::readModularShort() {
  OdUInt64 value = 0;
  for (unsigned shift = 0;; shift += 15) {
    const OdUInt16 word = OdUInt16(readRawShort());
    value |= OdUInt64(word & 0x7FFF) << shift;
    if ((word & 0x8000) == 0) break;
    if (shift >= 30) throwCorruptValue("modular short longer than 32 bits");
  }
  if (value > 0xFFFFFFFFull) throwCorruptValue("modular short longer than 32 bits");
  return OdUInt32(value);
}

inline OdUInt16 DwgBitReader::readObjectType() {
  if (m_version < OdDb::vAC24) return OdUInt16(readBitShort());
  // Every record's framing reads one: the code and a raw short's bits out of one look where
  // they lie within the limit (a code and one byte take 10 of the 18).
  if (OdUInt64 bits = 0; peekBits(18, bits)) {
    const unsigned code = unsigned(bits >> 16);
    if (code < 2) {
      m_pos += 10;
      return OdUInt16((code ? 0x1F0 : 0) + ((bits >> 8) & 0xFF));
    }
    m_pos += 18;
    return __builtin_bswap16(OdUInt16(bits));
  }
  switch (readBitPair()) {
    case 0:
      return readRawChar();
    case 1:
      return OdUInt16(0x1F0 + readRawChar());
    default:
      return OdUInt16(readRawShort());
  }
}

[[gnu::always_inline]] inline bool DwgBitReader::readShortHandle(DwgHandleRef& ref) {
  // Its head and value come out of one word read when eight bytes lie ahead (a word shifted to
  // the position keeps at least 57 bits, room for a head and six value bytes).
  const std::size_t byte = std::size_t(m_pos >> 3);
  if (byte + 8 > m_loadable) return false;
  const OdUInt64 word = streamWord(m_data + byte) << unsigned(m_pos & 7);
  const unsigned head = unsigned(word >> 56);
  const unsigned counter = head & 0x0F;
  const OdUInt64 bits = 8 + 8 * OdUInt64(counter);
  if (counter > 6 || bits > m_limit - m_pos) return false;
  ref.code = OdUInt8(head >> 4);
  // The value's bytes follow the head; shifted in two steps, a counter of 0 leaves none
  // without a branch (a shift by 64 would be undefined).
  ref.value = ((word << 8) >> 1) >> (63 - 8 * counter);
  m_pos += bits;
  return true;
}

inline DwgHandleRef DwgBitReader::readHandle() {
  // Nearly every handle is short.
  if (DwgHandleRef ref; readShortHandle(ref)) return ref;
  return readHandleNearEnd();
}

// The writer of the same forms, for tests that build DWG data.
class DwgBitWriter {
 public:
  explicit DwgBitWriter(int version = OdDb::vAC15) : m_version(version) {}
  int version() const { return m_version; }
  void setCodePage(int codePage) { m_codePage = codePage; }
  const std::vector<OdUInt8>& bytes() const { return m_bytes; }
  OdUInt64 bitSize() const { return m_bits; }

  void writeBits(OdUInt64 value, unsigned count);
  void writeBit(bool value);
  void writeBitPair(OdUInt8 value);
  void writeTripleBit(OdUInt8 value);  // 0, 2, 6 or 7
  void writeRawChar(OdUInt8 value);
  void writeRawShort(OdInt16 value);
  void writeRawLong(OdInt32 value);
  void writeRawLongLong(OdUInt64 value);
  void writeRawDouble(double value);
  void writeBytes(const void* buffer, std::size_t count);
  void writeBitShort(OdInt16 value);
  void writeBitLong(OdInt32 value);
  void writeBitLongLong(OdUInt64 value);
  void writeBitDouble(double value);
  void writeBitDoubleWithDefault(double value, double defaultValue);
  void writeModularChar(OdUInt64 value);
  void writeSignedModularChar(OdInt64 value);
  void writeModularShort(OdUInt32 value);
  void writeObjectType(OdUInt16 value);
  void writeRawPoint2d(const OdGePoint2d& value);
  void writeRawPoint3d(const OdGePoint3d& value);
  void writeBitPoint2d(const OdGePoint2d& value);
  void writeBitPoint3d(const OdGePoint3d& value);
  void writeThickness(double value);
  void writeExtrusion(const OdGeVector3d& value);
  void writeCmColor(const DwgColor& value);
  void writeEnColor(const DwgColor& value);
  void writeText(const OdString& value);
  void writeHandle(const DwgHandleRef& value);
  void writeSentinel(const DwgSentinel sentinel);

 private:
  std::vector<OdUInt8> m_bytes;
  OdUInt64 m_bits = 0;
  int m_version;
  int m_codePage = kOdSystemCodePage;
};

// From R2007 on, the texts of an object (and of the header variables and classes sections) are
// in a string stream that ends where the main data ends (`endBit`): the last bit before it says
// whether there is one, and the stream's size in bits is stored just before that flag, read
// backwards (a second word when the first has its high bit set). Answers false when the flag
// says there is none; raises eDwgNeedsRecovery when the sizes do not fit.
struct DwgStringStream {
  OdUInt64 start = 0;
  OdUInt64 end = 0;
};
bool dwgFindStringStreamOf(const DwgBitReader& reader, OdUInt64 endBit, DwgStringStream& stream);
// Every record of those versions is framed with this look: its flag bit in line, the rest out of
// line only for a record that has the stream (or whose flag lies beyond its data, an error).
inline bool dwgFindStringStream(const DwgBitReader& reader, OdUInt64 endBit,
                                DwgStringStream& stream) {
  if (endBit != 0 && endBit <= reader.bitLimit()) {
    const OdUInt64 flag = endBit - 1;
    if (((reader.data()[flag >> 3] >> (7 - (flag & 7))) & 1) == 0) return false;
  }
  return dwgFindStringStreamOf(reader, endBit, stream);
}
