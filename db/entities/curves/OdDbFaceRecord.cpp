#include "db/entities/curves/OdDbFaceRecord.h"

#include "db/core/object/OdDbClassMacros.h"
#include "db/entities/polylines/OdDbPolyFaceMesh.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/kernel/OdError.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbFaceRecord, OdDbEntity, OdDbFaceRecordImpl, u"AcDbFaceRecord")

namespace {
// A VERTEX record with this flag is a face record.
constexpr OdInt16 kFaceRecordFlag = 128;

}  // namespace

OdInt16 OdDbFaceRecord::vertexAt(int index) const {
  assertReadEnabled();
  if (index < 0 || index > 3) throw OdError(eInvalidIndex);
  return OdDbFaceRecordImpl::getImpl(this)->m_vertices[index];
}

void OdDbFaceRecord::setVertexAt(int index, OdInt16 vertexNumber) {
  assertWriteEnabled();
  if (index < 0 || index > 3) throw OdError(eInvalidIndex);
  OdDbFaceRecordImpl::getImpl(this)->m_vertices[index] = vertexNumber;
}

void OdDbFaceRecord::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbEntity::writeDwgFields(filer);
  for (OdInt16 index : OdDbFaceRecordImpl::getImpl(this)->m_vertices) filer->wrInt16(index);
}

OdResult OdDbFaceRecord::readDwgFields(OdDbDwgFiler* filer) {
  const OdResult base = OdDbEntity::readDwgFields(filer);
  if (base != eOk) return base;
  for (OdInt16& index : OdDbFaceRecordImpl::getImpl(this)->m_vertices) index = filer->rdInt16();
  return eOk;
}

void OdDbFaceRecord::writeDxfFields(OdDbDxfFiler* filer) const {
  OdDbEntity::writeDxfFields(filer);
  const OdDbFaceRecordImpl* record = OdDbFaceRecordImpl::getImpl(this);
  filer->wrSubclassMarker(OdString(u"AcDbFaceRecord"));
  if (filer->dwgVersion() < 12) filer->wrPoint2d(10, OdGePoint2d());
  else filer->wrPoint3d(10, OdGePoint3d());
  filer->wrInt16(70, kFaceRecordFlag);
  for (int i = 0; i < 3; ++i) filer->wrInt16(71 + i, record->m_vertices[i]);
  if (record->m_vertices[3] != 0) filer->wrInt16(74, record->m_vertices[3]);
}

OdResult OdDbFaceRecord::readDxfFields(OdDbDxfFiler* filer) {
  const OdResult base = OdDbEntity::readDxfFields(filer);
  if (base != eOk) return base;
  // Files put "AcDbVertex" before the face record's own marker.
  filer->atSubclassData(u"AcDbVertex");
  if (!filer->atSubclassData(u"AcDbFaceRecord")) return eOk;
  OdDbFaceRecordImpl* record = OdDbFaceRecordImpl::getImpl(this);
  std::vector<OdUInt8> graphics;
  while (!filer->atEndOfObject() && !filer->atExtendedData()) {
    const int code = filer->nextItem();
    switch (code) {
      case 10:
      case 40:
      case 41:
      case 42:
      case 50:
      case 70: break;
      case 71:
      case 72:
      case 73:
      case 74: record->m_vertices[code - 71] = filer->rdInt16(); break;
      default: record->readDxfGroup(this, filer, code, graphics); break;
    }
  }
  if (filer->filerType() == OdDb::kFileFiler) odDbPolyFaceMeshCountReadEntity(this, true);
  return eOk;
}

void OdDbFaceRecord::writeDxfR12Fields(OdDbDxfFiler* filer) const {
  OdDbEntity::writeDxfR12Fields(filer);
  const OdDbFaceRecordImpl* record = OdDbFaceRecordImpl::getImpl(this);
  filer->wrPoint3d(10, OdGePoint3d());
  filer->wrInt16(70, kFaceRecordFlag);
  for (int i = 0; i < 4; ++i)
    if (record->m_vertices[i] != 0) filer->wrInt16(71 + i, record->m_vertices[i]);
}

OdResult OdDbFaceRecord::readDxfR12Fields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  OdDbFaceRecordImpl* record = OdDbFaceRecordImpl::getImpl(this);
  std::vector<OdUInt8> graphics;
  while (!filer->atEndOfObject() && !filer->atExtendedData()) {
    const int code = filer->nextItem();
    switch (code) {
      case 67: filer->rdInt16(); break;
      case 71:
      case 72:
      case 73:
      case 74: record->m_vertices[code - 71] = filer->rdInt16(); break;
      default: record->readDxfGroup(this, filer, code, graphics); break;
    }
  }
  if (filer->filerType() == OdDb::kFileFiler) odDbPolyFaceMeshCountReadEntity(this, true);
  return eOk;
}
