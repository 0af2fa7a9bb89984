// Events of objects and databases: their order at close, the snapshot rule, persistent reactors,
// erase and its refusals, and the release of objects.
#include "DbObjectTestSupport.h"
#include "platform/filers/OdDbStub.h"

using namespace OdDbStatus;

namespace {
using Log = std::vector<std::string>;

struct Recorder : OdDbObjectReactor {
  // Must be set before the first event arrives, since `say` dereferences it unchecked; `recorder`
  // below does this.
  Log* log = nullptr;
  std::string tag;
  void say(const std::string& e) { log->push_back(tag + e); }
  void openedForModify(const OdDbObject*) override { say("openedForModify"); }
  void modified(const OdDbObject*) override { say("modified"); }
  void modifiedGraphics(const OdDbObject*) override { say("modifiedGraphics"); }
  void modifiedXData(const OdDbObject*) override { say("modifiedXData"); }
  void erased(const OdDbObject*, bool e) override { say(e ? "erased" : "unerased"); }
  void objectClosed(const OdDbObjectId&) override { say("closed"); }
  void goodbye(const OdDbObject*) override { say("goodbye"); }
};

// Writes into the same log as the object reactors, with a "db:" prefix, so that one comparison
// checks how both kinds of events interleave.
struct DbRecorder : OdDbDatabaseReactor {
  Log* log = nullptr;
  void objectAppended(const OdDbDatabase*, const OdDbObject*) override { log->push_back("db:appended"); }
  void objectOpenedForModify(const OdDbDatabase*, const OdDbObject*) override { log->push_back("db:openedForModify"); }
  void objectModified(const OdDbDatabase*, const OdDbObject*) override { log->push_back("db:modified"); }
  void objectErased(const OdDbDatabase*, const OdDbObject*, bool e) override {
    log->push_back(e ? "db:erased" : "db:unerased");
  }
};

OdSmartPtr<Recorder> recorder(Log& log, const std::string& tag = "") {
  auto r = OdRxObjectImpl<Recorder>::createObject();
  r->log = &log;
  r->tag = tag;
  return r;
}
}  // namespace

TEST_F(DbObjectTest, CloseOfANewObjectSendsEventsInOrder) {
  Log log;
  FakeDatabase db;
  OdStaticRxObject<DbRecorder> dbReactor;
  dbReactor.log = &log;
  // Registered before the object is added and closed, so that "db:appended" can be heard.
  db.reactors.append(&dbReactor);
  auto object = newObject<KxTestObject>();
  auto reactor = recorder(log);
  object->addTransientReactor(reactor.get());
  const OdDbObjectId id = db.add(object.get());
  // Set directly on the implementation, because nothing else in this test touches the graphics; it
  // accounts for "modifiedGraphics" in the expected log.
  object->impl()->setFlags(kGraphicsModified, true);
  object.release();  // the last user closes the object
  EXPECT_EQ(log, (Log{"openedForModify", "db:openedForModify", "db:appended", "modifiedGraphics", "modified",
                      "db:modified", "closed"}));
  // The test's pointer is empty after the release. The stub's single reference keeps the object
  // alive, and mode -1 means that it is not open.
  OdDbObject* resident = static_cast<OdDbObject*>(id.stub()->objectRaw());
  EXPECT_EQ(resident->numRefs(), 1);
  EXPECT_EQ(resident->currentOpenMode(), -1);
  EXPECT_FALSE(resident->isNewObject());
  EXPECT_TRUE(id.stub()->hasFlag(OdDbStubFlags::kModified));
}

TEST_F(DbObjectTest, EraseAndUneraseAreAnnouncedAtClose) {
  Log log;
  FakeDatabase db;
  db.undo = OdDbMemoryUndoFiler::createObject();  // with undo the erased object stays
  auto created = newObject<KxTestObject>();
  const OdDbObjectId id = db.add(created.get());
  created.release();
  // The database reactor joins after the new object has been closed, so the events of its creation
  // stay out of the log.
  OdStaticRxObject<DbRecorder> dbReactor;
  dbReactor.log = &log;
  db.reactors.append(&dbReactor);
  auto reactor = recorder(log);
  {
    OdDbObjectPtr object = id.openObject(OdDb::kForWrite);
    object->addTransientReactor(reactor.get());
    EXPECT_EQ(object->setErasedState(true), eOk);
    EXPECT_TRUE(object->eraseStatusToggled());
    // The marker separates what `setErasedState` sends at once from what waits for the close: the
    // opening events come before it, "erased" and the others after it.
    log.push_back("-- close");
  }
  EXPECT_EQ(log, (Log{"openedForModify", "db:openedForModify", "-- close", "erased", "modified", "db:erased", "closed"}));
  EXPECT_TRUE(id.isErased());
  // The undo record names the change: opcode 0 (erased), no position.
  db.undo->log().setPosition(db.undo->log().size() - 3);
  // The record fills the last three log items, class tag, opcode and position, which is why
  // reading starts at size minus 3.
  EXPECT_EQ(db.undo->rdClass(), OdDbObject::desc());
  EXPECT_EQ(db.undo->rdInt16(), 0);
  EXPECT_EQ(db.undo->rdInt32(), -1);

  log.clear();
  // The object is erased by now, so the second argument has to admit erased objects.
  OdDbObjectPtr object = id.openObject(OdDb::kForWrite, true);
  EXPECT_EQ(object->setErasedState(true), eOk);  // already erased: nothing happens
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(object->setErasedState(false), eOk);
  // The id reports the new state immediately, while the object is still open; only the
  // announcement waits for the close.
  EXPECT_FALSE(id.isErased());
}

TEST_F(DbObjectTest, EraseRefusalsAndObjectsWithoutId) {
  FakeDatabase db;
  auto object = newObject<KxTestObject>();
  EXPECT_EQ(object->setErasedState(true), eNoDatabase);
  // Closing the object must not change the answer: the missing id is reported before the open
  // state is looked at.
  object->impl()->applyOpenMode(-1);
  EXPECT_EQ(object->setErasedState(true), eNoDatabase);  // no read check without id
  // Opens the object for write again, so that the next attempt gets as far as the erase hook.
  object->impl()->applyOpenMode(1);
  const OdDbObjectId id = db.add(object.get());
  // `eraseHook` returns this code, `setErasedState` hands it on, and the stub keeps its erased
  // flag clear.
  object->eraseAnswer = eCannotBeErased;
  EXPECT_EQ(object->setErasedState(true), eCannotBeErased);
  EXPECT_FALSE(id.stub()->hasFlag(OdDbStubFlags::kErased));
}

// `db.undo` stays null, so nothing could bring the object back. The stub is marked permanently
// erased and lets go of the object, which lives on through the test's own pointer.
TEST_F(DbObjectTest, EraseWithoutUndoDropsTheObjectFromTheDatabase) {
  FakeDatabase db;
  auto object = newObject<KxTestObject>();
  const OdDbObjectId id = db.add(object.get());
  ASSERT_EQ(object->setErasedState(true), eOk);
  EXPECT_TRUE(id.stub()->hasFlag(OdDbStubFlags::kPermErased));
  EXPECT_EQ(id.stub()->objectRaw(), nullptr);
  EXPECT_FALSE(object->isInDatabase());
  // These are the bits a freshly made object starts with, so the dropped object is again new,
  // modified and open for write.
  EXPECT_EQ(object->impl()->m_flags & 0x25208u, 0x25208u);
  EXPECT_EQ(object->numRefs(), 1);
  OdDbObjectPtr out;
  // Admitting erased objects does not help after a permanent erase.
  EXPECT_EQ(id.tryOpenReferenced(out, OdDb::kForRead, true), ePermanentlyErased);
}

TEST_F(DbObjectTest, ReactorRemovedDuringAPassHearsNoMore) {
  struct Remover : OdDbObjectReactor {
    OdDbObjectReactor* victim = nullptr;
    OdDbObjectReactor* newcomer = nullptr;
    void modified(const OdDbObject* object) override {
      auto* o = const_cast<OdDbObject*>(object);
      // Changes the reactor list from inside the running pass: the victim must be skipped although
      // its turn is still to come, and the newcomer must not be called for this same event.
      o->removeTransientReactor(victim);
      o->addTransientReactor(newcomer);
    }
  };
  Log log;
  FakeDatabase db;
  auto object = newObject<KxTestObject>();
  const OdDbObjectId id = db.add(object.get());
  object.release();
  OdDbObjectPtr open = id.openObject(OdDb::kForWrite);
  auto remover = OdRxObjectImpl<Remover>::createObject();
  auto victim = recorder(log, "victim:");
  auto newcomer = recorder(log, "newcomer:");
  remover->victim = victim.get();
  remover->newcomer = newcomer.get();
  // The remover has to be attached ahead of the victim; in the other order the victim would hear
  // "modified" before being removed.
  open->addTransientReactor(remover.get());
  open->addTransientReactor(victim.get());
  // Announces the first change while both reactors are attached, which is how the victim gets its
  // one event.
  open->assertWriteEnabled();
  open.release();
  // The victim heard openedForModify (before it was removed) and nothing after; the newcomer
  // joined during "modified" and hears the rest of the close from the next event on.
  EXPECT_EQ(log, (Log{"victim:openedForModify", "newcomer:closed"}));
}

TEST_F(DbObjectTest, PersistentReactorsHearEventsButNotFromThemselves) {
  FakeDatabase db;
  auto listener = newObject<KxTestObject>();
  const OdDbObjectId listenerId = db.add(listener.get());
  auto object = newObject<KxTestObject>();
  const OdDbObjectId id = db.add(object.get());
  EXPECT_TRUE(object->attachPersistentReactorId(listenerId));
  EXPECT_TRUE(object->attachPersistentReactorId(id));  // its own id
  // Both lists are emptied so that they hold nothing but the events of the close that follows.
  object->heard.clear();
  listener->heard.clear();
  object.release();
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"modified", "closed"}));
  OdDbObjectPtr reopened = id.openObject(OdDb::kForRead);
  // The object is attached to itself and yet has heard nothing, while the other listener got both
  // events of the same close.
  EXPECT_TRUE(static_cast<KxTestObject*>(reopened.get())->heard.empty());
}

TEST_F(DbObjectTest, AttachingTwiceKeepsOneEntryAndOneUndoRecord) {
  FakeDatabase db;
  db.undo = OdDbMemoryUndoFiler::createObject();
  auto object = newObject<KxTestObject>();
  db.add(object.get());
  const OdDbObjectId other = db.add(newObject<KxTestObject>().get());
  // Positions in the undo log count items, not bytes, so the difference taken below is the length
  // of one record; a second record for the repeated attach would make it 6.
  const std::size_t before = db.undo->log().size();
  object->attachPersistentReactorId(other);
  object->attachPersistentReactorId(other);
  EXPECT_EQ(object->persistentReactorIds().length(), 1u);
  EXPECT_EQ(db.undo->log().size() - before, 3u);  // class tag, opcode 13, id

  // Cleared first, so that a failed detach which marked the object as modified would show.
  object->impl()->setModified(false);
  EXPECT_FALSE(object->detachPersistentReactorId(db.add(newObject<KxTestObject>().get())));
  EXPECT_FALSE(object->isModified());
  EXPECT_TRUE(object->detachPersistentReactorId(other));
  EXPECT_TRUE(object->persistentReactorIds().isEmpty());
}

TEST_F(DbObjectTest, AssigningTheOwnerDoesNotMarkTheGraphics) {
  FakeDatabase db;
  auto object = newObject<KxTestObject>();
  db.add(object.get());
  const OdDbObjectId owner = db.add(newObject<KxTestObject>().get());
  object->assignOwner(owner);
  EXPECT_FALSE(object->isGraphicsModified());
  EXPECT_EQ(object->owningObjectId(), owner);
  auto loose = newObject<KxTestObject>();
  // An object outside a database cannot take an owner, and the call throws instead of storing the
  // id.
  EXPECT_THROW(loose->assignOwner(owner), OdError);
}

TEST_F(DbObjectTest, DatabaseReactorAddedTwiceHearsTwice) {
  Log log;
  FakeDatabase db;
  OdStaticRxObject<DbRecorder> dbReactor;
  dbReactor.log = &log;
  db.reactors.append(&dbReactor);
  db.reactors.append(&dbReactor);
  auto object = newObject<KxTestObject>();
  db.add(object.get());
  // With the new flag cleared, the close sends the database a single event, "db:modified", which
  // makes the calls per reactor entry easy to count.
  object->impl()->setFlags(kNewObject, false);
  object.release();
  EXPECT_EQ(log, (Log{"db:modified", "db:modified"}));
  log.clear();
  // Takes out one of the two equal entries; the other remains and hears the next close once.
  db.reactors.remove(&dbReactor);
  auto second = newObject<KxTestObject>();
  db.add(second.get());
  second->impl()->setFlags(kNewObject, false);
  second.release();
  EXPECT_EQ(log, (Log{"db:modified"}));
}

TEST_F(DbObjectTest, GoodbyeComesBeforeDeletionEvenWhenTheReactorLeaves) {
  struct Leaver : OdDbObjectReactor {
    bool* saidGoodbye;
    long refsAtGoodbye = 0;
    void goodbye(const OdDbObject* object) override {
      *saidGoodbye = true;
      refsAtGoodbye = object->numRefs();
      // Leaving the list from inside the callback must neither upset the pass nor stop the
      // deletion that follows.
      const_cast<OdDbObject*>(object)->removeTransientReactor(this);
    }
  };
  struct Watched : KxTestObject {
    bool* deleted;
    ~Watched() override { *deleted = true; }
  };
  bool saidGoodbye = false, deleted = false;
  auto leaver = OdRxObjectImpl<Leaver>::createObject();
  leaver->saidGoodbye = &saidGoodbye;
  {
    // Attaching takes over the reference the object is born with, so the end of the block drops
    // the last one and starts the deletion.
    OdSmartPtr<OdDbObject> object(new Watched(), kOdRxObjAttach);
    // The destructor writes through this pointer, so it must be set before the object can go.
    static_cast<Watched*>(object.get())->deleted = &deleted;
    object->addTransientReactor(leaver.get());
  }
  EXPECT_TRUE(saidGoodbye);
  // The count reads 2 during goodbye although the test held one reference: the object is held
  // while its reactors are called.
  EXPECT_EQ(leaver->refsAtGoodbye, 2);
  EXPECT_TRUE(deleted);
  // One reference, the test's own, shows that neither the list nor the pass has kept the reactor.
  EXPECT_EQ(leaver->numRefs(), 1);
}

// The node is a local variable that the object must not delete; the dying object just tells it,
// through `setDrawableNull`, that its drawable is gone.
TEST_F(DbObjectTest, DestroyedObjectLeavesItsGraphicsNodeAlive) {
  struct Node : OdGsCache {
    bool forgot = false;
    void setDrawableNull() override { forgot = true; }
  } node;
  {
    auto object = newObject<KxTestObject>();
    object->attachGsNode(&node);
  }
  EXPECT_TRUE(node.forgot);
}

TEST_F(DbObjectTest, ExtensionDictionaryWithoutOneIsAlreadyGone) {
  FakeDatabase db;
  auto object = newObject<KxTestObject>();
  EXPECT_TRUE(object->eraseEmptyExtensionDictionary());
  db.add(object.get());
  // Nothing to erase counts as success, with or without a database, and the null id afterwards
  // shows that the call has not created a dictionary.
  EXPECT_TRUE(object->eraseEmptyExtensionDictionary());
  EXPECT_TRUE(object->xdictionaryId().isNull());
}
