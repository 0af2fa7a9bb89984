// Database transactions: depth and its errors, the reactors' order (also while reactors come
// and go during a notification), and what the levels do to the objects changed inside them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "db/core/database/OdDbDatabase.h"
#include "db/core/object/OdDbObjectReactor.h"
#include "db/core/database/OdDbTransactionReactor.h"
#include "db/core/xdata/OdDbXrecord.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "tests/support/DbCoreTestSupport.h"

namespace {

using Log = std::vector<std::string>;

// Writes each notification, prefixed with the reactor's tag, to a log that several reactors can
// share, which makes the order between them visible. `log` has to be set before the reactor is
// added to a database, because note() uses it without a check.
class LoggingTransactionReactor : public OdDbTransactionReactor {
 public:
  std::string tag;
  Log* log = nullptr;
  // Run once, on the first beforeStart this reactor hears.
  std::function<void(OdDbDatabase*)> onFirstStart;

  void beforeStart(OdDbDatabase* db) override {
    note("beforeStart");
    // The member is emptied before the function runs, so a beforeStart heard from inside the call,
    // or any later one, finds nothing to run.
    if (onFirstStart) std::exchange(onFirstStart, nullptr)(db);
  }
  void afterStart(OdDbDatabase*) override { note("afterStart"); }
  void beforeEnd(OdDbDatabase*) override { note("beforeEnd"); }
  void afterEnd(OdDbDatabase*) override { note("afterEnd"); }
  void beforeAbort(OdDbDatabase*) override { note("beforeAbort"); }
  void afterAbort(OdDbDatabase*) override { note("afterAbort"); }
  void outermostEnding(OdDbDatabase*) override { note("outermostEnding"); }

 private:
  void note(const char* what) { log->push_back(tag + what); }
};

// Attached to an object as a transient reactor, it shows when a transaction really closes a
// changed object: the log stays empty while the object is only held.
class ClosingLog : public OdDbObjectReactor {
 public:
  Log* log = nullptr;
  void modified(const OdDbObject*) override { log->push_back("modified"); }
};

class DbTransactionTest : public DbCoreTest {
 protected:
  // Two resident xrecords, closed, and a log of the close notifications of what they hear.
  struct TwoObjects {
    OdDbObjectId outerId;
    OdDbObjectId innerId;
    Log log;
    OdStaticRxObject<ClosingLog> closing;
  };
  // Connects the reactor to its log but attaches it to neither object; each test picks the one it
  // listens to.
  void addTwoObjects(OdDbDatabase* db, TwoObjects& objects) {
    objects.outerId = addClosedXrecord(db);
    objects.innerId = addClosedXrecord(db);
    objects.closing.log = &objects.log;
  }
  // A resident xrecord, closed.
  OdDbObjectId addClosedXrecord(OdDbDatabase* db) {
    OdDbXrecordPtr record = OdDbXrecord::createObject();
    return db->addObjectWithOwner(record.get());
  }
  // The object must be an xrecord open for write: the result of the cast is used unchecked.
  static void changeXrecord(const OdDbObjectPtr& object, OdInt16 style) {
    OdDbXrecord::cast(object.get())->setMergeStyle(style);
  }
};

}  // namespace

TEST_F(DbTransactionTest, DepthErrorsAndReactorOrder) {
  OdDbDatabasePtr db = newBareDatabase();
  // Both ways of ending a transaction go through the same check, by member pointer: with no level
  // open each throws and leaves the depth at 0.
  for (auto end : {&OdDbDatabase::finishTransaction, &OdDbDatabase::abortTransaction}) {
    try {
      ((*db).*end)();
      FAIL() << "ended a transaction at depth 0";
    } catch (const OdError& e) {
      EXPECT_EQ(e.code(), eNoActiveTransactions);
    }
  }

  Log log;
  OdStaticRxObject<LoggingTransactionReactor> first, second;
  first.tag = "1:";
  second.tag = "2:";
  first.log = second.log = &log;
  db->addTransactionReactor(&first);
  db->addTransactionReactor(&second);
  db->beginTransaction();
  db->beginTransaction();
  EXPECT_EQ(db->transactionDepth(), 2);
  db->finishTransaction();
  db->abortTransaction();
  EXPECT_EQ(db->transactionDepth(), 0);
  db->removeTransactionReactor(&second);
  db->removeTransactionReactor(&second);  // absent: nothing happens
  db->beginTransaction();
  db->finishTransaction();
  // The reactors take turns within each event, in the order they were added. Of the three endings
  // only the last finish, from depth 1 to 0, sends outermostEnding, between beforeEnd and
  // afterEnd. The finish from depth 2 to 1 does not send it, and neither does the abort that ends
  // the outermost level.
  EXPECT_EQ(log, (Log{"1:beforeStart", "2:beforeStart", "1:afterStart", "2:afterStart",
                      "1:beforeStart", "2:beforeStart", "1:afterStart", "2:afterStart",
                      "1:beforeEnd", "2:beforeEnd", "1:afterEnd", "2:afterEnd",
                      "1:beforeAbort", "2:beforeAbort", "1:afterAbort", "2:afterAbort",
                      "1:beforeStart", "1:afterStart", "1:beforeEnd", "1:outermostEnding", "1:afterEnd"}));
}

TEST_F(DbTransactionTest, ReactorsRemovedDuringANotificationAreSkippedAndAddedOnesWait) {
  OdDbDatabasePtr db = newBareDatabase();
  Log log;
  OdStaticRxObject<LoggingTransactionReactor> remover, removed, added;
  remover.tag = "remover:";
  removed.tag = "removed:";
  added.tag = "added:";
  remover.log = removed.log = added.log = &log;
  // This runs inside the first beforeStart, when `removed` is next in line. It is therefore
  // skipped at once, while `added` misses the beforeStart under way and first hears the afterStart
  // of the same beginTransaction().
  remover.onFirstStart = [&](OdDbDatabase* database) {
    database->removeTransactionReactor(&removed);
    database->addTransactionReactor(&added);
  };
  db->addTransactionReactor(&remover);
  db->addTransactionReactor(&removed);
  db->beginTransaction();
  EXPECT_EQ(log, (Log{"remover:beforeStart", "remover:afterStart", "added:afterStart"}));
  db->abortTransaction();
}

TEST_F(DbTransactionTest, NestedFinishLowersOnlyTheInnerEntriesAndTheOutermostClosesThem) {
  OdDbDatabasePtr db = newBareDatabase();
  TwoObjects objects;
  addTwoObjects(db.get(), objects);
  const OdDbObjectId outerId = objects.outerId, innerId = objects.innerId;
  Log& log = objects.log;
  ClosingLog& closing = objects.closing;

  db->beginTransaction();
  OdDbObjectPtr outer = outerId.safeOpenObject(OdDb::kForWrite);
  changeXrecord(outer, 2);
  outer.release();  // the transaction keeps it open until the outermost finish

  db->beginTransaction();
  OdDbObjectPtr inner = innerId.safeOpenObject(OdDb::kForWrite);
  inner->addTransientReactor(&closing);
  changeXrecord(inner, 2);
  // This raw pointer is read again after inner.release(); it stays valid because the database and
  // the transaction still hold the object.
  OdDbObjectImpl* innerRecord = inner->impl();
  // The mark is the depth of the level that holds the change: 2 here, and 1 once the inner finish
  // has handed the entry to the outer level.
  EXPECT_EQ(innerRecord->m_partialUndoMark, 2);
  inner.release();
  EXPECT_TRUE(log.empty());

  db->finishTransaction();
  EXPECT_EQ(innerRecord->m_partialUndoMark, 1);
  EXPECT_TRUE(log.empty()) << "an inner finish closes nothing";
  {
    // The block lets this pointer go before the outermost finish, so that it does not count among
    // the holders then.
    OdDbObjectPtr again = outerId.safeOpenObject(OdDb::kForRead);
    EXPECT_EQ(again->impl()->m_partialUndoMark, 1);
    EXPECT_TRUE(again->isOpenForWriteFlag()) << "still held open for write by the transaction";
  }

  db->finishTransaction();
  // Only the inner object has the reactor, so its close gives the single entry; the outer object
  // closes unheard.
  EXPECT_EQ(log, Log{"modified"});
  // Nothing holds the objects any more: they open for write again, and a change outside
  // transactions is not held.
  OdDbObjectPtr reopened = innerId.safeOpenObject(OdDb::kForWrite);
  EXPECT_EQ(reopened->numRefs(), 2);  // the stub's and ours
  // `objects` is declared after `db` and so destroyed before it; the reactor has to be detached
  // before it goes.
  reopened->removeTransientReactor(&closing);
  changeXrecord(reopened, 1);
  EXPECT_EQ(reopened->numRefs(), 2);
}

TEST_F(DbTransactionTest, AbortPutsBackTheChangesOfItsLevelAndClosesWithoutGivingWriteBack) {
  OdDbDatabasePtr db = newBareDatabase();
  TwoObjects objects;
  addTwoObjects(db.get(), objects);
  const OdDbObjectId outerId = objects.outerId, innerId = objects.innerId;
  Log& log = objects.log;
  ClosingLog& closing = objects.closing;
  auto style = [](const OdDbObjectPtr& object) { return OdDbXrecord::cast(object.get())->mergeStyle(); };

  db->beginTransaction();
  OdDbObjectPtr outer = outerId.safeOpenObject(OdDb::kForWrite);
  outer->addTransientReactor(&closing);
  changeXrecord(outer, 2);
  db->beginTransaction();  // a finished inner level belongs to the outer one from then on
  // The outer object's style goes from 1 to 2 in the first level, to 5 in this finished one, then
  // to 3 and 4 in the next.
  changeXrecord(outer, 5);
  db->finishTransaction();
  db->beginTransaction();
  changeXrecord(outer, 3);
  changeXrecord(outer, 4);
  OdDbObjectPtr inner = innerId.safeOpenObject(OdDb::kForWrite);
  changeXrecord(inner, 2);

  db->abortTransaction();  // the inner level goes back; the objects stay held and open
  // The abort returns to the value before the level's first change, 5, and not to the 3 between
  // its two changes.
  EXPECT_EQ(style(outer), 5);
  // The inner object was first changed in the aborted level, so it is back at the 1 it was created
  // with.
  EXPECT_EQ(style(inner), 1);
  EXPECT_TRUE(outer->isOpenForWriteFlag());
  EXPECT_TRUE(log.empty());

  db->abortTransaction();
  // Both the 2 and the 5 taken over from the finished level are undone.
  EXPECT_EQ(style(outer), 1);
  EXPECT_EQ(log, Log{"modified"});
  // `outer` still points to the object, but write access ended with the transaction that held it.
  EXPECT_FALSE(outer->isOpenForWriteFlag());
  EXPECT_EQ(outer->numRefs(), 2);  // the stub's and ours: the transaction let it go
  outer->removeTransientReactor(&closing);
}
