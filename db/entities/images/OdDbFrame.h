// OdDbFrame: the base of the OLE frames.
#pragma once

#include "db/core/entity/OdDbEntity.h"
#include "db/core/entity/OdDbEntityImpl.h"

class OdDbFrameImpl : public OdDbEntityImpl {
 public:
};

class OdDbFrame : public OdDbEntity {
 public:
  ODRX_DECLARE_MEMBERS(OdDbFrame);

 protected:
  // Protected, so that only derived classes build a frame, each handing its own implementation
  // object up to the entity.
  explicit OdDbFrame(OdDbObjectImpl* impl) : OdDbEntity(impl) {}
};
using OdDbFramePtr = OdSmartPtr<OdDbFrame>;
