/*
 * Converts between numbers and text through from_chars and to_chars, which ignore the locale.
 * Reals in both character widths end up in parseDouble, which strips white space and sign, tries a
 * fast path for plain decimals and falls back to from_chars. Integers go through parseInteger,
 * which reads an unsigned magnitude and applies sign and range afterwards. The wide overloads
 * first narrow their text into a std::string and catch what that may throw, since they are
 * noexcept. No state is shared between calls.
 */
#include "platform/kernel/OdAscii.h"
#include "platform/kernel/OdNumberText.h"

#include <charconv>
#include <cstddef>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

// The part of a text that can belong to a number, narrowed to ASCII.
std::string asciiNumberPrefix(std::u16string_view text) {
  std::string out;
  std::size_t i = 0;
  // Each white space character becomes exactly one blank, so positions in the narrow copy equal
  // positions in the original. odStrToDouble returns its count, and odStrToD its end pointer, on
  // that basis.
  while (i < text.size() && OdAscii::isSpace(text[i])) {
    out += ' ';
    ++i;
  }
  for (; i < text.size() && text[i] > u' ' && text[i] < 0x7F; ++i) out += static_cast<char>(text[i]);
  return out;
}

// Plain decimals ("12.5", "-0.000001", "1000"), what drawing files are made of, without the
// general conversion: at most 15 digits make a mantissa below 2^53 and at most 15 fraction digits
// a power of ten, both exact doubles, so one division gives the correctly rounded value, the same
// as the general conversion. Answers the characters used, 0 when the text needs the general
// conversion (an exponent, more digits, inf/nan, no digit at all).
std::size_t parsePlainDecimal(const char* p, const char* last, double& magnitude) noexcept {
  // Indexed by the number of fraction digits; the 15-digit limit tested before the division keeps
  // that index inside the table.
  static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  constexpr std::ptrdiff_t kMaxDigits = 15;
  // A character below '0' turns into a huge unsigned value, so one comparison covers both ends of
  // the range.
  const auto isDigit = [](char c) { return unsigned(c - '0') < 10u; };
  const char* q = p;
  std::uint64_t mantissa = 0;  // wraps past 19 digits, but such texts are refused below
  for (; q != last && isDigit(*q); ++q) mantissa = mantissa * 10 + std::uint64_t(*q - '0');
  std::ptrdiff_t digits = q - p;
  std::ptrdiff_t fractionDigits = 0;
  if (q != last && *q == '.') {
    const char* fraction = ++q;
    for (; q != last && isDigit(*q); ++q) mantissa = mantissa * 10 + std::uint64_t(*q - '0');
    fractionDigits = q - fraction;
    digits += fractionDigits;
  }
  // Leading zeros count as digits too. "1e5" is refused here although "1" was read, because the
  // exponent would otherwise be left behind as unused text.
  if (digits == 0 || digits > kMaxDigits || (q != last && (*q == 'e' || *q == 'E'))) return 0;
  // "12.5" arrives as mantissa 125 with one fraction digit: 125 / 10. magnitude is written on
  // success only.
  magnitude = double(mantissa) / kPowersOfTen[fractionDigits];
  return std::size_t(q - p);
}

std::size_t parseDouble(const char* first, const char* last, double& value) noexcept {
  // Set first, so that each return of 0 below leaves 0.0 in value.
  value = 0.0;
  const char* p = first;
  while (p != last && OdAscii::isSpace(static_cast<unsigned char>(*p))) ++p;
  // The sign is kept apart because from_chars accepts no '+'. Applying it at the end also turns
  // "-0" into negative zero.
  bool negative = false;
  if (p != last && (*p == '+' || *p == '-')) {
    negative = *p == '-';
    ++p;
  }
  // from_chars takes no sign of its own here; a second sign is not a number.
  if (p == last || *p == '+' || *p == '-') return 0;
  double magnitude = 0.0;
  if (const std::size_t used = parsePlainDecimal(p, last, magnitude)) {
    value = negative ? -magnitude : magnitude;
    // `used` counts from behind the white space and the sign, so these are added back: "  -12.5"
    // gives 3 + 4 = 7.
    return static_cast<std::size_t>(p - first) + used;
  }
  const auto res = std::from_chars(p, last, magnitude, std::chars_format::general);
  if (res.ptr == p) return 0;
  // from_chars stores no value in this case, so magnitude has to be set here. res.ptr still stands
  // behind the whole number, and the count returned covers it.
  if (res.ec == std::errc::result_out_of_range) {
    // As strtod: overflow gives infinity, underflow zero.
    const std::string_view matched(p, static_cast<std::size_t>(res.ptr - p));
    const std::size_t e = matched.find_first_of("eE");
    const bool underflow = e != std::string_view::npos && e + 1 < matched.size() && matched[e + 1] == '-';
    magnitude = underflow ? 0.0 : std::numeric_limits<double>::infinity();
  }
  value = negative ? -magnitude : magnitude;
  return static_cast<std::size_t>(res.ptr - first);
}

bool onlySpaceAfter(std::string_view text, std::size_t used) noexcept {
  for (std::size_t i = used; i < text.size(); ++i) {
    if (!OdAscii::isSpace(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

std::string_view trimmed(std::string_view text) noexcept {
  while (!text.empty() && OdAscii::isSpace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && OdAscii::isSpace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

// Writes value only on success. The whole trimmed text must be used up, so "12a" fails, and so
// does "0x10" in base 10.
template <class Int>
bool parseInteger(std::string_view text, Int& value, int base) noexcept {
  text = trimmed(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // A lone "0x" is too short to lose its prefix and then fails at the 'x'. The sign test on the
  // next line comes after this step, so it refuses "0x-5" as well as "+-5".
  if (base == 16 && text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text.remove_prefix(2);
  if (text.empty() || text.front() == '+' || text.front() == '-') return false;
  OdUInt64 magnitude = 0;
  const auto res = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
  if (res.ec != std::errc() || res.ptr != text.data() + text.size()) return false;
  if constexpr (std::is_signed_v<Int>) {
    // The negative side reaches one further: 9223372036854775808 is accepted with a minus sign and
    // refused without.
    const OdUInt64 limit = negative ? OdUInt64(std::numeric_limits<Int>::max()) + 1 : OdUInt64(std::numeric_limits<Int>::max());
    if (magnitude > limit) return false;
    // Negating while still unsigned avoids signed overflow for the lowest value, whose magnitude
    // does not fit in Int.
    value = negative ? static_cast<Int>(0 - magnitude) : static_cast<Int>(magnitude);
  } else {
    // "-0" is a valid unsigned zero, "-1" is not.
    if (negative && magnitude != 0) return false;
    value = magnitude;
  }
  return true;
}

}  // namespace

std::size_t odStrToDouble(std::string_view text, double& value) noexcept {
  return parseDouble(text.data(), text.data() + text.size(), value);
}

std::size_t odStrToDouble(std::u16string_view text, double& value) noexcept {
  // The narrow copy may fail to allocate, and an exception leaving a noexcept function would end
  // the program. Such a failure reads like a text without a number.
  try {
    const std::string narrow = asciiNumberPrefix(text);
    return parseDouble(narrow.data(), narrow.data() + narrow.size(), value);
  } catch (...) {
    value = 0.0;
    return 0;
  }
}

bool odParseDouble(std::string_view text, double& value) noexcept {
  // Parsed into a local, so the caller's value stays untouched for a text such as "12.5mm".
  double v = 0.0;
  const std::size_t used = odStrToDouble(text, v);
  if (used == 0 || !onlySpaceAfter(text, used)) return false;
  value = v;
  return true;
}

bool odParseDouble(std::u16string_view text, double& value) noexcept {
  try {
    for (const char16_t c : text) {
      // Must precede the narrowing, which keeps only the low byte: U+0131 would turn into the
      // digit '1'.
      if (c >= 0x7F) return false;
    }
    const std::string narrow(text.begin(), text.end());
    return odParseDouble(std::string_view(narrow), value);
  } catch (...) {
    return false;
  }
}

bool odParseInt(std::string_view text, OdInt64& value, int base) noexcept { return parseInteger(text, value, base); }

bool odParseInt(std::u16string_view text, OdInt64& value, int base) noexcept {
  try {
    // Same check before narrowing as in the wide odParseDouble.
    for (const char16_t c : text) {
      if (c >= 0x7F) return false;
    }
    const std::string narrow(text.begin(), text.end());
    return parseInteger(std::string_view(narrow), value, base);
  } catch (...) {
    return false;
  }
}

bool odParseUInt(std::string_view text, OdUInt64& value, int base) noexcept { return parseInteger(text, value, base); }

// A null text gives 0.0 and a null end. The const_cast only matches the signature of strtod;
// nothing is written through the pointer.
double odStrToD(const char* text, char** end) noexcept {
  double value = 0.0;
  const std::size_t used = text ? parseDouble(text, text + std::strlen(text), value) : 0;
  if (end) *end = const_cast<char*>(text) + used;
  return value;
}

double odStrToD(const OdChar* text, const OdChar** end) noexcept {
  double value = 0.0;
  std::size_t used = 0;
  if (text) used = odStrToDouble(std::u16string_view(text), value);
  if (end) *end = text + used;
  return value;
}

std::string odDoubleToText(double value, char style, int precision) {
  // Setting bit 0x20 turns an upper-case letter into its lower-case one; the comparison with style
  // further down then tells whether upper case was asked for.
  const char lower = static_cast<char>(style | 0x20);
  std::string out;
  if (std::isnan(value) || std::isinf(value)) {
    out = std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf");
  } else {
    precision = precision < 0 ? 6 : std::min(precision, 400);
    // Large enough for the longest fixed form: a sign, 309 integer digits, the point and 400
    // decimals make 711 characters. Raising the precision cap means enlarging this too.
    char buf[800];
    std::to_chars_result res{};
    if (lower == 'f') res = std::to_chars(buf, buf + sizeof(buf), value, std::chars_format::fixed, precision);
    else if (lower == 'e') res = std::to_chars(buf, buf + sizeof(buf), value, std::chars_format::scientific, precision);
    else res = std::to_chars(buf, buf + sizeof(buf), value, std::chars_format::general, precision == 0 ? 1 : precision);
    out.assign(buf, res.ec == std::errc() ? res.ptr : buf);
  }
  // Affects the exponent letter as well as the words: 'E' gives "1.5E+10", and infinity reads
  // "INF".
  if (style != lower) {
    for (char& c : out) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  }
  return out;
}

std::string odDoubleToShortestText(double value) {
  char buf[64];
  // Without a format or precision, to_chars picks the shortest form that reads back exactly: 0.1
  // gives "0.1". At most 24 characters are needed for a finite value.
  const auto res = std::to_chars(buf, buf + sizeof(buf), value);
  return std::string(buf, res.ec == std::errc() ? res.ptr : buf);
}

OdString odDoubleToString(double value, char style, int precision) {
  return OdString::fromUtf8(odDoubleToText(value, style, precision));
}
