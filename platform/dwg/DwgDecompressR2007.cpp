// The R2007 variant of LZ77. Literal runs are stored with their bytes in a shuffled order (the
// writer moved them in 32-, 16-, 8- and 4-byte blocks from the end backwards), so a run is put
// back together block by block; copy instructions come in four forms told by the high nibble.
#include <cstring>

#include "platform/dwg/DwgCompression.h"
#include "platform/dwg/DwgError.h"

namespace {

// Alternates literal runs with chains of back references, from one input cursor to one output
// position. The last byte of a copy instruction also carries, in its low three bits, the length of
// the literal run after it.
class R2007Decompressor {
 public:
  R2007Decompressor(const OdUInt8* in, std::size_t size, OdUInt8* out, std::size_t capacity)
      : m_in(in), m_end(in + size), m_out(out), m_capacity(capacity) {}

  std::size_t run() {
    if (m_in == m_end) return 0;
    std::size_t length = 0;
    OdUInt8 opcode = next();
    // This opening form has its literal length in the fourth byte, after two bytes that are passed
    // over.
    if ((opcode & 0xF0) == 0x20) {
      skip(2);
      length = next() & 0x07;
    }
    // There is no end mark: decoding stops when the input runs out after a literal run or a copy.
    while (m_in < m_end) {
      // A length of 0 means the previous instruction carried none, so the opcode itself encodes
      // the run.
      if (length == 0) length = literalLength(opcode);
      copyLiteral(length);
      if (m_in >= m_end) break;
      opcode = next();
      std::size_t offset = 0;
      length = instruction(opcode, offset);
      for (;;) {
        copyBack(offset, length);
        // `instruction` has replaced the opcode with its last byte, so these bits are not those of
        // the first one.
        length = opcode & 0x07;
        if (length != 0 || m_in >= m_end) break;
        opcode = next();
        // Directly after a copy a high nibble of 0 means a literal run, so the copy form with that
        // nibble is written as 0xF here: 0xF3 becomes 0x03.
        if ((opcode >> 4) == 0) break;
        if ((opcode >> 4) == 0x0F) opcode &= 0x0F;
        length = instruction(opcode, offset);
      }
    }
    return m_pos;
  }

 private:
  [[noreturn]] static void corrupt(const char* what) {
    dwgThrowCorrupt(std::string("compressed page: ") + what);
  }

  OdUInt8 next() {
    if (m_in == m_end) corrupt("data ends inside an instruction");
    return *m_in++;
  }

  void skip(std::size_t count) {
    if (std::size_t(m_end - m_in) < count) corrupt("data ends inside an instruction");
    m_in += count;
  }

  // Opcodes 0x00 to 0x0E give 8 to 22 bytes. 0x0F adds the next byte, so 0x0F 0x05 gives 28; if
  // that byte is 0xFF, 16-bit words are added up to and including the first that is not 0xFFFF.
  std::size_t literalLength(OdUInt8 opcode) {
    std::size_t length = std::size_t(opcode) + 8;
    if (length == 0x17) {
      std::size_t n = next();
      length += n;
      if (n == 0xFF) {
        do {
          n = next();
          n |= std::size_t(next()) << 8;
          length += n;
          if (length > m_capacity) corrupt("literal run beyond the declared size");
        } while (n == 0xFFFF);
      }
    }
    return length;
  }

  // Returns the copy length and sets the distance, leaving the instruction's last byte in `opcode`
  // for the caller.
  std::size_t instruction(OdUInt8& opcode, std::size_t& offset) {
    std::size_t length = 0;
    switch (opcode >> 4) {
      // Lengths 19 to 50, distances 1 to 4096. For 0x02 0x10 0x89 the length is 21 + 16 = 37, the
      // distance 0x10 + 0x100 + 1 = 273, and one literal follows.
      case 0: {
        length = (opcode & 0x0F) + 0x13;
        offset = next();
        opcode = next();
        length += (opcode >> 3) & 0x10;
        offset += (std::size_t(opcode & 0x78) << 5) + 1;
        break;
      }
      case 1: {
        length = (opcode & 0x0F) + 3;
        offset = next();
        opcode = next();
        offset += (std::size_t(opcode & 0xF8) << 5) + 1;
        break;
      }
      case 2: {
        offset = next();
        offset |= std::size_t(next()) << 8;
        length = opcode & 0x07;
        // With bit 3 clear the length is at most 255 and the distance is taken as stored, so a
        // stored 0 is left for `copyBack` to reject. With it set, lengths start at 256 and the
        // distance is one more than stored.
        if ((opcode & 0x08) == 0) {
          opcode = next();
          length += opcode & 0xF8;
        } else {
          ++offset;
          length += std::size_t(next()) << 3;
          opcode = next();
          length += (std::size_t(opcode & 0xF8) << 8) + 0x100;
        }
        break;
      }
      // The high nibble is the length, 3 to 15, and distances reach 512: 0x52 0x0B copies 5 bytes
      // from 19 back, then 3 literals.
      default: {
        length = opcode >> 4;
        offset = opcode & 0x0F;
        opcode = next();
        offset += (std::size_t(opcode & 0xF8) << 1) + 1;
        break;
      }
    }
    return length;
  }

  void copyBack(std::size_t offset, std::size_t length) {
    if (offset > m_pos || offset == 0) corrupt("back reference before the start of the output");
    if (length > m_capacity - m_pos) corrupt("output beyond the declared size");
    // Must go byte by byte: a distance shorter than the length reads bytes this same loop wrote,
    // so distance 1 repeats the last byte.
    for (std::size_t i = 0; i < length; ++i, ++m_pos) m_out[m_pos] = m_out[m_pos - offset];
  }

  // ---- literal runs ----
  void put(const OdUInt8* src, std::size_t count) {
    std::memcpy(m_out + m_pos, src, count);
    m_pos += count;
  }
  void copy1(const OdUInt8* s) { put(s, 1); }
  // Two- and three-byte pieces come out reversed, whereas pieces of 4 and 8 keep their order.
  void copy2(const OdUInt8* s) {
    m_out[m_pos++] = s[1];
    m_out[m_pos++] = s[0];
  }
  void copy3(const OdUInt8* s) {
    m_out[m_pos++] = s[2];
    m_out[m_pos++] = s[1];
    m_out[m_pos++] = s[0];
  }
  void copy4(const OdUInt8* s) { put(s, 4); }
  void copy8(const OdUInt8* s) {
    copy4(s);
    copy4(s + 4);
  }
  // Swaps the two halves, each keeping its own order.
  void copy16(const OdUInt8* s) {
    copy8(s + 8);
    copy8(s);
  }

  // Both bounds are checked here for the whole run; the copy helpers check nothing themselves.
  void copyLiteral(std::size_t length) {
    if (length > std::size_t(m_end - m_in)) corrupt("literal run past the end of the data");
    if (length > m_capacity - m_pos) corrupt("output beyond the declared size");
    const OdUInt8* s = m_in;
    m_in += length;
    // Source bytes 0 to 31 come out as 24–31, 16–23, 8–15, 0–7.
    while (length >= 32) {
      copy16(s + 16);
      copy16(s);
      s += 32;
      length -= 32;
    }
    // Each case takes every remaining source byte once, later pieces first: six bytes abcdef come
    // out as fbcdea. The split follows no single rule from one length to the next, so change no
    // case by analogy.
    switch (length) {
      case 0: break;
      case 1: copy1(s); break;
      case 2: copy2(s); break;
      case 3: copy3(s); break;
      case 4: copy4(s); break;
      case 5: copy1(s + 4); copy4(s); break;
      case 6: copy1(s + 5); copy4(s + 1); copy1(s); break;
      case 7: copy2(s + 5); copy4(s + 1); copy1(s); break;
      case 8: copy8(s); break;
      case 9: copy1(s + 8); copy8(s); break;
      case 10: copy1(s + 9); copy8(s + 1); copy1(s); break;
      case 11: copy2(s + 9); copy8(s + 1); copy1(s); break;
      case 12: copy4(s + 8); copy8(s); break;
      case 13: copy1(s + 12); copy4(s + 8); copy8(s); break;
      case 14: copy1(s + 13); copy4(s + 9); copy8(s + 1); copy1(s); break;
      case 15: copy2(s + 13); copy4(s + 9); copy8(s + 1); copy1(s); break;
      case 16: copy16(s); break;
      case 17: copy8(s + 9); copy1(s + 8); copy8(s); break;
      case 18: copy1(s + 17); copy16(s + 1); copy1(s); break;
      case 19: copy3(s + 16); copy16(s); break;
      case 20: copy4(s + 16); copy16(s); break;
      case 21: copy1(s + 20); copy4(s + 16); copy16(s); break;
      case 22: copy2(s + 20); copy4(s + 16); copy16(s); break;
      case 23: copy3(s + 20); copy4(s + 16); copy16(s); break;
      case 24: copy8(s + 16); copy16(s); break;
      case 25: copy8(s + 17); copy1(s + 16); copy16(s); break;
      case 26: copy1(s + 25); copy8(s + 17); copy1(s + 16); copy16(s); break;
      case 27: copy2(s + 25); copy8(s + 17); copy1(s + 16); copy16(s); break;
      case 28: copy4(s + 24); copy8(s + 16); copy16(s); break;
      case 29: copy1(s + 28); copy4(s + 24); copy8(s + 16); copy16(s); break;
      case 30: copy2(s + 28); copy4(s + 24); copy8(s + 16); copy16(s); break;
      case 31: copy1(s + 30); copy4(s + 26); copy8(s + 18); copy16(s + 2); copy2(s); break;
    }
  }

  const OdUInt8* m_in;
  const OdUInt8* m_end;
  OdUInt8* m_out;
  // Never exceeds m_capacity, which keeps the remaining-room subtractions from wrapping.
  std::size_t m_pos = 0;
  std::size_t m_capacity;
};

}  // namespace

std::size_t dwgDecompressR2007(const OdUInt8* in, std::size_t size, OdUInt8* out, std::size_t capacity) {
  return R2007Decompressor(in, size, out, capacity).run();
}
