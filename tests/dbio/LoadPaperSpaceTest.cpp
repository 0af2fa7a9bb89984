// An entity read from a file whose owner group names the paper-space block goes to model space
// unless its group 67 says paper space. While a database loads, the paper-space block is found
// once for all its entities; a layout swap during the load makes the next entity ask again.
#include "DxfReadTestSupport.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/symboltables/blocks/OdDbBlockTable.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "platform/dxf/OdDbDxfInFiler.h"

using namespace dxfread;

namespace {

class LoadPaperSpace : public DxfReadTest {};

// A LINE whose group 330 names `owner`, read into a new line of the database as a load reads
// it; the owner its stub has after the read.
OdDbObjectId ownerAfterLineRead(OdDbDatabase* db, const OdDbObjectId& owner) {
  const std::vector<OdDxfGroup> groups = {{0, OdString("LINE")},
                                          {330, OdDbHandle(owner.handle())},
                                          {100, OdString("AcDbEntity")},
                                          {8, OdString("0")},
                                          {100, OdString("AcDbLine")},
                                          {10, 0.0},
                                          {20, 0.0},
                                          {30, 0.0},
                                          {11, 1.0},
                                          {21, 1.0},
                                          {31, 0.0}};
  OdDbLinePtr line = OdDbLine::createObject();
  const OdDbObjectId id = db->addObjectWithOwner(line.get(), owner);
  OdDbDxfInFilerPtr filer = OdDbDxfInFiler::createOnGroups(groups, OdDb::vAC15, db);
  filer->setHandleResolver(
      [db](const OdDbHandle& h, int) { return db->getOdDbObjectId(h.value()); });
  filer->nextItem();  // the record's group 0
  EXPECT_EQ(line->readDxfFields(filer.get()), eOk);
  return id.stub() ? id.stub()->owner() : OdDbObjectId();
}

TEST_F(LoadPaperSpace, EntitiesOfTheCurrentPaperSpaceGoToModelSpaceAcrossALayoutSwap) {
  kxdump::ReadResult r = read(dxfText(smallDrawing()));
  ASSERT_FALSE(r.recovered) << r.normalError;
  OdDbDatabase* db = r.db.get();
  const OdDbObjectId model = db->idOfModelSpaceBlock();
  const OdDbObjectId firstPaper = db->idOfPaperSpaceBlock();
  ASSERT_FALSE(firstPaper.isNull());

  // Another layout's block, made the paper space halfway through the load.
  OdDbBlockTablePtr table =
      OdDbBlockTable::cast(db->idOfBlockTable().openObject(OdDb::kForWrite).get());
  ASSERT_FALSE(table.isNull());
  OdDbBlockTableRecordPtr other = OdDbBlockTableRecord::createObject();
  OdDbBlockTableRecordImpl::getImpl(other.get())
      ->setNameFromFile(u"*Paper_Space3", OdDb::vAC15, false);
  const OdDbObjectId secondPaper = table->addRecord(other.get());
  other.release();

  db->setBeingLoaded(true, OdDb::vAC15, 1);
  EXPECT_EQ(ownerAfterLineRead(db, firstPaper), model);
  EXPECT_EQ(ownerAfterLineRead(db, secondPaper), secondPaper);
  table->swapPaperSpaceBlock(secondPaper);
  EXPECT_EQ(ownerAfterLineRead(db, secondPaper), model);
  EXPECT_EQ(ownerAfterLineRead(db, firstPaper), firstPaper);
  db->setBeingLoaded(false, OdDb::vAC15, 1);
  table.release();
}

}  // namespace
