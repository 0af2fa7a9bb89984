// DXF and DWG fields of viewport table records.
#include "db/core/database/OdDbDatabase.h"
#include "db/symboltables/styles/OdDbStyleFiling.h"
#include "db/symboltables/viewports/OdDbViewSettingsFiling.h"
#include "db/symboltables/viewports/OdDbViewportTableRecord.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/ge/OdGe.h"

namespace {
using namespace OdDbViewSettingsFiling;

// Bits of m_viewMode. DWG files carry the follow bit as a bool of its own, and DXF group 71
// carries the inverted bit with the opposite value.
constexpr OdUInt8 kUcsFollowBit = 8;
constexpr OdUInt8 kViewModeInvertedBit = 16;
// Render modes run from 0 (2D wireframe) to 6; anything else is taken as the first.

bool inUnitRange(double value) { return value >= 0.0 && value <= 1.0; }

// Corners outside the unit square, or not in lower-left/upper-right order, would give a tile of
// no size or outside the window: they are reset to the whole window, and reported when the
// read carries an audit report.
void validateCorners(OdDbViewportTableRecord* record, OdDbViewportTableRecordImpl* s, OdDbFiler* filer) {
  // These are references to the live fields, so the report below has to be formatted before the
  // reset, or it would show the new corners.
  const OdGePoint2d& ll = s->m_lowerLeft;
  const OdGePoint2d& ur = s->m_upperRight;
  // The limits themselves are allowed but equal coordinates are not: (0,0)..(0.5,1) stays, while
  // (0.5,0)..(0.5,1) has no width and is reset. A NaN fails these comparisons and is reset too.
  if (inUnitRange(ll.x) && inUnitRange(ll.y) && inUnitRange(ur.x) && inUnitRange(ur.y) && ll.x < ur.x &&
      ll.y < ur.y)
    return;
  // Without an audit report the corners are still reset, only silently.
  if (OdDbAuditInfo* audit = filer->auditInfo()) {
    OdString value;
    value.format(u"Tilemode Viewport corners (%g,%g)..(%g,%g)", ll.x, ll.y, ur.x, ur.y);
    audit->addErrorsFound(1);
    audit->addErrorsFixed(1);
    audit->printError(odDbGetObjectName(record), value, u"Not within (0,0)..(1,1)", u"Set to (0,0)..(1,1)");
  }
  s->m_lowerLeft = OdGePoint2d(0.0, 0.0);
  s->m_upperRight = OdGePoint2d(1.0, 1.0);
}

// One group of the record's DXF form; the R12 form knows fewer groups and two icon bits.
void readGroup(OdDbDxfFiler* filer, OdDbViewportTableRecordImpl* s, int code, bool r12) {
  if (r12) {
    const bool known = code == 2 || (code >= 10 && code <= 17) || (code >= 40 && code <= 44) || code == 50 ||
                       code == 51 || (code >= 68 && code <= 78);
    // Returning before a value is read leaves the group out; the caller's next nextItem goes on to
    // the following one. Groups 60, 61 and 65 are dropped this way.
    if (!known) return;
    if (code == 74) {
      // The third bit is ignored: word 7 sets both flags and leaves m_ucsIconBit2 as it was.
      const OdInt16 icon = filer->rdInt16();
      s->m_ucsIconOn = (icon & 1) != 0;
      s->m_ucsIconAtOrigin = (icon & 2) != 0;
      return;
    }
  }
  // The shared reader has first refusal, and a code it takes never reaches the switch. Codes such
  // as 110 or 361, which have no case below, are kept only if it takes them.
  if (OdDbViewSettingsFiling::readDxfGroup(filer, code, *s)) return;
  switch (code) {
    case 2: s->assignName(filer->rdString()); break;
    case 10: s->m_lowerLeft = filer->rdPoint2d(); break;
    case 11: s->m_upperRight = filer->rdPoint2d(); break;
    case 12: {
      const OdGePoint2d center = filer->rdPoint2d();
      s->m_centerX = center.x;
      s->m_centerY = center.y;
      break;
    }
    case 13: s->m_snapBase = filer->rdPoint2d(); break;
    case 14: s->m_snapSpacing = asVector(filer->rdPoint2d()); break;
    case 15: s->m_gridSpacing = asVector(filer->rdPoint2d()); break;
    case 16: s->m_viewDirection = filer->rdVector3d(); break;
    case 17: s->m_viewTarget = filer->rdPoint3d(); break;
    // Group 40 has to come before 41: height 9 and then ratio 2 give width 18, while a ratio that
    // came first would be multiplied by the height the record held until then.
    case 40: s->m_viewHeight = filer->rdDouble(); break;
    // The file keeps the aspect ratio; the height read before it gives the width.
    case 41: s->m_viewWidth = filer->rdDouble() * s->m_viewHeight; break;
    case 42: s->m_lensLength = filer->rdDouble(); break;
    case 43: s->m_frontClip = filer->rdDouble(); break;
    case 44: s->m_backClip = filer->rdDouble(); break;
    // Angle groups hold degrees.
    case 50:
      s->m_snapAngle = filer->rdDouble() * OdaRadiansPerDegree;
      break;
    case 51:
      s->m_viewTwist = filer->rdDouble() * OdaRadiansPerDegree;
      break;
    // The signed word keeps its 16 bits through the cast, and the writer casts back, so a value
    // above 32767 survives the round trip.
    case 60: s->m_gridDisplayFlags = OdUInt16(filer->rdInt16()); break;
    case 61: s->m_gridMajor = OdUInt16(filer->rdInt16()); break;
    case 65: s->m_ucsPerViewport = filer->rdInt16() == 1; break;
    case 70: s->m_recordFlags = OdUInt8(filer->rdInt16()); break;
    case 68: s->m_dxfStatusWord = filer->rdInt16(); break;
    case 69: s->m_dxfIdentifierWord = filer->rdInt16(); break;
    // Flipping bit 16 on reading and on writing cancels out: 17 in the file is 1 in the record and
    // is written as 17 again.
    case 71: s->m_viewMode = OdUInt8(filer->rdInt16() ^ kViewModeInvertedBit); break;
    case 72: s->m_circleZoomPercent = OdUInt16(filer->rdInt16()); break;
    case 73: s->m_fastZoom = filer->rdInt16() == 1; break;
    case 74: {
      const OdInt16 icon = filer->rdInt16();
      s->m_ucsIconOn = (icon & 1) != 0;
      s->m_ucsIconAtOrigin = (icon & 2) != 0;
      s->m_ucsIconBit2 = (icon & 4) != 0;
      break;
    }
    case 75: s->m_snapOn = filer->rdInt16() == 1; break;
    case 76: s->m_gridOn = filer->rdInt16() == 1; break;
    case 77: s->m_isometricSnap = filer->rdInt16() == 1; break;
    case 78: s->m_snapIsoPair = OdUInt16(filer->rdInt16()); break;
    default: break;  // groups the record does not keep
  }
}
// The view groups every VPORT record writes, R12 ones included; R12 files keep only the two
// lower bits of the UCS icon word.
void writeViewGroups(OdDbDxfFiler* filer, const OdDbViewportTableRecordImpl* s, bool iconBit2) {
  filer->wrPoint2d(10, s->m_lowerLeft);
  filer->wrPoint2d(11, s->m_upperRight);
  filer->wrPoint2d(12, OdGePoint2d(s->m_centerX, s->m_centerY));
  filer->wrPoint2d(13, s->m_snapBase);
  filer->wrPoint2d(14, asPoint(s->m_snapSpacing));
  filer->wrPoint2d(15, asPoint(s->m_gridSpacing));
  filer->wrVector3d(16, s->m_viewDirection);
  filer->wrPoint3d(17, s->m_viewTarget);
  filer->wrDouble(40, s->m_viewHeight);
  // A zero height would divide by zero, so the ratio is then written as 0. A new record with
  // height 9 and width about 17.757 gives about 1.973.
  filer->wrDouble(41, s->m_viewHeight == 0.0 ? 0.0 : s->m_viewWidth / s->m_viewHeight);
  filer->wrDouble(42, s->m_lensLength);
  filer->wrDouble(43, s->m_frontClip);
  filer->wrDouble(44, s->m_backClip);
  filer->wrDouble(50, s->m_snapAngle * OdaDegreesPerRadian);
  filer->wrDouble(51, s->m_viewTwist * OdaDegreesPerRadian);
  filer->wrInt16(71, OdInt16(s->m_viewMode ^ kViewModeInvertedBit));
  filer->wrInt16(72, OdInt16(s->m_circleZoomPercent));
  filer->wrInt16(73, s->m_fastZoom ? 1 : 0);
  const bool bit2 = iconBit2 && s->m_ucsIconBit2;
  // Icon on and at the origin make 3; the third bit makes it 7 when the caller lets it through.
  filer->wrInt16(74, OdInt16((s->m_ucsIconOn ? 1 : 0) | (s->m_ucsIconAtOrigin ? 2 : 0) | (bit2 ? 4 : 0)));
  filer->wrInt16(75, s->m_snapOn ? 1 : 0);
  filer->wrInt16(76, s->m_gridOn ? 1 : 0);
  filer->wrInt16(77, s->m_isometricSnap ? 1 : 0);
  filer->wrInt16(78, OdInt16(s->m_snapIsoPair));
}
}  // namespace

OdResult OdDbViewportTableRecord::readDwgFields(OdDbDwgFiler* filer) {
  // The stream carries no group codes, so the reads must match writeDwgFields in order, type and
  // version test; one field out of step would shift all that follow. A failed base read returns
  // before the record's own settings are touched.
  const OdResult base = OdDbAbstractViewTableRecord::readDwgFields(filer);
  if (base != eOk) return base;
  OdDbViewportTableRecordImpl* s = OdDbViewportTableRecordImpl::getImpl(this);
  const int version = filer->dwgVersion();
  s->m_lowerLeft = filer->rdPoint2d();
  s->m_upperRight = filer->rdPoint2d();
  // Only this bit changes: a mode of 1 becomes 9 with true, and 9 becomes 1 with false.
  if (filer->rdBool())
    s->m_viewMode |= kUcsFollowBit;
  else
    s->m_viewMode &= OdUInt8(~kUcsFollowBit);
  s->m_circleZoomPercent = OdUInt16(filer->rdInt16());
  s->m_fastZoom = filer->rdBool();
  s->m_ucsIconOn = filer->rdBool();
  s->m_ucsIconAtOrigin = filer->rdBool();
  s->m_gridOn = filer->rdBool();
  s->m_gridSpacing = asVector(filer->rdPoint2d());
  s->m_snapOn = filer->rdBool();
  s->m_isometricSnap = filer->rdBool();
  s->m_snapIsoPair = OdUInt16(filer->rdInt16());
  // Just this one version lacks snap angle and base; reading it leaves both at the values the
  // record had.
  if (version != OdDb::vAC1021Pre) {
    s->m_snapAngle = filer->rdDouble();
    s->m_snapBase = filer->rdPoint2d();
  }
  s->m_snapSpacing = asVector(filer->rdPoint2d());
  if (version > OdDb::vAC14) {
    s->m_ucsIconBit2 = filer->rdBool();
    s->m_ucsPerViewport = filer->rdBool();
    s->m_ucsOrigin = filer->rdPoint3d();
    s->m_ucsXAxis = filer->rdVector3d();
    s->m_ucsYAxis = filer->rdVector3d();
    s->m_elevation = filer->rdDouble();
    s->m_orthographicUcsType = filer->rdInt16();
    s->m_namedUcsId = filer->rdHardPointerId();
    s->m_baseUcsId = filer->rdHardPointerId();
  }
  // The check reads no field from the filer, so it can stand between the fields without moving the
  // stream.
  validateCorners(this, s, filer);
  // Versions up to vAC18 do not carry these, so a new record keeps flags 3 and major count 5.
  if (version > OdDb::vAC18) {
    s->m_gridDisplayFlags = OdUInt16(filer->rdInt16());
    s->m_gridMajor = OdUInt16(filer->rdInt16());
  }
  return eOk;
}

void OdDbViewportTableRecord::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbAbstractViewTableRecord::writeDwgFields(filer);
  const OdDbViewportTableRecordImpl* s = OdDbViewportTableRecordImpl::getImpl(this);
  const int version = filer->dwgVersion();
  filer->wrPoint2d(s->m_lowerLeft);
  filer->wrPoint2d(s->m_upperRight);
  filer->wrBool((s->m_viewMode & kUcsFollowBit) != 0);
  filer->wrInt16(OdInt16(s->m_circleZoomPercent));
  filer->wrBool(s->m_fastZoom);
  filer->wrBool(s->m_ucsIconOn);
  filer->wrBool(s->m_ucsIconAtOrigin);
  filer->wrBool(s->m_gridOn);
  filer->wrPoint2d(asPoint(s->m_gridSpacing));
  filer->wrBool(s->m_snapOn);
  filer->wrBool(s->m_isometricSnap);
  filer->wrInt16(OdInt16(s->m_snapIsoPair));
  if (version != OdDb::vAC1021Pre) {
    filer->wrDouble(s->m_snapAngle);
    filer->wrPoint2d(s->m_snapBase);
  }
  filer->wrPoint2d(asPoint(s->m_snapSpacing));
  if (version > OdDb::vAC14) {
    filer->wrBool(s->m_ucsIconBit2);
    filer->wrBool(s->m_ucsPerViewport);
    filer->wrPoint3d(s->m_ucsOrigin);
    filer->wrVector3d(s->m_ucsXAxis);
    filer->wrVector3d(s->m_ucsYAxis);
    filer->wrDouble(s->m_elevation);
    filer->wrInt16(s->m_orthographicUcsType);
    filer->wrHardPointerId(s->m_namedUcsId);
    filer->wrHardPointerId(s->m_baseUcsId);
  }
  if (version > OdDb::vAC18) {
    filer->wrInt16(OdInt16(s->m_gridDisplayFlags));
    filer->wrInt16(OdInt16(s->m_gridMajor));
  }
}

OdResult OdDbViewportTableRecord::readDxfFields(OdDbDxfFiler* filer) {
  const OdResult base = OdDbAbstractViewTableRecord::readDxfFields(filer);
  if (base != eOk) return base;
  // A record without this section is no error and keeps the values it has.
  if (!filer->atSubclassData(u"AcDbViewportTableRecord")) return eOk;
  OdDbViewportTableRecordImpl* s = OdDbViewportTableRecordImpl::getImpl(this);
  while (!OdDbStyleFiling::atSubclassEnd(filer)) readGroup(filer, s, filer->nextItem(), false);
  // The corners arrive as separate groups, 10 and 11, so they can be judged only once the loop is
  // done.
  validateCorners(this, s, filer);
  return eOk;
}

void OdDbViewportTableRecord::writeDxfFields(OdDbDxfFiler* filer) const {
  OdDbAbstractViewTableRecord::writeDxfFields(filer);
  const OdDbViewportTableRecordImpl* s = OdDbViewportTableRecordImpl::getImpl(this);
  const int version = filer->dwgVersion();
  writeViewGroups(filer, s, true);
  if (version > OdDb::vAC14) {
    filer->wrInt8(281, OdInt8(s->m_renderMode));
    filer->wrInt16(65, s->m_ucsPerViewport ? 1 : 0);
    filer->wrPoint3d(110, s->m_ucsOrigin, 16);
    filer->wrVector3d(111, s->m_ucsXAxis, 16);
    filer->wrVector3d(112, s->m_ucsYAxis, 16);
    if (!s->m_namedUcsId.isNull()) filer->wrObjectId(345, s->m_namedUcsId);
    // The base UCS goes out only with an orthographic type other than 0, and null ids are left out
    // here rather than written as empty groups.
    if (s->m_orthographicUcsType != 0 && !s->m_baseUcsId.isNull()) filer->wrObjectId(346, s->m_baseUcsId);
    filer->wrInt16(79, s->m_orthographicUcsType);
    filer->wrDouble(146, s->m_elevation);
  }
  if (version >= OdDb::vAC1021Pre) {
    if (!s->m_backgroundId.isNull()) filer->wrObjectId(332, s->m_backgroundId);
    if (!s->m_visualStyleId.isNull()) filer->wrObjectId(348, s->m_visualStyleId);
    filer->wrInt16(60, OdInt16(s->m_gridDisplayFlags));
    filer->wrInt16(61, OdInt16(s->m_gridMajor));
    OdDbViewSettingsFiling::writeDxf(filer, *s);
    if (!s->m_sunId.isNull()) filer->wrObjectId(361, s->m_sunId);
  }
}

// The base reader is not called, so write access is asserted here and the name comes from group 2
// in readGroup.
OdResult OdDbViewportTableRecord::readDxfR12Fields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  OdDbViewportTableRecordImpl* s = OdDbViewportTableRecordImpl::getImpl(this);
  // Group 65 is filtered out for R12, so the loop cannot set this flag; without this line a new
  // record would keep its default of true.
  s->m_ucsPerViewport = false;
  while (!filer->atEOF() && !filer->atEndOfObject() && !filer->atExtendedData())
    readGroup(filer, s, filer->nextItem(), true);
  validateCorners(this, s, filer);
  return eOk;
}

void OdDbViewportTableRecord::writeDxfR12Fields(OdDbDxfFiler* filer) const {
  OdDbAbstractViewTableRecord::writeDxfR12Fields(filer);
  const OdDbViewportTableRecordImpl* s = OdDbViewportTableRecordImpl::getImpl(this);
  // False masks the third icon bit, so a word that would be 7 goes out as 3.
  writeViewGroups(filer, s, false);
}
