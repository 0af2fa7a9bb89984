// OdDbViewportTableRecord: a viewport configuration of model space ("*Active").
#pragma once

#include "db/tables/OdDbAbstractViewTableRecord.h"

class OdDbViewportTableRecordImpl : public OdDbAbstractViewTableRecordImpl {
 public:
  double m_gridSpacing = 0.5;
  double m_snapSpacing = 0.5;
};

class OdDbViewportTableRecord : public OdDbAbstractViewTableRecord {
 public:
  ODRX_DECLARE_MEMBERS(OdDbViewportTableRecord);

  double gridIncrement() const;
  double snapIncrement() const;
  void setGridIncrement(double spacing);
  void setSnapIncrement(double spacing);

 protected:
  explicit OdDbViewportTableRecord(OdDbObjectImpl* impl) : OdDbAbstractViewTableRecord(impl) {}
};
using OdDbViewportTableRecordPtr = OdSmartPtr<OdDbViewportTableRecord>;
