/*
 * Files an angular dimension given by a centre and two points, in DWG, DXF and R12 DXF form. The
 * points pass between the Impl record and the filer unchanged, with no conversion to the
 * dimension's plane. In DWG they follow the base fields in a fixed order, while the DXF readers
 * give the shared base reader a callback that selects the point by group code. The defining point
 * is handled here in DWG only.
 */
#include "db/annotation/dimensions/OdDb3PointAngularDimension.h"

#include "db/core/object/OdDbClassMacros.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"

ODDB_DEFINE_DRAWING_CLASS(OdDb3PointAngularDimension, OdDbDimension, OdDb3PointAngularDimensionImpl,
                          u"AcDb3PointAngularDimension")

namespace {
const OdChar* const k3PointAngularDimensionMarker = u"AcDb3PointAngularDimension";
}  // namespace

void OdDb3PointAngularDimension::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbDimension::writeDwgFields(filer);
  const OdDb3PointAngularDimensionImpl* record = OdDb3PointAngularDimensionImpl::getImpl(this);
  // The defining point comes first here, whereas the two-line dimension writes it last. The order
  // must match readDwgFields, since nothing in the stream tells one point from another.
  filer->wrPoint3d(record->m_definingPoint);
  filer->wrPoint3d(record->m_xLine1Point);
  filer->wrPoint3d(record->m_xLine2Point);
  filer->wrPoint3d(record->m_centerPoint);
}

OdResult OdDb3PointAngularDimension::readDwgFields(OdDbDwgFiler* filer) {
  const OdResult base = OdDbDimension::readDwgFields(filer);
  // Stops before touching the record's points, because after a failed base read the filer's
  // position can't be relied on.
  if (base != eOk) return base;
  OdDb3PointAngularDimensionImpl* record = OdDb3PointAngularDimensionImpl::getImpl(this);
  record->m_definingPoint = filer->rdPoint3d();
  record->m_xLine1Point = filer->rdPoint3d();
  record->m_xLine2Point = filer->rdPoint3d();
  record->m_centerPoint = filer->rdPoint3d();
  return eOk;
}

void OdDb3PointAngularDimension::writeDxfFields(OdDbDxfFiler* filer) const {
  OdDbDimension::writeDxfFields(filer);
  const OdDb3PointAngularDimensionImpl* record = OdDb3PointAngularDimensionImpl::getImpl(this);
  // The reader passes this same constant to readDxfWithKind, so a change to the marker affects
  // both directions.
  filer->wrSubclassMarker(OdString(k3PointAngularDimensionMarker));
  filer->wrPoint3d(13, record->m_xLine1Point);
  filer->wrPoint3d(14, record->m_xLine2Point);
  // Code 15 is the centre here, but the start of the second line in the two-line dimension; codes
  // have meaning only within their class.
  filer->wrPoint3d(15, record->m_centerPoint);
}

OdResult OdDb3PointAngularDimension::readDxfFields(OdDbDxfFiler* filer) {
  OdDb3PointAngularDimensionImpl* record = OdDb3PointAngularDimensionImpl::getImpl(this);
  return readDxfWithKind(filer, k3PointAngularDimensionMarker, [&](int code) {
    switch (code) {
      case 13: record->m_xLine1Point = filer->rdPoint3d(); return true;
      case 14: record->m_xLine2Point = filer->rdPoint3d(); return true;
      case 15: record->m_centerPoint = filer->rdPoint3d(); return true;
      // These three are reported as handled but store nothing, so a file that has them reads the
      // same as one without.
      case 16:
      case 40:
      case 50: return true;
      default: return false;
    }
  }, true);
}

void OdDb3PointAngularDimension::writeDxfR12Fields(OdDbDxfFiler* filer) const {
  OdDbDimension::writeDxfR12Fields(filer);
  const OdDb3PointAngularDimensionImpl* record = OdDb3PointAngularDimensionImpl::getImpl(this);
  writeR12Point(filer, 13, record->m_xLine1Point);
  writeR12Point(filer, 14, record->m_xLine2Point);
  writeR12Point(filer, 15, record->m_centerPoint);
}

OdResult OdDb3PointAngularDimension::readDxfR12Fields(OdDbDxfFiler* filer) {
  OdDb3PointAngularDimensionImpl* record = OdDb3PointAngularDimensionImpl::getImpl(this);
  return readDxfR12WithKind(filer, [&](int code) {
    // Each call gets the code at hand and the code of its point. A true result ends the chain; if
    // all three refuse, the callback returns false.
    return readR12Coordinate(filer, code, 13, record->m_xLine1Point) ||
           readR12Coordinate(filer, code, 14, record->m_xLine2Point) ||
           readR12Coordinate(filer, code, 15, record->m_centerPoint);
  });
}
