/*
 * Keeps a 3D polyline's flags, fit type and owned vertices, and files the polyline's own record in
 * DWG and DXF. DWG stores a reduced form together with the ids of the owned entities, from which
 * reading rebuilds the spline-fit flag. The DXF methods handle only the header groups and do not
 * touch the vertex list. The in-memory flags may lack the 3D bit, since both DXF writers add it on
 * output.
 */
#include "db/entities/polylines/OdDb3dPolyline.h"
#include "db/core/object/OdDbClassMacros.h"
#include "db/entities/polylines/OdDb3dPolylineVertex.h"
#include "db/entities/polylines/OdDbPolylineOwnedList.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/kernel/OdError.h"

ODDB_DEFINE_DRAWING_CLASS(OdDb3dPolyline, OdDbCurve, OdDb3dPolylineImpl, u"AcDb3dPolyline")

namespace {
// The flag that makes a POLYLINE record a 3D polyline: written always, never needed in memory.
constexpr OdUInt16 k3dPolylineFlag = 0x08;

}  // namespace

// The cache entry is updated before the base class handles the change, so base handling runs with
// the cache already renewed.
void OdDb3dPolylineImpl::subObjectModified(OdDbObject* object, const OdDbObject* subObject) {
  odDbUpdateVertexCache(object, subObject);
  OdDbEntityImpl::subObjectModified(object, subObject);
}

// Returned as stored, so bit 0x08 says nothing about the kind: a DXF read keeps it, while this
// class's DWG form leaves it out.
OdUInt16 OdDb3dPolyline::polylineFlags() const {
  assertReadEnabled();
  return OdDb3dPolylineImpl::getImpl(this)->m_flags;
}

OdInt16 OdDb3dPolyline::curveType() const {
  assertReadEnabled();
  return OdDb3dPolylineImpl::getImpl(this)->m_curveType;
}

bool OdDb3dPolyline::isClosed() const {
  assertReadEnabled();
  return (OdDb3dPolylineImpl::getImpl(this)->m_flags & 0x01) != 0;
}

void OdDb3dPolyline::markClosed() {
  assertWriteEnabled();
  OdDb3dPolylineImpl::getImpl(this)->m_flags |= 0x01;
}

void OdDb3dPolyline::makeOpen() {
  assertWriteEnabled();
  // The cast narrows the inverted mask to 0xFFFE, so only the closed bit is cleared: 0x0D becomes
  // 0x0C.
  OdDb3dPolylineImpl::getImpl(this)->m_flags &= OdUInt16(~0x01);
}

OdDbObjectId OdDb3dPolyline::appendVertex(OdDbObject* vertex) {
  assertWriteEnabled();
  // The cast also fails for a null pointer, so null gives the same error. The test comes before
  // the owned list is touched, which leaves the list unchanged on refusal.
  if (!dynamic_cast<OdDb3dPolylineVertex*>(vertex)) throw OdError(eInvalidInput);
  OdDb3dPolylineImpl* record = OdDb3dPolylineImpl::getImpl(this);
  odDbPolylineLoadChain(this, record->m_owned);
  return record->m_owned.addOwnedEntity(this, vertex);
}

// ---- DWG ----

// The file keeps the fit as a byte of its own and only the closed bit of the flags: the
// spline-fit flag follows from the fit, the other bits are not stored.
void OdDb3dPolyline::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbEntity::writeDwgFields(filer);
  OdDb3dPolylineImpl* record = OdDb3dPolylineImpl::getImpl(this);
  // Types other than 5 and 6 are written as 0 and lost. For type 6 with flags 0x0D the two bytes
  // are 2 and 1, which read back as type 6 with flags 0x05.
  const OdUInt8 curve = record->m_curveType == 5 ? 1 : record->m_curveType == 6 ? 2 : 0;
  filer->wrUInt8(curve);
  filer->wrUInt8(OdUInt8(record->m_flags & 0x01));
  odDbPolylineWriteOwnedIds(this, record->m_owned, filer);
}

OdResult OdDb3dPolyline::readDwgFields(OdDbDwgFiler* filer) {
  const OdResult base = OdDbEntity::readDwgFields(filer);
  if (base != eOk) return base;
  OdDb3dPolylineImpl* record = OdDb3dPolylineImpl::getImpl(this);
  const OdUInt8 curve = filer->rdUInt8();
  // Bit 0x01 is tested first, so a byte with both bits set gives the quadratic type 5.
  record->m_curveType = (curve & 0x01) ? 5 : (curve & 0x02) ? 6 : 0;
  record->m_flags = filer->rdUInt8();
  // Has to follow the assignment of the flags, which would otherwise overwrite the bit.
  if (record->m_curveType != 0) record->m_flags |= 0x04;
  record->m_owned.readDwgIds(filer);
  return eOk;
}

// ---- DXF ----

void OdDb3dPolyline::writeDxfFields(OdDbDxfFiler* filer) const {
  OdDbEntity::writeDxfFields(filer);
  const OdDb3dPolylineImpl* record = OdDb3dPolylineImpl::getImpl(this);
  filer->wrSubclassMarker(OdString(u"AcDb3dPolyline"));
  filer->wrInt16(66, 1);  // vertices follow
  if (filer->dwgVersion() > 11) filer->wrPoint3d(10, OdGePoint3d());
  // The 3D bit is added to the written value only; m_flags stays as it was.
  filer->wrInt16(70, OdInt16(record->m_flags | k3dPolylineFlag));
  if (record->m_curveType != 0) filer->wrInt16(75, record->m_curveType);
}

OdResult OdDb3dPolyline::readDxfFields(OdDbDxfFiler* filer) {
  const OdResult base = OdDbEntity::readDxfFields(filer);
  if (base != eOk) return base;
  // A record without this section is accepted and leaves flags and fit type unchanged.
  if (!filer->atSubclassData(u"AcDb3dPolyline")) return eOk;
  OdDb3dPolylineImpl* record = OdDb3dPolylineImpl::getImpl(this);
  std::vector<OdUInt8> graphics;
  while (!filer->atEndOfObject() && !filer->atExtendedData() && filer->peekGroupCode() != 100) {
    const int code = filer->nextItem();
    switch (code) {
      case 6:
      case 8:
      case 48:
      case 62:
      case 370:
      case 420:
      case 430:
        // Common entity properties such as layer, linetype and colour are accepted inside this
        // section too and go to the shared reader.
        record->readDxfGroup(this, filer, code, graphics);
        break;
      case 70:
        record->m_flags = OdUInt16(filer->rdInt16());
        break;
      case 75:
        record->m_curveType = filer->rdInt16();
        break;
      default:
        break;  // 10, 40, 41, 71 to 74, 210 and the rest mean nothing to a 3D polyline
    }
  }
  return eOk;
}

// Writes the same flags and fit type as writeDxfFields, but with no subclass marker and with the
// origin point first, whatever the version.
void OdDb3dPolyline::writeDxfR12Fields(OdDbDxfFiler* filer) const {
  OdDbEntity::writeDxfR12Fields(filer);
  const OdDb3dPolylineImpl* record = OdDb3dPolylineImpl::getImpl(this);
  filer->wrPoint3d(10, OdGePoint3d());
  filer->wrInt16(66, 1);
  filer->wrInt16(70, OdInt16(record->m_flags | k3dPolylineFlag));
  if (record->m_curveType != 0) filer->wrInt16(75, record->m_curveType);
}

OdResult OdDb3dPolyline::readDxfR12Fields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  OdDb3dPolylineImpl* record = OdDb3dPolylineImpl::getImpl(this);
  std::vector<OdUInt8> graphics;
  while (!filer->atEndOfObject() && !filer->atExtendedData()) {
    const int code = filer->nextItem();
    switch (code) {
      // These groups must be listed to be ignored: here the default case passes a group on to the
      // entity reader, while in readDxfFields it drops it.
      case 10:
      case 20:
      case 30:
      case 39:
      case 40:
      case 41:
      case 66:
      case 71:
      case 72:
      case 73:
      case 74:
        break;
      case 70:
        record->m_flags = OdUInt16(filer->rdInt16());
        break;
      case 75:
        record->m_curveType = filer->rdInt16();
        break;
      default:
        // The buffer is declared outside the loop, so all calls for one record share it.
        record->readDxfGroup(this, filer, code, graphics);
        break;
    }
  }
  return eOk;
}
