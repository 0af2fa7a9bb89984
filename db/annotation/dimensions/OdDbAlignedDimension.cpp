/*
 * Files an aligned dimension, that is two extension-line points and an oblique angle, in DWG, DXF
 * and R12 DXF form. The base class handles the common fields, and the DXF readers pass it a
 * callback for the codes that belong here. The Impl record keeps the angle in radians; DWG stores
 * it that way, while DXF group 52 is in degrees and is converted at the filer.
 */
#include "db/annotation/dimensions/OdDbAlignedDimension.h"

#include "db/core/object/OdDbClassMacros.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbAlignedDimension, OdDbDimension, OdDbAlignedDimensionImpl,
                          u"AcDbAlignedDimension")

namespace {
const OdChar* const kAlignedDimensionMarker = u"AcDbAlignedDimension";
}  // namespace

void OdDbAlignedDimension::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbDimension::writeDwgFields(filer);
  const OdDbAlignedDimensionImpl* record = OdDbAlignedDimensionImpl::getImpl(this);
  // The reader relies on this order: first point, second point, defining point, then the angle.
  filer->wrPoint3d(record->m_xLine1Point);
  filer->wrPoint3d(record->m_xLine2Point);
  filer->wrPoint3d(record->m_definingPoint);
  // Written in radians as held, with no conversion, unlike the DXF group.
  filer->wrDouble(record->obliqueAngle());
}

OdResult OdDbAlignedDimension::readDwgFields(OdDbDwgFiler* filer) {
  const OdResult base = OdDbDimension::readDwgFields(filer);
  if (base != eOk) return base;
  OdDbAlignedDimensionImpl* record = OdDbAlignedDimensionImpl::getImpl(this);
  record->m_xLine1Point = filer->rdPoint3d();
  record->m_xLine2Point = filer->rdPoint3d();
  record->m_definingPoint = filer->rdPoint3d();
  // The angle goes through a setter rather than into a field of this class, because the base
  // record owns it.
  record->setObliqueAngleField(filer->rdDouble());
  return eOk;
}

void OdDbAlignedDimension::writeDxfFields(OdDbDxfFiler* filer) const {
  OdDbDimension::writeDxfFields(filer);
  const OdDbAlignedDimensionImpl* record = OdDbAlignedDimensionImpl::getImpl(this);
  filer->wrSubclassMarker(OdString(kAlignedDimensionMarker));
  filer->wrPoint3d(13, record->m_xLine1Point);
  filer->wrPoint3d(14, record->m_xLine2Point);
}

OdResult OdDbAlignedDimension::readDxfFields(OdDbDxfFiler* filer) {
  OdDbAlignedDimensionImpl* record = OdDbAlignedDimensionImpl::getImpl(this);
  return readDxfWithKind(filer, kAlignedDimensionMarker, [&](int code) {
    switch (code) {
      case 13: record->m_xLine1Point = filer->rdPoint3d(); return true;
      case 14: record->m_xLine2Point = filer->rdPoint3d(); return true;
      // The file gives degrees, so 90 is stored as about 1.5708.
      case 52: record->setObliqueAngleField(toRadians(filer->rdDouble())); return true;
      default: return false;
    }
  }, false);
}

void OdDbAlignedDimension::writeDxfR12Fields(OdDbDxfFiler* filer) const {
  OdDbDimension::writeDxfR12Fields(filer);
  const OdDbAlignedDimensionImpl* record = OdDbAlignedDimensionImpl::getImpl(this);
  writeR12Point(filer, 13, record->m_xLine1Point);
  writeR12Point(filer, 14, record->m_xLine2Point);
  // Group 52 appears only for a non-zero angle; about 0.5236 radians is written as 30.
  if (record->obliqueAngle() != 0.0) filer->wrDouble(52, toDegrees(record->obliqueAngle()));
}

OdResult OdDbAlignedDimension::readDxfR12Fields(OdDbDxfFiler* filer) {
  OdDbAlignedDimensionImpl* record = OdDbAlignedDimensionImpl::getImpl(this);
  return readDxfR12WithKind(filer, [&](int code) {
    if (readR12Coordinate(filer, code, 13, record->m_xLine1Point)) return true;
    if (readR12Coordinate(filer, code, 14, record->m_xLine2Point)) return true;
    // Answering true claims the group without storing its value.
    if (code == 50) return true;  // an aligned dimension has no rotation
    // From here the code can only be 52; anything else is refused so that the callback does not
    // claim groups it does not know.
    if (code != 52) return false;
    record->setObliqueAngleField(toRadians(filer->rdDouble()));
    return true;
  });
}
