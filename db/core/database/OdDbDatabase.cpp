#include "db/core/database/OdDbDatabase.h"
#include <algorithm>
#include <cstddef>
#include <new>
#include <vector>
#include "db/core/database/OdDbDatabaseExtensions.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/object/OdDbDrawingClasses.h"
#include "db/core/object/OdDbObjectReactor.h"
#include "platform/filers/OdDbStub.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdProxyClass.h"
#include "platform/kernel/OdRxDictionary.h"
#include "platform/kernel/OdRxEvent.h"
#include "platform/kernel/OdRxObjectImpl.h"

ODRX_DEFINE_RTTI_MEMBERS(OdDbDatabase, OdDbObject)

OdRxObjectPtr OdDbDatabase::pseudoConstructor() {
  // The helper class adds nothing; the database is handed out with its creator's reference.
  OdDbDatabase* db = new OdDbDatabaseHelper();
  return OdRxObjectPtr(static_cast<OdRxObject*>(db), kOdRxObjAttach);
}

void OdDbDatabase::rxInitClass() {
  if (g_pDesc) throw OdError(eExtendedError);
  OdRxClassPtr parent = odrxFindClass(u"AcDbObject");
  g_pDesc = newOdRxClass(u"OdDbDatabase", parent.get(), &OdDbDatabase::pseudoConstructor);
}

void OdDbDatabase::rxUninitClass() {
  if (!g_pDesc) throw OdError(eNotInitializedYet);
  OdRxClass* cls = g_pDesc;
  g_pDesc = nullptr;
  deleteOdRxClass(cls);
}

void odDbRegisterDatabaseClass() { OdDbDatabase::rxInitClass(); }
void odDbUnregisterDatabaseClass() { OdDbDatabase::rxUninitClass(); }

OdUInt32 odTransparencyFromFraction(double fraction) {
  OdUInt32 alpha = 0;
  if (fraction > 1.0)
    alpha = 255;
  else if (fraction > 0.0)
    alpha = OdUInt32(fraction * 255.0);
  return 0x2000000u | alpha;
}

// ---- construction and release ----

OdDbDatabase::OdDbDatabase() : OdDbObject(new OdDbDatabaseImpl()), m_pDbImpl(nullptr) {
  m_pDbImpl = static_cast<OdDbDatabaseImpl*>(impl());
  OdDbDatabaseImpl* rec = m_pDbImpl;
  rec->m_pOwnDatabase = this;
  rec->m_unitsFormatter.setDatabase(this);
  rec->m_idMap = std::make_unique<OdDbIdMap>(this, rec);
  // The database's own stub (handle 0) becomes its id and holds a reference to it: a count of 1
  // therefore means no one else holds the database.
  OdDbStub* own = rec->m_idMap->databaseStub();
  rec->setStub(own);
  rec->setDatabase(this);
  rec->m_fullUndoMark = -1;
  rec->m_partialUndoMark = -1;
  own->setObjectRaw(static_cast<OdDbObject*>(this));
  own->setFlags(OdDbStubFlags::kDatabaseStub);
  // The annotation-scale collections, when the default content is attached (a bare core has no
  // annotation scales to collect).
  if (OdDbDefaultContentPE* content = odDbDefaultContentIfAttached())
    rec->m_objectContextManager = content->createObjectContextManager(this);
}

bool OdDbDatabase::loadedFromDxf() const { return m_pDbImpl->m_loaderKind == 1; }

OdDbDatabase::~OdDbDatabase() {
  // Objects go while the database is still whole: they may tell its reactors goodbye.
  if (m_pDbImpl && m_pDbImpl->m_idMap) {
    OdDbStub* own = m_pDbImpl->m_idMap->databaseStub();
    if (own->objectRaw() == static_cast<OdRxObject*>(static_cast<OdDbObject*>(this)))
      own->detachObjectRaw();
    m_pDbImpl->m_idMap.reset();
    m_pDbImpl->m_pStub = nullptr;
  }
  m_pDbImpl = nullptr;
}

void OdDbDatabase::dropReference() {
  OdDbObjectImpl* rec = impl();
  if (rec->m_nRefCounter.fetch_sub(1) - 1 != 1) return;
  // Keep the database alive while it is announced.
  rec->m_nRefCounter = 2;
  OdRxObjectPtr eventObject = odrxGetService(u"OdRxEvent");
  if (!eventObject.isNull()) {
    OdSmartPtr<OdRxEventImpl> events(eventObject);  // not an event object: NotThatKindOfClass
    events->fire_databaseToBeDestroyed(this);
  }
  // Goodbye goes out from a snapshot of the reactor list; a reactor removed meanwhile is skipped.
  const OdArray<OdDbDatabaseReactor*> snapshot = m_pDbImpl->m_reactors;
  for (OdDbDatabaseReactor* reactor : snapshot)
    if (m_pDbImpl->m_reactors.contains(reactor)) reactor->goodbye(this);
  rec->m_nRefCounter.fetch_sub(1);
  delete this;
}

long OdDbDatabase::numRefs() const { return long(impl()->m_nRefCounter.load()) - 1; }

// ---- objects ----

OdDbObjectId OdDbDatabase::addObjectWithOwner(OdDbObject* object, const OdDbObjectId& owner,
                                              OdUInt64 handle) {
  if (!object) return OdDbObjectId();
  OdDbObjectImpl* rec = OdDbObjectImpl::getImpl(object);
  if (rec->database() && rec->database() != this) throw OdError(eWrongDatabase);
  if (rec->m_pStub) return OdDbObjectId();

  OdDbDatabaseImpl* db = m_pDbImpl;
  const OdUInt64 useHandle = handle ? handle : nextFreeHandle();
  OdDbStub* stub = db->m_idMap->insert(useHandle);
  if (!stub) throw OdError(eHandleExists);  // the object stays outside the database

  stub->setObjectPointer(object);
  stub->setOwner(owner);
  recordClassOfObject(object);
  // Objects read from R12 and older files keep their original form until converted.
  if (!(db->m_beingLoaded && db->m_loadedVersion <= 16)) stub->setFlags(OdDbStubFlags::kConverted);
  rec->moveFieldsIntoDatabase(object);
  db->m_changeState |= 0x4;
  OdDbObject::assertWriteAndRecordUndo(object, false, true);
  rec->m_fullUndoMark = db->m_transactionDepth;
  object->assignOwner(owner);
  return OdDbObjectId(stub);
}

OdDbObjectId OdDbDatabase::getOdDbObjectId(OdUInt64 handle) const {
  return OdDbObjectId(m_pDbImpl->m_idMap->find(handle));
}

OdUInt64 OdDbDatabase::nextFreeHandle() const {
  const OdUInt64 next = m_pDbImpl->m_idMap->nextHandle();
  // A seed read from a damaged file may stand at the top of the range, where nothing follows.
  const OdUInt64 seed =
      m_pDbImpl->m_handseed < OdDbIdMap::kHandleCeiling ? m_pDbImpl->m_handseed : 0;
  return seed > next ? seed : next;
}

OdUInt64 OdDbDatabase::handseed() const { return m_pDbImpl->m_handseed; }
void OdDbDatabase::setHandseed(OdUInt64 value) { m_pDbImpl->m_handseed = value; }

// ---- classes ----

namespace {
bool isBuiltInClass(const OdRxClass* cls) { return odDbDwgClassMap().holds(cls); }

// The record kept for a class: the class itself when it is a proxy class already, else a proxy
// class filled as a copy of it.
OdRxClassPtr classRecordFor(OdRxClass* cls) {
  if (OdProxyClass::desc() && cls->isKindOf(OdProxyClass::desc())) return OdRxClassPtr(cls);
  OdRxObjectPtr made = odrxCreateObject(u"OdProxyClass");
  OdSmartPtr<OdProxyClass> record(made);
  record->copyFrom(cls);
  return OdRxClassPtr(record.get());
}

int lastIndexOf(const std::vector<std::pair<OdString, OdRxClassPtr>>& classes,
                const OdString& name) {
  // Names equal without case are of one length: most classes are passed over on that alone.
  const std::size_t length = name.view().size();
  for (int i = int(classes.size()) - 1; i >= 0; --i)
    if (classes[i].first.view().size() == length && classes[i].first.iCompare(name) == 0) return i;
  return -1;
}
}  // namespace

void OdDbDatabase::recordClassOfObject(const OdDbObject* object) {
  OdRxClass* cls = object->isA();
  if (!cls || isBuiltInClass(cls)) return;
  std::vector<const OdRxClass*>& listed = m_pDbImpl->m_listedClasses;
  if (std::find(listed.rbegin(), listed.rend(), cls) != listed.rend()) return;
  const OdString name = cls->name();
  if (lastIndexOf(m_pDbImpl->m_classes, name) < 0) {
    m_pDbImpl->m_classes.emplace_back(name, classRecordFor(cls));
    m_pDbImpl->m_classesChanged = true;
  }
  listed.push_back(cls);
}

void OdDbDatabase::addClassToDictionary(OdRxClass* cls, bool moveToEnd) {
  if (!cls) throw OdError(eNullObjectPointer);
  auto& classes = m_pDbImpl->m_classes;
  const OdString name = cls->name();
  const int found = lastIndexOf(classes, name);
  if (found >= 0) {
    if (!moveToEnd) return;
    const auto copy = classes[found];
    classes.push_back(copy);
    return;
  }
  classes.emplace_back(name, classRecordFor(cls));
  m_pDbImpl->m_classesChanged = true;
}

void OdDbDatabase::addClassAtNumber(int number, OdRxClass* cls) {
  if (!cls) throw OdError(eNullObjectPointer);
  auto& classes = m_pDbImpl->m_classes;
  // Class numbers come from the file; an absurd one must not fill memory with copies.
  if (number < 500 || number > 500 + 0xFFFF) throw OdError(eInvalidInput);
  if (classes.empty() && int(classes.size()) + 500 < number) throw OdError(eInvalidInput);
  while (int(classes.size()) + 500 < number) {
    const auto first = classes.front();
    classes.push_back(first);
  }
  const OdString name = cls->name();
  const int found = lastIndexOf(classes, name);
  if (found >= 0) {
    const auto copy = classes[found];
    classes.push_back(copy);
  } else {
    classes.emplace_back(name, OdRxClassPtr(cls));
  }
  m_pDbImpl->m_classesChanged = true;
}

int OdDbDatabase::numClasses() const { return int(m_pDbImpl->m_classes.size()); }

OdRxClass* OdDbDatabase::classAt(int position) const {
  const auto& classes = m_pDbImpl->m_classes;
  if (position < 0 || position >= int(classes.size())) return nullptr;
  return classes[position].second.get();
}

OdString OdDbDatabase::classNameAt(int position) const {
  const auto& classes = m_pDbImpl->m_classes;
  if (position < 0 || position >= int(classes.size())) return OdString();
  return classes[position].first;
}

int OdDbDatabase::classNumberOf(const OdString& name) const {
  const int found = lastIndexOf(m_pDbImpl->m_classes, name);
  return found < 0 ? -1 : 500 + found;
}

OdRxClass* OdDbDatabase::findClass(const OdString& name) const {
  const int found = lastIndexOf(m_pDbImpl->m_classes, name);
  return found < 0 ? nullptr : m_pDbImpl->m_classes[found].second.get();
}

// ---- registered applications ----

bool OdDbDatabase::addRegisteredApplication(const OdString& name) {
  if (!m_pDbImpl->registeredAppId(name).isNull()) return false;
  return !m_pDbImpl->addRegisteredApp(name).isNull();
}

// ---- reactors ----

void OdDbDatabase::addReactor(OdDbDatabaseReactor* reactor) {
  if (reactor && !m_pDbImpl->m_reactors.contains(reactor)) m_pDbImpl->m_reactors.push_back(reactor);
}

void OdDbDatabase::removeReactor(OdDbDatabaseReactor* reactor) {
  auto& reactors = m_pDbImpl->m_reactors;
  for (unsigned i = 0; i < reactors.size(); ++i) {
    if (reactors[i] == reactor) {
      reactors.removeAt(i);
      return;
    }
  }
}

// ---- host and loading ----

OdDbHostAppServices* OdDbDatabase::appServices() const { return m_pDbImpl->m_pHostApp; }
void OdDbDatabase::setAppServices(OdDbHostAppServices* services) {
  m_pDbImpl->m_pHostApp = services;
}
int OdDbDatabase::fileVersion() const { return m_pDbImpl->m_loadedVersion; }
bool OdDbDatabase::isBeingLoaded() const { return m_pDbImpl->m_beingLoaded; }

void OdDbDatabase::setBeingLoaded(bool loading, int version, int loaderKind) {
  m_pDbImpl->m_beingLoaded = loading;
  m_pDbImpl->m_loadLayerNames.clear();
  m_pDbImpl->m_loadLayerSlots.fill({});
  m_pDbImpl->m_loadMissingLayers.clear();
  m_pDbImpl->m_loadPaperSpace = {};
  if (loading) {
    m_pDbImpl->m_loadedVersion = version;
    m_pDbImpl->m_loaderKind = loaderKind;
  }
}

void OdDbDatabase::setMultiThreadMode(int mode) {
  if (mode < 0 || mode > 2) throw OdError(eInvalidInput);
  const int previous = m_pDbImpl->m_multiThreadMode;
  m_pDbImpl->m_multiThreadMode = mode;
  if (previous != 1 || mode == 1 || !m_pDbImpl->m_idMap) return;
  // The threads drew with the objects they read first held open for reading (pinned); once
  // one thread is left they are let go, closed as their last reader would close them.
  std::vector<OdDbStub*> pinned;
  m_pDbImpl->m_idMap->forEachStubInHandleOrder([&pinned](OdDbStub* stub) {
    if (stub->hasFlag(OdDbStubFlags::kPinned)) pinned.push_back(stub);
  });
  for (OdDbStub* stub : pinned) stub->unpin();
}

int OdDbDatabase::multiThreadMode() const { return m_pDbImpl->m_multiThreadMode; }

OdRxObjectPtr OdDbDatabase::objectContextManager() const {
  return m_pDbImpl->m_objectContextManager;
}

OdFileDependencyManager& OdDbDatabase::fileDependencyManager() {
  return OdDbDatabaseImpl::getImpl(this)->m_fileDependencies;
}
