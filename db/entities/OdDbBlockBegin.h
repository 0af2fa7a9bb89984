// OdDbBlockBegin: the entity that opens a block in DXF and older DWG files.
#pragma once

#include "db/core/OdDbEntity.h"
#include "db/core/OdDbEntityImpl.h"

class OdDbBlockBeginImpl : public OdDbEntityImpl {
 public:
  OdString m_unused;
};

class OdDbBlockBegin : public OdDbEntity {
 public:
  ODRX_DECLARE_MEMBERS(OdDbBlockBegin);

 protected:
  explicit OdDbBlockBegin(OdDbObjectImpl* impl) : OdDbEntity(impl) {}
};
using OdDbBlockBeginPtr = OdSmartPtr<OdDbBlockBegin>;
