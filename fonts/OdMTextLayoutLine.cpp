#include "fonts/OdMTextLayoutLine.h"
#include <algorithm>

double OdMTextLayoutLine::alignmentHeight(OdUInt16 style) const {
  if (style == 1) return std::max({ascent, stackHeight, spacedTextHeight});
  return largestTextHeight;
}

double OdMTextLayoutLine::spaceBelow(double factor) const {
  const double a = ascent, t = topItemHeight, s = stackHeight, h = spacedTextHeight;
  const double x = factor, g = x - 1.0;
  if (std::max(h, a) < s) {
    // A stack taller than the text: below it only what the text itself would claim beyond it.
    const double o = (t / 3 - (s - a)) * x;
    const double e = (4 * h / 3 - s) * x;
    if (o > 0 && e > 0) return std::max(o, e) + g * s;
    return g * s;
  }
  if (h >= a) return x * h / 3 + g * h;
  if (h <= s) return x * t / 3 + g * a;
  const double f = x * h / 3 - (a - h) + g * h;
  const double b = x * t / 3 + g * a;
  return f >= b ? f : b;
}
