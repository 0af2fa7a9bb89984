/*
 * Adds viewport header records to a table that allows unnamed ones; only a record joining exactly
 * one other takes the ordinary symbol table add.
 */
#include "db/objects/views/OdDbVXTable.h"
#include "db/core/object/OdDbClassMacros.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/symboltables/OdDbSymbolTableRecord.h"
#include "platform/kernel/OdError.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbVXTable, OdDbSymbolTable, OdDbVXTableImpl, u"AcDbVXTable")

OdDbObjectId OdDbVXTable::addRecord(OdDbObject* record) {
  assertWriteEnabled();
  OdDbSymbolTableImpl* table = tableImpl();
  OdUInt32 held = 0;
  // Null ids do not count: one record beside two null ids makes one.
  for (const OdDbObjectId& id : table->m_items)
    if (!id.isNull()) ++held;
  if (held == 1) {
    if (OdDbSymbolTableRecord* named = OdDbSymbolTableRecord::cast(record).get())
      named->setName(u"1");
    return OdDbSymbolTable::addRecord(record);
  }
  if (!record) throw OdError(eNullObjectPointer);
  OdDbDatabase* db = hostDatabase();
  OdDbObjectId id = record->selfId();
  // A record with an id only changes owner and is not added to the database again.
  if (!id.isNull()) {
    record->assignOwner(selfId());
  } else {
    if (!db) throw OdError(eNoDatabase);
    id = db->addObjectWithOwner(record, selfId());
    if (id.isNull()) id = record->selfId();
  }
  table->appendUnsorted(id);
  return id;
}
