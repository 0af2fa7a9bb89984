/*
 * Checks a name character by character against two tables and reports the place of the first one
 * refused. Each character gets a class bit from its position; the range table ignores it and the
 * triple table is filtered by it. The symbol name check is this general check run with the two
 * tables kept here, its answer reduced to a result code.
 */
#include "db/core/values/OdDbNameCharacters.h"

namespace {

constexpr int kNameCharsLooked = 4096;
constexpr int kNameTableValuesRead = 4096;

// Allowed anywhere in a symbol name (55 ranges).
constexpr std::uint32_t kSymbolNameRanges[] = {
    0x21,   0x21,   0x23,   0x29,   0x2B,   0x2B,   0x2D,   0x2E,   0x30,   0x39,   0x40,   0x5B,
    0x5D,   0x5F,   0x61,   0x7B,   0x7D,   0x7E,   0xA0,   0x5FF,  0x604,  0x6DC,  0x6DE,  0x70E,
    0x710,  0x17B3, 0x17B6, 0x200A, 0x2010, 0x2029, 0x202F, 0x205F, 0x2065, 0x2069, 0x2070, 0x2070,
    0x2072, 0x207E, 0x2080, 0x208F, 0x2095, 0x2101, 0x2103, 0x2106, 0x2108, 0x2109, 0x2114, 0x2114,
    0x2116, 0x2118, 0x211E, 0x2123, 0x2125, 0x2125, 0x2127, 0x2127, 0x2129, 0x2129, 0x212E, 0x212E,
    0x213A, 0x213B, 0x2140, 0x2144, 0x214A, 0x214D, 0x214F, 0x217F, 0x2189, 0x2BFF, 0x2C2F, 0x2C2F,
    0x2C5F, 0x2C5F, 0x2C70, 0x2C70, 0x2C7E, 0x2C7F, 0x2CE5, 0x2CFF, 0x2D26, 0x2D2F, 0x2D66, 0x2D6E,
    0x2D70, 0x2D7F, 0x2D97, 0x2D9F, 0x2DA7, 0x2DA7, 0x2DAF, 0x2DAF, 0x2DB7, 0x2DB7, 0x2DBF, 0x2DBF,
    0x2DC7, 0x2DC7, 0x2DCF, 0x2DCF, 0x2DD7, 0x2DD7, 0x2DDF, 0xD7FF, 0xE000, 0xFEFE, 0xFF00, 0xFFF8,
    0xFFFC, 0xFFFF, 0};
// A space between other characters; a vertical bar there in the extended mode only.
constexpr std::uint32_t kSymbolNameTriples[] = {2, 0x20, 0x20, 16, 0x7C, 0x7C, 0};

// The table is read in pairs up to a zero low bound, so a range can't start at character 0 and the
// closing 0 must stay.
bool nameCharInRanges(std::uint32_t c, const std::uint32_t* ranges) {
  for (int i = 0; i + 1 < kNameTableValuesRead && ranges[i] != 0; i += 2)
    if (c >= ranges[i] && c <= ranges[i + 1]) return true;
  return false;
}

// A triple counts when its mask shares a bit with the position class. An inner character has class
// 2, or 18 in the extended mode: the space (mask 2) matches both, the vertical bar (mask 16) just
// 18.
bool nameCharInTriples(std::uint32_t c, std::uint32_t positionClass, const std::uint32_t* triples) {
  for (int i = 0; i + 2 < kNameTableValuesRead && triples[i] != 0; i += 3)
    if ((triples[i] & positionClass) != 0 && c >= triples[i + 1] && c <= triples[i + 2])
      return true;
  return false;
}

}  // namespace

int odValidateNameChars(const OdString& name, bool extended, const std::uint32_t* ranges,
                        const std::uint32_t* triples) {
  const int length = name.getLength();
  if (length == 0) return 0;
  const OdChar* chars = name.c_str();
  for (int i = 0; i < length && i < kNameCharsLooked; ++i) {
    // The first position is tested before the last, so a name of one character has class 1, not 4.
    std::uint32_t positionClass = i == 0 ? 1 : i + 1 == length ? 4 : 2;
    // Times 9 keeps the bit and adds a copy three places higher (1 to 9, 2 to 18, 4 to 36).
    // Ordinary triples therefore still apply in the extended mode, and masks of the higher bits
    // apply there alone.
    if (extended) positionClass *= 9;
    const std::uint32_t c = chars[i];
    if (!(ranges && nameCharInRanges(c, ranges)) &&
        !(triples && nameCharInTriples(c, positionClass, triples)))
      return i;
  }
  return -1;
}

OdResult odValidateSymbolName(const OdString& name, const OdDbDatabase*, bool extended) {
  return odValidateNameChars(name, extended, kSymbolNameRanges, kSymbolNameTriples) == -1
             ? eOk
             : eInvalidInput;
}
