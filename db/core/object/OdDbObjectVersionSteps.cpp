// The object base's part of the conversions around a file version: the extension dictionary's
// steps after a read and before a save, the repair of the dictionary's owner, and the
// annotative flag that objects keep in extended data.
#include <algorithm>
#include <set>
#include <vector>
#include "db/core/OdDbContainers.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/database/OdDbHostAppServices.h"
#include "db/core/object/OdDbIdMap.h"
#include "db/core/object/OdDbObject.h"
#include "db/core/object/OdDbObjectsAhead.h"
#include "db/core/object/OdDbResidentObject.h"
#include "db/core/xdata/OdDbXrecord.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/filers/OdDbHandle.h"
#include "platform/kernel/OdError.h"

namespace {
constexpr int kVersionR12 = 16;
constexpr int kVersionR2000 = 23;
// Extension dictionaries nest dictionaries; a damaged drawing may make them a cycle or a very
// deep chain. The walk visits each dictionary once and stops at this depth.
constexpr int kDeepestNestedDictionary = 64;

void convertXrecordsForSave(const OdDbObjectId& dictionaryId, int format, int version,
                            bool saveRoundTrip, std::set<OdDbStub*>& seen, int depth) {
  if (depth > kDeepestNestedDictionary || !seen.insert(dictionaryId.stub()).second) return;
  OdDbObjectPtr dictionary;
  if (dictionaryId.tryOpenReferenced(dictionary, OdDb::kForRead) != eOk || !dictionary) return;
  const OdDbEntryDictionary* entries = odDbEntryDictionary(dictionary.get());
  if (!entries) return;
  for (const auto& entry : entries->entries()) {
    OdDbObjectPtr held;
    if (entry.second.tryOpenReferenced(held, OdDb::kForRead) != eOk || !held) continue;
    if (OdDbXrecord::cast(held.get())) {
      held->upgradeToWrite();
      OdDbXrecordImpl::getImpl(held.get())
          ->convertForSaveVersion(held.get(), format, version, saveRoundTrip);
    } else if (odDbEntryDictionary(held.get())) {
      held.release();
      convertXrecordsForSave(entry.second, format, version, saveRoundTrip, seen, depth + 1);
    }
  }
}
}  // namespace

void OdDbObjectImpl::convertExtDictForVersion(OdDbObject* /*object*/, int format, int version) {
  if (version <= kVersionR12 || rare().m_xDictionaryId.isNull()) return;
  OdDbObjectPtr dictionary;
  if (rare().m_xDictionaryId.tryOpenReferenced(dictionary, OdDb::kForWrite) != eOk || !dictionary ||
      !odDbEntryDictionary(dictionary.get())) {
    if (OdDbObjectRareFields* rare = rareIfAny()) rare->m_xDictionaryId.setNull();
    return;
  }
  OdDbObjectImpl::getImpl(dictionary.get())->convertAfterLoad(dictionary.get(), format, version);
}

void OdDbObjectImpl::convertExtDictForSave(OdDbObject* /*object*/, int format, int version,
                                           bool saveRoundTrip) {
  if (!m_pStub || rare().m_xDictionaryId.isNullOrErased()) return;
  OdDbObjectPtr dictionary;
  if (rare().m_xDictionaryId.tryOpenReferenced(dictionary, OdDb::kForWrite) != eOk || !dictionary) return;
  OdDbEntryDictionary* entries = odDbEntryDictionary(dictionary.get());
  if (!entries) return;
  if (version <= kVersionR2000 && !saveRoundTrip) {
    const OdDbObjectId fields = entries->findIdByName(OdString(u"ACAD_FIELD"));
    if (!fields.isNull()) entries->removeEntry(fields);
  }
  dictionary.release();
  std::set<OdDbStub*> seen;
  convertXrecordsForSave(rare().m_xDictionaryId, format, version, saveRoundTrip, seen, 0);
}

OdDbObjectId OdDbObjectImpl::fixExtDictionaryOwner(OdDbObject* object, OdDbAuditInfo* audit) {
  OdDbObjectPtr dictionary;
  if (rare().m_xDictionaryId.isNull() ||
      rare().m_xDictionaryId.tryOpenReferenced(dictionary, OdDb::kForWrite) != eOk || !dictionary)
    return OdDbObjectId();
  const OdDbObjectId self = objectId();
  const OdDbObjectId recorded = dictionary->owningObjectId();
  if (recorded != self) {
    if (audit) {
      audit->addErrorsFound(1);
      audit->addErrorsFixed(1);
      audit->printError(odDbGetObjectName(object),
                        OdString().format(u"Owner Id %ls", odDbHandleText(recorded).c_str()),
                        OdString(u"Invalid"),
                        OdString().format(u"Set to %ls", odDbHandleText(self).c_str()));
    } else if (OdDbDatabase* db = object->hostDatabase(); db && db->appServices()) {
      db->appServices()->warning(
          OdError_WithId(eInvalidOwnerObject, rare().m_xDictionaryId.handle()).description());
    }
    dictionary->assignOwner(self);
  }
  return rare().m_xDictionaryId;
}

bool OdDbObjectImpl::annotativeDataRead(const OdDbObject* object) const {
  for (const char16_t* application : {u"AcadAnnotative", u"AcadAnnotativeDecomposition"}) {
    OdResBufPtr chain = object->xdataForApplication(OdString(application));
    if (chain.isNull()) continue;
    // The application's name, then "AnnotativeData", "{", 1070 1, and the flag.
    const OdResBuf* item = chain.get();
    for (int step = 0; step < 4 && item; ++step) item = item->next();
    return item && item->restype() == 1070 && item->getInt16() == 1;
  }
  return false;
}

void OdDbObjectImpl::setErasedBit(bool erased) {
  if (m_pStub) m_pStub->setFlags(OdDbStubFlags::kErased, erased);
}

void odDbConvertExtDictsAfterLoad(OdDbDatabase* db, int format, int version,
                                  const std::vector<OdDbStub*>* among) {
  if (!db || version <= kVersionR12) return;
  OdDbDatabaseImpl* database = OdDbDatabaseImpl::getImpl(db);
  OdDbIdMap* map = database->idMap();
  if (!map) return;
  OdDbObjectsByClass objects;
  OdDbObjectsAhead ahead;
  const auto byHandle = [](const OdDbStub* a, const OdDbStub* b) {
    return a->handle() < b->handle();
  };
  const std::size_t sizeAtStart = map->size();
  const OdUInt64 nextHandleAtStart = map->nextHandle();
  // Without a list the drawing's stubs go by in turns of a bounded list, handle after handle up
  // to those there were at the start: a list of them all is a pointer a handle, at the read's
  // end where its memory peaks.
  constexpr std::size_t kTurn = std::size_t(1) << 14;
  const bool inTurns = among == nullptr;
  std::vector<OdDbStub*> stubs;
  if (among) {
    stubs = *among;
    std::sort(stubs.begin(), stubs.end(), byHandle);
    stubs.erase(std::unique(stubs.begin(), stubs.end()), stubs.end());
  } else {
    map->nextStubsInHandleOrder(0, nextHandleAtStart, kTurn, stubs);
  }
  const auto stubAt = [&stubs](std::size_t at) { return stubs[at]; };
  for (std::size_t i = 0;; ++i) {
    if (i == stubs.size()) {
      if (!inTurns || stubs.empty() ||
          !map->nextStubsInHandleOrder(stubs.back()->handle() + 1, nextHandleAtStart, kTurn, stubs))
        break;
      i = 0;
    }
    // Each look waits for the stub, the object, its record and its rare fields in turn: the
    // objects ahead are fetched so that it finds them in cache.
    ahead.fetch(i, stubs.size(), stubAt, true);
    OdDbStub* stub = stubs[i];
    // Only objects already in memory: the step never loads an object for its own sake, nor
    // asks a placeholder (a cached polyline vertex) to make its object.
    if (stub->hasFlag(OdDbStubFlags::kPlaceholder)) continue;
    OdDbObject* resident = objects.objectOrNull(stub->objectRaw());
    if (!resident || OdDbObjectImpl::getImpl(resident)->rare().m_xDictionaryId.isNull()) continue;
    try {
      OdDbObjectImpl* impl = OdDbObjectImpl::getImpl(resident);
      if (impl->leavesExtDictStepForFirstOpen(resident, format, version)) continue;
      impl->convertExtDictForVersion(resident, format, version);
      if (!impl->rare().m_xDictionaryId.isNull())
        impl->restoreFromExtDictAfterLoad(resident, format, version);
    } catch (const OdError&) {
    }
    if (among && map->size() != sizeAtStart) {
      // An object added may have given a later one its extension dictionary: the objects of the
      // drawing's start after this one are all looked at, as without the list.
      const OdUInt64 from = stub->handle();
      std::vector<OdDbStub*> rest;
      for (OdDbStub* later : map->stubsInHandleOrder())
        if (later->handle() > from && later->handle() < nextHandleAtStart) rest.push_back(later);
      stubs.erase(stubs.begin() + std::ptrdiff_t(i) + 1, stubs.end());
      stubs.insert(stubs.end(), rest.begin(), rest.end());
      among = nullptr;
    }
  }
}
