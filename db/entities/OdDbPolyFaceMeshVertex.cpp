/*
 * Registers the polyface mesh vertex and files it in DWG, DXF and R12 DXF. Each method deals with
 * the common entity part and leaves the vertex fields to the record, which the writers and readers
 * share. Both DXF readers also report a vertex that comes from a file to its mesh.
 */
#include "db/entities/OdDbPolyFaceMeshVertex.h"

#include "db/core/OdDbClassMacros.h"
#include "db/entities/OdDbPolyFaceMesh.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbPolyFaceMeshVertex, OdDbVertex, OdDbPolyFaceMeshVertexImpl,
                          u"AcDbPolyFaceMeshVertex")

namespace {
OdDb3dPolylineVertexImpl* recordOf(const OdDbObject* vertex) {
  return static_cast<OdDb3dPolylineVertexImpl*>(vertex->impl());
}
}  // namespace

OdGePoint3d OdDbPolyFaceMeshVertex::position() const {
  assertReadEnabled();
  return recordOf(this)->m_position;
}

OdUInt8 OdDbPolyFaceMeshVertex::vertexFlags() const {
  assertReadEnabled();
  return recordOf(this)->m_flags;
}

void OdDbPolyFaceMeshVertex::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbEntity::writeDwgFields(filer);
  recordOf(this)->writeDwgVertexFields(filer);
}

// Takes the entity part first, in the order writeDwgFields put it out. If that part fails, the
// vertex fields are not read and the error is passed on.
OdResult OdDbPolyFaceMeshVertex::readDwgFields(OdDbDwgFiler* filer) {
  const OdResult base = OdDbEntity::readDwgFields(filer);
  if (base != eOk) return base;
  recordOf(this)->readDwgVertexFields(filer);
  return eOk;
}

void OdDbPolyFaceMeshVertex::writeDxfFields(OdDbDxfFiler* filer) const {
  writeDxfVertexFrame(filer, u"AcDbPolyFaceMeshVertex");
  recordOf(this)->writeDxfVertexFields(filer);
}

OdResult OdDbPolyFaceMeshVertex::readDxfFields(OdDbDxfFiler* filer) {
  bool atKindData = false;
  const OdResult base = readDxfVertexFrame(filer, atKindData);
  if (base != eOk) return base;
  // The flag stays false when the frame reader did not reach this class's own data; the record
  // then keeps its values, but the vertex is still counted below.
  if (atKindData) recordOf(this)->readDxfVertexFields(filer);
  // A vertex read from a file counts towards its mesh: the file's own count is not trusted.
  if (filer->filerType() == OdDb::kFileFiler) odDbPolyFaceMeshCountReadEntity(this, false);
  return eOk;
}

void OdDbPolyFaceMeshVertex::writeDxfR12Fields(OdDbDxfFiler* filer) const {
  OdDbEntity::writeDxfR12Fields(filer);
  recordOf(this)->writeDxfR12VertexFields(filer);
}

OdResult OdDbPolyFaceMeshVertex::readDxfR12Fields(OdDbDxfFiler* filer) {
  // No entity reader is called before the record here, unlike in the other two readers, so the
  // write check is made directly.
  assertWriteEnabled();
  recordOf(this)->readDxfR12VertexFields(this, filer);
  // A vertex read from a file counts towards its mesh: the file's own count is not trusted.
  if (filer->filerType() == OdDb::kFileFiler) odDbPolyFaceMeshCountReadEntity(this, false);
  return eOk;
}
