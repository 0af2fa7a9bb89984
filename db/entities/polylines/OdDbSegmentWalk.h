// Walking the segments of a polyline by their lengths: the distance at a parameter (segment index
// plus fraction) and the parameter at a distance, shared by the 2D and 3D polylines.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include "platform/kernel/OdResult.h"

namespace odDbSegmentWalk {
constexpr double kTol = 1e-10;
// A remaining parameter up to this value still lies in the current segment.
constexpr double kOvershoot = 1.0000000001;

// `lengthOf(k)` is the length of segment k.
template <class LengthOf>
OdResult distanceAtParameter(std::size_t segments, LengthOf lengthOf, double param, double& dist) {
  dist = 0.0;
  if (param < -kTol) return eInvalidInput;
  double rest = param;
  for (std::size_t k = 0; k < segments; ++k) {
    if (rest <= kOvershoot) {
      dist += std::max(rest, 0.0) * lengthOf(k);
      return eOk;
    }
    dist += lengthOf(k);
    rest -= 1.0;
  }
  return std::fabs(rest) > kTol ? eInvalidInput : eOk;
}

// With `goRound` a longer distance goes round the closed chain again (whole turns counted at
// once; a chain whose turn adds no length cannot reach it).
template <class LengthOf>
OdResult parameterAtDistance(std::size_t segments, LengthOf lengthOf, bool goRound, double dist,
                             double& param) {
  param = 0.0;
  if (dist < -kTol || !std::isfinite(dist)) return eInvalidInput;
  if (goRound) {
    double total = 0.0;
    for (std::size_t k = 0; k < segments; ++k) total += lengthOf(k);
    if (dist > total + kTol) {
      if (total <= kTol) return eInvalidInput;
      const double turns = std::floor(dist / total);
      param = turns * double(segments);
      dist -= turns * total;
    }
  }
  for (std::size_t k = 0; k < segments; ++k) {
    const double length = lengthOf(k);
    if (dist <= length + kTol) {
      // A segment of no length is passed at its start.
      param += length <= kTol ? 0.0 : std::min(dist, length) / length;
      return eOk;
    }
    param += 1.0;
    dist -= length;
  }
  return std::fabs(dist) > kTol ? eInvalidInput : eOk;
}
}  // namespace odDbSegmentWalk
