// OdDbProxyObject: a non-graphical object of a class this program does not implement, kept with
// its data (OdProxyStuff) so that the drawing is written back as it came. Whether it may be
// erased is the real class's proxy flags' decision (bit 0x1).
#pragma once

#include <vector>
#include "db/core/object/OdDbObject.h"
#include "db/core/object/OdDbObjectImpl.h"
#include "db/objects/proxies/OdProxyStuff.h"

class OdDbProxyObjectImpl : public OdDbObjectImpl, public OdProxyStuff {
 public:
  static OdDbProxyObjectImpl* getImpl(const OdDbObject* object) {
    return static_cast<OdDbProxyObjectImpl*>(OdDbObjectImpl::getImpl(object));
  }
  OdRxClass* saveAsClass(OdRxClass* cls) const override { return classForSave(cls); }
  void beforeDxfOut(OdDbDxfFiler* filer) override;
};

class OdDbProxyObject : public OdDbObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbProxyObject);

  OdUInt32 proxyFlags() const;
  OdString proxiedClassName() const;
  OdString proxiedDxfName() const;
  OdString proxiedAppName() const;
  std::vector<OdProxyReference> referencedIds() const;

  OdResult eraseHook(bool erasing) override;
  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;

 protected:
  explicit OdDbProxyObject(OdDbObjectImpl* impl) : OdDbObject(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbProxyObjectPtr = OdSmartPtr<OdDbProxyObject>;

// A new proxy (entity or object by `realClass`, or by `entity` when there is none) standing for
// an object of `realClass`.
OdDbObjectPtr odDbCreateProxyFor(OdRxClass* realClass, bool entity);
// The holder of a proxy object or entity; null for any other object.
OdProxyStuff* odDbProxyStuff(OdDbObject* object);
