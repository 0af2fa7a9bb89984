/*
 * Implements a UTF-16 string over a reference-counted buffer that several strings can share until
 * one of them is edited. Reading goes through the buffer's units and size, which may belong to a
 * lasting literal instead of the buffer's own text. An edit takes three steps: mutableText gives
 * this string a buffer of its own, the text is changed, and textEdited brings units and size back
 * in line with it. Each buffer also caches its conversions to 8-bit code pages, which are dropped
 * before the text changes. Comparisons without regard to case and the case edits rest on the
 * mapping functions near the top.
 */
#include "platform/kernel/OdString.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/kernel/OdAnsiString.h"
#include "platform/kernel/OdCaseTables.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdFormat.h"

// One cached conversion of the buffer's text to a code page. The entries form a linked list that
// starts at the buffer's narrow pointer, and callers of ansiString hold pointers into their bytes.
struct OdString::Data::Narrow {
  int codePage;
  std::string bytes;
  Narrow* next;
};

void OdString::Data::dropNarrow() noexcept {
  // The caller owns the buffer alone (a writer, or the last reference): nobody can push a narrow
  // form meanwhile, and a buffer without one (nearly every buffer) is left without a locked
  // exchange.
  if (!narrow.load(std::memory_order_acquire)) return;
  // The list is unhooked first and then freed node by node; the inner exchange moves n on to its
  // successor before the old node is deleted.
  Narrow* n = narrow.exchange(nullptr, std::memory_order_acq_rel);
  while (n) delete std::exchange(n, n->next);
}

namespace {

// Covers the blank and U+0009 to U+000D. Other Unicode spaces, such as the no-break space U+00A0,
// do not count, so the trims leave them in place.
bool isSpace(OdChar c) noexcept { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

int clampIndex(int index, int length) noexcept { return std::clamp(index, 0, length); }

// Binary search, so the table must be sorted by `from`. A unit without an entry maps to itself.
// One unit always gives one unit, which lets makeUpper and makeLower write in place.
char16_t lookup(const odcase::CaseMapEntry* table, std::size_t size, char16_t c) noexcept {
  const auto* end = table + size;
  const auto* it = std::lower_bound(table, end, c, [](const odcase::CaseMapEntry& e, char16_t v) { return e.from < v; });
  return (it != end && it->from == c) ? it->to : c;
}

}  // namespace

const OdString OdString::kEmpty;

// ---- case mapping -----------------------------------------------------------------------

OdChar odToUpper(OdChar ch) noexcept {
  if (ch < 0x80) return (ch >= u'a' && ch <= u'z') ? static_cast<OdChar>(ch - 32) : ch;
  return lookup(odcase::kUpperMap, odcase::kUpperMapSize, ch);
}

OdChar odToLower(OdChar ch) noexcept {
  if (ch < 0x80) return (ch >= u'A' && ch <= u'Z') ? static_cast<OdChar>(ch + 32) : ch;
  return lookup(odcase::kLowerMap, odcase::kLowerMapSize, ch);
}

// The form in which names are compared. ASCII letters fold to lower case, which also settles the
// order: '_' (0x5F) comes before both 'a' and 'A', since each counts as 0x61.
OdChar odFoldCase(OdChar ch) noexcept {
  if (ch < 0x80) return (ch >= u'A' && ch <= u'Z') ? static_cast<OdChar>(ch + 32) : ch;
  return lookup(odcase::kFoldMap, odcase::kFoldMapSize, ch);
}

namespace {

// odFoldCase with its ASCII part in line: the registry of classes and the drawings' tables
// look their names up through these comparisons, thousands of them before the first drawing.
inline OdChar foldCaseInLine(OdChar ch) noexcept {
  if (ch < 0x80) return (ch >= u'A' && ch <= u'Z') ? static_cast<OdChar>(ch + 32) : ch;
  return lookup(odcase::kFoldMap, odcase::kFoldMapSize, ch);
}

// Orders two texts by their folded units and answers -1, 0 or 1. For "AcDbLine" and "AcDbline" the
// first four units match as a block, the next block differs, and the loop by units then finds that
// 'L' and 'l' fold alike, so the answer is 0.
inline int compareFoldedCase(std::u16string_view a, std::u16string_view b) noexcept {
  const std::size_t n = std::min(a.size(), b.size());
  std::size_t i = 0;
  // Names of one family share long beginnings ("AcDbBlock..."): units that are the same pass
  // four at a time.
  for (; i + 4 <= n; i += 4) {
    std::uint64_t fromA = 0, fromB = 0;
    // Copied through memcpy because a view may start at an address that is not aligned for a
    // 64-bit read. The blocks are tested only for equality, so byte order does not matter.
    std::memcpy(&fromA, a.data() + i, sizeof fromA);
    std::memcpy(&fromB, b.data() + i, sizeof fromB);
    if (fromA != fromB) break;
  }
  for (; i < n; ++i) {
    // Equal units need no folding; only a differing pair pays for the lookup.
    if (a[i] == b[i]) continue;
    const OdChar fa = foldCaseInLine(a[i]);
    const OdChar fb = foldCaseInLine(b[i]);
    if (fa != fb) return fa < fb ? -1 : 1;
  }
  // One text is a prefix of the other here, apart from case, and the shorter comes first: "Layer"
  // before "LAYER1".
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

}  // namespace

int odStrICmp(std::u16string_view a, std::u16string_view b) noexcept {
  return compareFoldedCase(a, b);
}

// ---- life cycle -------------------------------------------------------------------------

void OdString::destroy(Data* d) noexcept { delete d; }

// Replaces the whole text. An empty text leaves no buffer at all, a buffer held by this string
// alone is reused, and a shared one is left to its other holders.
void OdString::assign(std::u16string&& text) {
  if (text.empty()) {
    releaseData(std::exchange(m_data, nullptr));
  } else if (m_data && m_data->refs.load(std::memory_order_acquire) == 1) {
    // The cached conversions describe the old text, so they go before it is replaced.
    m_data->dropNarrow();
    m_data->text = std::move(text);
    m_data->followText();
  } else {
    // The new buffer is made before the old one is let go, so a failed allocation leaves this
    // string with its buffer.
    Data* fresh = new Data(std::move(text));
    releaseData(std::exchange(m_data, fresh));
  }
}

// Prepares the text for editing and returns it. A buffer that is shared, or whose units belong to
// a literal, is copied first, so the edit does not show in other strings. Views taken from this
// string earlier may dangle afterwards, and the caller must finish with textEdited.
std::u16string& OdString::mutableText() {
  if (!m_data) {
    m_data = new Data(std::u16string());
  } else if (m_data->refs.load(std::memory_order_acquire) != 1 || !m_data->ownsUnits()) {
    Data* fresh = new Data(std::u16string(view()));
    releaseData(std::exchange(m_data, fresh));
  } else {
    m_data->dropNarrow();
  }
  return m_data->text;
}

// There must be a buffer, so this is called only after mutableText, which makes one when the
// string has none.
void OdString::textEdited() noexcept { m_data->followText(); }

// The units are not copied: the buffer refers to the caller's array, which must outlast every
// string that shares the buffer. The first edit copies them through mutableText.
OdString OdString::fromLiteral(const OdChar* lasting) {
  OdString made;
  if (lasting && *lasting)
    made.m_data =
        new Data(lasting, static_cast<std::uint32_t>(std::char_traits<OdChar>::length(lasting)));
  return made;
}

// The given length is used without looking for a terminator.
OdString OdString::fromLiteral(const OdChar* lasting, std::uint32_t length) {
  OdString made;
  if (lasting && length) made.m_data = new Data(lasting, length);
  return made;
}

// A new string holds no buffer yet: the text goes straight into a fresh one. The start makes some
// 2,000 names from literals this way.
OdString::OdString(const OdChar* text) {
  if (text && *text) m_data = new Data(std::u16string(text));
}

// Takes exactly `length` units, zeros included, so the array must hold that many. A null pointer
// or a length of 0 or less gives the empty string.
OdString::OdString(const OdChar* text, int length) {
  if (text && length > 0)
    m_data = new Data(std::u16string(text, static_cast<std::size_t>(length)));
}

OdString::OdString(const std::u16string& text) {
  if (!text.empty()) m_data = new Data(std::u16string(text));
}
OdString::OdString(std::u16string_view text) {
  if (!text.empty()) m_data = new Data(std::u16string(text));
}

OdString::OdString(OdChar ch, int repeat) {
  if (repeat > 0) assign(std::u16string(static_cast<std::size_t>(repeat), ch));
}

OdString::OdString(const char* utf8) {
  if (utf8 && *utf8) assign(odUtf8ToUtf16(utf8));
}

OdString::OdString(const std::string& utf8) { assign(odUtf8ToUtf16(utf8)); }

OdString OdString::fromUtf8(std::string_view utf8) {
  OdString s;
  s.assign(odUtf8ToUtf16(utf8));
  return s;
}

OdString::OdString(const char* bytes, OdCodePageId codePage) {
  if (bytes && *bytes) assign(odCodePageToUtf16(bytes, codePage));
}

OdString::OdString(const char* bytes, int length, OdCodePageId codePage) {
  if (bytes && length > 0) assign(odCodePageToUtf16(std::string_view(bytes, static_cast<std::size_t>(length)), codePage));
}

OdString::OdString(const OdAnsiString& text) { assign(odCodePageToUtf16(text.view(), text.effectiveCodepage())); }

// ---- reading ----------------------------------------------------------------------------

std::string OdString::toUtf8() const { return odUtf16ToUtf8(view()); }

// Returns the text in a code page, converting it once per buffer and page. The pointer belongs to
// the buffer's cache and lasts until the text is edited or the buffer is destroyed, so it must not
// be kept across an edit.
const char* OdString::ansiString(OdCodePageId codePage) const {
  if (!m_data) return "";
  for (Data::Narrow* n = m_data->narrow.load(std::memory_order_acquire); n; n = n->next) {
    if (n->codePage == codePage) return n->bytes.c_str();
  }
  auto* fresh = new Data::Narrow{codePage, odUtf16ToCodePage(view(), codePage), nullptr};
  Data::Narrow* head = m_data->narrow.load(std::memory_order_acquire);
  // Pushes the entry without a lock. When another thread got in first, the failed exchange loads
  // the new head into `head` and the entry is linked again. Two threads may both convert for the
  // same page; both entries then stay listed, so both returned pointers hold.
  do {
    fresh->next = head;
  } while (!m_data->narrow.compare_exchange_weak(head, fresh, std::memory_order_acq_rel, std::memory_order_acquire));
  return fresh->bytes.c_str();
}

OdChar OdString::getAt(int index) const {
  if (index < 0 || index >= getLength()) odThrowInvalidIndex();
  // Read from units, not from text, because a literal's buffer does not own its units.
  return m_data->units[static_cast<std::size_t>(index)];
}

void OdString::setAt(int index, OdChar ch) {
  if (index < 0 || index >= getLength()) odThrowInvalidIndex();
  mutableText()[static_cast<std::size_t>(index)] = ch;
  textEdited();
}

// Clears the string by giving up its buffer; other strings that share it keep their text.
OdString& OdString::empty() noexcept {
  releaseData(std::exchange(m_data, nullptr));
  return *this;
}

// Hands out the text for direct writing, widened with zero units to at least minLength. Those
// zeros count in the length until releaseBuffer: "abc" with getBuffer(10) is 10 units long, and
// releaseBuffer(-1) cuts it back to 3 if nothing was written.
OdChar* OdString::getBuffer(int minLength) {
  std::u16string& t = mutableText();
  if (minLength > 0 && t.size() < static_cast<std::size_t>(minLength)) t.resize(static_cast<std::size_t>(minLength));
  textEdited();
  return t.data();
}

// A negative length cuts at the first zero unit. Any other length can only shorten the text, since
// it is capped at the present size.
void OdString::releaseBuffer(int newLength) {
  if (!m_data) return;
  std::u16string& t = mutableText();
  std::size_t len = newLength < 0 ? std::u16string_view(t.c_str()).size()
                                  : std::min(t.size(), static_cast<std::size_t>(newLength));
  t.resize(len);
  textEdited();
  if (t.empty()) empty();
}

int OdString::compare(const OdString& other) const noexcept { return view().compare(other.view()); }

int OdString::compare(const OdChar* other) const noexcept {
  return view().compare(other ? std::u16string_view(other) : std::u16string_view());
}

int OdString::iCompare(const OdString& other) const noexcept {
  // Strings that share a buffer, or that both have none, are equal without reading a unit.
  if (m_data == other.m_data) return 0;
  const auto textOf = [](const Data* d) {
    return d ? std::u16string_view(d->units, d->size) : std::u16string_view();
  };
  return compareFoldedCase(textOf(m_data), textOf(other.m_data));
}

int OdString::iCompare(const OdChar* other) const noexcept {
  return odStrICmp(view(), other ? std::u16string_view(other) : std::u16string_view());
}

std::size_t OdString::hash() const noexcept { return std::hash<std::u16string_view>()(view()); }

bool OdString::isShared() const noexcept { return m_data && m_data->refs.load(std::memory_order_acquire) > 1; }

// ---- pieces -----------------------------------------------------------------------------

OdString OdString::mid(int first) const { return mid(first, getLength()); }

// Out-of-range arguments are clamped instead of raising: on "drawing", mid(5, 10) gives "ng". A
// negative start moves to 0 without shortening the count, so mid(-2, 3) gives "dra", unlike
// deleteChars.
OdString OdString::mid(int first, int count) const {
  const int len = getLength();
  first = clampIndex(first, len);
  count = std::clamp(count, 0, len - first);
  // The whole string is returned as itself, which spares building a new text.
  if (first == 0 && count == len) return *this;
  return OdString(view().substr(static_cast<std::size_t>(first), static_cast<std::size_t>(count)));
}

OdString OdString::left(int count) const { return mid(0, count); }

OdString OdString::right(int count) const {
  const int len = getLength();
  count = std::clamp(count, 0, len);
  return mid(len - count, count);
}

// The longest beginning made only of units from `set`; an empty set gives the empty string.
OdString OdString::spanIncluding(const OdString& set) const {
  const std::size_t pos = view().find_first_not_of(set.view());
  return pos == std::u16string_view::npos ? *this : left(static_cast<int>(pos));
}

// The beginning up to the first unit found in `set`; an empty set stops nothing and gives the
// whole string.
OdString OdString::spanExcluding(const OdString& set) const {
  const std::size_t pos = view().find_first_of(set.view());
  return pos == std::u16string_view::npos ? *this : left(static_cast<int>(pos));
}

int OdString::find(OdChar ch, int start) const noexcept {
  if (start < 0 || start >= getLength()) return -1;
  const std::size_t pos = view().find(ch, static_cast<std::size_t>(start));
  return pos == std::u16string_view::npos ? -1 : static_cast<int>(pos);
}

int OdString::find(const OdString& text, int start) const noexcept {
  // A start equal to the length is allowed here, unlike in the search for one unit, because an
  // empty text matches there: searching "abc" for "" from 3 gives 3.
  if (start < 0 || start > getLength()) return -1;
  const std::size_t pos = view().find(text.view(), static_cast<std::size_t>(start));
  return pos == std::u16string_view::npos ? -1 : static_cast<int>(pos);
}

int OdString::reverseFind(OdChar ch) const noexcept {
  const std::size_t pos = view().rfind(ch);
  return pos == std::u16string_view::npos ? -1 : static_cast<int>(pos);
}

int OdString::findOneOf(const OdString& set) const noexcept {
  if (set.isEmpty()) return -1;
  const std::size_t pos = view().find_first_of(set.view());
  return pos == std::u16string_view::npos ? -1 : static_cast<int>(pos);
}

// ---- edits ------------------------------------------------------------------------------

int OdString::replace(OdChar oldCh, OdChar newCh) {
  if (oldCh == newCh) return 0;
  // Counted before mutableText, so a string without the unit is not copied and keeps its cached
  // conversions.
  const int count = static_cast<int>(std::count(view().begin(), view().end(), oldCh));
  if (count) {
    std::u16string& t = mutableText();
    std::replace(t.begin(), t.end(), oldCh, newCh);
    textEdited();
  }
  return count;
}

// Replaces matches from left to right without overlap and does not search the inserted text again:
// in "aaa", replacing "aa" by "b" gives "ba" and a count of 1.
int OdString::replace(const OdString& oldText, const OdString& newText) {
  if (oldText.isEmpty() || isEmpty()) return 0;
  const std::u16string from(oldText.view());  // either may be this string
  const std::u16string to(newText.view());
  const std::u16string_view src = view();
  std::u16string result;
  int count = 0;
  std::size_t pos = 0;
  for (std::size_t hit; (hit = src.find(from, pos)) != std::u16string_view::npos; pos = hit + from.size()) {
    result.append(src.substr(pos, hit - pos));
    result.append(to);
    ++count;
  }
  if (count) {
    // The tail must be appended before assign, because src views the buffer that assign replaces.
    result.append(src.substr(pos));
    assign(std::move(result));
  }
  return count;
}

int OdString::remove(OdChar ch) {
  const int count = static_cast<int>(std::count(view().begin(), view().end(), ch));
  if (count) {
    std::u16string& t = mutableText();
    t.erase(std::remove(t.begin(), t.end(), ch), t.end());
    textEdited();
    // When nothing is left the buffer is given up too, as assign does for an empty text.
    if (t.empty()) empty();
  }
  return count;
}

// An index outside the string is clamped to the nearer end, and the answer is the new length.
int OdString::insert(int index, OdChar ch) {
  index = clampIndex(index, getLength());
  mutableText().insert(static_cast<std::size_t>(index), 1, ch);
  textEdited();
  return getLength();
}

int OdString::insert(int index, const OdString& text) {
  index = clampIndex(index, getLength());
  if (!text.isEmpty()) {
    const std::u16string piece(text.view());  // text may be this string
    mutableText().insert(static_cast<std::size_t>(index), piece);
    textEdited();
  }
  return getLength();
}

int OdString::deleteChars(int index, int count) {
  const int len = getLength();
  // On "drawing", deleteChars(-2, 5) becomes 3 units from 0 and leaves "wing".
  if (index < 0) {
    // The part before the start is not there to delete; computed wide so that no sum overflows.
    count = static_cast<int>(std::max<long long>(0, static_cast<long long>(count) + index));
    index = 0;
  }
  if (index < len && count > 0) {
    count = std::min(count, len - index);
    mutableText().erase(static_cast<std::size_t>(index), static_cast<std::size_t>(count));
    textEdited();
    if (getLength() == 0) empty();
  }
  return getLength();
}

namespace {
// Counts the units at the start that satisfy the predicate; the left trims pass this count to
// deleteChars.
template <class Pred>
std::size_t leadingCount(std::u16string_view v, Pred pred) {
  std::size_t i = 0;
  while (i < v.size() && pred(v[i])) ++i;
  return i;
}
// The same count taken from the end backwards, for the right trims.
template <class Pred>
std::size_t trailingCount(std::u16string_view v, Pred pred) {
  std::size_t i = 0;
  while (i < v.size() && pred(v[v.size() - 1 - i])) ++i;
  return i;
}
}  // namespace

OdString& OdString::trimLeft() {
  // The count is complete before deleteChars edits the text, so the view is not read after the
  // change. A count of 0 edits nothing and leaves a shared buffer shared.
  deleteChars(0, static_cast<int>(leadingCount(view(), isSpace)));
  return *this;
}

OdString& OdString::trimLeft(OdChar ch) {
  deleteChars(0, static_cast<int>(leadingCount(view(), [ch](OdChar c) { return c == ch; })));
  return *this;
}

OdString& OdString::trimLeft(const OdString& set) {
  const std::u16string s(set.view());
  deleteChars(0, static_cast<int>(leadingCount(view(), [&s](OdChar c) { return s.find(c) != std::u16string::npos; })));
  return *this;
}

OdString& OdString::trimRight() {
  const int n = static_cast<int>(trailingCount(view(), isSpace));
  // For a string of blanks alone n equals the length, so the deletion starts at 0 and empties the
  // string.
  deleteChars(getLength() - n, n);
  return *this;
}

OdString& OdString::trimRight(OdChar ch) {
  const int n = static_cast<int>(trailingCount(view(), [ch](OdChar c) { return c == ch; }));
  deleteChars(getLength() - n, n);
  return *this;
}

OdString& OdString::trimRight(const OdString& set) {
  const std::u16string s(set.view());
  const int n = static_cast<int>(trailingCount(view(), [&s](OdChar c) { return s.find(c) != std::u16string::npos; }));
  deleteChars(getLength() - n, n);
  return *this;
}

OdString& OdString::makeUpper() {
  const std::u16string_view v = view();
  // Looks for a unit that would change first, so text already in upper case costs no copy. The
  // view v must not be used after mutableText, which may replace the buffer.
  if (std::any_of(v.begin(), v.end(), [](OdChar c) { return odToUpper(c) != c; })) {
    for (OdChar& c : mutableText()) c = odToUpper(c);
    textEdited();
  }
  return *this;
}

OdString& OdString::makeLower() {
  const std::u16string_view v = view();
  if (std::any_of(v.begin(), v.end(), [](OdChar c) { return odToLower(c) != c; })) {
    for (OdChar& c : mutableText()) c = odToLower(c);
    textEdited();
  }
  return *this;
}

OdString& OdString::makeReverse() {
  if (getLength() > 1) {
    std::u16string& t = mutableText();
    std::reverse(t.begin(), t.end());
    textEdited();
  }
  return *this;
}

OdString& OdString::format(const OdChar* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  try {
    // Formatting may raise, so va_end is reached on both ways out.
    formatV(fmt, args);
  } catch (...) {
    va_end(args);
    throw;
  }
  va_end(args);
  return *this;
}

OdString& OdString::formatV(const OdChar* fmt, va_list args) {
  // The result is built completely before assign replaces the text, so the pattern and the
  // arguments may point into this string.
  assign(odformat::formatV(fmt ? std::u16string_view(fmt) : std::u16string_view(), args, CP_UTF8));
  return *this;
}

// ---- concatenation ----------------------------------------------------------------------

OdString& OdString::operator+=(const OdString& text) {
  if (text.isEmpty()) return *this;
  // Takes over the other string's value whole, with nothing to join.
  if (isEmpty()) return *this = text;
  if (&text == this) {
    // Appending a string to itself: the copy keeps the source apart from the text that is growing.
    const std::u16string copy(text.view());
    mutableText() += copy;
  } else {
    // When the other string shares this buffer, mutableText moves this one to a copy, and the view
    // stays good because `text` still holds the old buffer.
    mutableText() += text.view();
  }
  textEdited();
  return *this;
}

OdString& OdString::operator+=(const OdChar* text) {
  if (!text || !*text) return *this;
  const std::u16string copy(text);  // text may point into this string
  mutableText() += copy;
  textEdited();
  return *this;
}

OdString& OdString::operator+=(OdChar ch) {
  mutableText() += ch;
  textEdited();
  return *this;
}

OdString operator+(const OdString& a, const OdString& b) {
  std::u16string t;
  // Both sizes are reserved at once, so joining allocates no more than one block for the text,
  // which assign then moves into the result.
  t.reserve(a.view().size() + b.view().size());
  t.append(a.view()).append(b.view());
  OdString s;
  s.assign(std::move(t));
  return s;
}

// The forms below turn their plain argument into an OdString first, so a null pointer adds
// nothing.
OdString operator+(const OdString& a, const OdChar* b) { return a + OdString(b); }
OdString operator+(const OdChar* a, const OdString& b) { return OdString(a) + b; }
OdString operator+(const OdString& a, OdChar b) { return a + OdString(b, 1); }
OdString operator+(OdChar a, const OdString& b) { return OdString(a, 1) + b; }
