#include "db/io/OdDbLoadedClasses.h"
#include <algorithm>
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/object/OdDbIdMap.h"
#include "db/core/object/OdDbObjectImpl.h"
#include "db/core/object/OdDbObjectsOnDemand.h"
#include "db/core/object/OdDbResidentObject.h"
#include "db/core/object/OdDbStubAccess.h"
#include "platform/filers/OdDbObjectId.h"
#include "platform/filers/OdDbStub.h"

void OdDbLoadedClasses::refresh() {
  if (!m_taken || (!stillGood() && !takeAdded())) take();
}

bool OdDbLoadedClasses::mayHold(const OdRxClass* cls) {
  if (!cls) return true;
  refresh();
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
    // The object a new extension dictionary was made for.
    if (m_watchesDictionaries)
      if (OdDbStub* owner = stub->owner().stub())
        if (const OdDbObject* object = odDbResidentObject(owner))
          noteExtensionDictionary(owner, object);
  });
  if (found != map->size() - m_handleCount) return false;
  m_handleCount = map->size();
  m_nextHandle = map->nextHandle();
  return true;
}

void OdDbLoadedClasses::watch(const OdRxClass* cls) {
  if (!cls) return;
  for (const Watched& watched : m_watched)
    if (watched.cls == cls) return;
  m_watched.push_back({cls, {}});
  m_taken = false;
}

const OdDbStubSet* OdDbLoadedClasses::objectsOf(const OdRxClass* cls) {
  if (!cls) return nullptr;
  refresh();
  if (m_anything || m_unsure) return nullptr;
  for (Watched& watched : m_watched) {
    if (watched.cls != cls) continue;
    watched.stubs.seal();
    return &watched.stubs;
  }
  return nullptr;
}

void OdDbLoadedClasses::watchExtensionDictionaries() {
  m_watchesDictionaries = true;
  m_taken = false;
}

const std::vector<OdDbStub*>* OdDbLoadedClasses::objectsWithExtensionDictionaries() {
  if (!m_watchesDictionaries) return nullptr;
  refresh();
  if (m_anything || m_unsure) return nullptr;
  return &m_withDictionaries;
}

void OdDbLoadedClasses::watchObjectsToFinish() {
  m_watchesToFinish = true;
  m_taken = false;
}

const OdDbStubSet* OdDbLoadedClasses::objectsToFinish() {
  if (!m_watchesToFinish || !m_watchesDictionaries) return nullptr;
  refresh();
  if (m_anything || m_unsure) return nullptr;
  m_toFinish.seal();
  return &m_toFinish;
}

void OdDbLoadedClasses::noteExtensionDictionary(OdDbStub* stub, const OdRxObject* object) {
  const OdDbObjectRareFields* rare =
      OdDbObjectImpl::getImpl(static_cast<const OdDbObject*>(object))->rareIfAny();
  if (rare && !rare->m_xDictionaryId.isNull()) {
    m_withDictionaries.push_back(stub);
    if (m_watchesToFinish) m_toFinish.insert(stub);
  }
}

void OdDbLoadedClasses::note(OdDbStub* stub) {
  // A placeholder stands for a cached vertex, which no block lists, or for an entity left in
  // its file, which is of a plain kind no closing step asks about (OdDbDxfLoaderOnDemand.h).
  // What it will be, or what a stub that stands for another holds, only opening tells.
  // The flags read once: a drawing's stubs pass here one after another.
  const OdUInt32 flags = stub->flags();
  if (flags & (OdDbStubFlags::kPlaceholderMask | OdDbStubFlags::kRedirected)) {
    // An entity left in its file has no extension dictionary and no owned list, and every step
    // passes over it: its source tells its class, which counts as held. Only a class a step
    // watches leaves the steps looking at every object. A drawing has one source: what it
    // answered is known without a call.
    if ((flags & (OdDbStubFlags::kRedirected | OdDbStubFlags::kUnloaded)) ==
        OdDbStubFlags::kUnloaded) {
      const OdRxObject* source = stub->objectRaw();
      if ((source && source == m_unloadedSource) ? m_unloadedSourceKnown : noteUnloaded(stub))
        return;
    }
    m_unsure = true;
    if (flags & OdDbStubFlags::kPlaceholder) return;
  }
  if (m_anything) return;
  const OdRxObject* object = stub->objectRaw();
  if (!object) {
    if (OdDbObjectId(stub).isLoadedOrLoadable()) m_anything = true;
    return;
  }
  const OdRxClass* cls = object->isA();
  // Drawings hold few classes, mostly in runs: the last one found is asked first.
  if (cls && cls == m_lastClass) {
    if (m_lastWatched) noteWatched(stub);
    if (m_lastOwnsList) m_toFinish.insert(stub);
    if (m_lastIsDbObject && m_watchesDictionaries) noteExtensionDictionary(stub, object);
    return;
  }
  m_lastClass = cls;
  m_lastWatched = 0;
  m_lastIsDbObject = false;
  m_lastOwnsList = false;
  if (!cls) {
    m_anything = true;
    return;
  }
  const auto known =
      std::find_if(m_answers.begin(), m_answers.end(),
                   [cls](const ClassAnswers& answers) { return answers.cls == cls; });
  if (known != m_answers.end()) {
    m_lastWatched = known->watched;
    m_lastIsDbObject = known->isDbObject;
    m_lastOwnsList = known->ownsList;
  } else {
    for (std::size_t i = 0; i < m_watched.size(); ++i)
      if (cls->isDerivedFrom(m_watched[i].cls)) m_lastWatched |= 1u << i;
    OdDbObject* dbObject = odDbObjectOrNull(const_cast<OdRxObject*>(object));
    m_lastIsDbObject = dbObject != nullptr;
    // Whether a class's objects own a list is their implementation's kind, one for the class.
    m_lastOwnsList =
        m_watchesToFinish && dbObject && OdDbObjectImpl::getImpl(dbObject)->entityContainer();
    if (std::find(m_classes.begin(), m_classes.end(), cls) == m_classes.end())
      m_classes.push_back(cls);
    m_answers.push_back({cls, m_lastWatched, m_lastIsDbObject, m_lastOwnsList});
  }
  if (m_lastWatched) noteWatched(stub);
  if (m_lastOwnsList) m_toFinish.insert(stub);
  if (m_lastIsDbObject && m_watchesDictionaries) noteExtensionDictionary(stub, object);
}

bool OdDbLoadedClasses::noteUnloaded(const OdDbStub* stub) {
  // The classes a source's stubs stand for are asked once: a drawing has one source, and
  // a million stubs of it.
  const OdRxObject* source = stub->objectRaw();
  if (!source) return false;
  if (source == m_unloadedSource) return m_unloadedSourceKnown;
  m_unloadedSource = source;
  m_unloadedSourceKnown = false;
  const std::vector<OdRxClass*> classes =
      static_cast<const OdDbOnDemandSource*>(source)->classesOfUnloaded();
  if (classes.empty()) return false;
  for (const OdRxClass* cls : classes)
    for (const Watched& watched : m_watched)
      if (cls->isDerivedFrom(watched.cls)) return false;
  for (const OdRxClass* cls : classes)
    if (std::find(m_classes.begin(), m_classes.end(), cls) == m_classes.end())
      m_classes.push_back(cls);
  m_unloadedSourceKnown = true;
  return true;
}

void OdDbLoadedClasses::noteWatched(OdDbStub* stub) {
  for (std::size_t i = 0; i < m_watched.size(); ++i)
    if (m_lastWatched & (1u << i)) m_watched[i].stubs.insert(stub);
}

void OdDbLoadedClasses::take() {
  m_taken = true;
  m_classes.clear();
  m_answers.clear();
  m_anything = false;
  m_unsure = false;
  m_lastWatched = 0;
  for (Watched& watched : m_watched) watched.stubs.clear();
  m_withDictionaries.clear();
  m_toFinish.clear();
  m_lastIsDbObject = false;
  m_lastOwnsList = false;
  const OdDbIdMap* map = m_db ? OdDbDatabaseImpl::getImpl(m_db)->idMap() : nullptr;
  if (!map) {
    m_anything = true;
    return;
  }
  m_handleCount = map->size();
  m_nextHandle = map->nextHandle();
  m_lastClass = nullptr;
  m_unloadedSource = nullptr;
  m_unloadedSourceKnown = false;
  // The set of classes does not depend on the order of the visit: the pages are walked as they
  // lie, without a sorted copy of the handles (a stub seen after "anything" is passed at once).
  // Each object is looked at some stubs after it was seen, its memory fetched meanwhile: the look
  // at its class would otherwise wait for it, object after object.
  constexpr std::size_t kDelay = 32;
  OdDbStub* seen[kDelay];
  std::size_t count = 0;
  map->forEachStubInHandleRange(0, ~OdUInt64(0), [&](OdDbStub* stub) {
    // An entity left in its file by the source whose answer is known already, as nearly every
    // stub of a large drawing is, notes nothing (note): passed over at once.
    if (m_unloadedSourceKnown &&
        (stub->flags() & (OdDbStubFlags::kRedirected | OdDbStubFlags::kUnloaded)) ==
            OdDbStubFlags::kUnloaded &&
        stub->objectRaw() == m_unloadedSource)
      return;
    __builtin_prefetch(odStubResidentObject(stub));
    OdDbStub*& slot = seen[count++ % kDelay];
    if (count > kDelay) note(slot);
    slot = stub;
  });
  for (std::size_t i = count > kDelay ? count - kDelay : 0; i < count; ++i) note(seen[i % kDelay]);
}
