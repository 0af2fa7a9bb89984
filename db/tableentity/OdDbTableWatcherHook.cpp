// A table hears of changes to its table style: the change goes on to the table's evaluation
// watcher, which has its block made again, not while the drawing is read.
#include "db/core/database/OdDbDatabase.h"
#include "db/core/OdDbEvalWatcherPE.h"
#include "db/tableentity/OdDbTable.h"

void OdDbTable::modified(const OdDbObject* object) {
  OdDbBlockReference::modified(object);
  OdDbDatabase* db = hostDatabase();
  const OdDbObjectId style = tableStyle();
  if (object && db && !db->isBeingLoaded() && !style.isNull() && object->selfId() == style &&
      !object->isUndoing())
    odNotifyEvalWatcherModified(this, object);
}
