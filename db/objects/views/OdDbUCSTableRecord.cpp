/*
 * Holds the fields of a named coordinate system and moves them to and from DWG and two DXF
 * layouts. Accessors reach the shared implementation object through two helpers that first assert
 * that the record is open for reading or for writing. Each reader clears the list of orthographic
 * origins before filling it, so reading into a used record does not add to old entries. DWG fields
 * carry no codes, so the DWG reader and writer must keep the same order and the same version cut.
 * The DXF readers go by group code instead.
 */
#include "db/objects/views/OdDbUCSTableRecord.h"
#include "db/core/object/OdDbClassMacros.h"
#include "db/symboltables/styles/OdDbStyleFiling.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/kernel/OdError.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbUCSTableRecord, OdDbSymbolTableRecord, OdDbUCSTableRecordImpl,
                          u"AcDbUCSTableRecord")

namespace {
using UcsImpl = OdDbUCSTableRecordImpl;

// The assertion comes before the fields are handed out, so an accessor cannot reach them on a
// record that is not open.
const UcsImpl* fields(const OdDbUCSTableRecord* record) {
  record->assertReadEnabled();
  return UcsImpl::getImpl(record);
}

UcsImpl* writable(OdDbUCSTableRecord* record) {
  record->assertWriteEnabled();
  return UcsImpl::getImpl(record);
}

// A file names at most this many orthographic origins (one per view type is what is used); a
// larger count is damage, not data.
constexpr int kMostOrthoOrigins = 4096;

// The name, flags, origin and axes, which both DXF layouts hold; false for any other code.
bool readPlainUcsItem(UcsImpl* s, OdDbDxfFiler* filer, int code) {
  switch (code) {
    case 2:
      s->assignName(filer->rdString());
      return true;
    case 70:
      // Only the low eight bits are kept: 320 (256 + 64) is stored as 64.
      s->m_recordFlags = OdUInt8(filer->rdInt16());
      return true;
    case 10:
      s->m_origin = filer->rdPoint3d();
      return true;
    case 11:
      s->m_xAxis = filer->rdVector3d();
      return true;
    case 12:
      s->m_yAxis = filer->rdVector3d();
      return true;
    default:
      // The value has not been read at this point, so the caller can still read it under the same
      // code.
      return false;
  }
}

// `precision` applies to the axes only; the origin is written with the filer's default.
void writeOriginAndAxes(OdDbDxfFiler* filer, const UcsImpl* s, int precision) {
  filer->wrPoint3d(10, s->m_origin);
  filer->wrVector3d(11, s->m_xAxis, precision);
  filer->wrVector3d(12, s->m_yAxis, precision);
}
}  // namespace

OdGePoint3d OdDbUCSTableRecord::origin() const { return fields(this)->m_origin; }
void OdDbUCSTableRecord::setOrigin(const OdGePoint3d& origin) { writable(this)->m_origin = origin; }
OdGeVector3d OdDbUCSTableRecord::xAxis() const { return fields(this)->m_xAxis; }
void OdDbUCSTableRecord::setXAxis(const OdGeVector3d& axis) { writable(this)->m_xAxis = axis; }
OdGeVector3d OdDbUCSTableRecord::yAxis() const { return fields(this)->m_yAxis; }
void OdDbUCSTableRecord::setYAxis(const OdGeVector3d& axis) { writable(this)->m_yAxis = axis; }
double OdDbUCSTableRecord::elevation() const { return fields(this)->m_elevation; }
void OdDbUCSTableRecord::setElevation(double elevation) { writable(this)->m_elevation = elevation; }

// Linear search in stored order. A type without an entry is no error, whatever its number.
OdGePoint3d OdDbUCSTableRecord::orthoOriginFor(OdInt16 type) const {
  const UcsImpl* s = fields(this);
  for (const auto& [entryType, point] : s->m_orthoOrigins)
    if (entryType == type) return point;
  return s->m_origin;
}

// Changes the entry that orthoOriginFor would find, and adds one only for a new type. The type is
// not checked against 1..6.
void OdDbUCSTableRecord::setOrthoOrigin(OdInt16 type, const OdGePoint3d& origin) {
  UcsImpl* s = writable(this);
  for (auto& entry : s->m_orthoOrigins)
    if (entry.first == type) {
      entry.second = origin;
      return;
    }
  s->m_orthoOrigins.emplace_back(type, origin);
}

OdResult OdDbUCSTableRecord::readDwgFields(OdDbDwgFiler* filer) {
  const OdResult base = OdDbSymbolTableRecord::readDwgFields(filer);
  if (base != eOk) return base;
  UcsImpl* s = UcsImpl::getImpl(this);
  s->m_origin = filer->rdPoint3d();
  s->m_xAxis = filer->rdVector3d();
  s->m_yAxis = filer->rdVector3d();
  // Cleared ahead of the version test, so a record read from an old file has no orthographic
  // origins left over. Its elevation, ids and type keep the values they had.
  s->m_orthoOrigins.clear();
  if (filer->dwgVersion() <= OdDb::vAC14) return eOk;
  s->m_elevation = filer->rdDouble();
  s->m_baseUcsId = filer->rdHardPointerId();
  s->m_namedUcsId = filer->rdHardPointerId();
  s->m_orthographicType = filer->rdInt16();
  const int count = filer->rdInt16();
  // Stops before any entry is read. A zero or negative count reads none.
  if (count > kMostOrthoOrigins) throw OdError(eInvalidInput);
  for (int i = 0; i < count; ++i) {
    // Read into a variable first: the order in which function arguments are evaluated is not
    // fixed, and the type comes before the point in the file.
    const OdInt16 type = filer->rdInt16();
    s->m_orthoOrigins.emplace_back(type, filer->rdPoint3d());
  }
  return eOk;
}

void OdDbUCSTableRecord::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbSymbolTableRecord::writeDwgFields(filer);
  const UcsImpl* s = UcsImpl::getImpl(this);
  filer->wrPoint3d(s->m_origin);
  filer->wrVector3d(s->m_xAxis);
  filer->wrVector3d(s->m_yAxis);
  if (filer->dwgVersion() <= OdDb::vAC14) return;
  filer->wrDouble(s->m_elevation);
  filer->wrHardPointerId(s->m_baseUcsId);
  filer->wrHardPointerId(s->m_namedUcsId);
  filer->wrInt16(s->m_orthographicType);
  // The loop below uses this same limited count, so the entries written agree with the number in
  // front of them.
  const auto count = OdInt16(std::min<std::size_t>(s->m_orthoOrigins.size(), 0x7FFF));
  filer->wrInt16(count);
  for (OdInt16 i = 0; i < count; ++i) {
    filer->wrInt16(s->m_orthoOrigins[std::size_t(i)].first);
    filer->wrPoint3d(s->m_orthoOrigins[std::size_t(i)].second);
  }
}

OdResult OdDbUCSTableRecord::readDxfFields(OdDbDxfFiler* filer) {
  const OdResult base = OdDbSymbolTableRecord::readDxfFields(filer);
  if (base != eOk) return base;
  // Without this class's section the record keeps its own fields as they are, and the read still
  // succeeds.
  if (!filer->atSubclassData(u"AcDbUCSTableRecord")) return eOk;
  UcsImpl* s = UcsImpl::getImpl(this);
  s->m_orthoOrigins.clear();
  while (!OdDbStyleFiling::atSubclassEnd(filer)) {
    const int code = filer->nextItem();
    if (readPlainUcsItem(s, filer, code)) continue;
    switch (code) {
      case 79:
        s->m_orthographicType = filer->rdInt16();
        break;
      case 146:
        s->m_elevation = filer->rdDouble();
        break;
      case 346:
        s->m_baseUcsId = filer->rdObjectId();
        break;
      case 71:
        // Tested before adding: 4096 entries are accepted and the next one throws.
        if (s->m_orthoOrigins.size() >= std::size_t(kMostOrthoOrigins))
          throw OdError(eInvalidInput);
        // Starts an entry with a default point; a 13 group that follows fills it in. A type with
        // no 13 after it keeps the default.
        s->m_orthoOrigins.emplace_back(filer->rdInt16(), OdGePoint3d());
        break;
      case 13:
        // An origin before any type names no entry.
        if (s->m_orthoOrigins.empty()) throw OdError(eInvalidIndex);
        s->m_orthoOrigins.back().second = filer->rdPoint3d();
        break;
      default:
        break;
    }
  }
  return eOk;
}

void OdDbUCSTableRecord::writeDxfFields(OdDbDxfFiler* filer) const {
  OdDbSymbolTableRecord::writeDxfFields(filer);
  const UcsImpl* s = UcsImpl::getImpl(this);
  writeOriginAndAxes(filer, s, 16);
  const int version = filer->dwgVersion();
  // For these two versions the type and elevation are left out when both are zero. A type of 0
  // with an elevation of 2.5 still writes both groups.
  const bool older = version == OdDb::vAC13 || version == OdDb::vAC14;
  if (!older || s->m_orthographicType != 0 || s->m_elevation != 0.0) {
    filer->wrInt16(79, s->m_orthographicType);
    filer->wrDouble(146, s->m_elevation);
  }
  if (s->m_orthographicType != 0 && !s->m_baseUcsId.isNull())
    filer->wrObjectId(346, s->m_baseUcsId);
  // The type goes first, because the reader gives each 13 to the latest 71.
  for (const auto& [type, point] : s->m_orthoOrigins) {
    filer->wrInt16(71, type);
    filer->wrPoint3d(13, point);
  }
}

// This layout is read without a subclass marker and without the base class's reader, so the name
// and flags come from readPlainUcsItem. Codes it does not know are passed over.
OdResult OdDbUCSTableRecord::readDxfR12Fields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  UcsImpl* s = UcsImpl::getImpl(this);
  s->m_orthoOrigins.clear();
  while (!filer->atEOF() && !filer->atEndOfObject() && !filer->atExtendedData())
    readPlainUcsItem(s, filer, filer->nextItem());
  return eOk;
}

void OdDbUCSTableRecord::writeDxfR12Fields(OdDbDxfFiler* filer) const {
  OdDbSymbolTableRecord::writeDxfR12Fields(filer);
  writeOriginAndAxes(filer, UcsImpl::getImpl(this), -1);
}
