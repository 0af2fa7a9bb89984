// The id buffer: its iterator over many ids, and its DWG and DXF fields (a file leaves out
// null and erased ids).
#include "db/core/object/OdDbIdBuffer.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"
#include "tests/support/DbCoreTestSupport.h"
#include "tests/support/ErrorCode.h"

namespace {
class IdBufferTest : public DbCoreTest {
 protected:
  void SetUp() override {
    DbCoreTest::SetUp();
    db = newBareDatabase();
    buffer = OdDbIdBuffer::createObject();
    db->addObjectWithOwner(buffer.get());
    for (int i = 0; i < 300; ++i) {
      OdDbIdBufferPtr member = OdDbIdBuffer::createObject();
      ids.push_back(db->addObjectWithOwner(member.get()));
      buffer->appendId(ids.back());
    }
  }
  void TearDown() override {
    buffer.release();
    db.release();
    DbCoreTest::TearDown();
  }
  OdDbDatabasePtr db;
  OdDbIdBufferPtr buffer;
  std::vector<OdDbObjectId> ids;
};
}  // namespace

TEST_F(IdBufferTest, IteratorVisitsEveryIdInOrderSeeksAndRemoves) {
  std::vector<OdDbObjectId> seen;
  OdDbIdBufferIteratorPtr it = buffer->newIterator();
  for (; !it->done(); it->next()) seen.push_back(it->id());
  EXPECT_EQ(seen, ids);
  EXPECT_EQ(codeOf([&] { it->id(); }), eInvalidIndex);
  // seek answers false when it found the id.
  EXPECT_FALSE(it->seek(ids[150]));
  EXPECT_EQ(it->id(), ids[150]);
  it->removeCurrent();
  EXPECT_EQ(it->id(), ids[151]);
  EXPECT_EQ(buffer->numIds(), 299u);
  EXPECT_TRUE(it->seek(ids[150]));
  EXPECT_TRUE(it->done());
  it->start();
  EXPECT_EQ(it->id(), ids[0]);
  EXPECT_TRUE(OdDbIdBuffer::createObject()->newIterator()->done());
}

TEST_F(IdBufferTest, FieldsKeepTheIdsAFileLeavesOutErasedOnes) {
  ids[7].openObject(OdDb::kForWrite)->setErasedState(true);
  // A copy keeps every id; a file sends the live ids, then their count (the count travels in
  // another stream of the file, which the reader meets first).
  auto copy = OdDbMemoryDwgFiler::createObject(OdDb::kCopyFiler, OdDb::vAC32, db.get());
  buffer->writeDwgFields(copy.get());
  copy->rewind();
  OdDbIdBufferPtr copied = OdDbIdBuffer::createObject();
  ASSERT_EQ(copied->readDwgFields(copy.get()), eOk);
  EXPECT_EQ(copied->numIds(), 300u);
  auto file = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, db.get());
  buffer->writeDwgFields(file.get());
  file->rewind();
  copied->OdDbObject::readDwgFields(file.get());
  file->rdUInt8();
  for (int i = 0; i < 299; ++i) EXPECT_NE(file->rdSoftPointerId(), ids[7]);
  EXPECT_EQ(file->rdInt32(), 299);

  auto dxf = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, db.get());
  OdDbIdBufferPtr empty = OdDbIdBuffer::createObject();
  db->addObjectWithOwner(empty.get());
  empty->writeDxfFields(dxf.get());
  EXPECT_EQ(dxf->codes().back(), 100);
  dxf->clear();
  buffer->writeDxfFields(dxf.get());
  dxf->rewind();
  ASSERT_EQ(empty->readDxfFields(dxf.get()), eOk);
  EXPECT_EQ(empty->numIds(), 300u);
}
