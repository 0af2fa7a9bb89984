#include "platform/ge/OdGeArcStep.h"

#include <cmath>

#include "platform/ge/OdGe.h"

namespace {
// A million segments is far beyond any visible need; past it the input is nonsense.
constexpr double kMaxArcSegments = 1.0e6;
}  // namespace

double odGeArcSampleStep(double deviation, double radius) {
  const double ratio = deviation / std::fabs(radius);
  if (!(ratio > 0.0))  // also catches NaN and 0/0
    return OdaPI / 16.0;
  if (ratio < 5e-6)
    return Oda2PI / 1000.0;
  if (ratio >= 2.0)
    return OdaPI / 2.0;
  const double step = 2.0 * std::acos(1.0 - ratio);
  return step > OdaPI4 ? OdaPI4 : step;
}

int odGeArcSegmentCount(double sweep, double deviation, double radius) {
  if (radius == 0.0 || !std::isfinite(radius) || !std::isfinite(sweep))
    return 0;
  const double n = std::ceil(std::fabs(sweep) / odGeArcSampleStep(deviation, radius));
  if (n > kMaxArcSegments)
    return static_cast<int>(kMaxArcSegments);
  return static_cast<int>(n);
}
