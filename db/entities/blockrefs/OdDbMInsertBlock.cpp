/*
 * Extends a block reference to a grid by four values: the counts of columns and rows and the
 * spacing between them. Reading, writing, transforming and auditing each run the base reference's
 * part first and then treat these values, so in a DWG they follow the base fields. The grid cannot
 * be exploded.
 */
#include "db/entities/blockrefs/OdDbMInsertBlock.h"
#include <algorithm>
#include <utility>
#include "db/core/object/OdDbClassMacros.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbMInsertBlock, OdDbBlockReference, OdDbMInsertBlockImpl,
                          u"AcDbMInsertBlock")

OdInt16 OdDbMInsertBlock::columns() const {
  assertReadEnabled();
  return mImpl()->m_columns;
}

OdInt16 OdDbMInsertBlock::rows() const {
  assertReadEnabled();
  return mImpl()->m_rows;
}

double OdDbMInsertBlock::columnSpacing() const {
  assertReadEnabled();
  return mImpl()->m_columnSpacing;
}

double OdDbMInsertBlock::rowSpacing() const {
  assertReadEnabled();
  return mImpl()->m_rowSpacing;
}

void OdDbMInsertBlock::setColumns(OdInt16 columns) {
  // The setters store what they are given, even a count below 1; auditObject is where such a count
  // is reported.
  assertWriteEnabled();
  OdDbMInsertBlockImpl::getImpl(this)->m_columns = columns;
}

void OdDbMInsertBlock::setRows(OdInt16 rows) {
  assertWriteEnabled();
  OdDbMInsertBlockImpl::getImpl(this)->m_rows = rows;
}

void OdDbMInsertBlock::setColumnSpacing(double spacing) {
  assertWriteEnabled();
  OdDbMInsertBlockImpl::getImpl(this)->m_columnSpacing = spacing;
}

void OdDbMInsertBlock::setRowSpacing(double spacing) {
  assertWriteEnabled();
  OdDbMInsertBlockImpl::getImpl(this)->m_rowSpacing = spacing;
}

void OdDbMInsertBlock::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbBlockReference::writeDwgFields(filer);
  const OdDbMInsertBlockImpl* record = mImpl();
  // Nothing in the stream labels these values, so their order and widths must match readDwgFields:
  // two 16-bit counts, columns first, then two doubles.
  filer->wrInt16(record->m_columns);
  filer->wrInt16(record->m_rows);
  filer->wrDouble(record->m_columnSpacing);
  filer->wrDouble(record->m_rowSpacing);
}

OdResult OdDbMInsertBlock::readDwgFields(OdDbDwgFiler* filer) {
  const OdResult base = OdDbBlockReference::readDwgFields(filer);
  // After a failed base read the filer's position cannot be relied on, so the four values are left
  // as they were.
  if (base != eOk) return base;
  OdDbMInsertBlockImpl* record = OdDbMInsertBlockImpl::getImpl(this);
  record->m_columns = filer->rdInt16();
  record->m_rows = filer->rdInt16();
  record->m_columnSpacing = filer->rdDouble();
  record->m_rowSpacing = filer->rdDouble();
  return eOk;
}

void OdDbMInsertBlockImpl::writeDxfArray(OdDbDxfFiler* filer, bool bag, bool /*r12*/) const {
  filer->wrInt16(70, m_columns);
  filer->wrInt16(71, m_rows);
  // The counts are always written, a spacing of zero only for a bag filer. Three columns 10 apart
  // in two rows with spacing 0 give 70=3, 71=2 and 44=10, with no 45.
  if (bag || m_columnSpacing != 0.0) filer->wrDouble(44, m_columnSpacing);
  if (bag || m_rowSpacing != 0.0) filer->wrDouble(45, m_rowSpacing);
}

OdResult OdDbMInsertBlock::transformByDefault(const OdGeMatrix3d& xform) {
  const OdResult result = OdDbBlockReference::transformByDefault(xform);
  // The base refuses a matrix that does not scale uniformly, and the spacings then stay unchanged.
  if (result != eOk) return result;
  // The largest length among the matrix's axes.
  double scale = 0.0;
  // The axes are equally long here, within tolerance, so the maximum is simply the scale factor. A
  // factor of 2 turns a spacing of 10 into 20; moves, rotations and mirrorings have length 1 and
  // leave it alone, sign included.
  for (const OdGeVector3d& axis : {xform.getCsXAxis(), xform.getCsYAxis(), xform.getCsZAxis()})
    scale = std::max(scale, axis.length());
  OdDbMInsertBlockImpl* record = OdDbMInsertBlockImpl::getImpl(this);
  record->m_rowSpacing *= scale;
  record->m_columnSpacing *= scale;
  return eOk;
}

void OdDbMInsertBlock::auditObject(OdDbAuditInfo* auditInfo) {
  OdDbBlockReference::auditObject(auditInfo);
  OdDbMInsertBlockImpl* record = OdDbMInsertBlockImpl::getImpl(this);
  const bool fix = auditInfo->wantsFixes();
  int found = 0;
  // The pairs hold pointers to the fields, so the fix below writes straight into the object.
  for (auto [count, text] :
       {std::pair<OdInt16*, const char16_t*>{&record->m_rows, u"Number of rows (%d)"},
        std::pair<OdInt16*, const char16_t*>{&record->m_columns, u"Number of columns (%d)"}}) {
    if (*count >= 1) continue;
    OdString value;
    value.format(text, int(*count));
    auditInfo->printError(odDbGetObjectName(this), value, OdString(u"Not >0"),
                          OdString(u"Set to 1"));
    ++found;
    if (fix) *count = 1;
  }
  // Errors are counted even when nothing is fixed. Rows 0 and columns -2 report two errors; with
  // fixes wanted both counts become 1 and two fixes are added.
  auditInfo->addErrorsFound(found);
  if (fix) auditInfo->addErrorsFixed(found);
}

// Both ways of exploding refuse without touching their output lists, but with different codes:
// eNotApplicable here, eCannotExplodeEntity when the pieces would go into the owner.
OdResult OdDbMInsertBlock::explodeDefault(OdRxObjectPtrArray& /*pieces*/) const {
  return eNotApplicable;
}

OdResult OdDbMInsertBlock::explodeIntoOwner(OdDbObject* /*ownerBlock*/,
                                            OdDbObjectIdArray* /*outIds*/) const {
  return eCannotExplodeEntity;
}
