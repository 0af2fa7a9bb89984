#pragma once
// A parameter range kept as its two bounds and two flag bits, where the platform interval takes
// 32 bytes: every curve and surface record holds one or two, and their tolerance is always
// 1e-12. The flags of several ranges share one byte, two bits a range from `shift`: bounded
// below, bounded above. Unpacking gives back the interval as it was packed, bit for bit.
#include <cstdint>
#include "platform/ge/OdGeInterval.h"

namespace ACIS {

inline OdGeInterval unpackRange(double lower, double upper, std::uint8_t flags, int shift) {
  OdGeInterval range(1e-12);
  const bool below = (flags >> shift) & 1;
  const bool above = (flags >> (shift + 1)) & 1;
  if (below && above)
    range.set(lower, upper);
  else if (below)
    range.set(true, lower);
  else if (above)
    range.set(false, upper);
  return range;
}

inline void packRange(const OdGeInterval& range, double& lower, double& upper, std::uint8_t& flags,
                      int shift) {
  lower = range.lowerBound();
  upper = range.upperBound();
  const int bits = (range.isBoundedBelow() ? 1 : 0) | (range.isBoundedAbove() ? 2 : 0);
  flags = std::uint8_t((flags & ~(3 << shift)) | (bits << shift));
}

}  // namespace ACIS
