/*
 * Lets shape-file styles join the text style table without passing through its name handling. The
 * loader first hands over a record's flags, which mark it as a shape file; addRecord then tests
 * that mark and either lists the record directly or leaves it to the symbol table. The flag must
 * therefore be set before the record is added.
 */
#include "db/symboltables/styles/OdDbTextStyleTable.h"

#include "db/core/object/OdDbClassMacros.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/symboltables/OdDbSymbolTableRecord.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbTextStyleTable, OdDbSymbolTable, OdDbTextStyleTableImpl,
                          u"AcDbTextStyleTable")

namespace {
constexpr OdUInt8 kShapeFile = 0x01;

// Tests the runtime class by name; if that class is not registered, no record counts as a text
// style.
bool isTextStyleRecord(const OdDbObject* record) {
  if (!record || !dynamic_cast<const OdDbSymbolTableRecord*>(record) || !record->isA()) return false;
  OdRxClassPtr style = odrxFindClass(OdString(u"AcDbTextStyleTableRecord"));
  return !style.isNull() && record->isA()->isDerivedFrom(style.get());
}

}  // namespace

// The style's own fields do not read group 70 from a DXF file yet: the loader hands the
// shape-file bit over, so such a style joins its table as one.
void odDbTakeTextStyleFlagsFromFile(OdDbObject* record, int flags) {
  if (!isTextStyleRecord(record)) return;
  // Sets or clears the one bit, leaving the other flags alone.
  OdDbSymbolTableRecordImpl::getImpl(record)->setFlag(kShapeFile, (flags & kShapeFile) != 0);
}

bool odDbIsShapeFileStyle(const OdDbObject* record) {
  return isTextStyleRecord(record) && (OdDbSymbolTableRecordImpl::getImpl(record)->flags() & kShapeFile) != 0;
}

OdDbObjectId OdDbTextStyleTable::addRecord(OdDbObject* record) {
  if (!odDbIsShapeFileStyle(record)) return OdDbSymbolTable::addRecord(record);
  OdDbDatabase* db = hostDatabase();
  if (!db) throw OdError(eNoDatabase);
  assertWriteEnabled();
  OdDbObjectId id = record->selfId();
  // A record that already has an id is in a database and only changes owner; otherwise it is added
  // and gets its id there.
  if (!id.isNull()) {
    record->assignOwner(selfId());
  } else {
    id = db->addObjectWithOwner(record, selfId());
    if (id.isNull()) id = record->selfId();
  }
  tableImpl()->m_items.push_back(id);
  return id;
}
