// OdDbProxyEntity: an entity of a class this program does not implement. Besides its data
// (OdProxyStuff) it keeps the graphics its real class recorded, and draws them (the drawing
// extension of OdGrDataDrawer.h is attached to this class).
#pragma once

#include <vector>
#include "db/core/entity/OdDbEntity.h"
#include "db/core/entity/OdDbEntityImpl.h"
#include "db/objects/proxies/OdProxyStuff.h"

class OdDbProxyEntityImpl : public OdDbEntityImpl, public OdProxyStuff {
 public:
  static OdDbProxyEntityImpl* getImpl(const OdDbObject* object) {
    return static_cast<OdDbProxyEntityImpl*>(OdDbObjectImpl::getImpl(object));
  }
  OdDbEntityImpl* graphicsHolder() override { return this; }
  OdRxClass* saveAsClass(OdRxClass* cls) const override { return classForSave(cls); }
  void beforeDxfOut(OdDbDxfFiler* filer) override;
  // Below R13 the entity is replaced by the entities its graphics describe; otherwise the
  // round-trip data of an older target (OdProxyRoundTrip.h).
  void convertForSaveVersion(OdDbObject* object, int format, int version,
                             bool saveRoundTrip = true) override;

  // 0 without graphics (8 bytes or fewer), else 2 when the database's PROXYGRAPHICS was on at
  // the read, 1 when it was off.
  OdInt32 m_graphicsKind = 0;
};

class OdDbProxyEntity : public OdDbEntity {
 public:
  ODRX_DECLARE_MEMBERS(OdDbProxyEntity);

  OdInt32 graphicsKind() const;
  OdUInt32 proxyFlags() const;
  OdString proxiedClassName() const;
  OdString proxiedDxfName() const;
  OdString proxiedAppName() const;
  std::vector<OdProxyReference> referencedIds() const;

  OdResult eraseHook(bool erasing) override;
  // Moving, turning and uniform scaling, when the real class allows it (209 otherwise; 137 for
  // any other matrix; 138 outside a database): the graphics are rewritten through the matrix
  // and the matrix is kept under "ACAD_PROXY_DATA" of the extension dictionary (composed after
  // any kept before), for the real class to take over when it is back.
  OdResult transformByDefault(const OdGeMatrix3d& xform) override;
  // The simple entities the graphics describe (153 when they make none).
  OdResult explodeDefault(OdRxObjectPtrArray& pieces) const override;
  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;

 protected:
  explicit OdDbProxyEntity(OdDbObjectImpl* impl) : OdDbEntity(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbProxyEntityPtr = OdSmartPtr<OdDbProxyEntity>;
