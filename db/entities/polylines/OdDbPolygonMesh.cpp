/*
 * Stores a polygon mesh's flags, counts, densities and surface type, and moves them through the
 * DWG, DXF and R12 DXF filers. The setters and readers fill the same OdDbPolygonMeshImpl record
 * that the writers later save. Both DXF readers share readMeshGroup and both DXF writers share
 * writeCounts, so a change to the mesh groups is made in one place for the two forms. The vertices
 * are separate owned entities: appendVertex adds them to m_owned, and the DWG methods carry only
 * their ids.
 */
#include "db/entities/polylines/OdDbPolygonMesh.h"
#include "db/core/object/OdDbClassMacros.h"
#include "db/entities/polylines/OdDbPolylineOwnedList.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbPolygonMesh, OdDbEntity, OdDbPolygonMeshImpl, u"AcDbPolygonMesh")

namespace {
constexpr OdUInt16 kPolygonMeshFlag = 0x10;

// A count of zero is left out, which reads back as zero because a new record starts with zeros.
// The mesh flag is added here whatever m_flags holds, so a mesh closed in M with m_flags 0x01 is
// written as 17.
void writeCounts(OdDbDxfFiler* filer, const OdDbPolygonMeshImpl* record) {
  filer->wrInt16(70, OdInt16(record->m_flags | kPolygonMeshFlag));
  if (record->m_mSize != 0) filer->wrInt16(71, record->m_mSize);
  if (record->m_nSize != 0) filer->wrInt16(72, record->m_nSize);
  if (record->m_mDensity != 0) filer->wrInt16(73, record->m_mDensity);
  if (record->m_nDensity != 0) filer->wrInt16(74, record->m_nDensity);
  if (record->m_surfaceType != 0) filer->wrInt16(75, record->m_surfaceType);
}

// The mesh's own groups; answers false for any other.
bool readMeshGroup(OdDbDxfFiler* filer, OdDbPolygonMeshImpl* record, int code) {
  switch (code) {
    case 70:
      // The filer deals in signed 16-bit values; the cast keeps the bit pattern, matching the
      // opposite cast in writeCounts.
      record->m_flags = OdUInt16(filer->rdInt16());
      return true;
    case 71:
      record->m_mSize = filer->rdInt16();
      return true;
    case 72:
      record->m_nSize = filer->rdInt16();
      return true;
    case 73:
      record->m_mDensity = filer->rdInt16();
      return true;
    case 74:
      record->m_nDensity = filer->rdInt16();
      return true;
    case 75:
      record->m_surfaceType = filer->rdInt16();
      return true;
    default:
      return false;
  }
}
}  // namespace

void OdDbPolygonMesh::setMSize(OdInt16 size) {
  assertWriteEnabled();
  OdDbPolygonMeshImpl::getImpl(this)->m_mSize = size;
}

void OdDbPolygonMesh::setNSize(OdInt16 size) {
  assertWriteEnabled();
  OdDbPolygonMeshImpl::getImpl(this)->m_nSize = size;
}

void OdDbPolygonMesh::setMSurfaceDensity(OdInt16 density) {
  assertWriteEnabled();
  OdDbPolygonMeshImpl::getImpl(this)->m_mDensity = density;
}

void OdDbPolygonMesh::setNSurfaceDensity(OdInt16 density) {
  assertWriteEnabled();
  OdDbPolygonMeshImpl::getImpl(this)->m_nDensity = density;
}

void OdDbPolygonMesh::setSurfaceType(OdInt16 type) {
  assertWriteEnabled();
  OdDbPolygonMeshImpl::getImpl(this)->m_surfaceType = type;
}

// Replaces the whole word, so a caller that wants to change one bit must pass the other bits
// again.
void OdDbPolygonMesh::setMeshFlags(OdUInt16 flags) {
  assertWriteEnabled();
  OdDbPolygonMeshImpl::getImpl(this)->m_flags = flags;
}

OdDbObjectId OdDbPolygonMesh::appendVertex(OdDbObject* vertex) {
  assertWriteEnabled();
  OdDbPolygonMeshImpl* record = OdDbPolygonMeshImpl::getImpl(this);
  // The load runs on the container before the new vertex goes in, so the two calls must stay in
  // this order.
  odDbPolylineLoadChain(this, record->m_owned);
  return record->m_owned.addOwnedEntity(this, vertex);
}

void OdDbPolygonMesh::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbEntity::writeDwgFields(filer);
  OdDbPolygonMeshImpl* record = OdDbPolygonMeshImpl::getImpl(this);
  // DWG values carry no group codes, so this order is the format: readDwgFields must take flags,
  // surface type, sizes, densities and ids in the same sequence.
  filer->wrInt16(OdInt16(record->m_flags));
  filer->wrInt16(record->m_surfaceType);
  filer->wrInt16(record->m_mSize);
  filer->wrInt16(record->m_nSize);
  filer->wrInt16(record->m_mDensity);
  filer->wrInt16(record->m_nDensity);
  odDbPolylineWriteOwnedIds(this, record->m_owned, filer);
}

OdResult OdDbPolygonMesh::readDwgFields(OdDbDwgFiler* filer) {
  const OdResult base = OdDbEntity::readDwgFields(filer);
  // A failure in the entity part leaves the mesh record as it was.
  if (base != eOk) return base;
  OdDbPolygonMeshImpl* record = OdDbPolygonMeshImpl::getImpl(this);
  record->m_flags = OdUInt16(filer->rdInt16());
  record->m_surfaceType = filer->rdInt16();
  record->m_mSize = filer->rdInt16();
  record->m_nSize = filer->rdInt16();
  record->m_mDensity = filer->rdInt16();
  record->m_nDensity = filer->rdInt16();
  record->m_owned.readDwgIds(filer);
  return eOk;
}

void OdDbPolygonMesh::writeDxfFields(OdDbDxfFiler* filer) const {
  OdDbEntity::writeDxfFields(filer);
  filer->wrSubclassMarker(OdString(u"AcDbPolygonMesh"));
  filer->wrInt16(66, 1);  // vertices follow
  filer->wrPoint3d(10, OdGePoint3d());
  writeCounts(filer, OdDbPolygonMeshImpl::getImpl(this));
}

OdResult OdDbPolygonMesh::readDxfFields(OdDbDxfFiler* filer) {
  const OdResult base = OdDbEntity::readDxfFields(filer);
  if (base != eOk) return base;
  // Without the mesh's own marker the record keeps its values and the read still counts as a
  // success.
  if (!filer->atSubclassData(u"AcDbPolygonMesh")) return eOk;
  OdDbPolygonMeshImpl* record = OdDbPolygonMeshImpl::getImpl(this);
  // Peeking leaves the next subclass marker (100) unread for whoever reads on. The answer of
  // readMeshGroup is ignored on purpose here: nextItem has already consumed the group, so an
  // unknown one is simply passed over.
  while (!filer->atEndOfObject() && !filer->atExtendedData() && filer->peekGroupCode() != 100)
    readMeshGroup(filer, record, filer->nextItem());  // 10, 40, 41, 210 and the rest are dropped
  return eOk;
}

void OdDbPolygonMesh::writeDxfR12Fields(OdDbDxfFiler* filer) const {
  OdDbEntity::writeDxfR12Fields(filer);
  filer->wrInt16(66, 1);
  // The point carries no data of the mesh, and readDxfR12Fields skips groups 10, 20 and 30, so a
  // file loads the same with or without it.
  if (filer->dwgVersion() > 11) filer->wrPoint3d(10, OdGePoint3d());
  writeCounts(filer, OdDbPolygonMeshImpl::getImpl(this));
}

// The R12 loop has no subclass markers to stop at, so one pass takes entity and mesh groups mixed
// together. Mesh groups are tried first and the remainder goes to the entity record.
OdResult OdDbPolygonMesh::readDxfR12Fields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  OdDbPolygonMeshImpl* record = OdDbPolygonMeshImpl::getImpl(this);
  std::vector<OdUInt8> graphics;
  while (!filer->atEndOfObject() && !filer->atExtendedData()) {
    const int code = filer->nextItem();
    switch (code) {
      // These codes are dropped before the default branch, so they never reach the entity record's
      // reader.
      case 10:
      case 20:
      case 30:
      case 40:
      case 41:
      case 66:
      case 210:
      case 220:
      case 230:
        break;
      default:
        if (!readMeshGroup(filer, record, code)) record->readDxfGroup(this, filer, code, graphics);
        break;
    }
  }
  return eOk;
}
