/*
 * Both functions only read their arguments and keep no state.
 */
#include "gi/OdGiUtils.h"
#include <algorithm>
#include "platform/ge/OdGePolygon.h"
#include "platform/kernel/OdError.h"

bool odGiIsValidPolygon2d(const OdGePoint2dArray& polygon) {
  if (polygon.isEmpty()) throw OdError(eInvalidIndex);
  unsigned count = polygon.length();
  // A square closed by repeating its first point counts as four corners, not five.
  if (count > 1 && polygon[0].isEqualTo(polygon[count - 1])) --count;
  if (count <= 2) return false;
  return !odgeIsPolygonSelfIntersecting(polygon.getPtr(), polygon.length());
}

bool odGiCompareKeyArrays(const OdGiKeyArray& a, const OdGiKeyArray& b) {
  const size_t common = std::min(a.words.size(), b.words.size());
  // The first differing word decides before length does: {2} sorts after {1, 9}, but {1} sorts
  // before it.
  for (size_t i = 0; i < common; ++i)
    if (a.words[i] != b.words[i]) return a.words[i] < b.words[i];
  if (a.words.size() != b.words.size()) return a.words.size() < b.words.size();
  return a.trailing < b.trailing;
}
