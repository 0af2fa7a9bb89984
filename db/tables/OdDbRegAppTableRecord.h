// OdDbRegAppTableRecord: a registered application (the owner of extended data groups).
#pragma once

#include "db/tables/OdDbSymbolTableRecord.h"

class OdDbRegAppTableRecordImpl : public OdDbSymbolTableRecordImpl {
 public:
};

class OdDbRegAppTableRecord : public OdDbSymbolTableRecord {
 public:
  ODRX_DECLARE_MEMBERS(OdDbRegAppTableRecord);

 protected:
  explicit OdDbRegAppTableRecord(OdDbObjectImpl* impl) : OdDbSymbolTableRecord(impl) {}
};
using OdDbRegAppTableRecordPtr = OdSmartPtr<OdDbRegAppTableRecord>;
