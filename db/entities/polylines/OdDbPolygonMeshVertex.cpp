/*
 * Reads and writes a mesh vertex by joining two parts: the entity's common data and the fields of
 * the 3D polyline vertex record, which does the actual field work. Each DWG and DXF method handles
 * the common part first and the record's fields after it, and writer and reader must keep that
 * order alike. The getters read position and flags straight from the same record.
 */
#include "db/entities/polylines/OdDbPolygonMeshVertex.h"

#include "db/core/object/OdDbClassMacros.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbPolygonMeshVertex, OdDbVertex, OdDbPolygonMeshVertexImpl,
                          u"AcDbPolygonMeshVertex")

OdGePoint3d OdDbPolygonMeshVertex::position() const {
  assertReadEnabled();
  return OdDb3dPolylineVertexImpl::getImpl(this)->m_position;
}

OdUInt8 OdDbPolygonMeshVertex::vertexFlags() const {
  assertReadEnabled();
  return OdDb3dPolylineVertexImpl::getImpl(this)->m_flags;
}

void OdDbPolygonMeshVertex::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbEntity::writeDwgFields(filer);
  OdDb3dPolylineVertexImpl::getImpl(this)->writeDwgVertexFields(filer);
}

OdResult OdDbPolygonMeshVertex::readDwgFields(OdDbDwgFiler* filer) {
  const OdResult base = OdDbEntity::readDwgFields(filer);
  // The vertex fields follow the entity data in the stream, so they are not read once that part
  // has failed.
  if (base != eOk) return base;
  OdDb3dPolylineVertexImpl::getImpl(this)->readDwgVertexFields(filer);
  return eOk;
}

void OdDbPolygonMeshVertex::writeDxfFields(OdDbDxfFiler* filer) const {
  writeDxfVertexFrame(filer, u"AcDbPolygonMeshVertex");
  OdDb3dPolylineVertexImpl::getImpl(this)->writeDxfVertexFields(filer);
}

OdResult OdDbPolygonMeshVertex::readDxfFields(OdDbDxfFiler* filer) {
  bool atKindData = false;
  const OdResult base = readDxfVertexFrame(filer, atKindData);
  if (base != eOk) return base;
  // atKindData starts false and the frame reader sets it; when it stays false the record keeps its
  // values and the read still succeeds.
  if (atKindData) OdDb3dPolylineVertexImpl::getImpl(this)->readDxfVertexFields(filer);
  return eOk;
}

void OdDbPolygonMeshVertex::writeDxfR12Fields(OdDbDxfFiler* filer) const {
  OdDbEntity::writeDxfR12Fields(filer);
  OdDb3dPolylineVertexImpl::getImpl(this)->writeDxfR12VertexFields(filer);
}

OdResult OdDbPolygonMeshVertex::readDxfR12Fields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  // The R12 record reader also receives the entity itself, and no base class reader is called here
  // before it.
  OdDb3dPolylineVertexImpl::getImpl(this)->readDxfR12VertexFields(this, filer);
  return eOk;
}
