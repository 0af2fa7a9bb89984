// OdDbSolid: a filled quadrilateral; its record is the trace's.
#pragma once

#include "db/core/OdDbEntity.h"
#include "db/entities/OdDbTrace.h"

class OdDbSolidImpl : public OdDbTraceImpl {
 public:
};

class OdDbSolid : public OdDbEntity {
 public:
  ODRX_DECLARE_MEMBERS(OdDbSolid);

 protected:
  explicit OdDbSolid(OdDbObjectImpl* impl) : OdDbEntity(impl) {}
};
using OdDbSolidPtr = OdSmartPtr<OdDbSolid>;
