/*
 * Wraps the store of a header variable in undo records and notifications, in a fixed order: undo,
 * will-change, store, changed, undo.
 */
#include "db/core/OdDbSysVarChange.h"
#include "db/core/OdDbDatabasePartialUndo.h"
#include "db/core/OdDbHeaderNotify.h"

void odSysVarChangeByName(OdDbDatabase* db, const OdString& name,
                          const std::function<void()>& store) {
  OdString told = name;
  told.makeUpper();
  odRecordSysVarEventUndo(db, told, true);
  odDbHeaderWillChange(db, told);
  store();
  odDbHeaderChanged(db, told);
  odRecordSysVarEventUndo(db, told, false);
}
