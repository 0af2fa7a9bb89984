/*
 * Looks the name up in the drawing's block table and turns an OdError raised on the way, such as
 * while opening the table, into a null id.
 */
#include "db/annotation/text/OdDbBlockIdByName.h"
#include "db/core/OdDbContainers.h"
#include "db/core/database/OdDbDatabase.h"
#include "platform/kernel/OdError.h"

OdDbObjectId odDbBlockIdByName(OdDbDatabase* db, const OdString& name) {
  if (!db || name.isEmpty()) return OdDbObjectId();
  try {
    OdDbObjectPtr table = db->idOfBlockTable().openObject(OdDb::kForRead);
    OdDbRecordTable* records = odDbRecordTable(table.get());
    return records ? records->recordId(name) : OdDbObjectId();
  } catch (const OdError&) {
    return OdDbObjectId();
  }
}
