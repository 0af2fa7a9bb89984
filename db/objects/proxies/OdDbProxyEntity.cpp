// The proxy entity: the entity part, the holder's fields, and the graphics it draws from.
#include "db/objects/proxies/OdDbProxyEntity.h"
#include "db/core/object/OdDbClassMacros.h"
#include "db/core/database/OdDbDatabase.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/kernel/OdError.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbProxyEntity, OdDbEntity, OdDbProxyEntityImpl, u"AcDbProxyEntity")

void OdDbProxyEntityImpl::beforeDxfOut(OdDbDxfFiler* filer) { decideSaveAsRealClass(filer); }

OdInt32 OdDbProxyEntity::graphicsKind() const {
  assertReadEnabled();
  return OdDbProxyEntityImpl::getImpl(this)->m_graphicsKind;
}

OdUInt32 OdDbProxyEntity::proxyFlags() const {
  assertReadEnabled();
  return OdDbProxyEntityImpl::getImpl(this)->realClassProxyFlags();
}

OdString OdDbProxyEntity::proxiedClassName() const {
  assertReadEnabled();
  return OdDbProxyEntityImpl::getImpl(this)->realClassName();
}

OdString OdDbProxyEntity::proxiedDxfName() const {
  assertReadEnabled();
  return OdDbProxyEntityImpl::getImpl(this)->realClassDxfName();
}

OdString OdDbProxyEntity::proxiedAppName() const {
  assertReadEnabled();
  return OdDbProxyEntityImpl::getImpl(this)->realClassAppName();
}

std::vector<OdProxyReference> OdDbProxyEntity::referencedIds() const {
  assertReadEnabled();
  return OdDbProxyEntityImpl::getImpl(this)->m_references;
}

// The verdict comes from the shared holder, which is given the database as well as the direction,
// so erasing and unerasing take the same path.
OdResult OdDbProxyEntity::eraseHook(bool erasing) {
  const OdDbProxyEntityImpl* impl = OdDbProxyEntityImpl::getImpl(this);
  return impl->eraseVerdict(impl->database(), erasing);
}

OdResult OdDbProxyEntity::readDwgFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbEntity::readDwgFields(filer);
  if (base != eOk) return base;
  OdDbProxyEntityImpl* impl = OdDbProxyEntityImpl::getImpl(this);
  const OdResult result = impl->readDwgData(filer);
  // Another kind of filer leaves m_graphicsKind as it was. The step runs before the result is
  // returned, so a file read whose data part failed still sets the kind.
  if (filer->filerType() == OdDb::kFileFiler) {
    OdDbDatabase* db = filer->database();
    // The player reads two 4-byte integers before the first record, so 8 bytes hold no record. A
    // stream of 8 bytes gives 0, one of 40 bytes gives 2 with PROXYGRAPHICS on, and 1 when it is
    // off or there is no database.
    impl->m_graphicsKind =
        impl->entityRare().m_graphicsData.size() <= 8 ? 0 : (db && db->getPROXYGRAPHICS() ? 2 : 1);
  }
  return result;
}

void OdDbProxyEntity::writeDwgFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  OdDbEntity::writeDwgFields(filer);
  OdDbProxyEntityImpl::getImpl(this)->writeDwgData(filer);
}

OdResult OdDbProxyEntity::readDxfFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbEntity::readDxfFields(filer);
  if (base != eOk) return base;
  OdDbProxyEntityImpl* impl = OdDbProxyEntityImpl::getImpl(this);
  OdResult result = eOk;
  // Both subclass names lead to the same layout. Data under another marker is not in proxy form
  // and is kept item by item by the holder.
  if (filer->atSubclassData(u"AcDbProxyEntity") || filer->atSubclassData(u"AcDbZombieEntity"))
    result = impl->readDxfData(filer);
  else
    result = impl->keepForeignDxfItems(filer);
  // A missing class outweighs the result of the read: without it the proxy cannot tell what it
  // stands for, so eNoClassId is returned even when the items were read without error.
  if (impl->m_realClass.isNull()) return eNoClassId;
  return result;
}

void OdDbProxyEntity::writeDxfFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  // A DXF file of R12 or older has no place for a proxy.
  if (filer->dwgVersion() <= 16) return;
  OdDbEntity::writeDxfFields(filer);
  OdDbProxyEntityImpl::getImpl(this)->writeDxfData(filer);
}
