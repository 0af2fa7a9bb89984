#include "db/tables/OdDbAbstractViewTableRecord.h"

#include "db/core/OdDbClassMacros.h"

ODDB_DEFINE_ABSTRACT_CLASS(OdDbAbstractViewTableRecord, OdDbSymbolTableRecord,
                           u"AcDbAbstractViewTableRecord")

double OdDbAbstractViewTableRecord::height() const {
  assertReadEnabled();
  return static_cast<OdDbAbstractViewTableRecordImpl*>(impl())->m_viewHeight;
}

void OdDbAbstractViewTableRecord::setHeight(double height) {
  assertWriteEnabled();
  static_cast<OdDbAbstractViewTableRecordImpl*>(impl())->m_viewHeight = height;
}
