// Distance and angle text read back into numbers: everything the formatter writes, and the
// shorter forms a user types.
#include <cmath>
#include <numbers>
#include <string>
#include "db/core/values/OdUnitsFormatter.h"
#include "platform/ge/OdGe.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdNumberText.h"

namespace {

// Turns distance, angle and integer text into numbers by walking a cursor over the characters. The
// cursor moves the caller's own position, so nested parsers carry on where the previous one
// stopped. Signs are taken first and applied to the finished sum. Failures found here all go
// through this one function, which throws and never returns, so code after a failed test can rely
// on the condition. The distance and angle parsers finish by requiring that the whole text was
// used.
[[noreturn]] void unitsInvalidInput() { throw OdError(eInvalidInput); }

bool unitsIsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The tolerance accepts values a rounding error away from an integer.
bool unitsIsWhole(double v) { return std::fabs(v - std::round(v)) <= 1e-10; }

// Reads over text and a position, failing on anything unexpected.
class UnitsTextCursor {
 public:
  // Neither the text nor the position is copied: both must outlive the cursor.
  UnitsTextCursor(std::u16string_view text, std::size_t& position)
      : m_text(text), m_pos(position) {}
  bool atEnd() const { return m_pos >= m_text.size(); }
  // The end reads as a null character, which matches no mark, so callers can compare without a
  // bounds test.
  char16_t peek() const { return atEnd() ? u'\0' : m_text[m_pos]; }
  bool take(char16_t c) {
    if (atEnd() || m_text[m_pos] != c) return false;
    ++m_pos;
    return true;
  }
  // A real starting with a digit or "."; a sign or a word such as "inf" is not a number here.
  double number() {
    if (atEnd() || !(unitsIsDigit(peek()) || peek() == u'.')) unitsInvalidInput();
    double value = 0.0;
    // The scanner gets the whole rest of the text and reports how many characters it used; only
    // these are skipped, leaving a following mark or unit for the caller.
    const std::size_t used = odStrToDouble(m_text.substr(m_pos), value);
    if (used == 0 || !std::isfinite(value)) unitsInvalidInput();
    m_pos += used;
    return value;
  }
  double digits() { return odUnitsParseDigits(m_text, m_pos); }
  double dms() { return odUnitsParseDms(m_text, m_pos); }
  void expectEnd() const {
    if (!atEnd()) unitsInvalidInput();
  }

 private:
  std::u16string_view m_text;
  std::size_t& m_pos;
};

// "numerator/denominator" of a mixed number; the fraction must be proper.
double unitsProperFraction(UnitsTextCursor& in) {
  const double numerator = in.digits();
  if (!in.take(u'/')) unitsInvalidInput();
  const double denominator = in.digits();
  // The lower limit also keeps out a zero denominator. "3/8" gives 0.375 and "0/8" gives 0, while
  // "8/8" is refused.
  if (denominator <= 1e-10 || denominator <= numerator) unitsInvalidInput();
  return numerator / denominator;
}

// Used when the text is a fraction alone, with its numerator already read as a real. That is why
// it must be whole; unlike in a mixed number it may exceed the denominator, so "5/4" gives 1.25.
double unitsImproperFraction(UnitsTextCursor& in, double numerator) {
  if (numerator < 0.0 || !unitsIsWhole(numerator)) unitsInvalidInput();
  const double denominator = in.digits();
  if (denominator <= 1e-10) unitsInvalidInput();
  return numerator / denominator;
}

// Reads the inches after a feet mark: "6", "6.5", "6 1/2", "6-1/2" or "3/4", with an optional
// closing quote. A blank or hyphen after the number commits to a fraction.
double unitsParseInches(UnitsTextCursor& in) {
  const double inches = in.number();
  double whole = inches;
  double fraction = 0.0;
  if (in.take(u' ') || in.take(u'-')) {
    if (!unitsIsWhole(inches)) unitsInvalidInput();
    fraction = unitsProperFraction(in);
  } else if (in.take(u'/')) {
    if (!unitsIsWhole(inches)) unitsInvalidInput();
    const double denominator = in.digits();
    if (denominator <= 1e-10 || denominator <= inches) unitsInvalidInput();
    // The number was a numerator, so it must not count as whole inches: the 13 of "13/16" would
    // otherwise fail the limit of 12 below.
    whole = 0.0;
    fraction = inches / denominator;
  }
  // Twelve inches or more belong in the feet: "1'11 1/2" is accepted, "1'12" is not.
  if (whole >= 12.0) unitsInvalidInput();
  in.take(u'"');
  return whole + fraction;
}

// A bearing after "N" or "S": the angle from the north-south line, then the side ("E" or "W").
// A trailing "E" has been masked as "T" so that the number scanner cannot take it for an exponent.
double unitsParseBearing(UnitsTextCursor& in, double base, double towardsEast) {
  // The base is 90 degrees for north and 270 for south, and the sign says which way east lies. "N
  // 30 E" gives 90 - 30 = 60, "S 30 E" 270 + 30 = 300 and "S 30 W" 240.
  const double angle = in.dms();
  in.take(u' ');
  if (std::fabs(angle) > 90.0) unitsInvalidInput();
  if (in.take(u'T') || in.take(u'E') || in.take(u'e')) return base + towardsEast * angle;
  if (in.take(u'W') || in.take(u'w')) return base - towardsEast * angle;
  unitsInvalidInput();
}

std::u16string unitsMaskTrailingEast(std::u16string text) {
  if (!text.empty() && (text.back() == u'e' || text.back() == u'E')) text.back() = u'T';
  return text;
}

}  // namespace

// The sum builds up in a double, so a long run of digits loses exactness instead of overflowing an
// integer.
double odUnitsParseDigits(std::u16string_view text, std::size_t& position) {
  if (position >= text.size() || !unitsIsDigit(text[position])) unitsInvalidInput();
  double value = 0.0;
  while (position < text.size() && unitsIsDigit(text[position]))
    value = value * 10.0 + (text[position++] - u'0');
  return value;
}

// Reads up to three numbers, each followed by its mark, and adds them by unit: "45d30'" gives 45 +
// 30 / 60 = 45.5. The sign covers the sum, so "-45d30'" is -45.5.
double odUnitsParseDms(std::u16string_view text, std::size_t& position) {
  UnitsTextCursor in(text, position);
  double sign = 1.0;
  if (in.take(u'-'))
    sign = -1.0;
  else
    in.take(u'+');
  double degrees = 0.0, minutes = 0.0, seconds = 0.0, plain = 0.0;
  bool anyMark = false, hasMinutes = false, hasSeconds = false, hasPlain = false;
  for (int group = 0; group < 3 && !hasPlain && (unitsIsDigit(in.peek()) || in.peek() == u'.');
       ++group) {
    const double value = in.number();
    const char16_t mark = in.peek();
    if (mark == u'd' || mark == u'D') {
      // Larger units must come first: degrees cannot follow minutes or seconds, nor minutes
      // seconds. Either of the larger ones may be left out.
      if (hasMinutes || hasSeconds) unitsInvalidInput();
      degrees += value;
    } else if (mark == u'\'') {
      if (hasSeconds) unitsInvalidInput();
      minutes += value;
      hasMinutes = true;
    } else if (mark == u'"') {
      seconds += value;
      hasSeconds = true;
    } else {
      plain = value;
      hasPlain = true;
      // The character after an unmarked number stays unread, so that the angle parser can still
      // find the "g" of "50g" or the "r" of "1.5r".
      continue;
    }
    in.take(mark);
    anyMark = true;
  }
  if (hasPlain) {
    // An unmarked number must stand alone: "45d30" is refused because the unit of the 30 is not
    // given.
    if (anyMark) unitsInvalidInput();
    return sign * plain;
  }
  if (!anyMark) unitsInvalidInput();
  return sign * (degrees + minutes / 60.0 + seconds / 3600.0);
}

// The character after the first number decides the form. "1'-6 1/2\"" gives 12 for the feet, then
// 6.5 for the inches, 18.5 in all; a leading minus negates the total.
double odUnitsParseDistance(const OdString& text) {
  const std::u16string_view source = text.view();
  std::size_t position = 0;
  while (position < source.size() && source[position] == u' ') ++position;
  UnitsTextCursor in(source, position);
  const bool negative = in.take(u'-');
  if (!negative) in.take(u'+');
  // A sign with nothing after it also reads as 0.
  if (in.atEnd()) return 0.0;
  const double number = in.number();
  double result = number;
  if (in.take(u' ') || in.take(u'-')) {
    result = number + unitsProperFraction(in);
    in.take(u'"');
  } else if (in.take(u'/')) {
    result = unitsImproperFraction(in, number);
    in.take(u'"');
  } else if (in.take(u'\'')) {
    result = number * 12.0;
    if (!in.atEnd()) {
      // Inches may follow whole feet only: "1.5'" gives 18, but "1.5'6" is refused.
      if (!unitsIsWhole(number)) unitsInvalidInput();
      if (!in.take(u' ')) in.take(u'-');
      result += unitsParseInches(in);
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
  // Each minus flips the sign, so "--30" is 30; blanks and plus signs between them are skipped.
  for (; start < source.size(); ++start) {
    if (source[start] == u'-')
      sign = -sign;
    else if (source[start] != u' ' && source[start] != u'+')
      break;
  }
  source.erase(0, start);
  const char16_t first = source.empty() ? u'\0' : source[0];
  // A side letter stands for a direction only when alone: "E" is 0 and "W" is pi.
  if (first == u'E' || first == u'e' || first == u'W' || first == u'w') {
    if (source.size() != 1) unitsInvalidInput();
    return sign * ((first == u'E' || first == u'e') ? 0.0 : std::numbers::pi);
  }
  if (first == u'N' || first == u'n' || first == u'S' || first == u's') {
    const bool north = first == u'N' || first == u'n';
    if (source.size() == 1) return sign * (north ? 90.0 : 270.0) / 180.0 * std::numbers::pi;
    // The first letter is dropped before masking, so only the closing side letter can be changed.
    const std::u16string bearing = unitsMaskTrailingEast(source.substr(1));
    std::size_t position = 0;
    UnitsTextCursor in(bearing, position);
    in.take(u' ');
    const double degrees =
        north ? unitsParseBearing(in, 90.0, -1.0) : unitsParseBearing(in, 270.0, 1.0);
    in.expectEnd();
    return sign * degrees / 180.0 * std::numbers::pi;
  }
  std::size_t position = 0;
  UnitsTextCursor in(source, position);
  // Empty text has no number to read and raises here, whereas an empty distance is 0.
  const double value = in.dms();
  in.take(u' ');
  // Degrees are the default; a unit letter replaces the result. "100g" gives 100 / 200 * pi, a
  // quarter turn.
  double radians = value / 180.0 * std::numbers::pi;
  if (in.take(u'g') || in.take(u'G'))
    radians = value / 200.0 * std::numbers::pi;
  else if (in.take(u'r') || in.take(u'R'))
    radians = value;
  else if (!in.take(u'd'))
    in.take(u'D');
  in.expectEnd();
  return sign * radians;
}

double odUnitsParseAngleNormalized(const OdString& text) {
  double turns = odUnitsParseAngle(text) / Oda2PI;
  // Truncation keeps the sign, leaving a value between -1 and 1, so adding one turn at most is
  // enough: -90 degrees is -0.25 turns and becomes 0.75.
  turns -= std::trunc(turns);
  if (turns < 0.0) turns += 1.0;
  // A tiny negative angle rounds to a whole turn, which is the zero angle.
  return turns >= 1.0 ? 0.0 : turns * Oda2PI;
}

int odUnitsParseIntegerInRange(const OdString& text, int lower, int upper) {
  const std::u16string_view digits = text.view();
  std::size_t at = 0;
  while (at < digits.size() && (digits[at] == u'+' || digits[at] == u'-')) ++at;
  while (at < digits.size() && unitsIsDigit(digits[at])) ++at;
  // Besides the characters, the whole text must read as one number ("+-1" and "-" do not).
  OdInt64 value = 0;
  // The order matters: the value is compared with the bounds only after the parse has filled it.
  // The comparison is made in 64 bits, so the cast below cannot lose digits.
  if (digits.empty() || at != digits.size() || !odParseInt(digits, value, 10) || value < lower ||
      value > upper)
    unitsInvalidInput();
  return static_cast<int>(value);
}
