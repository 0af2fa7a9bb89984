/*
 * Guards access to a dimension style's record. Getters assert read access and setters assert write
 * access before styleImpl reaches the record, so a style must be opened in the matching mode
 * first. The annotative state is not a field here but is looked up as a mark on the object.
 */
#include "db/annotation/OdDbDimStyleTableRecord.h"

#include "db/core/OdDbAnnotativeMark.h"
#include "db/core/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbDimStyleTableRecord, OdDbSymbolTableRecord,
                          OdDbDimStyleTableRecordImpl, u"AcDbDimStyleTableRecord")

namespace {
OdDbDimStyleTableRecordImpl* styleImpl(const OdDbObject* style) {
  return static_cast<OdDbDimStyleTableRecordImpl*>(OdDbObjectImpl::getImpl(style));
}
}  // namespace

void OdDbDimStyleTableRecord::setDefaults(int measurement) {
  assertWriteEnabled();
  // Any nonzero measurement counts as metric: 1 gives an arrow size of 2.5, 0 gives 0.18. The text
  // style and arrow block ids are left alone.
  styleImpl(this)->setDefaults(measurement);
}
OdDbObjectId OdDbDimStyleTableRecord::dimtxsty() const {
  assertReadEnabled();
  return styleImpl(this)->m_dimtxsty;
}
void OdDbDimStyleTableRecord::setDimtxsty(const OdDbObjectId& id) {
  assertWriteEnabled();
  styleImpl(this)->m_dimtxsty = id;
}
double OdDbDimStyleTableRecord::dimasz() const {
  assertReadEnabled();
  return styleImpl(this)->m_dimasz;
}
double OdDbDimStyleTableRecord::dimtxt() const {
  assertReadEnabled();
  return styleImpl(this)->m_dimtxt;
}
OdDbObjectId OdDbDimStyleTableRecord::dimblk() const {
  assertReadEnabled();
  return styleImpl(this)->m_dimblk;
}
void OdDbDimStyleTableRecord::setDimblk(const OdDbObjectId& id) {
  assertWriteEnabled();
  styleImpl(this)->m_dimblk = id;
}

bool OdDbDimStyleTableRecord::isAnnotative() const { return odDbHasAnnotativeMark(this); }
