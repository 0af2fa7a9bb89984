/*
 * Looks up the save extension on the database class and registers or removes the extension's own
 * class.
 */
#include "db/core/entity/OdDbAnnotativeSave.h"
#include "db/core/database/OdDbDatabase.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxMembers.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdDbAnnotativeSavePE, OdRxObject)

OdDbAnnotativeSavePE* odDbAnnotativeSaveIfAttached() {
  // Without both class descriptors there is nothing to query, so callers get null.
  if (!OdDbDatabase::desc() || !OdDbAnnotativeSavePE::desc()) return nullptr;
  // Held by the database class for as long as it is attached.
  OdRxObjectPtr found = OdDbDatabase::desc()->getX(OdDbAnnotativeSavePE::desc());
  return static_cast<OdDbAnnotativeSavePE*>(found.get());
}

void odDbAnnotativeSaveInitClass() {
  // The descriptor test makes a repeated call do nothing.
  if (!OdDbAnnotativeSavePE::desc()) OdDbAnnotativeSavePE::rxInitClass();
}

void odDbAnnotativeSaveUninitClass() {
  if (OdDbAnnotativeSavePE::desc()) OdDbAnnotativeSavePE::rxUninitClass();
}
