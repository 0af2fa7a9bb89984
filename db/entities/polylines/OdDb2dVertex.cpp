/*
 * Stores one corner of a 2D polyline and carries it to and from DWG and DXF. DWG filing uses the
 * vertex alone, while DXF writing opens the owning polyline, because the elevation comes from it
 * and widths equal to its defaults are left out. DXF reading reverses this: widths start at -1,
 * collect in a side struct and, for a file, are filled from the owner, so the polyline's own
 * record must be read first. Widths, bulge and tangent are all set through setShapeValue, which
 * makes and frees the block that holds them.
 */
#include "db/entities/polylines/OdDb2dVertex.h"
#include <algorithm>
#include <cmath>
#include <iterator>
#include "db/core/object/OdDbClassMacros.h"
#include "db/entities/polylines/OdDb2dPolyline.h"
#include "db/entities/polylines/OdDbPolylineOwnedList.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/kernel/OdError.h"

ODDB_DEFINE_DRAWING_CLASS(OdDb2dVertex, OdDbVertex, OdDb2dVertexImpl, u"AcDb2dVertex")

namespace {
// What a vertex takes from its polyline.
struct OwnerValues {
  double elevation = 0.0;
  double defaultStartWidth = 0.0;
  double defaultEndWidth = 0.0;
};

// Returns copies, so nothing refers to the polyline after the call. Both DXF writers call this
// before their first output, so a vertex with a missing or wrong owner throws without leaving a
// half-written record.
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
// The polyline is read where it lies: a file of a million vertices would otherwise open and close
// it a million times.
// Some writers name the block, not the polyline, as the vertex's owner: its widths then stay
// open until the vertex joins the polyline's list (odDb2dPolylineTakeDefaultWidths).
void resolveDefaultWidths(const OdDbObject* vertex, double& start, double& end) {
  // A vertex with both widths given skips the owner lookup. Otherwise each side is filled by
  // itself: start 0.2 and end -1 under defaults of 0.5 and 0.5 become 0.2 and 0.5.
  if (start >= 0.0 && end >= 0.0) return;
  OdDbObjectPtr opened;
  const OdDbObject* owner = odDbObjectForRead(vertex->owningObjectId(), opened);
  // A missing owner or one of another kind is no error while reading, whereas ownerValues throws
  // for the same case when writing.
  if (!owner || !owner->isKindOf(OdDb2dPolyline::desc())) return;
  const OdDb2dPolylineImpl* record = OdDb2dPolylineImpl::getImpl(owner);
  if (start < 0.0) start = record->m_defaultStartWidth;
  if (end < 0.0) end = record->m_defaultEndWidth;
}

// The widths a DXF record of a vertex gives: negative (the polyline's defaults) until a group
// says otherwise, except in a bag filer, whose groups change only what they name. Kept aside
// while reading and stored once, so that a vertex whose widths end at 0 never holds them apart.
struct VertexWidthsRead {
  // With a bag filer the present widths are the starting point: a record holding 0.1 and 0.3 that
  // meets only group 40 with 0.2 ends with 0.2 and 0.3.
  VertexWidthsRead(const OdDbDxfFiler* filer, const OdDb2dVertexImpl* record)
      : defaults(filer->filerType() != OdDb::kBagFiler),
        start(defaults ? -1.0 : record->startWidth()),
        end(defaults ? -1.0 : record->endWidth()) {}
  void store(const OdDbObject* vertex, const OdDbDxfFiler* filer, OdDb2dVertexImpl* record) {
    // Other filers skip this step, so a -1 that no group replaced is stored as it is.
    if (filer->filerType() == OdDb::kFileFiler) resolveDefaultWidths(vertex, start, end);
    record->setStartWidth(start);
    record->setEndWidth(end);
  }
  // Must stay declared before start and end: members are initialized in declaration order, and
  // both initializers read it.
  bool defaults;
  double start;
  double end;
};

// Leaves out what a reader restores by itself: a width equal to the owner's default, and zero for
// the rest, which a new record already holds. A width of 0 under a default of 0.5 is therefore
// written, while 0.5 is not.
void writeWidthsAndFlags(OdDbDxfFiler* filer, const OdDb2dVertexImpl* record,
                         const OwnerValues& owner, bool identifier) {
  if (record->startWidth() != owner.defaultStartWidth) filer->wrDouble(40, record->startWidth());
  if (record->endWidth() != owner.defaultEndWidth) filer->wrDouble(41, record->endWidth());
  if (record->bulge() != 0.0) filer->wrDouble(42, record->bulge());
  if (identifier && record->m_identifier != 0) filer->wrInt32(91, record->m_identifier);
  if (record->m_vertexFlags != 0) filer->wrInt16(70, record->m_vertexFlags);
  // The tangent is held in radians and filed in degrees; both DXF readers convert back, so 90 in
  // the file is pi/2 in memory.
  if (record->tangent() != 0.0) filer->wrDouble(50, record->tangent() * 180.0 / M_PI);
}
}  // namespace

// Gives z as stored, which can differ from the polyline's elevation that the DXF writers put in
// its place.
OdGePoint3d OdDb2dVertex::position() const {
  assertReadEnabled();
  return OdDb2dVertexImpl::getImpl(this)->m_position;
}

// Can be negative, when a width was read without a value and no polyline default has been filled
// in yet.
double OdDb2dVertex::startWidth() const {
  assertReadEnabled();
  return OdDb2dVertexImpl::getImpl(this)->startWidth();
}

double OdDb2dVertex::endWidth() const {
  assertReadEnabled();
  return OdDb2dVertexImpl::getImpl(this)->endWidth();
}

double OdDb2dVertex::bulge() const {
  assertReadEnabled();
  return OdDb2dVertexImpl::getImpl(this)->bulge();
}

OdUInt8 OdDb2dVertex::vertexFlags() const {
  assertReadEnabled();
  return OdDb2dVertexImpl::getImpl(this)->m_vertexFlags;
}

void OdDb2dVertex::setPosition(const OdGePoint3d& position) {
  assertWriteEnabled();
  OdDb2dVertexImpl::getImpl(this)->m_position = position;
}

void OdDb2dVertex::setStartWidth(double width) {
  assertWriteEnabled();
  OdDb2dVertexImpl::getImpl(this)->setStartWidth(width);
}

void OdDb2dVertex::setEndWidth(double width) {
  assertWriteEnabled();
  OdDb2dVertexImpl::getImpl(this)->setEndWidth(width);
}

void OdDb2dVertex::setBulge(double bulge) {
  assertWriteEnabled();
  OdDb2dVertexImpl::getImpl(this)->setBulge(bulge);
}

// Replaces the whole byte; to change one bit, start from vertexFlags() so that the other bits
// survive.
void OdDb2dVertex::setVertexFlags(OdUInt8 flags) {
  assertWriteEnabled();
  OdDb2dVertexImpl::getImpl(this)->m_vertexFlags = flags;
}

// ---- DWG ----

void OdDb2dVertex::writeDwgFields(OdDbDwgFiler* filer) const {
  // The fields carry no tags, so readDwgFields must take them in exactly this order and under the
  // same version test.
  OdDbEntity::writeDwgFields(filer);
  const OdDb2dVertexImpl* record = OdDb2dVertexImpl::getImpl(this);
  filer->wrUInt8(record->m_vertexFlags);
  filer->wrPoint3d(record->m_position);
  // A file keeps equal widths as one negative real.
  if (filer->filerType() == OdDb::kFileFiler && record->startWidth() != 0.0 &&
      record->startWidth() == record->endWidth()) {
    // Two widths of 0.5 go out as the single real -0.5. Zero is kept out of this form because -0.0
    // is not below 0.0: the reader would expect a second real and every later field would shift.
    filer->wrDouble(-std::fabs(record->startWidth()));
  } else {
    filer->wrDouble(std::fabs(record->startWidth()));
    filer->wrDouble(record->endWidth());
  }
  filer->wrDouble(record->bulge());
  if (filer->dwgVersion() > OdDb::vAC21) filer->wrInt32(record->m_identifier);
  filer->wrDouble(record->tangent());
}

OdResult OdDb2dVertex::readDwgFields(OdDbDwgFiler* filer) {
  const OdResult base = OdDbEntity::readDwgFields(filer);
  // A failed base read returns before any vertex field is touched.
  if (base != eOk) return base;
  OdDb2dVertexImpl* record = OdDb2dVertexImpl::getImpl(this);
  record->m_vertexFlags = filer->rdUInt8();
  record->m_position = filer->rdPoint3d();
  const double start = filer->rdDouble();
  // The sign decides how many reals follow: -0.5 sets both widths to 0.5 and ends the pair, while
  // 0.5 means that the end width comes next.
  if (start < 0.0) {
    {
      const double width = std::fabs(start);
      record->setStartWidth(width);
      record->setEndWidth(width);
    }
  } else {
    record->setStartWidth(start);
    record->setEndWidth(filer->rdDouble());
  }
  record->setBulge(filer->rdDouble());
  if (filer->dwgVersion() > OdDb::vAC21) record->m_identifier = filer->rdInt32();
  record->setTangent(filer->rdDouble());
  return eOk;
}

// ---- DXF ----

void OdDb2dVertex::writeDxfFields(OdDbDxfFiler* filer) const {
  const OwnerValues owner = ownerValues(this);
  writeDxfVertexFrame(filer, u"AcDb2dVertex");
  const OdDb2dVertexImpl* record = OdDb2dVertexImpl::getImpl(this);
  // The stored z is ignored: a vertex at (1, 2, 9) in a polyline of elevation 3 is written as (1,
  // 2, 3).
  filer->wrPoint3d(10, OdGePoint3d(record->m_position.x, record->m_position.y, owner.elevation));
  // Identifiers came with AC1024.
  writeWidthsAndFlags(filer, record, owner, filer->dwgVersion() > OdDb::vAC21);
}

// Keeps the rule that the block exists only while at least one of the four values is not +0. Any
// call may free it, so no reference into it should be held across a setter.
void OdDb2dVertexImpl::setShapeValue(ShapeValue which, double value) {
  // A negative zero counts as a value of its own, so its sign is kept.
  const auto plusZero = [](double v) { return v == 0.0 && !std::signbit(v); };
  if (!m_shape) {
    // Without a block every value already reads as 0.0, so there is nothing to store.
    if (plusZero(value)) return;
    m_shape = std::make_unique<Shape>();
  }
  m_shape->values[which] = value;
  // Tested after the new value is in place, so clearing the last one, such as a bulge going from 1
  // to 0, frees the block at once.
  if (std::all_of(std::begin(m_shape->values), std::end(m_shape->values), plusZero))
    m_shape.reset();
}

OdResult OdDb2dVertex::readDxfFields(OdDbDxfFiler* filer) {
  bool atKindData = false;
  const OdResult base = readDxfVertexFrame(filer, atKindData);
  // Without vertex data in the record the widths are not stored either, so the present ones stay.
  if (base != eOk || !atKindData) return base;
  OdDb2dVertexImpl* record = OdDb2dVertexImpl::getImpl(this);
  VertexWidthsRead widths(filer, record);
  // Group 100 opens the next subclass section; it is only peeked at, so that it remains for
  // whoever reads on.
  while (!filer->atEndOfObject() && !filer->atExtendedData() && filer->peekGroupCode() != 100) {
    switch (filer->nextItem()) {
      case 10:
        record->m_position = filer->rdPoint3d();
        break;
      case 40:
        widths.start = filer->rdDouble();
        break;
      case 41:
        widths.end = filer->rdDouble();
        break;
      case 42:
        record->setBulge(filer->rdDouble());
        break;
      case 50:
        record->setTangent(filer->rdDouble() * M_PI / 180.0);
        break;
      case 70:
        // Only the low eight bits fit the field: 0x0110 becomes 0x10.
        record->m_vertexFlags = OdUInt8(filer->rdInt16() & 0xFF);
        break;
      case 91:
        record->m_identifier = filer->rdInt32();
        break;
      default:
        break;
    }
  }
  // Must follow the loop, since groups 40 and 41 may come in any order or not at all.
  widths.store(this, filer, record);
  return eOk;
}

void OdDb2dVertex::writeDxfR12Fields(OdDbDxfFiler* filer) const {
  const OwnerValues owner = ownerValues(this);
  OdDbEntity::writeDxfR12Fields(filer);
  const OdDb2dVertexImpl* record = OdDb2dVertexImpl::getImpl(this);
  // Versions below 12 get a 2D point, without the elevation.
  if (filer->dwgVersion() < 12)
    filer->wrPoint2d(10, OdGePoint2d(record->m_position.x, record->m_position.y));
  else
    filer->wrPoint3d(10, OdGePoint3d(record->m_position.x, record->m_position.y, owner.elevation));
  writeWidthsAndFlags(filer, record, owner, false);
}

// No base reader is called: this one loop takes the vertex groups itself and hands the others to
// readDxfGroup, which is why write access is asserted here.
OdResult OdDb2dVertex::readDxfR12Fields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  OdDb2dVertexImpl* record = OdDb2dVertexImpl::getImpl(this);
  VertexWidthsRead widths(filer, record);
  std::vector<OdUInt8> graphics;
  while (!filer->atEndOfObject() && !filer->atExtendedData()) {
    const int code = filer->nextItem();
    switch (code) {
      case 10:
        record->m_position.x = filer->rdDouble();
        break;
      case 20:
        record->m_position.y = filer->rdDouble();
        break;
      case 30:
        record->m_position.z = filer->rdDouble();
        break;
      case 40:
        widths.start = filer->rdDouble();
        break;
      case 41:
        widths.end = filer->rdDouble();
        break;
      case 42:
        record->setBulge(filer->rdDouble());
        break;
      case 50:
        record->setTangent(filer->rdDouble() * M_PI / 180.0);
        break;
      // Read and dropped here, so that it does not reach readDxfGroup through the default case.
      case 67:
        filer->rdInt16();
        break;
      case 70:
        record->m_vertexFlags = OdUInt8(filer->rdInt16() & 0xFF);
        break;
      default:
        record->readDxfGroup(this, filer, code, graphics);
        break;
    }
  }
  widths.store(this, filer, record);
  return eOk;
}
