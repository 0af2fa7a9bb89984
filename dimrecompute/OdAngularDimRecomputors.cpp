/*
 * Turns a measured angle in radians into dimension text in degrees, degrees-minutes-seconds,
 * gradians or radians. formatMeasurementText copies the dimension variables, puts the angular
 * precision and zero suppression into the fields used for composing, and records the unit in
 * m_angularUnit. formatValue then picks the conversion factor and the suffix by that member.
 */
#include "dimrecompute/OdAngularDimRecomputors.h"
#include <algorithm>
#include <cmath>
#include "platform/ge/OdGe.h"
#include "platform/kernel/OdError.h"

namespace {
OdString angularDegreesMinutesSeconds(double degrees, int precision, int zeroSuppression) {
  // Precision 0 gives whole degrees, 1 and 2 add minutes, 3 and above add seconds; from 5 on the
  // seconds get decimals, so 6 gives two.
  const int parts = precision <= 0 ? 0 : (precision <= 2 ? 1 : 2);
  const int secondsDecimals = std::max(0, precision - 4);
  double total = std::fabs(degrees);
  const double unit =
      parts == 0 ? 1.0 : (parts == 1 ? 1.0 / 60.0 : 1.0 / 3600.0 / std::pow(10.0, secondsDecimals));
  // Rounding the whole angle before splitting it lets the carry run up: 29.9999 degrees shown to
  // minutes becomes 30 degrees 0', not 29 degrees 60'.
  total = std::floor(total / unit + 0.5) * unit;
  const int d = int(std::floor(total + 1e-9));
  OdString text;
  text.format(u"%d\u00B0", d);
  if (parts >= 1) {
    const double minutesValue = (total - d) * 60.0;
    const int m = int(std::floor(minutesValue + 1e-9));
    OdString piece;
    piece.format(u"%d'", m);
    text += piece;
    if (parts == 2) {
      const double seconds = (minutesValue - m) * 60.0;
      text += odDimFormatDecimalText(false, (zeroSuppression & 8) != 0, secondsDecimals, seconds,
                                     0.0, '.') +
              u"\"";
    }
  }
  return degrees < 0.0 ? OdString(u"-") + text : text;
}
}  // namespace

OdString OdAngularDimRecomputorBase::formatValue(double value, const OdDimValueFormat& f) const {
  const bool leading = (f.zeroSuppression & 4) != 0, trailing = (f.zeroSuppression & 8) != 0;
  switch (m_angularUnit) {
    case 1:
      return angularDegreesMinutesSeconds(value * 180.0 / OdaPI, f.precision, f.zeroSuppression);
    case 2:
      return odDimFormatDecimalText(leading, trailing, f.precision, value * 200.0 / OdaPI,
                                    f.roundingIncrement, f.decimalSeparator) +
             u"g";
    case 3:
      return odDimFormatDecimalText(leading, trailing, f.precision, value, f.roundingIncrement,
                                    f.decimalSeparator) +
             u"r";
    default:
      return odDimFormatDecimalText(leading, trailing, f.precision, value * 180.0 / OdaPI,
                                    f.roundingIncrement, f.decimalSeparator) +
             u"\u00B0";
  }
}

OdString OdAngularDimRecomputorBase::formatMeasurementText(const OdDimensionInfo& vars) const {
  // Angles take their precision and zero suppression from the angular variables.
  OdDimensionInfo angular = vars;
  angular.dimdec = vars.dimadec >= 0 ? vars.dimadec : vars.dimdec;
  // Bits 1 and 2 of dimazin become bits 4 and 8, which formatValue tests for leading and trailing
  // zeros; 3 gives 12.
  angular.dimzin = OdUInt8(((vars.dimazin & 1) ? 4 : 0) | ((vars.dimazin & 2) ? 8 : 0));
  angular.dimrnd = 0.0;
  angular.dimalt = false;
  angular.dimmzs = OdString();
  // formatValue chooses its unit by this member, so it must be set before the text is composed.
  const_cast<OdAngularDimRecomputorBase*>(this)->m_angularUnit = vars.dimaunit;
  return composeText(angular);
}

