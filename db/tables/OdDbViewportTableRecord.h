// OdDbViewportTableRecord: a viewport configuration of model space ("*Active"): the view it
// shows (centre and height of the abstract view record, target, direction, aspect), grid and
// snap, and the circle zoom percent.
#pragma once

#include "db/tables/OdDbAbstractViewTableRecord.h"
#include "platform/ge/OdGePoint2d.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"

class OdDbViewportTableRecordImpl : public OdDbAbstractViewTableRecordImpl {
 public:
  // A new record shows the imperial default view.
  OdDbViewportTableRecordImpl() { applyMeasurementDefaults(false); }
  // The view of a new drawing's "*Active" record: centre, height and grid by measurement, the
  // width from the default aspect ratio.
  void applyMeasurementDefaults(bool metric) {
    m_centerX = metric ? 344.1869158878504 : 10.42990654205607;
    m_centerY = metric ? 148.5 : 4.5;
    m_gridSpacing = m_snapSpacing = metric ? 10.0 : 0.5;
    m_viewHeight = metric ? 297.0 : 9.0;
    m_viewWidth = m_viewHeight / 0.5068493151;
    m_lensLength = 50.0;
    m_viewDirection = OdGeVector3d::kZAxis;
    m_circleZoomPercent = 100;
  }

  double m_gridSpacing = 0.5;
  double m_snapSpacing = 0.5;
  OdGePoint3d m_viewTarget;
  OdGeVector3d m_viewDirection = OdGeVector3d::kZAxis;
  OdUInt16 m_circleZoomPercent = 100;  // group 72
};

class OdDbViewportTableRecord : public OdDbAbstractViewTableRecord {
 public:
  ODRX_DECLARE_MEMBERS(OdDbViewportTableRecord);

  double gridIncrement() const;
  double snapIncrement() const;
  void setGridIncrement(double spacing);
  void setSnapIncrement(double spacing);

  // The view: centre (in the view plane), width and height of the field, target, direction.
  OdGePoint2d centerPoint() const;
  void setCenterPoint(const OdGePoint2d& center);
  double width() const;
  void setWidth(double width);
  OdGePoint3d target() const;
  void setTarget(const OdGePoint3d& target);
  OdGeVector3d viewDirection() const;
  void setViewDirection(const OdGeVector3d& direction);
  OdUInt16 circleSides() const;
  void setCircleSides(OdUInt16 percent);
  // The view of a new drawing's "*Active" record for imperial or metric measurement.
  void applyMeasurementDefaults(bool metric);

  // The "AcDbViewportTableRecord" groups that describe the view (the width comes as an aspect
  // ratio of the height before it).
  OdResult readDxfFields(OdDbDxfFiler* filer) override;

 protected:
  explicit OdDbViewportTableRecord(OdDbObjectImpl* impl) : OdDbAbstractViewTableRecord(impl) {}
};
using OdDbViewportTableRecordPtr = OdSmartPtr<OdDbViewportTableRecord>;
