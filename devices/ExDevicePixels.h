// Pixel arithmetic of the picture device: rounding to device pixels and the one conversion of a
// pen width from device pixels into the converter's lineweight unit.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include "gs/OdGsDCGeometry.h"

// Half away from zero, saturated to 32 bits (NaN gives the minimum).
inline std::int32_t roundedPixel(double value) {
  return static_cast<std::int32_t>(odgsToDevicePixel(value));
}

// A pen width in device pixels as hundredths of a millimetre at `pixelsPerMm` output pixels per
// millimetre: the converter turns it back into pixels (truncating for metafile pens), so the
// value is the nearest one that gives back at least the width asked for. 0 without a
// resolution, when the converter draws every pen one pixel wide anyway. The width may be
// fractional: a lineweight that the view scaled into pixels comes back as itself.
inline std::int32_t devicePixelsToLineweight(double pixels, double pixelsPerMm) {
  if (!(pixelsPerMm > 0.0) || !(pixels > 0.0)) return 0;
  const double exact = pixels * 100.0 / pixelsPerMm;
  if (!(exact < std::numeric_limits<std::int32_t>::max() - 1.0))
    return std::numeric_limits<std::int32_t>::max();
  auto weight = static_cast<std::int32_t>(std::lround(exact));
  if (weight * pixelsPerMm / 100.0 < pixels - 1e-9) ++weight;
  return weight;
}
