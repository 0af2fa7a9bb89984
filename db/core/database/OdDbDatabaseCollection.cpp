/*
 * Tracks live databases from kernel events: a reactor appends each one announced as constructed
 * and removes it when its destruction is announced, while count() and the iterators read the same
 * list. All of them share the list and its mutex through one shared pointer, so an iterator that
 * outlives the collection still has both.
 */
#include "db/core/database/OdDbDatabaseCollection.h"
#include <algorithm>
#include <list>
#include <memory>
#include <mutex>
#include <stdexcept>
#include "db/core/database/OdDbDatabase.h"
#include "platform/kernel/OdRxEvent.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdRxSystemServices.h"

namespace {

// The list and its lock, shared by the collection, its event reactor and its iterators.
struct DatabaseCollectionState {
  // Recursive because a thread holding an iterator already owns the lock and may still call
  // count() or make another iterator.
  std::recursive_mutex lock;
  std::list<OdDbDatabase*> databases;  // takes no references
};
using DatabaseCollectionStatePtr = std::shared_ptr<DatabaseCollectionState>;

// Well below 2147483647, so the size fits the OdInt32 that count() returns.
constexpr std::size_t kDatabaseCollectionLimit = 1073741822;

class DatabaseCollectionReactor : public OdRxEventReactor {
 public:
  DatabaseCollectionStatePtr m_state;

  void databaseConstructed(OdDbDatabase* db) override {
    std::lock_guard<std::recursive_mutex> guard(m_state->lock);
    if (m_state->databases.size() >= kDatabaseCollectionLimit)
      throw std::length_error("too many databases");
    m_state->databases.push_back(db);
  }
  void databaseToBeDestroyed(OdDbDatabase* db) override {
    std::lock_guard<std::recursive_mutex> guard(m_state->lock);
    // Does nothing when the pointer is not listed, as for a database made before the collection.
    m_state->databases.remove(db);
  }
};

class DatabaseCollectionIterator : public OdRxIterator {
 public:
  void attach(DatabaseCollectionStatePtr state) {
    // The lock is taken before the move, which leaves `state` null, and before begin() reads the
    // list.
    m_guard = std::unique_lock<std::recursive_mutex>(state->lock);
    m_state = std::move(state);
    m_current = m_state->databases.begin();
  }
  bool done() const override { return m_current == m_state->databases.end(); }
  // True means a step was taken, not that an element follows: with one database the first call
  // returns true and reaches the end, the second returns false.
  bool next() override {
    if (done()) return false;
    ++m_current;
    return true;
  }
  OdRxObjectPtr object() const override {
    return done() ? OdRxObjectPtr() : OdRxObjectPtr(*m_current);
  }

 private:
  DatabaseCollectionStatePtr m_state;
  // Declared after m_state and so destroyed before it: the mutex is unlocked while its owner still
  // exists.
  std::unique_lock<std::recursive_mutex> m_guard;
  std::list<OdDbDatabase*>::iterator m_current;
};

class DatabaseCollectionImpl : public OdDbDatabaseCollection {
 public:
  DatabaseCollectionImpl() {
    m_reactor = OdRxObjectImpl<DatabaseCollectionReactor>::createObject();
    // Must precede addReactor: the callbacks use m_state without a null test.
    m_reactor->m_state = m_state;
    std::lock_guard<std::recursive_mutex> guard(m_state->lock);
    // Without the event service nothing is registered and the list stays empty.
    if (OdRxEventPtr events = odrxGetService(u"OdRxEvent"); !events.isNull())
      events->addReactor(m_reactor.get());
  }
  ~DatabaseCollectionImpl() override {
    std::lock_guard<std::recursive_mutex> guard(m_state->lock);
    if (OdRxEventPtr events = odrxGetService(u"OdRxEvent"); !events.isNull())
      events->removeReactor(m_reactor.get());
  }
  OdRxIteratorPtr newIterator() override {
    OdSmartPtr<DatabaseCollectionIterator> iterator =
        OdRxObjectImpl<DatabaseCollectionIterator>::createObject();
    iterator->attach(m_state);
    return OdRxIteratorPtr(iterator.get());
  }
  OdInt32 count() const override {
    std::lock_guard<std::recursive_mutex> guard(m_state->lock);
    return OdInt32(m_state->databases.size());
  }

 private:
  DatabaseCollectionStatePtr m_state = std::make_shared<DatabaseCollectionState>();
  OdSmartPtr<DatabaseCollectionReactor> m_reactor;
};

}  // namespace

ODRX_CONS_DEFINE_MEMBERS(OdDbDatabaseCollection, OdRxObject, DatabaseCollectionImpl)

void odDbRegisterDatabaseCollectionClass() {
  if (!OdDbDatabaseCollection::desc()) OdDbDatabaseCollection::rxInitClass();
}

void odDbUnregisterDatabaseCollectionClass() {
  if (OdDbDatabaseCollection::desc()) OdDbDatabaseCollection::rxUninitClass();
}
