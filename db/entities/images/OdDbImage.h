// OdDbImage: the base of the entities that place a picture (raster images). It adds no
// operation of its own to the entity's; it lets the picture entities be found as one kind.
#pragma once

#include "db/core/entity/OdDbEntity.h"
#include "db/core/entity/OdDbEntityImpl.h"

class OdDbImageImpl : public OdDbEntityImpl {};

class OdDbImage : public OdDbEntity {
 public:
  ODRX_DECLARE_MEMBERS(OdDbImage);

 protected:
  explicit OdDbImage(OdDbObjectImpl* impl) : OdDbEntity(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbImagePtr = OdSmartPtr<OdDbImage>;
