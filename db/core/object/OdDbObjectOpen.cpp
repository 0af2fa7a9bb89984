// Opening objects through their ids, and the database-side operations of ids and stubs.
#include <atomic>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseLink.h"
#include "db/core/database/OdDbMutexPool.h"
#include "db/core/database/OdDbReadOpenScope.h"
#include "db/core/entity/OdDbEntity.h"
#include "db/core/entity/OdDbEntityDraw.h"
#include "db/core/entity/OdDbEntityImpl.h"
#include "db/core/object/OdDbIdMap.h"
#include "db/core/object/OdDbObject.h"
#include "db/core/object/OdDbObjectsOnDemand.h"
#include "gi/OdGiGeometry.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxOverruleCount.h"
#include "platform/kernel/OdThreadsCounter.h"

using namespace OdDbStatus;

namespace {
// An error naming an object: the kernel's text with the id kept as well.
class OdErrorContextWithObjectId : public OdErrorContextWithId {
 public:
  OdErrorContextWithObjectId(OdResult code, const OdDbObjectId& id, OdString name)
      : OdErrorContextWithId(code, id.handleRef(), std::move(name)), m_id(id) {}
  const OdDbObjectId& objectId() const { return m_id; }

 private:
  OdDbObjectId m_id;
};

OdResult plainOpen(OdDbStub* stub, OdDbObjectPtr& out, OdDb::OpenMode mode, bool openErased) {
  // Nearly every stub holds its object as it is: no source or placeholder to ask.
  OdDbObject* object = stub->hasFlag(OdDbStubFlags::kPlaceholderMask)
                           ? stub->materialise()
                           : static_cast<OdDbObject*>(stub->objectRaw());
  if (!object) {
    stub->setFlags(OdDbStubFlags::kPermErased, true);
    return ePermanentlyErased;
  }
  out = object;
  OdDbObjectImpl* impl = object->impl();
  const int previous = impl->currentOpenMode();
  const OdUInt32 flagsBefore = impl->m_flags;
  if (previous == -1) {
    impl->setFlags(kErasedAtOpen, stub->hasFlag(OdDbStubFlags::kErasedMask));
  } else if (mode != OdDb::kForRead) {
    OdResult refusal = eOk;
    if (impl->isSet(kNotifying))
      refusal = eWasNotifying;
    else if (impl->isSet(kOpenForUndo) && !impl->isSet(kUndoRecorded))
      refusal = eWasOpenForUndo;
    if (refusal != eOk) {
      out.release();
      return refusal;
    }
  }
  impl->applyOpenMode(mode);

  OdResult answer;
  OdRxOverrule* overrule = odFindApplicableOverrule(object, OdRxOverrule::kObject);
  if (auto* objectOverrule = dynamic_cast<OdDbObjectOverrule*>(overrule))
    answer = objectOverrule->open(object, mode);
  else
    answer = object->openHook(mode);
  if (answer != eOk) {
    // A refused open leaves the record exactly as it was, including an earlier open mode.
    impl->m_flags = flagsBefore;
    out.release();
    return answer;
  }
  if (stub->objectRaw() != object) stub->replaceObject(object);
  if (!openErased && stub->hasFlag(OdDbStubFlags::kErasedMask)) out.release();
  return eOk;
}
// Multi-threaded drawing: pinned objects are handed out for reading without any bookkeeping;
// everything else opens under the object's lock and pins or unpins the stub.
OdResult lockedOpen(OdDbStub* stub, OdDbDatabaseLink* link, OdDbObjectPtr& out, OdDb::OpenMode mode,
                    bool openErased) {
  if (mode == OdDb::kForRead && stub->hasFlag(OdDbStubFlags::kPinned)) {
    out = stub->materialise();
    return eOk;
  }
  OdDbMutexPool* pool = odDbNeedsObjectLock(stub) ? link->objectLocks() : nullptr;
  OdDbMutexPoolLock hold(pool, stub);
  OdDbObject* before = stub->materialise();
  const bool wasClosed = before && before->impl()->currentOpenMode() == -1;
  const OdResult result = plainOpen(stub, out, mode, openErased);
  if (result == eOk) {
    if (mode == OdDb::kForRead && wasClosed && !stub->hasFlag(OdDbStubFlags::kPinned))
      stub->pin();
    else if (mode != OdDb::kForRead && stub->hasFlag(OdDbStubFlags::kPinned))
      stub->unpin();
  }
  return result;
}
}  // namespace

bool odDbNeedsObjectLock(const OdDbStub* stub) {
  OdDbDatabaseLink* link = stub ? stub->link() : nullptr;
  return link && link->multiThreadMode() == 1 && !stub->hasFlag(OdDbStubFlags::kNoLock) &&
         odThreadsCounter().count() > 1;
}

void odErrorWithObjectId(OdResult code, const OdDbObjectId& id, const OdString& name) {
  throw OdError_WithId(std::make_shared<const OdErrorContextWithObjectId>(code, id, name));
}

// ---- ids ---------------------------------------------------------------------------------------

bool OdDbObjectId::isLoadedOrLoadable() const {
  if (!m_id) return false;
  if (m_id->objectRaw()) return true;
  OdDbDatabaseLink* link = m_id->link();
  return link && link->readsObjectsOnDemand() && m_id->hasFlag(OdDbStubFlags::kLoadable);
}

OdResult OdDbObjectId::tryOpenReferenced(OdDbObjectPtr& out, OdDb::OpenMode mode,
                                         bool openErased) const {
  out.release();
  OdDbStub* stub = m_id;
  // Follow redirections to a stub that stands for itself.
  for (int guard = 0; stub && stub->hasFlag(OdDbStubFlags::kRedirected) && guard < 64; ++guard) {
    OdDbStub* target = stub->redirectTarget();
    if (target == stub) break;
    stub = target;
  }
  if (!stub) return eNullObjectId;
  if (!openErased && OdDbObjectId(stub).isNullOrErased()) return eWasErased;
  OdDbDatabaseLink* link = stub->link();
  if (link && link->multiThreadMode() == 2 && link->readsObjectsOnDemand()) {
    if (!stub->hasFlag(OdDbStubFlags::kPinned)) throw OdError(eWrongObjectType);
    out = stub->materialise();
    return eOk;
  }
  if (link && link->multiThreadMode() == 1) return lockedOpen(stub, link, out, mode, openErased);
  return plainOpen(stub, out, mode, openErased);
}

OdDbObjectPtr OdDbObjectId::openReferencedOrThrow(OdDb::OpenMode mode, bool openErased) const {
  OdDbObjectPtr object;
  const OdResult result = tryOpenReferenced(object, mode, openErased);
  if (result != eOk) odErrorWithObjectId(result, *this);
  return object;
}

OdDbObjectPtr OdDbObjectId::safeOpenObject(OdDb::OpenMode mode, bool openErased) const {
  return openReferencedOrThrow(mode, openErased);
}

OdDbObjectPtr OdDbObjectId::openObject(OdDb::OpenMode mode, bool openErased) const {
  OdDbObjectPtr object;
  tryOpenReferenced(object, mode, openErased);
  return object;
}

bool OdDbObjectId::isErasedInOwnerChain() const {
  OdDbObjectId id = *this;
  // Ownership chains are short; the guard stops a damaged, cyclic chain.
  for (int depth = 0; depth < 4096; ++depth) {
    if (id.isNullOrErased()) return true;
    OdDbObjectPtr object = id.openObject(OdDb::kForRead);
    if (!object) return true;
    const OdDbObjectId owner = object->owningObjectId();
    if (owner.isNull()) return false;
    id = owner;
  }
  return true;
}

// ---- read open scopes ---------------------------------------------------------------------------

namespace {

// The object of the stub where the quick open may open it: resident in its own stub, closed,
// not redirected, erased or a placeholder, its drawing not drawn by several threads and no
// overrule attached. Null otherwise.
OdDbObject* closedInItsStub(OdDbStub* stub) {
  OdDbDatabaseLink* link = stub ? stub->link() : nullptr;
  const bool plain = stub && stub->objectRaw() && (!link || link->multiThreadMode() == 0) &&
                     !stub->hasFlag(OdDbStubFlags::kRedirected | OdDbStubFlags::kPlaceholderMask |
                                    OdDbStubFlags::kErasedMask) &&
                     !odRxAnyOverruleAttached();
  auto* object = plain ? static_cast<OdDbObject*>(stub->objectRaw()) : nullptr;
  OdDbObjectImpl* impl = object ? object->impl() : nullptr;
  if (!impl || impl->currentOpenMode() != -1 || impl->stub() != stub) return nullptr;
  return object;
}

// The ends of the plain line an unloaded stub stands for, from its source's kept values, where
// nothing could answer otherwise for it: not redirected, erased or pinned, its drawing not drawn
// by several threads, no overrule attached.
bool keptLineInFile(OdDbStub* stub, OdGePoint3d ends[2], OdGeVector3d& normal) {
  if (!odDbIsUnloaded(stub) || stub->hasFlag(OdDbStubFlags::kRedirected |
                                             OdDbStubFlags::kErasedMask | OdDbStubFlags::kPinned))
    return false;
  OdDbDatabaseLink* link = stub->link();
  if (!link || link->multiThreadMode() != 0 || odRxAnyOverruleAttached()) return false;
  auto* source = static_cast<OdDbOnDemandSource*>(stub->objectRaw());
  const void* drawsLike = nullptr;
  return source && source->keptLineOf(stub, ends, normal, drawsLike);
}

}  // namespace

bool odDbExtentsInPlace(const OdDbObjectId& id, OdGeExtents3d& extents) {
  const OdDbObject* object = closedInItsStub(id.stub());
  return object && object->extentsWhileClosed(extents);
}

bool odDbAddExtentsInPlace(const OdDbObjectId& id, OdGeExtents3d& box, bool visibleOnly) {
  OdDbStub* const stub = id.stub();
  const OdDbObject* object = odDbIsUnloaded(stub) ? nullptr : closedInItsStub(stub);
  if (!object) {
    // A plain line left in its file is measured from its kept ends, as its object would add
    // them (visible, no thickness).
    OdGePoint3d ends[2];
    OdGeVector3d normal;
    if (!keptLineInFile(stub, ends, normal)) return false;
    box.addPoint(ends[0]);
    box.addPoint(ends[1]);
    return true;
  }
  return visibleOnly ? object->addVisibleExtentsWhileClosed(box)
                     : object->addExtentsWhileClosed(box);
}

const OdDbStub* odDbEntityLayerInPlace(const OdDbObjectId& id) {
  const OdDbObject* object = closedInItsStub(id.stub());
  if (!object || !object->isKindOf(OdDbEntity::desc())) return nullptr;
  const OdDbEntityImpl* entity = OdDbEntityImpl::getImpl(object);
  if (!entity->m_layerId.isNull()) return entity->m_layerId.stub();
  const OdDbDatabase* database = entity->database();
  return database ? database->idOfLayerZero().stub() : nullptr;
}

bool odDbNestedLineInPlace(const OdDbObjectId& id, const OdDbObject* previous,
                           OdGiNestedLine& line) {
  OdDbStub* stub = id.stub();
  const OdDbObject* object = closedInItsStub(stub);
  if (!object || !object->lineWhileClosed(line.ends, line.normal) ||
      !odDbTraitsForDrawAsBefore(object, previous))
    return false;
  line.drawable = object;
  line.id = stub;
  return true;
}

OdDbReadOpenScope::OdDbReadOpenScope(const OdDbObjectId& id) {
  OdDbStub* stub = id.stub();
  OdDbObject* object = closedInItsStub(stub);
  OdDbObjectImpl* impl = object ? object->impl() : nullptr;
  if (!impl) {
    m_ordinary = id.openObject(OdDb::kForRead);
    return;
  }
  // As plainOpen opens a closed object for read, the reference first.
  object->addRef();
  const OdUInt32 flagsBefore = impl->m_flags;
  impl->setFlags(kErasedAtOpen, false);
  impl->applyOpenMode(OdDb::kForRead);
  if (object->openHook(OdDb::kForRead) != eOk) {
    impl->m_flags = flagsBefore;
    object->release();
    return;
  }
  m_quick = object;
}

OdDbReadOpenScope::~OdDbReadOpenScope() {
  if (m_quick) m_quick->release();
}

// ---- stubs -------------------------------------------------------------------------------------

OdDbObject* OdDbStub::materialise() {
  if (!objectRaw()) return nullptr;
  // An object left in its file: its source reads it and binds it in its own place.
  if (hasFlag(OdDbStubFlags::kUnloaded)) {
    OdDbObject* object = static_cast<OdDbOnDemandSource*>(objectRaw())->loadObject(this);
    // The source hands over a reference of its own besides the stub's. The object is closed
    // already: the reference goes without the close of a last user, which would send an object
    // read on demand straight back to its file.
    if (object) object->impl()->m_nRefCounter.fetch_sub(1);
    return object;
  }
  if (hasFlag(OdDbStubFlags::kPlaceholderMask)) {
    // A placeholder produces the object when asked for the OdDbObject interface.
    OdRxObject* produced = objectRaw()->queryX(OdDbObject::desc());
    if (!produced) return nullptr;
    auto* object = static_cast<OdDbObject*>(produced);
    object->release();  // queryX added a reference; the placeholder keeps the object alive
    return object;
  }
  return static_cast<OdDbObject*>(objectRaw());
}

void OdDbStub::setObjectPointer(OdDbObject* object) {
  setObjectRaw(object);
  setFlags(OdDbStubFlags::kErased | OdDbStubFlags::kPermErased, false);
  if (object) {
    object->impl()->bindStub(this);
  }
}

void OdDbStub::bindFreshObject(OdDbObject* object) {
  if (!object || objectRaw()) {
    setObjectPointer(object);
    return;
  }
  // No other thread can reach the object: its count goes up as a plain store.
  std::atomic<OdInt32>& count = object->impl()->m_nRefCounter;
  count.store(count.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
  m_object.store(object, std::memory_order_release);
  setFlags(OdDbStubFlags::kErased | OdDbStubFlags::kPermErased, false);
  object->impl()->bindStub(this);
}

void OdDbStub::replaceObject(OdRxObject* object) { setObjectRaw(object); }

void OdDbStub::detachObject() {
  if (!objectRaw()) return;
  if (objectRaw()->numRefs() > 1 && !hasFlag(OdDbStubFlags::kPlaceholderMask)) {
    if (OdDbObject* object = materialise()) {
      OdDbObjectImpl* impl = object->impl();
      if (impl->m_pStub == this) {
        impl->setStub(nullptr);
        if (OdDbObjectRareFields* rare = impl->rareIfAny()) rare->m_xDictionaryId.setNull();
        impl->setDatabase(nullptr);
      }
    }
  }
  setObjectRaw(nullptr);
}

void OdDbStub::dropPermanently() {
  // No object keeps a stored copy, so there is none to add to the database's total.
  setFlags(OdDbStubFlags::kPermErased, true);
  detachObject();
}

void OdDbStub::pin() {
  if (OdRxObject* object = objectRaw()) object->addRef();
  setFlags(OdDbStubFlags::kPinned, true);
}

void OdDbStub::unpin() {
  if (!hasFlag(OdDbStubFlags::kPinned)) return;
  setFlags(OdDbStubFlags::kPinned, false);
  if (OdRxObject* object = objectRaw()) object->release();
}

// ---- stub factory and id map ------------------------------------------------------------------

OdDbStub* OdDbStubExtFactory::createStub(const OdDbStubOrigin* origin, OdUInt64 handle) {
  return new OdDbStub(origin, handle);
}

void OdDbStubExtFactory::freeStub(OdDbStub* stub) {
  if (!stub) return;
  stub->detachObject();
  delete stub;
}

OdDbStubFactory* odDbStubFactory() {
  static OdDbStubExtFactory factory;
  return &factory;
}

OdDbIdMap::OdDbIdMap(OdDbDatabase* database, OdDbDatabaseLink* link, OdDbStubFactory* factory)
    : m_origin{database, link}, m_factory(factory ? factory : odDbStubFactory()) {}

OdDbIdMap::~OdDbIdMap() {
  // Objects may hold ids of one another; detach every object first so that no destructor meets
  // a freed stub, then free the stubs. Handle order keeps the destructors' order the same from
  // one run to the next.
  const std::vector<OdDbStub*> stubs = m_stubs.inHandleOrder();
  for (OdDbStub* stub : stubs) stub->detachObject();
  for (OdDbStub* stub : stubs) m_factory->freeStub(stub);
  if (m_ownStub) {
    m_ownStub->detachObjectRaw();  // the database owns this map: no reference to drop
    m_factory->freeStub(m_ownStub);
  }
}

OdDbStub* OdDbIdMap::find(OdUInt64 handle) const { return handle ? m_stubs.find(handle) : nullptr; }

OdDbStub* OdDbIdMap::insert(OdUInt64 handle) {
  if (handle == 0 || m_stubs.find(handle)) return nullptr;
  return insertMissing(handle);
}

OdDbStub* OdDbIdMap::insertMissing(OdUInt64 handle) {
  OdDbStub* stub = m_factory->createStub(&m_origin, handle);
  m_stubs.add(stub);
  if (handle >= m_nextHandle && handle < kHandleCeiling) m_nextHandle = handle + 1;
  return stub;
}

OdDbStub* OdDbIdMap::databaseStub() {
  if (!m_ownStub) {
    m_ownStub = m_factory->createStub(&m_origin, 0);
    m_ownStub->setFlags(OdDbStubFlags::kDatabaseStub, true);
  }
  return m_ownStub;
}

std::vector<OdDbStub*> OdDbIdMap::stubsInHandleOrder() const { return m_stubs.inHandleOrder(); }
