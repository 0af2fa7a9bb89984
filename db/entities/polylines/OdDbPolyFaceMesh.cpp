/*
 * Stores a polyface mesh and moves it through DWG and DXF. The mesh keeps one ordered list of
 * owned entities, vertices before faces, and two counters that go with it. Appending raises the
 * counters directly, a DWG read takes them from the file, and in a DXF read the owned entities
 * raise them through the counting function at the end. The two DXF formats share one header writer
 * and one group reader.
 */
#include "db/entities/polylines/OdDbPolyFaceMesh.h"
#include "db/core/object/OdDbClassMacros.h"
#include "db/entities/polylines/OdDbPolylineOwnedList.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/kernel/OdError.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbPolyFaceMesh, OdDbEntity, OdDbPolyFaceMeshImpl, u"AcDbPolyFaceMesh")

namespace {
// Added to the flags on writing, so the stored m_flags need not contain it.
constexpr OdUInt16 kPolyFaceMeshFlag = 0x40;

void writeHeader(OdDbDxfFiler* filer, const OdDbPolyFaceMeshImpl* record) {
  filer->wrInt16(66, 1);  // vertices follow
  if (filer->dwgVersion() > 11) filer->wrPoint3d(10, OdGePoint3d());
  filer->wrInt16(70, OdInt16(record->m_flags | kPolyFaceMeshFlag));
  // Zero counts are left out of the file, which costs nothing on reading because both groups are
  // ignored there.
  if (record->m_vertexCount != 0) filer->wrInt16(71, OdInt16(record->m_vertexCount));
  if (record->m_faceCount != 0) filer->wrInt16(72, OdInt16(record->m_faceCount));
}

// The groups a polyface mesh reads itself; answers false for those of the entity.
bool readMeshGroup(OdDbDxfFiler* filer, OdDbPolyFaceMeshImpl* record, int code) {
  // True means the group is finished with, even if its value was dropped, and keeps it away from
  // the entity's own reader. Group 71 is dropped this way, while group 8 answers false and is
  // passed on.
  switch (code) {
    case 70:
      record->m_flags = OdUInt16(filer->rdInt16());
      return true;
    case 75:
      record->m_surfaceType = filer->rdInt16();
      return true;
    // The counts follow from the owned entities, the rest means nothing to the mesh.
    case 40:
    case 41:
    case 71:
    case 72:
    case 73:
    case 74:
    case 210:
    case 220:
    case 230:
      return true;
    default:
      return false;
  }
}
}  // namespace

void OdDbPolyFaceMesh::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbEntity::writeDwgFields(filer);
  OdDbPolyFaceMeshImpl* record = OdDbPolyFaceMeshImpl::getImpl(this);
  // The order here, faces after vertices and then the owned ids, must match readDwgFields. Counts
  // above 32767 go out as negative numbers and come back whole through the cast to OdUInt16: 40000
  // is written as -25536 and read as 40000.
  filer->wrInt16(OdInt16(record->m_vertexCount));
  filer->wrInt16(OdInt16(record->m_faceCount));
  odDbPolylineWriteOwnedIds(this, record->m_owned, filer);
}

// The counts come from the file here: the vertices and face records of a DWG file are read
// after their mesh and, unlike those of a DXF file, do not count themselves.
OdResult OdDbPolyFaceMesh::readDwgFields(OdDbDwgFiler* filer) {
  const OdResult base = OdDbEntity::readDwgFields(filer);
  if (base != eOk) return base;
  OdDbPolyFaceMeshImpl* record = OdDbPolyFaceMeshImpl::getImpl(this);
  record->m_vertexCount = OdUInt16(filer->rdInt16());
  record->m_faceCount = OdUInt16(filer->rdInt16());
  record->m_owned.readDwgIds(filer);
  return eOk;
}

OdUInt16 OdDbPolyFaceMesh::numVertices() const {
  assertReadEnabled();
  return OdDbPolyFaceMeshImpl::getImpl(this)->m_vertexCount;
}

OdUInt16 OdDbPolyFaceMesh::numFaces() const {
  assertReadEnabled();
  return OdDbPolyFaceMeshImpl::getImpl(this)->m_faceCount;
}

OdDbObjectId OdDbPolyFaceMesh::appendVertex(OdDbObject* vertex) {
  assertWriteEnabled();
  OdDbPolyFaceMeshImpl* record = OdDbPolyFaceMeshImpl::getImpl(this);
  // Face indices count the vertices that stand before the first face, so the vertex list is closed
  // once a face exists. The test runs before the list is touched.
  if (record->m_faceCount != 0) throw OdError(eVertexAfterFace);
  odDbPolylineLoadChain(this, record->m_owned);
  const OdDbObjectId id = record->m_owned.addOwnedEntity(this, vertex);
  // Raised after the entity has been added, so an exception from adding leaves the count
  // unchanged.
  ++record->m_vertexCount;
  return id;
}

// Takes a face at any time, even before a vertex, but the first one makes appendVertex throw from
// then on.
OdDbObjectId OdDbPolyFaceMesh::appendFaceRecord(OdDbObject* face) {
  assertWriteEnabled();
  OdDbPolyFaceMeshImpl* record = OdDbPolyFaceMeshImpl::getImpl(this);
  odDbPolylineLoadChain(this, record->m_owned);
  const OdDbObjectId id = record->m_owned.addOwnedEntity(this, face);
  ++record->m_faceCount;
  return id;
}

void OdDbPolyFaceMesh::writeDxfFields(OdDbDxfFiler* filer) const {
  OdDbEntity::writeDxfFields(filer);
  const OdDbPolyFaceMeshImpl* record = OdDbPolyFaceMeshImpl::getImpl(this);
  filer->wrSubclassMarker(OdString(u"AcDbPolyFaceMesh"));
  writeHeader(filer, record);
  if (record->m_surfaceType != 0) filer->wrInt16(75, record->m_surfaceType);
}

OdResult OdDbPolyFaceMesh::readDxfFields(OdDbDxfFiler* filer) {
  const OdResult base = OdDbEntity::readDxfFields(filer);
  if (base != eOk) return base;
  // An entity without this subclass section keeps its default flags and surface type, and the read
  // still succeeds.
  if (!filer->atSubclassData(u"AcDbPolyFaceMesh")) return eOk;
  OdDbPolyFaceMeshImpl* record = OdDbPolyFaceMeshImpl::getImpl(this);
  std::vector<OdUInt8> graphics;
  // The code is peeked so that a following subclass marker (100) stays unread for whoever reads
  // next.
  while (!filer->atEndOfObject() && !filer->atExtendedData() && filer->peekGroupCode() != 100) {
    const int code = filer->nextItem();
    // The header writer puts fixed values in these groups, a zero point and a 1, so there is
    // nothing to keep.
    if (code == 10 || code == 20 || code == 30 || code == 66) continue;
    if (!readMeshGroup(filer, record, code)) record->readDxfGroup(this, filer, code, graphics);
  }
  return eOk;
}

// Has no subclass marker and does not write the surface type, unlike writeDxfFields.
void OdDbPolyFaceMesh::writeDxfR12Fields(OdDbDxfFiler* filer) const {
  OdDbEntity::writeDxfR12Fields(filer);
  writeHeader(filer, OdDbPolyFaceMeshImpl::getImpl(this));
}

OdResult OdDbPolyFaceMesh::readDxfR12Fields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  OdDbPolyFaceMeshImpl* record = OdDbPolyFaceMeshImpl::getImpl(this);
  std::vector<OdUInt8> graphics;
  // There are no subclass sections to stop at here, so the loop runs to the end of the object or
  // its extended data.
  while (!filer->atEndOfObject() && !filer->atExtendedData()) {
    const int code = filer->nextItem();
    if (!readMeshGroup(filer, record, code)) record->readDxfGroup(this, filer, code, graphics);
  }
  return eOk;
}

void odDbPolyFaceMeshCountReadEntity(const OdDbEntity* subEntity, bool faceRecord) {
  OdDbObjectPtr owner = subEntity->owningObjectId().openObject(OdDb::kForWrite);
  // An owner that cannot be opened or is of another class is passed over silently, so callers need
  // not check what owns the entity.
  if (owner.isNull() || !owner->isKindOf(OdDbPolyFaceMesh::desc())) return;
  OdDbPolyFaceMeshImpl* record = OdDbPolyFaceMeshImpl::getImpl(owner.get());
  OdUInt16& count = faceRecord ? record->m_faceCount : record->m_vertexCount;
  // The count stops at 65535, as one more would wrap it to 0.
  if (count < 0xFFFF) ++count;
}
