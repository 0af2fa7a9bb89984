/*
 * Gives access to the view, grid and snap settings of a viewport record and fills them from DXF.
 * The values live in the implementation object, some of them in fields this record's class does
 * not declare itself, such as the centre, width and height. Accessors assert the matching open
 * mode before they touch that object, and setters store what they are given without a range check.
 * Reading DXF runs the base class first, then takes over the groups of this record's own subclass
 * section.
 */
#include "db/tables/OdDbViewportTableRecord.h"

#include "db/core/OdDbClassMacros.h"
#include "db/tables/OdDbStyleFiling.h"
#include "platform/filers/OdDbDxfFiler.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbViewportTableRecord, OdDbAbstractViewTableRecord,
                          OdDbViewportTableRecordImpl, u"AcDbViewportTableRecord")

namespace {
// The cast is unchecked, so the record must carry this implementation type. A const record still
// yields a writable implementation, which leaves the read or write assertion to the caller.
OdDbViewportTableRecordImpl* vportImpl(const OdDbObject* record) {
  return static_cast<OdDbViewportTableRecordImpl*>(OdDbObjectImpl::getImpl(record));
}
}  // namespace

double OdDbViewportTableRecord::gridIncrement() const {
  assertReadEnabled();
  return vportImpl(this)->m_gridSpacing;
}

double OdDbViewportTableRecord::snapIncrement() const {
  assertReadEnabled();
  return vportImpl(this)->m_snapSpacing;
}

void OdDbViewportTableRecord::setGridIncrement(double spacing) {
  assertWriteEnabled();
  vportImpl(this)->m_gridSpacing = spacing;
}

void OdDbViewportTableRecord::setSnapIncrement(double spacing) {
  assertWriteEnabled();
  vportImpl(this)->m_snapSpacing = spacing;
}

OdGePoint2d OdDbViewportTableRecord::centerPoint() const {
  assertReadEnabled();
  return OdGePoint2d(vportImpl(this)->m_centerX, vportImpl(this)->m_centerY);
}

void OdDbViewportTableRecord::setCenterPoint(const OdGePoint2d& center) {
  assertWriteEnabled();
  vportImpl(this)->m_centerX = center.x;
  vportImpl(this)->m_centerY = center.y;
}

double OdDbViewportTableRecord::width() const {
  assertReadEnabled();
  return vportImpl(this)->m_viewWidth;
}

// The height stays as it is, so a new width changes the aspect ratio of the view.
void OdDbViewportTableRecord::setWidth(double width) {
  assertWriteEnabled();
  vportImpl(this)->m_viewWidth = width;
}

OdGePoint3d OdDbViewportTableRecord::target() const {
  assertReadEnabled();
  return vportImpl(this)->m_viewTarget;
}

void OdDbViewportTableRecord::setTarget(const OdGePoint3d& target) {
  assertWriteEnabled();
  vportImpl(this)->m_viewTarget = target;
}

OdGeVector3d OdDbViewportTableRecord::viewDirection() const {
  assertReadEnabled();
  return vportImpl(this)->m_viewDirection;
}

void OdDbViewportTableRecord::setViewDirection(const OdGeVector3d& direction) {
  assertWriteEnabled();
  vportImpl(this)->m_viewDirection = direction;
}

OdUInt16 OdDbViewportTableRecord::circleSides() const {
  assertReadEnabled();
  return vportImpl(this)->m_circleZoomPercent;
}

void OdDbViewportTableRecord::setCircleSides(OdUInt16 percent) {
  assertWriteEnabled();
  vportImpl(this)->m_circleZoomPercent = percent;
}

// Overwrites centre, grid, snap, height, width, lens length, direction and circle zoom, but leaves
// the target alone. Metric gives a height of 297 and a width of 297 / 0.5068493151, about 586.
void OdDbViewportTableRecord::applyMeasurementDefaults(bool metric) {
  assertWriteEnabled();
  vportImpl(this)->applyMeasurementDefaults(metric);
}

OdResult OdDbViewportTableRecord::readDxfFields(OdDbDxfFiler* filer) {
  const OdResult base = OdDbAbstractViewTableRecord::readDxfFields(filer);
  if (base != eOk) return base;
  // Data without this subclass section is no error: the fields keep the values they had.
  if (!filer->atSubclassData(u"AcDbViewportTableRecord")) return eOk;
  OdDbViewportTableRecordImpl* record = vportImpl(this);
  while (!OdDbStyleFiling::atSubclassEnd(filer)) {
    switch (filer->nextItem()) {
      case 2: record->assignName(filer->rdString()); break;
      case 12: {
        const OdGePoint2d center = filer->rdPoint2d();
        record->m_centerX = center.x;
        record->m_centerY = center.y;
        break;
      }
      // One spacing serves both directions, so just the x of the pair is kept: (0.5, 0.25) gives
      // 0.5. The grid below is read alike.
      case 14: record->m_snapSpacing = filer->rdPoint2d().x; break;
      case 15: record->m_gridSpacing = filer->rdPoint2d().x; break;
      case 16: record->m_viewDirection = filer->rdVector3d(); break;
      case 17: record->m_viewTarget = filer->rdPoint3d(); break;
      // Has to be stored before group 41 is handled: height 9 and ratio 2 give width 18. If 41
      // came first, it would multiply the height the record already held.
      case 40: record->m_viewHeight = filer->rdDouble(); break;
      // The file keeps the aspect ratio; the height read before it gives the width.
      case 41: record->m_viewWidth = filer->rdDouble() * record->m_viewHeight; break;
      case 42: record->m_lensLength = filer->rdDouble(); break;
      case 72: record->m_circleZoomPercent = OdUInt16(filer->rdInt16()); break;
      default: break;  // groups the record does not keep
    }
  }
  return eOk;
}
