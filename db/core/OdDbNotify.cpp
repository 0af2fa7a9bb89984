/*
 * Sends object and database events to their listeners. Two tests tell whether anyone listens, and
 * two senders walk copies of the reactor lists, so a callback may add or remove reactors during
 * the pass. A reactor added meanwhile waits for the next event.
 */
#include "db/core/OdDbNotify.h"

#include "db/core/OdDbDatabaseLink.h"

using namespace OdDbStatus;

namespace {
// Clears the notifying bit at the end of a pass, however it ends.
struct NotifyingScope {
  explicit NotifyingScope(OdDbObjectImpl* impl) : m_impl(impl) { m_impl->setFlags(kNotifying, true); }
  ~NotifyingScope() { m_impl->setFlags(kNotifying, false); }
  OdDbObjectImpl* m_impl;
};
}  // namespace

bool OdDbNotify::objectHasListeners(const OdDbObject* object) {
  const OdDbObjectImpl* impl = object->impl();
  return !impl->rare().m_transientReactors.isEmpty() || !impl->rare().m_persistentReactors.isEmpty();
}

bool OdDbNotify::databaseHasListeners(const OdDbObject* object) {
  const OdDbDatabaseLink* link = object->impl()->link();
  const OdArray<OdDbDatabaseReactor*>* live = link ? link->databaseReactors() : nullptr;
  return live && !live->isEmpty();
}

void OdDbNotify::sendObjectEvent(OdDbObject* object,
                                 const std::function<void(OdDbObjectReactor*)>& toTransient,
                                 const std::function<void(OdDbObject*)>& toPersistent) {
  OdDbObjectImpl* impl = object->impl();
  NotifyingScope scope(impl);
  const OdArray<OdDbObjectReactorPtr> transient = impl->rare().m_transientReactors;
  for (const OdDbObjectReactorPtr& reactor : transient) {
    // The live list is asked again before every call: if the first reactor removes the second, the
    // second is still in the copy but is not called.
    if (impl->rare().m_transientReactors.contains(reactor)) toTransient(reactor.get());
  }
  const OdDbObjectIdArray persistent = impl->rare().m_persistentReactors;
  const OdDbObjectId self = impl->objectId();
  // Persistent ids are not checked against the live list again. Null ids, the object's own id and
  // ids that do not open are passed over.
  for (const OdDbObjectId& id : persistent) {
    if (id.isNull() || id == self) continue;
    OdDbObjectPtr listener;
    if (id.tryOpenReferenced(listener, OdDb::kForNotify, true) != eOk || listener.isNull()) continue;
    toPersistent(listener.get());
    listener->impl()->setFlags(kOpenForNotify, false);
  }
}

void OdDbNotify::sendDatabaseEvent(
    const OdDbObject* object,
    const std::function<void(OdDbDatabaseReactor*, const OdDbDatabase*)>& toReactor) {
  OdDbDatabaseLink* link = object->impl()->link();
  if (!link) return;
  const OdArray<OdDbDatabaseReactor*>* live = link->databaseReactors();
  if (!live) return;
  const OdArray<OdDbDatabaseReactor*> snapshot = *live;
  for (OdDbDatabaseReactor* reactor : snapshot) {
    // The copy holds raw pointers, so a reactor that an earlier callback removed, and perhaps
    // destroyed, must not be called.
    if (live->contains(reactor)) toReactor(reactor, link->linkedDatabase());
  }
}
