#include <cstring>
#include "platform/dwg/DwgCompression.h"
#include "platform/dwg/DwgError.h"

namespace {

// The steps of the loop are kept in it whatever the build unit around them (the compiler's
// own choice left copies of literal runs and back references out of line in one build and not
// in another, a fifth more instructions).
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
      if (opcode >= 0x21 && std::size_t(m_inEnd - m_in) >= kFastInput &&
          m_capacity - m_outPos >= kFastOutput) {
        opcode = opcode >= 0x40 ? shortCopy(opcode) : mediumCopy(opcode);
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

  [[gnu::always_inline]] OdUInt8 next() {
    if (m_in == m_inEnd) corrupt("data ends before the end mark");
    return *m_in++;
  }

  [[gnu::always_inline]] std::size_t literalLength(OdUInt8 opcode) {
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

  [[gnu::always_inline]] std::size_t twoByteOffset(unsigned& literalCount) {
    const OdUInt8 first = next();
    const OdUInt8 second = next();
    literalCount = first & 0x03;
    return std::size_t(first >> 2) | (std::size_t(second) << 6);
  }

  // The two-byte copy instruction (0x40 and up), the most common by far, and the three-byte one
  // of up to 33 bytes (0x21 to 0x3F), where the input holds their operand bytes, up to three
  // literals and the next instruction, and the output room for the copy in whole 16-byte moves
  // and the literals: none of those bounds needs checking one by one. Only the reach of the
  // back reference is. Each answers the next instruction.
  static constexpr std::size_t kFastInput = 8;
  static constexpr std::size_t kFastOutput = 64;
  [[gnu::always_inline]] OdUInt8 shortCopy(OdUInt8 opcode) {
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
    return afterFastCopy(literalCount);
  }

  [[gnu::always_inline]] OdUInt8 mediumCopy(OdUInt8 opcode) {
    const std::size_t count = std::size_t(opcode) - 0x1E;  // 3 to 33
    const std::size_t first = m_in[0];
    const std::size_t second = m_in[1];
    m_in += 2;
    const std::size_t distance = ((first >> 2) | (second << 6)) + 1;
    if (distance >= kShortRun) {
      if (distance > m_outPos) corrupt("back reference before the start of the output");
      OdUInt8* to = m_out + m_outPos;
      copyInMoves(to, to - distance, count);
      m_outPos += count;
    } else {
      copyBack(distance, count);
    }
    return afterFastCopy(unsigned(first & 0x03));
  }

  // The literals that follow a fast copy, and the next instruction.
  [[gnu::always_inline]] OdUInt8 afterFastCopy(unsigned literalCount) {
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

  // `count` bytes in whole 16-byte moves, up to 15 bytes of scratch past them, the caller
  // having checked the room. Safe where the source lies at least 16 bytes before the
  // destination, overlapping or not: each move reads only bytes written before it, so a
  // repeated pattern comes out as a copy byte by byte makes it.
  [[gnu::always_inline]] static void copyInMoves(OdUInt8* to, const OdUInt8* from,
                                                 std::size_t count) {
    for (std::size_t at = 0; at < count; at += kShortRun)
      std::memcpy(to + at, from + at, kShortRun);
  }

  static std::size_t wholeMoves(std::size_t count) {
    return (count + kShortRun - 1) & ~(kShortRun - 1);
  }
  // Runs up to this long are taken in moves, longer ones by the library's copy.
  static constexpr std::size_t kMovedRun = 64;

  // Most runs are a few bytes: where both sides have room, fixed 16-byte copies (a couple of
  // instructions each) replace the library call; the bytes written past the run lie within the
  // output and are overwritten by what follows.
  static constexpr std::size_t kShortRun = kDecompressScratch;

  [[gnu::always_inline]] void copyLiteral(std::size_t count) {
    if (count > std::size_t(m_inEnd - m_in)) corrupt("literal run past the end of the data");
    if (count > m_capacity - m_outPos) corrupt("output beyond the declared size");
    const std::size_t moved = wholeMoves(count);
    if (count <= kMovedRun && std::size_t(m_inEnd - m_in) >= moved &&
        m_capacity - m_outPos >= moved)
      copyInMoves(m_out + m_outPos, m_in, count);
    else
      std::memcpy(m_out + m_outPos, m_in, count);
    m_in += count;
    m_outPos += count;
  }

  [[gnu::always_inline]] void copyBack(std::size_t distance, std::size_t count) {
    if (distance > m_outPos) corrupt("back reference before the start of the output");
    if (count > m_capacity - m_outPos) corrupt("output beyond the declared size");
    OdUInt8* to = m_out + m_outPos;
    const OdUInt8* from = to - distance;
    m_outPos += count;
    if (distance >= kShortRun && count <= kMovedRun &&
        m_capacity - std::size_t(to - m_out) >= wholeMoves(count)) {
      copyInMoves(to, from, count);
      return;
    }
    if (distance >= count) {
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

std::size_t dwgDecompressR2004(const OdUInt8* in, std::size_t size, OdUInt8* out,
                               std::size_t capacity) {
  return R2004Decompressor(in, size, out, capacity).run();
}
