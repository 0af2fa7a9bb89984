#include "db/core/object/OdDbNotify.h"
#include "db/core/database/OdDbDatabaseLink.h"
#include "db/core/object/OdDbStubAccess.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxClassKept.h"
#include "platform/kernel/OdRxDictionary.h"

using namespace OdDbStatus;

namespace {
// Clears the notifying bit at the end of a pass, however it ends.
struct NotifyingScope {
  explicit NotifyingScope(OdDbObjectImpl* impl) : m_impl(impl) { m_impl->setFlags(kNotifying, true); }
  ~NotifyingScope() { m_impl->setFlags(kNotifying, false); }
  OdDbObjectImpl* m_impl;
};
}  // namespace

namespace {
// Whether the persistent reactor `id` of `self` may hear an event. The owner dictionary of
// every dictionary entry is its persistent reactor, and a plain dictionary reacts to none of
// an entry's events: opening it for notify at each close of a scale, style or layout entry was
// most of what closing it cost. A dictionary in memory of exactly those classes is passed over
// unopened (one of a class derived from them, or one not in memory, is opened as any other).
// The two classes, found again only when the registered classes change.
bool persistentReactorMayHear(const OdDbObjectId& id, const OdDbObjectId& self) {
  if (id.isNull() || id == self) return false;
  const OdRxObject* resident = odStubResidentObject(id.stub());
  const OdRxClass* cls = resident ? resident->isA() : nullptr;
  if (!cls) return true;
  return cls != odrxFindClassKept(u"AcDbDictionary") &&
         cls != odrxFindClassKept(u"AcDbDictionaryWithDefault");
}
}  // namespace

bool OdDbNotify::objectHasListeners(const OdDbObject* object) {
  const OdDbObjectImpl* impl = object->impl();
  if (!impl->rare().m_transientReactors.isEmpty()) return true;
  const OdDbObjectIdArray& persistent = impl->rare().m_persistentReactors;
  if (persistent.isEmpty()) return false;
  const OdDbObjectId self = impl->objectId();
  for (const OdDbObjectId& id : persistent)
    if (persistentReactorMayHear(id, self)) return true;
  return false;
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
    if (impl->rare().m_transientReactors.contains(reactor)) toTransient(reactor.get());
  }
  const OdDbObjectIdArray persistent = impl->rare().m_persistentReactors;
  const OdDbObjectId self = impl->objectId();
  for (const OdDbObjectId& id : persistent) {
    if (!persistentReactorMayHear(id, self)) continue;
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
    if (live->contains(reactor)) toReactor(reactor, link->linkedDatabase());
  }
}
