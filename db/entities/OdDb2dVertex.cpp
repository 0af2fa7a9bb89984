/*
 * Holds the accessors of a 2D polyline vertex and its DWG, DXF and R12 DXF reading and writing. A
 * vertex depends on its polyline in DXF: the writers take the elevation from the owner and leave
 * out widths equal to the owner's defaults, and the readers fill such gaps from the owner again. A
 * width of -1 marks "not given" between the start of a DXF read and resolveDefaultWidths. The
 * owner must therefore be open to reading, with its own fields already read, before its vertices
 * are. DWG needs no owner, as it stores the widths in full.
 */
#include "db/entities/OdDb2dVertex.h"
#include <cmath>
#include "db/core/OdDbClassMacros.h"
#include "db/entities/OdDb2dPolyline.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/kernel/OdError.h"

ODDB_DEFINE_DRAWING_CLASS(OdDb2dVertex, OdDbVertex, OdDb2dVertexImpl, u"AcDb2dVertex")

namespace {
// What a vertex takes from its polyline.
struct OwnerValues {
  // Replaces the z of the vertex's own position in DXF output.
  double elevation = 0.0;
  double defaultStartWidth = 0.0;
  double defaultEndWidth = 0.0;
};

// Throws when the owner can't be opened or isn't a 2D polyline, so a vertex without a proper owner
// can't be written to DXF.
OwnerValues ownerValues(const OdDbObject* vertex) {
  OdDbObjectPtr owner = vertex->owningObjectId().openObject(OdDb::kForRead);
  if (owner.isNull()) throw OdError(eOwnerNotInDatabase);
  const auto* polyline = dynamic_cast<const OdDb2dPolyline*>(owner.get());
  if (!polyline)
    throw OdError_NotThatKindOfClass(owner->isA()->name(), OdDb2dPolyline::desc()->name());
  return {polyline->elevation(), polyline->defaultStartWidth(), polyline->defaultEndWidth()};
}

// A vertex read from a file without widths of its own takes its polyline's defaults, which the
// polyline record before it has given.
void resolveDefaultWidths(const OdDbObject* vertex, OdDb2dVertexImpl* record) {
  // A negative width means that its group was absent, while 0 is a real width and is kept. With
  // polyline defaults of 0.5 and a vertex that gave only group 40 = 0.2, the start width stays 0.2
  // and the end width changes from -1 to 0.5.
  if (record->m_startWidth >= 0.0 && record->m_endWidth >= 0.0) return;
  OdDbObjectPtr owner = vertex->owningObjectId().openObject(OdDb::kForRead);
  const auto* polyline = dynamic_cast<const OdDb2dPolyline*>(owner.get());
  // An owner of another class gives widths of 0 here, where ownerValues throws: reading goes on,
  // writing does not.
  const double start = polyline ? polyline->defaultStartWidth() : 0.0;
  const double end = polyline ? polyline->defaultEndWidth() : 0.0;
  if (record->m_startWidth < 0.0) record->m_startWidth = start;
  if (record->m_endWidth < 0.0) record->m_endWidth = end;
}

void writeWidthsAndFlags(OdDbDxfFiler* filer, const OdDb2dVertexImpl* record,
                         const OwnerValues& owner, bool identifier) {
  // The comparison is with the polyline's default and not with 0. A vertex of width 0 in a
  // polyline of default 0.5 must write its 0, or it would come back as 0.5.
  if (record->m_startWidth != owner.defaultStartWidth) filer->wrDouble(40, record->m_startWidth);
  if (record->m_endWidth != owner.defaultEndWidth) filer->wrDouble(41, record->m_endWidth);
  if (record->m_bulge != 0.0) filer->wrDouble(42, record->m_bulge);
  if (identifier && record->m_identifier != 0) filer->wrInt32(91, record->m_identifier);
  if (record->m_vertexFlags != 0) filer->wrInt16(70, record->m_vertexFlags);
  // The record keeps radians and DXF has degrees: a tangent of pi/2 goes out as 90. The readers
  // convert back.
  if (record->m_tangent != 0.0) filer->wrDouble(50, record->m_tangent * 180.0 / M_PI);
}
}  // namespace

OdGePoint3d OdDb2dVertex::position() const {
  assertReadEnabled();
  return OdDb2dVertexImpl::getImpl(this)->m_position;
}

double OdDb2dVertex::startWidth() const {
  assertReadEnabled();
  return OdDb2dVertexImpl::getImpl(this)->m_startWidth;
}

double OdDb2dVertex::endWidth() const {
  assertReadEnabled();
  return OdDb2dVertexImpl::getImpl(this)->m_endWidth;
}

double OdDb2dVertex::bulge() const {
  assertReadEnabled();
  return OdDb2dVertexImpl::getImpl(this)->m_bulge;
}

OdUInt8 OdDb2dVertex::vertexFlags() const {
  assertReadEnabled();
  return OdDb2dVertexImpl::getImpl(this)->m_vertexFlags;
}

void OdDb2dVertex::setPosition(const OdGePoint3d& position) {
  assertWriteEnabled();
  OdDb2dVertexImpl::getImpl(this)->m_position = position;
}

// Stored as given, without a check. Widths should be 0 or more, since the DWG and DXF readers give
// a negative width a meaning of its own.
void OdDb2dVertex::setStartWidth(double width) {
  assertWriteEnabled();
  OdDb2dVertexImpl::getImpl(this)->m_startWidth = width;
}

void OdDb2dVertex::setEndWidth(double width) {
  assertWriteEnabled();
  OdDb2dVertexImpl::getImpl(this)->m_endWidth = width;
}

void OdDb2dVertex::setBulge(double bulge) {
  assertWriteEnabled();
  OdDb2dVertexImpl::getImpl(this)->m_bulge = bulge;
}

void OdDb2dVertex::setVertexFlags(OdUInt8 flags) {
  assertWriteEnabled();
  OdDb2dVertexImpl::getImpl(this)->m_vertexFlags = flags;
}

// ---- DWG ----

void OdDb2dVertex::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbEntity::writeDwgFields(filer);
  const OdDb2dVertexImpl* record = OdDb2dVertexImpl::getImpl(this);
  filer->wrUInt8(record->m_vertexFlags);
  filer->wrPoint3d(record->m_position);
  // A file keeps equal widths as one negative real.
  if (filer->filerType() == OdDb::kFileFiler && record->m_startWidth != 0.0 &&
      record->m_startWidth == record->m_endWidth) {
    // Widths of 0 can't use this form: -0.0 is not below 0, so the reader would go on to take a
    // second width from the stream.
    filer->wrDouble(-std::fabs(record->m_startWidth));
  } else {
    // The first width must not be negative here, or readDwgFields would take it for both widths
    // and read the end width as the bulge.
    filer->wrDouble(std::fabs(record->m_startWidth));
    filer->wrDouble(record->m_endWidth);
  }
  filer->wrDouble(record->m_bulge);
  // The reader tests the same version condition; if the two differed, the tangent would be read
  // from the wrong place.
  if (filer->dwgVersion() > OdDb::vAC21) filer->wrInt32(record->m_identifier);
  filer->wrDouble(record->m_tangent);
}

OdResult OdDb2dVertex::readDwgFields(OdDbDwgFiler* filer) {
  const OdResult base = OdDbEntity::readDwgFields(filer);
  if (base != eOk) return base;
  OdDb2dVertexImpl* record = OdDb2dVertexImpl::getImpl(this);
  record->m_vertexFlags = filer->rdUInt8();
  record->m_position = filer->rdPoint3d();
  const double start = filer->rdDouble();
  // A negative first value stands for both widths, and no second one follows: -0.5 gives 0.5 and
  // 0.5, and the next double is the bulge. A value of 0 or more is followed by the end width.
  if (start < 0.0) {
    record->m_startWidth = record->m_endWidth = std::fabs(start);
  } else {
    record->m_startWidth = start;
    record->m_endWidth = filer->rdDouble();
  }
  record->m_bulge = filer->rdDouble();
  if (filer->dwgVersion() > OdDb::vAC21) record->m_identifier = filer->rdInt32();
  record->m_tangent = filer->rdDouble();
  return eOk;
}

// ---- DXF ----

void OdDb2dVertex::writeDxfFields(OdDbDxfFiler* filer) const {
  // Fetched before anything is written, so that an exception over the owner leaves no half-written
  // vertex behind.
  const OwnerValues owner = ownerValues(this);
  writeDxfVertexFrame(filer, u"AcDb2dVertex");
  const OdDb2dVertexImpl* record = OdDb2dVertexImpl::getImpl(this);
  // The z in m_position is not used: the polyline's elevation is written for each of its vertices.
  // DWG, in contrast, stores the position's own z.
  filer->wrPoint3d(10, OdGePoint3d(record->m_position.x, record->m_position.y, owner.elevation));
  // Identifiers came with AC1024.
  writeWidthsAndFlags(filer, record, owner, filer->dwgVersion() > OdDb::vAC21);
}

OdResult OdDb2dVertex::readDxfFields(OdDbDxfFiler* filer) {
  bool atKindData = false;
  const OdResult base = readDxfVertexFrame(filer, atKindData);
  // When atKindData stays false, the result of the frame is returned and the vertex's own fields
  // are left unchanged.
  if (base != eOk || !atKindData) return base;
  OdDb2dVertexImpl* record = OdDb2dVertexImpl::getImpl(this);
  const bool file = filer->filerType() == OdDb::kFileFiler;
  // Marks both widths as not given, so that an absent group can be told from a width of 0. With a
  // bag filer the present widths stay, and a bag that holds only some groups changes only those
  // fields.
  if (filer->filerType() != OdDb::kBagFiler) record->m_startWidth = record->m_endWidth = -1.0;
  while (!filer->atEndOfObject() && !filer->atExtendedData() && filer->peekGroupCode() != 100) {
    switch (filer->nextItem()) {
      case 10:
        record->m_position = filer->rdPoint3d();
        break;
      case 40:
        record->m_startWidth = filer->rdDouble();
        break;
      case 41:
        record->m_endWidth = filer->rdDouble();
        break;
      case 42:
        record->m_bulge = filer->rdDouble();
        break;
      case 50:
        record->m_tangent = filer->rdDouble() * M_PI / 180.0;
        break;
      case 70:
        // Only the low byte is kept, as the record stores the flags in 8 bits: 0x0181 becomes
        // 0x81.
        record->m_vertexFlags = OdUInt8(filer->rdInt16() & 0xFF);
        break;
      case 91:
        record->m_identifier = filer->rdInt32();
        break;
      default:
        break;
    }
  }
  // Has to come after the loop, when it is known which width groups were present. Only a file
  // filer takes the defaults from the owner.
  if (file) resolveDefaultWidths(this, record);
  return eOk;
}

void OdDb2dVertex::writeDxfR12Fields(OdDbDxfFiler* filer) const {
  // Comes before the base class output for the same reason as in writeDxfFields: it can throw.
  const OwnerValues owner = ownerValues(this);
  OdDbEntity::writeDxfR12Fields(filer);
  const OdDb2dVertexImpl* record = OdDb2dVertexImpl::getImpl(this);
  // Below version 12 the point has no z, so the elevation is not written with the vertex.
  if (filer->dwgVersion() < 12)
    filer->wrPoint2d(10, OdGePoint2d(record->m_position.x, record->m_position.y));
  else
    filer->wrPoint3d(10, OdGePoint3d(record->m_position.x, record->m_position.y, owner.elevation));
  // The last argument keeps the identifier, group 91, out of R12 output.
  writeWidthsAndFlags(filer, record, owner, false);
}

OdResult OdDb2dVertex::readDxfR12Fields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  OdDb2dVertexImpl* record = OdDb2dVertexImpl::getImpl(this);
  if (filer->filerType() != OdDb::kBagFiler) record->m_startWidth = record->m_endWidth = -1.0;
  // One vector serves the whole loop, so each call of readDxfGroup is handed the same one.
  std::vector<OdUInt8> graphics;
  while (!filer->atEndOfObject() && !filer->atExtendedData()) {
    const int code = filer->nextItem();
    switch (code) {
      case 10:
        // Unlike readDxfFields, this form delivers x, y and z as three groups, and a missing one
        // leaves that coordinate unchanged.
        record->m_position.x = filer->rdDouble();
        break;
      case 20:
        record->m_position.y = filer->rdDouble();
        break;
      case 30:
        record->m_position.z = filer->rdDouble();
        break;
      case 40:
        record->m_startWidth = filer->rdDouble();
        break;
      case 41:
        record->m_endWidth = filer->rdDouble();
        break;
      case 42:
        record->m_bulge = filer->rdDouble();
        break;
      case 50:
        record->m_tangent = filer->rdDouble() * M_PI / 180.0;
        break;
      // The value is read and dropped, which keeps group 67 from reaching readDxfGroup.
      case 67:
        filer->rdInt16();
        break;
      case 70:
        record->m_vertexFlags = OdUInt8(filer->rdInt16() & 0xFF);
        break;
      default:
        // Entity groups come in the same loop here, because the base class reader is not called;
        // readDxfFields can skip what it doesn't know.
        record->readDxfGroup(this, filer, code, graphics);
        break;
    }
  }
  if (filer->filerType() == OdDb::kFileFiler) resolveDefaultWidths(this, record);
  return eOk;
}
