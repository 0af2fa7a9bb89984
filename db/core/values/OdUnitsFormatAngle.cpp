// Angles as text: decimal degrees, degrees-minutes-seconds, grads, radians and surveyor's
// bearings.
#include <algorithm>
#include <cmath>
#include <string>
#include "db/core/values/OdUnitsFormatter.h"
#include "platform/ge/OdGe.h"
#include "platform/kernel/OdNumberText.h"

namespace {

// Limits the precision for the degree, minute and second forms, bearings included, and so the
// power of ten in odUnitsDmsScale.
constexpr int kUnitsMaxDmsPrecision = 18;

// Widens byte by byte, which is right for ASCII alone; the callers pass number texts.
std::u16string unitsAngleAscii(const std::string& ascii) {
  return std::u16string(ascii.begin(), ascii.end());
}

// The part of a turn in [0, 1).
double unitsTurnFraction(double radians) {
  // trunc drops whole turns but keeps the sign, so a negative rest is moved up by one turn: -pi/2
  // gives -0.25 and then 0.75.
  double turns = radians / Oda2PI;
  turns -= std::trunc(turns);
  if (turns < 0.0) turns += 1.0;
  // A tiny negative angle rounds to a whole turn, which is the zero angle.
  return turns >= 1.0 ? 0.0 : turns;
}

std::u16string unitsDecimalAngle(double value, int precision, int zeroSuppression,
                                 const OdChar* decimalSeparator, const char16_t* suffix) {
  precision = odUnitsLimitPrecision(value, precision);
  return std::u16string(
             odUnitsFormatDecimal(value, precision, zeroSuppression, decimalSeparator).view()) +
         suffix;
}

std::u16string unitsDmsText(double degrees, int precision) {
  return std::u16string(odUnitsFormatDms(odUnitsSplitDms(degrees, precision), precision).view());
}

// The angle from the north-south line, between the letters of its two directions.
std::u16string unitsBearingTail(double fromMeridian, int precision, int unitMode, char16_t side) {
  // Unit mode 0 sets blanks around the angle, "N 45d E"; other modes close it up to "N45dE".
  const std::u16string blank = unitMode == 0 ? u" " : u"";
  return blank + unitsDmsText(std::fabs(fromMeridian), precision) + blank + side;
}

std::u16string unitsBearingText(double turns, int precision, int unitMode) {
  precision = std::min(precision, kUnitsMaxDmsPrecision);
  const double scale = odUnitsDmsScale(precision);
  const double tolerance = 0.5 / scale;
  // Rounding to the last shown unit comes before the quadrant is chosen. An angle a hair off an
  // axis therefore becomes the plain direction and not a bearing of zero or ninety degrees.
  const double degrees = std::floor(turns * 360.0 * scale + 0.5) / scale;
  const bool coarse = precision == 0;
  // The four axes are settled before the quadrants. At precision 0 they are written out as
  // bearings, at finer precisions as a single letter.
  if (std::fabs(degrees - 180.0) <= tolerance) return coarse ? u"S 90d W" : u"W";
  if (degrees <= tolerance || std::fabs(degrees - 360.0) <= tolerance)
    return coarse ? u"N 90d E" : u"E";
  // Degrees run counterclockwise from east, so the upper half is measured from north at 90: 30
  // gives "N 60d E" and 135 gives "N 45d W".
  if (degrees < 180.0) {
    if (std::fabs(degrees - 90.0) <= tolerance) return coarse ? u"N 0d E" : u"N";
    return u"N" +
           unitsBearingTail(90.0 - degrees, precision, unitMode, degrees < 90.0 ? u'E' : u'W');
  }
  if (std::fabs(degrees - 270.0) <= tolerance) return coarse ? u"S 0d E" : u"S";
  // The lower half is measured from south at 270: 200 gives "S 70d W" and 300 gives "S 30d E".
  return u"S" +
         unitsBearingTail(270.0 - degrees, precision, unitMode, degrees < 270.0 ? u'W' : u'E');
}

}  // namespace

OdString odUnitsFormatAngle(double radians, int unitKind, int precision, int zeroSuppression,
                            int unitMode, const OdChar* decimalSeparator) {
  // An angle that is no number has no place on the circle: its own text says so.
  if (!std::isfinite(radians)) return OdString(unitsAngleAscii(odDoubleToText(radians, 'f', 0)));
  const double turns = unitsTurnFraction(radians);
  // A negative precision counts as 0. The upper limit is left to each form, as decimal texts and
  // degree-minute-second texts have different ones.
  precision = std::max(precision, 0);
  switch (unitKind) {
    case 1:
      return OdString(unitsDmsText(turns * 360.0, std::min(precision, kUnitsMaxDmsPrecision)));
    case 2:
      return OdString(
          unitsDecimalAngle(turns * 400.0, precision, zeroSuppression, decimalSeparator, u"g"));
    case 3:
      return OdString(
          unitsDecimalAngle(turns * Oda2PI, precision, zeroSuppression, decimalSeparator, u"r"));
    case 4:
      return OdString(unitsBearingText(turns, precision, unitMode));
    default:
      return OdString(
          unitsDecimalAngle(turns * 360.0, precision, zeroSuppression, decimalSeparator, u""));
  }
}

// The number of smallest shown units in a degree: minutes for precision 1 and 2, seconds for 3 and
// 4, then decimals of a second. Precision 6 gives 360000, hundredths of a second. The steps must
// match the parts that odUnitsFormatDms writes.
double odUnitsDmsScale(int precision) {
  precision = std::clamp(precision, 0, kUnitsMaxDmsPrecision);
  if (precision == 0) return 1.0;
  if (precision <= 2) return 60.0;
  if (precision <= 4) return 3600.0;
  return 3600.0 * std::pow(10.0, precision - 4);
}

OdUnitsDms odUnitsSplitDms(double degrees, int precision) {
  OdUnitsDms dms;
  // Whole degrees beyond an int (or NaN) are no angle of one turn: nothing to split.
  if (!(std::fabs(degrees) < 2147483647.0)) return dms;
  const double scale = odUnitsDmsScale(precision);
  // Rounding the whole angle first lets a carry reach the degrees: 29.9999 at precision 2 becomes
  // 30 degrees 0 minutes, not 29 degrees 60 minutes.
  const double rounded = std::floor(degrees * scale + 0.5) / scale;
  const double whole = std::floor(rounded);
  // The subtraction can leave a value just under a whole minute, which floor would lower by one;
  // rounding again prevents that. For 45.5 at precision 2 this gives 30.
  const double minutes = std::floor((rounded - whole) * 60.0 * scale + 0.5) / scale;
  dms.degrees = static_cast<int>(whole);
  dms.minutes = static_cast<int>(std::floor(minutes));
  dms.seconds = (minutes - std::floor(minutes)) * 60.0;
  return dms;
}

OdString odUnitsFormatDms(const OdUnitsDms& dms, int precision) {
  precision = std::clamp(precision, 0, kUnitsMaxDmsPrecision);
  std::u16string text = unitsAngleAscii(std::to_string(dms.degrees)) + u"d";
  if (precision == 0) return OdString(text);
  text += unitsAngleAscii(std::to_string(dms.minutes)) + u"'";
  if (precision <= 2) return OdString(text);
  // Precision 3 and 4 show whole seconds and each further step adds one decimal, so 6 shows two.
  // The seconds come unrounded from the split and are rounded in this text.
  text += unitsAngleAscii(odDoubleToText(dms.seconds, 'f', std::max(precision - 4, 0))) + u"\"";
  return OdString(text);
}
