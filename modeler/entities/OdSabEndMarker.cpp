#include "modeler/entities/OdSabEndMarker.h"
#include <cstring>

OdSabEndMarker::OdSabEndMarker(int version)
    : m_pieces{"End", "of", version >= 21800 ? "ASM" : "ACIS", "data"} {
  for (int piece = 0; piece < 4; ++piece) m_lengths[piece] = std::strlen(m_pieces[piece]);
}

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
  if (byte != OdUInt8(m_pieces[m_piece][m_letter])) {
    // The mismatching byte is not tried again as a start.
    restart();
    return false;
  }
  if (++m_letter < m_lengths[m_piece]) return false;
  if (m_piece == 3) return true;
  ++m_piece;
  m_letter = 0;
  m_state = State::kAfterPiece;
  return false;
}

bool OdSabEndMarker::findEnd(const OdUInt8* data, std::size_t size, std::size_t& taken) {
  std::size_t at = 0;
  while (at < size) {
    if (atStart()) {
      // At the start every byte but the first letter leaves the marker where it is: a model's
      // hundreds of thousands of bytes are passed over by a search for that letter.
      const void* next = std::memchr(data + at, m_pieces[0][0], size - at);
      if (!next) break;
      at = std::size_t(static_cast<const OdUInt8*>(next) - data);
    }
    if (feed(data[at++])) {
      taken = at;
      return true;
    }
  }
  taken = size;
  return false;
}

std::size_t OdSabEndMarker::fewestBytesToEnd() const {
  // The letters left of this piece, the length byte still to skip or the separator still to
  // come before the next, then a separator and the letters of each piece after it. A byte
  // that does not fit starts the marker over, which only takes more.
  std::size_t fewest = m_lengths[m_piece] - m_letter;
  if (m_state != State::kLetters) ++fewest;
  for (int piece = m_piece + 1; piece < 4; ++piece) fewest += 1 + m_lengths[piece];
  return fewest;
}
