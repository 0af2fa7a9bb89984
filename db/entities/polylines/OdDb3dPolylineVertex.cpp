/*
 * Stores a 3D polyline vertex in DWG, DXF and R12 DXF form and gives access to its point and
 * flags. The record reads and writes its own fields, so that the mesh vertex kinds can share those
 * functions, while the vertex class handles the data that comes before them and then calls the
 * record. Each reader has to match its writer: by order in DWG, by group code in DXF.
 */
#include "db/entities/polylines/OdDb3dPolylineVertex.h"
#include <cmath>
#include "db/core/object/OdDbClassMacros.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"

ODDB_DEFINE_DRAWING_CLASS(OdDb3dPolylineVertex, OdDbVertex, OdDb3dPolylineVertexImpl,
                          u"AcDb3dPolylineVertex")

// ---- the shared record ----

void OdDb3dPolylineVertexImpl::writeDwgVertexFields(OdDbDwgFiler* filer) const {
  // DWG fields carry no codes, so the flags must come before the point here and in
  // readDwgVertexFields alike.
  filer->wrUInt8(m_flags);
  filer->wrPoint3d(m_position);
}

void OdDb3dPolylineVertexImpl::readDwgVertexFields(OdDbDwgFiler* filer) {
  m_flags = filer->rdUInt8();
  m_position = filer->rdPoint3d();
}

void OdDb3dPolylineVertexImpl::writeDxfVertexFields(OdDbDxfFiler* filer) const {
  filer->wrPoint3d(10, m_position);
  // Zero flags are left out. A reader that meets no group 70 keeps the value it has, which is 0 in
  // a new record.
  if (m_flags != 0) filer->wrInt16(70, m_flags);
}

void OdDb3dPolylineVertexImpl::readDxfVertexFields(OdDbDxfFiler* filer) {
  // Group 100 opens the next subclass section. It is peeked at and not taken, so that whoever
  // reads next still finds it.
  while (!filer->atEndOfObject() && !filer->atExtendedData() && filer->peekGroupCode() != 100) {
    switch (filer->nextItem()) {
      case 10:
        m_position = filer->rdPoint3d();
        break;
      case 70:
        // The group is a 16-bit integer but the record holds a byte, so the upper bits are
        // dropped: 0x0128 becomes 0x28.
        m_flags = OdUInt8(filer->rdInt16() & 0xFF);
        break;
      default:
        break;
    }
  }
}

void OdDb3dPolylineVertexImpl::writeDxfR12VertexFields(OdDbDxfFiler* filer) const {
  // Files before AC1005 hold plane points only.
  if (filer->dwgVersion() < 12)
    filer->wrPoint2d(10, OdGePoint2d(m_position.x, m_position.y));
  else
    filer->wrPoint3d(10, m_position);
  if (m_flags != 0) filer->wrInt16(70, m_flags);
}

void OdDb3dPolylineVertexImpl::readDxfR12VertexFields(OdDbEntity* vertex, OdDbDxfFiler* filer) {
  // Reading starts from the point already held, so a coordinate whose group is absent keeps its
  // value.
  OdGePoint3d position = m_position;
  double elevation = 0.0;
  bool zRead = false;
  std::vector<OdUInt8> graphics;  // R12 carries no entity graphics worth keeping
  // R12 files have no subclass markers, so this loop does not stop at group 100 but runs to the
  // end of the object or its extended data.
  while (!filer->atEndOfObject() && !filer->atExtendedData()) {
    const int code = filer->nextItem();
    switch (code) {
      case 10:
        position.x = filer->rdDouble();
        break;
      case 20:
        position.y = filer->rdDouble();
        break;
      case 30:
        position.z = filer->rdDouble();
        // Noted apart from the value because an explicit Z of 0 must count too: group 38 of 5 with
        // group 30 of 0 gives z = 0, while group 38 alone gives z = 5. The groups may come in
        // either order, so the choice waits until the loop has ended.
        zRead = true;
        break;
      case 38:
        elevation = filer->rdDouble();
        break;
      case 67:
        // The value is read and dropped here, which keeps this group from reaching readDxfGroup.
        filer->rdInt16();
        break;
      case 70:
        m_flags = OdUInt8(filer->rdInt16() & 0xFF);
        break;
      default:
        readDxfGroup(vertex, filer, code, graphics);
        break;
    }
  }
  // Old files give the height as an elevation; an explicit Z wins over it.
  if (!zRead && std::fabs(elevation) > 1e-10) position.z = elevation;
  m_position = position;
}

// ---- the 3D polyline vertex ----

OdGePoint3d OdDb3dPolylineVertex::position() const {
  assertReadEnabled();
  return OdDb3dPolylineVertexImpl::getImpl(this)->m_position;
}

OdUInt8 OdDb3dPolylineVertex::vertexFlags() const {
  assertReadEnabled();
  return OdDb3dPolylineVertexImpl::getImpl(this)->m_flags;
}

void OdDb3dPolylineVertex::setPosition(const OdGePoint3d& position) {
  assertWriteEnabled();
  OdDb3dPolylineVertexImpl::getImpl(this)->m_position = position;
}

void OdDb3dPolylineVertex::setVertexFlags(OdUInt8 flags) {
  assertWriteEnabled();
  OdDb3dPolylineVertexImpl::getImpl(this)->m_flags = flags;
}

void OdDb3dPolylineVertex::writeDwgFields(OdDbDwgFiler* filer) const {
  // Reading and writing both call OdDbEntity directly, not the immediate base OdDbVertex; the two
  // must stay alike or the fields that follow would be read from the wrong place.
  OdDbEntity::writeDwgFields(filer);
  OdDb3dPolylineVertexImpl::getImpl(this)->writeDwgVertexFields(filer);
}

OdResult OdDb3dPolylineVertex::readDwgFields(OdDbDwgFiler* filer) {
  const OdResult base = OdDbEntity::readDwgFields(filer);
  // After a failed base read the filer is not known to stand at the vertex fields, so the record
  // is left untouched.
  if (base != eOk) return base;
  OdDb3dPolylineVertexImpl::getImpl(this)->readDwgVertexFields(filer);
  return eOk;
}

void OdDb3dPolylineVertex::writeDxfFields(OdDbDxfFiler* filer) const {
  writeDxfVertexFrame(filer, u"AcDb3dPolylineVertex");
  OdDb3dPolylineVertexImpl::getImpl(this)->writeDxfVertexFields(filer);
}

OdResult OdDb3dPolylineVertex::readDxfFields(OdDbDxfFiler* filer) {
  bool atKindData = false;
  const OdResult base = readDxfVertexFrame(filer, atKindData);
  // If the frame reader succeeds but leaves atKindData false, the record keeps its values and the
  // result is still eOk.
  if (base == eOk && atKindData) OdDb3dPolylineVertexImpl::getImpl(this)->readDxfVertexFields(filer);
  return base;
}

void OdDb3dPolylineVertex::writeDxfR12Fields(OdDbDxfFiler* filer) const {
  OdDbEntity::writeDxfR12Fields(filer);
  OdDb3dPolylineVertexImpl::getImpl(this)->writeDxfR12VertexFields(filer);
}

OdResult OdDb3dPolylineVertex::readDxfR12Fields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  OdDb3dPolylineVertexImpl::getImpl(this)->readDxfR12VertexFields(this, filer);
  return eOk;
}
