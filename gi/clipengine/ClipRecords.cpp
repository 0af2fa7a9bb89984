/*
 * Keeps crossing chains ordered by segment and then value through a binary search, and builds box
 * corners as the origin loop followed by the same loop shifted by c.
 */
#include "gi/clipengine/ClipRecords.h"
#include <algorithm>

namespace ExClip {

void insertSorted(ClipParamChain& chain, const ClipParam& param) {
  const auto at =
      std::upper_bound(chain.begin(), chain.end(), param,
                       [](const ClipParam& a, const ClipParam& b) { return a.isBefore(b); });
  chain.insert(at, param);
}

std::array<OdGePoint3d, 8> ClipOrientedBox::corners() const {
  return {origin,     origin + a,     origin + a + b,     origin + b,
          origin + c, origin + c + a, origin + c + a + b, origin + c + b};
}

}  // namespace ExClip
