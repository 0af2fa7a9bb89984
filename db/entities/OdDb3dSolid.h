// OdDb3dSolid: a 3D solid kept by the modeler.
#pragma once

#include "db/core/OdDbEntity.h"
#include "db/core/OdDbEntityImpl.h"

class OdDb3dSolidImpl : public OdDbEntityImpl {
 public:
  OdString m_satData;
};

class OdDb3dSolid : public OdDbEntity {
 public:
  ODRX_DECLARE_MEMBERS(OdDb3dSolid);

 protected:
  explicit OdDb3dSolid(OdDbObjectImpl* impl) : OdDbEntity(impl) {}
};
using OdDb3dSolidPtr = OdSmartPtr<OdDb3dSolid>;
