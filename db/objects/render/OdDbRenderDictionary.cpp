/*
 * Finds render objects by key in the named-objects dictionary and makes a missing one on request.
 * The named lookups all go through odGetRenderObjectId, each with its own key and class name. The
 * dictionary is opened for reading and raised to writing just before a new object is stored.
 */
#include "db/objects/render/OdDbRenderDictionary.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/symboltables/OdDbDictionary.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"

OdDbObjectId odGetRenderObjectId(OdDbDatabase* db, const OdString& key, const OdString& className,
                                 bool create) {
  if (!db) return OdDbObjectId();
  // This pointer keeps the dictionary open while the raw pointer below is in use.
  OdDbObjectPtr held = db->idOfNamedObjectsDictionary().openReferencedOrThrow(OdDb::kForRead);
  OdDbDictionary* dictionary = OdDbDictionary::cast(held.get()).get();
  if (!dictionary) throw OdError(eNotThatKindOfClass);
  const OdDbObjectId found = dictionary->getAt(key);
  // An entry already there is returned whatever its class; className counts only when an object is
  // created.
  if (!found.isNull() || !create) return found;
  const OdRxClassPtr cls = odrxFindClass(className);
  if (cls.isNull()) throw OdError(eNotInitializedYet);
  const OdDbObjectPtr object = OdDbObject::cast(cls->create());
  if (object.isNull()) throw OdError(eNotThatKindOfClass);
  // Raised only here, so a plain lookup never needs write access.
  dictionary->upgradeToWrite();
  return dictionary->setAt(key, object.get());
}

OdDbObjectId odGetRenderGlobalId(OdDbDatabase* db, bool create) {
  return odGetRenderObjectId(db, u"ACAD_RENDER_GLOBAL", u"AcDbRenderGlobal", create);
}

OdDbRenderGlobalPtr odOpenRenderGlobal(OdDbDatabase* db, OdDb::OpenMode mode, bool create) {
  const OdDbObjectId id = odGetRenderGlobalId(db, create);
  OdDbObjectPtr object;
  // A failed open gives null, but errors thrown during the lookup above pass on to the caller.
  if (id.isNull() || id.tryOpenReferenced(object, mode) != eOk) return OdDbRenderGlobalPtr();
  return OdDbRenderGlobal::cast(object.get());
}

OdDbObjectId odGetRenderEnvironmentId(OdDbDatabase* db, bool create) {
  return odGetRenderObjectId(db, u"ACAD_RENDER_ENVIRONMENT", u"AcDbRenderEnvironment", create);
}

OdDbObjectId odGetActiveRenderSettingsId(OdDbDatabase* db, bool create) {
  return odGetRenderObjectId(db, u"ACAD_RENDER_ACTIVE_SETTINGS", u"AcDbMentalRayRenderSettings",
                             create);
}

OdDbObjectId odGetActiveRapidRTSettingsId(OdDbDatabase* db, bool create) {
  return odGetRenderObjectId(db, u"ACAD_RENDER_ACTIVE_RAPIDRT_SETTINGS",
                             u"AcDbRapidRTRenderSettings", create);
}
