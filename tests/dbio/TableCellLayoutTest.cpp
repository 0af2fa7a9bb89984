// The layout of a table without a block of its own: rows and columns grown once to what their
// text cells need, the two lines of a double grid line with their corners, and the block the
// table makes from it (backgrounds first, the grown sizes kept); the texts of a table flowing
// upwards upright.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include "DxfReadTestSupport.h"
#include "TableTestFixture.h"
#include "VectorizeIntoSink.h"
#include "db/annotation/text/OdDbTextStyleTableRecord.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdGiContextForDbDatabase.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/entities/curves/OdDbSolid.h"
#include "db/symboltables/blocks/OdDbBlockTable.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/OdDbSymbolTable.h"
#include "db/symboltables/styles/OdDbTableStyle.h"
#include "db/tableentity/OdDbTable.h"
#include "db/tableentity/OdDbTableContent.h"
#include "db/tableentity/OdDbTableLayout.h"
#include "gi/OdGiBaseVectorizer.h"
#include "gi/OdGiModule.h"
#include "gi/linetypers/OdGiTextExtentsCache.h"
#include "platform/kernel/OdRxDictionary.h"
#include "tests/support/LoggingGeometrySink.h"
#include "tests/support/QuietFontServices.h"

namespace {

class TableCellLayoutTest : public dxfread::DxfReadTest {
 protected:
  void SetUp() override {
    dxfread::DxfReadTest::SetUp();
    result = read(dxfread::dxfText(tableTestDrawing()));
    ASSERT_FALSE(result.db.isNull()) << result.normalError;
  }
  void TearDown() override {
    result = kxdump::ReadResult();
    dxfread::DxfReadTest::TearDown();
  }
  // A table of the drawing's current style, `heights.size()` x `widths.size()` cells, not yet
  // in the drawing; texts 0.2 high.
  OdSmartPtr<OdDbTable> newTable(const std::vector<double>& heights,
                                 const std::vector<double>& widths) {
    OdSmartPtr<OdDbTable> table = OdDbTable::createObject();
    table->setTableStyle(result.db->getCTABLESTYLE());
    table->setSize(OdUInt32(heights.size()), OdUInt32(widths.size()));
    for (OdUInt32 r = 0; r < heights.size(); ++r) table->setRowHeight(r, heights[r]);
    for (OdUInt32 c = 0; c < widths.size(); ++c) table->setColumnWidth(c, widths[c]);
    return table;
  }
  // Every cell style of the drawing's table style draws the grid lines of `gridMask` double,
  // `spacing` apart.
  void doubleLines(int gridMask, double spacing) {
    OdDbObjectPtr object = result.db->getCTABLESTYLE().openObject(OdDb::kForWrite);
    OdDbTableStyleImpl* style = OdDbTableStyleImpl::getImpl(object.get());
    for (OdTableCellStyleRecord& record : style->m_cellStyles)
      for (int k = 0; k < 6; ++k)
        if (gridMask & (1 << k)) {
          record.gridLines[std::size_t(k)].lineStyle = 2;
          record.gridLines[std::size_t(k)].doubleLineSpacing = spacing;
        }
  }

  kxdump::ReadResult result;
};

// Whether the layout has a line from `a` to `b` (either way round).
bool tableLayoutHasLine(const OdDbTableLayout& layout, const OdGePoint3d& a, const OdGePoint3d& b) {
  return std::any_of(layout.lines.begin(), layout.lines.end(), [&](const OdDbTableLayoutLine& l) {
    const OdGeTol tol(1e-9);
    return (l.start.isEqualTo(a, tol) && l.end.isEqualTo(b, tol)) ||
           (l.start.isEqualTo(b, tol) && l.end.isEqualTo(a, tol));
  });
}

}  // namespace

TEST_F(TableCellLayoutTest, RowsAndColumnsGrowOnceToWhatTheirTextsNeed) {
  const double m = 0.06;  // the style's margins
  {
    SCOPED_TRACE("a row that holds its text is left as it is");
    OdSmartPtr<OdDbTable> table = newTable({2.0, 2.0}, {3.0});
    table->setTextString(1, 0, u"fits");
    const OdDbTableLayoutSizes sizes = odDbTableFittedSizes(table.get());
    EXPECT_EQ(sizes.rowHeights, (std::vector<double>{2.0, 2.0}));
    EXPECT_EQ(sizes.columnWidths, std::vector<double>{3.0});
  }
  {
    SCOPED_TRACE("three lines in a low row raise it to their height and the margins");
    OdSmartPtr<OdDbTable> table = newTable({2.0, 0.5}, {3.0});
    table->setTextString(1, 0, u"one\\Ptwo\\Pthree");
    const double need = table->minimumRowHeight(1);
    EXPECT_GT(need, 3 * table->textHeight(1, 0) + 2 * m);
    const OdDbTableLayoutSizes sizes = odDbTableFittedSizes(table.get());
    EXPECT_NEAR(sizes.rowHeights[1], need, 1e-9);
    EXPECT_EQ(sizes.rowHeights[0], 2.0);
    EXPECT_EQ(sizes.columnWidths, std::vector<double>{3.0}) << "a text wraps, columns keep";
    EXPECT_NEAR(table->rowHeight(1), 0.5, 1e-12) << "drawing it does not change the table";
  }
  {
    SCOPED_TRACE("one line needs a third of its height more; an empty cell one line");
    OdSmartPtr<OdDbTable> table = newTable({2.0, 0.1, 0.1}, {3.0});
    table->setTextString(1, 0, u"x");
    const double th = table->textHeight(1, 0);
    const OdDbTableLayoutSizes sizes = odDbTableFittedSizes(table.get());
    EXPECT_NEAR(sizes.rowHeights[1], table->minimumRowHeight(1), 1e-9);
    EXPECT_GE(sizes.rowHeights[1], th + th / 3 + 2 * m - 1e-9);
    EXPECT_NEAR(sizes.rowHeights[2], 4.0 / 3.0 * table->textHeight(2, 0) + 2 * m, 1e-9);
  }
  {
    SCOPED_TRACE("a cell merged over three rows raises each by an equal share");
    OdSmartPtr<OdDbTable> table = newTable({2.0, 0.2, 0.2, 0.2}, {3.0, 3.0});
    table->mergeCells(1, 3, 0, 0);
    table->setTextString(1, 0, u"a\\Pb\\Pc\\Pd\\Pe");
    const double need = table->minimumRowHeight(1);
    ASSERT_GT(need, 0.6);
    const OdDbTableLayoutSizes sizes = odDbTableFittedSizes(table.get());
    for (OdUInt32 r = 1; r <= 3; ++r) EXPECT_NEAR(sizes.rowHeights[r], need / 3, 1e-9) << r;
  }
  {
    SCOPED_TRACE("a text turned a quarter needs its lines across the column");
    OdSmartPtr<OdDbTable> table = newTable({2.0, 3.0}, {0.1});
    table->setTextString(1, 0, u"up\\Pup");
    OdDbTableImpl::getImpl(table.get())->cellAt(1, 0).rotation = OdaPI / 2;
    const double th = table->textHeight(1, 0);
    const OdDbTableLayoutSizes sizes = odDbTableFittedSizes(table.get());
    EXPECT_GT(sizes.columnWidths[0], 2 * th + 2 * m);
    EXPECT_NEAR(sizes.columnWidths[0], table->minimumColumnWidth(0), 1e-9);
    EXPECT_EQ(sizes.rowHeights[1], 3.0);
  }
  OdSmartPtr<OdDbTable> table = newTable({1.0}, {1.0});
  EXPECT_NEAR(table->minimumColumnWidth(1), table->textHeight(0, 0) + 2 * m, 0.1)
      << "past the last column: one text height and the margins";
}

// A double line is two lines half its spacing either side of the segment; where it meets the
// double line across it at a corner the two close the corner, where it meets a single line
// that line ends at the nearer of the two.
TEST_F(TableCellLayoutTest, DoubleGridLinesAreTwoLinesJoinedAtTheirCorners) {
  const double h = 0.1;  // half the spacing
  {
    SCOPED_TRACE("a double top border between single sides: offset, the ends unchanged");
    doubleLines(1, 2 * h);
    OdSmartPtr<OdDbTable> table = newTable({1.0, 1.0}, {3.0});
    const OdDbTableLayout layout = odDbTableLayoutOf(table.get());
    EXPECT_TRUE(tableLayoutHasLine(layout, {0, h, 0}, {3, h, 0}));
    EXPECT_TRUE(tableLayoutHasLine(layout, {0, -h, 0}, {3, -h, 0}));
    EXPECT_FALSE(tableLayoutHasLine(layout, {0, 0, 0}, {3, 0, 0}));
    // The single left border starts at the lower line.
    EXPECT_TRUE(tableLayoutHasLine(layout, {0, -h, 0}, {0, -1, 0}) ||
                tableLayoutHasLine(layout, {0, -h, 0}, {0, -1 - h, 0}));
  }
  {
    SCOPED_TRACE("a double left border under a double top: the outer lines meet");
    doubleLines(1 | 8, 2 * h);
    OdSmartPtr<OdDbTable> table = newTable({1.0}, {3.0});
    const OdDbTableLayout layout = odDbTableLayoutOf(table.get());
    // The left border's outer line A starts half a spacing higher, its inner line B lower.
    EXPECT_TRUE(tableLayoutHasLine(layout, {-h, h, 0}, {-h, -1, 0}));
    EXPECT_TRUE(tableLayoutHasLine(layout, {h, -h, 0}, {h, -1, 0}));
    // The top's outer line reaches the outer left line, its inner line the inner one.
    EXPECT_TRUE(tableLayoutHasLine(layout, {-h, h, 0}, {3, h, 0}));
    EXPECT_TRUE(tableLayoutHasLine(layout, {h, -h, 0}, {3, -h, 0}));
  }
  {
    SCOPED_TRACE("all single: the lines of the grid as before");
    doubleLines(0, 0.0);
    OdDbObjectPtr object = result.db->getCTABLESTYLE().openObject(OdDb::kForWrite);
    for (OdTableCellStyleRecord& record : OdDbTableStyleImpl::getImpl(object.get())->m_cellStyles)
      for (OdTableGridLineRecord& line : record.gridLines) line.lineStyle = 1;
    object.release();
    OdSmartPtr<OdDbTable> table = newTable({1.0, 1.0}, {3.0, 3.0});
    const OdDbTableLayout layout = odDbTableLayoutOf(table.get());
    EXPECT_EQ(layout.lines.size(), 6u);
    EXPECT_TRUE(tableLayoutHasLine(layout, {0, 0, 0}, {6, 0, 0}));
  }
}

// Closing a changed table makes its block: the red background's solid first, the double
// lines as two lines each, and the row grown for its text kept as the table's height.
TEST_F(TableCellLayoutTest, TheBlockATableMakesHasItsBackgroundsFirstAndKeepsGrownRows) {
  doubleLines(2, 0.2);  // the lines between data rows
  OdDbObjectId id;
  {
    OdSmartPtr<OdDbTable> table = newTable({1.0, 1.0, 1.0, 0.3}, {3.0});
    OdCmColor red;
    red.setColorIndex(1);
    table->setCellBackgroundFillNone(2, 0, false);
    table->setCellBackgroundColor(2, 0, red);
    table->setTextString(3, 0, u"one\\Ptwo");
    OdDbObjectPtr model = result.db->idOfModelSpaceBlock().openObject(OdDb::kForWrite);
    id = OdDbBlockTableRecord::cast(model.get())->appendOdDbEntity(table.get());
  }
  OdDbObjectPtr object = id.openObject(OdDb::kForRead);
  const OdDbTable* table = OdDbTable::cast(object.get()).get();
  ASSERT_NE(table, nullptr);
  EXPECT_GT(table->rowHeight(3), 0.3 + 0.1) << "the grown row is the table's";
  EXPECT_NEAR(table->rowHeight(3), table->minimumRowHeight(3), 1e-9);
  OdDbObjectPtr blockObject = table->blockTableRecord().openObject(OdDb::kForRead);
  const OdDbBlockTableRecord* block = OdDbBlockTableRecord::cast(blockObject.get()).get();
  ASSERT_NE(block, nullptr);
  std::vector<OdDbEntityPtr> entities;
  for (OdDbBlockEntityIteratorPtr it = block->newIterator(); !it->done(); it->step())
    entities.push_back(it->entity());
  ASSERT_FALSE(entities.empty());
  const OdDbSolid* solid = OdDbSolid::cast(entities.front().get()).get();
  ASSERT_NE(solid, nullptr) << "the background comes first";
  EXPECT_EQ(solid->color().colorIndex(), 1);
  EXPECT_TRUE(solid->cornerPoint(0).isEqualTo(OdGePoint3d(0, -2, 0)));
  EXPECT_TRUE(solid->cornerPoint(3).isEqualTo(OdGePoint3d(3, -3, 0)));
  const std::size_t solids =
      std::count_if(entities.begin(), entities.end(),
                    [](const OdDbEntityPtr& e) { return !OdDbSolid::cast(e.get()).isNull(); });
  EXPECT_EQ(solids, 1u);
  // The two lines between rows 2 and 3 (a data row's inside line), a spacing apart.
  std::vector<double> at;
  for (const OdDbEntityPtr& entity : entities)
    if (const OdDbLine* line = OdDbLine::cast(entity.get()).get())
      if (std::fabs(line->startPointValue().y - line->endPointValue().y) < 1e-9 &&
          std::fabs(line->startPointValue().y + 3.0) < 0.5)
        at.push_back(line->startPointValue().y);
  std::sort(at.begin(), at.end());
  ASSERT_EQ(at.size(), 2u);
  EXPECT_NEAR(at[1] - at[0], 0.2, 1e-9);
}

namespace {

// A block of the test's drawing holding one line from (0, 0) to (2, 1).
OdDbObjectId tableTestBoxBlock(OdDbDatabase* db) {
  OdDbObjectPtr tableObject = db->idOfBlockTable().openObject(OdDb::kForWrite);
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
  block->setName(u"CELLBOX");
  const OdDbObjectId id = OdDbSymbolTable::cast(tableObject.get())->add(block.get());
  OdDbLinePtr line = OdDbLine::createObject();
  line->setEndPointValue(OdGePoint3d(2, 1, 0));
  block->appendOdDbEntity(line.get());
  return id;
}

}  // namespace

// A block cell grows its row and column to its block at the cell's scale with the margins; one
// that fits its block into the cell needs nothing. A cell of several contents grows its row to
// them as they are arranged.
TEST_F(TableCellLayoutTest, BlockCellsAndCellsOfSeveralContentsGrowTheirRows) {
  const double m = 0.06;
  const OdDbObjectId box = tableTestBoxBlock(result.db.get());
  for (const bool autoFit : {false, true}) {
    SCOPED_TRACE(autoFit ? "fitted into the cell" : "at scale 1.5");
    OdSmartPtr<OdDbTable> table = newTable({2.0, 0.5}, {1.0});
    OdDbLegacyTableCell& cell = OdDbTableImpl::getImpl(table.get())->cellAt(1, 0);
    cell.cellType = OdDbLegacyTableCell::kBlockCell;
    cell.contentId = box;
    cell.blockScale = 1.5;
    cell.autoFit = autoFit;
    const OdDbTableLayoutSizes sizes = odDbTableFittedSizes(table.get());
    EXPECT_NEAR(sizes.columnWidths[0], autoFit ? 1.0 : 2 * m + 3.0, 1e-9);
    EXPECT_NEAR(sizes.rowHeights[1], autoFit ? 0.5 : 2 * m + 1.5, 1e-9);
  }
  // Two texts one below the other in a row 0.3 high.
  OdSmartPtr<OdDbTable> table = OdDbTable::createObject();
  table->setTableStyle(result.db->getCTABLESTYLE());
  OdDbTableImpl* record = OdDbTableImpl::getImpl(table.get());
  OdLinkedTableData& content = record->content();
  content.resize(1, 1);
  content.rows[0].cellStyleId = 3;
  content.rows[0].height = 0.3;
  content.columns[0].width = 4.0;
  OdTableCellContent first, second;
  first.value = OdValue(OdString(u"upper"));
  second.value = OdValue(OdString(u"lower"));
  content.rows[0].cells[0].contents = {first, second};
  content.rows[0].cells[0].format.contentLayout = 4;
  record->resizeGrid(0, 0);
  record->syncLegacyFromContent(false);
  ASSERT_EQ(odDbTableCellContentsOf(table.get(), 0, 0).items.size(), 2u);
  const double th = table->textHeight(0, 0);
  const OdDbTableLayoutSizes sizes = odDbTableFittedSizes(table.get());
  EXPECT_GT(sizes.rowHeights[0], 2 * th);
  EXPECT_LT(sizes.rowHeights[0], 2 * th * 1.5 + 2 * m);
  EXPECT_EQ(sizes.columnWidths[0], 4.0);
}

// A cell's text takes the cell's content colour, in the layout and in the block the table
// makes; a text of a vertical style wraps at the cell's height.
TEST_F(TableCellLayoutTest, TextsTakeTheContentColourAndVerticalStylesWrapDownTheCell) {
  OdDbObjectId id;
  {
    OdSmartPtr<OdDbTable> table = newTable({1.0, 2.5}, {3.0});
    table->setTextString(1, 0, u"red");
    OdCmColor red;
    red.setColorIndex(1);
    table->setCellContentColor(1, 0, red);
    const OdDbTableLayout layout = odDbTableLayoutOf(table.get());
    ASSERT_EQ(layout.texts.size(), 1u);
    EXPECT_EQ(layout.texts[0].color.colorIndex(), 1);
    EXPECT_NEAR(layout.texts[0].width, 3.0 - 2 * 0.06, 1e-9);
    OdDbObjectPtr model = result.db->idOfModelSpaceBlock().openObject(OdDb::kForWrite);
    id = OdDbBlockTableRecord::cast(model.get())->appendOdDbEntity(table.get());
  }
  {
    OdDbObjectPtr object = id.openObject(OdDb::kForRead);
    OdDbObjectPtr blockObject = OdDbTable::cast(object.get())->blockTableRecord().openObject();
    bool found = false;
    for (OdDbBlockEntityIteratorPtr it =
             OdDbBlockTableRecord::cast(blockObject.get())->newIterator();
         !it->done(); it->step()) {
      const OdDbEntityPtr entity = it->entity();
      if (const OdDbMText* text = OdDbMText::cast(entity.get()).get()) {
        EXPECT_EQ(text->color().colorIndex(), 1);
        found = true;
      }
    }
    EXPECT_TRUE(found);
  }
  OdDbObjectId vertical;
  {
    OdDbObjectPtr styles = result.db->idOfTextStyleTable().openObject(OdDb::kForWrite);
    OdDbTextStyleTableRecordPtr style = OdDbTextStyleTableRecord::createObject();
    style->setName(u"Down");
    style->setIsVertical(true);
    vertical = OdDbSymbolTable::cast(styles.get())->add(style.get());
  }
  OdSmartPtr<OdDbTable> table = newTable({1.0, 2.5}, {3.0});
  table->setTextString(1, 0, u"down");
  table->setCellTextStyle(1, 0, vertical);
  const OdDbTableLayout layout = odDbTableLayoutOf(table.get());
  ASSERT_EQ(layout.texts.size(), 1u);
  EXPECT_GE(layout.texts[0].width, 2.5 - 2 * 0.06 - 1e-9);
}

// Picking finds the cells where they are drawn: a row grown to its text takes the points below
// its stored height.
TEST_F(TableCellLayoutTest, PickingUsesTheGrownSizes) {
  OdSmartPtr<OdDbTable> table = newTable({0.2, 1.0}, {3.0});
  table->setTextString(0, 0, u"one\\Ptwo\\Pthree");
  const double grown = odDbTableFittedSizes(table.get()).rowHeights[0];
  ASSERT_GT(grown, 0.6);
  OdInt32 row = -1, column = -1, piece = -1;
  // Half way down the grown row: with the stored heights this would be row 1.
  ASSERT_TRUE(table->hitTestCell(OdGePoint3d(1.0, -grown / 2, 1.0), OdGeVector3d(0, 0, -1), 0.0,
                                 0.0, row, column, piece));
  EXPECT_EQ(row, 0);
  EXPECT_EQ(column, 0);
  ASSERT_TRUE(table->hitTestCell(OdGePoint3d(1.0, -grown - 0.5, 1.0), OdGeVector3d(0, 0, -1), 0.0,
                                 0.0, row, column, piece));
  EXPECT_EQ(row, 1);
  std::vector<OdGePoint3d> corners;
  table->cellCorners(1, 0, corners);
  EXPECT_NEAR(corners[0].y, -grown, 1e-9);
}

namespace {

// Where each text that is drawn starts, and its up direction.
struct TableDrawnText {
  OdGePoint3d start;
  OdGeVector3d up;
};
class TableTextSink : public KxLoggingGeometrySink {
 public:
  using KxLoggingGeometrySink::KxLoggingGeometrySink;
  void drawTextWithExtents(const OdGePoint3d& p, const OdGeVector3d&, const OdGeVector3d& v,
                           const OdChar*, OdInt32, bool, const OdGiTextStyle*, const OdGeVector3d*,
                           const void*) override {
    texts.push_back({p, v});
  }
  void drawPolyline(OdInt32 n, const OdGePoint3d* pts, const OdGeVector3d*, const OdGeVector3d*,
                    OdInt32) override {
    if (n == 2) lines.push_back(pts[1] - pts[0]);
  }
  std::vector<TableDrawnText> texts;
  std::vector<OdGeVector3d> lines;  // each line's direction
};

// The texts and lines `entity` draws, through text services that measure nothing.
struct TableDrawn {
  std::vector<TableDrawnText> texts;
  std::vector<OdGeVector3d> lines;
};
TableDrawn tableDrawn(OdDbDatabase* db, const OdDbEntity* entity) {
  odLoadGiModule();
  OdStaticRxObject<KxQuietFontServices> fonts;
  odForgetTextExtents();
  odrxPutService(OdString(u"OdDbFontServices"), &fonts);
  struct Release {
    ~Release() {
      odForgetTextExtents();
      odrxRemoveService(OdString(u"OdDbFontServices"));
      odReleaseGiModule();
    }
  } releaseAtEnd;
  KxDrawLog log;
  TableTextSink sink(log);
  dbio::vectorizeIntoSink(db, sink, [&](OdGiBaseVectorizer& v) { v.drawNested(entity); });
  return {sink.texts, sink.lines};
}

}  // namespace

// A table flowing upwards has its first row at the bottom, yet its texts read the right way
// round and sit at the top of their cells as their alignment says, and a block in a cell is not
// mirrored: drawn from its layout (no block of its own) and from the block it makes.
TEST_F(TableCellLayoutTest, ContentsOfATableFlowingUpwardsStayUpright) {
  OdSmartPtr<OdDbTable> table = newTable({1.0, 1.0, 2.0}, {3.0});
  OdDbTableImpl::getImpl(table.get())->setTableOverride(3, OdInt16(1));
  for (OdUInt32 r = 0; r < 2; ++r) {
    table->setTextString(r, 0, r == 0 ? u"low" : u"high");
    table->setCellAlignment(r, 0, 1);  // top left
  }
  OdDbLegacyTableCell& cell = OdDbTableImpl::getImpl(table.get())->cellAt(2, 0);
  cell.cellType = OdDbLegacyTableCell::kBlockCell;
  cell.contentId = tableTestBoxBlock(result.db.get());  // a line rising from (0, 0) to (2, 1)
  const auto expectUpright = [](const TableDrawn& drawn) {
    ASSERT_EQ(drawn.texts.size(), 2u);
    for (std::size_t k = 0; k < 2; ++k) {
      SCOPED_TRACE(k == 0 ? "row 0, the bottom one" : "row 1");
      EXPECT_GT(drawn.texts[k].up.y, 0.0) << "not mirrored";
      // In the upper half of the cell (row k spans k .. k + 1), below its top margin.
      EXPECT_GT(drawn.texts[k].start.y, k + 0.5);
      EXPECT_LT(drawn.texts[k].start.y, k + 1.0 - 0.06);
    }
    EXPECT_TRUE(std::any_of(drawn.lines.begin(), drawn.lines.end(), [](const OdGeVector3d& d) {
      return std::fabs(d.x) > 1e-9 && std::fabs(d.y / d.x - 0.5) < 1e-9;
    })) << "the block's line still rises";
  };
  {
    SCOPED_TRACE("drawn from the layout");
    expectUpright(tableDrawn(result.db.get(), table.get()));
  }
  OdDbObjectPtr model = result.db->idOfModelSpaceBlock().openObject(OdDb::kForWrite);
  const OdDbObjectId id = OdDbBlockTableRecord::cast(model.get())->appendOdDbEntity(table.get());
  table = nullptr;
  OdDbObjectPtr object = id.openObject(OdDb::kForRead);
  ASSERT_FALSE(OdDbTable::cast(object.get())->blockTableRecord().isNull());
  {
    SCOPED_TRACE("drawn from its block");
    expectUpright(tableDrawn(result.db.get(), OdDbEntity::cast(object.get()).get()));
  }
}
