// OdDbBlockEnd: the entity that closes a block.
#pragma once

#include "db/core/entity/OdDbEntity.h"
#include "db/core/entity/OdDbEntityImpl.h"

class OdDbBlockEndImpl : public OdDbEntityImpl {
 public:
};

class OdDbBlockEnd : public OdDbEntity {
 public:
  ODRX_DECLARE_MEMBERS(OdDbBlockEnd);

  // The entity's groups and the subclass marker; the R12 and DWG forms are the entity's alone.
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;

 protected:
  explicit OdDbBlockEnd(OdDbObjectImpl* impl) : OdDbEntity(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbBlockEndPtr = OdSmartPtr<OdDbBlockEnd>;
