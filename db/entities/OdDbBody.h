// OdDbBody: a general body kept by the modeler.
#pragma once

#include "db/core/OdDbEntity.h"
#include "db/core/OdDbEntityImpl.h"

class OdDbBodyImpl : public OdDbEntityImpl {
 public:
  OdString m_satData;
};

class OdDbBody : public OdDbEntity {
 public:
  ODRX_DECLARE_MEMBERS(OdDbBody);

 protected:
  explicit OdDbBody(OdDbObjectImpl* impl) : OdDbEntity(impl) {}
};
using OdDbBodyPtr = OdSmartPtr<OdDbBody>;
