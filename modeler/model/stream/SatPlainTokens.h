// The common spellings of SAT numbers, read in one pass over their bytes: nearly every integer of
// a model is a record reference of a few digits and nearly every real a short decimal. Each
// reader answers how many bytes it took (the token and the one blank that ends it), or 0 for any
// other spelling, which the stream's full reading then takes from the same place; whatever these
// accept, that reading gives the same value for.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include "modeler/model/stream/AcisByteSource.h"

namespace ACIS {

// An optional sign, one to nine digits (no value of them overflows 32 bits), then a blank or the
// end of the text.
inline std::size_t satPlainInteger(std::string_view text, std::int32_t& value) {
  // With room for the longest plain token and its blank, the digits are stepped over without a
  // test of the end; the last few bytes of the data take the tested loop.
  constexpr std::size_t kLongest = 11;
  const auto* at = reinterpret_cast<const unsigned char*>(text.data());
  const auto* const end = at + text.size();
  const bool roomy = text.size() >= kLongest;
  bool negative = false;
  if (at != end && (*at == '-' || *at == '+')) negative = *at++ == '-';
  const auto* const digits = at;
  std::uint32_t magnitude = 0;
  if (roomy) {
    for (std::uint32_t digit; at != digits + 9 && (digit = std::uint32_t(*at - '0')) < 10; ++at)
      magnitude = magnitude * 10 + digit;
  } else {
    const auto* const stop = end - at > 9 ? at + 9 : end;
    for (std::uint32_t digit; at != stop && (digit = std::uint32_t(*at - '0')) < 10; ++at)
      magnitude = magnitude * 10 + digit;
  }
  if (at == digits) return 0;
  if (at != end) {
    if (!acisIsBlankByte(*at)) return 0;
    ++at;
  }
  value = negative ? -std::int32_t(magnitude) : std::int32_t(magnitude);
  return std::size_t(at - reinterpret_cast<const unsigned char*>(text.data()));
}

// Eight ASCII digits as their number, when the eight bytes at `at` are all digits: a real's
// seventeen digits are read in three steps instead of seventeen. Bytes in the machine's order
// only where that is the text's (little-endian); elsewhere the bytes go one at a time.
inline bool satEightDigits(const char* at, std::uint64_t& value) {
  if constexpr (std::endian::native != std::endian::little) {
    return false;
  } else {
    std::uint64_t word = 0;
    std::memcpy(&word, at, sizeof word);
    // Each byte is a digit when its high half is 3 and adding 6 leaves it so.
    if (((word & 0xF0F0F0F0F0F0F0F0ull) |
         (((word + 0x0606060606060606ull) & 0xF0F0F0F0F0F0F0F0ull) >> 4)) != 0x3333333333333333ull)
      return false;
    word -= 0x3030303030303030ull;
    word = word * 10 + (word >> 8);  // pairs of digits in every other byte
    value = (((word & 0x000000FF000000FFull) * (100 + (1000000ull << 32))) +
             (((word >> 16) & 0x000000FF000000FFull) * (1 + (10000ull << 32)))) >>
            32;
    return true;
  }
}

// The double nearest to digits / 10^fraction, rounded half to even, for digits below 2^64 and a
// fraction of 19 digits at most (so that the power of ten is a 64-bit integer); false when the
// quotient would need a left shift the 128-bit dividend cannot take. The digits are shifted left
// until their quotient by the power has 54 to 56 bits: its bits past the 53rd and the division's
// remainder then round it exactly as the decimal value rounds.
inline bool satNearestQuotient(std::uint64_t digits, int fraction, double& value) {
  static constexpr std::uint64_t kTens[] = {1ull,
                                            10ull,
                                            100ull,
                                            1000ull,
                                            10000ull,
                                            100000ull,
                                            1000000ull,
                                            10000000ull,
                                            100000000ull,
                                            1000000000ull,
                                            10000000000ull,
                                            100000000000ull,
                                            1000000000000ull,
                                            10000000000000ull,
                                            100000000000000ull,
                                            1000000000000000ull,
                                            10000000000000000ull,
                                            100000000000000000ull,
                                            1000000000000000000ull,
                                            10000000000000000000ull};
  if (digits == 0) {
    value = 0.0;
    return true;
  }
  const std::uint64_t power = kTens[fraction];
  const int shift = 54 + std::bit_width(power) - std::bit_width(digits);
  if (shift < 0) return false;
  using Wide = unsigned __int128;
  const Wide dividend = Wide(digits) << shift;
  const auto quotient = std::uint64_t(dividend / power);
  const bool inexact = dividend != Wide(quotient) * power;
  const int dropped = std::bit_width(quotient) - 53;
  std::uint64_t mantissa = quotient >> dropped;
  const std::uint64_t rest = quotient & ((std::uint64_t(1) << dropped) - 1);
  const std::uint64_t half = std::uint64_t(1) << (dropped - 1);
  if (rest > half || (rest == half && (inexact || (mantissa & 1) != 0))) ++mantissa;
  int exponent = dropped - shift;  // value = mantissa * 2^exponent
  if (mantissa >> 53) {
    mantissa >>= 1;
    ++exponent;
  }
  // Every such quotient is a normal double: at least 10^-19, below 2^64.
  const std::uint64_t bits =
      (std::uint64_t(exponent + 52 + 1023) << 52) | (mantissa & ((std::uint64_t(1) << 52) - 1));
  value = std::bit_cast<double>(bits);
  return true;
}

// An optional sign, digits, then optionally a point and more digits, nineteen digits in all at
// most, then a blank or the end of the text; `spelling` is the token without its blank. Up to
// fifteen digits and their power of ten are both exact doubles, so that their one correctly
// rounded quotient is the value; longer ones (a writer's seventeen) are divided exactly.
inline std::size_t satPlainReal(std::string_view text, double& value, std::string_view& spelling) {
  static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  constexpr std::ptrdiff_t kExactDigits = 15;
  constexpr std::ptrdiff_t kMostDigits = 19;
  const char* at = text.data();
  const char* const end = at + text.size();
  bool negative = false;
  if (at != end && (*at == '-' || *at == '+')) negative = *at++ == '-';
  std::uint64_t digits = 0;
  // Steps over at most one digit more than a plain number holds: a longer run is not plain.
  // A real's whole digits are mostly one or two, its fraction the writer's sixteen: only a
  // fraction is tried eight digits at a time.
  const auto run = [&](std::ptrdiff_t room, bool eights) {
    const char* const first = at;
    for (std::uint64_t eight = 0;
         eights && end - at >= 8 && (at - first) + 8 <= room + 1 && satEightDigits(at, eight);
         at += 8)
      digits = digits * 100000000 + eight;
    const char* const stop = end - first > room ? first + room + 1 : end;
    for (; at != stop && static_cast<unsigned char>(*at - '0') < 10; ++at)
      digits = digits * 10 + std::uint64_t(*at - '0');
    return at - first;
  };
  const std::ptrdiff_t whole = run(kMostDigits, false);
  if (whole == 0 || whole > kMostDigits) return 0;
  std::ptrdiff_t fraction = 0;
  if (at != end && *at == '.') {
    ++at;
    fraction = run(kMostDigits - whole, true);
    if (fraction == 0 || whole + fraction > kMostDigits) return 0;
  }
  spelling = std::string_view(text.data(), std::size_t(at - text.data()));
  if (at != end) {
    if (!acisIsBlankByte(std::uint8_t(*at))) return 0;
    ++at;
  }
  double magnitude = 0.0;
  if (whole + fraction <= kExactDigits)
    magnitude = double(digits) / kPowers[fraction];
  else if (!satNearestQuotient(digits, int(fraction), magnitude))
    return 0;
  value = negative ? -magnitude : magnitude;
  return std::size_t(at - text.data());
}

}  // namespace ACIS
