// The hash by which the kernel's dictionaries find their keys, written so that the compiler can
// take it of a literal: the start registers some 450 classes and 480 variables under names that
// are literals or constant tables' entries, and each name was hashed again as it was entered.
// A key entered with its hash made at compile time lands in the slot its hash made at run time
// finds.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>
#include "platform/kernel/OdTypes.h"

OdChar odFoldCase(OdChar ch) noexcept;

namespace OdKeyHash {

// A unit as a caseless key holds it: ASCII capitals lowered at once, the rest simply folded. A
// literal folded at compile time must be ASCII (the fold tables are the run time's).
constexpr char16_t foldedUnit(char16_t unit, bool caseSensitive) noexcept {
  if (caseSensitive) return unit;
  if (unit < 0x80) return unit >= u'A' && unit <= u'Z' ? char16_t(unit + 32) : unit;
  return odFoldCase(unit);
}

// Four units at a time: the start enters and finds some 1,000 names, and a unit at a time the
// hash was most of each entry's cost. Keys equal under the dictionary's order give equal words
// whichever way a group is folded, as a group's word holds its folded units in place.
constexpr std::size_t of(std::u16string_view text, bool caseSensitive) noexcept {
  static_assert(std::endian::native == std::endian::little,
                "a group's word is read with its first unit lowest");
  std::uint64_t hash = 0xcbf29ce484222325ull;
  const auto mix = [&hash](std::uint64_t word) {
    hash = (hash ^ word) * 0x9E3779B97F4A7C15ull;
    hash ^= hash >> 32;
  };
  std::size_t at = 0;
  for (; at + 4 <= text.size(); at += 4) {
    std::uint64_t word = 0;
    if (std::is_constant_evaluated()) {
      for (std::size_t unit = 0; unit < 4; ++unit)
        word |= std::uint64_t(text[at + unit]) << (16 * unit);
    } else {
      std::memcpy(&word, text.data() + at, sizeof word);
    }
    if ((word & 0xFF80FF80FF80FF80ull) == 0) {
      if (!caseSensitive) {
        // Each unit below 0x80: bit 7 of a unit plus 0x3F is set from 'A' on, of a unit plus
        // 0x25 from past 'Z'; a capital gains 0x20.
        const std::uint64_t fromA = word + 0x003F003F003F003Full;
        const std::uint64_t pastZ = word + 0x0025002500250025ull;
        word |= ((fromA & ~pastZ) & 0x0080008000800080ull) >> 2;
      }
    } else {
      word = 0;
      for (std::size_t unit = 0; unit < 4; ++unit)
        word |= std::uint64_t(foldedUnit(text[at + unit], caseSensitive)) << (16 * unit);
    }
    mix(word);
  }
  for (; at < text.size(); ++at) mix(foldedUnit(text[at], caseSensitive));
  return std::size_t(hash ^ (hash >> 29));
}

// The hash of a caseless dictionary's key (the class and variable dictionaries').
constexpr std::size_t caseless(std::u16string_view text) noexcept { return of(text, false); }

// The length of a literal, at compile time.
consteval std::uint32_t literalLength(const OdChar* text) {
  return std::uint32_t(std::char_traits<OdChar>::length(text));
}
// The caseless hash of a literal, at compile time.
consteval std::size_t literalCaseless(const OdChar* text) {
  return caseless(std::u16string_view(text));
}

}  // namespace OdKeyHash

// A name of the program's own that lasts as long as the process (a literal, a constant table's
// entry), with its length and caseless hash: made at compile time where the text is a literal.
struct OdLiteralKey {
  const OdChar* text = nullptr;
  std::uint32_t length = 0;
  std::size_t hash = 0;

  constexpr OdLiteralKey() = default;
  constexpr OdLiteralKey(const OdChar* lasting, std::uint32_t size, std::size_t caselessHash)
      : text(lasting), length(size), hash(caselessHash) {}
  // A constant table's row makes its keys this way, as the program is compiled (a table's
  // keys measured and hashed as the program starts would cost what they save).
  consteval OdLiteralKey(const OdChar* lasting)  // NOLINT: rows give their names as texts
      : text(lasting),
        length(lasting ? std::uint32_t(std::char_traits<OdChar>::length(lasting)) : 0),
        hash(OdKeyHash::caseless(std::u16string_view(lasting ? lasting : u"", length))) {}
  // A key of a lasting text known only at run time, measured and hashed now.
  static OdLiteralKey measured(const OdChar* lasting) noexcept {
    const std::uint32_t size =
        lasting ? std::uint32_t(std::char_traits<OdChar>::length(lasting)) : 0;
    return OdLiteralKey(lasting, size,
                        OdKeyHash::caseless(std::u16string_view(lasting ? lasting : u"", size)));
  }
  constexpr std::u16string_view view() const noexcept { return {text ? text : u"", length}; }
};

// A literal's key, its length and hash made as the program is compiled. The key is made in place
// of its use: a constant key object would hold its text's address in relocated data.
#define OD_LITERAL_KEY(text) \
  OdLiteralKey(text, OdKeyHash::literalLength(text), OdKeyHash::literalCaseless(text))
