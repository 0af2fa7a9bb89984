// Device-pixel arithmetic shared by the device and its views.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include "gs/OdGsDevice.h"

// Rounds half away from zero and clamps to the signed 32-bit range (NaN gives the minimum), so
// that a far-off real coordinate never overflows a pixel coordinate.
inline long odgsToDevicePixel(double value) {
  const double r = std::round(value);
  if (!(r >= static_cast<double>(std::numeric_limits<OdInt32>::min())))
    return std::numeric_limits<OdInt32>::min();
  if (r > static_cast<double>(std::numeric_limits<OdInt32>::max()))
    return std::numeric_limits<OdInt32>::max();
  return static_cast<long>(r);
}

// The rectangle with minimum not above maximum on both axes.
inline OdGsDCRect odgsNormalised(OdGsDCRect r) {
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.bottom > r.top) std::swap(r.bottom, r.top);
  return r;
}
