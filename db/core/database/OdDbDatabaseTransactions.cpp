// The database's transactions: depth, the list of objects changed inside them, and the
// transaction reactors. An object enters the list through the write protocol the first time it
// changes at a level deeper than its transaction mark; finishing a level lowers the marks of
// the objects entered at that level, and the outermost finish (or abort) closes them and lets
// them go.
#include <algorithm>
#include <vector>

#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/object/OdDbObject.h"
#include "db/core/database/OdDbTransactionReactor.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/kernel/OdError.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdDbTransactionReactor, OdRxObject)

void OdDbTransactionReactor::beforeStart(OdDbDatabase*) {}
void OdDbTransactionReactor::afterStart(OdDbDatabase*) {}
void OdDbTransactionReactor::beforeEnd(OdDbDatabase*) {}
void OdDbTransactionReactor::afterEnd(OdDbDatabase*) {}
void OdDbTransactionReactor::beforeAbort(OdDbDatabase*) {}
void OdDbTransactionReactor::afterAbort(OdDbDatabase*) {}
void OdDbTransactionReactor::outermostEnding(OdDbDatabase*) {}

using namespace OdDbStatus;

namespace {

// Calls the reactors registered when the notification starts, skipping those removed by an
// earlier call of the same notification.
template <class Call>
void notifyTransactionReactors(OdDbDatabase* database, OdDbDatabaseImpl* impl, Call call) {
  const OdArray<OdDbTransactionReactor*> registered = impl->m_transactionReactors;
  for (OdDbTransactionReactor* reactor : registered) {
    const auto& live = impl->m_transactionReactors;
    if (std::find(live.begin(), live.end(), reactor) == live.end()) continue;
    call(reactor, database);
  }
}

using TransactionEntry = OdDbDatabaseImpl::TransactionEntry;

OdDbObject* transactionEntryObject(const TransactionEntry& entry) { return static_cast<OdDbObject*>(entry.object.get()); }

// Puts back the fields an object had before its first change at the aborted level. Only an
// object still open for write can take them; the restore itself records nothing.
void restoreFieldsBefore(const TransactionEntry& entry) {
  OdDbObject* object = transactionEntryObject(entry);
  auto* filer = static_cast<OdDbMemoryDwgFiler*>(entry.fieldsBefore.get());
  if (!object || !filer || !object->isOpenForWriteFlag()) return;
  filer->rewind();
  object->suppressUndoRecording(true);
  try {
    object->readDwgFields(filer);
  } catch (...) {
    object->suppressUndoRecording(false);
    throw;
  }
  object->suppressUndoRecording(false);
}

// Lowers the object's transaction and undo marks to the level that remains.
void lowerTransactionMarks(OdDbObjectImpl* object, OdInt32 remaining) {
  if (remaining < object->m_partialUndoMark) object->m_partialUndoMark = remaining;
  if (remaining < object->m_fullUndoMark) object->m_fullUndoMark = remaining;
}

// Walks the entries of the ending level, newest first (they are the last ones: an outer level
// appends only while no inner one is active), and hands each to the level that remains. The
// first entry of an outer level is visited too and ends the walk.
template <class Visit>
void walkInnerTransactionEntries(OdDbDatabaseImpl* impl, OdInt32 remaining, Visit visit) {
  // By position and by copy: putting fields back may change other objects, which joins them to
  // the list while it is walked.
  auto& entries = impl->m_transactionObjects;
  for (std::size_t i = entries.size(); i-- > 0;) {
    const TransactionEntry entry = entries[i];
    const bool innerEntry = entry.level > remaining;
    if (OdDbObject* object = transactionEntryObject(entry)) visit(entry, object, innerEntry);
    if (!innerEntry) break;
    if (i < entries.size()) entries[i].level = remaining;
  }
}

// The outermost level ended or was aborted: every held object is closed back to read (its close
// hook and notifications run now) and released. A finished transaction leaves the object open
// for write for its opener; an aborted one does not.
void releaseTransactionObjects(OdDbDatabaseImpl* impl, bool keepWriteOpen) {
  impl->m_transactionCompleted = true;
  // Closing may change further objects: they join the end of the list and are walked too.
  for (std::size_t i = 0; i < impl->m_transactionObjects.size(); ++i) {
    TransactionEntry entry = impl->m_transactionObjects[i];
    OdDbObject* object = transactionEntryObject(entry);
    if (!object) continue;
    OdDbObjectImpl* record = object->impl();
    lowerTransactionMarks(record, 0);
    if (record->isSet(kUndoRecorded)) {
      record->setFlags(kUndoRecorded, false);
      if (record->isSet(kOpen) && record->isSet(kOpenForWrite)) {
        object->downgradeToRead();
        if (keepWriteOpen) record->setFlags(kOpenForWrite, true);
      }
    }
  }
  impl->m_transactionObjects.clear();
}

OdDbDatabaseImpl* transactionOwner(const OdDbDatabase* database) { return OdDbDatabaseImpl::getImpl(database); }

}  // namespace

void OdDbDatabaseImpl::enterTransaction(OdDbObject* object) {
  // The database object's own state is its header, which an abort does not put back.
  OdRxObjectPtr fieldsBefore;
  if (object != m_pOwnDatabase) {
    OdDbMemoryDwgFilerPtr filer = OdDbMemoryDwgFiler::createObject(OdDb::kCopyFiler, OdDb::kDHL_CURRENT, m_pOwnDatabase);
    object->writeDwgFields(filer.get());
    fieldsBefore = filer.get();
  }
  m_transactionObjects.push_back({OdRxObjectPtr(object), fieldsBefore, m_transactionDepth});
}

void OdDbDatabase::beginTransaction() {
  OdDbDatabaseImpl* impl = transactionOwner(this);
  notifyTransactionReactors(this, impl, [](OdDbTransactionReactor* r, OdDbDatabase* db) { r->beforeStart(db); });
  ++impl->m_transactionDepth;
  // A transaction is an undo step of its own (not one begun while an undo is performed).
  if (OdDbUndoRecorder* recorder = impl->undoRecorder(false); recorder && !impl->m_performingUndo)
    recorder->startStep();
  notifyTransactionReactors(this, impl, [](OdDbTransactionReactor* r, OdDbDatabase* db) { r->afterStart(db); });
}

void OdDbDatabase::finishTransaction() {
  OdDbDatabaseImpl* impl = transactionOwner(this);
  if (impl->m_transactionDepth <= 0) throw OdError(eNoActiveTransactions);
  notifyTransactionReactors(this, impl, [](OdDbTransactionReactor* r, OdDbDatabase* db) { r->beforeEnd(db); });
  const OdInt32 remaining = impl->m_transactionDepth - 1;
  if (remaining == 0) {
    notifyTransactionReactors(this, impl,
                              [](OdDbTransactionReactor* r, OdDbDatabase* db) { r->outermostEnding(db); });
    releaseTransactionObjects(impl, true);
  } else {
    // Only the entries of the ending level are touched; they stay held for the outer levels.
    walkInnerTransactionEntries(impl, remaining, [remaining](const TransactionEntry&, OdDbObject* object, bool) {
      lowerTransactionMarks(object->impl(), remaining);
    });
  }
  --impl->m_transactionDepth;
  notifyTransactionReactors(this, impl, [](OdDbTransactionReactor* r, OdDbDatabase* db) { r->afterEnd(db); });
}

void OdDbDatabase::abortTransaction() {
  OdDbDatabaseImpl* impl = transactionOwner(this);
  if (impl->m_transactionDepth <= 0) throw OdError(eNoActiveTransactions);
  notifyTransactionReactors(this, impl, [](OdDbTransactionReactor* r, OdDbDatabase* db) { r->beforeAbort(db); });
  const OdInt32 remaining = impl->m_transactionDepth - 1;
  // The changes of the aborted level are put back, newest first, so an object changed at
  // several levels ends with the fields it had when the aborted level began. The objects stay
  // held for the outer levels, which may still be aborted in turn.
  // The marks are lowered only after every entry is put back: an object whose mark fell below
  // the aborted level would enter the list again when its older entry is put back.
  auto& entries = impl->m_transactionObjects;
  const std::size_t listedBefore = entries.size();
  std::vector<OdDbObject*> handled;
  walkInnerTransactionEntries(impl, remaining, [&handled](const TransactionEntry& entry, OdDbObject* object, bool innerEntry) {
    if (innerEntry) restoreFieldsBefore(entry);
    handled.push_back(object);
  });
  // Objects that putting back changed for the first time at this level belong to the level left.
  for (std::size_t i = listedBefore; i < entries.size(); ++i) {
    entries[i].level = remaining;
    if (OdDbObject* object = transactionEntryObject(entries[i])) handled.push_back(object);
  }
  for (OdDbObject* object : handled) lowerTransactionMarks(object->impl(), remaining);
  if (!impl->m_transactionObjects.empty() && remaining == 0) releaseTransactionObjects(impl, false);
  --impl->m_transactionDepth;
  notifyTransactionReactors(this, impl, [](OdDbTransactionReactor* r, OdDbDatabase* db) { r->afterAbort(db); });
}

int OdDbDatabase::transactionDepth() const { return transactionOwner(this)->m_transactionDepth; }

void OdDbDatabase::addTransactionReactor(OdDbTransactionReactor* reactor) {
  transactionOwner(this)->m_transactionReactors.push_back(reactor);
}

void OdDbDatabase::removeTransactionReactor(OdDbTransactionReactor* reactor) {
  auto& reactors = transactionOwner(this)->m_transactionReactors;
  auto it = std::find(reactors.begin(), reactors.end(), reactor);
  if (it != reactors.end()) reactors.erase(it);
}
