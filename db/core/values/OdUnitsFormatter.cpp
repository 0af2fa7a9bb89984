// The formatter objects over the free functions: the base formatter with fixed settings, and the
// registration of the family's classes.
#include "db/core/values/OdUnitsFormatter.h"
#include "db/core/values/OdCmColor.h"
#include "db/core/values/OdDbUnitsFormatter.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxObjectImpl.h"

// Gives the formatter classes their run-time class data and has the base formatter delegate to the
// free functions with constant settings, so its objects hold no unit state. Colour conversion
// raises an error in both directions. The two functions at the end register and unregister the
// whole family.
ODRX_NO_CONS_DEFINE_MEMBERS(OdUnitsFormatter, OdRxObject)
ODRX_CONS_DEFINE_MEMBERS(OdDbBaseUnitsFormatter, OdUnitsFormatter, OdDbBaseUnitsFormatter)

OdString OdDbBaseUnitsFormatter::formatColor(const OdCmColor&) const {
  throw OdError(eNotImplementedYet);
}

OdCmColor OdDbBaseUnitsFormatter::unformatColor(const OdString&) const {
  throw OdError(eNotImplementedYet);
}

// Kind 2 is decimal with 4 places, and no suppression bit is set, so 2.5 gives "2.5000".
OdString OdDbBaseUnitsFormatter::formatLinear(double distance) const {
  return odUnitsFormatDistanceCall(distance, 2, 4, 0, 0);
}

double OdDbBaseUnitsFormatter::unformatLinear(const OdString& text) const {
  return odUnitsParseDistance(text);
}

OdString OdDbBaseUnitsFormatter::formatAngle(double radians) const {
  return odUnitsFormatAngle(radians, 0, 0, 0, 0);
}

// The result lies in [0, 2 pi), so "-90" comes back as 3 pi / 2.
double OdDbBaseUnitsFormatter::unformatAngle(const OdString& text) const {
  return odUnitsParseAngleNormalized(text);
}

// Base classes come before derived ones; the desc() tests let a repeated call pass over classes
// already registered.
void odDbRegisterUnitsFormatterClasses() {
  if (!OdUnitsFormatter::desc()) OdUnitsFormatter::rxInitClass();
  if (!OdDbBaseUnitsFormatter::desc()) OdDbBaseUnitsFormatter::rxInitClass();
  if (!OdDbUnitsFormatter::desc()) OdDbUnitsFormatter::rxInitClass();
}

// Runs in the reverse order, so that no class goes while one derived from it is still registered.
void odDbUnregisterUnitsFormatterClasses() {
  if (OdDbUnitsFormatter::desc()) OdDbUnitsFormatter::rxUninitClass();
  if (OdDbBaseUnitsFormatter::desc()) OdDbBaseUnitsFormatter::rxUninitClass();
  if (OdUnitsFormatter::desc()) OdUnitsFormatter::rxUninitClass();
}
