#include "db/io/OdDbLoadedClasses.h"
#include <algorithm>
#include "db/core/OdDbDatabaseImpl.h"
#include "db/core/OdDbIdMap.h"
#include "db/core/OdDbStubAccess.h"
#include "platform/filers/OdDbObjectId.h"
#include "platform/filers/OdDbStub.h"

bool OdDbLoadedClasses::mayHold(const OdRxClass* cls) {
  if (!cls) return true;
  if (!m_taken || (!stillGood() && !takeAdded())) take();
  if (m_anything) return true;
  return std::any_of(m_classes.begin(), m_classes.end(),
                     [cls](const OdRxClass* held) { return held->isDerivedFrom(cls); });
}

bool OdDbLoadedClasses::stillGood() const {
  const OdDbIdMap* map = m_db ? OdDbDatabaseImpl::getImpl(m_db)->idMap() : nullptr;
  return map && map->size() == m_handleCount && map->nextHandle() == m_nextHandle;
}

bool OdDbLoadedClasses::takeAdded() {
  // The objects added since have handles from the old next handle on: the pages and scattered
  // handles of that range hold every stub added, however far a handle seed moved the next handle.
  const OdDbIdMap* map = m_db ? OdDbDatabaseImpl::getImpl(m_db)->idMap() : nullptr;
  if (!map || map->size() < m_handleCount || map->nextHandle() < m_nextHandle) return false;
  std::size_t found = 0;
  map->forEachStubInHandleRange(m_nextHandle, map->nextHandle(), [&](OdDbStub* stub) {
    ++found;
    note(stub);
  });
  if (found != map->size() - m_handleCount) return false;
  m_handleCount = map->size();
  m_nextHandle = map->nextHandle();
  return true;
}

void OdDbLoadedClasses::note(OdDbStub* stub) {
  // A placeholder stands for a cached vertex, which no block lists, or for an entity left in
  // its file, which is of a plain kind no closing step asks about (OdDbDxfLoaderOnDemand.h).
  if (m_anything || stub->hasFlag(OdDbStubFlags::kPlaceholder)) return;
  const OdRxObject* object = stub->objectRaw();
  if (!object) {
    if (OdDbObjectId(stub).isLoadedOrLoadable()) m_anything = true;
    return;
  }
  const OdRxClass* cls = object->isA();
  // Drawings hold few classes, mostly in runs: the last one found is asked first.
  if (cls && cls == m_lastClass) return;
  m_lastClass = cls;
  if (!cls)
    m_anything = true;
  else if (std::find(m_classes.begin(), m_classes.end(), cls) == m_classes.end())
    m_classes.push_back(cls);
}

void OdDbLoadedClasses::take() {
  m_taken = true;
  m_classes.clear();
  m_anything = false;
  const OdDbIdMap* map = m_db ? OdDbDatabaseImpl::getImpl(m_db)->idMap() : nullptr;
  if (!map) {
    m_anything = true;
    return;
  }
  m_handleCount = map->size();
  m_nextHandle = map->nextHandle();
  m_lastClass = nullptr;
  // The set of classes does not depend on the order of the visit: the pages are walked as they
  // lie, without a sorted copy of the handles (a stub seen after "anything" is passed at once).
  // Each object is looked at some stubs after it was seen, its memory fetched meanwhile: the look
  // at its class would otherwise wait for it, object after object.
  constexpr std::size_t kDelay = 32;
  OdDbStub* seen[kDelay];
  std::size_t count = 0;
  map->forEachStubInHandleRange(0, ~OdUInt64(0), [&](OdDbStub* stub) {
    __builtin_prefetch(odStubResidentObject(stub));
    OdDbStub*& slot = seen[count++ % kDelay];
    if (count > kDelay) note(slot);
    slot = stub;
  });
  for (std::size_t i = count > kDelay ? count - kDelay : 0; i < count; ++i) note(seen[i % kDelay]);
}
