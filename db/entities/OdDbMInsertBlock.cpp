/*
 * Defines the arrayed insert's class and its accessors, which read the array's size and spacing
 * from the Impl record through mImpl() and assert read access before they touch it.
 */
#include "db/entities/OdDbMInsertBlock.h"

#include "db/core/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbMInsertBlock, OdDbBlockReference, OdDbMInsertBlockImpl,
                          u"AcDbMInsertBlock")

OdUInt16 OdDbMInsertBlock::columns() const {
  assertReadEnabled();
  return mImpl()->m_columns;
}

OdUInt16 OdDbMInsertBlock::rows() const {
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
