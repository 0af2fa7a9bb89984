#include "db/tables/OdDbViewportTableRecord.h"

#include "db/core/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbViewportTableRecord, OdDbAbstractViewTableRecord,
                          OdDbViewportTableRecordImpl, u"AcDbViewportTableRecord")

namespace {
OdDbViewportTableRecordImpl* vportImpl(const OdDbObject* record) {
  return static_cast<OdDbViewportTableRecordImpl*>(OdDbObjectImpl::getImpl(record));
}
}  // namespace

double OdDbViewportTableRecord::gridIncrement() const {
  assertReadEnabled();
  return vportImpl(this)->m_gridSpacing;
}

double OdDbViewportTableRecord::snapIncrement() const {
  assertReadEnabled();
  return vportImpl(this)->m_snapSpacing;
}

void OdDbViewportTableRecord::setGridIncrement(double spacing) {
  assertWriteEnabled();
  vportImpl(this)->m_gridSpacing = spacing;
}

void OdDbViewportTableRecord::setSnapIncrement(double spacing) {
  assertWriteEnabled();
  vportImpl(this)->m_snapSpacing = spacing;
}
