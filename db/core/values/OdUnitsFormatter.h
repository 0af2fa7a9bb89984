// Distances and angles as the text a user reads, and that text read back. The free functions take
// every setting as an argument and keep no state; the formatter objects bind a fixed set of them
// (OdDbUnitsFormatter.h binds a drawing's unit variables).
//
// Settings shared by the formatting functions:
// - precision: decimal places (scientific, decimal, engineering, decimal degrees, grads, radians);
//   the denominator 2^precision (architectural, fractional; kept within 0..30 here); a code for
//   degrees-minutes-seconds and bearings (see odUnitsDmsScale). A negative precision counts as 0.
// - zero suppression, a bit set: 1 leaves out a zero feet part, 2 a zero inches part when the feet
//   are written, 4 the leading zero of a decimal below 1, 8 trailing decimal zeros (and the point
//   when no decimal remains).
// - unit mode: 0 is the display form ("1'-6 1/2\"", "2 3/8", "N 45d E"); any other value the
//   input form ("1'6-1/2\"", "2-3/8", "N45dE").
// - decimal separator (null: "."), thousands separator (null: none); text, not a single character.
#pragma once

#include <cstddef>
#include <string_view>
#include "platform/kernel/OdRxMembers.h"
#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdString.h"
#include "platform/kernel/OdTypes.h"

// Linear kinds: 1 scientific, 2 decimal, 3 engineering (feet and decimal inches), 4 architectural
// (feet and fractional inches), 5 fractional; any other value formats as decimal. The drawing
// unit is the inch for the feet-and-inches kinds. A magnitude a kind cannot hold is written in
// scientific form. Formatting never fails.
OdString odUnitsFormatDistance(double distance, int unitKind, int precision, int zeroSuppression,
                               int unitMode, const OdChar* decimalSeparator = nullptr,
                               const OdChar* thousandsSeparator = nullptr);
// The entry that value formatting (fields, table cells) calls; the same text.
OdString odUnitsFormatDistanceCall(double distance, int unitKind, int precision,
                                   int zeroSuppression, int unitMode,
                                   const OdChar* decimalSeparator = nullptr,
                                   const OdChar* thousandsSeparator = nullptr);
// Angular kinds: 0 decimal degrees, 1 degrees-minutes-seconds, 2 grads, 3 radians, 4 bearings
// ("N 45d0'0\" E", measured from north or south towards east or west, zero angle east and
// counter-clockwise); any other value formats as decimal degrees. The angle is reduced to one
// turn first.
OdString odUnitsFormatAngle(double radians, int unitKind, int precision, int zeroSuppression,
                            int unitMode, const OdChar* decimalSeparator = nullptr);
// The value with the precision; zero suppression bits 4 and 8 apply; the decimal separator
// replaces "."; the thousands separator groups the digits of a value of at least 1000 (not when
// it equals the decimal separator). A negative value is written with "-".
OdString odUnitsFormatDecimal(double value, int precision, int zeroSuppression,
                              const OdChar* decimalSeparator = nullptr,
                              const OdChar* thousandsSeparator = nullptr);
// Feet and inches ("1'-6 1/2\"") from their integer parts, with the zero suppression bits 1 and 2
// and the unit mode.
OdString odUnitsComposeFeetInches(bool negative, OdInt64 feet, int wholeInches, int numerator,
                                  int denominator, int zeroSuppression, int unitMode);

// A value rounded to the nearest 1 / 2^precision, as a whole part and a reduced fraction.
struct OdUnitsFraction {
  OdInt64 whole = 0;
  int numerator = 0;
  int denominator = 1;
};
OdUnitsFraction odUnitsSplitFraction(double value, int precision);

// Degrees, minutes and seconds of an angle in degrees, rounded at the precision code's scale.
struct OdUnitsDms {
  int degrees = 0;
  int minutes = 0;
  double seconds = 0.0;
};
// Precision codes: 0 whole degrees ("45d"); 1, 2 minutes ("45d30'"); 3, 4 whole seconds
// ("45d30'45\""); p >= 5 seconds with p - 4 decimals. Codes above 18 count as 18.
double odUnitsDmsScale(int precision);
OdUnitsDms odUnitsSplitDms(double degrees, int precision);
OdString odUnitsFormatDms(const OdUnitsDms& dms, int precision);

// Lowers the precision so that integer digits plus decimals stay within 16 significant digits.
int odUnitsLimitPrecision(double value, int precision);
// True when 0.5 / 10^precision > value.
bool odUnitsRoundsToZero(double value, int precision);

// Parsing raises OdError 5 "Invalid input" on anything it cannot read whole; no partial value
// escapes.
// Decimal, scientific, fractional ("2 3/8", "2-3/8", "3/4") and feet-inches ("1'-6 1/2\"",
// "1'6-1/2\"", "1.5'") text; feet give inches. Empty text (or blanks) reads as 0.
double odUnitsParseDistance(const OdString& text);
// Degrees (plain, "d", or degrees-minutes-seconds), grads "g", radians "r" and bearings
// ("N 45d E", "S30dW"); the answer is in radians, not normalised.
double odUnitsParseAngle(const OdString& text);
// The same, reduced into [0, 2 pi).
double odUnitsParseAngleNormalized(const OdString& text);
// Degrees-minutes-seconds ("-45d30'15.5\"") or a plain number from `position` on; `position`
// moves past what was read. Answers degrees.
double odUnitsParseDms(std::u16string_view text, std::size_t& position);
// A run of decimal digits from `position` on (at least one); `position` moves past it.
double odUnitsParseDigits(std::u16string_view text, std::size_t& position);
// The whole text as a base-10 integer (an optional sign, then digits only) within the bounds
// (both inclusive).
int odUnitsParseIntegerInRange(const OdString& text, int lower, int upper);

class OdCmColor;

// A units formatter: distances, angles and colours to text and back.
class OdUnitsFormatter : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdUnitsFormatter);
  virtual OdString formatColor(const OdCmColor& color) const = 0;
  virtual OdCmColor unformatColor(const OdString& text) const = 0;
  virtual OdString formatLinear(double distance) const = 0;
  virtual double unformatLinear(const OdString& text) const = 0;
  virtual OdString formatAngle(double radians) const = 0;
  virtual double unformatAngle(const OdString& text) const = 0;
};

// The formatter for callers without a drawing: decimal distances to 4 places and whole decimal
// degrees, whatever any drawing's unit variables say. Colours are not supported.
class OdDbBaseUnitsFormatter : public OdUnitsFormatter {
 public:
  ODRX_DECLARE_MEMBERS(OdDbBaseUnitsFormatter);
  OdString formatColor(const OdCmColor& color) const override;
  OdCmColor unformatColor(const OdString& text) const override;
  OdString formatLinear(double distance) const override;
  double unformatLinear(const OdString& text) const override;
  OdString formatAngle(double radians) const override;
  double unformatAngle(const OdString& text) const override;
};

void odDbRegisterUnitsFormatterClasses();
void odDbUnregisterUnitsFormatterClasses();
