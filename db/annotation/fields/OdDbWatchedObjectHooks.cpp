// The change hooks through which dimensions, tolerance frames and leaders hear of the object they
// depend on: the change goes on to the class's evaluation watcher, not while the drawing is read
// nor while the changed object is being undone.
#include "db/annotation/dimensions/OdDbDimStyleTableRecord.h"
#include "db/annotation/dimensions/OdDbDimension.h"
#include "db/annotation/dimensions/OdDbFcf.h"
#include "db/annotation/leaders/OdDbLeader.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/OdDbEvalWatcherPE.h"

namespace {
bool watchedObjectChangedForWatcher(const OdDbObject* watcher, const OdDbObject* changed,
                                    const OdDbObjectId& watched) {
  if (!changed || watched.isNull() || changed->selfId() != watched || changed->isUndoing())
    return false;
  OdDbDatabase* db = watcher->hostDatabase();
  return db && !db->isBeingLoaded();
}
}  // namespace

void OdDbDimension::modified(const OdDbObject* object) {
  OdDbEntity::modified(object);
  if (watchedObjectChangedForWatcher(this, object, dimensionStyle()) &&
      odDimStyleIsModified(object))
    odNotifyEvalWatcherModified(this, object);
}

void OdDbFcf::modified(const OdDbObject* object) {
  OdDbEntity::modified(object);
  if (watchedObjectChangedForWatcher(this, object, dimensionStyle()) &&
      odDimStyleIsModified(object))
    odNotifyEvalWatcherModified(this, object);
}

void OdDbLeader::modified(const OdDbObject* object) {
  OdDbCurve::modified(object);
  if (watchedObjectChangedForWatcher(this, object, annotationObjId()))
    odNotifyEvalWatcherModified(this, object);
}
