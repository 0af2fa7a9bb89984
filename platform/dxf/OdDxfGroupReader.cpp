#include "platform/dxf/OdDxfGroupReader.h"
#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <variant>
#if defined(__SSE2__)
#include <emmintrin.h>
#include <immintrin.h>
#endif
#include "platform/dxf/OdDxfMessageText.h"
#include "platform/dxf/OdDxfReadError.h"
#include "platform/dxf/OdDxfText.h"
#include "platform/dxf/OdDxfVersion.h"
#include "platform/kernel/OdNumberText.h"

namespace {

constexpr unsigned char kUtf8Bom[] = {0xEF, 0xBB, 0xBF};

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

// A DOS end-of-file mark (^Z) ends old files after their last group.
bool isEmptyLine(std::string_view s) {
  const std::string_view t = trimmed(s);
  return t.empty() || t == "\x1a";
}

// A group code: optional sign and at most six digits; anything else is no code.
bool parseCode(std::string_view text, int& code) {
  text = trimmed(text);
  bool negative = false;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (text.empty() || text.size() > 6) return false;
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  code = negative ? -value : value;
  return true;
}

// The integer ranges the codes allow; unsigned writers put 16- and 32-bit values above the
// signed maximum.
bool inRange(OdDxfValueType type, OdInt64 v) {
  switch (type) {
    case OdDxfValueType::kInt16:
      return v >= -32768 && v <= 65535;
    case OdDxfValueType::kInt32:
      return v >= std::numeric_limits<OdInt32>::min() && v <= 0xFFFFFFFFLL;
    default:
      return true;
  }
}

OdString codeText(int code) { return OdString(std::to_string(code)); }

// The value of each byte as a hexadecimal digit; 16 for bytes that are none.
constexpr std::array<std::uint8_t, 256> kHexDigitValue = [] {
  std::array<std::uint8_t, 256> table{};
  for (std::uint8_t& value : table) value = 16;
  for (int c = '0'; c <= '9'; ++c) table[std::size_t(c)] = std::uint8_t(c - '0');
  for (int c = 'A'; c <= 'F'; ++c) table[std::size_t(c)] = std::uint8_t(c - 'A' + 10);
  for (int c = 'a'; c <= 'f'; ++c) table[std::size_t(c)] = std::uint8_t(c - 'a' + 10);
  return table;
}();

#if defined(__SSE2__)
// Binary chunks (proxy graphics and the like) come as long lines of hexadecimal pairs. The value
// of each of sixteen digits, and whether all sixteen are digits.
[[gnu::always_inline]] inline bool sixteenHexDigitValues(const char* text, __m128i& values) {
  const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
  const __m128i decimal = _mm_sub_epi8(c, _mm_set1_epi8('0'));
  const __m128i isDecimal = _mm_cmpeq_epi8(_mm_min_epu8(decimal, _mm_set1_epi8(9)), decimal);
  // Setting bit 5 makes "A"-"F" "a"-"f" and no other byte one of those.
  const __m128i letter = _mm_sub_epi8(_mm_or_si128(c, _mm_set1_epi8(0x20)), _mm_set1_epi8('a'));
  const __m128i isLetter = _mm_cmpeq_epi8(_mm_min_epu8(letter, _mm_set1_epi8(5)), letter);
  values = _mm_or_si128(_mm_and_si128(isDecimal, decimal),
                        _mm_and_si128(isLetter, _mm_add_epi8(letter, _mm_set1_epi8(10))));
  return _mm_movemask_epi8(_mm_or_si128(isDecimal, isLetter)) == 0xFFFF;
}

// The pairs of sixteen digit values, each 16-bit lane holding one, its first digit in the low
// byte: the byte of each pair in the lane's low byte.
[[gnu::always_inline]] inline __m128i pairedDigits(__m128i values) {
  return _mm_or_si128(_mm_slli_epi16(_mm_and_si128(values, _mm_set1_epi16(0x00FF)), 4),
                      _mm_srli_epi16(values, 8));
}

// Sixteen digits make eight bytes. False, with nothing written, when one is not a digit.
[[gnu::always_inline]] inline bool pairSixteenHexDigits(const char* text, OdUInt8* out) {
  __m128i values;
  if (!sixteenHexDigitValues(text, values)) return false;
  const __m128i pairs = pairedDigits(values);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(pairs, pairs));
  return true;
}

// Thirty-two digits make sixteen bytes, stored at once. False, with nothing written, when one is
// not a digit.
[[gnu::always_inline]] inline bool pairThirtyTwoHexDigits(const char* text, OdUInt8* out) {
  __m128i first, second;
  const bool digits = sixteenHexDigitValues(text, first);
  if (!(sixteenHexDigitValues(text + 16, second) && digits)) return false;
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                   _mm_packus_epi16(pairedDigits(first), pairedDigits(second)));
  return true;
}

// With AVX2 a long chunk goes 64 digits a step: a drawing with an OLE frame's picture or
// round-trip records is mostly hexadecimal.
__attribute__((target("avx2"))) inline bool thirtyTwoHexDigitValues(const char* text,
                                                                    __m256i& values) {
  const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text));
  const __m256i decimal = _mm256_sub_epi8(c, _mm256_set1_epi8('0'));
  const __m256i isDecimal =
      _mm256_cmpeq_epi8(_mm256_min_epu8(decimal, _mm256_set1_epi8(9)), decimal);
  const __m256i letter =
      _mm256_sub_epi8(_mm256_or_si256(c, _mm256_set1_epi8(0x20)), _mm256_set1_epi8('a'));
  const __m256i isLetter = _mm256_cmpeq_epi8(_mm256_min_epu8(letter, _mm256_set1_epi8(5)), letter);
  values =
      _mm256_or_si256(_mm256_and_si256(isDecimal, decimal),
                      _mm256_and_si256(isLetter, _mm256_add_epi8(letter, _mm256_set1_epi8(10))));
  return _mm256_movemask_epi8(_mm256_or_si256(isDecimal, isLetter)) == -1;
}

__attribute__((target("avx2"))) inline __m256i pairedDigitsOf32(__m256i values) {
  return _mm256_or_si256(_mm256_slli_epi16(_mm256_and_si256(values, _mm256_set1_epi16(0x00FF)), 4),
                         _mm256_srli_epi16(values, 8));
}

// The digits [0, size) in steps of 64 into `out`: how many were read, fewer than 64 left; 0
// when one is not a digit.
__attribute__((target("avx2"))) std::size_t pairHexDigitsBy64(const char* text, std::size_t size,
                                                              OdUInt8* out) {
  std::size_t i = 0;
  for (; size - i >= 64; i += 64) {
    __m256i first, second;
    const bool digits = thirtyTwoHexDigitValues(text + i, first);
    if (!(thirtyTwoHexDigitValues(text + i + 32, second) && digits)) return 0;
    // The packing keeps each 128-bit half apart: the quarters are put back in order.
    const __m256i packed = _mm256_packus_epi16(pairedDigitsOf32(first), pairedDigitsOf32(second));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i / 2),
                        _mm256_permute4x64_epi64(packed, 0xD8));
  }
  return i;
}

bool hexByAvx2() {
  static const bool available = __builtin_cpu_supports("avx2");
  return available;
}
#endif

bool parseHex(std::string_view text, std::vector<OdUInt8>& out) {
  const std::size_t size = text.size();
  if (size % 2) return false;
  out.resize(size / 2);
  const char* const digits = text.data();
  OdUInt8* const bytes = out.data();
#if defined(__SSE2__)
  if (size >= 16) {
    std::size_t i = 0;
    if (size >= 64 && hexByAvx2()) {
      i = pairHexDigitsBy64(digits, size, bytes);
      if (i == 0) return false;
    }
    for (; size - i >= 32; i += 32)
      if (!pairThirtyTwoHexDigits(digits + i, bytes + i / 2)) return false;
    if (size - i >= 16) {
      if (!pairSixteenHexDigits(digits + i, bytes + i / 2)) return false;
      i += 16;
    }
    // Fewer than sixteen digits left: the sixteen that end the text are read, the pairs before
    // them a second time, into the same bytes (the count is even, so they start on a pair).
    return i == size || pairSixteenHexDigits(digits + size - 16, bytes + (size - 16) / 2);
  }
#endif
  for (std::size_t i = 0; i < size; i += 2) {
    const unsigned high = kHexDigitValue[static_cast<unsigned char>(digits[i])];
    const unsigned low = kHexDigitValue[static_cast<unsigned char>(digits[i + 1])];
    if ((high | low) > 15) return false;
    bytes[i / 2] = OdUInt8(high << 4 | low);
  }
  return true;
}

bool parseHandle(std::string_view text, OdDbHandle& handle) {
  text = trimmed(text);
  if (text.empty()) {  // R12 files may write an empty handle for "none"
    handle = OdDbHandle();
    return true;
  }
  if (text.size() > 16) return false;
  // Every record names its handle and owner: hexadecimal digits are read here directly (at most
  // 16 fit the value), anything else by the general rule.
  OdUInt64 v = 0;
  for (const char c : text) {
    unsigned digit;
    if (c >= '0' && c <= '9')
      digit = unsigned(c - '0');
    else if (c >= 'A' && c <= 'F')
      digit = unsigned(c - 'A' + 10);
    else if (c >= 'a' && c <= 'f')
      digit = unsigned(c - 'a' + 10);
    else {
      v = 0;
      if (!odParseUInt(text, v, 16)) return false;
      break;
    }
    v = (v << 4) | digit;
  }
  handle = OdDbHandle(v);
  return true;
}

// The leading decimal digits of the eight bytes at `p`, at most eight: how many, and their value
// in `value`. All eight bytes are looked at together: a byte is a digit when its high half is 3
// and adding 6 leaves it so; the digits are then combined pairwise, in three multiplications.
[[gnu::always_inline]] inline unsigned eightDigitsAt(const char* p, std::uint64_t& value) {
  constexpr std::uint64_t kHighHalves = 0xF0F0F0F0F0F0F0F0ULL;
  constexpr std::uint64_t kZeros = 0x3030303030303030ULL;
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  // A carry out of a byte above 0xF9 reaches only the bytes after a byte that is no digit.
  const std::uint64_t notDigit =
      ((word & kHighHalves) ^ kZeros) | (((word + 0x0606060606060606ULL) & kHighHalves) ^ kZeros);
  const unsigned count = notDigit ? unsigned(__builtin_ctzll(notDigit)) >> 3 : 8u;
  if (count == 0) return 0;
  // The first character is the lowest byte and the most significant digit: the digits move to
  // the top bytes, zeros (leading zero digits) fill the bytes below. A borrow of the subtraction
  // starts at a byte that is no digit and runs only into the bytes shifted out.
  std::uint64_t digits = (word - kZeros) << (8 * (8 - count));
  digits = (digits * 10 + (digits >> 8)) & 0x00FF00FF00FF00FFULL;
  digits = (digits * 100 + (digits >> 16)) & 0x0000FFFF0000FFFFULL;
  digits = (digits * 10000 + (digits >> 32)) & 0xFFFFFFFFULL;
  value = digits;
  return count;
}

// A run of decimal digits from `p`, added to `mantissa` (which wraps past 19 digits: the callers
// refuse runs that long); answers where the run ends.
[[gnu::always_inline]] inline const char* scanDigitRun(const char* p, const char* const end,
                                                       std::uint64_t& mantissa) {
  static constexpr std::uint64_t kScales[] = {1,      10,      100,      1000,     10000,
                                              100000, 1000000, 10000000, 100000000};
  while (end - p >= 8) {
    std::uint64_t run = 0;
    const unsigned count = eightDigitsAt(p, run);
    mantissa = mantissa * kScales[count] + run;
    p += count;
    if (count < 8) return p;
  }
  for (; p != end && unsigned(*p - '0') < 10u; ++p) mantissa = mantissa * 10 + unsigned(*p - '0');
  return p;
}

// The quotient of a mantissa past 2^53 (at most 19 digits) and 10^k, correctly rounded as the
// general rule gives it, or false for the general rule to read. Such a mantissa is exact in the
// 64-bit significand of an x87 extended real, and so is 10^k for k up to 27: the one division
// rounds to 64 bits, and rounding that on to a double gives the correctly rounded quotient
// unless it lies exactly halfway between two doubles (the first rounding may have put it
// there): then, about one quotient in 2048, the general rule decides.
[[gnu::always_inline]] inline bool wideQuotient(std::uint64_t mantissa, unsigned fractionDigits,
                                                double& value) {
#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64
  static constexpr long double kPowersOfTen[] = {
      1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,
      1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L};
  if (fractionDigits >= std::size(kPowersOfTen)) return false;
  const long double quotient = static_cast<long double>(mantissa) / kPowersOfTen[fractionDigits];
  std::uint64_t significand = 0;  // the low eight bytes, the explicit leading bit at the top
  std::memcpy(&significand, &quotient, sizeof significand);
  // The 11 bits below a double's 53: exactly halfway when they are 100 0000 0000.
  if ((significand & 0x7FF) == 0x400) return false;
  value = static_cast<double>(quotient);
  return true;
#else
  (void)mantissa;
  (void)fractionDigits;
  (void)value;
  return false;
#endif
}

// The numbers of a drawing file are plain decimals ("12.5", "-0.000001", "   100"): they are
// read here in one pass over the line, anything else (an exponent, more digits, other blanks)
// by the general rule. A mantissa of at most 2^53 is exact in a double and so is 10^k for k up
// to 22, so one division rounds correctly, as the general rule does: every number of up to 15
// digits, and most of the 16 and 17 digits CAD programs write ("7415.452716225407").
// Past 2^53 ("9374.283816482955") wideQuotient divides.
// Answers where the number and the blanks after it end, or null.
[[gnu::always_inline]] inline const char* scanPlainReal(const char* p, const char* const end,
                                                        double& value) {
  static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                            1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  static constexpr std::uint64_t kExactMantissa = std::uint64_t(1) << 53;
  while (p != end && *p == ' ') ++p;
  bool negative = false;
  if (p != end && (*p == '-' || *p == '+')) negative = *p++ == '-';
  const char* const digitsFrom = p;
  std::uint64_t mantissa = 0;
  // Whole parts are mostly short ("0", "12"): a digit at a time is quicker there.
  for (; p != end && unsigned(*p - '0') < 10u; ++p) mantissa = mantissa * 10 + unsigned(*p - '0');
  std::ptrdiff_t digits = p - digitsFrom;
  std::ptrdiff_t fractionDigits = 0;
  if (p != end && *p == '.') {
    const char* const fraction = ++p;
    p = scanDigitRun(p, end, mantissa);
    fractionDigits = p - fraction;
    digits += fractionDigits;
  }
  // Up to 19 digits the mantissa has not wrapped round.
  if (digits == 0 || digits > 19) return nullptr;
  double magnitude = 0.0;
  if (mantissa <= kExactMantissa) [[likely]]
    magnitude = double(mantissa) / kPowersOfTen[fractionDigits];
  else if (!wideQuotient(mantissa, unsigned(fractionDigits), magnitude))
    return nullptr;
  while (p != end && (*p == ' ' || *p == '\t')) ++p;
  value = negative ? -magnitude : magnitude;
  return p;
}

#if defined(__SSE2__)
// The value of `count` (1 to 8) decimal digits at the start of the eight bytes at `p`, as in
// eightDigitsAt, the count being known.
[[gnu::always_inline]] inline std::uint64_t digitsValue(const char* p, unsigned count) {
  std::uint64_t digits;
  std::memcpy(&digits, p, sizeof digits);
  digits = (digits - 0x3030303030303030ULL) << (8 * (8 - count));
  digits = (digits * 10 + (digits >> 8)) & 0x00FF00FF00FF00FFULL;
  digits = (digits * 100 + (digits >> 16)) & 0x0000FFFF0000FFFFULL;
  return (digits * 10000 + (digits >> 32)) & 0xFFFFFFFFULL;
}

// Most reals of a file are of one short form: an optional minus, at most eight digits, and at
// most one point followed by at most eight more, 15 digits in all and nothing else on the line
// ("0.000000", "-12.5", "7"). Such a line of at most sixteen bytes, with 24 bytes readable from
// its start, is read here without a loop: its bytes are classed together, and the digits before
// and after the point combined pairwise, making the same mantissa and the same one division as
// the reading below. False, with nothing set, for every other form.
[[gnu::always_inline]] inline bool readShortReal(const char* p, std::size_t size, double& value) {
  static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
  static constexpr std::uint64_t kScales[] = {1,      10,      100,      1000,     10000,
                                              100000, 1000000, 10000000, 100000000};
  const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i decimal = _mm_sub_epi8(c, _mm_set1_epi8('0'));
  const unsigned digits =
      unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(decimal, _mm_set1_epi8(9)), decimal)));
  const unsigned line = (1u << size) - 1;
  const unsigned point = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(c, _mm_set1_epi8('.')))) & line;
  const unsigned negative = p[0] == '-' ? 1u : 0u;
  const unsigned body = line & ~negative;
  if (((digits | point) & body) != body || (point & (point - 1)) != 0) return false;
  const unsigned at = point ? unsigned(__builtin_ctz(point)) : unsigned(size);
  const unsigned wholeCount = at - negative;
  const unsigned fractionCount = point ? unsigned(size) - at - 1 : 0u;
  if (wholeCount > 8 || fractionCount > 8 || wholeCount + fractionCount - 1 > 14) return false;
  const std::uint64_t whole = wholeCount ? digitsValue(p + negative, wholeCount) : 0;
  const std::uint64_t fraction = fractionCount ? digitsValue(p + at + 1, fractionCount) : 0;
  const double magnitude =
      double(whole * kScales[fractionCount] + fraction) / kPowersOfTen[fractionCount];
  value = negative ? -magnitude : magnitude;
  return true;
}

// The longer reals CAD programs write for coordinates ("7415.452716225407": 16 or 17 digits, a
// few before the point): an optional minus, at most eight digits, a point and nine to sixteen
// more, 19 digits in all, a line of 17 to 26 bytes with 32 readable from its start. Read as
// readShortReal reads the short ones, the fraction in two runs of digits, making the mantissa
// and the quotient scanPlainReal makes (wideQuotient past 2^53). False, with nothing set, for
// every other form, and where wideQuotient leaves the number to the general rule.
[[gnu::always_inline]] inline bool readLongReal(const char* p, std::size_t size, double& value) {
  static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,
                                            1e7,  1e8,  1e9,  1e10, 1e11, 1e12, 1e13,
                                            1e14, 1e15, 1e16, 1e17, 1e18, 1e19};
  static constexpr std::uint64_t kScales[] = {1,      10,      100,      1000,     10000,
                                              100000, 1000000, 10000000, 100000000};
  static constexpr std::uint64_t kExactMantissa = std::uint64_t(1) << 53;
  const __m128i zero = _mm_set1_epi8('0');
  const __m128i nine = _mm_set1_epi8(9);
  const __m128i dot = _mm_set1_epi8('.');
  const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
  const auto digitMask = [&](__m128i c) {
    const __m128i decimal = _mm_sub_epi8(c, zero);
    return unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(decimal, nine), decimal)));
  };
  const unsigned digits = digitMask(low) | digitMask(high) << 16;
  const unsigned points = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(low, dot))) |
                          unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(high, dot))) << 16;
  const unsigned line = unsigned((std::uint64_t(1) << size) - 1);
  const unsigned point = points & line;
  const unsigned negative = p[0] == '-' ? 1u : 0u;
  const unsigned body = line & ~negative;
  if (((digits | point) & body) != body || point == 0 || (point & (point - 1)) != 0) return false;
  const unsigned at = unsigned(__builtin_ctz(point));
  const unsigned wholeCount = at - negative;
  const unsigned fractionCount = unsigned(size) - at - 1;
  if (wholeCount > 8 || fractionCount <= 8 || fractionCount > 16 || wholeCount + fractionCount > 19)
    return false;
  const unsigned tailCount = fractionCount - 8;
  const std::uint64_t whole = wholeCount ? digitsValue(p + negative, wholeCount) : 0;
  const std::uint64_t head = digitsValue(p + at + 1, 8);
  const std::uint64_t tail = digitsValue(p + at + 9, tailCount);
  const std::uint64_t mantissa = (whole * kScales[8] + head) * kScales[tailCount] + tail;
  double magnitude = 0.0;
  if (mantissa <= kExactMantissa)
    magnitude = double(mantissa) / kPowersOfTen[fractionCount];
  else if (!wideQuotient(mantissa, fractionCount, magnitude))
    return false;
  value = negative ? -magnitude : magnitude;
  return true;
}
#endif

bool readPlainReal(std::string_view text, double& value) {
  const char* const end = text.data() + text.size();
  double v = 0.0;
  if (scanPlainReal(text.data(), end, v) != end) return false;
  value = v;
  return true;
}

// Where the first LF byte of an eight-byte word is: a flag in the top bit of its byte (flags
// above the first may be false), or no flag when the word holds none.
[[gnu::always_inline]] inline std::uint64_t lineFeedFlags(std::uint64_t word) {
  const std::uint64_t x = word ^ 0x0A0A0A0A0A0A0A0AULL;
  return (x - 0x0101010101010101ULL) & ~x & 0x8080808080808080ULL;
}

// The LF that ends the line starting at `p`, or null when the window ends first. Values are
// mostly short: their first 64 bytes are looked at sixteen at a time (32 a word at a time
// without SSE2), the rest by memchr.
[[gnu::always_inline]] inline const char* lineFeedFrom(const char* p, const char* const end) {
#if defined(__SSE2__)
  for (int blocks = 0; blocks < 4 && end - p >= 16; ++blocks, p += 16) {
    const unsigned flags = unsigned(_mm_movemask_epi8(
        _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), _mm_set1_epi8('\n'))));
    if (flags) return p + __builtin_ctz(flags);
  }
#else
  for (int words = 0; words < 4 && end - p >= 8; ++words, p += 8) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    if (const std::uint64_t flags = lineFeedFlags(word))
      return p + (std::size_t(__builtin_ctzll(flags)) >> 3);
  }
#endif
  return static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p)));
}

// The class of each byte in a code line: a digit's value, 10 for a blank, 11 for anything else.
constexpr std::array<std::uint8_t, 256> kCodeColumnClass = [] {
  std::array<std::uint8_t, 256> table{};
  for (std::uint8_t& c : table) c = 11;
  for (int c = '0'; c <= '9'; ++c) table[std::size_t(c)] = std::uint8_t(c - '0');
  table[std::size_t(' ')] = 10;
  return table;
}();

// The code of a three-column code line by the classes of its bytes: the digits right-aligned
// behind blanks ("  0", " 10", "330", leading zeros too); -1 for any other three bytes. One
// look-up, without a branch for each form.
constexpr std::array<std::int16_t, 12 * 12 * 12> kThreeColumnCode = [] {
  std::array<std::int16_t, 12 * 12 * 12> table{};
  for (int first = 0; first < 12; ++first) {
    for (int second = 0; second < 12; ++second) {
      for (int third = 0; third < 12; ++third) {
        int code = -1;
        if (third < 10 && second < 10 && first < 10)
          code = first * 100 + second * 10 + third;
        else if (third < 10 && second < 10 && first == 10)
          code = second * 10 + third;
        else if (third < 10 && second == 10 && first == 10)
          code = third;
        table[std::size_t((first * 12 + second) * 12 + third)] = std::int16_t(code);
      }
    }
  }
  return table;
}();

// A whole group at `p` (code line and value line) inside the window that ends at `end`, its
// code line of the plain form (blanks and at most six digits, shorter than eight bytes) and
// neither line past `cap`: its code and its value (without the CR), and where the group ends
// (after the value's LF). Null, with nothing set, for anything else.
[[gnu::always_inline]] inline const char* plainGroupAt(const char* const p, const char* const end,
                                                       std::size_t cap, int& code,
                                                       std::string_view& value) {
  std::size_t codeLength = 0;
  const char* valueEnd = nullptr;
#if defined(__SSE2__)
  if (end - p < 16) [[unlikely]]
    return nullptr;
  // Both line ends of a short group are found in one compare of sixteen bytes.
  unsigned lineFeeds = unsigned(_mm_movemask_epi8(
      _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), _mm_set1_epi8('\n'))));
  if (!lineFeeds) return nullptr;
  codeLength = std::size_t(__builtin_ctz(lineFeeds));
  if (codeLength >= 8) return nullptr;
  lineFeeds &= lineFeeds - 1;
  valueEnd = lineFeeds ? p + __builtin_ctz(lineFeeds) : lineFeedFrom(p + 16, end);
#else
  if (end - p < 8) return nullptr;
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  const std::uint64_t lf = lineFeedFlags(word);
  if (!lf) return nullptr;
  codeLength = std::size_t(__builtin_ctzll(lf)) >> 3;  // the LF's place
  valueEnd = lineFeedFrom(p + codeLength + 1, end);
#endif
  if (!valueEnd) return nullptr;
  std::size_t last = codeLength;
  if (last > 0 && p[last - 1] == '\r') --last;
  // Writers put the code right-aligned in three columns ("  0", " 10", "330"): those three
  // bytes are read at once; anything else goes through the loop below, which refuses what they
  // refuse.
  int parsed = -1;
  if (last == 3) [[likely]] {
    const auto column = [p](int at) { return unsigned(kCodeColumnClass[std::uint8_t(p[at])]); };
    parsed = kThreeColumnCode[(column(0) * 12 + column(1)) * 12 + column(2)];
  }
  if (parsed < 0) {
    std::size_t i = 0;
    while (i < last && p[i] == ' ') ++i;
    if (i == last || last - i > 6) return nullptr;
    parsed = 0;
    for (; i < last; ++i) {
      const unsigned digit = unsigned(p[i] - '0');
      if (digit > 9) return nullptr;
      parsed = parsed * 10 + int(digit);
    }
  }
  const char* const valueBegin = p + codeLength + 1;
  std::size_t valueLength = std::size_t(valueEnd - valueBegin);
  if (codeLength > cap || valueLength > cap) return nullptr;  // the general way says so
  if (valueLength > 0 && valueEnd[-1] == '\r') --valueLength;
  code = parsed;
  value = std::string_view(valueBegin, valueLength);
  return valueEnd + 1;
}

// Integers as writers put them ("     0", "256", "-1"), at most 18 digits; anything else by the
// general rule.
bool readPlainInteger(std::string_view text, OdInt64& value) {
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p != end && *p == ' ') ++p;
  bool negative = false;
  if (p != end && (*p == '-' || *p == '+')) negative = *p++ == '-';
  const char* const digitsFrom = p;
  std::uint64_t magnitude = 0;  // wraps past 19 digits, but such texts are refused below
  for (; p != end && unsigned(*p - '0') < 10u; ++p) magnitude = magnitude * 10 + unsigned(*p - '0');
  const std::ptrdiff_t digits = p - digitsFrom;
  if (digits == 0 || digits > 18) return false;
  while (p != end && (*p == ' ' || *p == '\t')) ++p;
  if (p != end) return false;
  value = negative ? -OdInt64(magnitude) : OdInt64(magnitude);
  return true;
}

// Whether two byte runs of one length (at most a shared text's) are equal: compared a word at
// a time, the last word overlapping the one before it, without a call for each text.
[[gnu::always_inline]] inline bool sameShortBytes(const char* a, const char* b, std::size_t size) {
  if (size >= 8) {
    std::uint64_t x, y;
    std::size_t at = 0;
    for (; at + 8 <= size; at += 8) {
      std::memcpy(&x, a + at, sizeof x);
      std::memcpy(&y, b + at, sizeof y);
      if (x != y) return false;
    }
    if (at == size) return true;
    std::memcpy(&x, a + size - 8, sizeof x);
    std::memcpy(&y, b + size - 8, sizeof y);
    return x == y;
  }
  if (size >= 4) {
    std::uint32_t x1, y1, x2, y2;
    std::memcpy(&x1, a, sizeof x1);
    std::memcpy(&y1, b, sizeof y1);
    std::memcpy(&x2, a + size - 4, sizeof x2);
    std::memcpy(&y2, b + size - 4, sizeof y2);
    return x1 == y1 && x2 == y2;
  }
  for (std::size_t i = 0; i < size; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// The hash of a short text (at most a shared text's length) by which its place in the share
// is chosen: the first and last words (overlapping for texts under 16 bytes) and the words
// between them, each multiplied in, with the length.
[[gnu::always_inline]] inline std::uint64_t shortTextHash(const char* p, std::size_t size) {
  constexpr std::uint64_t kMultiplier = 0x9FB21C651E98DF25ULL;
  std::uint64_t first = 0;
  std::uint64_t last = 0;
  std::uint64_t hash = size;
  if (size >= 8) {
    std::memcpy(&first, p, sizeof first);
    std::memcpy(&last, p + size - 8, sizeof last);
    for (std::size_t at = 8; at + 8 < size; at += 8) {
      std::uint64_t word;
      std::memcpy(&word, p + at, sizeof word);
      hash = (hash ^ word) * kMultiplier;
      hash ^= hash >> 29;
    }
  } else if (size >= 4) {
    std::uint32_t head, tail;
    std::memcpy(&head, p, sizeof head);
    std::memcpy(&tail, p + size - 4, sizeof tail);
    first = head;
    last = tail;
  } else if (size > 0) {
    first = std::uint8_t(p[0]) | std::uint64_t(std::uint8_t(p[size / 2])) << 8 |
            std::uint64_t(std::uint8_t(p[size - 1])) << 16;
  }
  hash = (hash ^ first) * kMultiplier;
  hash = (hash ^ (hash >> 32) ^ last) * kMultiplier;
  return hash ^ (hash >> 29);
}

template <class T>
T littleEndian(const OdUInt8* b) {
  std::make_unsigned_t<T> v = 0;
  for (std::size_t i = sizeof(T); i-- > 0;) v = (v << 8) | b[i];
  return static_cast<T>(v);
}

}  // namespace

OdDxfGroupReader::OdDxfGroupReader(const void* data, std::size_t size) : m_source(data, size) {
  detectFormat();
}

OdDxfGroupReader::OdDxfGroupReader(OdStreamBuf* stream) : m_source(stream) { detectFormat(); }

namespace {
std::atomic<OdUInt64> g_dxfBytesTokenized{0};
}  // namespace

OdDxfGroupReader::~OdDxfGroupReader() { noteBytesRead(); }

void OdDxfGroupReader::noteBytesRead() {
  g_dxfBytesTokenized.fetch_add(m_source.position(), std::memory_order_relaxed);
}

OdUInt64 odDxfBytesTokenized() { return g_dxfBytesTokenized.load(std::memory_order_relaxed); }

void OdDxfGroupReader::detectFormat() {
  if (m_source.startsWith(kBinarySentinel, kBinarySentinelSize)) {
    char skip[kBinarySentinelSize];
    m_source.readBytes(skip, sizeof(skip));
    m_binary = true;
    // The first group is 0 "SECTION" or a 999 comment. With two-byte codes its second byte is
    // the code's high byte (0, or 3 for 999); with one-byte codes it is the first character of
    // the text, and a comment's code starts with the escape 255.
    OdUInt8 first[2] = {0, 0};
    if (m_source.peekBytes(first, 2)) {
      const int code = first[0] | (first[1] << 8);
      m_twoByteCodes = first[0] != 255 && (first[1] == 0 || code == 999);
    }
    return;
  }
  if (m_source.startsWith(kUtf8Bom, sizeof(kUtf8Bom))) {
    char skip[sizeof(kUtf8Bom)];
    m_source.readBytes(skip, sizeof(skip));
    m_utf8Marked = true;  // whatever version the header names, the text is UTF-8
  }
}

void OdDxfGroupReader::fail(OdResult code, const OdString& detail) const {
  throw OdDxfReadError(code, m_groupStart, m_binary, detail);
}

template <class MakeDetail>
bool OdDxfGroupReader::failPair(OdResult code, MakeDetail&& makeDetail) const {
  if (!m_holdPairErrors || m_binary) fail(code, makeDetail());
  m_held.emplace(code, m_groupStart, m_binary, m_heldDetails ? makeDetail() : OdString());
  return false;
}

OdString OdDxfGroupReader::valueErrorDetail(int code, OdDxfValueType type,
                                            std::string_view text) const {
  return (OdDxfMessageText().quoted(text)
          << std::string_view(" is not a ") << std::string_view(odDxfValueTypeName(type))
          << std::string_view(" (group code ") << code << std::string_view(")"))
      .text();
}

void OdDxfGroupReader::failValue(int code, OdDxfValueType type, std::string_view text) const {
  fail(eInvalidGroupCode, valueErrorDetail(code, type, text));
}

OdString OdDxfGroupReader::decode(std::string_view bytes) const {
  if (bytes.size() > kSharedTextLength) return odDxfDecodeText(bytes, textIsUtf8(), m_codePage);
  return sharedText(bytes);
}

void OdDxfGroupReader::decodeInto(std::string_view bytes, OdDxfGroup::Value& value) const {
  if (bytes.size() > kSharedTextLength) {
    value = odDxfDecodeText(bytes, textIsUtf8(), m_codePage);
    return;
  }
  // Most groups of a record are texts: the shared text goes straight into the value.
  const OdString& text = sharedText(bytes);
  if (OdString* held = std::get_if<OdString>(&value))
    *held = text;
  else
    value.emplace<OdString>(text);
}

[[gnu::always_inline]] inline void OdDxfGroupReader::prepareShare() const {
  const bool utf8 = textIsUtf8();
  if (utf8 != m_sharedUtf8 || m_codePage != m_sharedCodePage) {
    for (SharedText& slot : m_sharedTexts) slot.used = false;
    m_sharedUtf8 = utf8;
    m_sharedCodePage = m_codePage;
  }
  if (m_sharedTexts.empty()) [[unlikely]] {
    // About one slot for every 64 bytes of data (a group's two lines and more): more than the
    // distinct short texts of a drawing of any size. Each slot is made and let go with the
    // reader, so a small file that read through a table of one for every 16 bytes spent more
    // on the table than the texts it shared saved.
    const OdUInt64 wanted = m_source.bytesLeft() / 64;
    const std::size_t slots =
        wanted >= kSharedTextSlots
            ? kSharedTextSlots
            : std::max(kFewestSharedTextSlots, std::bit_ceil(std::size_t(wanted)));
    m_sharedTexts.resize(slots);
    m_sharedSlotBits = std::countr_zero(slots);
  }
}

[[gnu::always_inline]] inline const OdString& OdDxfGroupReader::sharedTextOfReadyShare(
    std::string_view bytes) const {
  const char* const p = bytes.data();
  const std::size_t size = bytes.size();
  const std::uint64_t hash = shortTextHash(p, size);
  // The slot is taken from the top bits of a last multiplication, where every byte has a say.
  SharedText& slot =
      m_sharedTexts[std::size_t((hash * 0x9E3779B97F4A7C15ULL) >> (64 - m_sharedSlotBits))];
  if (slot.used && slot.hash == hash && slot.size == size && sameShortBytes(slot.bytes, p, size))
    return slot.text;
  return takeSharedSlot(slot, bytes, hash);
}

const OdString& OdDxfGroupReader::takeSharedSlot(SharedText& slot, std::string_view bytes,
                                                 std::uint64_t hash) const {
  // A new text takes the slot's place. Plain ASCII (no escape) is the same text in every
  // coding: it is written into the slot's own string when nothing else shares it, so a file of
  // many names (a block inserted by name thousands of times) does not make and free a string
  // at every turn.
  if (!bytes.empty() && !slot.text.isShared() && !slot.text.isEmpty()) {
    // Names that take turns in a slot are mostly of one length ("B1234", "B5678"): then the
    // string keeps its length and is not cut to it again.
    const bool sameLength = slot.text.getLength() == int(bytes.size());
    OdChar* units = slot.text.getBuffer(int(bytes.size()));
    std::size_t i = 0;
    for (; i < bytes.size(); ++i) {
      const unsigned char b = static_cast<unsigned char>(bytes[i]);
      if (b >= 0x80 || b == '\\') break;
      units[i] = b;
    }
    if (i != bytes.size() || !sameLength) slot.text.releaseBuffer(int(i));
    if (i != bytes.size()) slot.text = odDxfDecodeText(bytes, m_sharedUtf8, m_codePage);
  } else {
    slot.text = odDxfDecodeText(bytes, m_sharedUtf8, m_codePage);
  }
  std::memcpy(slot.bytes, bytes.data(), bytes.size());
  slot.size = std::uint32_t(bytes.size());
  slot.hash = hash;
  slot.used = true;
  return slot.text;
}

bool OdDxfGroupReader::lineNotRead(OdDxfByteSource::Result result) {
  if (result == OdDxfByteSource::Result::kEnd) return false;
  ++m_line;  // skipped
  throw OdDxfReadError(eStringTooLong, m_line, false,
                       OdString("the line is longer than " + std::to_string(m_lineCap) + " bytes"));
}

[[gnu::always_inline]] inline bool OdDxfGroupReader::takeGroupInPlace(int& code,
                                                                      std::string_view& value) {
  const char* const begin = m_source.windowBegin();
  const char* const after = plainGroupAt(begin, m_source.windowEnd(), m_lineCap, code, value);
  if (!after) return false;
  m_source.consume(std::size_t(after - begin));
  m_groupStart = m_line + 1;
  m_line += 2;
  return true;
}

template <bool kShareReady, class Store>
[[gnu::always_inline]] inline bool OdDxfGroupReader::readUsualValue(OdDxfValueType type, int code,
                                                                    std::string_view text,
                                                                    Store&& store) const {
  switch (type) {
    case OdDxfValueType::kDouble: {
      // The number is read up to the window's end, so that its digits go eight at a time; it
      // must end where its line does.
      double d = 0.0;
#if defined(__SSE2__)
      if (text.size() - 1 < 16 && m_source.windowEnd() - text.data() >= 24 &&
          readShortReal(text.data(), text.size(), d)) {
        store(d);
        return true;
      }
      if (text.size() - 17 < 10 && m_source.windowEnd() - text.data() >= 32 &&
          readLongReal(text.data(), text.size(), d)) {
        store(d);
        return true;
      }
#endif
      if (scanPlainReal(text.data(), m_source.windowEnd(), d) != text.data() + text.size())
        return false;
      store(d);
      return true;
    }
    case OdDxfValueType::kString:
      if (text.size() > kSharedTextLength) return false;
      store(kShareReady ? sharedTextOfReadyShare(text) : sharedText(text));
      return true;
    case OdDxfValueType::kHandle: {
      // Handles as writers put them: one to sixteen hexadecimal digits.
      if (text.empty() || text.size() > 16 || code == m_nameCode) return false;
      OdUInt64 v = 0;
      for (const char c : text) {
        const unsigned digit = kHexDigitValue[static_cast<unsigned char>(c)];
        if (digit > 15) return false;
        v = (v << 4) | digit;
      }
      store(OdDbHandle(v));
      return true;
    }
    case OdDxfValueType::kInt16:
    case OdDxfValueType::kInt32:
    case OdDxfValueType::kInt64:
    case OdDxfValueType::kBool: {
      OdInt64 v = 0;
      if (code == m_wideCountCode || !readPlainInteger(text, v) || !inRange(type, v)) return false;
      // Values above the signed maximum keep their bit pattern, as binary files store them.
      if (type == OdDxfValueType::kBool)
        store(v != 0);
      else if (type == OdDxfValueType::kInt16)
        store(OdInt64(static_cast<OdInt16>(v)));
      else if (type == OdDxfValueType::kInt32)
        store(OdInt64(static_cast<OdInt32>(v)));
      else
        store(v);
      return true;
    }
    default:
      return false;
  }
}

namespace {
// A value written over a group's. A place of a record mostly holds the group of the same code
// from the record read there before, so the value is of the same kind: it is stored in place,
// without the general assignment that first looks which kind the place holds (and was left a
// call of its own in the scan's loop).
template <class T>
[[gnu::always_inline]] inline void storeValue(OdDxfGroup::Value& value, const T& v) {
  if (T* held = std::get_if<T>(&value)) [[likely]]
    *held = v;
  else
    value = v;
}

}  // namespace

// Rare steps of the loop below, out of it, so that its own code stays short.
namespace {
// The value type of each code as the loop below sees it: none for the codes that end a record
// (0 and 999) as for the codes that do not exist, so that one test finds them all.
const std::array<OdDxfValueType, kOdDxfMaxGroupCode + 1> kTypeWithinRecord = [] {
  std::array<OdDxfValueType, kOdDxfMaxGroupCode + 1> table = kOdDxfValueTypeOfCode;
  table[0] = table[999] = OdDxfValueType::kInvalid;
  return table;
}();

[[gnu::noinline]] OdDxfGroup* addGroupPlace(std::vector<OdDxfGroup>& groups) {
  groups.emplace_back();
  return groups.data();
}

// A binary chunk's line as writers put it, hexadecimal pairs and nothing else, read straight
// into the value: a block of thousands of chunks (a picture in an OLE frame, proxy graphics)
// made each in a vector of its own and moved it in. False for anything else (spaces around the
// digits, an odd count, a character that is no digit), which the general rule reads or refuses.
bool readPlainHexInto(std::string_view text, OdDxfGroup::Value& value) {
  auto* bytes = std::get_if<std::vector<OdUInt8>>(&value);
  if (!bytes) bytes = &value.emplace<std::vector<OdUInt8>>();
  return parseHex(text, *bytes);
}
}  // namespace

bool OdDxfGroupReader::takeStopGroup(OdDxfValueType type, int code, std::string_view text,
                                     OdDxfGroup& stop) {
  if (type == OdDxfValueType::kInvalid)  // its value line is taken
    return failPair(eInvalidGroupCode, [&] { return noSuchCodeDetail(code); });
  stop.code = code;
  if (!readUsualValue<true>(type, code, text,
                            [&stop](const auto& v) { storeValue(stop.value, v); }))
    return parseAsciiValue(type, code, text, stop.value);
  return true;
}

[[gnu::always_inline]] inline auto OdDxfGroupReader::takeRecordGroupsInPlace(
    std::vector<OdDxfGroup>& groups, std::size_t& count, OdDxfGroup& stop, unsigned limits)
    -> RecordEnd {
  // The loop keeps its place, the line count and the next element in locals, and leaves them
  // in the members once, where it stops or before anything that may throw.
  const char* const windowBegin = m_source.windowBegin();
  const char* const windowEnd = m_source.windowEnd();
  const std::size_t cap = m_lineCap;
  const char* p = windowBegin;
  const char* groupBegin = nullptr;  // of the last group taken
  const char* consumedTo = windowBegin;
  OdUInt64 line = m_line;
  OdDxfGroup* place = groups.data() + count;
  OdDxfGroup* placesEnd = groups.data() + groups.size();
  prepareShare();
  const auto settle = [&] [[gnu::always_inline]] {
    if (groupBegin) {
      m_groupStartByte = m_source.position() + OdUInt64(groupBegin - consumedTo);
      m_groupStart = line - 1;
    }
    m_source.consume(std::size_t(p - consumedTo));
    consumedTo = p;
    m_line = line;
    count = std::size_t(place - groups.data());
  };
  for (;;) {
    int code = 0;
    std::string_view text;
    const char* const after = plainGroupAt(p, windowEnd, cap, code, text);
    if (!after) break;
    const OdDxfValueType type = unsigned(code) <= unsigned(kOdDxfMaxGroupCode)
                                    ? kTypeWithinRecord[std::size_t(code)]
                                    : OdDxfValueType::kInvalid;
    if (type == OdDxfValueType::kInvalid) [[unlikely]] {
      groupBegin = p;
      p = after;
      line += 2;
      settle();
      if (!takeStopGroup(odDxfValueType(code), code, text, stop)) return RecordEnd::kBadPair;
      return RecordEnd::kStop;
    }
    if (place == placesEnd) {
      if ((limits & kStayInRoom) && groups.size() == groups.capacity()) {
        settle();
        return RecordEnd::kRoomFull;
      }
      const std::size_t at = std::size_t(place - groups.data());
      place = addGroupPlace(groups) + at;
      placesEnd = groups.data() + groups.size();
    }
    // The value is written over the element's: a text that is already there stays, without
    // the traffic of a reference given up and taken again.
    OdDxfGroup& group = *place;
    groupBegin = p;
    p = after;
    line += 2;
    group.code = code;
    const bool read = type == OdDxfValueType::kBinary
                          ? readPlainHexInto(text, group.value)
                          : readUsualValue<true>(type, code, text, [&group](const auto& v) {
                              storeValue(group.value, v);
                            });
    if (!read) {
      settle();  // a failing read raises (or holds) its error at this group, which it leaves out
      if (!parseAsciiValue(type, code, text, group.value)) return RecordEnd::kBadPair;
    }
    ++place;
  }
  settle();
  return RecordEnd::kNotInPlace;
}

bool OdDxfGroupReader::readRecordGroups(std::vector<OdDxfGroup>& groups, OdDxfGroup& stop) {
  std::size_t count = groups.size();
  try {
    const RecordEnd end = readRecordGroups(groups, count, stop, kNoLimit);
    groups.resize(count);
    if (end == RecordEnd::kBadPair) {
      const OdDxfReadError error = *m_held;
      m_held.reset();
      throw error;
    }
    return end == RecordEnd::kStop;
  } catch (...) {
    groups.resize(count);
    throw;
  }
}

auto OdDxfGroupReader::readRecordGroups(std::vector<OdDxfGroup>& groups, std::size_t& count,
                                        OdDxfGroup& stop, unsigned limits) -> RecordEnd {
  for (;;) {
    if (!m_binary) {
      const RecordEnd end = takeRecordGroupsInPlace(groups, count, stop, limits);
      if (end != RecordEnd::kNotInPlace) return end;
    }
    // The next group the general way (it may make the source read ahead).
    if (limits & kStayInWindow) return RecordEnd::kNotInPlace;
    if ((limits & kStayInRoom) && count == groups.size() && count == groups.capacity())
      return RecordEnd::kRoomFull;
    OdDxfGroup& group = count < groups.size() ? groups[count] : groups.emplace_back();
    if (!next(group)) return RecordEnd::kEndOfData;
    if (m_held) return RecordEnd::kBadPair;
    if (group.code == 0 || group.code == 999) {
      stop = std::move(group);
      return RecordEnd::kStop;
    }
    ++count;
  }
}

bool OdDxfGroupReader::nextAscii(OdDxfGroup& group) {
  m_groupStartByte = m_source.position();
  // Nearly every group is a short code line and its value, both in the window: they are taken
  // at once, and the usual forms of their values read here. Anything else (a line that crosses
  // the end of the window included) goes the general way.
  int code = 0;
  std::string_view text;
  if (takeGroupInPlace(code, text)) {
    const OdDxfValueType type = odDxfValueType(code);
    if (type == OdDxfValueType::kInvalid) {  // its value line is taken
      failPair(eInvalidGroupCode, [&] { return noSuchCodeDetail(code); });
      return true;
    }
    group.code = code;
    const auto assign = [&group](const auto& v) { storeValue(group.value, v); };
    if (readUsualValue(type, code, text, assign)) return true;
    parseAsciiValue(type, code, text, group.value);
    return true;
  }
  // The code line is done with before the value line is read: a read may move the window
  // the line was seen in.
  std::string_view codeLine;
  if (!readLine(codeLine)) return false;
  m_groupStart = m_line;
  // Writers put the code right-aligned in three columns ("  0", " 10", "330"): read those
  // digits at once, anything else through the general rule.
  bool parsed = false;
  if (const std::size_t n = codeLine.size(); n > 0 && n <= 4) {
    int value = 0;
    std::size_t i = 0;
    while (i < n && codeLine[i] == ' ') ++i;
    const std::size_t digitsFrom = i;
    for (; i < n && codeLine[i] >= '0' && codeLine[i] <= '9'; ++i)
      value = value * 10 + (codeLine[i] - '0');
    if (i == n && i > digitsFrom) {
      code = value;
      parsed = true;
    }
  }
  if (!parsed) {
    if (isEmptyLine(codeLine)) {
      // Blank lines after the last group end the data; anywhere else they are a bad code.
      const OdUInt64 blankLine = m_line;
      std::string_view rest;
      while (readLine(rest)) {
        if (!isEmptyLine(rest)) {
          throw OdDxfReadError(eInvalidGroupCode, blankLine, false,
                               OdString("an empty line where a group code must be"));
        }
      }
      return false;
    }
    parsed = parseCode(codeLine, code);
  }
  const OdDxfValueType type = parsed ? odDxfValueType(code) : OdDxfValueType::kInvalid;
  if (type == OdDxfValueType::kInvalid) {
    failOnBadCode(code, parsed, codeLine);
    return true;
  }
  return readValue(group, code, type);
}

void OdDxfGroupReader::failOnBadCode(int code, bool parsed, std::string_view codeLine) {
  // The value line goes with the bad code, so that a recovering reader stays on pairs.
  std::string_view skipped;
  if (parsed) {
    readLine(skipped);
    failPair(eInvalidGroupCode, [&] { return noSuchCodeDetail(code); });
    return;
  }
  // The line is gone once the value line is read: its text is kept only when it is told.
  const OdString detail =
      m_heldDetails || !m_holdPairErrors
          ? (OdDxfMessageText().quoted(codeLine) << std::string_view(" is not a group code")).text()
          : OdString();
  readLine(skipped);
  failPair(eInvalidGroupCode, [&] { return detail; });
}

bool OdDxfGroupReader::readValue(OdDxfGroup& group, int code, OdDxfValueType type) {
  std::string_view valueLine;
  if (!readLine(valueLine)) {
    throw OdDxfReadError(
        eEndOfFile, m_groupStart, false,
        OdString("the data ends before the value of group code ") + codeText(code));
  }
  group.code = code;
  parseAsciiValue(type, code, valueLine, group.value);
  return true;
}

bool OdDxfGroupReader::parseAsciiValue(OdDxfValueType type, int code, std::string_view text,
                                       OdDxfGroup::Value& value) const {
  switch (type) {
    case OdDxfValueType::kString:
      decodeInto(text, value);
      return true;
    case OdDxfValueType::kDouble: {
      double d = 0.0;
      if (!readPlainReal(text, d) && (!odParseDouble(trimmed(text), d) || !std::isfinite(d)))
        return failPair(eInvalidGroupCode, [&] { return valueErrorDetail(code, type, text); });
      value = d;
      return true;
    }
    case OdDxfValueType::kInt16:
    case OdDxfValueType::kInt32:
    case OdDxfValueType::kInt64:
    case OdDxfValueType::kBool: {
      OdInt64 v = 0;
      if (!readPlainInteger(text, v) && !odParseInt(trimmed(text), v)) {
        const std::string_view t = trimmed(text);
        // Some writers put integral reals into integer groups ("1.0").
        double d = 0.0;
        if (!odParseDouble(t, d) || !std::isfinite(d) || d != std::floor(d) ||
            std::fabs(d) > 9.0e15) {
          return failPair(eInvalidGroupCode, [&] { return valueErrorDetail(code, type, text); });
        }
        v = OdInt64(d);
      }
      if (code == m_wideCountCode && type == OdDxfValueType::kInt16) {
        if (!inRange(OdDxfValueType::kInt32, v))
          return failPair(eInvalidGroupCode, [&] { return valueErrorDetail(code, type, text); });
        value = OdInt64(static_cast<OdInt32>(v));
        return true;
      }
      if (!inRange(type, v))
        return failPair(eInvalidGroupCode, [&] { return valueErrorDetail(code, type, text); });
      // Values above the signed maximum keep their bit pattern, as binary files store them.
      if (type == OdDxfValueType::kBool)
        value = v != 0;
      else if (type == OdDxfValueType::kInt16)
        value = OdInt64(static_cast<OdInt16>(v));
      else if (type == OdDxfValueType::kInt32)
        value = OdInt64(static_cast<OdInt32>(v));
      else
        value = v;
      return true;
    }
    case OdDxfValueType::kHandle: {
      if (code == m_nameCode) {
        decodeInto(text, value);
        return true;
      }
      OdDbHandle h;
      if (!parseHandle(text, h))
        return failPair(eInvalidGroupCode, [&] { return valueErrorDetail(code, type, text); });
      value = h;
      return true;
    }
    case OdDxfValueType::kBinary: {
      std::vector<OdUInt8> bytes;
      if (!parseHex(trimmed(text), bytes))
        return failPair(eInvalidGroupCode, [&] { return valueErrorDetail(code, type, text); });
      value = std::move(bytes);
      return true;
    }
    case OdDxfValueType::kInvalid:
      break;
  }
  return failPair(eInvalidGroupCode, [&] { return noSuchCodeDetail(code); });
}

OdString OdDxfGroupReader::noSuchCodeDetail(int code) const {
  return (OdDxfMessageText() << std::string_view("group code ") << code
                             << std::string_view(" does not exist"))
      .text();
}

void OdDxfGroupReader::failNoSuchCode(int code) const {
  fail(eInvalidGroupCode, noSuchCodeDetail(code));
}

bool OdDxfGroupReader::nextBinary(OdDxfGroup& group) {
  if (m_source.atEnd()) return false;
  m_groupStart = m_source.position();
  m_groupStartByte = m_groupStart;
  auto need = [&](void* out, std::size_t n) {
    if (!m_source.readBytes(out, n)) fail(eEndOfFile, OdString("the data ends inside a group"));
  };
  OdUInt8 b[8];
  int code = 0;
  if (m_twoByteCodes) {
    need(b, 2);
    code = littleEndian<OdUInt16>(b);
  } else {
    need(b, 1);
    code = b[0];
    if (code == 255) {
      need(b, 2);
      code = littleEndian<OdUInt16>(b);
    }
  }
  const OdDxfValueType type = odDxfValueType(code);
  if (type == OdDxfValueType::kInvalid) failNoSuchCode(code);
  group.code = code;
  switch (type) {
    case OdDxfValueType::kString:
    case OdDxfValueType::kHandle: {
      std::string_view valueLine;
      switch (m_source.readZeroTerminated(valueLine, m_lineCap)) {
        case OdDxfByteSource::Result::kOk:
          break;
        case OdDxfByteSource::Result::kEnd:
          fail(eEndOfFile, OdString("the data ends inside a string"));
        case OdDxfByteSource::Result::kTooLong:
          fail(eStringTooLong,
               OdString("a string is longer than " + std::to_string(m_lineCap) + " bytes"));
      }
      if (type == OdDxfValueType::kString || code == m_nameCode) {
        group.value = decode(valueLine);
      } else {
        OdDbHandle h;
        if (!parseHandle(valueLine, h)) failValue(code, type, valueLine);
        group.value = h;
      }
      return true;
    }
    case OdDxfValueType::kDouble: {
      need(b, 8);
      const OdUInt64 bits = littleEndian<OdUInt64>(b);
      double d = 0.0;
      std::memcpy(&d, &bits, sizeof d);
      if (!std::isfinite(d))
        fail(eInvalidGroupCode,
             OdString("a real that is not finite (group code ") + codeText(code) + OdString(")"));
      group.value = d;
      return true;
    }
    case OdDxfValueType::kInt16:
      need(b, 2);
      group.value = OdInt64(littleEndian<OdInt16>(b));
      return true;
    case OdDxfValueType::kInt32:
      need(b, 4);
      group.value = OdInt64(littleEndian<OdInt32>(b));
      return true;
    case OdDxfValueType::kInt64:
      need(b, 8);
      group.value = littleEndian<OdInt64>(b);
      return true;
    case OdDxfValueType::kBool:
      need(b, 1);
      group.value = b[0] != 0;
      return true;
    case OdDxfValueType::kBinary: {
      need(b, 1);
      std::vector<OdUInt8> bytes(b[0]);
      if (!bytes.empty()) need(bytes.data(), bytes.size());
      group.value = std::move(bytes);
      return true;
    }
    case OdDxfValueType::kInvalid:
      break;
  }
  return false;
}
