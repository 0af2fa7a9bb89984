// Angle arithmetic of elliptical arcs.
#include "db/core/entity/OdDbEllipticalAngles.h"
#include "platform/ge/OdGe.h"

#include <cmath>

namespace {
// An absolute bound in radians, within which an angle counts as 0 or as a full turn.
constexpr double kAngleTolerance = 1e-10;
}  // namespace

double odMoveAngleToNearestTurn(double value, double reference) {
  const double difference = reference - value;
  if (std::fabs(difference) < OdaPI) return value;
  // Value 0.5 and reference 12 give floor(1.83 + 0.5) = 2 turns, so 13.07.
  const double turns = std::floor(difference / Oda2PI + 0.5);
  return value + turns * Oda2PI;
}

double odEllipseAngleToParam(double angle, double ratio) {
  if (std::fabs(angle) <= kAngleTolerance) return 0.0;
  if (std::fabs(angle - Oda2PI) <= kAngleTolerance) return Oda2PI;
  // atan2 answers within half a turn of 0, so the angle's own turn must be restored afterwards.
  const double parameter = std::atan2(std::sin(angle), ratio * std::cos(angle));
  return odMoveAngleToNearestTurn(parameter, angle);
}

void odWrapAngleIntoTurn(double base, double tolerance, double& angle) {
  const double lower = base - tolerance;
  if (angle < lower) {
    // With base 0, -7 becomes -0.717, still too low, and the added turn gives 5.566.
    angle = base - std::fmod(base - angle, Oda2PI);
    if (angle < lower) angle += Oda2PI;
    return;
  }
  const double top = base + Oda2PI;
  const double upper = top + tolerance;
  if (angle > upper) {
    angle = top + std::fmod(angle - top, Oda2PI);
    if (angle > upper) angle -= Oda2PI;
  }
}
