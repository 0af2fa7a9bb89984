// OdDbSequenceEnd: the entity that ends the vertices or attributes of a complex entity.
#pragma once

#include "db/core/entity/OdDbEntity.h"
#include "db/core/entity/OdDbEntityImpl.h"

class OdDbSequenceEndImpl : public OdDbEntityImpl {
 public:
};

class OdDbSequenceEnd : public OdDbEntity {
 public:
  ODRX_DECLARE_MEMBERS(OdDbSequenceEnd);

  // The end marker goes with its owner: erasing it on its own, while the owner lives, is refused
  // with 116 "Object can't be erased". Un-erasing, and erasing one whose owner is gone or erased,
  // are accepted.
  OdResult eraseHook(bool erasing) override;

 protected:
  explicit OdDbSequenceEnd(OdDbObjectImpl* impl) : OdDbEntity(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbSequenceEndPtr = OdSmartPtr<OdDbSequenceEnd>;
