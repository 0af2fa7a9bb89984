/*
 * Carries a database object from open to close: it counts the users, checks and records changes,
 * tells listeners, erases, and keeps the extension dictionary. A change first passes
 * assertWriteAndRecordUndo, which raises the modified flag and feeds the undo recorder. When the
 * last user lets go, downgradeToRead runs the close hook, the closing events and the undo record
 * of the state after the change, in that order. These steps share the flags, the reference count
 * and the two undo marks in OdDbObjectImpl. An object without a stub is outside a database and
 * gets no undo records or change events, only the goodbye.
 */
#include "db/core/object/OdDbObject.h"

#include "db/core/OdDbContainers.h"
#include "db/core/database/OdDbDatabaseLink.h"
#include "db/core/database/OdDbMutexPool.h"
#include "db/core/object/OdDbNotify.h"
#include "db/core/object/OdDbObjectsOnDemand.h"
#include "db/core/xdata/OdDbXData.h"
#include "db/core/xdata/OdDbXrecord.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/kernel/OdError.h"

using namespace OdDbStatus;

// Objects are drawables: the class hangs below "AcGiDrawable", which is registered on the way when
// it is missing (and removed again with the object class in that case).
ODRX_DEFINE_RTTI_MEMBERS(OdDbObject, OdGiDrawable)
OdRxObjectPtr OdDbObject::pseudoConstructor() { return OdRxObjectPtr(); }
namespace {
bool g_objectRegisteredGiClasses = false;
}
void OdDbObject::rxInitClass() {
  const bool registeredGi = odgiEnsureDrawableClasses();
  OdRxMembers::initClass(g_pDesc, u"AcDbObject", OdKeyHash::literalLength(u"AcDbObject"),
                         OdKeyHash::literalCaseless(u"AcDbObject"), OdGiDrawable::desc(), nullptr,
                         19, 0, 0, u"", 0, u"", 0, 0, 0);
  // Once true, the flag survives a repeated call: the second one finds the drawable classes
  // present and gets false, which must not erase the memory that this class brought them in.
  g_objectRegisteredGiClasses = g_objectRegisteredGiClasses || registeredGi;
}
void OdDbObject::rxUninitClass() {
  OdRxMembers::uninitClass(g_pDesc);
  if (g_objectRegisteredGiClasses) {
    g_objectRegisteredGiClasses = false;
    odgiUnregisterDrawableClasses();
  }
}

namespace {
// Undo opcodes of the object part (the class tag of OdDbObject comes first). Each names the
// change that was made; replaying it undoes that change.
enum UndoOpcode : OdInt16 {
  kUndoWasErased = 0, kUndoWasUnerased = 1, kUndoWasReappended = 2, kUndoWasUnappended = 3,
  kUndoMarks = 9, kUndoAttachReactor = 13, kUndoDetachReactor = 14
};

// Every record of this part starts with the class and then the opcode, and the caller writes what
// belongs to the opcode after it: two marks, a position or a reactor id. A reader has to take them
// in the same order.
void writeUndoHeader(OdDbUndoFiler* filer, OdInt16 opcode) {
  filer->wrClass(OdDbObject::desc());
  filer->wrInt16(opcode);
}

OdString className(const OdDbObject* object) {
  OdRxClass* cls = object ? object->isA() : nullptr;
  return cls ? cls->name() : OdString();
}
}  // namespace

// ---- construction and reference counting -----------------------------------------------------

OdDbObject::OdDbObject() : m_pImpl(new OdDbObjectImpl()) {}
// Takes ownership of `impl`, which the destructor deletes. The reference count lives in it too, so
// it must not be shared between objects.
OdDbObject::OdDbObject(OdDbObjectImpl* impl) : m_pImpl(impl) {}
OdDbObject::~OdDbObject() { delete m_pImpl; }

void OdDbObject::addRef() { m_pImpl->m_nRefCounter.fetch_add(1); }
long OdDbObject::numRefs() const { return m_pImpl->m_nRefCounter.load(); }

void OdDbObject::dropReference() {
  OdDbStub* stub = m_pImpl->m_pStub;
  OdDbDatabaseLink* link = stub ? stub->link() : nullptr;
  const int mode = link ? link->multiThreadMode() : 0;
  if (mode == 1) {
    // The object's lock serialises this release against opens of it on other threads.
    OdDbMutexPoolLock hold(odDbNeedsObjectLock(stub) ? link->objectLocks() : nullptr, stub);
    releaseReference();
    return;
  }
  // From 2 upwards this only lowers the count; the close hook, the events and the return to the
  // file belong to releaseReference and are not run. A count of 1 still goes there, because the
  // object has to be deleted.
  if (mode == 2 && link->allowsPlainRelease() && m_pImpl->m_nRefCounter.load() >= 2) {
    m_pImpl->m_nRefCounter.fetch_sub(1);
    return;
  }
  releaseReference();
}

void OdDbObject::releaseReference() {
  OdDbObjectImpl* impl = m_pImpl;
  const OdInt32 count = impl->m_nRefCounter.load();
  // With a stub, a count of 2 is the stub's reference and that of the user letting go. Without a
  // stub both are users' references, so the count simply drops from 2 to 1 at the end of the
  // function.
  if (count == 2 && impl->m_pStub) {
    // The last user lets go: close the object in place; the stub keeps it.
    if (impl->isSet(kOpen)) downgradeToRead();
    // flushCloseNotifications clears this flag as well, but it returns early for an object that
    // was not modified, so a new object closed unchanged depends on this line.
    impl->setFlags(kNewObject, false);
    // The close hook and listeners have run since the count was first read, and they may have
    // taken a reference or cost the object its stub. The mode goes to -1 only if the count shows
    // no further user: 2 with the stub, 1 without. At 3 someone still has the object open.
    const OdInt32 now = impl->m_nRefCounter.load();
    if ((impl->m_pStub && now == 2) || (!impl->m_pStub && now == 1)) impl->applyOpenMode(-1);
    impl->m_nRefCounter.fetch_sub(1);
    // An object read on demand and let go unchanged goes back to its file.
    if (impl->m_pStub && impl->m_pStub->hasFlag(kOdDbStubReadOnDemand))
      odDbReturnToFileIfUnchanged(this);
    return;
  }
  if (count == 1) {
    const bool placeholder = impl->m_pStub && impl->m_pStub->hasFlag(OdDbStubFlags::kPlaceholder);
    if (!placeholder) {
      impl->applyOpenMode(0);
      // The raised count covers the goodbye calls: a listener that takes and drops a pointer moves
      // it from 2 to 3 and back, which is the plain decrement, and neither closing branch is
      // entered again from inside this one. A pointer kept beyond the call does not save the
      // object, since the count is then stored as 1 and the object deleted.
      impl->m_nRefCounter.store(2);
      try {
        sendGoodbye();
      } catch (...) {
        // A listener that throws stops the deletion: the count is back at 1 and the object still
        // exists for the caller.
        impl->m_nRefCounter.store(1);
        throw;
      }
      impl->m_nRefCounter.store(1);
    }
    impl->applyOpenMode(-1);
    delete this;
    return;
  }
  impl->m_nRefCounter.fetch_sub(1);
}

// Tells the transient reactors alone; persistent reactors get no goodbye. The list is copied
// because a reactor may detach itself or another during the call, and the check against the live
// list skips those already gone.
void OdDbObject::sendGoodbye() {
  OdDbObjectImpl* impl = m_pImpl;
  impl->setFlags(kNotifying, true);
  struct Clear {
    OdDbObjectImpl* impl;
    ~Clear() { impl->setFlags(kNotifying, false); }
  } clear{impl};
  const OdArray<OdDbObjectReactorPtr> snapshot = impl->rare().m_transientReactors;
  for (const OdDbObjectReactorPtr& reactor : snapshot) {
    if (impl->rare().m_transientReactors.contains(reactor)) reactor->goodbye(this);
  }
}

// ---- identity -----------------------------------------------------------------------------

void OdDbObject::failNotOpenForRead() { throw OdError(eNotOpenForRead); }

OdDbDatabase* OdDbObject::hostDatabase() const {
  assertReadEnabled();
  return m_pImpl->database();
}

OdDbObjectId OdDbObject::owningObjectId() const {
  assertReadEnabled();
  return m_pImpl->m_pStub ? m_pImpl->m_pStub->owner() : OdDbObjectId();
}

OdUInt64 OdDbObject::handleRef() const {
  assertReadEnabled();
  return m_pImpl->objectId().handleRef();
}

// An erased dictionary is reported as null, like a missing one. Code that wants to bring it back
// has to read the field itself, as createExtensionDictionary does.
OdDbObjectId OdDbObject::xdictionaryId() const {
  assertReadEnabled();
  if (!m_pImpl->m_pStub || m_pImpl->rare().m_xDictionaryId.isNullOrErased()) return OdDbObjectId();
  return m_pImpl->rare().m_xDictionaryId;
}

bool OdDbObject::isMarkedErased() const {
  assertReadEnabled();
  return m_pImpl->isErasedById();
}

// Compares with the state last reported, not with the last call: erasing and restoring within one
// open gives false. flushCloseNotifications brings kErasedAtOpen up to date when it sends the
// erase event.
bool OdDbObject::eraseStatusToggled() const {
  assertReadEnabled();
  return m_pImpl->isErasedById() != m_pImpl->isSet(kErasedAtOpen);
}

OdDbObjectIdArray OdDbObject::persistentReactorIds() const {
  assertReadEnabled();
  return m_pImpl->rare().m_persistentReactors;
}

bool OdDbObject::hasPersistentReactor(const OdDbObjectId& id) const {
  assertReadEnabled();
  return m_pImpl->rare().m_persistentReactors.contains(id);
}

OdArray<OdDbObjectReactorPtr> OdDbObject::transientReactors() const {
  assertReadEnabled();
  return m_pImpl->rare().m_transientReactors;
}

// These getters read the flags without the open check of the getters above, so they also answer
// for a closed object.
bool OdDbObject::isOpenForWriteFlag() const { return m_pImpl->isSet(kOpenForWrite); }
bool OdDbObject::isModified() const { return m_pImpl->isSet(kModified | kGraphicsModified); }
bool OdDbObject::isNewObject() const { return m_pImpl->isSet(kNewObject); }
bool OdDbObject::isGraphicsModified() const { return m_pImpl->isSet(kGraphicsModified); }
bool OdDbObject::isXDataModified() const { return m_pImpl->isSet(kXDataModified); }
bool OdDbObject::isUndoing() const { return m_pImpl->isSet(kOpenForUndo); }
bool OdDbObject::isNotifying() const { return m_pImpl->isSet(kNotifying); }
bool OdDbObject::statusBit1() const { return m_pImpl->isSet(kBit1); }
bool OdDbObject::statusBit2() const { return m_pImpl->isSet(kBit2); }
int OdDbObject::currentOpenMode() const { return m_pImpl->currentOpenMode(); }

// The bit tested belongs to the listener that was opened for notify. isNotifying reads a different
// one, kNotifying, which is set on the object sending the events.
void OdDbObject::assertIsNotifying() const {
  if (!m_pImpl->isSet(kOpenForNotify)) throw OdError(eInvalidOpenState);
}

// ---- the write check ------------------------------------------------------------------------

void OdDbObject::assertWriteAndRecordUndo(OdDbObject* object, bool autoUndo, bool modified) {
  if (!object) odErrorWithObjectId(eNotOpenForWrite, OdDbObjectId());
  OdDbObjectImpl* impl = object->m_pImpl;
  if (!impl->isSet(kOpenForWrite)) odErrorWithObjectId(eNotOpenForWrite, impl->objectId(), className(object));
  // Outside a database there is nobody to tell and no step to record, so being open for write is
  // all that is asked.
  if (!impl->m_pStub) return;

  bool firstChangeOfOpen = false;
  if (modified) {
    const bool wasModified = impl->isSet(kModified);
    firstChangeOfOpen = !wasModified;
    // Raised before the events go out, so a listener that leads back into this check finds the
    // object modified already and the opening events are not sent twice. The flag is cleared at
    // close, which makes them once per open.
    impl->setModified(true);
    if (!wasModified) {
      OdDbNotify::objectEvent(
          object, [object](OdDbObjectReactor* r) { r->openedForModify(object); },
          [object](OdDbObject* r) { r->openedForModify(object); });
      OdDbNotify::databaseEvent(object, [object](OdDbDatabaseReactor* r, const OdDbDatabase* db) {
        r->objectOpenedForModify(db, object);
      });
    }
  }

  OdDbDatabaseLink* link = impl->link();
  if (!link) return;
  const OdInt32 step = link->currentUndoStep();
  OdDbUndoFiler* undo = link->undoFiler();
  // Runs at the first change within a step. With step 3 and a partial mark of 1, the object enters
  // the transaction, the old marks are written so that undo can put them back, and the mark
  // becomes 3; a second change in step 3 skips this. The marks must be written before they are
  // overwritten.
  if (modified && step != 0 && step > impl->m_partialUndoMark) {
    impl->setFlags(kUndoRecorded, true);
    link->enterTransaction(object);
    if (undo) {
      writeUndoHeader(undo, kUndoMarks);
      undo->wrInt32(impl->m_partialUndoMark);
      undo->wrInt32(impl->m_fullUndoMark);
    }
    impl->m_partialUndoMark = step;
  }
  const bool recording = undo && !link->isUndoBlocked() && impl->m_undoSuppression.load() == 0;
  // Outside transactions the marks stay at 0: the recorder takes the object at its first change
  // of each open (and a new one at once) and keeps the first state of each step.
  const bool outsideFirstChange = step == 0 && (firstChangeOfOpen || impl->isSet(kNewObject));
  // In step 3 with a full mark of 1 the state is written and the mark becomes 3, so later changes
  // of that step add nothing unless the database wants full records. At step 0 the comparison 0 <
  // 0 fails, which leaves the decision to outsideFirstChange. A call with `modified` false stores
  // no state and only marks the database.
  if (recording &&
      (link->wantsFullUndoRecord() || impl->m_fullUndoMark < step || outsideFirstChange)) {
    if (!modified) {
      link->markDatabaseModified();
    } else {
      undo->writeObjectState(object, autoUndo);
      impl->m_fullUndoMark = step;
    }
  }
}

// Foresees whether assertWriteAndRecordUndo would have no effect, so its conditions must follow
// that function's. With step 5 and a partial mark of 5 the answer is true; with a mark of 4 it is
// false, because the object would still enter the transaction. Any undo recorder gives false
// without a closer look.
bool OdDbObjectImpl::writeCheckWouldChangeNothing() const {
  if (!isSet(kOpenForWrite) || !isSet(kModified) || !m_pStub) return false;
  const OdDbDatabaseLink* link = this->link();
  if (!link) return true;
  if (link->undoFiler()) return false;
  const OdInt32 step = link->currentUndoStep();
  return step == 0 || step <= m_partialUndoMark;
}

// Suppression nests: recording resumes when each call with true has been matched by one with
// false.
void OdDbObject::suppressUndoRecording(bool suppress) {
  if (suppress) {
    m_pImpl->m_undoSuppression.fetch_add(1);
  } else {
    OdInt32 current = m_pImpl->m_undoSuppression.load();
    // A failed exchange reloads `current`, so the test against 0 is repeated with the fresh value.
    // A surplus release, or two at once, cannot take the counter below 0.
    while (current > 0 && !m_pImpl->m_undoSuppression.compare_exchange_weak(current, current - 1)) {
    }
  }
}

// Null means that nothing is to be recorded, either because the database has no recorder or
// because recording is suppressed for this object. A caller who must tell the two apart has to ask
// the link, as setErasedState does.
OdDbUndoFiler* OdDbObject::undoRecorderForWrite() {
  if (!m_pImpl->isSet(kOpen)) throw OdError(eNotOpenForRead);
  if (!m_pImpl->isSet(kOpenForWrite)) throw OdError(eNotOpenForWrite);
  OdDbDatabaseLink* link = m_pImpl->link();
  if (!link || m_pImpl->m_undoSuppression.load() != 0) return nullptr;
  return link->undoFiler();
}

// ---- open-state changes -----------------------------------------------------------------------

void OdDbObject::upgradeToWrite() {
  assertReadEnabled();
  if (m_pImpl->isSet(kOpenForWrite)) return;
  // Opening the same id again changes the flags of this record; the result is not reported.
  OdDbObjectPtr again;
  // The last argument admits an erased object, which must be writable to be restored. When `again`
  // goes out of scope the caller's own reference remains, so the object is not closed by it.
  m_pImpl->objectId().tryOpenReferenced(again, OdDb::kForWrite, true);
}

// An applicable overrule is called in place of the virtual hook, not in addition to it.
void OdDbObject::runCloseHook() {
  OdRxOverrule* overrule = odFindApplicableOverrule(this, OdRxOverrule::kObject);
  if (auto* objectOverrule = dynamic_cast<OdDbObjectOverrule*>(overrule)) objectOverrule->close(this);
  else closeHook();
}

// The order matters. The hook runs while the object is still open for write and its flags still
// tell what changed; the events then consume those flags; the write flag falls last, before the
// final state is recorded. An object open for read gets the hook only.
void OdDbObject::downgradeToRead() {
  assertReadEnabled();
  OdDbStub* stub = m_pImpl->m_pStub;
  if (!stub) return;
  if (stub->hasFlag(OdDbStubFlags::kDatabaseStub)) return;  // the database object itself
  runCloseHook();
  if (m_pImpl->isSet(kOpenForWrite)) {
    flushCloseNotifications();
    m_pImpl->setFlags(kOpenForWrite, false);
    // The undo record gets the object's state after the change as well.
    if (OdDbDatabaseLink* link = m_pImpl->link()) {
      if (OdDbUndoFiler* undo = link->undoFiler(); undo && !link->isUndoBlocked())
        undo->writeObjectState(this, false);
    }
  }
}

void OdDbObject::closeHook() {
  OdDbCloseWork* work = m_pImpl->pendingCloseWork();
  if (!work) return;
  assertReadEnabled();
  // Depends on flags that flushCloseNotifications resets, so the hook has to come before it. An
  // object that is neither new nor graphically changed leaves its pending work undone here.
  if (m_pImpl->isSet(kGraphicsModified | kNewObject)) work->run(this);
}

void OdDbObject::flushCloseNotifications() {
  assertReadEnabled();
  OdDbObjectImpl* impl = m_pImpl;
  if (!impl->m_pStub || !impl->isSet(kModified | kGraphicsModified)) return;
  OdDbStub* stub = impl->m_pStub;
  const bool erasedNow = stub->hasFlag(OdDbStubFlags::kErasedMask);
  const int savedMode = impl->currentOpenMode();
  // Listeners meet the object in mode 0, whatever mode it was opened in; savedMode returns after
  // the last event.
  impl->applyOpenMode(0);
  OdDbObject* self = this;

  if (impl->isSet(kNewObject)) {
    OdDbNotify::objectEvent(self, [self](OdDbObjectReactor* r) { r->openedForModify(self); },
                            [self](OdDbObject* r) { r->openedForModify(self); });
    // The append is announced to the database's reactors only, and after the opening event, so
    // they see a new object in the same order as a changed one.
    OdDbNotify::databaseEvent(self, [self](OdDbDatabaseReactor* r, const OdDbDatabase* db) {
      r->objectOpenedForModify(db, self);
      r->objectAppended(db, self);
    });
  }
  if (impl->isSet(kGraphicsModified)) {
    OdDbNotify::objectEvent(self, [self](OdDbObjectReactor* r) { r->modifiedGraphics(self); },
                            [self](OdDbObject* r) { r->modifiedGraphics(self); });
  }
  if (impl->isSet(kOpenForUndo)) {
    OdDbNotify::objectEvent(self, [self](OdDbObjectReactor* r) { r->modifyUndone(self); },
                            [self](OdDbObject* r) { r->modifyUndone(self); });
    // An undone append leaves the object erased and is told as unappended; a redone one leaves it
    // present and is told as reappended. The flag is then cleared so that a later close does not
    // repeat it.
    if (impl->isSet(kAppendState)) {
      if (erasedNow) {
        OdDbNotify::objectEvent(self, [self](OdDbObjectReactor* r) { r->unappended(self); },
                                [self](OdDbObject* r) { r->unappended(self); });
        OdDbNotify::databaseEvent(
            self, [self](OdDbDatabaseReactor* r, const OdDbDatabase* db) { r->objectUnAppended(db, self); });
      } else {
        OdDbNotify::objectEvent(self, [self](OdDbObjectReactor* r) { r->reappended(self); },
                                [self](OdDbObject* r) { r->reappended(self); });
        OdDbNotify::databaseEvent(
            self, [self](OdDbDatabaseReactor* r, const OdDbDatabase* db) { r->objectReAppended(db, self); });
      }
      impl->setFlags(kAppendState, false);
    }
  }
  const bool eraseChanged = erasedNow != impl->isSet(kErasedAtOpen);
  if (eraseChanged) {
    // The flag is brought up to date before the events, so from here on only the local
    // eraseChanged knows of the change. The choice of the database event below relies on it.
    impl->setFlags(kErasedAtOpen, erasedNow);
    OdDbNotify::objectEvent(self, [self, erasedNow](OdDbObjectReactor* r) { r->erased(self, erasedNow); },
                            [self, erasedNow](OdDbObject* r) { r->erased(self, erasedNow); });
  }
  if (impl->isSet(kXDataModified)) {
    OdDbNotify::objectEvent(self, [self](OdDbObjectReactor* r) { r->modifiedXData(self); },
                            [self](OdDbObject* r) { r->modifiedXData(self); });
  }
  if (impl->isSet(kModified)) {
    OdDbNotify::objectEvent(self, [self](OdDbObjectReactor* r) { r->modified(self); },
                            [self](OdDbObject* r) { r->modified(self); });
    stub->setFlags(OdDbStubFlags::kModified, true);
  }
  // Database reactors hear one of the two, never both. An object erased in this open, even if its
  // data changed as well, reaches them as objectErased with true and not as objectModified.
  if (eraseChanged) {
    OdDbNotify::databaseEvent(self, [self, erasedNow](OdDbDatabaseReactor* r, const OdDbDatabase* db) {
      r->objectErased(db, self, erasedNow);
    });
  } else if (impl->isSet(kModified | kGraphicsModified)) {
    OdDbNotify::databaseEvent(
        self, [self](OdDbDatabaseReactor* r, const OdDbDatabase* db) { r->objectModified(db, self); });
  }
  // The owner is told of a changed child except during undo. An owner that cannot be opened for
  // write is passed over and does not stop the close.
  if (!impl->isSet(kOpenForUndo)) {
    OdDbObjectPtr owner;
    if (stub->owner().tryOpenReferenced(owner, OdDb::kForWrite) == eOk && owner) owner->subObjectModified(self);
  }
  // The closing event comes last and carries an id, not the object, so a listener that needs the
  // object has to open it through that id.
  const OdDbObjectId id = impl->objectId();
  OdDbNotify::objectEvent(self, [&id](OdDbObjectReactor* r) { r->objectClosed(id); },
                          [&id](OdDbObject* r) { r->objectClosed(id); });

  // The flags decide which events are sent, so they are reset only after the last one. Clearing
  // them earlier would drop events and lose the news for the owner.
  impl->applyOpenMode(savedMode);
  impl->setFlags(kNewObject, false);
  impl->setModified(false);
  impl->setFlags(kOpenForUndo, false);
  stub->setFlags(OdDbStubFlags::kLoadedUnchanged, false);
}

OdResult OdDbObject::setErasedState(bool erasing) {
  OdDbObjectImpl* impl = m_pImpl;
  if (!impl->m_pStub) return eNoDatabase;
  assertReadEnabled();
  OdDbStub* stub = impl->m_pStub;
  // Asking for the state the object already has succeeds before the overrule or the hook is
  // consulted and leaves no trace in undo.
  if (stub->hasFlag(OdDbStubFlags::kErasedMask) == erasing) return eOk;

  OdResult refusal;
  OdRxOverrule* overrule = odFindApplicableOverrule(this, OdRxOverrule::kObject);
  if (auto* objectOverrule = dynamic_cast<OdDbObjectOverrule*>(overrule)) refusal = objectOverrule->erase(this, erasing);
  else refusal = eraseHook(erasing);
  if (refusal != eOk) return refusal;

  // Comes after the refusal, so a refused erase neither marks the object modified nor records
  // anything, and before the stub's flag changes, so a state recorded here is the one from before
  // the erase.
  assertWriteAndRecordUndo(this, false, true);
  OdDbUndoFiler* undo = undoRecorderForWrite();
  stub->setFlags(OdDbStubFlags::kErased, erasing);
  OdDbDatabaseLink* link = impl->link();
  if (!erasing && link) link->objectUnerased(impl->objectId());

  if (undo) {
    if (impl->isSet(kAppendState)) {
      writeUndoHeader(undo, erasing ? kUndoWasUnappended : kUndoWasReappended);
    } else {
      // The position in an owner's entity list arrives with the entity containers; until then
      // every erase record carries -1 (no position).
      writeUndoHeader(undo, erasing ? kUndoWasErased : kUndoWasUnerased);
      undo->wrInt32(-1);
    }
    return eOk;
  }

  // `undo` can also be null because recording is suppressed on this object. The database is
  // therefore asked itself: while it has a recorder, the object stays in it as erased.
  const bool dbHasUndo = link && link->undoFiler();
  if (erasing && !dbHasUndo && !impl->isSet(kUndoRecorded) && impl->permitsImmediateDrop()) {
    // Nothing can bring the object back: drop it from the database now. It lives on as a
    // free-standing object for as long as someone holds it.
    OdDbObjectPtr keepAlive(this);
    // The closing events need the stub and the link, so they are sent before the object is cut
    // off. keepAlive holds the object through the steps that follow.
    downgradeToRead();
    // Marks belong to the steps of this database. A partial mark of 7 carried into another one
    // would make steps 1 to 7 there look recorded already.
    impl->m_fullUndoMark = 0;
    impl->m_partialUndoMark = 0;
    impl->m_undoSuppression.store(0);
    impl->m_flags = (impl->m_flags & ~kDropClear) | kConstruction;
    if (OdDbObjectRareFields* rare = impl->rareIfAny()) rare->m_xDictionaryId.setNull();
    // The object forgets its stub before the stub is dropped. A release that then finds a count of
    // 2 lowers it plainly, where with a stub it would close the object a second time.
    impl->setStub(nullptr);
    impl->setDatabase(nullptr);
    stub->dropPermanently();
    stub->setFlags(OdDbStubFlags::kLoadedUnchanged, false);
  }
  return eOk;
}

// ---- owner, hooks ------------------------------------------------------------------------------

void OdDbObject::assignOwner(const OdDbObjectId& ownerId) {
  // The write check may raise the graphics flag, but a new owner does not change what is drawn.
  // The flag is put back afterwards, so the close sends no graphics event on this account; the
  // reactor methods below do the same.
  const bool graphics = m_pImpl->isSet(kGraphicsModified);
  assertWriteAndRecordUndo(this, true, true);
  if (!m_pImpl->m_pStub) throw OdError(eNotInDatabase);
  m_pImpl->m_pStub->setOwner(ownerId);
  m_pImpl->setFlags(kGraphicsModified, graphics);
}

OdResult OdDbObject::openHook(OdDb::OpenMode) { return eOk; }
OdResult OdDbObject::eraseHook(bool) { return eOk; }
void OdDbObject::handOverHook(OdDbObject*) {}
void OdDbObject::swapHook(const OdDbObjectId&, bool, bool) {}
void OdDbObject::subObjectModified(const OdDbObject* subObject) { m_pImpl->subObjectModified(this, subObject); }
OdResult OdDbObject::geometricExtents(OdGeExtents3d&) const { return eInvalidExtents; }

bool OdDbObject::extentsWhileClosed(OdGeExtents3d&) const { return false; }

bool OdDbObject::lineWhileClosed(OdGePoint3d*, OdGeVector3d&) const { return false; }

// The box grows only on success. On false it is exactly as it came in, so a caller can collect
// many objects in one box and deal separately with those that gave no answer.
bool OdDbObject::addExtentsWhileClosed(OdGeExtents3d& box) const {
  OdGeExtents3d own;
  if (!extentsWhileClosed(own)) return false;
  box.addExt(own);
  return true;
}

// By default all of the object counts as visible; a class with hidden parts has to override this.
bool OdDbObject::addVisibleExtentsWhileClosed(OdGeExtents3d& box) const {
  return addExtentsWhileClosed(box);
}

// The empty bodies let any object serve as a persistent reactor: once opened for notify it
// receives these calls, and a class overrides those it wants to act on.
void OdDbObject::copied(const OdDbObject*, const OdDbObject*) {}
void OdDbObject::erased(const OdDbObject*, bool) {}
void OdDbObject::goodbye(const OdDbObject*) {}
void OdDbObject::openedForModify(const OdDbObject*) {}
void OdDbObject::modified(const OdDbObject*) {}
void OdDbObject::subObjModified(const OdDbObject*, const OdDbObject*) {}
void OdDbObject::modifyUndone(const OdDbObject*) {}
void OdDbObject::modifiedXData(const OdDbObject*) {}
void OdDbObject::unappended(const OdDbObject*) {}
void OdDbObject::reappended(const OdDbObject*) {}
void OdDbObject::objectClosed(const OdDbObjectId&) {}
void OdDbObject::modifiedGraphics(const OdDbObject*) {}

bool OdDbObject::hasPersistentId() const { return persistentId() != nullptr; }
OdDbStub* OdDbObject::persistentId() const {
  assertReadEnabled();
  return m_pImpl->m_pStub;
}
// Being open for read is enough, and the node is set without the write check: it makes no undo
// record and does not count as a change.
void OdDbObject::attachGsNode(OdGsCache* node) {
  assertReadEnabled();
  m_pImpl->m_pGsNode = node;
}
OdGsCache* OdDbObject::attachedGsNode() const {
  assertReadEnabled();
  return m_pImpl->m_pGsNode;
}

// ---- reactors ----------------------------------------------------------------------------------

void OdDbObject::addTransientReactor(OdDbObjectReactor* reactor) {
  assertReadEnabled();
  if (!reactor) return;
  const OdDbObjectReactorPtr held(reactor);
  // A reactor is kept once, so adding it twice still brings one call per event and one removal is
  // enough.
  if (!m_pImpl->rareForWrite().m_transientReactors.contains(held)) m_pImpl->rareForWrite().m_transientReactors.append(held);
}

void OdDbObject::removeTransientReactor(OdDbObjectReactor* reactor) {
  assertReadEnabled();
  m_pImpl->rareForWrite().m_transientReactors.remove(OdDbObjectReactorPtr(reactor));
}

bool OdDbObject::attachPersistentReactorId(const OdDbObjectId& id) {
  assertReadEnabled();
  // An id already in the list is success without the write check, so this case works on an object
  // open for read only and leaves no undo record.
  if (m_pImpl->rare().m_persistentReactors.contains(id)) return true;
  const bool graphics = m_pImpl->isSet(kGraphicsModified);
  assertWriteAndRecordUndo(this, false, true);
  m_pImpl->rareForWrite().m_persistentReactors.append(id);
  m_pImpl->setFlags(kGraphicsModified, graphics);
  OdDbDatabaseLink* link = m_pImpl->link();
  if (link && m_pImpl->m_undoSuppression.load() == 0) {
    // The id alone is enough to undo the attachment, by removing it again. It is recorded in
    // addition to any state the write check stored.
    if (OdDbUndoFiler* undo = link->undoFiler()) {
      writeUndoHeader(undo, kUndoAttachReactor);
      undo->wrSoftPointerId(id);
    }
  }
  return true;
}

bool OdDbObject::detachPersistentReactorId(const OdDbObjectId& id) {
  assertReadEnabled();
  // False means that there was nothing to remove; as with attaching, an object open for read is
  // enough for that answer.
  if (!m_pImpl->rare().m_persistentReactors.contains(id)) return false;
  const bool graphics = m_pImpl->isSet(kGraphicsModified);
  assertWriteAndRecordUndo(this, false, true);
  m_pImpl->rareForWrite().m_persistentReactors.remove(id);
  m_pImpl->setFlags(kGraphicsModified, graphics);
  OdDbDatabaseLink* link = m_pImpl->link();
  if (link && m_pImpl->m_undoSuppression.load() == 0) {
    if (OdDbUndoFiler* undo = link->undoFiler()) {
      writeUndoHeader(undo, kUndoDetachReactor);
      undo->wrSoftPointerId(id);
    }
  }
  return true;
}

// ---- extension dictionary ------------------------------------------------------------------------

void OdDbObject::createExtensionDictionary() {
  assertReadEnabled();
  m_pImpl->createExtensionDictionary(this);
}

void OdDbObjectImpl::createExtensionDictionary(OdDbObject* object) {
  if (!m_pStub) return;
  // An erased dictionary is revived rather than replaced, so the object keeps the same dictionary
  // id. Opening it needs the last argument, which admits erased objects.
  if (!rare().m_xDictionaryId.isNull() && rare().m_xDictionaryId.isErased()) {
    OdDbObjectPtr dictionary;
    if (rare().m_xDictionaryId.tryOpenReferenced(dictionary, OdDb::kForWrite, true) == eOk && dictionary) {
      dictionary->setErasedState(false);
      return;
    }
    // The erased dictionary is gone for good (nothing kept it for undo): make a new one rather
    // than leave the object with an id it can never use.
    storeXDictionaryId(OdDbObjectId());
  }
  if (!rare().m_xDictionaryId.isNull()) return;
  // While suppressed, the write check below still marks the object modified and sends its events,
  // but stores no full state. Restore lifts the suppression on every way out, including the throw
  // when the class is not available.
  object->suppressUndoRecording(true);
  struct Restore {
    OdDbObject* object;
    ~Restore() { object->suppressUndoRecording(false); }
  } restore{object};
  OdDbObject::assertWriteAndRecordUndo(object, true, true);
  OdRxObjectPtr created = odrxCreateObject(OdString(u"AcDbDictionary"));
  OdDbObjectPtr dictionary = OdDbObjectPtr::queryOrNull(created.get());
  if (!dictionary) throw OdError(eNotInitializedYet);
  if (OdDbDatabaseLink* services = link()) {
    const OdDbObjectId id = services->addObject(dictionary.get(), objectId());
    // A null id means that the database did not take the dictionary; the field then stays null and
    // a later call tries again.
    if (!id.isNull()) storeXDictionaryId(id);
  }
}

// True means that no dictionary in use remains, which includes one that was missing, erased or not
// openable from the start. The id stays in the field after the erase, so createExtensionDictionary
// can revive the dictionary later.
bool OdDbObject::eraseEmptyExtensionDictionary() {
  assertReadEnabled();
  const OdDbObjectId id = m_pImpl->rare().m_xDictionaryId;
  if (!m_pImpl->m_pStub || id.isNullOrErased()) return true;
  OdDbObjectPtr dictionary;
  if (id.tryOpenReferenced(dictionary, OdDb::kForRead) != eOk || !dictionary) return true;
  if (const OdDbEntryDictionary* entries = odDbEntryDictionary(dictionary.get()); entries && entries->numEntries() > 0)
    return false;
  // Write access is asked for only once the dictionary is known to be empty, so one with entries
  // is left without an undo record or events.
  dictionary->upgradeToWrite();
  dictionary->setErasedState(true);
  return true;
}

void OdDbObject::xdictEntryForWrite(OdDbXrecordPtr& out, const OdString& name, OdInt16 mergeStyle) {
  assertReadEnabled();
  // Whatever `out` held is let go first, so a null `out` on return means that no record was
  // obtained.
  out.release();
  createExtensionDictionary();
  OdDbObjectPtr dictionary = m_pImpl->rare().m_xDictionaryId.openObject(OdDb::kForWrite);
  OdDbEntryDictionary* entries = odDbEntryDictionary(dictionary.get());
  if (!entries) return;
  if (OdDbObjectPtr existing = entries->findIdByName(name).openObject(OdDb::kForWrite)) {
    // An entry of another class gives a null `out` and stays in place; it is not replaced by a new
    // record.
    out = OdDbXrecord::cast(existing.get());
    if (out) static_cast<OdDbXrecordImpl*>(out->impl())->m_mergeStyle = mergeStyle;
    return;
  }
  OdRxObjectPtr created = odrxCreateObject(OdString(u"AcDbXrecord"));
  OdDbXrecordPtr xrecord = OdDbXrecord::cast(created.get());
  if (!xrecord) throw OdError(eNotInitializedYet);
  entries->storeEntry(name, xrecord.get());
  out = xrecord;
}

// ---- messages --------------------------------------------------------------------------------------

OdString odDbGetObjectName(const OdDbObject* object) {
  if (!object) return OdString(u"object");
  // The class name comes from the object's runtime class, so a line with handle 2F reads as
  // AcDbLine(2F).
  OdString text = className(object);
  const OdUInt64 handle = object->impl()->objectId().handleRef();
  return text + u"(" + OdDbHandle(handle).ascii() + u")";
}
