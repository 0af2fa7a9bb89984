// OdDbVXTableRecord: a viewport entity header of an old drawing.
#pragma once

#include "db/symboltables/OdDbSymbolTableRecord.h"

class OdDbVXTableRecordImpl : public OdDbSymbolTableRecordImpl {
 public:
  OdDbObjectId m_viewportId;
};

class OdDbVXTableRecord : public OdDbSymbolTableRecord {
 public:
  ODRX_DECLARE_MEMBERS(OdDbVXTableRecord);

 protected:
  explicit OdDbVXTableRecord(OdDbObjectImpl* impl) : OdDbSymbolTableRecord(impl) {}
};
using OdDbVXTableRecordPtr = OdSmartPtr<OdDbVXTableRecord>;
