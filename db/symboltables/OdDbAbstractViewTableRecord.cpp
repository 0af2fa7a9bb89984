#include "db/symboltables/OdDbAbstractViewTableRecord.h"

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

double OdDbAbstractViewTableRecord::width() const {
  assertReadEnabled();
  return static_cast<OdDbAbstractViewTableRecordImpl*>(impl())->m_viewWidth;
}

void OdDbAbstractViewTableRecord::setWidth(double width) {
  assertWriteEnabled();
  static_cast<OdDbAbstractViewTableRecordImpl*>(impl())->m_viewWidth = width;
}

OdGePoint2d OdDbAbstractViewTableRecord::centerPoint() const {
  assertReadEnabled();
  const auto* record = static_cast<OdDbAbstractViewTableRecordImpl*>(impl());
  return OdGePoint2d(record->m_centerX, record->m_centerY);
}

void OdDbAbstractViewTableRecord::setCenterPoint(const OdGePoint2d& centre) {
  assertWriteEnabled();
  auto* record = static_cast<OdDbAbstractViewTableRecordImpl*>(impl());
  record->m_centerX = centre.x;
  record->m_centerY = centre.y;
}

double OdDbAbstractViewTableRecord::lensLength() const {
  assertReadEnabled();
  return static_cast<OdDbAbstractViewTableRecordImpl*>(impl())->m_lensLength;
}

void OdDbAbstractViewTableRecord::setLensLength(double length) {
  assertWriteEnabled();
  static_cast<OdDbAbstractViewTableRecordImpl*>(impl())->m_lensLength = length;
}
