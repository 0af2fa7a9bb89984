// The bytes a model is read from. The source takes the rest of the kernel stream into memory
// once (a model lies inside a drawing that is in memory already) and hands out bytes, raw
// little-endian values and blank-separated SAT words. Reading past the end raises the kernel's
// end-of-data error; the kernel stream is left after the bytes consumed.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>
#include "modeler/model/stream/AcisRealSpellings.h"
#include "platform/kernel/OdStreamBuf.h"

namespace ACIS {

// A SAT blank among the bytes: 0 to 32 and 127 (acisIsBlank, for a byte that is there).
inline bool acisIsBlankByte(std::uint8_t c) { return c <= 32 || c == 127; }

class AUXStreamBufODInImpl {
 public:
  // mode 1 reads tags and raw binary values (SAB), 0 text (SAT).
  AUXStreamBufODInImpl(OdStreamBuf& stream, int mode);
  ~AUXStreamBufODInImpl();
  AUXStreamBufODInImpl(const AUXStreamBufODInImpl&) = delete;
  AUXStreamBufODInImpl& operator=(const AUXStreamBufODInImpl&) = delete;

  // Position in the kernel stream.
  std::uint64_t position() const { return m_base + m_pos; }
  // origin 0 from the start of the stream, 1 from the current position; the end of data error
  // when the target lies outside the bytes held.
  void moveTo(std::int64_t offset, int origin);
  std::size_t remaining() const { return m_data.size() - m_pos; }
  bool atEnd() const { return m_pos >= m_data.size(); }

  std::uint8_t readByte() {
    if (atEnd()) endOfData();
    return m_data[m_pos++];
  }
  int peekByte() const { return atEnd() ? -1 : m_data[m_pos]; }
  // Whether the line being read ends in a blank: the one ended by the delimiter a number's
  // reading took, else the one the position is on.
  bool lineEndsInBlank() const {
    const auto lineEnd = [](std::uint8_t c) { return c == '\n' || c == '\r'; };
    if (m_pos > 0 && lineEnd(m_data[m_pos - 1])) {
      std::size_t q = m_pos - 1;
      while (q > 0 && lineEnd(m_data[q])) --q;
      return m_data[q] == ' ';
    }
    const std::string rest = peekLine();
    if (!rest.empty()) return rest.back() == ' ';
    return m_pos > 0 && m_data[m_pos - 1] == ' ';
  }
  // The bytes from the stream position `from` (at most the current one) to the current one.
  // A view of the bytes held, valid while the source lives.
  std::string_view bytesSince(std::uint64_t from) const {
    const std::size_t first =
        from < m_base ? 0 : std::size_t(std::min<std::uint64_t>(from - m_base, m_pos));
    return {reinterpret_cast<const char*>(m_data.data()) + first, m_pos - first};
  }
  // The bytes from the current position to the end of the data (without moving).
  std::string_view rest() const {
    return {reinterpret_cast<const char*>(m_data.data()) + m_pos, remaining()};
  }
  // The bytes from the current position to the end of the line (without moving).
  std::string peekLine() const {
    std::size_t end = m_pos;
    while (end < m_data.size() && m_data[end] != '\n' && m_data[end] != '\r') ++end;
    return std::string(m_data.begin() + std::ptrdiff_t(m_pos),
                       m_data.begin() + std::ptrdiff_t(end));
  }
  // The bytes from the current position up to the next blank or the end of the data, at most
  // `most` of them (without moving): a SAT word read in place.
  std::string_view wordAhead(std::size_t most) const {
    const std::size_t end = std::min(m_data.size(), m_pos + std::min(most, remaining()));
    std::size_t at = m_pos;
    if constexpr (std::endian::native == std::endian::little) {
      // Eight bytes at a time: the lowest byte marked below 33 or equal to 127 is the first blank
      // (a mark's borrow only reaches the bytes after a true one).
      constexpr std::uint64_t kOnes = 0x0101010101010101ull;
      constexpr std::uint64_t kHighs = 0x8080808080808080ull;
      for (; end - at >= 8; at += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, m_data.data() + at, sizeof word);
        const std::uint64_t del = word ^ (kOnes * 127);
        const std::uint64_t marks =
            ((word - kOnes * 33) & ~word & kHighs) | ((del - kOnes) & ~del & kHighs);
        if (marks) {
          at += std::size_t(std::countr_zero(marks) / 8);
          return {reinterpret_cast<const char*>(m_data.data() + m_pos), at - m_pos};
        }
      }
    }
    while (at < end && !acisIsBlankByte(m_data[at])) ++at;
    return {reinterpret_cast<const char*>(m_data.data() + m_pos), at - m_pos};
  }
  // Steps over the blanks ahead, to the next word or the end of the data.
  void skipBlankBytes() {
    while (m_pos < m_data.size() && acisIsBlankByte(m_data[m_pos])) ++m_pos;
  }
  // Steps over the blanks ahead and answers the bytes from there to the end of the data: a token
  // read in place, after which `take` steps over the bytes it used (at most those answered).
  std::string_view pastBlanks() {
    skipBlankBytes();
    return rest();
  }
  void take(std::size_t count) { m_pos += count; }
  // Steps over `count` bytes, which must be there (wordAhead measured them).
  void skipHeld(std::size_t count) {
    if (count > remaining()) endOfData();
    m_pos += count;
  }
  void stepBack(std::size_t count);
  void readBytes(void* buffer, std::size_t count);
  void readChars(std::string& out, std::size_t count);
  // The same, added to the end of `out`.
  void appendChars(std::string& out, std::size_t count);
  std::int16_t readInt16();
  std::int32_t rawInt32();
  std::int64_t rawInt64();
  // An IEEE double; zero, subnormal, infinite and NaN values read as 0.0.
  double rawReal();

  int mode() const { return m_mode; }
  // Where the reals read as text note their spelling; null (the default) notes nothing.
  void keepRealSpellings(AcisRealSpellings* spellings) { m_spellings = spellings; }
  AcisRealSpellings* realSpellings() const { return m_spellings; }
  int setMode(int mode) {
    const int old = m_mode;
    m_mode = mode;
    return old;
  }

 private:
  [[noreturn]] void endOfData() const;

  OdStreamBuf& m_stream;
  std::uint64_t m_base;
  std::vector<std::uint8_t> m_data;
  std::size_t m_pos = 0;
  int m_mode;
  AcisRealSpellings* m_spellings = nullptr;
};

// A SAT blank: the bytes 0 to 32 and 127.
inline bool acisIsBlank(int c) { return (c >= 0 && c <= 32) || c == 127; }

}  // namespace ACIS
