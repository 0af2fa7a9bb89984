#include <cstring>

#include "platform/dwg/DwgCompression.h"
#include "platform/dwg/DwgError.h"

namespace {

class R2004Decompressor {
 public:
  R2004Decompressor(const OdUInt8* in, std::size_t size, OdUInt8* out, std::size_t capacity)
      : m_in(in), m_inEnd(in + size), m_out(out), m_outPos(0), m_capacity(capacity) {}

  std::size_t run() {
    OdUInt8 opcode = next();
    if ((opcode & 0xF0) == 0) {
      copyLiteral(literalLength(opcode));
      opcode = next();
    }
    while (opcode != 0x11) {
      if (opcode >= 0x40 && std::size_t(m_inEnd - m_in) >= kFastInput &&
          m_capacity - m_outPos >= kFastOutput) {
        opcode = shortCopy(opcode);
        continue;
      }
      std::size_t count = 0;
      std::size_t offset = 0;
      unsigned literalCount = 0;
      if (opcode < 0x10) {
        corrupt("literal run where a copy instruction was expected");
      } else if (opcode == 0x10 || (opcode >= 0x12 && opcode <= 0x1F)) {
        count = opcode == 0x10 ? longLength() + 9 : (opcode & 0x0F) + 2;
        offset = twoByteOffset(literalCount) + 0x3FFF;
      } else if (opcode == 0x20 || (opcode >= 0x21 && opcode <= 0x3F)) {
        count = opcode == 0x20 ? longLength() + 0x21 : opcode - 0x1E;
        offset = twoByteOffset(literalCount);
      } else {
        count = ((opcode & 0xF0) >> 4) - 1;
        const OdUInt8 second = next();
        offset = (std::size_t(second) << 2) | ((opcode & 0x0C) >> 2);
        literalCount = opcode & 0x03;
      }
      copyBack(offset + 1, count);
      if (literalCount == 0) {
        opcode = next();
        if ((opcode & 0xF0) == 0) {
          copyLiteral(literalLength(opcode));
          opcode = next();
        }
      } else {
        copyLiteral(literalCount);
        opcode = next();
      }
    }
    return m_outPos;
  }

 private:
  [[noreturn]] static void corrupt(const char* what) {
    dwgThrowCorrupt(std::string("compressed page: ") + what);
  }

  OdUInt8 next() {
    if (m_in == m_inEnd) corrupt("data ends before the end mark");
    return *m_in++;
  }

  std::size_t literalLength(OdUInt8 opcode) {
    std::size_t length = opcode & 0x0F;
    if (length == 0) {
      length = 0x0F;
      OdUInt8 byte;
      while ((byte = next()) == 0) length += 0xFF;
      length += byte;
    }
    return length + 3;
  }

  std::size_t longLength() {
    std::size_t length = 0;
    OdUInt8 byte;
    while ((byte = next()) == 0) length += 0xFF;
    return length + byte;
  }

  std::size_t twoByteOffset(unsigned& literalCount) {
    const OdUInt8 first = next();
    const OdUInt8 second = next();
    literalCount = first & 0x03;
    return std::size_t(first >> 2) | (std::size_t(second) << 6);
  }

  // The two-byte copy instruction (0x40 and up), the most common by far, where the input holds
  // its operand byte, up to three literals and the next instruction, and the output room for
  // a whole 16-byte copy and the literals: none of those bounds needs checking one by one.
  // Only the reach of the back reference is. Answers the next instruction.
  static constexpr std::size_t kFastInput = 8;
  static constexpr std::size_t kFastOutput = 32;
  OdUInt8 shortCopy(OdUInt8 opcode) {
    const std::size_t count = ((opcode & 0xF0) >> 4) - 1;  // 3 to 14
    const std::size_t second = *m_in++;
    const std::size_t distance = ((second << 2) | ((opcode & 0x0C) >> 2)) + 1;
    const unsigned literalCount = opcode & 0x03;
    if (distance >= kShortRun) {
      if (distance > m_outPos) corrupt("back reference before the start of the output");
      OdUInt8* to = m_out + m_outPos;
      std::memcpy(to, to - distance, kShortRun);
      m_outPos += count;
    } else {
      copyBack(distance, count);
    }
    if (literalCount == 0) {
      const OdUInt8 following = *m_in++;
      if ((following & 0xF0) != 0) return following;
      copyLiteral(literalLength(following));
      return next();
    }
    std::memcpy(m_out + m_outPos, m_in, 4);
    m_in += literalCount;
    m_outPos += literalCount;
    return *m_in++;
  }

  // Most runs are a few bytes: where both sides have room, one fixed 16-byte copy (a couple of
  // instructions) replaces the library call; the bytes written past the run lie within the
  // output and are overwritten by what follows.
  static constexpr std::size_t kShortRun = kDecompressScratch;

  void copyLiteral(std::size_t count) {
    if (count > std::size_t(m_inEnd - m_in)) corrupt("literal run past the end of the data");
    if (count > m_capacity - m_outPos) corrupt("output beyond the declared size");
    if (count <= kShortRun && std::size_t(m_inEnd - m_in) >= kShortRun &&
        m_capacity - m_outPos >= kShortRun)
      std::memcpy(m_out + m_outPos, m_in, kShortRun);
    else
      std::memcpy(m_out + m_outPos, m_in, count);
    m_in += count;
    m_outPos += count;
  }

  void copyBack(std::size_t distance, std::size_t count) {
    if (distance > m_outPos) corrupt("back reference before the start of the output");
    if (count > m_capacity - m_outPos) corrupt("output beyond the declared size");
    OdUInt8* to = m_out + m_outPos;
    const OdUInt8* from = to - distance;
    m_outPos += count;
    if (distance >= count) {
      if (count <= kShortRun && distance >= kShortRun && m_capacity - std::size_t(to - m_out) >= kShortRun)
        std::memcpy(to, from, kShortRun);
      else
        std::memcpy(to, from, count);
      return;
    }
    // The source overlaps the bytes being written (a repeated pattern): in steps no longer than
    // the distance, each of which reads only bytes already written. A short pattern (runs of
    // zeros are the common case) is first doubled in place until it spans eight bytes: the
    // source stays where it is, so each copy doubles the distance to it.
    while (distance < 8 && count > distance) {
      std::memcpy(to, from, distance);
      to += distance;
      count -= distance;
      distance *= 2;
    }
    if (distance >= 8) {
      for (; count >= 8; count -= 8, to += 8, from += 8) std::memcpy(to, from, 8);
    }
    for (; count != 0; --count) *to++ = *from++;
  }

  const OdUInt8* m_in;
  const OdUInt8* m_inEnd;
  OdUInt8* m_out;
  std::size_t m_outPos;
  std::size_t m_capacity;
};

}  // namespace

std::size_t dwgDecompressR2004(const OdUInt8* in, std::size_t size, OdUInt8* out, std::size_t capacity) {
  return R2004Decompressor(in, size, out, capacity).run();
}
