/*
 * Defines the named view class and its paper space flag, which lives in the impl object; the
 * getter needs the record open for read, the setter for write.
 */
#include "db/objects/OdDbViewTableRecord.h"

#include "db/core/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbViewTableRecord, OdDbAbstractViewTableRecord, OdDbViewTableRecordImpl,
                          u"AcDbViewTableRecord")

bool OdDbViewTableRecord::isPaperspaceView() const {
  assertReadEnabled();
  return static_cast<OdDbViewTableRecordImpl*>(impl())->m_isPaperspaceView;
}

void OdDbViewTableRecord::setIsPaperspaceView(bool on) {
  assertWriteEnabled();
  static_cast<OdDbViewTableRecordImpl*>(impl())->m_isPaperspaceView = on;
}
