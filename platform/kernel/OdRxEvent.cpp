/*
 * Keeps a list of reactors and passes database events on to them, each fire method calling the
 * reactor method of the same event. Adding, removing, testing and copying the list all lock
 * m_mutex. Callers get the event object through odrxEvent, which finds it in the service
 * dictionary, so it must be entered there first.
 */
#include "platform/kernel/OdRxEvent.h"

#include <algorithm>

#include "platform/kernel/OdRxDictionary.h"
#include "platform/kernel/OdRxObjectImpl.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdRxEventReactor, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdRxEvent, OdRxObject)
ODRX_CONS_DEFINE_MEMBERS(OdRxEventImpl, OdRxEvent, OdRxEventImpl)

void OdRxEventImpl::addReactor(OdRxEventReactor* reactor) {
  if (!reactor) return;
  OdMutexAutoLock lock(m_mutex);
  // hasReactor locks m_mutex again on this thread, so the mutex must be recursive. A reactor added
  // twice is kept once.
  if (!hasReactor(reactor)) m_reactors.emplace_back(reactor);
}

void OdRxEventImpl::removeReactor(OdRxEventReactor* reactor) {
  OdMutexAutoLock lock(m_mutex);
  auto it = std::find(m_reactors.begin(), m_reactors.end(), reactor);
  if (it != m_reactors.end()) m_reactors.erase(it);
}

bool OdRxEventImpl::hasReactor(const OdRxEventReactor* reactor) const {
  OdMutexAutoLock lock(m_mutex);
  return std::any_of(m_reactors.begin(), m_reactors.end(),
                     [&](const OdRxEventReactorPtr& r) { return r.get() == reactor; });
}

std::vector<OdRxEventReactorPtr> OdRxEventImpl::reactors() const {
  OdMutexAutoLock lock(m_mutex);
  // The copy holds its own references: a reactor removed meanwhile stays alive for the caller.
  return m_reactors;
}

void OdRxEventImpl::fire_databaseConstructed(OdDbDatabase* db) {
  broadcast([&](OdRxEventReactor* r) { r->databaseConstructed(db); });
}

void OdRxEventImpl::fire_databaseToBeDestroyed(OdDbDatabase* db) {
  broadcast([&](OdRxEventReactor* r) { r->databaseToBeDestroyed(db); });
}

void OdRxEventImpl::fire_dwgFileOpened(OdDbDatabase* db, const OdString& fileName) {
  broadcast([&](OdRxEventReactor* r) { r->dwgFileOpened(db, fileName); });
}

void OdRxEventImpl::fire_initialDwgFileOpenComplete(OdDbDatabase* db) {
  broadcast([&](OdRxEventReactor* r) { r->initialDwgFileOpenComplete(db); });
}

OdRxEventPtr odrxEvent() {
  // Asked for by every database made and loaded: the service's name is made once.
  static const OdString kName(u"OdRxEvent");
  // Null when the name has no entry or its object is not an OdRxEvent.
  return OdRxEventPtr::queryOrNull(odrxGetService(kName));
}
