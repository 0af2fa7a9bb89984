/*
 * Registers the extension class for exploding viewports and sends both explode entry points to the
 * implementation attached to the viewport's class. Registration must come first: until then, or
 * with nothing attached, the explode fails with eCannotExplodeEntity, as it does for the overall
 * viewport.
 */
#include "db/symboltables/viewports/OdDbViewportExplodePE.h"
#include "db/symboltables/viewports/OdDbViewport.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxMembers.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdDbViewportExplodePE, OdRxObject)

void odDbViewportExplodeInitClass() {
  if (!OdDbViewportExplodePE::desc()) OdDbViewportExplodePE::rxInitClass();
}

void odDbViewportExplodeUninitClass() {
  if (OdDbViewportExplodePE::desc()) OdDbViewportExplodePE::rxUninitClass();
}

OdResult OdDbViewport::explodeGeometry(OdRxObjectPtrArray& pieces) const {
  assertReadEnabled();
  if (isOverallViewport()) return eCannotExplodeEntity;
  // A null descriptor must not reach getX, so it is tested first.
  if (!OdDbViewportExplodePE::desc()) return eCannotExplodeEntity;
  OdRxObjectPtr extension = isA()->getX(OdDbViewportExplodePE::desc());
  if (extension.isNull()) return eCannotExplodeEntity;
  return static_cast<const OdDbViewportExplodePE*>(extension.get())->explodeGeometry(this, pieces);
}

OdResult OdDbViewport::explodeDefault(OdRxObjectPtrArray& pieces) const {
  return explodeGeometry(pieces);
}
