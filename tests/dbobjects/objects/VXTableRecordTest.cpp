// Viewport entity headers: their DWG fields through a copy, their DXF groups, and the on/off
// state an old drawing's headers hand to their viewports after the read.
#include <vector>
#include "../core/DbDatabaseTestSupport.h"
#include "db/objects/OdDbVXTableRecord.h"
#include "db/symboltables/OdDbBlockTableRecord.h"
#include "db/symboltables/OdDbSymbolTable.h"
#include "db/symboltables/OdDbViewport.h"

namespace {

class VXTableRecordTest : public DbDatabaseTest {
 protected:
  void SetUp() override {
    DbDatabaseTest::SetUp();
    m_db = newDatabase();
  }
  void TearDown() override {
    m_db.release();
    DbDatabaseTest::TearDown();
  }
  OdDbObjectId paperViewport() {
    OdDbViewportPtr viewport = OdDbViewport::createObject();
    OdDbObjectPtr space = m_db->idOfPaperSpaceBlock().openObject(OdDb::kForWrite);
    return OdDbBlockTableRecord::cast(space.get())->appendOdDbEntity(viewport.get());
  }
  // A header in the drawing's VX table for the viewport.
  OdDbObjectId header(const OdDbObjectId& viewport, bool on, const OdString& name) {
    OdDbVXTableRecordPtr record = OdDbVXTableRecord::createObject();
    if (!name.isEmpty()) record->setName(name);
    record->setViewportId(viewport);
    record->setIsOn(on);
    OdDbObjectPtr table = m_db->idOfVXTable().openObject(OdDb::kForWrite);
    return OdDbSymbolTable::cast(table.get())->add(record.get());
  }
  OdDbDatabasePtr m_db;
};

TEST_F(VXTableRecordTest, FieldsGoThroughACopyAndIntoDxf) {
  const OdDbObjectId viewport = paperViewport();
  OdDbVXTableRecordPtr source = OdDbVXTableRecord::createObject();
  source->setIsOn(true);
  source->setViewportId(viewport);
  source->setNextRecordId(m_db->idOfVXTable());
  OdDbVXTableRecordPtr copy = OdDbVXTableRecord::createObject();
  copy->duplicateContentsFrom(source.get());
  EXPECT_TRUE(copy->isOn());
  EXPECT_EQ(copy->viewportId(), viewport);
  EXPECT_EQ(copy->nextRecordId(), m_db->idOfVXTable());

  // A header without a name (every one after the first) still writes its groups.
  auto dxf = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC15, m_db.get());
  source->writeDxfFields(dxf.get());
  std::vector<int> codes;
  for (const OdDbDxfGroup& group : dxf->groups()) codes.push_back(group.code);
  const std::vector<int> tail(codes.end() - 3, codes.end());
  EXPECT_EQ(tail, (std::vector<int>{290, 338, 348}));
}

// Only the second record goes through the name checks, named "1": the others keep their names,
// empty or repeated.
TEST_F(VXTableRecordTest, TheTableNamesTheSecondRecordOnly) {
  std::vector<OdDbObjectId> added;
  for (const char* name : {"First", "Second", "", ""})
    added.push_back(header({}, false, OdString::fromUtf8(name)));
  std::vector<std::string> names;
  for (const OdDbObjectId& id : added)
    names.push_back(OdDbVXTableRecordPtr(id.openObject())->getName().toUtf8());
  EXPECT_EQ(names, (std::vector<std::string>{"First", "1", "", ""}));
  OdDbObjectPtr table = m_db->idOfVXTable().openObject();
  std::size_t walked = 0;
  for (OdDbSymbolTableIteratorPtr it = OdDbSymbolTable::cast(table.get())->makeIterator();
       !it->done(); it->step())
    ++walked;
  EXPECT_EQ(walked, added.size());
}

TEST_F(VXTableRecordTest, TheReadHandsTheOnStateToTheViewports) {
  const OdDbObjectId on = paperViewport();
  const OdDbObjectId off = paperViewport();
  header(on, true, u"First");
  header(off, false, u"");
  // A header that names nothing is passed over.
  header(OdDbObjectId(), false, u"");
  OdDbViewportPtr(off.openObject(OdDb::kForWrite))->setOn(true);
  odDbVXRecordsAfterLoad(m_db.get());
  EXPECT_TRUE(OdDbViewportPtr(on.openObject())->isOn());
  EXPECT_FALSE(OdDbViewportPtr(off.openObject())->isOn());
}

}  // namespace
