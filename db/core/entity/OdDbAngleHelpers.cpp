/*
 * Three independent, stateless helpers for entity code; they hold no data and need no order of
 * calls.
 */
#include "db/core/entity/OdDbAngleHelpers.h"
#include <cmath>
#include "platform/ge/OdGe.h"

double odAngleIntoSameTurn(double value, double reference) {
  const double distance = std::fabs(reference - value);
  if (distance < OdaPI) return value;
  // Value 0.5 and reference 7 are 6.5 apart, or 1.03 turns, so one turn is added and 6.78
  // returned.
  const double turns = distance / Oda2PI;
  double whole = std::floor(turns);
  if (turns - whole >= 0.5) whole += 1.0;
  return reference > value ? value + whole * Oda2PI : value - whole * Oda2PI;
}

bool odPoint2dEqualWithinTolerance(const OdGePoint2d& a, const OdGePoint2d& b) {
  const double dx = a.x - b.x;
  if (dx > 1e-10 || dx < -1e-10) return false;
  const double dy = a.y - b.y;
  return dy <= 1e-10 && dy >= -1e-10;
}

int odMTextVerticalModeFromAttachment(int attachment) {
  if (attachment >= 4 && attachment <= 6) return 2;
  if (attachment >= 7 && attachment <= 9) return 1;
  return 3;
}
