// Operations of a table on its content: the data types of cell contents.
#include <gtest/gtest.h>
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
