// Status flags, open modes, checks and the error naming an object.
#include "DbObjectTestSupport.h"
#include "platform/kernel/OdError.h"

using namespace OdDbStatus;

TEST_F(DbObjectTest, NewObjectIsOpenForWriteModifiedAndNew) {
  auto object = newObject<KxTestObject>();
  // Compares the whole flag word, so an additional starting bit fails the test as well; objects
  // dropped by an erase without undo are checked against the same value.
  EXPECT_EQ(object->impl()->m_flags, 0x25208u);
  EXPECT_EQ(object->currentOpenMode(), 1);
  EXPECT_TRUE(object->isModified());
  EXPECT_TRUE(object->isNewObject());
  EXPECT_FALSE(object->isInDatabase());
  EXPECT_TRUE(object->xdictionaryId().isNull());
  EXPECT_EQ(object->numRefs(), 1);
}

TEST_F(DbObjectTest, OpenModesAddFlagsAndNotifyReportsWrite) {
  auto object = newObject<KxTestObject>();
  OdDbObjectImpl* impl = object->impl();
  // Modes add to the flags already set, so the object is closed first and each mode starts from a
  // clean state.
  impl->applyOpenMode(-1);
  EXPECT_EQ(impl->currentOpenMode(), -1);
  impl->applyOpenMode(0);
  EXPECT_EQ(impl->currentOpenMode(), 0);
  impl->applyOpenMode(-1);
  impl->applyOpenMode(2);
  EXPECT_EQ(impl->m_flags & (kOpenForNotify | kOpenForWrite | kOpen), kOpenForNotify | kOpenForWrite | kOpen);
  // Mode 2 sets the notify, write and open flags together, and the write flag decides the answer:
  // 1, not 2.
  EXPECT_EQ(impl->currentOpenMode(), 1);
}

TEST_F(DbObjectTest, CloseClearsOneOpenAndKeepsLifeBits) {
  auto object = newObject<KxTestObject>();
  OdDbObjectImpl* impl = object->impl();
  // With all bits set beforehand, each bit that the close clears becomes visible.
  impl->m_flags = 0xFFFFFFFFu;
  impl->m_fullUndoMark = 7;
  impl->m_partialUndoMark = 8;
  object->suppressUndoRecording(true);
  impl->applyOpenMode(-1);
  // The mask covers bits 7 to 18, so 0xFFF8007F remains. The four bits tested next lie below bit 7
  // and survive.
  EXPECT_EQ(impl->m_flags, 0xFFFFFFFFu & ~0x7ff80u);
  EXPECT_TRUE(impl->isSet(0x2) && impl->isSet(0x8) && impl->isSet(0x20) && impl->isSet(0x40));
  EXPECT_EQ(impl->m_fullUndoMark, -1);
  EXPECT_EQ(impl->m_partialUndoMark, -1);
  // The close also takes back the suppression switched on above, bringing the count from 1 to 0.
  EXPECT_EQ(impl->m_undoSuppression.load(), 0);
}

TEST_F(DbObjectTest, UndoSuppressionNeverGoesBelowZero) {
  auto object = newObject<KxTestObject>();
  object->suppressUndoRecording(false);
  EXPECT_EQ(object->impl()->m_undoSuppression.load(), 0);
  object->suppressUndoRecording(true);
  object->suppressUndoRecording(true);
  object->suppressUndoRecording(false);
  // The unmatched release leaves 0, then the count goes 1, 2, 1. Had it dropped to -1 at first,
  // the result would be 0.
  EXPECT_EQ(object->impl()->m_undoSuppression.load(), 1);
}

TEST_F(DbObjectTest, ChecksRaiseTheirCodes) {
  auto object = newObject<KxTestObject>();
  object->impl()->applyOpenMode(-1);
  try {
    object->selfId();
    // Reached only when nothing was thrown; without it a missing error would pass unnoticed.
    FAIL();
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eNotOpenForRead);
  }
  object->impl()->applyOpenMode(0);
  try {
    object->assertIsNotifying();
    FAIL();
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eInvalidOpenState);
  }
  // The object is open for read by now, which is not enough for a recorder that is meant for
  // writing.
  EXPECT_THROW(object->undoRecorderForWrite(), OdError);
}

TEST_F(DbObjectTest, WriteCheckNamesTheObjectByClassAndHandle) {
  FakeDatabase db;
  auto line = newObject<KxTestLine>();
  db.add(line.get(), 0x1F);
  // A new object is open for write, and mode 0 alone would leave that flag standing; closing first
  // makes it open for read only.
  line->impl()->applyOpenMode(-1);
  line->impl()->applyOpenMode(0);
  try {
    OdDbObject::assertWriteAndRecordUndo(line.get(), true, true);
    FAIL();
  } catch (const OdError_WithId& e) {
    EXPECT_EQ(e.code(), eNotOpenForWrite);
    EXPECT_EQ(e.handle(), 0x1Fu);
    // The text takes the registered class name, not the C++ one, and gives the handle in
    // hexadecimal without a prefix.
    EXPECT_EQ(e.description().toUtf8(), "Not opened for write: <AcDbLine> (1F)");
  }
  try {
    // A null object still raises the same error; its message falls back to "object" and handle 0.
    OdDbObject::assertWriteAndRecordUndo(nullptr, true, true);
    FAIL();
  } catch (const OdError_WithId& e) {
    EXPECT_EQ(e.description().toUtf8(), "Not opened for write: <object> (0)");
  }
}

TEST_F(DbObjectTest, FirstChangeOfAnOpenIsAnnouncedOnce) {
  struct Counter : OdDbObjectReactor {
    int opened = 0;
    void openedForModify(const OdDbObject*) override { ++opened; }
  };
  FakeDatabase db;
  auto object = newObject<KxTestObject>();
  db.add(object.get());
  OdSmartPtr<Counter> reactor = OdRxObjectImpl<Counter>::createObject();
  object->addTransientReactor(reactor.get());
  // A new object counts as modified already, so the flag is cleared to make the next write check
  // the first change.
  object->impl()->setModified(false);
  object->assertWriteEnabled();
  object->assertWriteEnabled();
  EXPECT_EQ(reactor->opened, 1);
}

TEST_F(DbObjectTest, UndoRecordsMarksOncePerStepAndWholeStateWhenOlder) {
  FakeDatabase db;
  db.undo = OdDbMemoryUndoFiler::createObject();
  auto object = newObject<KxTestObject>();
  db.add(object.get());
  // Marks of 0 against a current step of 3 make both older than the step, so the first write check
  // has to record the marks and the whole state.
  object->impl()->m_partialUndoMark = 0;
  object->impl()->m_fullUndoMark = 0;
  db.undoStep = 3;
  object->assertWriteEnabled();
  // The second check in the same step must add nothing: one state is stored, and the log ends
  // after its four items.
  object->assertWriteEnabled();
  EXPECT_TRUE(object->impl()->isSet(kUndoRecorded));
  EXPECT_EQ(object->impl()->m_partialUndoMark, 3);
  EXPECT_EQ(object->impl()->m_fullUndoMark, 3);
  ASSERT_EQ(db.undo->states().size(), 1u);
  // Record 9: class tag, opcode, partial mark, full mark.
  auto& log = db.undo->log();
  log.setPosition(0);
  EXPECT_EQ(db.undo->rdClass(), OdDbObject::desc());
  EXPECT_EQ(db.undo->rdInt16(), 9);
  // The record holds the marks as they were before the change, 0 and 0, while the object itself
  // already carries 3.
  EXPECT_EQ(db.undo->rdInt32(), 0);
  EXPECT_EQ(db.undo->rdInt32(), 0);
  EXPECT_EQ(log.position(), log.size());
}
