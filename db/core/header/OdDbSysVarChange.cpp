/*
 * Runs the caller's store between paired undo records and notices, all of them given the same
 * upper-cased copy of the name.
 */
#include "db/core/header/OdDbSysVarChange.h"
#include "db/core/database/OdDbDatabasePartialUndo.h"
#include "db/core/header/OdDbHeaderNotify.h"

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
