// The table moved, turned and scaled: the reference takes the matrix as any block reference does
// (its stored block goes with it), the table's direction turns with it, and a scale is carried
// into the table's sizes, margins, text heights, block scales and breaks, so that the block made
// again from the cells lies where the transformed block lay.
#include <cmath>
#include "db/symboltables/styles/OdDbTableStyle.h"
#include "db/tableentity/OdDbTable.h"
#include "platform/ge/OdGeTol.h"
#include "platform/kernel/OdError.h"

namespace {

// The text height a row type has from the table's override, else its style's, else the default.
double transformRowTypeTextHeight(const OdDbTable* table, int rowType, int slot) {
  double height = 0.0;
  if (OdDbTableImpl::getImpl(table)->m_tableOverrides.get(21 + slot, height) && height > 0.0)
    return height;
  OdDbObjectPtr object;
  const OdDbObjectId styleId = table->tableStyle();
  if (!styleId.isNull() && styleId.tryOpenReferenced(object, OdDb::kForRead) == eOk)
    if (const OdDbTableStyle* style = OdDbTableStyle::cast(object.get()).get())
      height = style->textHeightOfRow(rowType);
  return height > 0.0 ? height : (rowType == OdDbTable::kTitleRow ? 0.25 : 0.18);
}

void transformScaleTable(OdDbTable* table, double s, const OdGeMatrix3d& xform) {
  OdDbTableImpl* record = OdDbTableImpl::getImpl(table);
  // The effective values first: margins and row-type text heights the style gives become the
  // table's own, scaled.
  const double horizontal = table->horizontalCellMargin() * s;
  const double vertical = table->verticalCellMargin() * s;
  const int rowTypes[3] = {OdDbTable::kTitleRow, OdDbTable::kHeaderRow, OdDbTable::kDataRow};
  double heights[3];
  for (int slot = 0; slot < 3; ++slot)
    heights[slot] = transformRowTypeTextHeight(table, rowTypes[slot], slot) * s;
  record->setTableOverride(4, horizontal);
  record->setTableOverride(5, vertical);
  for (int slot = 0; slot < 3; ++slot) record->setTableOverride(21 + slot, heights[slot]);
  for (std::vector<OdDbLegacyTableCell>& row : record->m_cells)
    for (OdDbLegacyTableCell& cell : row) {
      if (cell.cellType == OdDbLegacyTableCell::kBlockCell) {
        cell.blockScale *= s;
        continue;
      }
      double height = 0.0;
      // An unset height stays unset.
      if (cell.overrides.get(OdDbLegacyTableCell::kTextHeight, height) &&
          std::fabs(height * s) > 1e-10)
        cell.overrides.set(OdDbLegacyTableCell::kTextHeight, height * s);
    }
  for (double& height : record->m_rowHeights) height *= s;
  for (double& width : record->m_columnWidths) width *= s;
  if (record->m_breakData.options & OdDbTable::kBreakEnabled) {
    record->m_breakData.spacing *= s;
    for (OdDbTableBreakHeight& item : record->m_breakData.heights) {
      item.height *= s;
      OdGeVector3d offset = item.position.asVector();
      offset.transformBy(xform);  // a vector: the matrix's linear part alone
      item.position = OdGePoint3d::kOrigin + offset;
    }
  }
  record->rebuildOverrideFlags();
}

}  // namespace

OdResult OdDbTable::transformByDefault(const OdGeMatrix3d& xform) {
  if (!xform.isUniScaledOrtho(OdGeTol(1e-10))) return eCannotScaleNonUniformly;
  assertWriteEnabled();
  OdGeVector3d direction = tImpl()->m_horizontalDirection;
  direction.transformBy(xform);
  const double s = direction.length();
  if (s <= 1e-10) return eCannotScaleNonUniformly;
  const OdResult moved = OdDbBlockReference::transformByDefault(xform);
  if (moved != eOk) return moved;
  tImpl()->m_horizontalDirection = direction / s;
  if (std::fabs(1.0 - s) > 1e-10) transformScaleTable(this, s, xform);
  return eOk;
}
