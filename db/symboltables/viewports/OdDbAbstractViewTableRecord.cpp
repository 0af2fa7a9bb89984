/*
 * Holds the view data shared by view and viewport records, files it to DWG and gives access to it.
 * Filing goes through readViewDwg and writeViewDwg, which must stay mirror images because the
 * stream does not name its fields. The accessors reach the data through two helpers that first
 * assert read or write access. Some setters check or normalise their input, while others store it
 * as given and leave bad values to the audit.
 */
#include "db/symboltables/viewports/OdDbAbstractViewTableRecord.h"
#include <cmath>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/object/OdDbClassMacros.h"
#include "db/symboltables/viewports/OdDbViewSettingsFiling.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/kernel/OdError.h"

ODDB_DEFINE_ABSTRACT_CLASS(OdDbAbstractViewTableRecord, OdDbSymbolTableRecord,
                           u"AcDbAbstractViewTableRecord")

namespace {
using Impl = OdDbAbstractViewTableRecordImpl;

// Asserts read access before handing out the data, so a getter cannot forget the check.
const Impl* fields(const OdDbAbstractViewTableRecord* record) {
  record->assertReadEnabled();
  return Impl::getImpl(record);
}

// The same for setters: write access is asserted before the caller gets a pointer it can change.
Impl* writable(OdDbAbstractViewTableRecord* record) {
  record->assertWriteEnabled();
  return Impl::getImpl(record);
}
}  // namespace

// Reads what writeViewDwg writes, in the same order and under the same version tests.
void OdDbAbstractViewTableRecordImpl::readViewDwg(OdDbDwgFiler* filer) {
  const int version = filer->dwgVersion();
  m_viewHeight = filer->rdDouble();
  m_viewWidth = filer->rdDouble();
  const OdGePoint2d center = filer->rdPoint2d();
  m_centerX = center.x;
  m_centerY = center.y;
  m_viewTarget = filer->rdPoint3d();
  m_viewDirection = filer->rdVector3d();
  m_viewTwist = filer->rdDouble();
  m_lensLength = filer->rdDouble();
  m_frontClip = filer->rdDouble();
  m_backClip = filer->rdDouble();
  // The view mode's bits one by one; the UCS-follow bit comes with the VPORT record's settings.
  OdUInt8 mode = m_viewMode & kUcsFollow;
  // The list gives the order of the flags in the file, so it must match the one in writeViewDwg. A
  // file with true, false, true, false sets the perspective and back clip bits.
  for (OdUInt8 bit : {kPerspective, kFrontClip, kBackClip, kFrontClipAtEye})
    if (filer->rdBool()) mode |= bit;
  m_viewMode = mode;
  // Files up to AC14 have no render mode and get 0; a stored value goes through validRenderMode
  // before it is kept.
  m_renderMode = version > OdDb::vAC14 ? OdDbViewSettingsFiling::validRenderMode(filer->rdUInt8())
                                       : OdUInt8(0);
  // Older files end the view data here, and the settings and the three ids keep the values they
  // had.
  if (version >= OdDb::vAC1021Pre) {
    OdDbViewSettingsFiling::readDwg(filer, *this);
    m_backgroundId = filer->rdSoftPointerId();
    m_visualStyleId = filer->rdHardPointerId();
    m_sunId = filer->rdHardOwnershipId();
  }
}

void OdDbAbstractViewTableRecordImpl::writeViewDwg(OdDbDwgFiler* filer) const {
  const int version = filer->dwgVersion();
  filer->wrDouble(m_viewHeight);
  filer->wrDouble(m_viewWidth);
  filer->wrPoint2d(OdGePoint2d(m_centerX, m_centerY));
  filer->wrPoint3d(m_viewTarget);
  filer->wrVector3d(m_viewDirection);
  filer->wrDouble(m_viewTwist);
  filer->wrDouble(m_lensLength);
  filer->wrDouble(m_frontClip);
  filer->wrDouble(m_backClip);
  // Each bit is written as its own bool. The UCS-follow bit is not among them, which is why the
  // reader keeps its old value.
  for (OdUInt8 bit : {kPerspective, kFrontClip, kBackClip, kFrontClipAtEye})
    filer->wrBool((m_viewMode & bit) != 0);
  // The same limit as in the reader; otherwise the fields that follow would shift by a byte.
  if (version > OdDb::vAC14) filer->wrUInt8(m_renderMode);
  if (version >= OdDb::vAC1021Pre) {
    OdDbViewSettingsFiling::writeDwg(filer, *this);
    filer->wrSoftPointerId(m_backgroundId);
    filer->wrHardPointerId(m_visualStyleId);
    filer->wrHardOwnershipId(m_sunId);
  } else if (version >= OdDb::vAC10 && !m_sunId.isNull()) {
    // The older file keeps no sun, but the sun stays owned by the record.
    filer->addReference(m_sunId, OdDb::kHardOwnershipRef);
  }
}

OdResult OdDbAbstractViewTableRecord::readDwgFields(OdDbDwgFiler* filer) {
  const OdResult base = OdDbSymbolTableRecord::readDwgFields(filer);
  // The view data follows the symbol table record's data, so it is not read if that part failed.
  if (base != eOk) return base;
  Impl::getImpl(this)->readViewDwg(filer);
  return eOk;
}

void OdDbAbstractViewTableRecord::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbSymbolTableRecord::writeDwgFields(filer);
  Impl::getImpl(this)->writeViewDwg(filer);
}

double OdDbAbstractViewTableRecord::height() const { return fields(this)->m_viewHeight; }

void OdDbAbstractViewTableRecord::setHeight(double height) {
  // Zero is accepted here, though the audit later reports it and may set it to 1. A negative value
  // is refused before the record is touched.
  if (height < 0.0) throw OdError(eInvalidInput);
  writable(this)->m_viewHeight = height;
}

double OdDbAbstractViewTableRecord::width() const { return fields(this)->m_viewWidth; }

void OdDbAbstractViewTableRecord::setWidth(double width) {
  // Same rule as for the height: negative values throw, zero passes.
  if (width < 0.0) throw OdError(eInvalidInput);
  writable(this)->m_viewWidth = width;
}

OdGePoint2d OdDbAbstractViewTableRecord::centerPoint() const {
  const Impl* s = fields(this);
  // The centre is kept as two separate numbers and put together on request.
  return OdGePoint2d(s->m_centerX, s->m_centerY);
}

void OdDbAbstractViewTableRecord::setCenterPoint(const OdGePoint2d& centre) {
  Impl* s = writable(this);
  s->m_centerX = centre.x;
  s->m_centerY = centre.y;
}

double OdDbAbstractViewTableRecord::lensLength() const { return fields(this)->m_lensLength; }
// No range check is made; a length that is not above zero is found by the audit, which replaces it
// with 50.
void OdDbAbstractViewTableRecord::setLensLength(double length) {
  writable(this)->m_lensLength = length;
}
OdGePoint3d OdDbAbstractViewTableRecord::target() const { return fields(this)->m_viewTarget; }
void OdDbAbstractViewTableRecord::setTarget(const OdGePoint3d& target) {
  writable(this)->m_viewTarget = target;
}
OdGeVector3d OdDbAbstractViewTableRecord::viewDirection() const {
  return fields(this)->m_viewDirection;
}
// The direction is stored as given, neither normalised nor tested for zero length, so callers get
// back the same vector.
void OdDbAbstractViewTableRecord::setViewDirection(const OdGeVector3d& direction) {
  writable(this)->m_viewDirection = direction;
}
double OdDbAbstractViewTableRecord::viewTwist() const { return fields(this)->m_viewTwist; }
void OdDbAbstractViewTableRecord::setViewTwist(double twist) {
  writable(this)->m_viewTwist = twist;
}
double OdDbAbstractViewTableRecord::frontClipDistance() const { return fields(this)->m_frontClip; }
void OdDbAbstractViewTableRecord::setFrontClipDistance(double distance) {
  writable(this)->m_frontClip = distance;
}
double OdDbAbstractViewTableRecord::backClipDistance() const { return fields(this)->m_backClip; }
void OdDbAbstractViewTableRecord::setBackClipDistance(double distance) {
  writable(this)->m_backClip = distance;
}
bool OdDbAbstractViewTableRecord::perspectiveEnabled() const {
  return fields(this)->hasViewMode(Impl::kPerspective);
}
void OdDbAbstractViewTableRecord::setPerspectiveEnabled(bool on) {
  // Changes the perspective bit of the shared view mode; the clip switches below use other bits of
  // the same field.
  writable(this)->setViewMode(Impl::kPerspective, on);
}
bool OdDbAbstractViewTableRecord::frontClipEnabled() const {
  return fields(this)->hasViewMode(Impl::kFrontClip);
}
void OdDbAbstractViewTableRecord::setFrontClipEnabled(bool on) {
  writable(this)->setViewMode(Impl::kFrontClip, on);
}
bool OdDbAbstractViewTableRecord::backClipEnabled() const {
  return fields(this)->hasViewMode(Impl::kBackClip);
}
void OdDbAbstractViewTableRecord::setBackClipEnabled(bool on) {
  writable(this)->setViewMode(Impl::kBackClip, on);
}
bool OdDbAbstractViewTableRecord::frontClipAtEye() const {
  return fields(this)->hasViewMode(Impl::kFrontClipAtEye);
}
void OdDbAbstractViewTableRecord::setFrontClipAtEye(bool on) {
  writable(this)->setViewMode(Impl::kFrontClipAtEye, on);
}
OdUInt8 OdDbAbstractViewTableRecord::renderMode() const { return fields(this)->m_renderMode; }
void OdDbAbstractViewTableRecord::setRenderMode(OdUInt8 mode) {
  // Passes through the same check as a value read from a file.
  writable(this)->m_renderMode = OdDbViewSettingsFiling::validRenderMode(mode);
}
OdDbObjectId OdDbAbstractViewTableRecord::background() const {
  return fields(this)->m_backgroundId;
}
void OdDbAbstractViewTableRecord::setBackground(const OdDbObjectId& id) {
  writable(this)->m_backgroundId = id;
}
OdDbObjectId OdDbAbstractViewTableRecord::visualStyle() const {
  return fields(this)->m_visualStyleId;
}
void OdDbAbstractViewTableRecord::setVisualStyle(const OdDbObjectId& id) {
  writable(this)->m_visualStyleId = id;
}
bool OdDbAbstractViewTableRecord::isDefaultLightingOn() const {
  return fields(this)->m_defaultLightingOn;
}
void OdDbAbstractViewTableRecord::setDefaultLightingOn(bool on) {
  writable(this)->m_defaultLightingOn = on;
}
OdUInt8 OdDbAbstractViewTableRecord::defaultLightingType() const {
  return fields(this)->m_defaultLightingType;
}
void OdDbAbstractViewTableRecord::setDefaultLightingType(OdUInt8 type) {
  writable(this)->m_defaultLightingType = type;
}
double OdDbAbstractViewTableRecord::brightness() const { return fields(this)->m_brightness; }
void OdDbAbstractViewTableRecord::setBrightness(double brightness) {
  writable(this)->m_brightness = brightness;
}
double OdDbAbstractViewTableRecord::contrast() const { return fields(this)->m_contrast; }
void OdDbAbstractViewTableRecord::setContrast(double contrast) {
  writable(this)->m_contrast = contrast;
}
OdCmColor OdDbAbstractViewTableRecord::ambientLightColor() const {
  return fields(this)->m_ambientColor;
}
void OdDbAbstractViewTableRecord::setAmbientLightColor(const OdCmColor& color) {
  writable(this)->m_ambientColor = color;
}
OdDbObjectId OdDbAbstractViewTableRecord::sunObjectId() const { return fields(this)->m_sunId; }
// Makes this record the owner of the sun and remembers its id. The record must already belong to a
// database, since the sun is added to that one.
OdDbObjectId OdDbAbstractViewTableRecord::attachSunObject(OdDbObject* sun) {
  OdDbDatabase* db = hostDatabase();
  if (!db) throw OdError(eNoDatabase);
  if (!sun) throw OdError(eNullObjectPointer);
  const OdDbObjectId id = db->addObjectWithOwner(sun, selfId());
  writable(this)->m_sunId = id;
  return id;
}

void OdDbAbstractViewTableRecord::getUcs(OdGePoint3d& origin, OdGeVector3d& xAxis,
                                         OdGeVector3d& yAxis) const {
  const Impl* s = fields(this);
  // A record that keeps its own UCS has none to give until one is saved, so this throws and leaves
  // the three outputs unchanged.
  if (s->keepsOwnUcs() && !s->m_ucsSaved) throw OdError(eBadUCS);
  origin = s->m_ucsOrigin;
  xAxis = s->m_ucsXAxis;
  yAxis = s->m_ucsYAxis;
}

OdDbObjectId OdDbAbstractViewTableRecord::ucsName() const {
  const Impl* s = fields(this);
  // The same state as in getUcs, but answered with a null id instead of an exception.
  if (s->keepsOwnUcs() && !s->m_ucsSaved) return OdDbObjectId();
  return s->m_namedUcsId;
}

OdInt16 OdDbAbstractViewTableRecord::orthographicUcs() const {
  return fields(this)->m_orthographicUcsType;
}

// Gives the view an explicit UCS. The axes may have any length but must be perpendicular; a bad
// pair throws before any field is changed.
void OdDbAbstractViewTableRecord::setUcs(const OdGePoint3d& origin, const OdGeVector3d& xAxis,
                                         const OdGeVector3d& yAxis) {
  Impl* s = writable(this);
  // Normalising first makes the tolerance independent of length. (2, 0, 0) and (0, 5, 0) pass and
  // are stored as unit vectors, while (1, 0, 0) and (1, 1, 0) give about 0.707 and are refused.
  const OdGeVector3d x = xAxis.normal(), y = yAxis.normal();
  if (std::fabs(x.dotProduct(y)) > 1e-10) throw OdError(eInvalidAxis);
  s->m_ucsOrigin = origin;
  s->m_ucsXAxis = x;
  s->m_ucsYAxis = y;
  // The new axes replace any named or orthographic UCS, so those references are cleared; otherwise
  // ucsName and orthographicUcs would still report the old one.
  s->m_baseUcsId = s->m_namedUcsId = OdDbObjectId();
  s->m_orthographicUcsType = 0;
  // From here on getUcs and ucsName treat the record's UCS as present.
  if (s->keepsOwnUcs()) s->m_ucsSaved = true;
}

double OdDbAbstractViewTableRecord::elevation() const { return fields(this)->m_elevation; }
// Sets the elevation alone; the UCS origin and axes are not moved.
void OdDbAbstractViewTableRecord::setElevation(double elevation) {
  writable(this)->m_elevation = elevation;
}
