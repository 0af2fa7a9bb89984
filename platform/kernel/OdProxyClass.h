// A class descriptor made for a class that a drawing names but this program does not know (or
// a copy kept of a known class's record): it answers the numbers read from the file. The
// drawing-database module registers the class itself (OdProxyClass::rxInitClass) and makes
// instances through its pseudo-constructor.
#pragma once

#include "platform/kernel/OdRxClass.h"

class OdProxyClass : public OdRxClass {
 public:
  ODRX_DECLARE_MEMBERS(OdProxyClass);
  OdProxyClass() = default;
};
using OdProxyClassPtr = OdSmartPtr<OdProxyClass>;
