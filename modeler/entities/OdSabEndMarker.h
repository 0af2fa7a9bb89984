// The end of SAB data found by its end record alone, for SAB stored without a length: the
// pieces "End", "of", "ACIS" (from version 21800 on "ASM"), "data", each a name piece of the
// binary form (a tag byte 13 or 14 and a length before its letters) or joined by '-'.
#pragma once

#include <cstddef>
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
