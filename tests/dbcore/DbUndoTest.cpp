// Undo steps, groups and marks of a database: a step puts back the fields each object had before
// its first change in the step, brings back what it erased and takes away what it added; redo
// puts back what the undo replaced.
#include <gtest/gtest.h>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseUndo.h"
#include "db/core/xdata/OdDbXrecord.h"
#include "platform/kernel/OdError.h"
#include "tests/support/DbCoreTestSupport.h"

namespace {

class DbUndoTest : public DbCoreTest {
 protected:
  void SetUp() override {
    DbCoreTest::SetUp();
    m_db = newBareDatabase();
    m_id = addXrecord();
  }
  OdDbObjectId addXrecord() {
    OdDbXrecordPtr record = OdDbXrecord::createObject();
    return m_db->addObjectWithOwner(record.get());
  }
  // One open for write and one change.
  void setStyle(OdInt16 style) {
    OdDbObjectPtr object = m_id.openObject(OdDb::kForWrite);
    OdDbXrecord::cast(object.get())->setMergeStyle(style);
  }
  OdInt16 style() {
    OdDbObjectPtr object = m_id.openObject(OdDb::kForRead);
    return OdDbXrecord::cast(object.get())->mergeStyle();
  }
  void setErased(const OdDbObjectId& id, bool erased) {
    OdDbObjectPtr object = id.openObject(OdDb::kForWrite, true);
    ASSERT_EQ(object->setErasedState(erased), eOk);
  }
  void expectNothingToUndo() {
    try {
      odDbUndoLastStep(m_db.get());
      ADD_FAILURE() << "undid a step that recorded nothing";
    } catch (const OdError& e) {
      EXPECT_EQ(e.code(), eUndoOperationNotAvailable);
    }
  }

  OdDbDatabasePtr m_db;
  OdDbObjectId m_id;
};

}  // namespace

TEST_F(DbUndoTest, AStepPutsBackFieldsErasureAndAdditionsAndRedoReturnsThem) {
  expectNothingToUndo();  // no step yet: nothing is recorded
  const OdInt16 before = style();
  odDbBeginUndoStep(m_db.get());
  setStyle(2);
  setStyle(3);  // a second open in the same step: the first state stands
  const OdDbObjectId added = addXrecord();
  odDbBeginUndoStep(m_db.get());
  setErased(m_id, true);

  odDbUndoLastStep(m_db.get());
  EXPECT_FALSE(m_id.isErased());
  EXPECT_EQ(style(), 3);
  odDbUndoLastStep(m_db.get());
  EXPECT_EQ(style(), before);
  EXPECT_TRUE(added.isErased());
  expectNothingToUndo();

  odDbRedoLastStep(m_db.get());
  EXPECT_EQ(style(), 3);
  EXPECT_FALSE(added.isErased());
  odDbRedoLastStep(m_db.get());
  EXPECT_TRUE(m_id.isErased());
  odDbRedoLastStep(m_db.get());  // nothing more to redo
  EXPECT_TRUE(m_id.isErased());

  // A new step ends redo; inside a transaction undo waits.
  odDbUndoLastStep(m_db.get());
  odDbBeginUndoStep(m_db.get());
  setStyle(7);
  odDbRedoLastStep(m_db.get());
  EXPECT_FALSE(m_id.isErased());
  m_db->beginTransaction();
  odDbUndoLastStep(m_db.get());
  EXPECT_EQ(style(), 7);
  m_db->finishTransaction();
  odDbUndoLastStep(m_db.get());
  EXPECT_EQ(style(), 3);
}

TEST_F(DbUndoTest, AGroupIsOneStepAndMarksOutsideGroupsAreCounted) {
  EXPECT_EQ(odDbUndoMarkCount(m_db.get()), 0);
  const OdInt16 before = style();
  odDbSetUndoMark(m_db.get());
  setStyle(4);
  odDbSetUndoGroup(m_db.get(), true);
  setStyle(5);
  odDbBeginUndoStep(m_db.get());  // inside the group: the group's step goes on
  odDbSetUndoMark(m_db.get());    // not counted
  setStyle(6);
  odDbSetUndoGroup(m_db.get(), false);
  EXPECT_EQ(odDbUndoMarkCount(m_db.get()), 1);

  odDbUndoLastStep(m_db.get());
  EXPECT_EQ(style(), 4);
  odDbUndoLastStep(m_db.get());
  EXPECT_EQ(style(), before);
}
