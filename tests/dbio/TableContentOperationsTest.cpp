// Operations of a table on its content: the data types of cell contents, the row and column
// counts, and a template's formats and cells copied into a table.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "DxfReadTestSupport.h"
#include "TableTestFixture.h"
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
