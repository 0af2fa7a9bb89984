// The kernel's text: UTF-16 code units (char16_t) in shared, copy-on-write storage.
// Copies share one buffer until one of them changes; the buffer also keeps, on request, the text
// converted to an 8-bit code page, so repeated narrow conversions of the same text cost nothing.
#pragma once

#include <atomic>
#include <compare>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include "platform/kernel/OdCodePage.h"
#include "platform/kernel/OdTypes.h"

class OdAnsiString;

class OdString {
 public:
  static const OdString kEmpty;

  OdString() noexcept = default;
  OdString(const OdString& other) noexcept : m_data(acquire(other.m_data)) {}
  OdString(OdString&& other) noexcept : m_data(other.m_data) { other.m_data = nullptr; }
  inline OdString& operator=(const OdString& other) noexcept;
  inline OdString& operator=(OdString&& other) noexcept;
  ~OdString() { releaseData(m_data); }

  // UTF-16 text; a null pointer gives the empty string.
  OdString(const OdChar* text);
  // A text of the program's own that lasts as long as the process (a literal, or an entry of a
  // constant table): the string stands on its units rather than copying them, until it is
  // changed. The start names some 2,500 classes and variables from such texts.
  static OdString fromLiteral(const OdChar* lasting);
  // The same, its length known (measured at compile time).
  static OdString fromLiteral(const OdChar* lasting, std::uint32_t length);
  OdString(const OdChar* text, int length);
  OdString(const std::u16string& text);
  explicit OdString(std::u16string_view text);
  OdString(OdChar ch, int repeat);
  // UTF-8 text (the application's encoding); malformed sequences become U+FFFD.
  OdString(const char* utf8);
  OdString(const std::string& utf8);
  static OdString fromUtf8(std::string_view utf8);
  // 8-bit text in a code page.
  OdString(const char* bytes, OdCodePageId codePage);
  OdString(const char* bytes, int length, OdCodePageId codePage);
  explicit OdString(const OdAnsiString& text);

  std::string toUtf8() const;
  // The text in an 8-bit code page, characters it lacks as '?'. The pointer stays valid until
  // this string changes or is destroyed.
  const char* ansiString(OdCodePageId codePage = kOdSystemCodePage) const;

  inline int getLength() const noexcept;
  int length() const noexcept { return getLength(); }
  bool isEmpty() const noexcept { return getLength() == 0; }
  // Always null-terminated; never null.
  inline const OdChar* c_str() const noexcept;
  inline std::u16string_view view() const noexcept;
  // Bounds-checked access: an index outside [0, length) throws OdError_InvalidIndex.
  OdChar getAt(int index) const;
  OdChar operator[](int index) const { return getAt(index); }
  void setAt(int index, OdChar ch);

  // Makes the string empty (the name is historical: isEmpty() is the test).
  OdString& empty() noexcept;
  OdString& clear() noexcept { return empty(); }

  // Direct writing: a unique buffer of at least minLength code units (plus the terminator);
  // releaseBuffer ends the text at newLength, or at the first zero unit when -1.
  OdChar* getBuffer(int minLength);
  void releaseBuffer(int newLength = -1);

  // Exact comparison by code unit; < 0, 0 or > 0.
  int compare(const OdString& other) const noexcept;
  int compare(const OdChar* other) const noexcept;
  // Caseless order by simple Unicode case folding, independent of any locale.
  int iCompare(const OdString& other) const noexcept;
  int iCompare(const OdChar* other) const noexcept;

  // Pieces. Counts and positions are clamped to the text, so they never fail.
  OdString mid(int first) const;
  OdString mid(int first, int count) const;
  OdString left(int count) const;
  OdString right(int count) const;
  OdString spanIncluding(const OdString& set) const;
  OdString spanExcluding(const OdString& set) const;

  // Searches answer the position or -1.
  int find(OdChar ch, int start = 0) const noexcept;
  int find(const OdString& text, int start = 0) const noexcept;
  int reverseFind(OdChar ch) const noexcept;
  int findOneOf(const OdString& set) const noexcept;

  // Edits answer the number of replacements, removals or the new length.
  int replace(OdChar oldCh, OdChar newCh);
  int replace(const OdString& oldText, const OdString& newText);
  int remove(OdChar ch);
  int insert(int index, OdChar ch);
  int insert(int index, const OdString& text);
  int deleteChars(int index, int count = 1);

  // Trimming without an argument removes white space (space, tab, CR, LF, VT, FF).
  OdString& trimLeft();
  OdString& trimLeft(OdChar ch);
  OdString& trimLeft(const OdString& set);
  OdString& trimRight();
  OdString& trimRight(OdChar ch);
  OdString& trimRight(const OdString& set);
  OdString& trim() { return trimRight().trimLeft(); }

  // Simple Unicode case mapping, locale-independent.
  OdString& makeUpper();
  OdString& makeLower();
  OdString& makeReverse();

  // printf-like formatting: %ls (const OdChar*), %s (const char*, UTF-8), %d %i %u %x %X %o
  // (with hh/h/l/ll/j/z/t/I64 sizes), %g %G %f %F %e %E, %c (an OdChar), %p and %%, with flags,
  // widths and precisions (also '*'). Numbers never depend on the C locale. The format is
  // parsed here, never handed to the C library, and %n is ignored.
  OdString& format(const OdChar* fmt, ...);
  OdString& formatV(const OdChar* fmt, va_list args);

  OdString& operator+=(const OdString& text);
  OdString& operator+=(const OdChar* text);
  OdString& operator+=(OdChar ch);
  friend OdString operator+(const OdString& a, const OdString& b);
  friend OdString operator+(const OdString& a, const OdChar* b);
  friend OdString operator+(const OdChar* a, const OdString& b);
  friend OdString operator+(const OdString& a, OdChar b);
  friend OdString operator+(OdChar a, const OdString& b);

  friend bool operator==(const OdString& a, const OdString& b) noexcept { return a.compare(b) == 0; }
  // Unit by unit, ending at the first that differs: the start tells names apart by comparing
  // each with long rows of literals, and most differ in their first unit.
  friend bool operator==(const OdString& a, const OdChar* b) noexcept {
    const std::u16string_view text = a.view();
    if (!b) return text.empty();
    for (const char16_t unit : text)
      if (*b == 0 || *b++ != unit) return false;
    return *b == 0;
  }
  friend std::strong_ordering operator<=>(const OdString& a, const OdString& b) noexcept {
    return a.compare(b) <=> 0;
  }
  friend std::strong_ordering operator<=>(const OdString& a, const OdChar* b) noexcept {
    return a.compare(b) <=> 0;
  }

  std::size_t hash() const noexcept;
  // True when this string's buffer is shared with another string (for tests and diagnostics).
  bool isShared() const noexcept;

 private:
  struct Data;
  static inline Data* acquire(Data* d) noexcept;
  static inline void releaseData(Data* d) noexcept;
  [[gnu::noinline]] static void destroy(Data* d) noexcept;
  std::u16string& mutableText();  // unique, unshared storage; drops the narrow forms
  void textEdited() noexcept;     // after each edit of mutableText(): the readers' units follow
  void assign(std::u16string&& text);

  Data* m_data = nullptr;  // null for the empty string
};

// The shared buffer, in the header so that the reads of a string's text and the copies of its
// reference cost no call: names are looked at and passed along for every record of a drawing.
// The readers see `units` and `size`: the buffer's own text, or a lasting text it stands on
// (fromLiteral), whose units are copied into `text` by the first edit.
// Narrow forms are added on request by readers on any thread, so they form a list that only
// grows (lock-free push at the head) and that dies with the buffer; a writer owns the buffer
// alone and may drop the list.
struct OdString::Data {
  struct Narrow;

  explicit Data(std::u16string&& t) : text(std::move(t)) { followText(); }
  Data(const OdChar* lasting, std::uint32_t length) : size(length), units(lasting) {}
  ~Data() { dropNarrow(); }
  Data(const Data&) = delete;
  Data& operator=(const Data&) = delete;

  void dropNarrow() noexcept;
  bool ownsUnits() const noexcept { return units == text.data(); }
  void followText() noexcept {
    units = text.c_str();
    size = static_cast<std::uint32_t>(text.size());
  }

  std::atomic<int> refs{1};
  std::uint32_t size = 0;     // beside the count, where a word was left unused
  const OdChar* units = u"";  // null-terminated
  std::u16string text;
  std::atomic<Narrow*> narrow{nullptr};
};

inline OdString::Data* OdString::acquire(Data* d) noexcept {
  if (d) d->refs.fetch_add(1, std::memory_order_relaxed);
  return d;
}

inline void OdString::releaseData(Data* d) noexcept {
  if (d && d->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) destroy(d);
}

inline OdString& OdString::operator=(const OdString& other) noexcept {
  if (m_data != other.m_data) {
    Data* old = m_data;
    m_data = acquire(other.m_data);
    releaseData(old);
  }
  return *this;
}

inline OdString& OdString::operator=(OdString&& other) noexcept {
  if (this != &other) {
    Data* old = m_data;
    m_data = other.m_data;
    other.m_data = nullptr;
    releaseData(old);
  }
  return *this;
}

inline int OdString::getLength() const noexcept {
  return m_data ? static_cast<int>(m_data->size) : 0;
}

inline const OdChar* OdString::c_str() const noexcept { return m_data ? m_data->units : u""; }

inline std::u16string_view OdString::view() const noexcept {
  return m_data ? std::u16string_view(m_data->units, m_data->size) : std::u16string_view();
}

// Orders strings caselessly; for maps and sorts that look names up without regard to case.
struct OdStringLessNoCase {
  bool operator()(const OdString& a, const OdString& b) const noexcept { return a.iCompare(b) < 0; }
};

template <>
struct std::hash<OdString> {
  std::size_t operator()(const OdString& s) const noexcept { return s.hash(); }
};

// Simple Unicode case folding and mapping of one UTF-16 code unit (the BMP; surrogates unchanged).
OdChar odToUpper(OdChar ch) noexcept;
OdChar odToLower(OdChar ch) noexcept;
OdChar odFoldCase(OdChar ch) noexcept;
// Caseless comparison of two UTF-16 texts, the order of OdString::iCompare.
int odStrICmp(std::u16string_view a, std::u16string_view b) noexcept;
