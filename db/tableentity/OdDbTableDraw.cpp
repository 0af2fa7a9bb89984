/*
 * Draws a table and finds its extents by one of two routes, chosen by whether the table's block
 * opens. With a block, the block reference base class does the work; without one, the grid is laid
 * out in pieces and the corners of each are carried to world space. The same test picks the sizes
 * odDbTableDrawnSizes gives: the table's stored ones with a block, the fitted ones without.
 */
#include <algorithm>
#include <cmath>
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/tableentity/OdDbTable.h"
#include "db/tableentity/OdDbTableLayout.h"
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiOmissionReport.h"

namespace {

// The table's own block, open for read; null when it has none or it does not open as a block.
bool tableBlockOpens(const OdDbTable* table) {
  const OdDbObjectId id = table->blockTableRecord();
  OdDbObjectPtr object;
  if (id.isNull() || id.tryOpenReferenced(object, OdDb::kForRead) != eOk || object.isNull()) return false;
  return OdDbBlockTableRecord::cast(object.get()) != nullptr;
}

}  // namespace

OdDbTableLayoutSizes odDbTableDrawnSizes(const OdDbTable* table) {
  if (!tableBlockOpens(table)) return odDbTableFittedSizes(table);
  OdDbTableLayoutSizes sizes;
  // A negative, infinite or NaN size becomes 0 and is not skipped, so the lists keep one entry per
  // column and row and can be indexed by them.
  const auto size = [](double value) { return std::isfinite(value) && value > 0.0 ? value : 0.0; };
  for (OdUInt32 c = 0; c < table->numColumns(); ++c)
    sizes.columnWidths.push_back(size(table->columnWidth(c)));
  for (OdUInt32 r = 0; r < table->numRows(); ++r)
    sizes.rowHeights.push_back(size(table->rowHeight(r)));
  return sizes;
}

bool OdDbTable::drawInWorldImpl(OdGiWorldDraw* worldDraw) const {
  assertReadEnabled();
  if (tableBlockOpens(this)) return OdDbBlockReference::drawInWorldImpl(worldDraw);
  if (!hasGrid()) {
    odGiReportNotDrawn(worldDraw->drawContext(), *this);
    return true;
  }
  odDbTableDrawLayout(this, worldDraw);
  return true;
}

OdResult OdDbTable::computeGeometricExtents(OdGeExtents3d& extents) const {
  assertReadEnabled();
  if (tableBlockOpens(this)) return OdDbBlockReference::computeGeometricExtents(extents);
  if (!hasGrid()) return eNullExtents;
  const OdGeMatrix3d toWorld = odDbTableToWorld(this);
  extents = OdGeExtents3d();
  // Every piece of the table: its rows' height below its corner, at the sizes it is drawn with.
  const OdDbTableLayoutSizes sizes = odDbTableFittedSizes(this);
  double right = 0.0;
  for (double columnWidth : sizes.columnWidths) right += columnWidth;
  for (const OdDbTableLayoutPiece& piece : odDbTableLayoutPieces(this)) {
    double bottom = 0.0;
    // Rows run down from the corner, so heights are subtracted: rows of 10 and 5 put the bottom at
    // -15.
    for (OdUInt32 row : piece.rows) bottom -= sizes.rowHeights[row];
    // All four corners are needed, since toWorld may rotate the piece and two opposite corners
    // would then miss part of it.
    for (const OdGePoint3d& corner : {OdGePoint3d(0, 0, 0), OdGePoint3d(right, 0, 0), OdGePoint3d(0, bottom, 0),
                                      OdGePoint3d(right, bottom, 0)})
      extents.addPoint(toWorld * (corner + piece.offset));
  }
  return eOk;
}
