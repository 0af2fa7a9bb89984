// Reshaping a table: rows and columns inserted and deleted in its content with the merged ranges
// following their cells, merged ranges dissolved, and the table's grid, sizes and overrides
// rebuilt from the reshaped content.
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <variant>
#include <vector>
#include "DxfReadTestSupport.h"
#include "TableTestFixture.h"
#include "db/annotation/fields/OdDbField.h"
#include "db/annotation/mtext/OdDbMText.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/tableentity/OdDbTable.h"
#include "db/tableentity/OdLinkedTableData.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"
#include "platform/kernel/OdError.h"
#include "tests/support/Corpus.h"

namespace {

// A 5 x 5 content with two merged ranges: rows 1-2 of columns 1-3, and rows 3-4 of column 4.
OdLinkedTableData structureContent() {
  OdLinkedTableData content;
  content.resize(5, 5);
  content.mergeRanges = {{1, 1, 2, 3}, {3, 4, 4, 4}};
  return content;
}

// A 4 x 3 table: the title "T" merged across the first row, then rows of "r<row>c<column>".
OdDbTablePtr structureTable() {
  OdDbTablePtr table = OdDbTable::createObject();
  table->setSize(4, 3);
  for (OdUInt32 c = 0; c < 3; ++c) table->setColumnWidth(c, 2.0 + c);
  for (OdUInt32 r = 0; r < 4; ++r) table->setRowHeight(r, 1.0);
  table->mergeCells(0, 0, 0, 2);
  table->setTextString(0, 0, u"T");
  for (OdUInt32 r = 1; r < 4; ++r)
    for (OdUInt32 c = 0; c < 3; ++c)
      table->setTextString(r, c, OdString("r" + std::to_string(r) + "c" + std::to_string(c)));
  return table;
}

std::vector<std::string> structureTexts(const OdDbTable* table) {
  std::vector<std::string> texts;
  for (OdUInt32 r = 0; r < table->numRows(); ++r)
    for (OdUInt32 c = 0; c < table->numColumns(); ++c)
      texts.push_back(table->textString(r, c).toUtf8());
  return texts;
}

}  // namespace

TEST(TableContentGrid, MergedRangesFollowInsertedAndDeletedRowsAndColumns) {
  using Range = OdTableCellRange;
  enum Operation { kInsertRows, kInsertColumns, kDeleteRows, kDeleteColumns };
  struct Case {
    const char* what;
    Operation operation;
    OdInt32 index, count;
    OdInt32 answer;  // the first new index of an insertion
    OdUInt32 rows, columns;
    std::vector<Range> ranges;
  };
  const Case cases[] = {
      {"rows inside the first range widen it, move the second",
       kInsertRows,
       2,
       2,
       2,
       7,
       5,
       {{1, 1, 4, 3}, {5, 4, 6, 4}}},
      {"rows at the first range's top move it",
       kInsertRows,
       1,
       1,
       1,
       6,
       5,
       {{2, 1, 3, 3}, {4, 4, 5, 4}}},
      {"rows appended (a negative index) leave the ranges",
       kInsertRows,
       -1,
       2,
       5,
       7,
       5,
       {{1, 1, 2, 3}, {3, 4, 4, 4}}},
      {"rows past the end are appended", kInsertRows, 9, 1, 5, 6, 5, {{1, 1, 2, 3}, {3, 4, 4, 4}}},
      {"a column inside the first range widens it",
       kInsertColumns,
       2,
       1,
       2,
       5,
       6,
       {{1, 1, 2, 4}, {3, 5, 4, 5}}},
      {"a column before both moves them",
       kInsertColumns,
       0,
       1,
       0,
       5,
       6,
       {{1, 2, 2, 4}, {3, 5, 4, 5}}},
      {"deleting row 2 shrinks the first range to one row",
       kDeleteRows,
       2,
       1,
       0,
       4,
       5,
       {{1, 1, 1, 3}, {2, 4, 3, 4}}},
      {"deleting rows 3-4 removes the second range", kDeleteRows, 3, 9, 0, 3, 5, {{1, 1, 2, 3}}},
      {"deleting rows 0-1 moves the first range up to one row",
       kDeleteRows,
       0,
       2,
       0,
       3,
       5,
       {{0, 1, 0, 3}, {1, 4, 2, 4}}},
      {"deleting columns 1-2 narrows the first range",
       kDeleteColumns,
       1,
       2,
       0,
       5,
       3,
       {{1, 1, 2, 1}, {3, 2, 4, 2}}},
      {"deleting column 4 removes the second range", kDeleteColumns, 4, 1, 0, 5, 4, {{1, 1, 2, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OdLinkedTableData content = structureContent();
    OdInt32 answer = 0;
    switch (c.operation) {
      case kInsertRows:
        answer = content.insertRows(c.index, c.count);
        break;
      case kInsertColumns:
        answer = content.insertColumns(c.index, c.count);
        break;
      case kDeleteRows:
        content.deleteRows(c.index, c.count);
        break;
      case kDeleteColumns:
        content.deleteColumns(c.index, c.count);
        break;
    }
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(content.numRows(), c.rows);
    EXPECT_EQ(content.numColumns(), c.columns);
    EXPECT_EQ(content.columns.size(), c.columns);
    for (const OdTableLinkedRow& row : content.rows) EXPECT_EQ(row.cells.size(), c.columns);
    EXPECT_EQ(content.mergeRanges, c.ranges);
  }

  // What cannot be done changes nothing.
  OdLinkedTableData content = structureContent();
  EXPECT_THROW(content.insertRows(1, 0), OdError);
  EXPECT_THROW(content.deleteColumns(0, 5), OdError);  // every column
  EXPECT_THROW(content.deleteRows(5, 1), OdError);
  EXPECT_THROW(content.deleteRows(-1, 1), OdError);
  EXPECT_EQ(content.numRows(), 5u);
  EXPECT_EQ(content.mergeRanges.size(), 2u);
  content.deleteColumns(1, 1000);  // clipped: one column is left
  EXPECT_EQ(content.numColumns(), 1u);
  EXPECT_TRUE(content.mergeRanges.empty());

  // Dissolving: every range that meets the rectangle.
  content = structureContent();
  content.unmergeCellsIn({2, 0, 3, 1});
  EXPECT_EQ(content.mergeRanges, (std::vector<Range>{{3, 4, 4, 4}}));
}

class TableStructure : public dxfread::DxfReadTest {};

TEST_F(TableStructure, InsertedRowsAndColumnsMoveTheCellsAndKeepTheTitleMerged) {
  OdDbTablePtr table = structureTable();
  EXPECT_EQ(table->insertRows(2, 1.5, 2), 2);
  ASSERT_EQ(table->numRows(), 6u);
  EXPECT_EQ(structureTexts(table.get()),
            (std::vector<std::string>{"T", "", "", "r1c0", "r1c1", "r1c2", "", "", "", "", "", "",
                                      "r2c0", "r2c1", "r2c2", "r3c0", "r3c1", "r3c2"}));
  const double heights[] = {1.0, 1.0, 1.5, 1.5, 1.0, 1.0};
  for (OdUInt32 r = 0; r < 6; ++r) EXPECT_DOUBLE_EQ(table->rowHeight(r), heights[r]) << r;
  EXPECT_EQ(table->rowType(0), OdDbTable::kTitleRow);
  EXPECT_EQ(table->rowType(1), OdDbTable::kHeaderRow);
  EXPECT_EQ(table->rowType(2), OdDbTable::kDataRow);

  // A column inside the title widens it; a negative index appends.
  EXPECT_EQ(table->insertColumns(1, 4.0), 1);
  EXPECT_EQ(table->insertColumns(-1, 5.0), 4);
  ASSERT_EQ(table->numColumns(), 5u);
  const double widths[] = {2.0, 4.0, 3.0, 4.0, 5.0};
  for (OdUInt32 c = 0; c < 5; ++c) EXPECT_DOUBLE_EQ(table->columnWidth(c), widths[c]) << c;
  OdInt32 top = -1, bottom = -1, left = -1, right = -1;
  EXPECT_TRUE(table->isMergedCell(0, 2, &top, &bottom, &left, &right));
  EXPECT_EQ(std::vector<OdInt32>({top, bottom, left, right}), std::vector<OdInt32>({0, 0, 0, 3}));
  EXPECT_TRUE(table->isMergedCell(0, 3));  // without outputs
  EXPECT_FALSE(table->isMergedCell(0, 4));
  EXPECT_EQ(table->textString(5, 2), OdString(u"r3c1"));

  EXPECT_THROW(table->insertRows(0, 0.0), OdError);
  EXPECT_THROW(table->insertColumns(0, 1.0, 0), OdError);
  EXPECT_EQ(table->numRows(), 6u);
}

TEST_F(TableStructure, DeletedRowsAndColumnsAndADissolvedTitle) {
  OdDbTablePtr table = structureTable();
  table->deleteRows(2, 1);
  table->deleteColumns(2, 5);  // clipped to the last column
  EXPECT_EQ(structureTexts(table.get()),
            (std::vector<std::string>{"T", "", "r1c0", "r1c1", "r3c0", "r3c1"}));
  EXPECT_EQ(table->cell(0, 0).mergedWidth, 2);
  EXPECT_THROW(table->deleteRows(0, 3), OdError);
  EXPECT_THROW(table->deleteColumns(2, 1), OdError);

  // Unmerging any cell of the title (the pairs in either order) dissolves it.
  table->unmergeCells(0, 0, 1, 1);
  EXPECT_FALSE(table->isMergedCell(0, 0));
  EXPECT_FALSE(table->cell(0, 1).merged);
  EXPECT_EQ(table->cell(0, 0).mergedWidth, 1);
  EXPECT_EQ(table->textString(0, 0), OdString(u"T"));
  EXPECT_EQ(table->rowType(0), OdDbTable::kTitleRow);
  EXPECT_THROW(table->unmergeCells(0, 3, 0, 0), OdError);
}

// What the table sets for its row types stays through a reshape: text heights (which the
// content carries in its rows' formats) and backgrounds and grid-line colours (which it does
// not); a cell's own override moves with its cell.
TEST_F(TableStructure, OverridesOfTheTableAndOfItsCellsStayThroughAReshape) {
  OdDbTablePtr table = structureTable();
  OdDbTableImpl* record = OdDbTableImpl::getImpl(table.get());
  OdCmColor red;
  red.setColorIndex(1);
  record->setTableOverride(23, 0.75);      // data rows' text height
  record->setTableOverride(14, red);       // data rows' background colour
  record->setTableOverride(40 + 12, red);  // data rows' top lines
  record->rebuildOverrideFlags();
  table->setCellTextHeight(3, 1, 2.0);
  table->insertRows(1, 1.0);
  EXPECT_DOUBLE_EQ(table->textHeight(3, 0), 0.75);
  EXPECT_EQ(table->cellBackgroundColor(3, 0).colorIndex(), 1);
  EXPECT_EQ(table->tableGridColor(1, OdDbTable::kDataRow).colorIndex(), 1);
  EXPECT_DOUBLE_EQ(table->textHeight(4, 1), 2.0);
  EXPECT_DOUBLE_EQ(table->textHeight(3, 1), 0.75);
}

// A formula becomes a text field of the drawing owning one expression field; a text without
// "=" is the cell's text.
TEST_F(TableStructure, AFormulaIsATextFieldOverAnExpressionField) {
  kxdump::ReadResult r = read(dxfread::dxfText(tableTestDrawing()));
  ASSERT_FALSE(r.db.isNull()) << r.normalError;
  const OdDbObjectId tableId = tableTestOpen(r.db.get(), 0x50)->selfId();
  OdDbTablePtr table = OdDbTable::cast(tableId.openObject(OdDb::kForWrite).get());
  ASSERT_FALSE(table.isNull());
  table->setFormulaAt(2, 2, 0, u"=A1+B1");
  const OdDbObjectId parentId = table->cell(2, 2).contentId;
  const OdTableLinkedCell* content = OdDbTableImpl::getImpl(table.get())->content().cellAt(2, 2);
  ASSERT_NE(content, nullptr);
  EXPECT_EQ(content->contents.front().kind, OdTableCellContent::kContentField);
  EXPECT_EQ(content->contents.front().objectId, parentId);
  OdDbFieldPtr parent = OdDbField::cast(parentId.openObject().get());
  ASSERT_FALSE(parent.isNull());
  EXPECT_EQ(parent->fieldCode(), OdString(u"%<\\_FldIdx 0>%"));
  EXPECT_EQ(parent->evaluatorId(), OdString(u"_text"));
  EXPECT_EQ(parent->evaluationOptions(), 63);
  ASSERT_EQ(parent->countChildFields(), 1);
  OdDbFieldPtr child = parent->openChildAt(0, OdDb::kForRead);
  ASSERT_FALSE(child.isNull());
  EXPECT_EQ(child->fieldCode(), OdString(u"\\AcExpr (A1+B1)"));
  EXPECT_EQ(child->evaluationOptions(), 63);
  EXPECT_EQ(child->owningObjectId(), parentId);

  // Without "=": the text itself, no field.
  table->setFormulaAt(2, 2, 0, u"A1");
  EXPECT_TRUE(table->cell(2, 2).contentId.isNull());
  EXPECT_EQ(table->textString(2, 2), OdString(u"A1"));

  EXPECT_THROW(table->setFormulaAt(2, 2, 1, u"=1"), OdError);  // the cell has one content
  EXPECT_THROW(table->setFormulaAt(3, 0, 0, u"=1"), OdError);
  OdDbTablePtr outside = structureTable();
  EXPECT_THROW(outside->setFormulaAt(1, 0, 0, u"=1"), OdError);  // no drawing for the fields
}

namespace {

// A table's content as its DXF groups write it, one "code value" text each.
std::vector<std::string> structureContentDump(const OdDbTable* table, OdDbDatabase* db) {
  OdLinkedTableData content;
  OdDbTableImpl::getImpl(table)->contentForSave(table, content);
  OdSmartPtr<OdDbMemoryDxfFiler> filer =
      OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::kDHL_CURRENT, db);
  content.writeDxf(filer.get());
  std::vector<std::string> dump;
  for (const OdDbDxfGroup& group : filer->groups()) {
    std::string text = std::to_string(group.code) + " ";
    if (const auto* string = std::get_if<OdString>(&group.value)) text += string->toUtf8();
    if (const auto* whole = std::get_if<OdInt64>(&group.value)) text += std::to_string(*whole);
    if (const auto* flag = std::get_if<bool>(&group.value)) text += *flag ? "true" : "false";
    if (const auto* real = std::get_if<double>(&group.value)) text += std::to_string(*real);
    if (const auto* id = std::get_if<OdDbObjectId>(&group.value))
      text += std::to_string(id->handle());
    dump.push_back(text);
  }
  return dump;
}

}  // namespace

// TS1's table reshaped (a row inserted, its title unmerged, a formula in a cell) goes through the
// 2010 DWG form, which carries the content, and comes back with the same content and grid.
TEST_F(TableStructure, AnEditedCorpusTableKeepsItsContentThroughThe2010DwgForm) {
  KX_SKIP_WITHOUT_CORPUS();
  kxdump::ReadResult r = kxdump::readFile(kernel(), dxfread::corpusPath("2000/TS1.dwg"));
  ASSERT_FALSE(r.db.isNull()) << r.normalError;
  const OdDbObjectId tableId = tableTestOpen(r.db.get(), 0x236)->selfId();
  OdDbTablePtr table = OdDbTable::cast(tableId.openObject(OdDb::kForWrite).get());
  ASSERT_FALSE(table.isNull());
  table->insertRows(1, 0.36);
  table->unmergeCells(0, 0, 0, 4);
  table->setFormulaAt(3, 1, 0, u"=A1+B1");
  ASSERT_EQ(table->numRows(), 4u);

  OdDbMemoryDwgFilerPtr filer =
      OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, OdDb::vAC24, r.db.get());
  table->writeDwgFields(filer.get());
  filer->rewind();
  OdDbTablePtr back = OdDbTable::createObject();
  ASSERT_EQ(back->readDwgFields(filer.get()), eOk);
  const std::vector<std::string> written = structureContentDump(table.get(), r.db.get());
  EXPECT_GT(written.size(), 20u * 20u) << "twenty cells, each with its blocks of groups";
  EXPECT_EQ(structureContentDump(back.get(), r.db.get()), written);
  EXPECT_EQ(structureTexts(back.get()), structureTexts(table.get()));
  EXPECT_FALSE(back->isMergedCell(0, 1));
  EXPECT_EQ(back->cell(3, 1).contentId, table->cell(3, 1).contentId);
  EXPECT_DOUBLE_EQ(back->rowHeight(1), 0.36);
}

namespace {

// The grid lines and text places of the table's block in the drawing, with the texts' heights.
struct StructureBlockInWorld {
  std::vector<std::pair<OdGePoint3d, OdGePoint3d>> lines;
  std::vector<OdGePoint3d> textPlaces;
  std::vector<double> textHeights;
};

StructureBlockInWorld structureBlockInWorld(const OdDbTable* table) {
  StructureBlockInWorld world;
  const OdGeMatrix3d toWorld = table->blockTransform();
  const double scale = toWorld.getCsXAxis().length();
  OdDbObjectPtr object = table->blockTableRecord().openObject(OdDb::kForRead);
  const OdDbBlockTableRecord* block = OdDbBlockTableRecord::cast(object.get()).get();
  if (!block) return world;
  for (OdDbBlockEntityIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
    OdDbObjectPtr entity = it->entity();
    if (const OdDbLine* line = OdDbLine::cast(entity.get()).get()) {
      if (!line->startPointValue().isEqualTo(line->endPointValue()))
        world.lines.push_back({toWorld * line->startPointValue(), toWorld * line->endPointValue()});
    } else if (const OdDbMText* text = OdDbMText::cast(entity.get()).get()) {
      world.textPlaces.push_back(toWorld * text->location());
      world.textHeights.push_back(text->textHeight() * scale);
    }
  }
  return world;
}

}  // namespace

// TS1's table turned by 30 degrees about a point and scaled by 2, its block made again from its
// cells, lies where its stored block moved by the same matrix lies: every grid line, text place
// and text height. A matrix that stretches one axis only is refused.
TEST_F(TableStructure, ATurnedAndScaledTableLiesWhereItsTransformedBlockLies) {
  KX_SKIP_WITHOUT_CORPUS();
  kxdump::ReadResult r = kxdump::readFile(kernel(), dxfread::corpusPath("2000/TS1.dwg"));
  ASSERT_FALSE(r.db.isNull()) << r.normalError;
  const OdDbObjectId tableId = tableTestOpen(r.db.get(), 0x236)->selfId();
  OdDbTablePtr table = OdDbTable::cast(tableId.openObject(OdDb::kForWrite).get());
  ASSERT_FALSE(table.isNull());
  const StructureBlockInWorld stored = structureBlockInWorld(table.get());
  ASSERT_FALSE(stored.lines.empty());
  ASSERT_FALSE(stored.textPlaces.empty());

  OdGeMatrix3d stretch;
  stretch.setToScaling(OdGeScale3d(1, 2, 1));
  EXPECT_EQ(table->transformBy(stretch), eCannotScaleNonUniformly);
  EXPECT_DOUBLE_EQ(table->width(), 12.5);

  const OdGeMatrix3d xform =
      OdGeMatrix3d::rotation(OdaPI / 6, OdGeVector3d::kZAxis, OdGePoint3d(3, 4, 0)) *
      OdGeMatrix3d::scaling(2.0, OdGePoint3d(-1, 2, 0));
  ASSERT_EQ(table->transformBy(xform), eOk);
  EXPECT_DOUBLE_EQ(table->width(), 25.0);
  ASSERT_EQ(table->regenerateTableBlock(true), eOk);
  const StructureBlockInWorld made = structureBlockInWorld(table.get());

  const double tolerance = 1e-6 * table->width();
  ASSERT_EQ(made.lines.size(), stored.lines.size());
  for (const auto& [start, end] : stored.lines) {
    const OdGePoint3d a = xform * start, b = xform * end;
    EXPECT_TRUE(std::any_of(made.lines.begin(), made.lines.end(),
                            [&](const auto& line) {
                              return (line.first.distanceTo(a) <= tolerance &&
                                      line.second.distanceTo(b) <= tolerance) ||
                                     (line.first.distanceTo(b) <= tolerance &&
                                      line.second.distanceTo(a) <= tolerance);
                            }))
        << a.x << "," << a.y << " - " << b.x << "," << b.y;
  }
  ASSERT_EQ(made.textPlaces.size(), stored.textPlaces.size());
  for (std::size_t i = 0; i < made.textPlaces.size(); ++i) {
    EXPECT_LE(made.textPlaces[i].distanceTo(xform * stored.textPlaces[i]), tolerance) << i;
    EXPECT_NEAR(made.textHeights[i], 2.0 * stored.textHeights[i], 1e-9) << i;
  }
}

namespace {

// The merged ranges of a table, (top, bottom, left, right) each, in row-major order of their
// top-left cells.
std::vector<std::vector<OdInt32>> structureMergedRanges(const OdDbTable* table) {
  std::vector<std::vector<OdInt32>> ranges;
  for (OdUInt32 r = 0; r < table->numRows(); ++r)
    for (OdUInt32 c = 0; c < table->numColumns(); ++c) {
      OdInt32 top = -1, bottom = -1, left = -1, right = -1;
      if (table->isMergedCell(r, c, &top, &bottom, &left, &right) && OdUInt32(top) == r &&
          OdUInt32(left) == c)
        ranges.push_back({top, bottom, left, right});
    }
  return ranges;
}

}  // namespace

TEST_F(TableStructure, AMergeTakesInTheRangesInsideItAndRefusesOnesReachingOut) {
  struct Case {
    const char* what;
    OdUInt32 minRow, maxRow, minColumn, maxColumn;
    bool refused;
    std::vector<std::vector<OdInt32>> ranges;  // afterwards
  };
  const Case cases[] = {
      {"the range already merged", 1, 2, 1, 2, false, {{1, 2, 1, 2}}},
      {"around the range", 0, 3, 0, 3, false, {{0, 3, 0, 3}}},
      {"beside the range", 3, 4, 0, 1, false, {{1, 2, 1, 2}, {3, 4, 0, 1}}},
      {"one cell", 4, 4, 4, 4, false, {{1, 2, 1, 2}}},
      {"a corner inside the range, which starts above it", 2, 3, 2, 3, true, {{1, 2, 1, 2}}},
      {"a row of the range, which reaches below it", 1, 1, 0, 3, true, {{1, 2, 1, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OdDbTablePtr table = OdDbTable::createObject();
    table->setSize(5, 5);
    table->mergeCells(1, 2, 1, 2);
    if (c.refused)
      EXPECT_THROW(table->mergeCells(c.minRow, c.maxRow, c.minColumn, c.maxColumn), OdError);
    else
      table->mergeCells(c.minRow, c.maxRow, c.minColumn, c.maxColumn);
    EXPECT_EQ(structureMergedRanges(table.get()), c.ranges);
  }
}

// The queries of a cell: merge spans around a 2 x 3 merge at (1, 1), and the contents of the
// test drawing's cells (a number, a block, a cell a merge covers).
TEST_F(TableStructure, CellQueriesAnswerMergeSpansAndContents) {
  OdDbTablePtr table = OdDbTable::createObject();
  table->setSize(4, 5);
  table->mergeCells(1, 2, 1, 3);
  struct Case {
    OdInt32 row, column, rowSpan, columnSpan;
    bool covered;
  };
  const Case cases[] = {{1, 1, 2, 3, false}, {2, 3, 0, 0, true},  {1, 2, 0, 0, true},
                        {0, 0, 1, 1, false}, {3, 4, 1, 1, false}, {-1, 0, 1, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.column));
    EXPECT_EQ(table->mergedRowSpan(c.row, c.column), c.rowSpan);
    EXPECT_EQ(table->mergedColumnSpan(c.row, c.column), c.columnSpan);
    EXPECT_EQ(table->isCoveredByMerge(c.row, c.column), c.covered);
  }
  EXPECT_FALSE(table->isCellContentEditable(-1, 0));
  EXPECT_TRUE(table->isCellContentEditable(0, 0));

  kxdump::ReadResult r = read(dxfread::dxfText(tableTestDrawing()));
  ASSERT_FALSE(r.db.isNull()) << r.normalError;
  OdSmartPtr<OdDbTable> read = tableTestOpen(r.db.get(), 0x50);
  ASSERT_FALSE(read.isNull());
  EXPECT_EQ(read->cellContentCount(1, 0), 1);
  EXPECT_EQ(read->cellContentCount(0, 1), 0);  // covered by the title
  EXPECT_THROW(read->cellContentCount(3, 0), OdError);
  EXPECT_EQ(read->cellContentText(1, 0, 0), OdString(u"1234.50"));
  EXPECT_TRUE(read->cellContentText(1, 0, 1).isEmpty());
  EXPECT_TRUE(read->cellContentText(1, 2, 0).isEmpty());  // a block
  EXPECT_FALSE(read->cellContentBlockId(1, 2, 0).isNull());
  EXPECT_TRUE(read->cellContentFieldId(1, 2, 0).isNull());
  EXPECT_TRUE(read->cellContentBlockId(1, 0, 0).isNull());
}

TEST_F(TableStructure, CellKindsRotationsAndDeletedContents) {
  kxdump::ReadResult r = read(dxfread::dxfText(tableTestDrawing()));
  ASSERT_FALSE(r.db.isNull()) << r.normalError;
  const OdDbObjectId tableId = tableTestOpen(r.db.get(), 0x50)->selfId();
  OdDbTablePtr table = OdDbTable::cast(tableId.openObject(OdDb::kForWrite).get());
  ASSERT_FALSE(table.isNull());
  OdDbTableImpl::getImpl(table.get())->editContent(table.get(), [](OdLinkedTableData& content) {
    content.cellAt(2, 2)->contents.push_back(content.cellAt(1, 0)->contents.front());
  });
  EXPECT_EQ(table->cellType(1, 0), 1);  // a number
  EXPECT_EQ(table->cellType(1, 2), 2);  // a block
  EXPECT_EQ(table->cellType(0, 1), 1);  // covered by the title: no content
  EXPECT_EQ(table->cellType(2, 2), 3);  // its text and a second content
  EXPECT_THROW(table->cellType(3, 0), OdError);

  struct Quarter {
    double rotation;
    int quarter;
  };
  const Quarter quarters[] = {{0.0, 0},           {OdaPI / 2, 1}, {OdaPI, 2},       {-OdaPI, 2},
                              {3 * OdaPI / 2, 3}, {0.5, 0},       {OdaPI + 1e-9, 0}};
  for (const Quarter& q : quarters) {
    OdDbTableImpl::getImpl(table.get())->cellAt(1, 1).rotation = q.rotation;
    EXPECT_EQ(table->cellRotationQuarter(1, 1), q.quarter) << q.rotation;
  }
  table->setCellRotationQuarter(1, 1, 3);
  EXPECT_DOUBLE_EQ(table->cell(1, 1).rotation, 4.71238898038469);
  table->setCellRotationQuarter(1, 1, 7);
  EXPECT_EQ(table->cell(1, 1).rotation, 0.0);

  // Deleting a cell's contents leaves an empty text cell; a locked cell refuses.
  table->deleteCellContent(1, 2);
  EXPECT_EQ(table->cell(1, 2).cellType, OdDbLegacyTableCell::kTextCell);
  EXPECT_TRUE(table->cell(1, 2).contentId.isNull());
  EXPECT_EQ(table->cellContentCount(1, 2), 1);  // the grid's cell, empty
  EXPECT_TRUE(table->textString(1, 2).isEmpty());
  OdDbTableImpl::getImpl(table.get())->content().cellAt(1, 0)->state =
      OdTableLinkedCell::kContentLocked;
  EXPECT_FALSE(table->isCellContentEditable(1, 0));
  EXPECT_THROW(table->deleteCellContent(1, 0), OdError);
  EXPECT_EQ(table->textString(1, 0), OdString(u"1234.50"));
}

// Row-type formats are the table's overrides of its style, for the row types of the mask; a row
// type without rows answers the defaults; suppressing the title makes row 0 the header.
TEST_F(TableStructure, RowTypeFormatsAndSuppressedTitleAndHeader) {
  OdDbTablePtr table = structureTable();
  table->setRowTypeTextHeight(0.5, OdDbTable::kDataRow | OdDbTable::kHeaderRow);
  table->setRowTypeAlignment(9, OdDbTable::kTitleRow);
  OdCmColor red;
  red.setColorIndex(1);
  table->setRowTypeBackgroundColor(red, OdDbTable::kDataRow);
  EXPECT_DOUBLE_EQ(table->textHeight(2, 0), 0.5);
  EXPECT_DOUBLE_EQ(table->textHeight(1, 0), 0.5);
  EXPECT_DOUBLE_EQ(table->rowTypeTextHeight(OdDbTable::kDataRow), 0.5);
  EXPECT_NE(table->textHeight(0, 0), 0.5);
  EXPECT_EQ(table->alignment(0, 0), 9);
  EXPECT_EQ(table->rowTypeAlignment(OdDbTable::kTitleRow), 9);
  EXPECT_EQ(table->cellBackgroundColor(3, 2).colorIndex(), 1);
  EXPECT_EQ(table->rowTypeBackgroundColor(OdDbTable::kDataRow).colorIndex(), 1);
  EXPECT_THROW(table->setRowTypeTextHeight(0.5, 0), OdError);
  EXPECT_THROW(table->setRowTypeAlignment(10, OdDbTable::kDataRow), OdError);

  table->suppressTitleRow(true);
  EXPECT_EQ(table->rowType(0), OdDbTable::kHeaderRow);
  EXPECT_EQ(table->rowTypeAlignment(OdDbTable::kTitleRow), 1);  // no title row: the default
  EXPECT_EQ(table->rowTypeTextHeight(OdDbTable::kTitleRow), 0.0);
  EXPECT_TRUE(table->isRowTypeBackgroundColorNone(OdDbTable::kTitleRow));
  table->suppressHeaderRow(true);
  EXPECT_TRUE(table->isHeaderSuppressed());
  EXPECT_EQ(table->rowType(0), OdDbTable::kDataRow);
  table->suppressTitleRow(false);
  table->suppressHeaderRow(false);
  EXPECT_EQ(table->rowType(0), OdDbTable::kTitleRow);
  EXPECT_EQ(table->rowType(1), OdDbTable::kHeaderRow);
  EXPECT_FALSE(OdDbTableImpl::getImpl(table.get())->m_tableOverrides.has(2));
}

// A cell's state, tool tip and data link and a column's name move with their cells when rows
// and columns go in before them.
TEST_F(TableStructure, UserDataMovesWithItsCells) {
  OdDbTablePtr table = structureTable();
  table->insertRows(0, 1.0);  // the content now describes the grid
  table->deleteRows(0, 1);
  OdLinkedTableData& content = OdDbTableImpl::getImpl(table.get())->content();
  ASSERT_EQ(content.numRows(), 4u);
  content.cellAt(2, 1)->state = OdTableLinkedCell::kContentLocked | OdTableLinkedCell::kLinked;
  content.cellAt(2, 1)->toolTip = u"locked";
  content.cellAt(2, 1)->linkKind = 3;
  content.columns[1].name = u"Qty";
  table->insertRows(1, 1.0);
  table->insertColumns(0, 1.0);
  EXPECT_EQ(table->cellStateFlags(3, 2),
            OdTableLinkedCell::kContentLocked | OdTableLinkedCell::kLinked);
  EXPECT_FALSE(table->isCellContentEditable(3, 2));
  EXPECT_TRUE(table->isCellContentEditable(2, 1));
  const OdLinkedTableData& moved = OdDbTableImpl::getImpl(table.get())->content();
  EXPECT_EQ(moved.cellAt(3, 2)->toolTip, OdString(u"locked"));
  EXPECT_EQ(moved.cellAt(3, 2)->linkKind, 3);
  EXPECT_EQ(moved.columns[2].name, OdString(u"Qty"));
  EXPECT_EQ(table->textString(3, 2), OdString(u"r2c1"));
}

TEST_F(TableStructure, TheSubSelectionIsOrderedAndWidenedToTheMergesAtItsCorners) {
  OdDbTablePtr table = OdDbTable::createObject();
  table->setSize(5, 5);
  table->mergeCells(3, 4, 3, 4);
  struct Case {
    OdInt32 minRow, maxRow, minColumn, maxColumn;
    OdResult result;
    std::vector<OdInt32> selection;  // afterwards
  };
  const Case cases[] = {
      {3, 1, 2, 0, eOk, {1, 3, 0, 2}},  // put in order
      {0, 5, 0, 0, eInvalidInput, {}},  // a row outside: the selection as it was
      {-1, 0, 0, 0, eInvalidInput, {}},
      {1, 3, 1, 3, eOk, {1, 4, 1, 4}},  // the corner (3, 3) heads a merge: taken in
      {2, 4, 2, 3, eOk, {2, 4, 2, 4}},  // the corner (4, 3) lies in the merge: taken in
      {4, 0, 4, 0, eOk, {0, 4, 0, 4}},
  };
  std::vector<OdInt32> last = {-1, -1, -1, -1};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.minRow) + "," + std::to_string(c.maxRow));
    EXPECT_EQ(table->setSubSelection(c.minRow, c.maxRow, c.minColumn, c.maxColumn), c.result);
    if (c.result == eOk) last = c.selection;
    OdInt32 a = 0, b = 0, d = 0, e = 0;
    table->subSelection(a, b, d, e);
    EXPECT_EQ(std::vector<OdInt32>({a, b, d, e}), last);
  }
  table->clearSubSelection();
  OdInt32 a = 0, b = 0, d = 0, e = 0;
  EXPECT_EQ(table->subSelection(a, b, d, e), eSubSelectionSetEmpty);
  EXPECT_EQ(std::vector<OdInt32>({a, b, d, e}), std::vector<OdInt32>({-1, -1, -1, -1}));
  EXPECT_FALSE(table->hasSubSelection());
}

TEST_F(TableStructure, TheWholeWidthAndHeightAreSharedOutInProportion) {
  OdDbTablePtr table = structureTable();  // columns 2, 3, 4; rows 1 each
  table->setTableWidth(18.0);
  EXPECT_DOUBLE_EQ(table->columnWidth(0), 4.0);
  EXPECT_DOUBLE_EQ(table->columnWidth(2), 8.0);
  table->setTableHeight(2.0);
  EXPECT_DOUBLE_EQ(table->rowHeight(3), 0.5);
  // Columns of no width get equal shares.
  OdDbTablePtr fresh = OdDbTable::createObject();
  fresh->setSize(2, 4);
  fresh->setTableWidth(10.0);
  for (OdUInt32 c = 0; c < 4; ++c) EXPECT_DOUBLE_EQ(fresh->columnWidth(c), 2.5) << c;
  fresh->setAllRowHeights(0.75);
  EXPECT_DOUBLE_EQ(fresh->height(), 1.5);
  EXPECT_THROW(fresh->setTableWidth(0.0), OdError);
  EXPECT_THROW(fresh->setAllColumnWidths(-1.0), OdError);
}

namespace {

class StructureAudit : public OdDbAuditInfo {
 public:
  using OdDbAuditInfo::printError;
  void printError(const OdString&, const OdString& value, const OdString& validation,
                  const OdString& defaultValue) override {
    lines.push_back(value.toUtf8() + " " + validation.toUtf8() + " " + defaultValue.toUtf8());
  }
  std::vector<std::string> lines;
};

}  // namespace

// A table whose style is lost is reported; a fixing audit gives it the drawing's current one.
TEST_F(TableStructure, AnAuditGivesATableWithoutItsStyleTheCurrentOne) {
  kxdump::ReadResult r = read(dxfread::dxfText(tableTestDrawing()));
  ASSERT_FALSE(r.db.isNull()) << r.normalError;
  const OdDbObjectId tableId = tableTestOpen(r.db.get(), 0x50)->selfId();
  OdDbTablePtr table = OdDbTable::cast(tableId.openObject(OdDb::kForWrite).get());
  ASSERT_FALSE(table.isNull());
  OdDbTableImpl::getImpl(table.get())->m_tableStyleId = OdDbObjectId();

  StructureAudit report;
  table->auditObject(&report);
  EXPECT_EQ(report.lines, std::vector<std::string>{"TableStyle (0) Invalid Set to Default"});
  EXPECT_EQ(report.numErrors(), 1);
  EXPECT_EQ(report.errorsFixed(), 0);
  EXPECT_TRUE(table->tableStyle().isNull());

  StructureAudit fixing;
  fixing.setFixErrors(true);
  table->auditObject(&fixing);
  EXPECT_EQ(fixing.errorsFixed(), 1);
  ASSERT_FALSE(r.db->getCTABLESTYLE().isNull());
  EXPECT_EQ(table->tableStyle(), r.db->getCTABLESTYLE());
  StructureAudit again;
  table->auditObject(&again);
  EXPECT_EQ(again.numErrors(), 0);

  OdDbTablePtr outside = structureTable();
  EXPECT_THROW(outside->auditObject(&again), OdError);
}

// Table-level settings equal to the style's are no override; the overrides of row types a
// table does not show are pruned.
TEST_F(TableStructure, TableSettingsAreOverridesOnlyWhereTheyDifferFromTheStyle) {
  OdDbTablePtr table = structureTable();  // no style: margins 0.06, rows downwards
  table->setHorizontalCellMargin(0.2);
  table->setVerticalCellMargin(0.06 + 1e-12);
  table->setFlowDirection(1);
  EXPECT_EQ(table->tableOverrideIds(), (std::vector<OdInt32>{4, 3}));
  EXPECT_DOUBLE_EQ(table->horizontalCellMargin(), 0.2);
  EXPECT_EQ(table->flowDirection(), 1);
  table->setHorizontalCellMargin(0.06);
  table->setFlowDirection(0);
  EXPECT_TRUE(table->tableOverrideIds().empty());
  EXPECT_THROW(table->setFlowDirection(2), OdError);
  EXPECT_THROW(table->setVerticalCellMargin(-0.1), OdError);

  OdDbTableImpl* record = OdDbTableImpl::getImpl(table.get());
  OdCmColor red;
  red.setColorIndex(1);
  record->setTableOverride(21, 1.0);          // title text height
  record->setTableOverride(40 + 6 + 2, red);  // header bottom line
  record->setTableOverride(23, 0.5);          // data text height
  table->pruneSuppressedRowOverrides();       // four rows: data rows shown, nothing suppressed
  EXPECT_EQ(table->tableOverrideIds(), (std::vector<OdInt32>{21, 48, 23}));
  table->suppressTitleRow(true);
  table->pruneSuppressedRowOverrides();
  EXPECT_EQ(table->tableOverrideIds(), (std::vector<OdInt32>{48, 23, 1}));
  table->suppressTitleRow(false);
  table->deleteRows(2, 2);  // a title and a header only
  table->pruneSuppressedRowOverrides();
  EXPECT_EQ(table->tableOverrideIds(), (std::vector<OdInt32>{48}));

  table->setCellTextHeight(1, 0, 2.0);
  table->setCellBackgroundColor(1, 0, red);
  table->setGridColor(1, 0, OdDbLegacyTableCell::kRightEdge, red);
  EXPECT_EQ(table->cellOverrideIds(1, 0), (std::vector<OdInt32>{132, 135, 137}));
  EXPECT_TRUE(table->cellOverrideIds(1, 2).empty());
}
