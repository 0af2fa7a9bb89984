// The reals of xrecord data as files store them: eight bytes, little-endian binary64.
#pragma once

#include <bit>
#include "platform/kernel/OdTypes.h"

// Decodes the real at `position` and moves it on by 8 bytes. A real with an exponent field of 0
// or 2047 (zeros, subnormals, infinities and NaNs) reads as 0.0: a file's NaN would otherwise
// travel into geometry and header values that every later step trusts to be finite.
inline double odDoubleFromBits(const OdUInt8*& position) {
  OdUInt64 bits = 0;
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | position[i];
  position += 8;
  const unsigned exponent = unsigned((bits >> 52) & 0x7FF);
  if (exponent == 0 || exponent == 0x7FF) return 0.0;
  return std::bit_cast<double>(bits);
}
