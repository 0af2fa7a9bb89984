/*
 * Scales the engine's comparison tolerances to the size of the coordinates: the spacing of doubles
 * at that magnitude gives an automatic value, the setting adjusts or replaces it, and the area and
 * parametric tolerances follow.
 */
#include "gi/clipengine/ClipTolerance.h"
#include <cfloat>
#include <cmath>

namespace ExClip {

double ClipExactEpsilon(double m) {
  m = std::fabs(m);
  if (m == 0.0) return DBL_MIN;
  if (!std::isfinite(m)) return DBL_MAX;
  int e = 0;
  std::frexp(m, &e);
  return std::ldexp(1.0, e - 52);
}

void updateTolerances(ClipPolyTolerances& t, double m, double factor,
                      const ClipTolerance& setting) {
  const double automatic = ClipExactEpsilon(m) * factor;
  switch (setting.mode) {
    case kClipToleranceAbsolute:
      t.linear = setting.value;
      break;
    case kClipToleranceMultiple:
      t.linear = automatic * setting.value;
      break;
    case kClipTolerancePlus:
      t.linear = automatic + setting.value;
      break;
    default:
      t.linear = automatic;
      break;
  }
  t.twiceLinear = 2.0 * t.linear;
  t.fourTimesLinear = 4.0 * t.linear;
  // An absolute setting ignores the magnitude, so the area is the linear value squared: 0.01 gives
  // area 0.0001 and, as that lies within 1e-10 to 0.001, the same parametric value.
  if (m >= 1e17 || setting.mode == kClipToleranceAbsolute) {
    t.area = t.linear > 1e17 ? 8.0 * t.linear : t.linear * t.linear;
  } else {
    t.area = ClipExactEpsilon(m * m) * factor;
    if (setting.mode == kClipToleranceMultiple) t.area *= setting.value;
    if (setting.mode == kClipTolerancePlus) t.area += setting.value;
  }
  t.parametric = t.area < 1e-10 ? 1e-10 : (t.area > 0.001 ? 0.001 : t.area);
  if (t.target) *t.target = t.linear;
}

}  // namespace ExClip
