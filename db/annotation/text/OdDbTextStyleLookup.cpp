/*
 * Translates between a text style's id and its name: one direction opens the record behind the id
 * for reading, the other looks the name up in the table of the given drawing.
 */
#include "db/annotation/text/OdDbTextStyleLookup.h"
#include "db/core/OdDbContainers.h"

OdString odTextStyleNameOf(const OdDbObjectId& styleId) {
  if (styleId.isNull()) return OdString(u"Standard");
  OdDbObjectPtr record = styleId.openObject(OdDb::kForRead);
  OdDbNamedRecord* named = odDbNamedRecord(record.get());
  return named ? named->recordName() : OdString(u"Standard");
}

OdDbObjectId odTextStyleIdByName(OdDbDatabase* db, const OdString& name) {
  if (!db || name.isEmpty()) return OdDbObjectId();
  OdDbObjectPtr table = db->idOfTextStyleTable().openObject(OdDb::kForRead);
  OdDbRecordTable* records = odDbRecordTable(table.get());
  return records ? records->recordId(name) : OdDbObjectId();
}
