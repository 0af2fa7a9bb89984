#include "db/tables/OdDbLinetypeTableRecord.h"

#include "db/core/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbLinetypeTableRecord, OdDbSymbolTableRecord,
                          OdDbLinetypeTableRecordImpl, u"AcDbLinetypeTableRecord")

OdString OdDbLinetypeTableRecord::comments() const {
  assertReadEnabled();
  return static_cast<OdDbLinetypeTableRecordImpl*>(impl())->m_comments;
}

void OdDbLinetypeTableRecord::setComments(const OdString& text) {
  assertWriteEnabled();
  static_cast<OdDbLinetypeTableRecordImpl*>(impl())->m_comments = text;
}
