/*
 * Reads and writes the ordinate dimension's own data as DWG fields, DXF groups and R12 DXF groups.
 * The plain writers and the DWG reader call OdDbDimension first and then handle their own values,
 * while the two DXF readers pass a callback to a shared reader that offers it group codes. The
 * feature location and the leader end are filed in all three forms; the defining point and the
 * axis flag are handled here only for DWG.
 */
#include "db/annotation/dimensions/OdDbOrdinateDimension.h"

#include "db/core/object/OdDbClassMacros.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbOrdinateDimension, OdDbDimension, OdDbOrdinateDimensionImpl,
                          u"AcDbOrdinateDimension")

namespace {
const OdChar* const kOrdinateDimensionMarker = u"AcDbOrdinateDimension";
}  // namespace

void OdDbOrdinateDimension::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbDimension::writeDwgFields(filer);
  const OdDbOrdinateDimensionImpl* record = OdDbOrdinateDimensionImpl::getImpl(this);
  // The three points and the axis byte have no tags, so readDwgFields must take them in this same
  // order.
  filer->wrPoint3d(record->m_definingPoint);
  filer->wrPoint3d(record->m_definingPointOrdinate);
  filer->wrPoint3d(record->m_leaderEndPoint);
  // The flag is reduced to 1 or 0, so its place within m_flags never reaches the file.
  filer->wrUInt8((record->m_flags & OdDbDimensionImpl::kOrdinateX) ? 1 : 0);
}

// A failing base read returns before any member here is touched. The axis flag is cleared as well
// as set, so a record that held the other axis ends up right, and the remaining bits of m_flags
// are kept.
OdResult OdDbOrdinateDimension::readDwgFields(OdDbDwgFiler* filer) {
  const OdResult base = OdDbDimension::readDwgFields(filer);
  if (base != eOk) return base;
  OdDbOrdinateDimensionImpl* record = OdDbOrdinateDimensionImpl::getImpl(this);
  record->m_definingPoint = filer->rdPoint3d();
  record->m_definingPointOrdinate = filer->rdPoint3d();
  record->m_leaderEndPoint = filer->rdPoint3d();
  // Only bit 0 tells the axis.
  if (filer->rdUInt8() & 0x01) record->m_flags |= OdDbDimensionImpl::kOrdinateX;
  else record->m_flags &= OdUInt8(~OdDbDimensionImpl::kOrdinateX);
  return eOk;
}

void OdDbOrdinateDimension::writeDxfFields(OdDbDxfFiler* filer) const {
  OdDbDimension::writeDxfFields(filer);
  const OdDbOrdinateDimensionImpl* record = OdDbOrdinateDimensionImpl::getImpl(this);
  filer->wrSubclassMarker(OdString(kOrdinateDimensionMarker));
  filer->wrPoint3d(13, record->m_definingPointOrdinate);
  filer->wrPoint3d(14, record->m_leaderEndPoint);
}

OdResult OdDbOrdinateDimension::readDxfFields(OdDbDxfFiler* filer) {
  OdDbOrdinateDimensionImpl* record = OdDbOrdinateDimensionImpl::getImpl(this);
  // The callback answers true for a code that belongs to this dimension and false for one it does
  // not know.
  return readDxfWithKind(filer, kOrdinateDimensionMarker, [&](int code) {
    switch (code) {
      case 13: record->m_definingPointOrdinate = filer->rdPoint3d(); return true;
      case 14: record->m_leaderEndPoint = filer->rdPoint3d(); return true;
      // These codes are accepted, but their values are not stored in the record.
      case 15:
      case 16:
      case 40:
      case 50: return true;
      default: return false;
    }
  }, true);
}

void OdDbOrdinateDimension::writeDxfR12Fields(OdDbDxfFiler* filer) const {
  OdDbDimension::writeDxfR12Fields(filer);
  const OdDbOrdinateDimensionImpl* record = OdDbOrdinateDimensionImpl::getImpl(this);
  writeR12Point(filer, 13, record->m_definingPointOrdinate);
  writeR12Point(filer, 14, record->m_leaderEndPoint);
}

OdResult OdDbOrdinateDimension::readDxfR12Fields(OdDbDxfFiler* filer) {
  OdDbOrdinateDimensionImpl* record = OdDbOrdinateDimensionImpl::getImpl(this);
  return readDxfR12WithKind(filer, [&](int code) {
    // The second call is made only if the first does not take the code, so one group can go to one
    // point at most.
    return readR12Coordinate(filer, code, 13, record->m_definingPointOrdinate) ||
           readR12Coordinate(filer, code, 14, record->m_leaderEndPoint);
  });
}
