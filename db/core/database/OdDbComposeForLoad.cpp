/*
 * Runs an object's after-load step and turns an exception from it into one message, so that the
 * loader can go on to the next object. The message goes to the audit when there is one, otherwise
 * to the host as a warning.
 */
#include "db/core/database/OdDbComposeForLoad.h"
#include <exception>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbHostAppServices.h"
#include "db/core/object/OdDbObject.h"
#include "db/core/object/OdDbObjectImpl.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/kernel/OdError.h"

namespace {
// One object's completion never ends the read: the object stays as its fields left it.
void reportComposeFailure(OdDbObject* object, OdDbAuditInfo* audit, const OdString& what) {
  const OdString name = odDbGetObjectName(object);
  if (audit) {
    audit->printError(name, what, OdString(u"Load completion failed"), OdString(u"Kept as read"));
    // Only the found count rises, since nothing is repaired.
    audit->addErrorsFound(1);
  } else if (OdDbDatabase* db = object->hostDatabase(); db && db->appServices()) {
    // Without a database or host services the failure is dropped silently.
    db->appServices()->warning(name + u": " + what);
  }
}
}  // namespace

void odDbComposeForLoad(OdDbObject* object, int format, int version, OdDbAuditInfo* audit) {
  if (!object) return;
  try {
    OdDbObjectImpl::getImpl(object)->composeForLoad(object, format, version, audit);
  } catch (const OdError& e) {
    reportComposeFailure(object, audit, e.description());
  } catch (const std::exception& e) {
    reportComposeFailure(object, audit, OdString::fromUtf8(e.what()));
  }
}
