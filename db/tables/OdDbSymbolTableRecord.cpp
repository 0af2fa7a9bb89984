/*
 * Keeps the record's name in its impl object; both accessors check the open mode first, then cast
 * impl() to the record's impl type.
 */
#include "db/tables/OdDbSymbolTableRecord.h"

#include "db/core/OdDbClassMacros.h"

ODDB_DEFINE_ABSTRACT_CLASS(OdDbSymbolTableRecord, OdDbObject, u"AcDbSymbolTableRecord")

OdString OdDbSymbolTableRecord::getName() const {
  assertReadEnabled();
  return static_cast<OdDbSymbolTableRecordImpl*>(impl())->m_name;
}

void OdDbSymbolTableRecord::setName(const OdString& name) {
  assertWriteEnabled();
  static_cast<OdDbSymbolTableRecordImpl*>(impl())->m_name = name;
}
