/*
 * Holds text as bytes together with the code page they are in. Lengths and positions count bytes,
 * so a character of several bytes can be cut by the slicing and editing methods. Joining or
 * comparing two strings works on the bytes as they stand, with no conversion between code pages;
 * only construction from UTF-16 and formatting convert. Searches answer -1 when nothing is found,
 * and positions outside the string throw in getAt and setAt but are clamped or tolerated
 * elsewhere.
 */
#include "platform/kernel/OdAnsiString.h"
#include "platform/kernel/OdAscii.h"

#include <algorithm>
#include <cstring>

#include "platform/kernel/OdError.h"
#include "platform/kernel/OdFormat.h"
#include "platform/kernel/OdString.h"

OdAnsiString::OdAnsiString(const char* text) {
  if (text) m_text = text;
}

// A null pointer or a length of zero or less gives an empty string; zero bytes within the length
// are kept.
OdAnsiString::OdAnsiString(const char* text, int length) {
  if (text && length > 0) m_text.assign(text, static_cast<std::size_t>(length));
}

OdAnsiString::OdAnsiString(char ch, int repeat) {
  if (repeat > 0) m_text.assign(static_cast<std::size_t>(repeat), ch);
}

// An undefined code page converts by the system's, yet m_codePage stays undefined as given.
OdAnsiString::OdAnsiString(const OdString& text, OdCodePageId codePage)
    : m_text(odUtf16ToCodePage(text.view(), codePage == CP_UNDEFINED ? kOdSystemCodePage : codePage)),
      m_codePage(codePage) {}

char OdAnsiString::getAt(int index) const {
  if (index < 0 || index >= getLength()) odThrowInvalidIndex();
  return m_text[static_cast<std::size_t>(index)];
}

void OdAnsiString::setAt(int index, char ch) {
  if (index < 0 || index >= getLength()) odThrowInvalidIndex();
  m_text[static_cast<std::size_t>(index)] = ch;
}

int OdAnsiString::compare(const OdAnsiString& other) const noexcept { return view().compare(other.view()); }

int OdAnsiString::iCompare(const OdAnsiString& other) const noexcept {
  const std::size_t n = std::min(m_text.size(), other.m_text.size());
  for (std::size_t i = 0; i < n; ++i) {
    // Compared as unsigned, so bytes from 0x80 up sort after ASCII even where char is signed.
    const auto a = static_cast<unsigned char>(OdAscii::lower(m_text[i]));
    const auto b = static_cast<unsigned char>(OdAscii::lower(other.m_text[i]));
    if (a != b) return a < b ? -1 : 1;
  }
  // One text is the start of the other here, and the shorter sorts first.
  if (m_text.size() == other.m_text.size()) return 0;
  return m_text.size() < other.m_text.size() ? -1 : 1;
}

OdAnsiString OdAnsiString::mid(int first) const { return mid(first, getLength()); }

OdAnsiString OdAnsiString::mid(int first, int count) const {
  const int len = getLength();
  // A negative start moves to 0 without shortening the count: of "abcdef", mid(-2, 3) is "abc" and
  // mid(4, 10) is "ef".
  first = std::clamp(first, 0, len);
  count = std::clamp(count, 0, len - first);
  OdAnsiString s(m_text.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(count)));
  s.m_codePage = m_codePage;
  return s;
}

OdAnsiString OdAnsiString::left(int count) const { return mid(0, count); }

OdAnsiString OdAnsiString::right(int count) const {
  // Clamped before the subtraction, so the start passed to mid lies within the string.
  count = std::clamp(count, 0, getLength());
  return mid(getLength() - count, count);
}

int OdAnsiString::find(char ch, int start) const noexcept {
  if (start < 0 || start >= getLength()) return -1;
  const std::size_t pos = m_text.find(ch, static_cast<std::size_t>(start));
  return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int OdAnsiString::find(const OdAnsiString& text, int start) const noexcept {
  // Unlike the search for a single char, a start equal to the length is allowed, and an empty text
  // is found there.
  if (start < 0 || start > getLength()) return -1;
  const std::size_t pos = m_text.find(text.m_text, static_cast<std::size_t>(start));
  return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int OdAnsiString::reverseFind(char ch) const noexcept {
  const std::size_t pos = m_text.rfind(ch);
  return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int OdAnsiString::findOneOf(const OdAnsiString& set) const noexcept {
  if (set.isEmpty()) return -1;
  const std::size_t pos = m_text.find_first_of(set.m_text);
  return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int OdAnsiString::replace(char oldCh, char newCh) {
  // Answers 0 even when the character occurs, as nothing would change.
  if (oldCh == newCh) return 0;
  int count = 0;
  for (char& c : m_text) {
    if (c == oldCh) {
      c = newCh;
      ++count;
    }
  }
  return count;
}

int OdAnsiString::replace(const OdAnsiString& oldText, const OdAnsiString& newText) {
  // An empty text would match at pos without moving it on, and the loop below would never end.
  if (oldText.isEmpty()) return 0;
  const std::string from = oldText.m_text;  // either may be this string
  const std::string to = newText.m_text;
  std::string result;
  int count = 0;
  std::size_t pos = 0;
  // Matches do not overlap and inserted text is not searched again: replacing "aa" by "b" in "aaa"
  // gives "ba" and a count of 1.
  for (std::size_t hit; (hit = m_text.find(from, pos)) != std::string::npos; pos = hit + from.size()) {
    result.append(m_text, pos, hit - pos);
    result.append(to);
    ++count;
  }
  if (count) {
    result.append(m_text, pos);
    m_text = std::move(result);
  }
  return count;
}

int OdAnsiString::remove(char ch) {
  const auto it = std::remove(m_text.begin(), m_text.end(), ch);
  // Counted before the erase, which invalidates the iterator.
  const int count = static_cast<int>(m_text.end() - it);
  m_text.erase(it, m_text.end());
  return count;
}

int OdAnsiString::insert(int index, char ch) {
  m_text.insert(static_cast<std::size_t>(std::clamp(index, 0, getLength())), 1, ch);
  return getLength();
}

int OdAnsiString::insert(int index, const OdAnsiString& text) {
  // Copied first, because text may be this string.
  const std::string piece = text.m_text;
  m_text.insert(static_cast<std::size_t>(std::clamp(index, 0, getLength())), piece);
  return getLength();
}

// Answers the new length. With index -2 and count 5, two of the five fall before the start, so the
// first three bytes go.
int OdAnsiString::deleteChars(int index, int count) {
  if (index < 0) {
    // The part before the start is not there to delete; computed wide so that no sum overflows.
    count = static_cast<int>(std::max<long long>(0, static_cast<long long>(count) + index));
    index = 0;
  }
  if (index < getLength() && count > 0) {
    // The count is held to what remains after index, so a huge count deletes to the end.
    m_text.erase(static_cast<std::size_t>(index), static_cast<std::size_t>(std::min(count, getLength() - index)));
  }
  return getLength();
}

OdAnsiString& OdAnsiString::trimLeft() {
  m_text.erase(0, static_cast<std::size_t>(std::find_if_not(m_text.begin(), m_text.end(), OdAscii::isSpace) - m_text.begin()));
  return *this;
}

OdAnsiString& OdAnsiString::trimLeft(char ch) {
  // When every byte is ch the search gives npos, which the minimum turns into the length, emptying
  // the string.
  m_text.erase(0, std::min(m_text.find_first_not_of(ch), m_text.size()));
  return *this;
}

OdAnsiString& OdAnsiString::trimRight() {
  while (!m_text.empty() && OdAscii::isSpace(m_text.back())) m_text.pop_back();
  return *this;
}

OdAnsiString& OdAnsiString::trimRight(char ch) {
  while (!m_text.empty() && m_text.back() == ch) m_text.pop_back();
  return *this;
}

OdAnsiString& OdAnsiString::makeUpper() {
  std::transform(m_text.begin(), m_text.end(), m_text.begin(), OdAscii::upper);
  return *this;
}

OdAnsiString& OdAnsiString::makeLower() {
  std::transform(m_text.begin(), m_text.end(), m_text.begin(), OdAscii::lower);
  return *this;
}

OdAnsiString& OdAnsiString::format(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  try {
    formatV(fmt, args);
  } catch (...) {
    // va_end must follow va_start on the throwing path too.
    va_end(args);
    throw;
  }
  va_end(args);
  return *this;
}

// Formats in UTF-16 and converts back, using one code page for the format, the arguments and the
// result. A null format counts as empty.
OdAnsiString& OdAnsiString::formatV(const char* fmt, va_list args) {
  const OdCodePageId page = effectiveCodepage();
  const std::u16string wideFormat = odCodePageToUtf16(fmt ? std::string_view(fmt) : std::string_view(), page);
  // Assigned only once the result is complete, so arguments may point into this string's own text,
  // and an exception while formatting leaves the old text in place.
  m_text = odUtf16ToCodePage(odformat::formatV(wideFormat, args, page), page);
  return *this;
}
