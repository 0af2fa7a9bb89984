// The texts of the reader's messages, joined from their pieces in a buffer of their own and made
// into a string at once. A recovering read of a garbled file makes one for each of up to a
// thousand bad lines, and joined piece by piece into the string each took an allocation or two
// per piece and per growth.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include "platform/kernel/OdString.h"
#include "platform/kernel/OdTypes.h"

class OdDxfMessageText {
 public:
  // ASCII (each byte becomes one unit).
  OdDxfMessageText& operator<<(std::string_view ascii);
  OdDxfMessageText& operator<<(std::u16string_view text);
  OdDxfMessageText& operator<<(const OdString& text) { return *this << text.view(); }
  OdDxfMessageText& operator<<(OdUInt64 number);
  OdDxfMessageText& operator<<(int number);
  // Up to 40 bytes of a value in quotes, bytes outside printable ASCII as "?", "..." after a
  // longer one.
  OdDxfMessageText& quoted(std::string_view value);

  OdString text() const;

 private:
  char16_t* room(std::size_t units);

  // Most messages fit here; a longer one moves to the heap.
  std::array<char16_t, 160> m_inline;
  std::u16string m_heap;
  std::size_t m_length = 0;
  bool m_onHeap = false;
};
