/*
 * Files the points of an angular dimension between two lines in DWG, DXF and R12 DXF form. Writers
 * let the base class write first and then add their points; the DXF readers instead hand the
 * shared base reader a callback that picks points by group code. The Impl record holds the arc
 * point in world space and files hold it in the dimension's plane, so two helpers convert it on
 * the way out and in. Since the conversion depends on the record's normal, each reader does it
 * last.
 */
#include "db/annotation/dimensions/OdDb2LineAngularDimension.h"

#include "db/core/object/OdDbClassMacros.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/ge/OdGeMatrix3d.h"

ODDB_DEFINE_DRAWING_CLASS(OdDb2LineAngularDimension, OdDbDimension, OdDb2LineAngularDimensionImpl,
                          u"AcDb2LineAngularDimension")

namespace {
const OdChar* const k2LineAngularDimensionMarker = u"AcDb2LineAngularDimension";
// Files hold the arc point in the dimension's plane; the dimension keeps it in world space.
OdGePoint3d arcPointInPlane(const OdDb2LineAngularDimensionImpl* record) {
  // With a Z normal the plane axes are the world axes, so the point goes out unchanged: (3, 4, 5)
  // stays (3, 4, 5).
  if (record->normal() == OdGeVector3d::kZAxis) return record->m_arcPoint;
  return OdGeMatrix3d::worldToPlane(record->normal()) * record->m_arcPoint;
}

// Inverse of arcPointInPlane. It uses the normal the record holds at the moment of the call, so
// the normal must be final by then; otherwise the point lands in the wrong plane.
void arcPointFromPlane(OdDb2LineAngularDimensionImpl* record, const OdGePoint3d& inPlane) {
  record->m_arcPoint = record->normal() == OdGeVector3d::kZAxis
                           ? inPlane
                           : OdGeMatrix3d::planeToWorld(record->normal()) * inPlane;
}
}  // namespace

void OdDb2LineAngularDimension::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbDimension::writeDwgFields(filer);
  const OdDb2LineAngularDimensionImpl* record = OdDb2LineAngularDimensionImpl::getImpl(this);
  const OdGePoint3d arcPoint = arcPointInPlane(record);
  // The in-plane z is dropped here: (3, 4, 5) is written as (3, 4).
  filer->wrPoint2d(OdGePoint2d(arcPoint.x, arcPoint.y));
  // DWG values carry no codes, so their order is the format; readDwgFields must take them in
  // exactly this sequence.
  filer->wrPoint3d(record->m_xLine1Start);
  filer->wrPoint3d(record->m_xLine1End);
  filer->wrPoint3d(record->m_xLine2Start);
  filer->wrPoint3d(record->m_definingPoint);
}

OdResult OdDb2LineAngularDimension::readDwgFields(OdDbDwgFiler* filer) {
  const OdResult base = OdDbDimension::readDwgFields(filer);
  // On failure nothing more is taken from the filer and the points keep their old values.
  if (base != eOk) return base;
  OdDb2LineAngularDimensionImpl* record = OdDb2LineAngularDimensionImpl::getImpl(this);
  // The file keeps the arc point in the plane without its z: that is the elevation.
  const OdGePoint2d arcPoint = filer->rdPoint2d();
  record->m_xLine1Start = filer->rdPoint3d();
  record->m_xLine1End = filer->rdPoint3d();
  record->m_xLine2Start = filer->rdPoint3d();
  record->m_definingPoint = filer->rdPoint3d();
  // Needs the normal and text position in place, so it follows the base read. With a Z normal,
  // file point (3, 4) and text z 5 give (3, 4, 5).
  arcPointFromPlane(record, OdGePoint3d(arcPoint.x, arcPoint.y, record->m_textPosition.z));
  return eOk;
}

void OdDb2LineAngularDimension::writeDxfFields(OdDbDxfFiler* filer) const {
  OdDbDimension::writeDxfFields(filer);
  const OdDb2LineAngularDimensionImpl* record = OdDb2LineAngularDimensionImpl::getImpl(this);
  filer->wrSubclassMarker(OdString(k2LineAngularDimensionMarker));
  filer->wrPoint3d(13, record->m_xLine1Start);
  filer->wrPoint3d(14, record->m_xLine1End);
  filer->wrPoint3d(15, record->m_xLine2Start);
  // Group 16 carries all three coordinates, so unlike DWG no z has to be rebuilt on reading.
  filer->wrPoint3d(16, arcPointInPlane(record));
}

OdResult OdDb2LineAngularDimension::readDxfFields(OdDbDxfFiler* filer) {
  OdDb2LineAngularDimensionImpl* record = OdDb2LineAngularDimensionImpl::getImpl(this);
  // Starts from the current point, so a file without group 16 and with an unchanged normal
  // converts back to the same world point.
  OdGePoint3d arcPoint = arcPointInPlane(record);
  const OdResult result = readDxfWithKind(filer, k2LineAngularDimensionMarker, [&](int code) {
    switch (code) {
      case 13: record->m_xLine1Start = filer->rdPoint3d(); return true;
      case 14: record->m_xLine1End = filer->rdPoint3d(); return true;
      case 15: record->m_xLine2Start = filer->rdPoint3d(); return true;
      case 16: arcPoint = filer->rdPoint3d(); return true;
      // Reported as handled without taking the value; neither code changes the record.
      case 40:
      case 50: return true;
      default: return false;
    }
  }, true);
  // The normal is known only once every group is read.
  arcPointFromPlane(record, arcPoint);
  return result;
}

void OdDb2LineAngularDimension::writeDxfR12Fields(OdDbDxfFiler* filer) const {
  OdDbDimension::writeDxfR12Fields(filer);
  const OdDb2LineAngularDimensionImpl* record = OdDb2LineAngularDimensionImpl::getImpl(this);
  writeR12Point(filer, 13, record->m_xLine1Start);
  writeR12Point(filer, 14, record->m_xLine1End);
  writeR12Point(filer, 15, record->m_xLine2Start);
  writeR12Point(filer, 16, arcPointInPlane(record));
}

OdResult OdDb2LineAngularDimension::readDxfR12Fields(OdDbDxfFiler* filer) {
  OdDb2LineAngularDimensionImpl* record = OdDb2LineAngularDimensionImpl::getImpl(this);
  OdGePoint3d arcPoint = arcPointInPlane(record);
  const OdResult result = readDxfR12WithKind(filer, [&](int code) {
    // The chain stops at the first point that accepts the code, so later points are not offered
    // the same group.
    return readR12Coordinate(filer, code, 13, record->m_xLine1Start) ||
           readR12Coordinate(filer, code, 14, record->m_xLine1End) ||
           readR12Coordinate(filer, code, 15, record->m_xLine2Start) || readR12Coordinate(filer, code, 16, arcPoint);
  });
  arcPointFromPlane(record, arcPoint);
  return result;
}
