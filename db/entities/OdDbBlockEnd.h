// OdDbBlockEnd: the entity that closes a block.
#pragma once

#include "db/core/OdDbEntity.h"
#include "db/core/OdDbEntityImpl.h"

// Adds no fields: closing a block needs only the common entity data.
class OdDbBlockEndImpl : public OdDbEntityImpl {
 public:
};

class OdDbBlockEnd : public OdDbEntity {
 public:
  ODRX_DECLARE_MEMBERS(OdDbBlockEnd);

 protected:
  // Protected, so code outside the class hierarchy cannot construct one directly.
  explicit OdDbBlockEnd(OdDbObjectImpl* impl) : OdDbEntity(impl) {}
};
using OdDbBlockEndPtr = OdSmartPtr<OdDbBlockEnd>;
