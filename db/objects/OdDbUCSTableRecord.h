// OdDbUCSTableRecord: a named user coordinate system.
#pragma once

#include "db/symboltables/OdDbSymbolTableRecord.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"

class OdDbUCSTableRecordImpl : public OdDbSymbolTableRecordImpl {
 public:
  // The record holds an origin and two axes but no Z axis, so code that needs one has to derive it
  // from these two. A new record starts with the standard X and Y directions.
  OdGePoint3d m_origin;
  OdGeVector3d m_xAxis = OdGeVector3d::kXAxis;
  OdGeVector3d m_yAxis = OdGeVector3d::kYAxis;
};

class OdDbUCSTableRecord : public OdDbSymbolTableRecord {
 public:
  ODRX_DECLARE_MEMBERS(OdDbUCSTableRecord);

 protected:
  explicit OdDbUCSTableRecord(OdDbObjectImpl* impl) : OdDbSymbolTableRecord(impl) {}
};
using OdDbUCSTableRecordPtr = OdSmartPtr<OdDbUCSTableRecord>;
