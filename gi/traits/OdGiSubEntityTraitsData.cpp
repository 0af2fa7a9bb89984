/*
 * Compares the plain settings first, and only when they agree walks the 16 matrix entries,
 * stopping at the first one outside the tolerance.
 */
#include "gi/traits/OdGiSubEntityTraitsData.h"
#include <cmath>

bool odMapperDiffers(const OdGiMapper& a, const OdGiMapper& b) {
  if (a.projection() != b.projection() || a.uTiling() != b.uTiling() ||
      a.vTiling() != b.vTiling() || a.autoTransform() != b.autoTransform())
    return true;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col)
      if (std::fabs(a.transform()(row, col) - b.transform()(row, col)) > 1e-10) return true;
  return false;
}
