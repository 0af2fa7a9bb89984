/*
 * Builds a message from pieces: each operator asks room for space and writes its units there, and
 * text makes the string from whichever buffer is in use.
 */
#include "platform/dxf/OdDxfMessageText.h"
#include <charconv>

// The units count as written at once, so the caller must fill them all, and before the next call,
// which may move the text.
char16_t* OdDxfMessageText::room(std::size_t units) {
  if (!m_onHeap && m_length + units <= m_inline.size()) {
    char16_t* at = m_inline.data() + m_length;
    m_length += units;
    return at;
  }
  // Taken once: with 150 units held and 20 more asked for, 170 passes 160, so the 150 are copied
  // and later pieces go to the heap.
  if (!m_onHeap) {
    m_heap.assign(m_inline.data(), m_length);
    m_onHeap = true;
  }
  m_heap.resize(m_length + units);
  char16_t* at = m_heap.data() + m_length;
  m_length += units;
  return at;
}

OdDxfMessageText& OdDxfMessageText::operator<<(std::string_view ascii) {
  char16_t* at = room(ascii.size());
  // Through unsigned char, or a byte above 0x7F could be sign-extended into a wrong unit.
  for (const char c : ascii) *at++ = char16_t(static_cast<unsigned char>(c));
  return *this;
}

OdDxfMessageText& OdDxfMessageText::operator<<(std::u16string_view text) {
  if (!text.empty()) text.copy(room(text.size()), text.size());
  return *this;
}

OdDxfMessageText& OdDxfMessageText::operator<<(OdUInt64 number) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof(digits), number).ptr;
  return *this << std::string_view(digits, std::size_t(end - digits));
}

OdDxfMessageText& OdDxfMessageText::operator<<(int number) {
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof(digits), number).ptr;
  return *this << std::string_view(digits, std::size_t(end - digits));
}

OdDxfMessageText& OdDxfMessageText::quoted(std::string_view value) {
  constexpr std::size_t kShown = 40;
  const std::string_view shown = value.substr(0, kShown);
  const std::string_view more = value.size() > kShown ? "..." : "";
  char16_t* at = room(shown.size() + more.size() + 2);
  *at++ = u'"';
  for (const char c : shown) *at++ = (c >= 0x20 && c < 0x7F) ? char16_t(c) : u'?';
  for (const char c : more) *at++ = char16_t(c);
  *at = u'"';
  return *this;
}

OdString OdDxfMessageText::text() const {
  return OdString(std::u16string_view(m_onHeap ? m_heap.data() : m_inline.data(), m_length));
}
