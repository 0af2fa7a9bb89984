// Angle arithmetic of elliptical arcs.
#include "db/core/OdDbEllipticalAngles.h"

#include <cmath>

namespace {
constexpr double kTwoPi = 6.283185307179586;
constexpr double kPi = 3.141592653589793;
constexpr double kAngleTolerance = 1e-10;
}  // namespace

// Brings value within half a turn of reference by adding whole turns; a value already that close
// returns unchanged. With -π/2 and reference 3π/2 the difference is one turn, so 3π/2 comes back.
double odMoveAngleToNearestTurn(double value, double reference) {
  const double difference = reference - value;
  if (std::fabs(difference) < kPi) return value;
  const double turns = std::floor(difference / kTwoPi + 0.5);
  return value + turns * kTwoPi;
}

double odEllipseAngleToParam(double angle, double ratio) {
  if (std::fabs(angle) <= kAngleTolerance) return 0.0;
  if (std::fabs(angle - kTwoPi) <= kAngleTolerance) return kTwoPi;
  // Scaling the cosine by ratio turns the polar angle into the ellipse parameter: 225° at ratio
  // 0.5 gives -116.57° from atan2, which the next step moves to 243.43°.
  const double parameter = std::atan2(std::sin(angle), ratio * std::cos(angle));
  return odMoveAngleToNearestTurn(parameter, angle);
}

void odWrapAngleIntoTurn(double base, double tolerance, double& angle) {
  const double lower = base - tolerance;
  if (angle < lower) {
    // From base 0, -7 becomes -0.717 and then 5.566.
    angle = base - std::fmod(base - angle, kTwoPi);
    if (angle < lower) angle += kTwoPi;
    return;
  }
  const double top = base + kTwoPi;
  const double upper = top + tolerance;
  if (angle > upper) {
    angle = top + std::fmod(angle - top, kTwoPi);
    if (angle > upper) angle -= kTwoPi;
  }
}
