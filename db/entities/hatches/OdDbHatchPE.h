// OdDbHatchPE: what a host may attach to the hatch class to measure a hatch's area its own way.
// This system attaches none; a hatch asks an attached one first and otherwise measures its loops.
#pragma once

#include "platform/kernel/OdResult.h"
#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdSmartPtr.h"

class OdDbHatch;

class OdDbHatchPE : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OdDbHatchPE);

 public:
  virtual OdResult getArea(const OdDbHatch* hatch, double& area) const = 0;
};
using OdDbHatchPEPtr = OdSmartPtr<OdDbHatchPE>;

// Registers the extension's class "OdDbHatchPE" at the entities' start: 313 "Extended error"
// when it is registered already. Unregistering it at their end: 255 "Not initialized yet" when
// it is not.
void odRegisterHatchPEClass();
void odUnregisterHatchPEClass();
// The extension attached for the hatch's class, or null.
OdDbHatchPEPtr odQueryHatchPE(const OdDbHatch* hatch);
