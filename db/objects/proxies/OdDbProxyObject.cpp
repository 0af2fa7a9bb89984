// The proxy object: its fields are the object part and the holder's.
#include "db/objects/proxies/OdDbProxyObject.h"
#include "db/core/object/OdDbClassMacros.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/objects/proxies/OdDbProxyEntity.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/kernel/OdError.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbProxyObject, OdDbObject, OdDbProxyObjectImpl, u"AcDbProxyObject")

void OdDbProxyObjectImpl::beforeDxfOut(OdDbDxfFiler* filer) { decideSaveAsRealClass(filer); }

// The flags and the three names below come from the holder, which answers for the class the proxy
// stands for; isA() on the proxy would give the proxy class instead.
OdUInt32 OdDbProxyObject::proxyFlags() const {
  assertReadEnabled();
  return OdDbProxyObjectImpl::getImpl(this)->realClassProxyFlags();
}

OdString OdDbProxyObject::proxiedClassName() const {
  assertReadEnabled();
  return OdDbProxyObjectImpl::getImpl(this)->realClassName();
}

OdString OdDbProxyObject::proxiedDxfName() const {
  assertReadEnabled();
  return OdDbProxyObjectImpl::getImpl(this)->realClassDxfName();
}

OdString OdDbProxyObject::proxiedAppName() const {
  assertReadEnabled();
  return OdDbProxyObjectImpl::getImpl(this)->realClassAppName();
}

std::vector<OdProxyReference> OdDbProxyObject::referencedIds() const {
  assertReadEnabled();
  return OdDbProxyObjectImpl::getImpl(this)->m_references;
}

// A const view of the implementation is enough: the hook only gives a verdict and changes nothing
// itself.
OdResult OdDbProxyObject::eraseHook(bool erasing) {
  const OdDbProxyObjectImpl* impl = OdDbProxyObjectImpl::getImpl(this);
  return impl->eraseVerdict(impl->database(), erasing);
}

OdResult OdDbProxyObject::readDwgFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDwgFields(filer);
  if (base != eOk) return base;
  return OdDbProxyObjectImpl::getImpl(this)->readDwgData(filer);
}

void OdDbProxyObject::writeDwgFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDwgFields(filer);
  OdDbProxyObjectImpl::getImpl(this)->writeDwgData(filer);
}

OdResult OdDbProxyObject::readDxfFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDxfFields(filer);
  if (base != eOk) return base;
  OdDbProxyObjectImpl* impl = OdDbProxyObjectImpl::getImpl(this);
  OdResult result = eOk;
  // Either subclass name introduces proxy data in the same layout; other content is kept as
  // foreign items.
  if (filer->atSubclassData(u"AcDbProxyObject") || filer->atSubclassData(u"AcDbZombieObject"))
    result = impl->readDxfData(filer);
  else
    result = impl->keepForeignDxfItems(filer);
  // Takes precedence over the result of the read, since a proxy without a class cannot be tied to
  // a type.
  if (impl->m_realClass.isNull()) return eNoClassId;
  return result;
}

void OdDbProxyObject::writeDxfFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  // Unlike the proxy entity, the object makes no version test here and writes its fields for
  // whatever version the filer has.
  OdDbObject::writeDxfFields(filer);
  OdDbProxyObjectImpl::getImpl(this)->writeDxfData(filer);
}

OdDbObjectPtr odDbCreateProxyFor(OdRxClass* realClass, bool entity) {
  // The class decides over the argument: a class not derived from OdDbEntity gives a proxy object
  // even when `entity` is true. The argument counts when there is no class or OdDbEntity is not
  // registered yet.
  if (realClass && OdDbEntity::desc()) entity = realClass->isDerivedFrom(OdDbEntity::desc());
  if (entity) {
    OdDbProxyEntityPtr proxy = OdDbProxyEntity::createObject();
    // Set before the proxy is handed out, because the DXF readers return eNoClassId when the class
    // is still missing after the read.
    OdDbProxyEntityImpl::getImpl(proxy.get())->m_realClass = realClass;
    return OdDbObjectPtr(proxy.get());
  }
  OdDbProxyObjectPtr proxy = OdDbProxyObject::createObject();
  OdDbProxyObjectImpl::getImpl(proxy.get())->m_realClass = realClass;
  return OdDbObjectPtr(proxy.get());
}

OdProxyStuff* odDbProxyStuff(OdDbObject* object) {
  if (!object) return nullptr;
  // The descriptor is null while the proxy class is not registered, so it is tested before
  // isKindOf uses it.
  if (OdDbProxyEntity::desc() && object->isKindOf(OdDbProxyEntity::desc()))
    return OdDbProxyEntityImpl::getImpl(object);
  if (OdDbProxyObject::desc() && object->isKindOf(OdDbProxyObject::desc()))
    return OdDbProxyObjectImpl::getImpl(object);
  return nullptr;
}
