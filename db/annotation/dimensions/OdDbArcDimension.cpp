/*
 * Files an arc-length dimension in DWG and DXF form and gives read access to its values. Getters
 * and filers share one Impl record, and the arc point is the inherited defining point rather than
 * a field of its own. DWG stores the values by position after the base fields; DXF stores them by
 * group code under this class's marker, and a callback given to the base reader puts each back in
 * its field.
 */
#include "db/annotation/dimensions/OdDbArcDimension.h"
#include "db/core/object/OdDbClassMacros.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbArcDimension, OdDbDimension, OdDbArcDimensionImpl,
                          u"AcDbArcDimension")

namespace {
const OdChar* const kArcDimensionMarker = u"AcDbArcDimension";
}  // namespace

// Generates the getters, each of which checks that the object is open for reading before it
// touches the record. Results are returned by value, so changing one does not alter the dimension.
// The macro is undefined right after its last use.
#define ARC_DIMENSION_GETTER(Type, name, field)        \
  Type OdDbArcDimension::name() const {                \
    assertReadEnabled();                               \
    return OdDbArcDimensionImpl::getImpl(this)->field; \
  }
ARC_DIMENSION_GETTER(OdGePoint3d, arcPoint, m_definingPoint)
ARC_DIMENSION_GETTER(OdGePoint3d, xLine1Point, m_xLine1Point)
ARC_DIMENSION_GETTER(OdGePoint3d, xLine2Point, m_xLine2Point)
ARC_DIMENSION_GETTER(OdGePoint3d, centerPoint, m_arcCenter)
ARC_DIMENSION_GETTER(bool, isPartial, m_isPartial)
ARC_DIMENSION_GETTER(double, arcStartParam, m_arcStartParam)
ARC_DIMENSION_GETTER(double, arcEndParam, m_arcEndParam)
ARC_DIMENSION_GETTER(bool, hasLeader, m_hasLeader)
ARC_DIMENSION_GETTER(OdGePoint3d, leader1Point, m_leader1Point)
ARC_DIMENSION_GETTER(OdGePoint3d, leader2Point, m_leader2Point)
#undef ARC_DIMENSION_GETTER

// The arc point is the defining point: one field serves both.
void OdDbArcDimension::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbDimension::writeDwgFields(filer);
  const OdDbArcDimensionImpl* record = OdDbArcDimensionImpl::getImpl(this);
  // Ten values follow the base fields by position alone. Inserting, removing or swapping one here
  // without the same change in readDwgFields shifts everything after it.
  filer->wrPoint3d(record->m_definingPoint);
  filer->wrPoint3d(record->m_xLine1Point);
  filer->wrPoint3d(record->m_xLine2Point);
  filer->wrPoint3d(record->m_arcCenter);
  filer->wrBool(record->m_isPartial);
  filer->wrDouble(record->m_arcStartParam);
  filer->wrDouble(record->m_arcEndParam);
  filer->wrBool(record->m_hasLeader);
  // Both leader points are written even when m_hasLeader is false; the reader takes them
  // unconditionally, so leaving them out would break the positional layout.
  filer->wrPoint3d(record->m_leader1Point);
  filer->wrPoint3d(record->m_leader2Point);
}

OdResult OdDbArcDimension::readDwgFields(OdDbDwgFiler* filer) {
  const OdResult base = OdDbDimension::readDwgFields(filer);
  // A base failure is passed on before any arc value is read, so the record is not half filled
  // with misplaced data.
  if (base != eOk) return base;
  OdDbArcDimensionImpl* record = OdDbArcDimensionImpl::getImpl(this);
  record->m_definingPoint = filer->rdPoint3d();
  record->m_xLine1Point = filer->rdPoint3d();
  record->m_xLine2Point = filer->rdPoint3d();
  record->m_arcCenter = filer->rdPoint3d();
  // Booleans are read as booleans here, while DXF carries them as 16-bit integers.
  record->m_isPartial = filer->rdBool();
  record->m_arcStartParam = filer->rdDouble();
  record->m_arcEndParam = filer->rdDouble();
  record->m_hasLeader = filer->rdBool();
  record->m_leader1Point = filer->rdPoint3d();
  record->m_leader2Point = filer->rdPoint3d();
  return eOk;
}

void OdDbArcDimension::writeDxfFields(OdDbDxfFiler* filer) const {
  OdDbDimension::writeDxfFields(filer);
  const OdDbArcDimensionImpl* record = OdDbArcDimensionImpl::getImpl(this);
  filer->wrSubclassMarker(OdString(kArcDimensionMarker));
  filer->wrPoint3d(13, record->m_xLine1Point);
  filer->wrPoint3d(14, record->m_xLine2Point);
  filer->wrPoint3d(15, record->m_arcCenter);
  // The flag becomes 1 or 0, as DXF uses an integer group for it.
  filer->wrInt16(70, record->m_isPartial ? 1 : 0);
  // The parameters are written as held, without the degree conversion that the aligned dimension
  // applies to its angle.
  filer->wrDouble(40, record->m_arcStartParam);
  filer->wrDouble(41, record->m_arcEndParam);
  filer->wrInt16(71, record->m_hasLeader ? 1 : 0);
  filer->wrPoint3d(16, record->m_leader1Point);
  filer->wrPoint3d(17, record->m_leader2Point);
}

OdResult OdDbArcDimension::readDxfFields(OdDbDxfFiler* filer) {
  OdDbArcDimensionImpl* record = OdDbArcDimensionImpl::getImpl(this);
  return readDxfWithKind(
      filer, kArcDimensionMarker,
      [&](int code) {
        // Groups may come in any order, since each code names its own field. A code that is absent
        // leaves its field as it was before the read.
        switch (code) {
          case 13:
            record->m_xLine1Point = filer->rdPoint3d();
            return true;
          case 14:
            record->m_xLine2Point = filer->rdPoint3d();
            return true;
          case 15:
            record->m_arcCenter = filer->rdPoint3d();
            return true;
          // In this class 16 is a leader point, while the two-line angular dimension uses the same
          // code for its arc point.
          case 16:
            record->m_leader1Point = filer->rdPoint3d();
            return true;
          case 17:
            record->m_leader2Point = filer->rdPoint3d();
            return true;
          case 40:
            record->m_arcStartParam = filer->rdDouble();
            return true;
          case 41:
            record->m_arcEndParam = filer->rdDouble();
            return true;
          case 70:
            // Any non-zero value counts as true, so 1 and 2 both set the flag, though the writer
            // emits only 0 or 1.
            record->m_isPartial = filer->rdInt16() != 0;
            return true;
          case 71:
            record->m_hasLeader = filer->rdInt16() != 0;
            return true;
          // Returning false tells the base reader that the group was not taken here.
          default:
            return false;
        }
      },
      false);
}
