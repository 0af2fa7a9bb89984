/*
 * Marks an object erased before a save when the target version cannot keep it; targets above vAC14
 * leave it untouched.
 */
#include "db/objects/proxies/OdSceneOEdecomposeForSaveHandler.h"
#include "db/core/object/OdDbObject.h"
#include "db/core/header/OdDbSaveSettings.h"
#include "platform/filers/OdDbFiler.h"

void OdSceneOEdecomposeForSaveHandler::convertForSaveVersion(OdDbObject* object, int saveKind,
                                                             int targetVersion) {
  if (targetVersion > OdDb::vAC14) return;
  // Above vAC09 the object survives only when odDbSaveRoundTrip holds and saveKind is 0.
  if (targetVersion <= OdDb::vAC09 || !odDbSaveRoundTrip(object) || saveKind != 0)
    object->setErasedState(true);
}
