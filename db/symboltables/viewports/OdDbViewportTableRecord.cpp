/*
 * Gives access to the view held in a viewport record's implementation object. Each getter first
 * asserts that the record is open for read and each setter that it is open for write; the values
 * then pass through without range checks. Angles and lengths keep the units the record stores.
 */
#include "db/symboltables/viewports/OdDbViewportTableRecord.h"

#include "db/core/object/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbViewportTableRecord, OdDbAbstractViewTableRecord,
                          OdDbViewportTableRecordImpl, u"AcDbViewportTableRecord")

double OdDbViewportTableRecord::gridIncrement() const {
  // One number stands for both spacings: only x is answered, so a record with spacing 10 by 5
  // gives 10.
  assertReadEnabled();
  return OdDbViewportTableRecordImpl::getImpl(this)->m_gridSpacing.x;
}

double OdDbViewportTableRecord::snapIncrement() const {
  assertReadEnabled();
  return OdDbViewportTableRecordImpl::getImpl(this)->m_snapSpacing.x;
}

void OdDbViewportTableRecord::setGridIncrement(double spacing) {
  assertWriteEnabled();
  OdDbViewportTableRecordImpl::getImpl(this)->m_gridSpacing = OdGeVector2d(spacing, spacing);
}

void OdDbViewportTableRecord::setSnapIncrement(double spacing) {
  assertWriteEnabled();
  OdDbViewportTableRecordImpl::getImpl(this)->m_snapSpacing = OdGeVector2d(spacing, spacing);
}

OdGePoint2d OdDbViewportTableRecord::centerPoint() const {
  assertReadEnabled();
  return OdGePoint2d(OdDbViewportTableRecordImpl::getImpl(this)->m_centerX, OdDbViewportTableRecordImpl::getImpl(this)->m_centerY);
}

void OdDbViewportTableRecord::setCenterPoint(const OdGePoint2d& center) {
  assertWriteEnabled();
  OdDbViewportTableRecordImpl::getImpl(this)->m_centerX = center.x;
  OdDbViewportTableRecordImpl::getImpl(this)->m_centerY = center.y;
}

double OdDbViewportTableRecord::width() const {
  assertReadEnabled();
  return OdDbViewportTableRecordImpl::getImpl(this)->m_viewWidth;
}

// The height stays as it is, so this changes the aspect ratio that DXF output derives from the
// two: width 18 with height 9 is written as 2.
void OdDbViewportTableRecord::setWidth(double width) {
  assertWriteEnabled();
  OdDbViewportTableRecordImpl::getImpl(this)->m_viewWidth = width;
}

double OdDbViewportTableRecord::viewTwist() const {
  assertReadEnabled();
  return OdDbViewportTableRecordImpl::getImpl(this)->m_viewTwist;
}

void OdDbViewportTableRecord::setViewTwist(double twist) {
  assertWriteEnabled();
  OdDbViewportTableRecordImpl::getImpl(this)->m_viewTwist = twist;
}

OdGePoint3d OdDbViewportTableRecord::target() const {
  assertReadEnabled();
  return OdDbViewportTableRecordImpl::getImpl(this)->m_viewTarget;
}

void OdDbViewportTableRecord::setTarget(const OdGePoint3d& target) {
  assertWriteEnabled();
  OdDbViewportTableRecordImpl::getImpl(this)->m_viewTarget = target;
}

OdGeVector3d OdDbViewportTableRecord::viewDirection() const {
  assertReadEnabled();
  return OdDbViewportTableRecordImpl::getImpl(this)->m_viewDirection;
}

// The vector is stored with the length it is given; it is not normalized here.
void OdDbViewportTableRecord::setViewDirection(const OdGeVector3d& direction) {
  assertWriteEnabled();
  OdDbViewportTableRecordImpl::getImpl(this)->m_viewDirection = direction;
}

OdUInt16 OdDbViewportTableRecord::circleSides() const {
  assertReadEnabled();
  return OdDbViewportTableRecordImpl::getImpl(this)->m_circleZoomPercent;
}

void OdDbViewportTableRecord::setCircleSides(OdUInt16 percent) {
  assertWriteEnabled();
  OdDbViewportTableRecordImpl::getImpl(this)->m_circleZoomPercent = percent;
}

// Overwrites the view, grid and snap but not target, twist or sun. For metric the height becomes
// 297, the centre's y half of that, 148.5, and the width 297 / 0.5068493151, about 585.97.
void OdDbViewportTableRecord::applyMeasurementDefaults(bool metric) {
  assertWriteEnabled();
  OdDbViewportTableRecordImpl::getImpl(this)->applyMeasurementDefaults(metric);
}
