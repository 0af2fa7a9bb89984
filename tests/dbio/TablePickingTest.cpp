// Where a table's cells lie and which cell a pick finds: corners for both flow directions, the
// attachment point, hits in merged cells and in the pieces of a broken table, and stepping a
// selection from cell to cell.
#include <gtest/gtest.h>
#include "DxfReadTestSupport.h"
#include "db/tableentity/OdDbTable.h"
#include "platform/ge/OdGeExtents3d.h"

namespace {

// 2 x 2 cells, rows 1 high, columns 2 wide, at the origin along X.
OdDbTablePtr tablePickMake(OdUInt32 rows = 2) {
  OdDbTablePtr table = OdDbTable::createObject();
  table->setSize(rows, 2);
  for (OdUInt32 c = 0; c < 2; ++c) table->setColumnWidth(c, 2.0);
  for (OdUInt32 r = 0; r < rows; ++r) table->setRowHeight(r, 1.0);
  return table;
}

bool tablePickSame(const std::vector<OdGePoint3d>& points,
                   const std::vector<OdGePoint3d>& expected) {
  if (points.size() != expected.size()) return false;
  for (std::size_t i = 0; i < points.size(); ++i)
    if (!points[i].isEqualTo(expected[i])) return false;
  return true;
}

}  // namespace

class TablePicking : public dxfread::DxfReadTest {};

TEST_F(TablePicking, CellCornersFollowTheFlowDirection) {
  OdDbTablePtr table = tablePickMake();
  std::vector<OdGePoint3d> corners;
  table->cellCorners(1, 1, corners);
  EXPECT_TRUE(tablePickSame(corners, {{2, -1, 0}, {4, -1, 0}, {2, -2, 0}, {4, -2, 0}}));
  OdGeExtents3d extents;
  ASSERT_EQ(table->geometricExtents(extents), eOk);
  EXPECT_TRUE(extents.minPoint().isEqualTo(OdGePoint3d(0, -2, 0)));
  EXPECT_TRUE(extents.maxPoint().isEqualTo(OdGePoint3d(4, 0, 0)));

  // Flowing upwards: the rows go up, the upper corners first.
  OdDbTableImpl::getImpl(table.get())->setTableOverride(3, OdInt16(1));
  table->cellCorners(1, 1, corners);
  EXPECT_TRUE(tablePickSame(corners, {{2, 2, 0}, {4, 2, 0}, {2, 1, 0}, {4, 1, 0}}));
  // In the drawing: the table turned a quarter and moved, the margins taken off.
  table->setPosition(OdGePoint3d(10, 0, 0));
  table->setDirection(OdGeVector3d::kYAxis);
  table->cellExtents(1, 1, false, corners);
  const double m = table->horizontalCellMargin(), v = table->verticalCellMargin();
  EXPECT_TRUE(corners[0].isEqualTo(OdGePoint3d(10 - (2 - v), 2 + m, 0)))
      << corners[0].x << "," << corners[0].y;
  EXPECT_THROW(table->cellExtents(2, 0, true, corners), OdError);

  // A middle-centre cell attaches at its middle, whatever the margins.
  OdDbTablePtr plain = tablePickMake();
  OdDbTableImpl::getImpl(plain.get())
      ->cellAt(1, 0)
      .overrides.set(OdDbLegacyTableCell::kAlignment, OdInt16(5));
  OdDbTableImpl::getImpl(plain.get())->setTableOverride(4, 0.4);
  EXPECT_TRUE(plain->attachmentPoint(1, 0).isEqualTo(OdGePoint3d(1, -1.5, 0)));
}

TEST_F(TablePicking, APickFindsTheCellItsMergeAndItsPiece) {
  OdDbTablePtr table = tablePickMake(4);
  table->mergeCells(2, 3, 0, 1);
  OdInt32 row = 7, column = 7, piece = 7;
  // A ray along the table's plane hits nothing and leaves the outputs as they were.
  EXPECT_FALSE(
      table->hitTestCell(OdGePoint3d(1, -1, 5), OdGeVector3d::kXAxis, 0, 0, row, column, piece));
  EXPECT_EQ(row, 7);
  ASSERT_TRUE(
      table->hitTestCell(OdGePoint3d(3, -1.5, 5), -OdGeVector3d::kZAxis, 0, 0, row, column, piece));
  EXPECT_EQ(row, 1);
  EXPECT_EQ(column, 1);
  EXPECT_EQ(piece, -1);
  // Inside the merged range: its top-left cell.
  ASSERT_TRUE(table->hitTest(OdGePoint3d(3, -3.5, 0), OdGeVector3d::kZAxis, 0, 0, row, column));
  EXPECT_EQ(row, 2);
  EXPECT_EQ(column, 0);
  EXPECT_FALSE(
      table->hitTestCell(OdGePoint3d(5, -1, 0), OdGeVector3d::kZAxis, 0, 0, row, column, piece));
  EXPECT_EQ(row, -1);

  // Broken into pieces of two rows side by side 1 apart: a point in the second piece finds its
  // row there, a point in the gap finds nothing.
  OdDbTablePtr broken = tablePickMake(4);
  OdDbTableBreakData breaks;
  breaks.options = OdDbTable::kBreakEnabled;
  breaks.spacing = 1.0;
  breaks.heights.push_back({OdGePoint3d(), 2.0, 2});
  broken->setBreakData(breaks);
  ASSERT_TRUE(broken->hitTestCell(OdGePoint3d(5.5, -1.5, 0), OdGeVector3d::kZAxis, 0, 0, row,
                                  column, piece));
  EXPECT_EQ(row, 3);
  EXPECT_EQ(column, 0);
  EXPECT_EQ(piece, 1);
  std::vector<OdGePoint3d> corners;
  broken->cellCorners(3, 1, corners);
  EXPECT_TRUE(tablePickSame(corners, {{7, -1, 0}, {9, -1, 0}, {7, -2, 0}, {9, -2, 0}}));
  EXPECT_FALSE(broken->hitTestCell(OdGePoint3d(4.5, -0.5, 0), OdGeVector3d::kZAxis, 0, 0, row,
                                   column, piece));
  EXPECT_EQ(piece, -1);
}

TEST_F(TablePicking, SelectionStepsFromCellToCell) {
  OdDbTablePtr table = tablePickMake(3);
  struct Case {
    const char* name;
    int direction;
    OdInt32 row, column;
    OdResult result;
    OdInt32 toRow, toColumn;
  } cases[] = {
      {"right from the last cell", 6, 2, 1, eInvalidInput, 2, 1},
      {"right to the next row", 6, 0, 1, eOk, 1, 0},
      {"left from the first column", 3, 2, 0, eOk, 1, 0},
      {"left from the first cell", 3, 0, 0, eInvalidInput, 0, 0},
      {"down", 4, 0, 1, eOk, 1, 1},
      {"up from the first row", 5, 0, 1, eInvalidInput, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OdInt32 row = c.row, column = c.column;
    EXPECT_EQ(table->selectNextCell(c.direction, row, column), c.result);
    EXPECT_EQ(row, c.toRow);
    EXPECT_EQ(column, c.toColumn);
  }
  // Down from a selected merged range leaves from its last row.
  table->mergeCells(0, 1, 0, 0);
  table->setSubSelection(0, 1, 0, 0);
  OdInt32 row = 0, column = 0;
  ASSERT_EQ(table->selectNextCell(4, row, column), eOk);
  EXPECT_EQ(row, 2);
}
