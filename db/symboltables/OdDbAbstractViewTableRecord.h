// OdDbAbstractViewTableRecord: the base of view and viewport records: the view they show.
#pragma once

#include "db/symboltables/OdDbSymbolTableRecord.h"
#include "platform/ge/OdGePoint2d.h"

class OdDbAbstractViewTableRecordImpl : public OdDbSymbolTableRecordImpl {
 public:
  double m_viewHeight = 1.0;
  double m_viewWidth = 1.0;
  double m_centerX = 0.0;
  double m_centerY = 0.0;
  double m_lensLength = 50.0;
};

class OdDbAbstractViewTableRecord : public OdDbSymbolTableRecord {
 public:
  ODRX_DECLARE_MEMBERS(OdDbAbstractViewTableRecord);

  double height() const;
  void setHeight(double height);
  double width() const;
  void setWidth(double width);
  OdGePoint2d centerPoint() const;
  void setCenterPoint(const OdGePoint2d& centre);
  double lensLength() const;
  void setLensLength(double length);

 protected:
  explicit OdDbAbstractViewTableRecord(OdDbObjectImpl* impl) : OdDbSymbolTableRecord(impl) {}
};
using OdDbAbstractViewTableRecordPtr = OdSmartPtr<OdDbAbstractViewTableRecord>;
