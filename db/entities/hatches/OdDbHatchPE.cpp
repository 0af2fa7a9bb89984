/*
 * Registers the class of the hatch area extension and finds the one attached to a hatch's own
 * class, giving null for a null hatch or an unregistered extension class.
 */
#include "db/entities/hatches/OdDbHatchPE.h"
#include "db/entities/hatches/OdDbHatch.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxMembers.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdDbHatchPE, OdRxObject)

void odRegisterHatchPEClass() { OdDbHatchPE::rxInitClass(); }

void odUnregisterHatchPEClass() { OdDbHatchPE::rxUninitClass(); }

OdDbHatchPEPtr odQueryHatchPE(const OdDbHatch* hatch) {
  if (!hatch || !OdDbHatchPE::desc()) return OdDbHatchPEPtr();
  OdRxObjectPtr extension = hatch->isA()->getX(OdDbHatchPE::desc());
  return OdDbHatchPEPtr(static_cast<OdDbHatchPE*>(extension.get()));
}
