#include "modeler/entities/OdSabEndMarker.h"
#include <cstring>

OdSabEndMarker::OdSabEndMarker(int version)
    : m_pieces{"End", "of", version >= 21800 ? "ASM" : "ACIS", "data"} {}

bool OdSabEndMarker::feed(OdUInt8 byte) {
  switch (m_state) {
    case State::kSkipLength:
      // The length byte of the next name piece.
      m_state = State::kLetters;
      return false;
    case State::kAfterPiece:
      if (byte == 13 || byte == 14)
        m_state = State::kSkipLength;
      else if (byte == '-')
        m_state = State::kLetters;
      else
        restart();
      return false;
    case State::kLetters:
      break;
  }
  const char* piece = m_pieces[m_piece];
  if (byte != OdUInt8(piece[m_letter])) {
    // The mismatching byte is not tried again as a start.
    restart();
    return false;
  }
  if (++m_letter < std::strlen(piece)) return false;
  if (m_piece == 3) return true;
  ++m_piece;
  m_letter = 0;
  m_state = State::kAfterPiece;
  return false;
}
