// OdDbSolid: a filled quadrilateral; its record and behaviour are the trace's.
#pragma once

#include "db/entities/curves/OdDbTrace.h"

class OdDbSolidImpl : public OdDbTraceImpl {};

class OdDbSolid : public OdDbEntity {
 public:
  ODRX_DECLARE_MEMBERS(OdDbSolid);
  ODDB_TRACE_LIKE_MEMBERS

 protected:
  explicit OdDbSolid(OdDbObjectImpl* impl) : OdDbEntity(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbSolidPtr = OdSmartPtr<OdDbSolid>;
