// What a proxy becomes when it is saved to an older format, and how it comes back. A file older
// than R13 (AC1012) holds no proxies: a proxy entity is replaced by the entities its graphics
// describe. A file of R13 or R14 holds proxies but knows no class newer than itself: the proxy is
// saved as a wrapper, and its real class, data version and form ride along as "ACAD" extended data
// behind the marker "AcadProxyRoundTripData"; a later read turns the wrapper back into the proxy
// it was, or into the real object when this program implements the class.
#include "db/objects/proxies/OdProxyRoundTrip.h"
#include <vector>
#include "db/annotation/dimensions/OdDbExplodeForSave.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/entity/OdDbEntity.h"
#include "db/core/object/OdDbObjectImpl.h"
#include "db/objects/proxies/OdDbProxyEntity.h"
#include "db/objects/proxies/OdDbProxyObject.h"
#include "db/objects/proxies/OdDbProxyWrapperClasses.h"

namespace {

const OdChar kProxyRoundTripApp[] = u"ACAD";
const OdChar kProxyRoundTripMarker[] = u"AcadProxyRoundTripData";
// Proxies nest through their owned references; a damaged drawing may make them a cycle.
constexpr int kDeepestOwnedProxy = 32;

OdUInt32 proxyVersionWord(const OdProxyStuff& stuff) {
  return OdUInt32(stuff.m_dataMaintenanceVersion) << 16 | OdUInt16(stuff.m_dataVersion);
}

// The items of the object's "ACAD" extended data after its 1001 head (none without).
std::vector<OdResBufPtr> acadItemsOf(const OdDbObject* object) {
  std::vector<OdResBufPtr> items;
  OdResBufPtr chain = object->xdataForApplication(OdString(kProxyRoundTripApp));
  for (OdResBuf* item = chain.isNull() ? nullptr : chain->next(); item; item = item->next())
    items.push_back(OdResBufPtr(item));
  return items;
}

void setAcadItems(OdDbObject* object, const std::vector<OdResBufPtr>& items) {
  OdResBufPtr head = OdResBuf::newRb(1001, OdString(kProxyRoundTripApp));
  OdResBuf* tail = head.get();
  for (const OdResBufPtr& item : items) tail = tail->setNext(item.get());
  tail->setNext(nullptr);
  object->setXData(head.get());
}

void registerRealClassInDatabase(const OdProxyStuff& stuff, OdDbDatabase* db) {
  if (db && !stuff.m_realClass.isNull() && !db->findClass(stuff.m_realClass->name()))
    db->addClassToDictionary(stuff.m_realClass.get());
}

void convertProxyForSave(OdDbObject* object, int format, int version, bool saveRoundTrip,
                         int depth);

// Proxies owned through the data's ownership references convert with their owner.
void convertOwnedProxiesForSave(OdProxyStuff& stuff, int format, int version, bool saveRoundTrip,
                                int depth) {
  if (depth >= kDeepestOwnedProxy) return;
  for (const OdProxyReference& ref : stuff.m_references) {
    if (ref.kind != kOdProxySoftOwner && ref.kind != kOdProxyHardOwner) continue;
    OdDbObjectPtr owned;
    if (ref.id.tryOpenReferenced(owned, OdDb::kForWrite) != eOk || owned.isNull()) continue;
    if (odDbProxyStuff(owned.get()))
      convertProxyForSave(owned.get(), format, version, saveRoundTrip, depth + 1);
  }
}

void convertProxyForSave(OdDbObject* object, int format, int version, bool saveRoundTrip,
                         int depth) {
  OdProxyStuff* stuff = odDbProxyStuff(object);
  if (!stuff) return;
  OdDbObjectImpl* impl = OdDbObjectImpl::getImpl(object);
  if (auto* entity = OdDbEntity::cast(object).get()) {
    OdDbEntityImpl::getImpl(entity)->convertForSaveVersion(entity, format, version, saveRoundTrip);
    return;  // the entity's own conversion ran the proxy steps
  }
  impl->convertExtDictForSave(object, format, version, saveRoundTrip);
  odProxyWriteRoundTripXData(object, version);
  convertOwnedProxiesForSave(*stuff, format, version, saveRoundTrip, depth);
}

}  // namespace

void odProxyWriteRoundTripXData(OdDbObject* object, int targetVersion) {
  OdProxyStuff* stuff = odDbProxyStuff(object);
  if (!stuff || !(targetVersion < stuff->m_dataVersion && targetVersion < OdDb::vAC150)) return;
  OdDbDatabase* db = object->hostDatabase();
  const int number =
      db && !stuff->m_realClass.isNull() ? db->classNumberOf(stuff->m_realClass->name()) : -1;
  std::vector<OdResBufPtr> items = acadItemsOf(object);
  items.push_back(OdResBuf::newRb(1000, OdString(kProxyRoundTripMarker)));
  items.push_back(OdResBuf::newRb(1071, OdInt64(number < 0 ? 0 : number)));
  items.push_back(OdResBuf::newRb(1071, OdInt64(OdInt32(proxyVersionWord(*stuff)))));
  items.push_back(OdResBuf::newRb(1070, OdInt64(stuff->m_dataIsDxfForm ? 1 : 0)));
  setAcadItems(object, items);
  // The real class stays in the drawing's class list; the record goes out as a wrapper.
  registerRealClassInDatabase(*stuff, db);
  stuff->m_createdAsWrapper = true;
  stuff->m_realClass =
      stuff->graphicsHolder() ? odDbProxyEntityWrapperClass() : odDbProxyObjectWrapperClass();
  registerRealClassInDatabase(*stuff, db);
}

bool odProxyReadRoundTripXData(OdDbObject* object) {
  OdProxyStuff* stuff = odDbProxyStuff(object);
  if (!stuff || !(stuff->m_createdAsWrapper || stuff->m_createdAsDxfZombie)) return false;
  std::vector<OdResBufPtr> items = acadItemsOf(object);
  std::size_t at = 0;
  while (at < items.size() && !(items[at]->restype() == 1000 &&
                                items[at]->getString() == OdString(kProxyRoundTripMarker)))
    ++at;
  if (at + 3 >= items.size() || items[at + 1]->restype() != 1071 ||
      items[at + 2]->restype() != 1071 || items[at + 3]->restype() != 1070)
    return false;
  OdDbDatabase* db = object->hostDatabase();
  OdRxClass* cls = db ? db->classAt(items[at + 1]->getInt32() - 500) : nullptr;
  if (!cls) return false;
  const OdUInt32 word = OdUInt32(items[at + 2]->getInt32());
  stuff->m_realClass = cls;
  stuff->m_dataVersion = OdInt16(word & 0xFFFF);
  stuff->m_dataMaintenanceVersion = OdInt32(word >> 16);
  stuff->m_dataIsDxfForm = items[at + 3]->getInt16() != 0;
  stuff->m_createdAsWrapper = false;
  stuff->m_createdAsDxfZombie = false;
  items.erase(items.begin() + std::ptrdiff_t(at), items.begin() + std::ptrdiff_t(at + 4));
  if (items.empty())
    object->setXData(OdResBuf::newRb(1001, OdString(kProxyRoundTripApp)).get());
  else
    setAcadItems(object, items);
  return true;
}

void OdDbProxyEntityImpl::convertForSaveVersion(OdDbObject* object, int format, int version,
                                                bool saveRoundTrip) {
  OdDbEntityImpl::convertForSaveVersion(object, format, version, saveRoundTrip);
  if (version < OdDb::vAC12) {
    // The older file holds the entities the graphics describe in place of the proxy, which
    // leaves the drawing even when its class would refuse the erase.
    OdDbEntity* entity = OdDbEntity::cast(object).get();
    if (!entity) return;
    odExplodeGeometryForSave(entity, true);
    if (m_pStub && !entity->isMarkedErased()) setErasedBit(true);
    return;
  }
  odProxyWriteRoundTripXData(object, version);
  convertOwnedProxiesForSave(*this, format, version, saveRoundTrip, 0);
}

void odDbProxyObjectConvertForSave(OdDbObject* object, int format, int version,
                                   bool saveRoundTrip) {
  convertProxyForSave(object, format, version, saveRoundTrip, 0);
}
