/*
 * Gives a polyface mesh vertex its access methods and its DWG and DXF reading and writing. The
 * data sits in the record type of the 3D polyline vertex, and the methods here check access or
 * handle the common entity part, then hand over to that record. Reading DXF has a second effect:
 * the vertex reports itself to the mesh that owns it, which keeps the mesh's vertex count.
 */
#include "db/entities/polylines/OdDbPolyFaceMeshVertex.h"

#include "db/core/object/OdDbClassMacros.h"
#include "db/entities/polylines/OdDbPolyFaceMesh.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbPolyFaceMeshVertex, OdDbVertex, OdDbPolyFaceMeshVertexImpl,
                          u"AcDbPolyFaceMeshVertex")

OdGePoint3d OdDbPolyFaceMeshVertex::position() const {
  assertReadEnabled();
  return OdDb3dPolylineVertexImpl::getImpl(this)->m_position;
}

// Changes this vertex alone; the mesh gathers positions afresh when it is drawn or exploded, so
// nothing there needs updating.
void OdDbPolyFaceMeshVertex::setPosition(const OdGePoint3d& position) {
  assertWriteEnabled();
  OdDb3dPolylineVertexImpl::getImpl(this)->m_position = position;
}

OdUInt8 OdDbPolyFaceMeshVertex::vertexFlags() const {
  assertReadEnabled();
  return OdDb3dPolylineVertexImpl::getImpl(this)->m_flags;
}

void OdDbPolyFaceMeshVertex::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbEntity::writeDwgFields(filer);
  OdDb3dPolylineVertexImpl::getImpl(this)->writeDwgVertexFields(filer);
}

OdResult OdDbPolyFaceMeshVertex::readDwgFields(OdDbDwgFiler* filer) {
  const OdResult base = OdDbEntity::readDwgFields(filer);
  // A failed base read ends here, before the vertex fields are taken from the filer.
  if (base != eOk) return base;
  // No counting here, since the mesh reads its counts from its own DWG fields.
  OdDb3dPolylineVertexImpl::getImpl(this)->readDwgVertexFields(filer);
  return eOk;
}

void OdDbPolyFaceMeshVertex::writeDxfFields(OdDbDxfFiler* filer) const {
  writeDxfVertexFrame(filer, u"AcDbPolyFaceMeshVertex");
  OdDb3dPolylineVertexImpl::getImpl(this)->writeDxfVertexFields(filer);
}

OdResult OdDbPolyFaceMeshVertex::readDxfFields(OdDbDxfFiler* filer) {
  bool atKindData = false;
  const OdResult base = readDxfVertexFrame(filer, atKindData);
  if (base != eOk) return base;
  // Without its own subclass data the vertex keeps the position it had, yet it is still counted
  // below, because it is in the mesh's list either way. Filers of other types do not count, so
  // passing a vertex through one leaves the mesh's total alone.
  if (atKindData) OdDb3dPolylineVertexImpl::getImpl(this)->readDxfVertexFields(filer);
  // A vertex read from a file counts towards its mesh: the file's own count is not trusted.
  if (filer->filerType() == OdDb::kFileFiler) odDbPolyFaceMeshCountReadEntity(this, false);
  return eOk;
}

void OdDbPolyFaceMeshVertex::writeDxfR12Fields(OdDbDxfFiler* filer) const {
  OdDbEntity::writeDxfR12Fields(filer);
  OdDb3dPolylineVertexImpl::getImpl(this)->writeDxfR12VertexFields(filer);
}

OdResult OdDbPolyFaceMeshVertex::readDxfR12Fields(OdDbDxfFiler* filer) {
  // The R12 form has no vertex frame to step through, so the record reads the groups directly.
  assertWriteEnabled();
  OdDb3dPolylineVertexImpl::getImpl(this)->readDxfR12VertexFields(this, filer);
  // A vertex read from a file counts towards its mesh: the file's own count is not trusted.
  if (filer->filerType() == OdDb::kFileFiler) odDbPolyFaceMeshCountReadEntity(this, false);
  return eOk;
}
