// Tolerances of the clipping engine. Every coordinate comparison of the engine is a tolerance
// test; the tolerance follows the magnitude of the coordinates so that drawings far from the
// origin are clipped as reliably as drawings near it.
#pragma once

#include <cstdint>

namespace ExClip {

// How a tolerance setting turns into a linear tolerance.
enum ClipToleranceMode : std::int32_t {
  kClipToleranceAutomatic = 0,  // the automatic value alone
  kClipToleranceAbsolute = 1,   // the value itself
  kClipToleranceMultiple = 2,   // the automatic value times the value
  kClipTolerancePlus = 3,       // the automatic value plus the value
};

struct ClipTolerance {
  double value = 1e-10;
  std::int32_t mode = kClipToleranceAutomatic;
  std::int32_t reserved = 0;
};

// Twice the spacing of doubles at magnitude m (|m| = f * 2^e with f in [0.5, 1) gives
// 2^(e-52)); the smallest normal double for m = 0.
double ClipExactEpsilon(double m);

// The tolerance set of the planar polygon tests.
struct ClipPolyTolerances {
  double linear = 1e-10;
  double twiceLinear = 2e-10;
  double fourTimesLinear = 4e-10;
  double area = 8e-10;
  double parametric = 1e-10;
  double* target = nullptr;  // receives the linear value each time the set is computed
};

// Recomputes the set for coordinates of magnitude m, the automatic value scaled by factor.
void updateTolerances(ClipPolyTolerances& tolerances, double m, double factor,
                      const ClipTolerance& setting);

}  // namespace ExClip
