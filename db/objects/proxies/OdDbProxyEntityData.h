// OdDbProxyEntityData ("ACDB_PROXY_ENTITY_DATA"): the transformation a proxy entity received
// while its class was not there, kept under "ACAD_PROXY_DATA" in the entity's extension
// dictionary, so that the entity takes it over once it is its real class again.
#pragma once

#include "db/core/object/OdDbObject.h"
#include "db/core/object/OdDbObjectImpl.h"
#include "platform/ge/OdGeMatrix3d.h"

class OdDbProxyEntityDataImpl : public OdDbObjectImpl {
 public:
  static OdDbProxyEntityDataImpl* getImpl(const OdDbObject* object) {
    return static_cast<OdDbProxyEntityDataImpl*>(OdDbObjectImpl::getImpl(object));
  }
  OdGeMatrix3d m_transform;
};

class OdDbProxyEntityData : public OdDbObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbProxyEntityData);

  OdGeMatrix3d transform() const;
  void setTransform(const OdGeMatrix3d& transform);

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;

 protected:
  explicit OdDbProxyEntityData(OdDbObjectImpl* impl) : OdDbObject(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbProxyEntityDataPtr = OdSmartPtr<OdDbProxyEntityData>;

// Applies the transformation kept under "ACAD_PROXY_DATA" of the entity's extension dictionary
// to the entity (a proxy entity itself is left alone) and erases the record; an extension
// dictionary left empty is erased too. A record of another class there raises
// eNotThatKindOfClass.
void odApplyProxyDataTransform(OdDbObject* object);
