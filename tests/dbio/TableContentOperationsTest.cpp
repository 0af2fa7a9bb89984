// Operations of a table on its content: the data types of cell contents, the row and column
// counts, a template's formats and cells copied into a table, and the effective formats and
// cell styles of a content.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "DxfReadTestSupport.h"
#include "TableTestFixture.h"
#include "db/annotation/fields/OdDbField.h"
#include "db/symboltables/styles/OdDbTableStyle.h"
#include "db/tableentity/OdDbTable.h"
#include "db/tableentity/OdLinkedTableData.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/kernel/OdError.h"

namespace {

class TableContentOperations : public dxfread::DxfReadTest {
 protected:
  OdDbTablePtr openFixtureTable() {
    r = read(dxfread::dxfText(tableTestDrawing()));
    EXPECT_FALSE(r.db.isNull()) << r.normalError;
    const OdDbObjectId id = tableTestOpen(r.db.get(), 0x50)->selfId();
    return OdDbTable::cast(id.openObject(OdDb::kForWrite).get());
  }
  kxdump::ReadResult r;
};

// A 3 x 4 table of texts "r<row>c<column>", rows 1 high and columns 2 wide but the last ones
// (1.5 and 3), cells (1, 1) to (2, 2) merged.
OdDbTablePtr contentOperationsTable() {
  OdDbTablePtr table = OdDbTable::createObject();
  table->setSize(3, 4);
  for (OdUInt32 c = 0; c < 4; ++c) table->setColumnWidth(c, c == 3 ? 3.0 : 2.0);
  for (OdUInt32 r = 0; r < 3; ++r) table->setRowHeight(r, r == 2 ? 1.5 : 1.0);
  for (OdUInt32 r = 0; r < 3; ++r)
    for (OdUInt32 c = 0; c < 4; ++c)
      table->setTextString(r, c, OdString("r" + std::to_string(r) + "c" + std::to_string(c)));
  table->mergeCells(1, 2, 1, 2);
  return table;
}

std::vector<std::string> contentOperationsTexts(const OdDbTable* table) {
  std::vector<std::string> texts;
  for (OdUInt32 r = 0; r < table->numRows(); ++r)
    for (OdUInt32 c = 0; c < table->numColumns(); ++c)
      texts.push_back(table->textString(r, c).toUtf8());
  return texts;
}

}  // namespace

// A content's data and unit type: 512 and 0 until set; set, they stay through a reshape of the
// table and its 2010 DWG form; 0 and 0 clear the format's data-type bit but mark it as carrying
// data; a locked cell and addresses outside the grid are refused.
TEST_F(TableContentOperations, AContentsDataTypeIsSetKeptAndCleared) {
  OdDbTablePtr table = openFixtureTable();
  ASSERT_FALSE(table.isNull());
  OdInt32 dataType = -1, unitType = -1;
  table->contentDataType(2, 2, dataType, unitType);
  EXPECT_EQ(dataType, 512);
  EXPECT_EQ(unitType, 0);
  table->contentDataTypeAt(2, 2, 3, dataType, unitType);  // past the contents
  EXPECT_EQ(dataType, 512);

  table->setContentDataType(2, 2, OdValue::kDouble, OdValue::kAngle);
  table->insertRows(0, 1.0);  // the cell moves to row 3
  table->contentDataType(3, 2, dataType, unitType);
  EXPECT_EQ(dataType, OdValue::kDouble);
  EXPECT_EQ(unitType, OdValue::kAngle);
  const auto firstFormat = [](const OdDbTable* of, OdInt32 row, OdInt32 column) {
    OdLinkedTableData content;
    OdDbTableImpl::getImpl(of)->contentForSave(of, content);
    return content.cellAt(row, column)->contents.front().format;
  };
  EXPECT_EQ(firstFormat(table.get(), 3, 2).contentPropertyFlags & 0x1, 0x1);

  OdDbMemoryDwgFilerPtr filer =
      OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, OdDb::vAC24, r.db.get());
  table->writeDwgFields(filer.get());
  filer->rewind();
  OdDbTablePtr back = OdDbTable::createObject();
  ASSERT_EQ(back->readDwgFields(filer.get()), eOk);
  back->contentDataType(3, 2, dataType, unitType);
  EXPECT_EQ(dataType, OdValue::kDouble);
  EXPECT_EQ(unitType, OdValue::kAngle);

  table->setContentDataType(3, 2, 0, 0);
  const OdTableFormat cleared = firstFormat(table.get(), 3, 2);
  EXPECT_EQ(cleared.contentPropertyFlags & 0x1, 0);
  EXPECT_EQ(cleared.hasData, 1);
  EXPECT_EQ(cleared.dataType, 0);

  EXPECT_THROW(table->contentDataType(9, 0, dataType, unitType), OdError);
  EXPECT_THROW(table->setContentDataType(0, 9, 1, 0), OdError);
  EXPECT_THROW(table->setContentDataTypeAt(3, 2, 1, 1, 0), OdError);  // one content
  OdDbTableImpl::getImpl(table.get())->editContent(table.get(), [](OdLinkedTableData& content) {
    content.cellAt(3, 2)->state |= OdTableLinkedCell::kContentLocked;
  });
  try {
    table->setContentDataType(3, 2, 1, 0);
    ADD_FAILURE() << "a locked cell took a data type";
  } catch (const OdError& error) {
    EXPECT_EQ(error.code(), eIsWriteProtected);
  }
}

// Row and column counts: a larger count adds empty cells as high (wide) as the last row
// (column), a smaller one deletes from the end and shrinks the merged range it cuts; the other
// dimension stays; 0 is refused.
TEST_F(TableContentOperations, RowAndColumnCountsGrowAndShrinkTheTableFromItsEnd) {
  OdDbTablePtr table = contentOperationsTable();
  table->setRowCount(5);
  ASSERT_EQ(table->numRows(), 5u);
  EXPECT_EQ(table->numColumns(), 4u);
  EXPECT_DOUBLE_EQ(table->rowHeight(3), 1.5);
  EXPECT_DOUBLE_EQ(table->rowHeight(4), 1.5);
  EXPECT_EQ(table->textString(4, 3), OdString());
  EXPECT_EQ(table->textString(2, 3), OdString(u"r2c3"));
  OdInt32 top = -1, bottom = -1, left = -1, right = -1;
  ASSERT_TRUE(table->isMergedCell(2, 2, &top, &bottom, &left, &right));
  EXPECT_EQ(bottom, 2);

  table->setColumnCount(6);
  EXPECT_EQ(table->numColumns(), 6u);
  EXPECT_EQ(table->numRows(), 5u);
  EXPECT_DOUBLE_EQ(table->columnWidth(5), 3.0);

  table->setRowCount(2);
  table->setColumnCount(2);
  EXPECT_EQ(contentOperationsTexts(table.get()),
            (std::vector<std::string>{"r0c0", "r0c1", "r1c0", "r1c1"}));
  EXPECT_FALSE(table->isMergedCell(1, 1)) << "the range cut to one cell goes";

  EXPECT_THROW(table->setRowCount(0), OdError);
  EXPECT_THROW(table->setColumnCount(0), OdError);
  EXPECT_EQ(table->numRows(), 2u);
}

// A template's cells, formats, sizes and merged ranges go into the rows and columns both have;
// the table's further cells stay; applying a template sizes the table as the template first.
TEST_F(TableContentOperations, ATemplatesFormatsAndCellsAreCopiedOverTheCommonPart) {
  OdDbTablePtr source = contentOperationsTable();
  OdDbTableTemplatePtr pattern = OdDbTableTemplate::createObject();
  ASSERT_EQ(pattern->captureFromTable(source.get()), eOk);

  OdDbTablePtr smaller = OdDbTable::createObject();
  smaller->setSize(2, 5);
  for (OdUInt32 c = 0; c < 5; ++c) smaller->setTextString(0, c, u"own");
  smaller->mergeCells(0, 1, 4, 4);  // outside the part the template covers
  smaller->copyContentFromTemplate(pattern.get());
  EXPECT_EQ(contentOperationsTexts(smaller.get()),
            (std::vector<std::string>{"r0c0", "r0c1", "r0c2", "r0c3", "own", "r1c0", "r1c1", "",
                                      "r1c3", ""}));
  EXPECT_DOUBLE_EQ(smaller->columnWidth(3), 3.0);
  EXPECT_FALSE(smaller->isMergedCell(1, 1)) << "the template's range reaches past the table";
  EXPECT_TRUE(smaller->isMergedCell(0, 4));
  EXPECT_THROW(smaller->copyContentFromTemplate(nullptr), OdError);

  OdDbTablePtr made = OdDbTable::createObject();
  ASSERT_EQ(pattern->applyToTable(made.get()), eOk);
  // The cells a merge covers hold nothing in a content.
  EXPECT_EQ(contentOperationsTexts(made.get()),
            (std::vector<std::string>{"r0c0", "r0c1", "r0c2", "r0c3", "r1c0", "r1c1", "", "r1c3",
                                      "r2c0", "", "", "r2c3"}));
  EXPECT_TRUE(made->isMergedCell(2, 2));
  EXPECT_DOUBLE_EQ(made->rowHeight(2), 1.5);
}

namespace {

// A red colour by index, and the colour none.
OdCmColor contentOperationsColor(OdInt16 index) {
  OdCmColor color;
  color.setColorIndex(index);
  return color;
}

}  // namespace

// The effective formats of a content: without a table style, the defaults; with one, a cell's
// value from its content, then its own format, then its row (when it names no cell style),
// then the style's cell style in force; a value equal to what it inherits is stored unmarked.
TEST_F(TableContentOperations, FormatsComeFromTheContentTheCellTheRowAndTheStyle) {
  OdDbTableContentPtr plain = OdDbTableContent::createObject();
  EXPECT_DOUBLE_EQ(plain->rotation(-1, -1), 0.0);
  EXPECT_DOUBLE_EQ(plain->textHeight(-1, -1), 0.18);
  EXPECT_EQ(plain->alignment(-1, -1), 1);
  EXPECT_TRUE(plain->contentColor(-1, -1).isByBlockMethod());
  EXPECT_TRUE(plain->textStyle(-1, -1).isNull());
  EXPECT_EQ(plain->backgroundColor(-1, -1).colorMethodByte(), OdCmEntityColor::kNone);
  EXPECT_EQ(plain->cellStyle(0, 0), OdString());
  EXPECT_THROW(plain->setCellStyle(0, 0, u"_DATA"), OdError);

  r = read(dxfread::dxfText(tableTestDrawing()));
  ASSERT_FALSE(r.db.isNull()) << r.normalError;
  OdDbTableStylePtr style = OdDbTableStyle::createObject();
  style->setTextHeightOfRows(0.25, OdDbTableStyle::kTitleRow);
  style->setTextHeightOfRows(0.3, OdDbTableStyle::kDataRow);
  style->setAlignmentOfRows(5, OdDbTableStyle::kTitleRow);
  const OdDbObjectId styleId = style->addToDatabase(r.db.get(), u"Formats");
  style.release();

  OdDbTableContentPtr content = OdDbTableContent::createObject();
  OdLinkedTableData data;
  data.resize(3, 2);
  data.tableStyleId = styleId;
  content->setData(data);
  content->setCellStyle(0, -1, u"_TITLE");
  content->setCellStyle(1, -1, u"no such style");  // a row takes "_DATA" then
  content->setCellStyle(2, -1, u"_DATA");
  content->setCellStyle(2, 0, u"_TITLE");
  EXPECT_EQ(content->cellStyle(0, 1), OdString(u"_TITLE")) << "the row's";
  EXPECT_EQ(content->cellStyle(1, 0), OdString(u"_DATA"));
  EXPECT_EQ(content->cellStyle(2, 0), OdString(u"_TITLE")) << "the cell's own";
  EXPECT_EQ(content->cellStyle(9, 0), OdString());
  EXPECT_THROW(content->setCellStyle(-1, -1, u"_DATA"), OdError);

  EXPECT_DOUBLE_EQ(content->textHeight(0, 1), 0.25);
  EXPECT_DOUBLE_EQ(content->textHeight(1, 1), 0.3);
  EXPECT_EQ(content->alignment(0, 0), 5);

  // The cell's own format: a value equal to the row's is stored unmarked.
  const auto cellFormat = [&content](OdInt32 row, OdInt32 column) {
    return content->data().cellAt(row, column)->format;
  };
  content->setTextHeight(1, 1, -1, 0.3);
  EXPECT_EQ(cellFormat(1, 1).overrideFlags & kTablePropTextHeight, 0);
  EXPECT_EQ(cellFormat(1, 1).hasData, 1);
  content->setTextHeight(1, 1, -1, 0.5);
  EXPECT_EQ(cellFormat(1, 1).contentPropertyFlags & kTablePropTextHeight, kTablePropTextHeight);
  EXPECT_DOUBLE_EQ(content->textHeight(1, 1), 0.5);
  // A content of its own, given to a cell without one, over the cell's.
  content->setTextHeight(1, 1, 0, 0.7);
  EXPECT_EQ(content->data().cellAt(1, 1)->contents.size(), 1u);
  EXPECT_DOUBLE_EQ(content->textHeight(1, 1, 0), 0.7);
  EXPECT_DOUBLE_EQ(content->textHeight(1, 1, -1), 0.5);
  EXPECT_THROW(content->setTextHeight(1, 1, 3, 0.7), OdError);  // one content

  // A row's value reaches its cells that name no cell style; a cell naming one keeps the style's.
  content->setTextHeight(2, -1, -1, 0.9);
  EXPECT_DOUBLE_EQ(content->textHeight(2, 1), 0.9);
  EXPECT_DOUBLE_EQ(content->textHeight(2, 0), 0.25);
  content->setTextHeight(2, -1, -1, 0.3);  // the style's again: unmarked
  EXPECT_EQ(content->data().rows[2].format.overrideFlags & kTablePropTextHeight, 0);

  // A column and the table are always marked, and answer their own values.
  content->setRotation(-1, 1, -1, 0.5);
  EXPECT_DOUBLE_EQ(content->rotation(-1, 1), 0.5);
  EXPECT_DOUBLE_EQ(content->rotation(0, 1), 0.0) << "a cell does not look at its column";

  content->setAlignment(0, 0, 5);
  EXPECT_EQ(cellFormat(0, 0).overrideFlags & kTablePropAlignment, 0);
  content->setAlignment(0, 0, 7);
  EXPECT_EQ(content->alignment(0, 0), 7);
  EXPECT_EQ(content->alignment(0, 1), 5);

  content->setBackgroundColor(1, 0, contentOperationsColor(1));
  EXPECT_EQ(content->backgroundColor(1, 0).colorIndex(), 1);
  content->setBackgroundColor(1, 0, OdCmColor::OdCmColorFromMethod(OdCmEntityColor::kNone));
  EXPECT_FALSE(cellFormat(1, 0).backgroundFilled);
  EXPECT_EQ(cellFormat(1, 0).overrideFlags & kTablePropBackgroundColor, 0);

  EXPECT_THROW(content->setTextHeight(1, 0, -1, 0.0), OdError);
  EXPECT_THROW(content->setTextStyle(1, 0, -1, OdDbObjectId()), OdError);
  EXPECT_THROW(content->textHeight(5, 0), OdError);
  EXPECT_TRUE(content->textStyle(5, 0).isNull());
  OdLinkedTableData locked = content->data();
  locked.cellAt(1, 0)->state |= OdTableLinkedCell::kFormatLocked;
  content->setData(locked);
  EXPECT_FALSE(content->isFormatEditable(1, 0));
  try {
    content->setContentColor(1, 0, -1, contentOperationsColor(3));
    ADD_FAILURE() << "a locked format took a colour";
  } catch (const OdError& error) {
    EXPECT_EQ(error.code(), eIsWriteProtected);
  }
}

// A block's scale and fitting, margins, a cell's content layout and the flow direction: the
// defaults of a content without a style, a scale of 0 set as a content format counting as
// none, a cell's margin taken from the table's format before its row's, and the flow direction
// marked only where it differs from the style's.
TEST_F(TableContentOperations, ScalesMarginsLayoutsAndTheFlowDirection) {
  OdDbTableContentPtr content = OdDbTableContent::createObject();
  OdLinkedTableData data;
  data.resize(2, 2);
  content->setData(data);
  EXPECT_DOUBLE_EQ(content->scale(-1, -1), 1.0);
  EXPECT_FALSE(content->isAutoScale(-1, -1));
  for (int bit : {1, 2, 4, 8, 16, 32}) EXPECT_DOUBLE_EQ(content->margin(-1, -1, bit), 0.06);
  EXPECT_EQ(content->flowDirection(), 0);
  EXPECT_EQ(content->contentLayout(0, 0), 1);

  content->setScale(1, -1, -1, 2.0);
  EXPECT_DOUBLE_EQ(content->scale(1, 0), 2.0) << "the row's";
  content->setScale(1, 0, 0, 3.0);
  EXPECT_DOUBLE_EQ(content->scale(1, 0, 0), 3.0);
  EXPECT_DOUBLE_EQ(content->scale(1, 0, -1), 2.0);
  OdLinkedTableData zero = content->data();
  zero.cellAt(1, 1)->format.contentPropertyFlags |= kTablePropScale;
  zero.cellAt(1, 1)->format.scale = 0.0;
  content->setData(zero);
  EXPECT_DOUBLE_EQ(content->scale(1, 1), 2.0) << "a scale of 0 is none";
  content->setAutoScale(0, -1, -1, true);
  EXPECT_TRUE(content->isAutoScale(0, 1));
  content->setAutoScale(0, 1, -1, false);
  EXPECT_FALSE(content->isAutoScale(0, 1));
  EXPECT_TRUE(content->isAutoScale(0, 0));

  content->setMargin(0, -1, 1 | 4, 0.2);  // the row's top and bottom
  EXPECT_DOUBLE_EQ(content->margin(0, 1, 1), 0.2);
  EXPECT_DOUBLE_EQ(content->margin(0, 1, 4), 0.2);
  EXPECT_DOUBLE_EQ(content->margin(0, 1, 2), 0.06);
  content->setMargin(-1, -1, 1, 0.3);  // the table's top, before the row's
  EXPECT_DOUBLE_EQ(content->margin(0, 1, 1), 0.3);
  content->setMargin(0, 1, 1, 0.4);
  EXPECT_DOUBLE_EQ(content->margin(0, 1, 1), 0.4);
  EXPECT_THROW(content->margin(2, 0, 1), OdError);

  content->setContentLayout(1, 1, 4);
  EXPECT_EQ(content->contentLayout(1, 1), 4);
  content->setContentLayout(1, 1, 1);
  EXPECT_EQ(content->data().cellAt(1, 1)->format.overrideFlags & kTablePropContentLayout, 0);
  EXPECT_THROW(content->setContentLayout(0, -1, 2), OdError);

  content->setFlowDirection(1);
  EXPECT_EQ(content->flowDirection(), 1);
  EXPECT_EQ(content->data().tableFormat.overrideFlags & kTablePropFlowDirection,
            kTablePropFlowDirection)
      << "no style to agree with";
  r = read(dxfread::dxfText(tableTestDrawing()));
  ASSERT_FALSE(r.db.isNull()) << r.normalError;
  OdDbTableStylePtr style = OdDbTableStyle::createObject();
  const OdDbObjectId styleId = style->addToDatabase(r.db.get(), u"Flow");
  style.release();
  content->setTableStyle(styleId);
  content->setFlowDirection(0);  // the style's
  EXPECT_EQ(content->flowDirection(), 0);
  EXPECT_EQ(content->data().tableFormat.overrideFlags & kTablePropFlowDirection, 0);
}

// Grid lines: a cell's own line, then the neighbour's facing line (the cell above for the top
// line, the one to the left for the left line), then the row's, then the defaults; a setter
// marks every line of its mask; clearing the overrides leaves the values and drops the marks.
TEST_F(TableContentOperations, GridLinesComeFromTheCellItsNeighbourAndItsRow) {
  OdDbTableContentPtr content = OdDbTableContent::createObject();
  OdLinkedTableData data;
  data.resize(3, 3);
  content->setData(data);
  EXPECT_EQ(content->gridLineWeight(1, 1, 1), -2);
  EXPECT_EQ(content->gridLineStyle(1, 1, 1), 1);
  EXPECT_DOUBLE_EQ(content->gridDoubleLineSpacing(1, 1, 1), 0.045);
  EXPECT_TRUE(content->gridColor(1, 1, 1).isByBlockMethod());

  content->setGridLineWeight(0, 1, 4, 50);  // the bottom of the cell above
  EXPECT_EQ(content->gridLineWeight(1, 1, 1), 50) << "the facing line";
  EXPECT_EQ(content->gridLineWeight(1, 1, 2), -2) << "an inside line faces nothing";
  content->setGridLineWeight(1, 1, 1, 35);
  EXPECT_EQ(content->gridLineWeight(1, 1, 1), 35) << "its own first";
  content->setGridColor(1, 0, 32, contentOperationsColor(1));  // right of the cell to the left
  EXPECT_EQ(content->gridColor(1, 1, 8).colorIndex(), 1);
  content->setGridVisibility(2, -1, 1 | 8 | 32, 1);  // the row's top, left and right
  EXPECT_EQ(content->gridVisibility(2, 2, 8), 1);
  EXPECT_EQ(content->gridVisibility(2, 2, 4), 0);
  EXPECT_EQ(content->gridPropertyFlags(2, -1, 32), OdTableGridFormat::kVisibility);
  EXPECT_THROW(content->gridLineWeight(3, 0, 1), OdError);
  EXPECT_THROW(content->gridLineWeight(0, 0, 3), OdError) << "no such type";

  content->setTextHeight(1, 1, -1, 0.5);
  EXPECT_NE(content->overrideFlags(1, 1, -1), 0);
  content->clearOverrides(1, 1);
  EXPECT_EQ(content->overrideFlags(1, 1, -1), 0);
  EXPECT_EQ(content->gridPropertyFlags(1, 1, 1), 0);
  EXPECT_EQ(content->gridLineWeight(1, 1, 1), 50) << "the facing line again";
  EXPECT_DOUBLE_EQ(content->textHeight(1, 1), 0.18);
  EXPECT_DOUBLE_EQ(content->data().cellAt(1, 1)->format.textHeight, 0.5) << "the value stays";
}

// Rows inserted in the likeness of a source row (counted after the insertion) take its height,
// format, cell style and its cells' content formats with empty values, and repeat its merge of
// one row; columns the same way.
TEST_F(TableContentOperations, RowsAndColumnsInsertedInTheLikenessOfAnother) {
  OdDbTableContentPtr content = OdDbTableContent::createObject();
  OdLinkedTableData data;
  data.resize(2, 3);
  data.rows[1].height = 1.5;
  data.rows[1].cellStyleId = 3;
  OdTableCellContent text;
  text.value = OdValue(OdString(u"kept"));
  text.format.textHeight = 0.4;
  data.rows[1].cells[0].contents.push_back(text);
  data.rows[1].cells[0].format.alignment = 5;
  data.mergeRanges.push_back({1, 1, 1, 2});
  content->setData(data);

  EXPECT_EQ(content->insertRowsInherited(0, 3, 2), 0);  // row 1 is row 3 after the insertion
  const OdLinkedTableData& grown = content->data();
  ASSERT_EQ(grown.numRows(), 4u);
  for (OdInt32 r = 0; r < 2; ++r) {
    SCOPED_TRACE(r);
    EXPECT_DOUBLE_EQ(grown.rows[std::size_t(r)].height, 1.5);
    EXPECT_EQ(grown.rows[std::size_t(r)].cellStyleId, 3);
    const OdTableLinkedCell* cell = grown.cellAt(r, 0);
    ASSERT_EQ(cell->contents.size(), 1u);
    EXPECT_FALSE(cell->contents.front().value.hasDataType()) << "the format, not the value";
    EXPECT_DOUBLE_EQ(cell->contents.front().format.textHeight, 0.4);
    EXPECT_EQ(cell->format.alignment, 5);
    EXPECT_EQ(grown.mergeRangeAt(r, 2), (OdTableCellRange{r, 1, r, 2}));
  }
  EXPECT_EQ(content->insertRowsInherited(-1, -1, 1), 4) << "appended, copying nothing";
  EXPECT_DOUBLE_EQ(content->data().rows[4].height, 0.0);

  EXPECT_EQ(content->insertColumnsInherited(3, 0, 1), 3);
  EXPECT_EQ(content->data().cellAt(3, 3)->format.alignment, 5);
  EXPECT_THROW(content->insertRowsInherited(0, 0, 0), OdError);
  EXPECT_THROW(content->insertRowsInherited(0, 9, 1), OdError);
}

// Several grid line properties at once, over one cell or a range, read back as their getters
// find them; a range reaching out of the grid changes nothing. A field content takes the
// cell's value format when asked.
TEST_F(TableContentOperations, GridPropertiesTogetherAndFieldContents) {
  OdDbTableContentPtr content = OdDbTableContent::createObject();
  OdLinkedTableData data;
  data.resize(3, 3);
  data.cellAt(1, 1)->contents.emplace_back();
  data.cellAt(1, 1)->format.valueFormat = u"%lu2%pr1";
  content->setData(data);
  OdTableGridLineProperties set;
  set.flags = OdTableGridFormat::kLineWeight | OdTableGridFormat::kColor;
  set.lineWeight = 70;
  set.color = contentOperationsColor(5);
  set.visibility = 1;  // not named in the flags: not set
  content->setGridPropertiesInRange({0, 0, 1, 1}, 1 | 8, set);
  OdTableGridLineProperties got;
  got.flags =
      OdTableGridFormat::kLineWeight | OdTableGridFormat::kColor | OdTableGridFormat::kVisibility;
  content->getGridProperties(1, 0, 8, got);
  EXPECT_EQ(got.lineWeight, 70);
  EXPECT_EQ(got.color.colorIndex(), 5);
  EXPECT_EQ(got.visibility, 0);
  EXPECT_EQ(content->gridLineWeight(2, 2, 1), -2) << "outside the range";
  EXPECT_THROW(content->setGridPropertiesInRange({1, 1, 3, 3}, 1, set), OdError);
  EXPECT_EQ(content->gridPropertyFlags(2, 2, 1), 0);

  content->addOverrideFlags(2, 2, -1, kTablePropAlignment);
  EXPECT_EQ(content->overrideFlags(2, 2, -1), kTablePropAlignment);

  r = read(dxfread::dxfText(tableTestDrawing()));
  ASSERT_FALSE(r.db.isNull()) << r.normalError;
  OdDbFieldPtr field = OdDbField::createObject();
  field->assignFieldCode(u"\\AcVar Date", 0);
  const OdDbObjectId fieldId = r.db->addObjectWithOwner(field.get());
  field.release();
  content->setCellField(1, 1, fieldId, 1);
  EXPECT_EQ(content->data().cellAt(1, 1)->contents.front().kind, OdTableCellContent::kContentField);
  EXPECT_EQ(OdDbField::cast(fieldId.openObject().get())->fetchFormat(), OdString(u"%lu2%pr1"));
  EXPECT_THROW(content->setCellField(0, 0, fieldId, 0), OdError) << "a cell without contents";
}
