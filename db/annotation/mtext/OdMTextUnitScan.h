// Scans of text units four at a time: multiline text contents are read whole for an embedded 0
// before every layout and for escapes after every load.
#pragma once

#include <cstdint>
#include <cstring>
#include "platform/kernel/OdString.h"

// The first `unit` in [p, limit), or `limit`.
inline const OdChar* odFirstUnitOf(const OdChar* p, const OdChar* limit, OdChar unit) {
  constexpr std::uint64_t kOnes = 0x0001000100010001ULL, kHighs = 0x8000800080008000ULL;
  const std::uint64_t spread = kOnes * unit;
  while (limit - p >= 4) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    // A lane of `word` equal to `unit` becomes 0: some lane is 0 exactly when this is not 0.
    const std::uint64_t x = word ^ spread;
    if ((x - kOnes) & ~x & kHighs) break;
    p += 4;
  }
  while (p < limit && *p != unit) ++p;
  return p;
}

// Whether `text` holds `needle` (of two or more units) anywhere.
inline bool odTextHolds(const OdString& text, const OdChar* needle, int needleLength) {
  const OdChar* p = text.c_str();
  const OdChar* const end = p + text.getLength();
  while (end - p >= needleLength) {
    p = odFirstUnitOf(p, end - needleLength + 1, needle[0]);
    if (end - p < needleLength) return false;
    if (std::memcmp(p, needle, sizeof(OdChar) * std::size_t(needleLength)) == 0) return true;
    ++p;
  }
  return false;
}
