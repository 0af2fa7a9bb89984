// The measurement as the contents of the dimension's multiline text: units, rounding, zero
// suppression, fractions, limits and tolerances, sub-units, alternate units in brackets and the
// user text with its "<>" and "[]" place holders.
#pragma once

#include "db/core/OdDimensionInfo.h"
#include "platform/kernel/OdString.h"

// How one value is written (the arguments of a value's formatting, grouped).
struct OdDimValueFormat {
  int unitKind = 2;  // 1 scientific, 2 decimal, 3 engineering, 4 architectural, 5 fractional,
                     // 6 decimal with the user's separators, 7 fractional unstacked
  int precision = 4;
  double roundingIncrement = 0.0;
  int zeroSuppression = 0;
  int decimalSeparator = '.';
  int fractionFormat = 0;  // 0 horizontal stack, 1 diagonal stack, 2 not stacked
  bool escapedFraction = false;
  bool plainFraction = false;
  double fractionHeightFactor = 1.0;
};

// `value` rounded to the nearest multiple of `increment` (ties to the even multiple), then to
// the precision step.
double odDimRoundToIncrement(double value, double increment, int precision);
// Fixed notation with the precision, leading and trailing zeros suppressed as asked; an empty
// result is "0"; a separator other than 0 replaces the point.
OdString odDimFormatDecimalText(bool suppressLeading, bool suppressTrailing, int precision,
                                double value, double increment, int separator);
// The whole number, numerator and denominator of |x| in 2^precision parts (reduced); a negative
// x negates the whole number only.
void odDimSplitPowerOfTwoFraction(double x, int precision, int& whole, int& numerator,
                                  int& denominator);
OdString odDimFormatValue(double value, const OdDimValueFormat& format);
// "%%U"/"%%u" alternate into "\L" and "\l", "%%O"/"%%o" into "\O" and "\o".
OdString odDimConvertUnderlineOverlineCodes(const OdString& text);

// What the composition reads besides the variables.
struct OdDimTextInputs {
  double measurement = 0.0;
  OdString dimensionText;
  bool toleranceAlignment = false;  // DIMTALN
  int databaseMeasurement = 0;      // MEASUREMENT: 0 imperial, 1 metric
  double textHeight = 0.0;          // DIMTXT x DIMSCALE
};

// Formats one value of a limits or tolerance text; the angular kinds format angles.
class OdDimValueWriter {
 public:
  virtual ~OdDimValueWriter() = default;
  virtual OdString formatValue(double value, const OdDimValueFormat& format) const {
    return odDimFormatValue(value, format);
  }
  // Put in front of a value text whose template holds no place holder (radial "R", diametric
  // "%%c"); empty by default.
  virtual OdString valuePrefix() const { return OdString(); }
};

// The whole contents of the measurement text.
OdString odDimComposeMeasurementText(const OdDimensionInfo& vars, const OdDimTextInputs& inputs,
                                     const OdDimValueWriter& writer);
