// The end of SAB data found by its end record alone, for SAB stored without a length: the
// pieces "End", "of", "ACIS" (from version 21800 on "ASM"), "data", each a name piece of the
// binary form (a tag byte 13 or 14 and a length before its letters) or joined by '-'.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>
#include "platform/kernel/OdTypes.h"

class OdSabEndMarker {
 public:
  explicit OdSabEndMarker(int version);
  // Takes the next byte of the data; true once the byte completes the end marker.
  bool feed(OdUInt8 byte);
  // Takes the bytes of `data` in turn, as feed() would, until one completes the marker: true
  // then, `taken` the bytes up to and including it; false when none does (`taken` = `size`).
  bool findEnd(const OdUInt8* data, std::size_t size, std::size_t& taken);
  // The fewest bytes that could complete the marker from here (1 to 16): as many can be read
  // at once without reading past its end.
  std::size_t fewestBytesToEnd() const;

 private:
  void restart() {
    m_piece = 0;
    m_letter = 0;
    m_state = State::kLetters;
  }
  bool atStart() const { return m_piece == 0 && m_letter == 0 && m_state == State::kLetters; }

  enum class State { kLetters, kAfterPiece, kSkipLength };
  const char* m_pieces[4];
  std::size_t m_lengths[4];
  int m_piece = 0;
  std::size_t m_letter = 0;
  State m_state = State::kLetters;
};

// Appends the data of an uncounted SAB model from `source` to `bytes`, up to and including its
// end marker: true once the marker ends it, false when the source ran out first (every byte it
// had then appended). A source that can look ahead is looked at in pieces growing from
// `firstPiece` to `mostPiece` bytes, and only the bytes up to the marker are taken from it; any
// other is read in runs as long as the marker could not end within them (a call for each byte
// was a third of reading a drawing of solids), never past the marker, which can end only at a
// run's last byte. Each piece goes straight to the end of the bytes. The source answers
//   canLook()                    whether it may look ahead;
//   left()                       the bytes it has from where it is;
//   look(to, count)              up to `count` bytes from where it is copied to `to`: how many
//                                (0: it cannot look ahead after all);
//   take(to, count, looked)      leaves it just past the first `count` of the `looked` bytes the
//                                look showed at `to` (read again there, or gone back to);
//   read(to, count)              reads `count` bytes to `to`.
template <class Source>
bool odReadSabToEndMarker(OdSabEndMarker& marker, Source& source, std::vector<OdUInt8>& bytes,
                          OdUInt64 firstPiece, OdUInt64 mostPiece) {
  bool looksAhead = source.canLook();
  OdUInt64 piece = firstPiece;
  for (OdUInt64 left = source.left(); left > 0;) {
    const std::size_t at = bytes.size();
    std::size_t count = 0;
    if (looksAhead) {
      bytes.resize(at + std::size_t(std::min(left, piece)));
      count = source.look(bytes.data() + at, bytes.size() - at);
      looksAhead = count > 0;
      piece = std::min(2 * piece, mostPiece);
    }
    if (!looksAhead) {
      count = std::size_t(std::min<OdUInt64>(left, marker.fewestBytesToEnd()));
      bytes.resize(at + count);
      source.read(bytes.data() + at, count);
    }
    std::size_t taken = 0;
    const bool ended = marker.findEnd(bytes.data() + at, count, taken);
    if (looksAhead) source.take(bytes.data() + at, taken, count);
    bytes.resize(at + taken);
    if (ended) return true;
    left -= taken;
  }
  return false;
}
