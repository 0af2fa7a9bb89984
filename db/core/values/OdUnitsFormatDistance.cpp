// Distances as text: scientific, decimal, engineering, architectural and fractional, and the
// pieces they are made of (decimal digits, fractions, feet and inches).
#include <algorithm>
#include <cmath>
#include <string>
#include "db/core/values/OdUnitsFormatter.h"
#include "platform/kernel/OdNumberText.h"

namespace {

// Architectural and fractional denominators are 2^precision in a 32-bit integer.
constexpr int kUnitsMaxFractionPrecision = 30;

std::u16string unitsAsciiToU16(const std::string& ascii) {
  return std::u16string(ascii.begin(), ascii.end());
}

std::u16string unitsIntegerText(OdInt64 value) { return unitsAsciiToU16(std::to_string(value)); }

// The feet of a feet-and-inches text: written unless they are 0 and suppressed (bit 1); zero
// inches are wanted after written feet unless suppressed (bit 2), and always without feet.
struct UnitsFeetPart {
  bool written = false;
  bool zeroInchesWanted = true;
};

UnitsFeetPart unitsAppendFeet(std::u16string& text, OdInt64 feet, int zeroSuppression) {
  UnitsFeetPart part;
  if (feet > 0 || !(zeroSuppression & 1)) {
    text += unitsIntegerText(feet) + u"'";
    part.written = true;
    part.zeroInchesWanted = !(zeroSuppression & 2);
  }
  return part;
}

enum class UnitsDistanceKind { kScientific, kDecimal, kEngineering, kArchitectural, kFractional };

// The kind that writes the magnitude: kinds that cannot hold it fall back to scientific.
UnitsDistanceKind unitsDistanceKindFor(int unitKind, double magnitude, int precision) {
  if (!std::isfinite(magnitude)) return UnitsDistanceKind::kScientific;
  switch (unitKind) {
    case 1:
      return UnitsDistanceKind::kScientific;
    case 3:
      return magnitude > 25769803775.0 ? UnitsDistanceKind::kScientific
                                       : UnitsDistanceKind::kEngineering;
    case 4:
      return magnitude > 25769803776.0 - std::ldexp(1.0, -precision)
                 ? UnitsDistanceKind::kScientific
                 : UnitsDistanceKind::kArchitectural;
    case 5:
      return magnitude > 2147483647.0 ? UnitsDistanceKind::kScientific
                                      : UnitsDistanceKind::kFractional;
    default:
      return magnitude > 9999999999999998.0 ? UnitsDistanceKind::kScientific
                                            : UnitsDistanceKind::kDecimal;
  }
}

// printf writes at least two exponent digits, which is the form these texts keep below 100.
std::u16string unitsScientificText(double magnitude, int precision) {
  return unitsAsciiToU16(odDoubleToText(magnitude, 'E', std::min(precision, 15)));
}

// Appends the decimal text of the magnitude; a text that rounds to zero drops the sign.
void unitsAppendDecimal(std::u16string& text, double magnitude, int precision, int zeroSuppression,
                        const OdChar* decimalSeparator, const OdChar* thousandsSeparator) {
  precision = odUnitsLimitPrecision(magnitude, precision);
  const OdString digits = odUnitsFormatDecimal(magnitude, precision, zeroSuppression,
                                               decimalSeparator, thousandsSeparator);
  if (odUnitsRoundsToZero(magnitude, precision)) text.clear();
  text += digits.view();
}

void unitsAppendEngineering(std::u16string& text, bool negative, double magnitude, int precision,
                            int zeroSuppression, int unitMode, const OdChar* decimalSeparator,
                            const OdChar* thousandsSeparator) {
  // Beyond 10^20 the rounding would overflow and could not change a double anyway.
  const double scale = std::pow(10.0, std::min(precision, 20));
  const double rounded = std::floor(magnitude * scale + 0.5) / scale;
  const auto feet = static_cast<OdInt64>(rounded / 12.0);
  // Never below 0: a quotient rounded up to the next foot must not write "-0.00".
  const double inches = std::max(rounded - 12.0 * static_cast<double>(feet), 0.0);
  precision = odUnitsLimitPrecision(inches, precision);
  const UnitsFeetPart feetPart = unitsAppendFeet(text, feet, zeroSuppression);
  const bool feetWritten = feetPart.written;
  const bool zeroInchesWanted = feetPart.zeroInchesWanted;
  const bool inchesRoundToZero = odUnitsRoundsToZero(inches, precision);
  if (negative && feet == 0 && inchesRoundToZero && !text.empty() && text[0] == u'-')
    text.erase(0, 1);
  if (inchesRoundToZero && feetWritten && !zeroInchesWanted) return;
  const OdString digits = odUnitsFormatDecimal(inches, precision, zeroSuppression, decimalSeparator,
                                               thousandsSeparator);
  if (unitMode == 0 && feetWritten) text += u'-';
  text += digits.view();
  if (!digits.isEmpty()) text += u'"';
}

std::u16string unitsArchitecturalText(bool negative, double magnitude, int precision,
                                      int zeroSuppression, int unitMode) {
  // The feet come from the value rounded finer than any fraction the inches can show, so that a
  // value just below a whole foot counts that foot and leaves a tiny negative rest of inches,
  // which the fraction rounds to 0.
  const double fine = std::pow(12.0, precision);
  const double rounded =
      precision <= 8 ? std::floor(magnitude * fine + 0.5) / fine : magnitude + 0.5 / fine;
  auto feet = static_cast<OdInt64>(rounded / 12.0);
  const double inches = magnitude - 12.0 * static_cast<double>(feet);
  OdUnitsFraction fraction = odUnitsSplitFraction(inches, precision);
  if (fraction.whole == 12) {
    ++feet;
    fraction.whole = 0;
  }
  return std::u16string(odUnitsComposeFeetInches(negative, feet, static_cast<int>(fraction.whole),
                                                 fraction.numerator, fraction.denominator,
                                                 zeroSuppression, unitMode)
                            .view());
}

void unitsAppendFractional(std::u16string& text, double magnitude, int precision, int unitMode) {
  const OdUnitsFraction fraction = odUnitsSplitFraction(magnitude, precision);
  if (fraction.whole == 0 && fraction.numerator == 0) {
    text = u"0";
    return;
  }
  if (fraction.whole != 0) text += unitsIntegerText(fraction.whole);
  if (fraction.numerator != 0) {
    if (fraction.whole != 0) text += unitMode == 0 ? u' ' : u'-';
    text += unitsIntegerText(fraction.numerator) + u"/" + unitsIntegerText(fraction.denominator);
  }
}

}  // namespace

OdString odUnitsFormatDistance(double distance, int unitKind, int precision, int zeroSuppression,
                               int unitMode, const OdChar* decimalSeparator,
                               const OdChar* thousandsSeparator) {
  const bool negative = distance < 0.0;
  const double magnitude = std::fabs(distance);
  precision = std::max(precision, 0);
  if (unitKind == 4 || unitKind == 5) precision = std::min(precision, kUnitsMaxFractionPrecision);
  std::u16string text = negative ? u"-" : u"";
  switch (unitsDistanceKindFor(unitKind, magnitude, precision)) {
    case UnitsDistanceKind::kScientific:
      text += unitsScientificText(magnitude, precision);
      break;
    case UnitsDistanceKind::kDecimal:
      unitsAppendDecimal(text, magnitude, precision, zeroSuppression, decimalSeparator,
                         thousandsSeparator);
      break;
    case UnitsDistanceKind::kEngineering:
      unitsAppendEngineering(text, negative, magnitude, precision, zeroSuppression, unitMode,
                             decimalSeparator, thousandsSeparator);
      break;
    case UnitsDistanceKind::kArchitectural:
      text = unitsArchitecturalText(negative, magnitude, precision, zeroSuppression, unitMode);
      break;
    case UnitsDistanceKind::kFractional:
      unitsAppendFractional(text, magnitude, precision, unitMode);
      break;
  }
  return OdString(text);
}

OdString odUnitsFormatDistanceCall(double distance, int unitKind, int precision,
                                   int zeroSuppression, int unitMode,
                                   const OdChar* decimalSeparator,
                                   const OdChar* thousandsSeparator) {
  return odUnitsFormatDistance(distance, unitKind, precision, zeroSuppression, unitMode,
                               decimalSeparator, thousandsSeparator);
}

OdString odUnitsFormatDecimal(double value, int precision, int zeroSuppression,
                              const OdChar* decimalSeparator, const OdChar* thousandsSeparator) {
  precision = std::max(precision, 0);
  const double magnitude = std::fabs(value);
  const std::string digits = odDoubleToText(magnitude, 'f', precision);
  std::size_t first = 0;
  std::size_t count = digits.size();
  if ((zeroSuppression & 8) && precision > 0) {
    while (count > 0 && digits[count - 1] == '0') --count;
    if (count > 0 && digits[count - 1] == '.') --count;
  }
  if ((zeroSuppression & 4) && value < 1.0 && count > 1 && digits[0] == '0') {
    first = 1;
    --count;
  }
  std::u16string text = unitsAsciiToU16(digits.substr(first, count));
  const std::size_t point = text.find(u'.');
  const std::u16string_view decimal = decimalSeparator ? decimalSeparator : u".";
  if (decimal != u".") {
    for (std::size_t at = text.find(u'.'); at != std::u16string::npos;
         at = text.find(u'.', at + decimal.size()))
      text.replace(at, 1, decimal);
  }
  if (thousandsSeparator && (!decimalSeparator || decimal != thousandsSeparator) &&
      magnitude >= 1000.0) {
    // Inserting from the right keeps the positions to the left valid.
    const std::size_t integerDigits = point == std::u16string::npos ? text.size() : point;
    for (std::ptrdiff_t at = std::ptrdiff_t(integerDigits) - 3; at > 0; at -= 3)
      text.insert(std::size_t(at), thousandsSeparator);
  }
  if (value < 0.0) text.insert(0, 1, u'-');
  return OdString(text);
}

OdString odUnitsComposeFeetInches(bool negative, OdInt64 feet, int wholeInches, int numerator,
                                  int denominator, int zeroSuppression, int unitMode) {
  std::u16string text = negative ? u"-" : u"";
  const UnitsFeetPart feetPart = unitsAppendFeet(text, feet, zeroSuppression);
  const bool feetWritten = feetPart.written;
  const bool zeroInchesWanted = feetPart.zeroInchesWanted;
  if (wholeInches == 0 && numerator == 0) {
    if (negative && feet == 0) text.erase(0, 1);
    if (feetWritten && !zeroInchesWanted) return OdString(text);
    if (unitMode == 0 && feetWritten) text += u'-';
    text += u"0\"";
    return OdString(text);
  }
  if (unitMode == 0 && feetWritten) text += u'-';
  bool inchesWritten = false;
  if (wholeInches != 0 || feetWritten || !(zeroSuppression & 1)) {
    text += unitsIntegerText(wholeInches);
    inchesWritten = true;
  }
  if (numerator != 0) {
    if (inchesWritten) text += unitMode == 0 ? u' ' : u'-';
    text += unitsIntegerText(numerator) + u"/" + unitsIntegerText(denominator);
  }
  text += u'"';
  return OdString(text);
}

OdUnitsFraction odUnitsSplitFraction(double value, int precision) {
  precision = std::clamp(precision, 0, kUnitsMaxFractionPrecision);
  OdUnitsFraction fraction;
  // Values beyond what a double holds in whole units (and NaN) have no fraction to show.
  if (!(std::fabs(value) < 4503599627370496.0)) return fraction;
  fraction.denominator = 1 << precision;
  const double rounded = std::floor(value * fraction.denominator + 0.5) / fraction.denominator;
  const double whole = std::floor(rounded);
  fraction.whole = static_cast<OdInt64>(whole);
  fraction.numerator = static_cast<int>((rounded - whole) * fraction.denominator);
  while (fraction.numerator != 0 && fraction.numerator % 2 == 0) {
    fraction.numerator /= 2;
    fraction.denominator /= 2;
  }
  return fraction;
}

int odUnitsLimitPrecision(double value, int precision) {
  value = std::fabs(value);
  if (value <= 1e-16 || !std::isfinite(value)) return std::min(precision, 15);
  const double exponent = std::log10(value);
  int integerDigits = static_cast<int>(std::ceil(exponent));
  if (std::ceil(exponent) - exponent <= 1e-16) ++integerDigits;
  if (integerDigits > 16) return 0;
  // Compared so that a precision read from a drawing's format (as large as an int) cannot
  // overflow the sum.
  if (precision > 16 - integerDigits) return 16 - integerDigits;
  return precision;
}

bool odUnitsRoundsToZero(double value, int precision) {
  return 0.5 / std::pow(10.0, precision) > value;
}
