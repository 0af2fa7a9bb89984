// Tables broken into pieces and grid lines hidden by their formats: the label rows repeated in
// every piece, merged rows kept in one piece, the pieces' row ranges and offsets, and the
// layout and extents of a broken table; lines hidden on both sides left out of the layout.
#include <gtest/gtest.h>
#include <algorithm>
#include "DxfReadTestSupport.h"
#include "db/tableentity/OdDbTable.h"
#include "db/tableentity/OdDbTableLayout.h"
#include "platform/ge/OdGeExtents3d.h"

namespace {

// A table of `rows` rows of height `rowHeight` and two columns 3 and 2 wide, each cell holding
// its row number. Without a table style rows 0 and 1 are title and header; `header` false
// suppresses the header (the override's presence inverts the style's setting).
OdDbTablePtr tableBreakMake(OdUInt32 rows, double rowHeight, bool header = true) {
  OdDbTablePtr table = OdDbTable::createObject();
  table->setSize(rows, 2);
  table->setColumnWidth(0, 3.0);
  table->setColumnWidth(1, 2.0);
  for (OdUInt32 r = 0; r < rows; ++r) {
    table->setRowHeight(r, rowHeight);
    table->setTextString(r, 0, OdString(std::to_string(r).c_str()));
  }
  if (!header) OdDbTableImpl::getImpl(table.get())->setTableOverride(2, true);
  return table;
}

void tableBreakEnable(OdDbTable* table, OdInt32 options, double height, OdInt32 flowDirection = 1) {
  OdDbTableBreakData data;
  data.options = OdDbTable::kBreakEnabled | options;
  data.flowDirection = flowDirection;
  data.spacing = 0.5;
  if (height > 0.0) data.heights.push_back({OdGePoint3d(), height, 2});
  table->setBreakData(data);
}

std::vector<std::pair<OdInt32, OdInt32>> tableBreakRanges(const OdDbTable* table) {
  std::vector<std::pair<OdInt32, OdInt32>> ranges;
  for (const OdDbTableBreakRowRange& range : table->breakPieces())
    ranges.emplace_back(range.firstRow, range.lastRow);
  return ranges;
}

}  // namespace

// The tables are made in memory; the kernel and the database classes are started.
class TableBreaks : public dxfread::DxfReadTest {};
class TableGridLines : public dxfread::DxfReadTest {};

TEST_F(TableBreaks, LabelRowsRepeatByTheOptions) {
  struct Case {
    const char* name;
    OdInt32 options;
    bool header;
    OdUInt32 top, bottom, firstBody, bodyEnd;
    double height;
  } cases[] = {
      {"no repeat", 0, true, 0, 0, 0, 6, 0.0},
      {"top: title and header", OdDbTable::kBreakRepeatTopLabels, true, 2, 0, 2, 6, 2.0},
      {"top: title alone", OdDbTable::kBreakRepeatTopLabels, false, 1, 0, 1, 6, 1.0},
      // The last row is a data row: nothing repeats at the bottom.
      {"bottom of data rows", OdDbTable::kBreakRepeatBottomLabels, true, 0, 0, 0, 6, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OdDbTablePtr table = tableBreakMake(6, 1.0, c.header);
    tableBreakEnable(table.get(), c.options, 0.0);
    OdUInt32 top = 9, bottom = 9, firstBody = 9, bodyEnd = 9;
    table->labelRowCounts(top, bottom);
    EXPECT_EQ(top, c.top);
    EXPECT_EQ(bottom, c.bottom);
    EXPECT_DOUBLE_EQ(table->labelRowsHeight(firstBody, bodyEnd), c.height);
    EXPECT_EQ(firstBody, c.firstBody);
    EXPECT_EQ(bodyEnd, c.bodyEnd);
  }
  OdDbTablePtr table = tableBreakMake(6, 1.0);
  EXPECT_EQ(table->sumRowHeights(3, 2), 0.0);
  EXPECT_EQ(table->breakHeight(0), 0.0);
  EXPECT_EQ(table->breakHeight(OdUInt32(-1)), 0.0);
}

TEST_F(TableBreaks, PiecesHoldWholeBandsOfRowsUpToTheBreakHeight) {
  // Rows of height 4, pieces of at most 10: two rows a piece, each piece further right by the
  // table's width and the spacing.
  OdDbTablePtr table = tableBreakMake(6, 4.0);
  tableBreakEnable(table.get(), 0, 10.0);
  EXPECT_EQ(tableBreakRanges(table.get()),
            (std::vector<std::pair<OdInt32, OdInt32>>{{0, 1}, {2, 3}, {4, 5}}));
  const std::vector<OdDbTableBreakRowRange> pieces = table->breakPieces();
  EXPECT_TRUE(pieces[1].position.isEqualTo(OdGePoint3d(5.5, 0, 0)));
  EXPECT_TRUE(pieces[2].position.isEqualTo(OdGePoint3d(11.0, 0, 0)));

  // Rows merged in a column stay together, even past the break height.
  OdDbTablePtr merged = tableBreakMake(6, 4.0);
  merged->mergeCells(1, 3, 0, 0);
  tableBreakEnable(merged.get(), 0, 10.0);
  EXPECT_EQ(tableBreakRanges(merged.get()),
            (std::vector<std::pair<OdInt32, OdInt32>>{{0, 0}, {1, 3}, {4, 5}}));
  EXPECT_EQ(merged->lastRowOfMergedBand(1), 3u);
  EXPECT_EQ(merged->lastRowOfMergedBand(4), 4u);

  // Without a break height every band is a piece of its own.
  OdDbTablePtr each = tableBreakMake(3, 4.0);
  tableBreakEnable(each.get(), 0, 0.0);
  EXPECT_EQ(tableBreakRanges(each.get()),
            (std::vector<std::pair<OdInt32, OdInt32>>{{0, 0}, {1, 1}, {2, 2}}));

  // With a repeated title the ranges hold the body rows only, and the first overflow is let
  // through once.
  OdDbTablePtr titled = tableBreakMake(6, 4.0, false);
  tableBreakEnable(titled.get(), OdDbTable::kBreakRepeatTopLabels, 10.0);
  EXPECT_EQ(tableBreakRanges(titled.get()),
            (std::vector<std::pair<OdInt32, OdInt32>>{{1, 2}, {3, 3}, {4, 4}, {5, 5}}));

  // Pieces that follow the rows go down, each below the previous one.
  OdDbTablePtr down = tableBreakMake(4, 4.0);
  tableBreakEnable(down.get(), 0, 8.0, 2);
  const std::vector<OdDbTableBreakRowRange> below = down->breakPieces();
  ASSERT_EQ(below.size(), 2u);
  EXPECT_TRUE(below[1].position.isEqualTo(OdGePoint3d(0, -8.5, 0)));
}

TEST_F(TableBreaks, ABrokenTableIsLaidOutPieceByPieceWithItsLabels) {
  OdDbTablePtr table = tableBreakMake(5, 1.0, false);
  tableBreakEnable(table.get(), OdDbTable::kBreakRepeatTopLabels, 2.0);
  // Title (row 0) and one body row a piece: rows 1, 2, 3, 4 after the first overflow let through.
  const std::vector<OdDbTableLayoutPiece> pieces = odDbTableLayoutPieces(table.get());
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_EQ(pieces[0].rows, (std::vector<OdUInt32>{0, 1, 2}));
  EXPECT_EQ(pieces[1].rows, (std::vector<OdUInt32>{0, 3}));
  EXPECT_EQ(pieces[2].rows, (std::vector<OdUInt32>{0, 4}));
  EXPECT_TRUE(pieces[2].offset.isEqualTo(OdGeVector3d(11.0, 0, 0)));
  const OdDbTableLayout layout = odDbTableLayoutOf(table.get());
  std::vector<std::string> texts;
  for (const OdDbTableLayoutText& text : layout.texts) texts.push_back(text.text.toUtf8());
  EXPECT_EQ(texts, (std::vector<std::string>{"0", "1", "2", "0", "3", "0", "4"}));
  // The last piece's title sits in its own cell (centred: a title's alignment).
  EXPECT_NEAR(layout.texts[5].location.x, 12.5, 1e-12);

  OdGeExtents3d extents;
  ASSERT_EQ(table->geometricExtents(extents), eOk);
  EXPECT_TRUE(extents.minPoint().isEqualTo(OdGePoint3d(0, -3, 0)));
  EXPECT_TRUE(extents.maxPoint().isEqualTo(OdGePoint3d(16, 0, 0)));
}

TEST_F(TableGridLines, ALineHiddenOnBothSidesIsLeftOut) {
  const auto has = [](const OdDbTableLayout& layout, double x0, double y0, double x1, double y1) {
    return std::any_of(layout.lines.begin(), layout.lines.end(), [&](const OdDbTableLayoutLine& l) {
      return l.start.isEqualTo(OdGePoint3d(x0, y0, 0)) && l.end.isEqualTo(OdGePoint3d(x1, y1, 0));
    });
  };
  OdDbTablePtr table = tableBreakMake(3, 1.0);
  ASSERT_TRUE(has(odDbTableLayoutOf(table.get()), 0, -1, 5, -1));
  // Hidden below row 0 in column 0 only: the cell below still shows the line.
  OdDbTableImpl* record = OdDbTableImpl::getImpl(table.get());
  record->cellAt(0, 0).overrides.set(OdDbLegacyTableCell::kEdgeVisibility + 2, true);
  EXPECT_EQ(table->gridVisibility(0, 0, OdDbLegacyTableCell::kBottomEdge), 0);
  EXPECT_TRUE(has(odDbTableLayoutOf(table.get()), 0, -1, 5, -1));
  // Hidden on both sides: column 0's piece goes, column 1's stays.
  record->cellAt(1, 0).overrides.set(OdDbLegacyTableCell::kEdgeVisibility + 0, true);
  OdDbTableLayout layout = odDbTableLayoutOf(table.get());
  EXPECT_FALSE(has(layout, 0, -1, 3, -1));
  EXPECT_TRUE(has(layout, 3, -1, 5, -1));
  // The table's override for the inside horizontal lines of data rows hides the line between
  // rows 2 and 3 (the first data row is 2; its top is the header's bottom).
  OdDbTablePtr data = tableBreakMake(4, 1.0);
  OdDbTableImpl::getImpl(data.get())->setTableOverride(100 + 6 * 2 + 1, true);
  layout = odDbTableLayoutOf(data.get());
  EXPECT_FALSE(has(layout, 0, -3, 5, -3));
  EXPECT_TRUE(has(layout, 0, -2, 5, -2));
  EXPECT_TRUE(has(layout, 0, -4, 5, -4));
  int rowType = 0;
  EXPECT_EQ(data->classifyEdge(3, 0, OdDbLegacyTableCell::kTopEdge, rowType), 2);
  EXPECT_EQ(data->classifyEdge(2, 0, OdDbLegacyTableCell::kTopEdge, rowType), 1);
  EXPECT_EQ(data->classifyEdge(0, 1, OdDbLegacyTableCell::kRightEdge, rowType), 32);
  // A line's own colour is kept on its segment.
  OdCmColor red;
  red.setColorIndex(1);
  OdDbTableImpl::getImpl(data.get())
      ->cellAt(3, 1)
      .overrides.set(OdDbLegacyTableCell::kEdgeColor + 2, red);
  layout = odDbTableLayoutOf(data.get());
  const auto bottom = std::find_if(
      layout.lines.begin(), layout.lines.end(),
      [](const OdDbTableLayoutLine& l) { return l.start.isEqualTo(OdGePoint3d(3, -4, 0)); });
  ASSERT_NE(bottom, layout.lines.end());
  EXPECT_EQ(bottom->color.colorIndex(), 1);
}
