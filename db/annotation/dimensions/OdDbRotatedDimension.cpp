/*
 * Moves a rotated dimension in and out of three forms: DWG, DXF with subclass markers, and R12 DXF
 * without them. The methods work on the one OdDbRotatedDimensionImpl record behind the object, and
 * the writers put the base dimension's data first. Angles stay in radians in the record and in DWG
 * and are turned into degrees for DXF. DWG values carry no tags, so its reader and writer must
 * keep the same order, while the DXF readers choose the member by group code.
 */
#include "db/annotation/dimensions/OdDbRotatedDimension.h"

#include "db/core/object/OdDbClassMacros.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbRotatedDimension, OdDbDimension, OdDbRotatedDimensionImpl,
                          u"AcDbRotatedDimension")

namespace {
// A rotated dimension's data lies under the aligned dimension's marker; its own marker follows
// without groups.
const OdChar* const kDataMarker = u"AcDbAlignedDimension";
const OdChar* const kRotatedDimensionMarker = u"AcDbRotatedDimension";
}  // namespace

void OdDbRotatedDimension::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbDimension::writeDwgFields(filer);
  const OdDbRotatedDimensionImpl* record = OdDbRotatedDimensionImpl::getImpl(this);
  filer->wrPoint3d(record->m_xLine1Point);
  filer->wrPoint3d(record->m_xLine2Point);
  filer->wrPoint3d(record->m_definingPoint);
  filer->wrDouble(record->obliqueAngle());
  filer->wrDouble(record->m_rotation);
}

// The base part has to succeed first: after a failed base read the filer's position no longer
// matches the points and angles expected here.
OdResult OdDbRotatedDimension::readDwgFields(OdDbDwgFiler* filer) {
  const OdResult base = OdDbDimension::readDwgFields(filer);
  if (base != eOk) return base;
  OdDbRotatedDimensionImpl* record = OdDbRotatedDimensionImpl::getImpl(this);
  record->m_xLine1Point = filer->rdPoint3d();
  record->m_xLine2Point = filer->rdPoint3d();
  record->m_definingPoint = filer->rdPoint3d();
  record->setObliqueAngleField(filer->rdDouble());
  record->m_rotation = filer->rdDouble();
  return eOk;
}

void OdDbRotatedDimension::writeDxfFields(OdDbDxfFiler* filer) const {
  OdDbDimension::writeDxfFields(filer);
  const OdDbRotatedDimensionImpl* record = OdDbRotatedDimensionImpl::getImpl(this);
  filer->wrSubclassMarker(OdString(kDataMarker));
  filer->wrPoint3d(13, record->m_xLine1Point);
  filer->wrPoint3d(14, record->m_xLine2Point);
  // A zero rotation is left out, so a fresh record keeps its default 0.0 on reading; pi/2 goes out
  // as 90.
  if (record->m_rotation != 0.0) filer->wrDouble(50, toDegrees(record->m_rotation));
  filer->wrSubclassMarker(OdString(kRotatedDimensionMarker));
}

OdResult OdDbRotatedDimension::readDxfFields(OdDbDxfFiler* filer) {
  OdDbRotatedDimensionImpl* record = OdDbRotatedDimensionImpl::getImpl(this);
  // The lambda answers true for a group it has dealt with and false for one it does not know.
  const OdResult result = readDxfWithKind(filer, kDataMarker, [&](int code) {
    switch (code) {
      case 13: record->m_xLine1Point = filer->rdPoint3d(); return true;
      case 14: record->m_xLine2Point = filer->rdPoint3d(); return true;
      case 50: record->m_rotation = toRadians(filer->rdDouble()); return true;
      case 52: record->setObliqueAngleField(toRadians(filer->rdDouble())); return true;
      // These groups count as known, but nothing is stored from them.
      case 12:
      case 15:
      case 16:
      case 40: return true;
      default: return false;
    }
  }, true);
  if (result != eOk || !filer->atSubclassData(kRotatedDimensionMarker)) return result;
  std::vector<OdUInt8> graphics;
  // Groups behind the second marker go to the record's general group reader. Peeking leaves the
  // next group 100 unread, so a following subclass still finds its marker.
  while (!filer->atEndOfObject() && !filer->atExtendedData() && filer->peekGroupCode() != 100)
    record->readDxfGroup(this, filer, filer->nextItem(), graphics);
  return eOk;
}

void OdDbRotatedDimension::writeDxfR12Fields(OdDbDxfFiler* filer) const {
  OdDbDimension::writeDxfR12Fields(filer);
  const OdDbRotatedDimensionImpl* record = OdDbRotatedDimensionImpl::getImpl(this);
  writeR12Point(filer, 13, record->m_xLine1Point, true);
  writeR12Point(filer, 14, record->m_xLine2Point, true);
  if (record->m_rotation != 0.0) filer->wrDouble(50, toDegrees(record->m_rotation));
  if (record->obliqueAngle() != 0.0) filer->wrDouble(52, toDegrees(record->obliqueAngle()));
}

OdResult OdDbRotatedDimension::readDxfR12Fields(OdDbDxfFiler* filer) {
  OdDbRotatedDimensionImpl* record = OdDbRotatedDimensionImpl::getImpl(this);
  return readDxfR12WithKind(filer, [&](int code) {
    // DXF gives a point one group per coordinate (13, 23, 33), so the points are tried before the
    // plain angle codes.
    if (readR12Coordinate(filer, code, 13, record->m_xLine1Point)) return true;
    if (readR12Coordinate(filer, code, 14, record->m_xLine2Point)) return true;
    if (code == 50) record->m_rotation = toRadians(filer->rdDouble());
    else if (code == 52) record->setObliqueAngleField(toRadians(filer->rdDouble()));
    else return false;
    return true;
  });
}
