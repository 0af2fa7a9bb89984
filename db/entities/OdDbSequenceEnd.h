// OdDbSequenceEnd: the entity that ends the vertices or attributes of a complex entity.
#pragma once

#include "db/core/OdDbEntity.h"
#include "db/core/OdDbEntityImpl.h"

class OdDbSequenceEndImpl : public OdDbEntityImpl {
 public:
};

class OdDbSequenceEnd : public OdDbEntity {
 public:
  ODRX_DECLARE_MEMBERS(OdDbSequenceEnd);

 protected:
  explicit OdDbSequenceEnd(OdDbObjectImpl* impl) : OdDbEntity(impl) {}
};
using OdDbSequenceEndPtr = OdSmartPtr<OdDbSequenceEnd>;
