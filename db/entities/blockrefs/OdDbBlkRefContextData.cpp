/*
 * Holds a block reference's position, rotation and scale factors for one annotation scale and
 * moves them between the filed record, the in-memory record and DWG or DXF. The accessors check
 * the open mode and work directly on the implementation object, which the filer methods fill and
 * write as well. The DWG fields have no tags, so reader and writer must keep the same order; DXF
 * goes by group code.
 */
#include "db/entities/blockrefs/OdDbBlkRefContextData.h"
#include "db/core/object/OdDbClassMacros.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/kernel/OdRxObjectImpl.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbBlkRefContextRecord, OdDbAnnotScaleObjectContextData,
                          OdDbBlkRefObjectContextDataImpl, u"AcDbBlkRefObjectContextData")

OdGePoint3d OdDbBlkRefContextRecord::position() const {
  assertReadEnabled();
  return blkRefImpl()->m_position;
}
double OdDbBlkRefContextRecord::rotation() const {
  assertReadEnabled();
  return blkRefImpl()->m_rotation;
}
OdGeScale3d OdDbBlkRefContextRecord::scaleFactors() const {
  assertReadEnabled();
  return blkRefImpl()->m_scale;
}
void OdDbBlkRefContextRecord::setPosition(const OdGePoint3d& position) {
  assertWriteEnabled();
  blkRefImpl()->m_position = position;
}
void OdDbBlkRefContextRecord::setRotation(double rotation) {
  assertWriteEnabled();
  blkRefImpl()->m_rotation = rotation;
}
void OdDbBlkRefContextRecord::setScaleFactors(const OdGeScale3d& scale) {
  assertWriteEnabled();
  blkRefImpl()->m_scale = scale;
}

// Copies the three values only. The scale and the default mark are left to the caller, as
// odDbTakeFiledRecordsIntoMemory does it.
OdDbObjectContextDataPtr OdDbBlkRefContextRecord::makeMemoryRecord() const {
  OdDbBlkRefObjectContextDataPtr record =
      OdRxObjectImpl<OdDbBlkRefObjectContextData>::createObject();
  const OdDbBlkRefObjectContextDataImpl* rec = blkRefImpl();
  record->m_position = rec->m_position;
  record->m_rotation = rec->m_rotation;
  record->m_scale = rec->m_scale;
  return OdDbObjectContextDataPtr(record.get());
}

// Rotation comes before position, then the scale factors in x, y, z; a change here needs the same
// change in writeContextDwgFields.
OdResult OdDbBlkRefContextRecord::readContextDwgFields(OdDbDwgFiler* filer) {
  OdDbBlkRefObjectContextDataImpl* rec = blkRefImpl();
  rec->m_rotation = filer->rdDouble();
  rec->m_position = filer->rdPoint3d();
  rec->m_scale.sx = filer->rdDouble();
  rec->m_scale.sy = filer->rdDouble();
  rec->m_scale.sz = filer->rdDouble();
  return eOk;
}

void OdDbBlkRefContextRecord::writeContextDwgFields(OdDbDwgFiler* filer) const {
  const OdDbBlkRefObjectContextDataImpl* rec = blkRefImpl();
  filer->wrDouble(rec->m_rotation);
  filer->wrPoint3d(rec->m_position);
  filer->wrDouble(rec->m_scale.sx);
  filer->wrDouble(rec->m_scale.sy);
  filer->wrDouble(rec->m_scale.sz);
}

OdResult OdDbBlkRefContextRecord::readContextDxfFields(OdDbDxfFiler* filer) {
  OdDbBlkRefObjectContextDataImpl* rec = blkRefImpl();
  // Groups may come in any order. One that is missing leaves its field as it was, and unknown
  // codes are passed over.
  while (!odDbAtContextSectionEnd(filer)) {
    switch (filer->nextItem()) {
      case 50:
        rec->m_rotation = filer->rdDouble();
        break;
      case 10:
        rec->m_position = filer->rdPoint3d();
        break;
      case 41:
        rec->m_scale.sx = filer->rdDouble();
        break;
      case 42:
        rec->m_scale.sy = filer->rdDouble();
        break;
      case 43:
        rec->m_scale.sz = filer->rdDouble();
        break;
      default:
        break;
    }
  }
  return eOk;
}

void OdDbBlkRefContextRecord::writeContextDxfFields(OdDbDxfFiler* filer) const {
  const OdDbBlkRefObjectContextDataImpl* rec = blkRefImpl();
  // The codes must match the cases in readContextDxfFields.
  filer->wrDouble(50, rec->m_rotation);
  filer->wrPoint3d(10, rec->m_position);
  filer->wrDouble(41, rec->m_scale.sx);
  filer->wrDouble(42, rec->m_scale.sy);
  filer->wrDouble(43, rec->m_scale.sz);
}
