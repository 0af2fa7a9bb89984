// The process-wide event object: application-level notifications (a database was made, is
// about to go, a drawing file was opened) sent to the registered event reactors.
//
// The drawing-database module publishes its event object in the service dictionary under
// "OdRxEvent"; odrxEvent() finds it. Broadcasts hold the event object's lock, callbacks
// included, and walk a snapshot of the reactor list, calling a reactor only while it is still
// registered: a reactor removed during a broadcast gets nothing more of it, one added during a
// broadcast gets nothing of it.
#pragma once

#include <vector>

#include "platform/kernel/OdMutex.h"
#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdString.h"

class OdDbDatabase;
class OdDbIdMapping;

class OdRxEventReactor : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdRxEventReactor);
  virtual void databaseConstructed(OdDbDatabase*) {}
  virtual void databaseToBeDestroyed(OdDbDatabase*) {}
  virtual void dwgFileOpened(OdDbDatabase*, const OdString& /*fileName*/) {}
  virtual void initialDwgFileOpenComplete(OdDbDatabase*) {}
  // An external reference's load: the referenced drawing's symbols merged into the host under
  // the mapping, then the drawing attached to its block.
  virtual void cloneStarting(OdDbDatabase* /*host*/, OdDbIdMapping& /*mapping*/) {}
  virtual void cloneTranslationStarting(OdDbIdMapping& /*mapping*/) {}
  virtual void cloneAborted(OdDbIdMapping& /*mapping*/) {}
  virtual void cloneEnded(OdDbIdMapping& /*mapping*/) {}
  virtual void attachStarting(OdDbDatabase* /*host*/, const OdString& /*path*/,
                              OdDbDatabase* /*external*/) {}
  virtual void attachOtherDatabase(OdDbDatabase* /*host*/, OdDbDatabase* /*external*/) {}
  virtual void attachAborted(OdDbDatabase* /*external*/) {}
  virtual void attachEnded(OdDbDatabase* /*host*/) {}
};
using OdRxEventReactorPtr = OdSmartPtr<OdRxEventReactor>;

class OdRxEvent : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdRxEvent);
  virtual void addReactor(OdRxEventReactor* reactor) = 0;
  virtual void removeReactor(OdRxEventReactor* reactor) = 0;
};
using OdRxEventPtr = OdSmartPtr<OdRxEvent>;

// The event object with its guarded reactor list. Other layers derive from it (the editor
// object) and send their own events with broadcast().
class OdRxEventImpl : public OdRxEvent {
 public:
  ODRX_DECLARE_MEMBERS(OdRxEventImpl);

  // Adds a reactor (holding a reference) unless it is registered already.
  void addReactor(OdRxEventReactor* reactor) override;
  // Removes a registered reactor; nothing when it is not registered.
  void removeReactor(OdRxEventReactor* reactor) override;
  bool hasReactor(const OdRxEventReactor* reactor) const;
  // A copy of the reactor list.
  std::vector<OdRxEventReactorPtr> reactors() const;
  // The lock of the reactor list; broadcasts hold it for their whole run.
  OdMutex& mutex() const { return m_mutex; }

  // Sends `send` to every reactor under the safe-broadcast rule above.
  template <class Send>
  void broadcast(Send&& send) {
    OdMutexAutoLock lock(m_mutex);
    const std::vector<OdRxEventReactorPtr> snapshot = m_reactors;
    for (const OdRxEventReactorPtr& reactor : snapshot)
      if (hasReactor(reactor.get())) send(reactor.get());
  }

  virtual void fire_databaseConstructed(OdDbDatabase* db);
  virtual void fire_databaseToBeDestroyed(OdDbDatabase* db);
  virtual void fire_dwgFileOpened(OdDbDatabase* db, const OdString& fileName);
  virtual void fire_initialDwgFileOpenComplete(OdDbDatabase* db);

 private:
  mutable OdMutex m_mutex;
  std::vector<OdRxEventReactorPtr> m_reactors;
};
using OdRxEventImplPtr = OdSmartPtr<OdRxEventImpl>;

// The object published as "OdRxEvent" in the service dictionary, or null (also when the entry
// is not an event object).
OdRxEventPtr odrxEvent();
inline OdRxEventPtr odRxEventObject() { return odrxEvent(); }
