#include "db/tables/OdDbBlockTableRecord.h"

#include "db/core/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbBlockTableRecord, OdDbSymbolTableRecord, OdDbBlockTableRecordImpl,
                          u"AcDbBlockTableRecord")

OdDbObjectId OdDbBlockTableRecord::getLayoutId() const {
  assertReadEnabled();
  return static_cast<OdDbBlockTableRecordImpl*>(impl())->m_layoutId;
}

void OdDbBlockTableRecord::setLayoutId(const OdDbObjectId& id) {
  assertWriteEnabled();
  static_cast<OdDbBlockTableRecordImpl*>(impl())->m_layoutId = id;
}
