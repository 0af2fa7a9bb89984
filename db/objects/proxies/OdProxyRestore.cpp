// Rebuilding the object a proxy stands for, from the data the proxy kept, once its class is one
// this program implements.
#include "db/objects/proxies/OdProxyRestore.h"
#include <algorithm>
#include <optional>
#include <vector>
#include "db/core/database/OdDbComposeForLoad.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/entity/OdDbEntity.h"
#include "db/core/entity/OdDbEntityImpl.h"
#include "db/core/object/OdDbHandleIds.h"
#include "db/core/database/OdDbHostAppServices.h"
#include "db/core/object/OdDbIdMap.h"
#include "db/core/object/OdDbObjectsAhead.h"
#include "db/core/object/OdDbResidentObject.h"
#include "db/objects/proxies/OdDbProxyEntity.h"
#include "db/objects/proxies/OdDbProxyEntityData.h"
#include "db/objects/proxies/OdDbProxyObject.h"
#include "db/objects/proxies/OdProxyRoundTrip.h"
#include "platform/dwg/OdDwgFileStream.h"
#include "platform/dxf/OdDbDxfInFiler.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdProxyClass.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

// Data written for a file format newer than any this program reads is never rebuilt.
constexpr int kNewestRestorableVersion = OdDb::vAC32;
// DWG-form data is read back by the version it was written for: R13 on.
constexpr int kOldestRestorableDwgVersion = OdDb::vAC12;

// A new, free-standing object of the proxy's real class when this program implements it (a
// class that only makes proxies again, or of the other kind, gives none).
OdDbObjectPtr newObjectOfRealClass(OdDbObject* proxy, OdProxyStuff& stuff) {
  if (stuff.m_realClass.isNull()) return OdDbObjectPtr();
  OdRxClassPtr cls = odrxFindClass(stuff.m_realClass->name());
  if (cls.isNull() || OdProxyClass::cast(cls.get())) return OdDbObjectPtr();
  OdRxObjectPtr made = cls->create();
  if (made.isNull()) return OdDbObjectPtr();
  OdDbObjectPtr object = OdDbObject::cast(made.get());
  if (object.isNull()) odThrowNotThatKindOfClass(made->isA(), OdDbObject::desc());
  if (OdProxyStuff* again = odDbProxyStuff(object.get())) {
    if (again->m_createdAsWrapper) stuff.m_createdAsWrapper = true;
    return OdDbObjectPtr();
  }
  const bool proxyIsEntity = OdDbEntity::cast(proxy) != nullptr;
  if ((OdDbEntity::cast(object.get()) != nullptr) != proxyIsEntity) return OdDbObjectPtr();
  return object;
}

bool restorableForm(const OdProxyStuff& stuff) {
  if (stuff.m_dataVersion > kNewestRestorableVersion) return false;
  // DXF-form data is rebuilt from its items; a DWG record of R14 or older keeps them encoded
  // in its bits, which are written back as they came but not read.
  if (stuff.m_dataIsDxfForm) return !stuff.m_dxfItems.empty();
  return stuff.m_dataVersion >= kOldestRestorableDwgVersion;
}

// DWG-form data: the proxy writes its object part and its data as the real class's record, in
// the version the data was written for; the new object, holding the proxy's id by then, reads
// that record (with the kept strings as its string stream from R2007 on).
void rebuildFromDwgRecord(OdDbObject* proxy, OdProxyStuff& stuff, OdDbObject* made,
                          OdDbDatabase* db) {
  const int version = stuff.m_dataVersion;
  const int codePage = db->getDWGCODEPAGE();
  OdStaticRxObject<OdDwgFileStreamWriter> out(version, codePage);
  out.setDatabase(db);
  stuff.m_saveAsRealClass = true;
  proxy->writeDwgFields(&out);

  const OdDbObjectId id = proxy->selfId();
  proxy->handOverIdentityAndGsNode(made);

  DwgBitReader main(out.main().bytes().data(), out.main().bytes().size(), version, "proxy data");
  main.setCodePage(codePage);
  main.setBitLimit(out.main().bitSize());
  std::optional<DwgBitReader> strings;
  const bool stringStreams = version >= OdDb::vAC21;
  if (stringStreams && stuff.m_stringDataBitCount != 0) {
    strings.emplace(stuff.m_stringData.data(), stuff.m_stringData.size(), version, "proxy strings");
    strings->setCodePage(codePage);
    strings->setBitLimit(stuff.m_stringDataBitCount);
  }
  DwgBitReader handles(out.handles().bytes().data(), out.handles().bytes().size(), version,
                       "proxy references");
  handles.setBitLimit(out.handles().bitSize());
  OdDbHandleIds ids(db);
  OdStaticRxObject<OdDwgFileStream> in;
  in.setStreams(main, strings, handles, stringStreams && !strings);
  in.setVersion(version, stuff.m_dataMaintenanceVersion);
  in.setDatabase(db);
  in.setResolver(&ids);
  in.setObjectHandle(id.handle());
  const OdResult result = made->readDwgFields(&in);
  if (result != eOk) throw OdError(result);
}

// DXF-form data: the object (and entity) part goes over through a copy, the new object takes
// the proxy's id, then reads the kept items of its class.
void rebuildFromDxfItems(OdDbObject* proxy, OdProxyStuff& stuff, OdDbObject* made,
                         OdDbDatabase* db) {
  auto copy = OdDbMemoryDwgFiler::createObject(OdDb::kCopyFiler, OdDb::kDHL_CURRENT, db);
  if (OdDbEntity* entity = OdDbEntity::cast(proxy)) {
    entity->OdDbEntity::writeDwgFields(copy.get());
    copy->rewind();
    const OdResult result = static_cast<OdDbEntity*>(made)->OdDbEntity::readDwgFields(copy.get());
    if (result != eOk) throw OdError(result);
  } else {
    proxy->OdDbObject::writeDwgFields(copy.get());
    copy->rewind();
    const OdResult result = made->OdDbObject::readDwgFields(copy.get());
    if (result != eOk) throw OdError(result);
  }
  OdDbObjectImpl::getImpl(made)->storeXDictionaryId(OdDbObjectId());
  proxy->handOverIdentityAndGsNode(made);
  // The object part of the items is empty: the reactors the proxy had stay.
  const OdDbObjectIdArray reactors = OdDbObjectImpl::getImpl(made)->rare().m_persistentReactors;

  auto in = OdDbDxfInFiler::createOnGroups(stuff.m_dxfItems, stuff.m_dataVersion, db);
  in->setDwgVersion(stuff.m_dataVersion, stuff.m_dataMaintenanceVersion);
  in->setHandleResolver(
      [db](const OdDbHandle& handle, int) { return db->getOdDbObjectId(handle.value()); });
  const OdResult result = made->readDxfFields(in.get());
  if (OdDbObjectImpl::getImpl(made)->rareIfAny() || !reactors.isEmpty())
    OdDbObjectImpl::getImpl(made)->rareForWrite().m_persistentReactors = reactors;
  if (result != eOk) throw OdError(result);
}

void reportUnrestoredProxy(OdDbObject* proxy, OdDbDatabase* db, const OdString& className,
                           OdDbAuditInfo* audit) {
  const OdString text = OdString().format(u"Can't restore %ls from Proxy", className.c_str());
  if (audit) {
    audit->printError(proxy, text, OdString(u"Invalid"), OdString(u"Skip"));
    audit->addErrorsFound(1);
    if (audit->wantsFixes()) audit->addErrorsFixed(1);
  } else if (db && db->appServices()) {
    db->appServices()->warning(text);
  }
}

}  // namespace

OdResult odRestoreRealObject(OdDbObject* proxy, OdDbAuditInfo* audit) {
  OdProxyStuff* stuff = odDbProxyStuff(proxy);
  OdDbDatabase* db = proxy ? OdDbObjectImpl::getImpl(proxy)->database() : nullptr;
  if (!stuff || !db || proxy->selfId().isNull() || !restorableForm(*stuff)) return eOk;
  OdDbObjectPtr made = newObjectOfRealClass(proxy, *stuff);
  if (made.isNull()) return eOk;

  OdDbObjectPtr keepProxy(proxy);
  const OdString className = stuff->m_realClass->name();
  try {
    if (stuff->m_dataIsDxfForm)
      rebuildFromDxfItems(proxy, *stuff, made.get(), db);
    else
      rebuildFromDwgRecord(proxy, *stuff, made.get(), db);
  } catch (const std::exception&) {
    stuff->m_saveAsRealClass = false;
    // The id goes back to the proxy, which stays what it was.
    try {
      if (!OdDbObjectImpl::getImpl(made.get())->objectId().isNull())
        made->handOverIdentityAndGsNode(proxy);
    } catch (const OdError&) {
      // The hand-back refuses only where nothing was handed over.
    }
    reportUnrestoredProxy(proxy, db, className, audit);
    return eOk;
  }

  if (OdDbEntity* entity = OdDbEntity::cast(made.get())) {
    OdDbEntityImpl* record = OdDbEntityImpl::getImpl(entity);
    const auto& proxyGraphics = OdDbEntityImpl::getImpl(proxy)->entityRare().m_graphicsData;
    if (record->entityRare().m_graphicsData.empty() && !proxyGraphics.empty())
      record->entityRareForWrite().m_graphicsData = proxyGraphics.bytes();
    try {
      odApplyProxyDataTransform(entity);
    } catch (const OdError& e) {
      reportUnrestoredProxy(entity, db, className + u": " + e.description(), audit);
    }
  }
  return eOk;
}

int odDbRestoreProxiesAfterLoad(OdDbDatabase* db, int format, int version, OdDbAuditInfo* audit,
                                const std::vector<OdDbStub*>* among) {
  OdDbIdMap* map = db ? OdDbDatabaseImpl::getImpl(db)->idMap() : nullptr;
  if (!map) return 0;
  int restored = 0;
  // Whether an object is a proxy depends on its class alone: the class of the last object found
  // not to be one lets the drawing's runs of lines and the like pass without a look-up.
  const OdRxClass* lastPlainClass = nullptr;
  std::vector<OdDbStub*> stubs;
  if (among) {
    stubs = *among;
    std::sort(stubs.begin(), stubs.end(), [](const OdDbStub* a, const OdDbStub* b) {
      return a->handle() < b->handle();
    });
  } else {
    stubs = map->stubsInHandleOrder();
  }
  const auto stubAt = [&stubs](std::size_t at) { return stubs[at]; };
  for (std::size_t i = 0; i < stubs.size(); ++i) {
    // The look at an object's class waits for its stub and then the object: both are fetched
    // some objects ahead.
    OdDbObjectsAhead::fetchObjects(i, stubs.size(), stubAt);
    OdDbStub* stub = stubs[i];
    if (stub->hasFlag(OdDbStubFlags::kPlaceholder)) continue;
    OdRxObject* held = stub->objectRaw();
    if (!held) continue;
    const OdRxClass* heldClass = held->isA();
    if (heldClass == lastPlainClass) continue;
    OdProxyStuff* stuff = odDbProxyStuff(odDbObjectOrNull(held));
    if (!stuff) {
      lastPlainClass = heldClass;
      continue;
    }
    const bool wrapped = stuff->m_createdAsWrapper || stuff->m_createdAsDxfZombie;
    // Most proxies stand for classes this program does not implement: asked by name first.
    if (!wrapped &&
        (stuff->m_realClass.isNull() || odrxFindClass(stuff->m_realClass->name()).isNull()))
      continue;
    const OdDbObjectId id(stub);
    OdDbObjectPtr proxy = id.openObject(OdDb::kForWrite);
    if (proxy.isNull() || !odDbProxyStuff(proxy.get())) continue;
    if (wrapped) odProxyReadRoundTripXData(proxy.get());
    odRestoreRealObject(proxy.get(), audit);
    proxy.release();
    OdDbObjectPtr now = id.openObject(OdDb::kForWrite);
    if (now.isNull() || odDbProxyStuff(now.get())) continue;
    ++restored;
    odDbComposeForLoad(now.get(), format, version, audit);
  }
  return restored;
}
