/*
 * Registers the recompute extension class and finds the implementation attached to a dimension's
 * class. Lookups give null until the class is registered and an implementation attached.
 */
#include "db/annotation/dimensions/OdDbDimensionRecomputePE.h"
#include "db/annotation/dimensions/OdDbDimension.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxMembers.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdDbDimensionRecomputePE, OdRxObject)

OdDbDimensionRecomputePEPtr odDimensionRecomputePE(const OdDbDimension* dimension) {
  // The descriptor is the lookup key, so it must exist before getX.
  if (!dimension || !OdDbDimensionRecomputePE::desc()) return OdDbDimensionRecomputePEPtr();
  OdRxObjectPtr extension = dimension->isA()->getX(OdDbDimensionRecomputePE::desc());
  return OdDbDimensionRecomputePE::cast(extension.get());
}

void odDbDimensionRecomputePEInitClass() {
  // The test makes a repeated call harmless.
  if (!OdDbDimensionRecomputePE::desc()) OdDbDimensionRecomputePE::rxInitClass();
}

void odDbDimensionRecomputePEUninitClass() {
  if (OdDbDimensionRecomputePE::desc()) OdDbDimensionRecomputePE::rxUninitClass();
}
