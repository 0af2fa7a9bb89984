// The object iterator over ids and over held objects: both directions, skipping erased entries,
// seeking, and independent copies.
#include "db/core/object/OdDbIdBuffer.h"
#include "db/core/object/OdDbObjectIterator.h"
#include "tests/support/DbCoreTestSupport.h"
#include "tests/support/ErrorCode.h"

namespace {
class ObjectIteratorTest : public DbCoreTest {
 protected:
  void SetUp() override {
    DbCoreTest::SetUp();
    db = newBareDatabase();
    for (int i = 0; i < 4; ++i)
      ids.push_back(db->addObjectWithOwner(OdDbIdBuffer::createObject().get()));
  }
  void TearDown() override {
    db.release();
    DbCoreTest::TearDown();
  }
  static std::vector<OdDbObjectId> walk(OdDbObjectIterator& it, bool forward) {
    std::vector<OdDbObjectId> seen;
    for (; !it.isDone(); it.stepOnce(forward)) seen.push_back(it.currentId());
    return seen;
  }
  OdDbDatabasePtr db;
  std::vector<OdDbObjectId> ids;
};
}  // namespace

TEST_F(ObjectIteratorTest, IdsWalkBothWaysPassingOverErasedOnes) {
  ids[2].openObject(OdDb::kForWrite)->setErasedState(true);
  ids[3].openObject(OdDb::kForWrite)->setErasedState(true);
  OdDbObjectIteratorPtr it = OdDbObjectIterator::overIds(ids);
  EXPECT_EQ(walk(*it, true), (std::vector<OdDbObjectId>{ids[0], ids[1]}));
  // From the end with the last two erased: on the second, then the first.
  it->restart(false, true);
  EXPECT_EQ(walk(*it, false), (std::vector<OdDbObjectId>{ids[1], ids[0]}));
  // Seeking finds an erased id; a copy stands on the same entry and moves on its own.
  EXPECT_TRUE(it->seekToId(ids[3]));
  EXPECT_EQ(it->openCurrent(), OdDbObjectPtr());
  EXPECT_EQ(it->currentId(), ids[3]);
  it->restart();
  it->stepOnce();
  OdDbObjectIteratorPtr copy = it->copy();
  copy->stepOnce();
  EXPECT_EQ(it->currentId(), ids[1]);
  EXPECT_TRUE(copy->isDone());
  EXPECT_TRUE(OdDbObjectIterator::overIds({})->isDone());
}

TEST_F(ObjectIteratorTest, HeldObjectsHaveNoIds) {
  OdDbObjectPtr a = OdDbIdBuffer::createObject();
  OdDbObjectPtr b = OdDbIdBuffer::createObject();
  OdDbObjectIteratorPtr it = OdDbObjectIterator::overObjects({a, b}, false);
  EXPECT_EQ(it->openCurrent().get(), b.get());
  EXPECT_EQ(codeOf([&] { it->currentId(); }), eNotApplicable);
  EXPECT_TRUE(it->seekToObject(a.get()));
  it->stepOnce(false);
  EXPECT_TRUE(it->isDone());
}
