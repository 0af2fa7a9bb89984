// W2dReader: reads one W2D stream (binary and ASCII opcodes), keeps the rendition and hands each
// object to a sink. The stream is a stranger's: every count and length is checked against what
// is left of it, nesting of ASCII opcodes is bounded, and the first malformed opcode stops the
// reading with a W2dFormatError naming the offset (what the sink received until then stays).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>
#include "dwfimport/DwfImportProgress.h"
#include "dwfimport/W2dSink.h"
#include "dwfimport/W2dTypes.h"

namespace TD_DWF_IMPORT {

class W2dFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The fault of an opcode whose bytes the stream ends inside, binary or ASCII.
inline constexpr const char* kW2dPastTheEnd = "object runs past the end of the stream";

// The file header: "(W2D V" or "(DWF V", two digits, ".", two digits, ")". version is the four
// digits as one number (06.00 gives 600); 0 when the twelve bytes are not such a header.
struct W2dHeader {
  bool isW2d = false;  // "(W2D V"; else "(DWF V"
  int version = 0;
};
W2dHeader parseW2dHeader(std::span<const std::uint8_t> firstBytes);

class W2dReader {
 public:
  // Nested ASCII opcodes deeper than this end the reading.
  static constexpr int kMaxNesting = 64;
  // A linetype holds fewer than 128 dashes.
  static constexpr std::size_t kMaxDashes = 127;
  // An object carries at most this many links.
  static constexpr std::size_t kMaxUrls = 1024;

  W2dReader(std::span<const std::uint8_t> stream, W2dSink& sink);

  // Reads from the header to "(EndOfDWF)" or the end of the stream.
  void read();
  // After read(): empty when the stream ended with "(EndOfDWF)", else why it was cut short (its
  // bytes ran out first: a stream cut at an opcode's end).
  std::string cutShort() const;
  // The meter moves with the bytes read (about every half per cent of the stream).
  void setProgress(const DwfProgressShare& share) { m_progress = share; }

  const W2dRendition& rendition() const { return m_rendition; }

 private:
  friend class W2dAsciiOpcodes;

  // ---- bytes ----
  bool atEnd() const { return m_pos >= m_bytes.size(); }
  std::size_t remaining() const { return m_bytes.size() - m_pos; }
  [[noreturn]] void fail(const std::string& what) const;
  void need(std::size_t count) const;
  std::uint8_t byte();
  std::uint16_t u16();
  std::int16_t i16();
  std::uint32_t u32();
  std::int32_t i32();

  // ---- binary opcodes ----
  bool readOpcode();
  std::size_t pointCount();  // the one-byte count, 0 meaning a 16-bit count + 256
  W2dPoint relativePoint(bool wide);
  void relativePoints(std::size_t count, bool wide, std::vector<W2dPoint>& points);
  void binaryPoints(bool wide, std::vector<W2dPoint>& points);
  void colorIndex(int index);
  // The colour of an index: the stream's colour map where it set one that holds the index, else
  // the default map.
  std::uint32_t indexedColor(int index) const;
  void extendedBinary();
  void image(int kind, std::size_t end);
  // False when the payload is not a dash pattern as read here.
  bool binaryDashPattern(std::size_t end);

  // ---- attributes both forms set ----
  // A line pattern number; one the format does not have is "Solid".
  void setLinePattern(std::int64_t number);
  // A user dash pattern; a negative number or no lengths clears it.
  void setDashPattern(std::int64_t number, std::vector<std::uint16_t> lengths);

  // ---- ASCII opcodes ----
  void extendedAscii(int depth);
  void singleLetterAscii(char letter);
  // An uppercase letter the reader does not know, followed by a blank or "(": in the ASCII form
  // its operands are numbers, points and blanks, so the next opcode is the first byte that
  // cannot be one of them.
  void skipUnknownAsciiLetter();
  void urlList(int depth);

  std::span<const std::uint8_t> m_bytes;
  std::size_t m_pos = 0;
  DwfProgressShare m_progress;
  std::size_t m_progressNext = 0;
  W2dSink& m_sink;
  W2dRendition m_rendition;
  W2dPoint m_current;  // the point relative coordinates are counted from
  std::vector<W2dPoint> m_points;
  std::vector<std::uint32_t> m_colors;
  // "(ColorMap ...)" of the stream (RGBA words, blue in the low byte); empty for the default.
  std::vector<std::uint32_t> m_colorMap;
  std::int32_t m_lastNode = 0;  // the number binary object nodes count from
  bool m_ended = false;
};

}  // namespace TD_DWF_IMPORT
