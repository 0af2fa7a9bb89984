// 8-bit text tagged with the code page it is written in (the byte strings of old drawing files,
// shape names, file names). Case operations and caseless comparison touch ASCII letters only,
// since the meaning of other bytes depends on the code page.
#pragma once

#include <compare>
#include <cstdarg>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/kernel/OdCodePage.h"
#include "platform/kernel/OdTypes.h"

class OdString;

class OdAnsiString {
 public:
  OdAnsiString() = default;
  OdAnsiString(const char* text);  // null gives the empty string
  OdAnsiString(const char* text, int length);
  OdAnsiString(const std::string& text) : m_text(text) {}
  OdAnsiString(std::string&& text) noexcept : m_text(std::move(text)) {}
  OdAnsiString(char ch, int repeat);
  // UTF-16 text encoded in a code page; characters it lacks become '?'.
  OdAnsiString(const OdString& text, OdCodePageId codePage);
  explicit OdAnsiString(const OdString& text) : OdAnsiString(text, kOdSystemCodePage) {}

  // The code page of the bytes; CP_UNDEFINED means the system code page.
  OdCodePageId codepage() const noexcept { return m_codePage; }
  void setCodepage(OdCodePageId codePage) noexcept { m_codePage = codePage; }
  // The code page actually used to read the bytes.
  OdCodePageId effectiveCodepage() const noexcept {
    return m_codePage == CP_UNDEFINED ? kOdSystemCodePage : m_codePage;
  }

  int getLength() const noexcept { return static_cast<int>(m_text.size()); }
  bool isEmpty() const noexcept { return m_text.empty(); }
  const char* c_str() const noexcept { return m_text.c_str(); }
  const std::string& str() const noexcept { return m_text; }
  std::string_view view() const noexcept { return m_text; }
  // Bounds-checked: an index outside [0, length) throws OdError_InvalidIndex.
  char getAt(int index) const;
  char operator[](int index) const { return getAt(index); }
  void setAt(int index, char ch);
  OdAnsiString& empty() noexcept {
    m_text.clear();
    return *this;
  }

  int compare(const OdAnsiString& other) const noexcept;
  int iCompare(const OdAnsiString& other) const noexcept;

  OdAnsiString mid(int first) const;
  OdAnsiString mid(int first, int count) const;
  OdAnsiString left(int count) const;
  OdAnsiString right(int count) const;

  int find(char ch, int start = 0) const noexcept;
  int find(const OdAnsiString& text, int start = 0) const noexcept;
  int reverseFind(char ch) const noexcept;
  int findOneOf(const OdAnsiString& set) const noexcept;

  int replace(char oldCh, char newCh);
  int replace(const OdAnsiString& oldText, const OdAnsiString& newText);
  int remove(char ch);
  int insert(int index, char ch);
  int insert(int index, const OdAnsiString& text);
  int deleteChars(int index, int count = 1);

  OdAnsiString& trimLeft();
  OdAnsiString& trimLeft(char ch);
  OdAnsiString& trimRight();
  OdAnsiString& trimRight(char ch);
  OdAnsiString& makeUpper();
  OdAnsiString& makeLower();

  // The conversions of OdString::format; %s takes const char* bytes copied as they are, %ls a
  // const OdChar* encoded in this string's code page.
  OdAnsiString& format(const char* fmt, ...);
  OdAnsiString& formatV(const char* fmt, va_list args);

  OdAnsiString& operator+=(const OdAnsiString& text) {
    m_text += text.m_text;
    return *this;
  }
  OdAnsiString& operator+=(const char* text) {
    if (text) m_text += text;
    return *this;
  }
  OdAnsiString& operator+=(char ch) {
    m_text += ch;
    return *this;
  }
  friend OdAnsiString operator+(OdAnsiString a, const OdAnsiString& b) { return a += b; }
  friend bool operator==(const OdAnsiString& a, const OdAnsiString& b) noexcept {
    return a.m_text == b.m_text;
  }
  friend std::strong_ordering operator<=>(const OdAnsiString& a, const OdAnsiString& b) noexcept {
    return a.m_text <=> b.m_text;
  }

 private:
  std::string m_text;
  OdCodePageId m_codePage = CP_UNDEFINED;
};

template <>
struct std::hash<OdAnsiString> {
  std::size_t operator()(const OdAnsiString& s) const noexcept {
    return std::hash<std::string_view>()(s.view());
  }
};
