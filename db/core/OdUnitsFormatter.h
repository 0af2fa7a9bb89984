// Distances and angles as the text a user reads, and that text read back. The free functions take
// every setting as an argument and keep no state; the formatter objects bind a fixed set of them.
#pragma once

#include "platform/kernel/OdRxMembers.h"
#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdString.h"

// Linear kinds: 1 scientific, 2 decimal (any value outside 1..5 formats as decimal). The
// feet-and-inches and fractional kinds 3..5 are not built yet and raise 3 "Not implemented yet"
// rather than writing a misleading number.
OdString odUnitsFormatDistance(double distance, int unitKind, int precision, int zeroSuppression,
                               int unitMode);
// Angular kinds: 0 decimal degrees, 2 grads, 3 radians (any value outside 0..4 formats as decimal
// degrees). Degrees-minutes-seconds (1) and bearings (4) raise 3 "Not implemented yet".
OdString odUnitsFormatAngle(double radians, int unitKind, int precision, int zeroSuppression,
                            int unitMode);
// |value| with the precision; zero suppression bit 4 drops the leading zero, bit 8 the trailing
// zeros (and the point with them).
OdString odUnitsFormatDecimal(double value, int precision, int zeroSuppression);
// Lowers the precision so that integer digits plus decimals stay within 16 significant digits.
int odUnitsLimitPrecision(double value, int precision);
bool odUnitsRoundsToZero(double value, int precision);

// Parsing raises OdError 5 "Invalid input" on anything it cannot read whole.
// Decimal, fractional ("1 1/2", "3/4") and feet-inches ("2'6-1/2\"") text; feet give inches.
double odUnitsParseDistance(const OdString& text);
// Degrees (plain, "d", or degrees-minutes-seconds), grads "g", radians "r" and bearings
// ("N 45d E"); the answer is in radians, not normalised.
double odUnitsParseAngle(const OdString& text);
// The same, reduced into [0, 2 pi).
double odUnitsParseAngleNormalized(const OdString& text);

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
