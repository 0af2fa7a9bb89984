/*
 * Turns distances and angles into text and parses such text back into numbers.
 * OdDbBaseUnitsFormatter passes its linear and angular calls, with fixed settings, to free
 * functions that do the work. Formatting limits the decimals to what a double can carry, then
 * writes the digits and adds a sign or suffix. Parsing moves one Cursor through small readers for
 * fractions, inches, degree groups and bearings; each leaves it behind the text it consumed, and
 * the entry function then requires the end of the text. Malformed text throws eInvalidInput.
 * Angles go in and out as radians.
 */
#include "db/core/OdUnitsFormatter.h"
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include "db/core/OdCmColor.h"
#include "platform/ge/OdGe.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdNumberText.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxObjectImpl.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdUnitsFormatter, OdRxObject)
ODRX_CONS_DEFINE_MEMBERS(OdDbBaseUnitsFormatter, OdUnitsFormatter, OdDbBaseUnitsFormatter)

namespace {

// Marked noreturn because parseBearing ends in this call instead of a return statement.
[[noreturn]] void invalidInput() { throw OdError(eInvalidInput); }

std::u16string toU16(const std::string& ascii) {
  return std::u16string(ascii.begin(), ascii.end());
}

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

bool isWhole(double v) { return std::fabs(v - std::round(v)) <= 1e-10; }

// Reads over text and a position, failing on anything unexpected.
class Cursor {
 public:
  explicit Cursor(std::u16string text) : m_text(std::move(text)) {}
  bool atEnd() const { return m_pos >= m_text.size(); }
  char16_t peek() const { return atEnd() ? u'\0' : m_text[m_pos]; }
  // Moves on only when the character matches, so a caller may ignore the result to skip an
  // optional character.
  bool take(char16_t c) {
    if (atEnd() || m_text[m_pos] != c) return false;
    ++m_pos;
    return true;
  }
  // A real starting with a digit or "."; a sign or a word such as "inf" is not a number here.
  double number() {
    if (atEnd() || !(isDigit(peek()) || peek() == u'.')) invalidInput();
    double value = 0.0;
    const std::size_t used = odStrToDouble(std::u16string_view(m_text).substr(m_pos), value);
    if (used == 0 || !std::isfinite(value)) invalidInput();
    m_pos += used;
    return value;
  }
  // Plain digits only, gathered in a double so that a long run loses precision instead of
  // overflowing an integer.
  double digits() {
    if (!isDigit(peek())) invalidInput();
    double value = 0.0;
    while (isDigit(peek())) value = value * 10.0 + (m_text[m_pos++] - u'0');
    return value;
  }
  void expectEnd() const {
    if (!atEnd()) invalidInput();
  }

 private:
  std::u16string m_text;
  std::size_t m_pos = 0;
};

// "numerator/denominator" of a mixed number; the fraction must be proper.
double properFraction(Cursor& in) {
  const double numerator = in.digits();
  if (!in.take(u'/')) invalidInput();
  const double denominator = in.digits();
  if (denominator <= 1e-10 || denominator <= numerator) invalidInput();
  return numerator / denominator;
}

double improperFraction(Cursor& in, double numerator) {
  // The caller read the numerator as a real, so 1.5/2 has to be refused here, while 5/4 gives
  // 1.25.
  if (numerator < 0.0 || !isWhole(numerator)) invalidInput();
  const double denominator = in.digits();
  if (denominator <= 1e-10) invalidInput();
  return numerator / denominator;
}

double parseInches(Cursor& in) {
  const double inches = in.number();
  double whole = inches;
  double fraction = 0.0;
  if (in.take(u' ') || in.take(u'-')) {
    if (!isWhole(inches)) invalidInput();
    fraction = properFraction(in);
  } else if (in.take(u'/')) {
    if (!isWhole(inches)) invalidInput();
    const double denominator = in.digits();
    if (denominator <= 1e-10 || denominator <= inches) invalidInput();
    // The number read first was the numerator, not whole inches; left in place, 13/16 would fail
    // the limit of 12 below.
    whole = 0.0;
    fraction = inches / denominator;
  }
  if (whole >= 12.0) invalidInput();
  in.take(u'"');
  return whole + fraction;
}

// Adds up to three marked groups, as in 12d30'36" = 12 + 30/60 + 36/3600 = 12.51, or takes one
// unmarked number. The result is in degrees unless the caller finds another suffix after an
// unmarked number.
double parseDms(Cursor& in) {
  double sign = 1.0;
  if (in.take(u'-'))
    sign = -1.0;
  else
    in.take(u'+');
  double degrees = 0.0, minutes = 0.0, seconds = 0.0, plain = 0.0;
  bool anyMark = false, hasMinutes = false, hasSeconds = false, hasPlain = false;
  for (int group = 0; group < 3 && !hasPlain && (isDigit(in.peek()) || in.peek() == u'.');
       ++group) {
    const double value = in.number();
    const char16_t mark = in.peek();
    if (mark == u'd' || mark == u'D') {
      if (hasMinutes || hasSeconds) invalidInput();
      degrees += value;
    } else if (mark == u'\'') {
      if (hasSeconds) invalidInput();
      minutes += value;
      hasMinutes = true;
    } else if (mark == u'"') {
      seconds += value;
      hasSeconds = true;
    } else {
      plain = value;
      hasPlain = true;
      // Skips taking the mark, so a following g or r stays for odUnitsParseAngle; hasPlain then
      // ends the loop.
      continue;
    }
    in.take(mark);
    anyMark = true;
  }
  if (hasPlain) {
    if (anyMark) invalidInput();
    return sign * plain;
  }
  // Reached without a mark only when no number was read, as for empty text.
  if (!anyMark) invalidInput();
  return sign * (degrees + minutes / 60.0 + seconds / 3600.0);
}

// A bearing after "N" or "S": the angle from the north-south line, then the side ("E" or "W").
// A trailing "E" is read as "T" so that the number scanner cannot take it for an exponent.
double parseBearing(Cursor& in, double base, double towardsEast) {
  const double angle = parseDms(in);
  in.take(u' ');
  if (std::fabs(angle) > 90.0) invalidInput();
  // With base 90 and towardsEast -1, N30E gives 60 and N30W gives 120; the south call uses 270 and
  // 1, so S30E gives 300.
  if (in.take(u'T') || in.take(u'E') || in.take(u'e')) return base + towardsEast * angle;
  if (in.take(u'W') || in.take(u'w')) return base - towardsEast * angle;
  invalidInput();
}

std::u16string withTrailingEastMasked(std::u16string text) {
  if (!text.empty() && (text.back() == u'e' || text.back() == u'E')) text.back() = u'T';
  return text;
}

OdString formatWithSuffix(double value, int precision, int zeroSuppression,
                          const char16_t* suffix) {
  OdString text =
      odUnitsFormatDecimal(value, odUnitsLimitPrecision(value, precision), zeroSuppression);
  text += suffix;
  return text;
}

}  // namespace

// Writes the magnitude only; the caller adds a minus sign. Bit 8 of zeroSuppression drops trailing
// zeros, bit 4 the leading one: 0.5 at precision 4 gives 0.5000 with neither, 0.5 with bit 8 and
// .5 with both.
OdString odUnitsFormatDecimal(double value, int precision, int zeroSuppression) {
  precision = std::max(precision, 0);
  const std::string digits = odDoubleToText(std::fabs(value), 'f', precision);
  std::size_t first = 0;
  std::size_t count = digits.size();
  // Without decimals the trailing zeros belong to the number, and 100 would shrink to 1.
  if ((zeroSuppression & 8) && precision > 0) {
    while (count > 0 && digits[count - 1] == '0') --count;
    if (count > 0 && digits[count - 1] == '.') --count;
  }
  // The digit is tested too, since 0.99996 can round to 1.0000; count > 1 keeps a lone 0.
  if ((zeroSuppression & 4) && std::fabs(value) < 1.0 && count > 1 && digits[0] == '0') {
    first = 1;
    --count;
  }
  return OdString(toU16(digits.substr(first, count)));
}

// Keeps integer digits plus decimals within 16, about what a double holds: 123456789 has 9 integer
// digits, so a precision of 10 becomes 7.
int odUnitsLimitPrecision(double value, int precision) {
  value = std::fabs(value);
  if (value <= 1e-16) return std::min(precision, 15);
  const double exponent = std::log10(value);
  int integerDigits = static_cast<int>(std::ceil(exponent));
  // An exact power of ten has one digit more than its logarithm: log10(1000) is 3, but 1000 has 4
  // digits.
  if (std::ceil(exponent) - exponent <= 1e-16) ++integerDigits;
  if (integerDigits > 16) return 0;
  if (integerDigits + precision > 16) return 16 - integerDigits;
  return precision;
}

bool odUnitsRoundsToZero(double value, int precision) {
  return 0.5 / std::pow(10.0, precision) > value;
}

OdString odUnitsFormatDistance(double distance, int unitKind, int precision, int zeroSuppression,
                               int /*unitMode*/) {
  if (unitKind >= 3 && unitKind <= 5) throw OdError(eNotImplementedYet);
  precision = std::max(precision, 0);
  const bool negative = distance < 0.0;
  const double magnitude = std::fabs(distance);
  OdString text = negative ? OdString(u"-") : OdString();
  if (unitKind == 1 || magnitude > 9999999999999998.0) {
    // printf writes at least two exponent digits, the form these texts keep below 100.
    text += OdString(toU16(odDoubleToText(magnitude, 'E', std::min(precision, 15))));
    return text;
  }
  precision = odUnitsLimitPrecision(magnitude, precision);
  const OdString digits = odUnitsFormatDecimal(magnitude, precision, zeroSuppression);
  // Drops the minus sign when only zeros would be shown: -0.00001 at precision 4 gives 0.0000.
  if (odUnitsRoundsToZero(magnitude, precision)) return digits;
  text += digits;
  return text;
}

OdString odUnitsFormatAngle(double radians, int unitKind, int precision, int zeroSuppression,
                            int /*unitMode*/) {
  if (unitKind == 1 || unitKind == 4) throw OdError(eNotImplementedYet);
  precision = std::max(precision, 0);
  double turns = radians / Oda2PI;
  // Reduces the angle to one turn counted from 0: -pi/2 is -0.25 turns, then 0.75, written as 270
  // in degrees.
  turns -= std::trunc(turns);
  if (turns < 0.0) turns += 1.0;
  if (unitKind == 2) return formatWithSuffix(turns * 400.0, precision, zeroSuppression, u"g");
  if (unitKind == 3) return formatWithSuffix(turns * Oda2PI, precision, zeroSuppression, u"r");
  return formatWithSuffix(turns * 360.0, precision, zeroSuppression, u"");
}

double odUnitsParseDistance(const OdString& text) {
  std::u16string source(text.view());
  std::size_t start = 0;
  while (start < source.size() && source[start] == u' ') ++start;
  Cursor in(source.substr(start));
  // The sign is held back until the end so that it covers the fraction too: -2-1/2 gives -2.5.
  const bool negative = in.take(u'-');
  if (!negative) in.take(u'+');
  const double number = in.number();
  double result = number;
  if (in.take(u' ') || in.take(u'-')) {
    result = number + properFraction(in);
    in.take(u'"');
  } else if (in.take(u'/')) {
    result = improperFraction(in, number);
    in.take(u'"');
  } else if (in.take(u'\'')) {
    // Feet may be fractional only when no inches follow: 5.5' gives 66, 5'6-1/2" gives 60 + 6.5 =
    // 66.5, and 5.5'6 fails.
    result = number * 12.0;
    if (!in.atEnd()) {
      if (!isWhole(number)) invalidInput();
      if (!in.take(u' ')) in.take(u'-');
      result += parseInches(in);
    }
  } else {
    in.take(u'"');
  }
  in.expectEnd();
  return negative ? -result : result;
}

double odUnitsParseAngle(const OdString& text) {
  OdString trimmed = text;
  trimmed.trim();
  std::u16string source(trimmed.view());
  std::size_t start = 0;
  double sign = 1.0;
  for (; start < source.size(); ++start) {
    if (source[start] == u'-')
      sign = -sign;
    else if (source[start] != u' ' && source[start] != u'+')
      break;
  }
  source.erase(0, start);
  double degrees = 0.0;
  const char16_t first = source.empty() ? u'\0' : source[0];
  // E alone is 0 and W alone is pi; longer text starting with either is refused.
  if (first == u'E' || first == u'e' || first == u'W' || first == u'w') {
    if (source.size() != 1) invalidInput();
    return sign * ((first == u'E' || first == u'e') ? 0.0 : std::numbers::pi);
  }
  if (first == u'N' || first == u'n' || first == u'S' || first == u's') {
    const bool north = first == u'N' || first == u'n';
    if (source.size() == 1) return sign * (north ? 90.0 : 270.0) / 180.0 * std::numbers::pi;
    Cursor in(withTrailingEastMasked(source.substr(1)));
    in.take(u' ');
    degrees = north ? parseBearing(in, 90.0, -1.0) : parseBearing(in, 270.0, 1.0);
    in.expectEnd();
    return sign * degrees / 180.0 * std::numbers::pi;
  }
  Cursor in(source);
  degrees = parseDms(in);
  in.take(u' ');
  double radians = degrees / 180.0 * std::numbers::pi;
  // 100g gives pi/2 and 2r gives 2; without a suffix the number counts as degrees.
  if (in.take(u'g') || in.take(u'G'))
    radians = degrees / 200.0 * std::numbers::pi;
  else if (in.take(u'r') || in.take(u'R'))
    radians = degrees;
  else if (!in.take(u'd'))
    in.take(u'D');
  in.expectEnd();
  return sign * radians;
}

double odUnitsParseAngleNormalized(const OdString& text) {
  // Brings the angle into the range from 0 up to, but not including, a full turn, so -90 gives
  // 3pi/2.
  double turns = odUnitsParseAngle(text) / Oda2PI;
  turns -= std::trunc(turns);
  if (turns < 0.0) turns += 1.0;
  // A tiny negative angle rounds to a whole turn, which is the zero angle.
  return turns >= 1.0 ? 0.0 : turns * Oda2PI;
}

OdString OdDbBaseUnitsFormatter::formatColor(const OdCmColor&) const {
  throw OdError(eNotImplementedYet);
}

OdCmColor OdDbBaseUnitsFormatter::unformatColor(const OdString&) const {
  throw OdError(eNotImplementedYet);
}

OdString OdDbBaseUnitsFormatter::formatLinear(double distance) const {
  // Decimal with four places and no zero suppression: 2.5 gives 2.5000.
  return odUnitsFormatDistance(distance, 2, 4, 0, 0);
}

double OdDbBaseUnitsFormatter::unformatLinear(const OdString& text) const {
  return odUnitsParseDistance(text);
}

OdString OdDbBaseUnitsFormatter::formatAngle(double radians) const {
  return odUnitsFormatAngle(radians, 0, 0, 0, 0);
}

double OdDbBaseUnitsFormatter::unformatAngle(const OdString& text) const {
  return odUnitsParseAngleNormalized(text);
}

void odDbRegisterUnitsFormatterClasses() {
  // Base class first, derived class second; a class that already has a descriptor is left alone.
  if (!OdUnitsFormatter::desc()) OdUnitsFormatter::rxInitClass();
  if (!OdDbBaseUnitsFormatter::desc()) OdDbBaseUnitsFormatter::rxInitClass();
}

void odDbUnregisterUnitsFormatterClasses() {
  // Reverse order of registration, so the derived class does not outlive its base.
  if (OdDbBaseUnitsFormatter::desc()) OdDbBaseUnitsFormatter::rxUninitClass();
  if (OdUnitsFormatter::desc()) OdUnitsFormatter::rxUninitClass();
}
