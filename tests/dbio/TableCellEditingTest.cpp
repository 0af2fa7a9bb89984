// Editing a table's cell overrides: an edge shared by two cells keeps its value in one of them,
// a value equal to the table's is not stored, merging keeps the outline's grid lines, and the
// two kinds of clearing.
#include <gtest/gtest.h>
#include "DxfReadTestSupport.h"
#include "db/tableentity/OdDbTable.h"

namespace {

OdDbTablePtr cellEditMake() {
  OdDbTablePtr table = OdDbTable::createObject();
  table->setSize(4, 3);
  for (OdUInt32 c = 0; c < 3; ++c) table->setColumnWidth(c, 2.0);
  for (OdUInt32 r = 0; r < 4; ++r) table->setRowHeight(r, 1.0);
  return table;
}

OdCmColor cellEditColor(OdInt16 index) {
  OdCmColor color;
  color.setColorIndex(index);
  return color;
}

}  // namespace

class TableCellEditing : public dxfread::DxfReadTest {};

TEST_F(TableCellEditing, ASharedEdgeKeepsItsValueInOneCell) {
  OdDbTablePtr table = cellEditMake();
  const OdCmColor byBlock = table->gridColor(1, 0, OdDbLegacyTableCell::kTopEdge);
  table->setGridColor(0, 0, OdDbLegacyTableCell::kBottomEdge, cellEditColor(1));
  // The cell below reads it through its edge, now held by the cell above.
  EXPECT_EQ(table->gridColor(1, 0, OdDbLegacyTableCell::kTopEdge).colorIndex(), 1);
  const OdDbLegacyTableCell& below = table->cell(1, 0);
  EXPECT_TRUE((below.edgeFlags & below.virtualEdgeFlags & OdDbLegacyTableCell::kTopEdge) != 0);
  // Setting the lower cell's top edge changes the value the upper cell holds.
  table->setGridColor(1, 0, OdDbLegacyTableCell::kTopEdge, cellEditColor(3));
  OdCmColor held;
  EXPECT_TRUE(table->cell(0, 0).overrides.get(OdDbLegacyTableCell::kEdgeColor + 2, held));
  EXPECT_EQ(held.colorIndex(), 3);
  EXPECT_FALSE(table->cell(1, 0).overrides.has(OdDbLegacyTableCell::kEdgeColor));
  // The table's own colour again: no override, both cells fall back.
  table->setGridColor(0, 0, OdDbLegacyTableCell::kBottomEdge, byBlock);
  EXPECT_FALSE(table->cell(0, 0).overrides.has(OdDbLegacyTableCell::kEdgeColor + 2));
  EXPECT_TRUE(table->gridColor(1, 0, OdDbLegacyTableCell::kTopEdge) == byBlock);

  // Hidden on one side and shown on the other as the layout sees it; flags recomputed from the
  // neighbours' values.
  table->setGridVisibility(2, 1, OdDbLegacyTableCell::kRightEdge, 0);
  EXPECT_EQ(table->gridVisibility(2, 2, OdDbLegacyTableCell::kLeftEdge), 0);
  table->recomputeEdgeOverrideFlags();
  EXPECT_NE(
      table->cell(2, 2).overrideFlags & (1 << (OdDbLegacyTableCell::kEdgeVisibility + 3 - 130)), 0);
}

TEST_F(TableCellEditing, ValuesTheTableGivesAreNotStored) {
  OdDbTablePtr table = cellEditMake();
  const double inherited = table->textHeight(2, 0);
  table->setCellTextHeight(2, 0, inherited + 1.0);
  EXPECT_TRUE(table->cell(2, 0).overrides.has(OdDbLegacyTableCell::kTextHeight));
  table->setCellTextHeight(2, 0, inherited + 1e-11);
  EXPECT_FALSE(table->cell(2, 0).overrides.has(OdDbLegacyTableCell::kTextHeight));
  table->setCellAlignment(2, 0, OdInt16(table->alignment(2, 0)));
  EXPECT_EQ(table->cell(2, 0).overrideFlags, 0);
  table->setCellAlignment(2, 0, 9);
  EXPECT_EQ(table->alignment(2, 0), 9);
  EXPECT_THROW(table->setCellTextHeight(4, 0, 1.0), OdError);
  table->setBlockTableRecordId(3, 0, OdDbObjectId());
  EXPECT_THROW(table->setCellTextStyle(3, 0, OdDbObjectId()), OdError);

  // Merging keeps a hidden top edge along the whole range; a covered cell starts no merge.
  table->setGridVisibility(2, 1, OdDbLegacyTableCell::kTopEdge, 0);
  table->mergeCells(2, 3, 1, 2);
  EXPECT_TRUE(table->cell(3, 2).merged);
  EXPECT_EQ(table->gridVisibility(2, 2, OdDbLegacyTableCell::kTopEdge), 0);
  table->mergeCells(3, 3, 2, 2);
  EXPECT_EQ(table->cell(2, 1).mergedWidth, 2);
  EXPECT_TRUE(table->cell(3, 2).merged);

  // Clearing the table's overrides leaves the cells', and the reverse.
  OdDbTableImpl::getImpl(table.get())->setTableOverride(23, 0.5);
  table->clearOverrides(0);
  EXPECT_TRUE(OdDbTableImpl::getImpl(table.get())->m_tableOverrides.entries().empty());
  EXPECT_EQ(table->alignment(2, 0), 9);
  table->clearOverrides(2);
  EXPECT_NE(table->alignment(2, 0), 9);
  EXPECT_EQ(table->gridVisibility(2, 2, OdDbLegacyTableCell::kTopEdge), 1);
}
