// DWG and DXF fields of named views.
#include "db/objects/views/OdDbViewTableRecord.h"
#include "db/symboltables/styles/OdDbStyleFiling.h"
#include "db/symboltables/viewports/OdDbViewSettingsFiling.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/ge/OdGe.h"

namespace {
using Impl = OdDbViewTableRecordImpl;
// Group 71 holds this bit inverted, so readGroup and both DXF writers XOR the mode with it. XOR
// undoes itself: a mode with the bit clear goes out with it set and comes back clear, and the
// other bits pass unchanged. The DWG methods here do no such flip.
constexpr OdUInt8 kFrontClipAtEye = OdDbAbstractViewTableRecordImpl::kFrontClipAtEye;

// A paper-space view keeps the lens of 50 that readers of the format expect: another lens is
// written as 50 (the record keeps its own) and the host hears of it.
double lensForFile(const OdDbViewTableRecord* record, const Impl* s, OdDbDxfFiler* filer) {
  // The comparison is exact, so a lens of 50.0001 also warns and is written as 50. Model-space
  // views return here with any lens.
  if (!s->isPaperspaceView() || s->m_lensLength == 50.0) return s->m_lensLength;
  OdString text;
  text.format(
      u"Paper Space View \"%ls\" has lens length value other than 50.0 (%g). It will be "
      u"saved as 50.0.",
      odDbGetObjectName(record).c_str(), s->m_lensLength);
  OdDbStyleFiling::warn(OdDbStyleFiling::databaseOf(filer, record), text);
  return 50.0;
}

// Stores the value of one group whose code the caller has just taken with nextItem. Both DXF
// readers share it; r12 limits it to the groups of the first switch.
void readGroup(OdDbDxfFiler* filer, Impl* s, int code, bool r12) {
  switch (code) {
    case 2:
      s->assignName(filer->rdString());
      return;
    case 10: {
      const OdGePoint2d centre = filer->rdPoint2d();
      s->m_centerX = centre.x;
      s->m_centerY = centre.y;
      return;
    }
    case 11:
      s->m_viewDirection = filer->rdVector3d();
      return;
    case 12:
      s->m_viewTarget = filer->rdPoint3d();
      return;
    case 40:
      s->m_viewHeight = filer->rdDouble();
      return;
    case 41:
      s->m_viewWidth = filer->rdDouble();
      return;
    case 42:
      s->m_lensLength = filer->rdDouble();
      return;
    case 43:
      s->m_frontClip = filer->rdDouble();
      return;
    case 44:
      s->m_backClip = filer->rdDouble();
      return;
    // Angle groups hold degrees.
    case 50:
      s->m_viewTwist = filer->rdDouble() * OdaRadiansPerDegree;
      return;
    case 70:
      // Only the low byte is kept: a group value of 321 (256 + 65) is stored as 65.
      s->m_recordFlags = OdUInt8(filer->rdInt16());
      return;
    case 71:
      s->m_viewMode = OdUInt8(filer->rdInt16() ^ kFrontClipAtEye);
      return;
    default:
      break;
  }
  // An R12 read ends here: any other group is dropped without its value being read, in step with
  // writeDxfR12Fields, which writes none of the groups below.
  if (r12) return;
  switch (code) {
    case 72:
      s->m_ucsSaved = filer->rdInt16() != 0;
      return;
    case 73:
      s->m_cameraPlottable = filer->rdInt16() != 0;
      return;
    case 334:
      s->m_liveSectionId = filer->rdObjectId();
      return;
    default:
      // Groups that writeDxfFields writes but neither switch names, such as 281, 361, 110 or 146,
      // are handed to the shared view settings reader, which gets the record's data to fill.
      OdDbViewSettingsFiling::readDxfGroup(filer, code, *s);
      return;
  }
}

// A null id produces no group at all, so a reader that sets a field only when its group turns up
// leaves that field as it was.
void writeOptionalId(OdDbDxfFiler* filer, int code, const OdDbObjectId& id) {
  if (!id.isNull()) filer->wrObjectId(code, id);
}
}  // namespace

// DWG data carries no group codes, so the order, the value types and the version tests must match
// writeDwgFields step by step; one value too many or too few shifts everything read after it.
OdResult OdDbViewTableRecord::readDwgFields(OdDbDwgFiler* filer) {
  const OdResult base = OdDbAbstractViewTableRecord::readDwgFields(filer);
  // A failed base read leaves the filer at an unknown place, so none of this class's fields are
  // read.
  if (base != eOk) return base;
  Impl* s = Impl::getImpl(this);
  const int version = filer->dwgVersion();
  s->setPaperspaceView(filer->rdBool());
  if (version > OdDb::vAC14) {
    s->m_ucsSaved = filer->rdBool();
    // The UCS values follow only when the flag just read is true. Otherwise the UCS members keep
    // what they held before the read.
    if (s->m_ucsSaved) {
      s->m_ucsOrigin = filer->rdPoint3d();
      s->m_ucsXAxis = filer->rdVector3d();
      s->m_ucsYAxis = filer->rdVector3d();
      s->m_elevation = filer->rdDouble();
      s->m_orthographicUcsType = filer->rdInt16();
      s->m_namedUcsId = filer->rdHardPointerId();
      s->m_baseUcsId = filer->rdHardPointerId();
    }
  }
  if (version >= OdDb::vAC1021Pre) {
    s->m_cameraPlottable = filer->rdBool();
    s->m_liveSectionId = filer->rdSoftPointerId();
  }
  return eOk;
}

// The layout must stay the mirror of readDwgFields: a field added here needs the same place and
// the same version test there.
void OdDbViewTableRecord::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbAbstractViewTableRecord::writeDwgFields(filer);
  const Impl* s = Impl::getImpl(this);
  const int version = filer->dwgVersion();
  filer->wrBool(s->isPaperspaceView());
  if (version > OdDb::vAC14) {
    filer->wrBool(s->m_ucsSaved);
    // Testing the same flag that was just written lets the reader know whether seven more values
    // follow.
    if (s->m_ucsSaved) {
      filer->wrPoint3d(s->m_ucsOrigin);
      filer->wrVector3d(s->m_ucsXAxis);
      filer->wrVector3d(s->m_ucsYAxis);
      filer->wrDouble(s->m_elevation);
      filer->wrInt16(s->m_orthographicUcsType);
      filer->wrHardPointerId(s->m_namedUcsId);
      filer->wrHardPointerId(s->m_baseUcsId);
    }
  }
  if (version >= OdDb::vAC1021Pre) {
    filer->wrBool(s->m_cameraPlottable);
    filer->wrSoftPointerId(s->m_liveSectionId);
  }
}

OdResult OdDbViewTableRecord::readDxfFields(OdDbDxfFiler* filer) {
  const OdResult base = OdDbAbstractViewTableRecord::readDxfFields(filer);
  if (base != eOk) return base;
  // Without its subclass marker the record counts as read: the result is eOk and this class's
  // fields keep their values.
  if (!filer->atSubclassData(u"AcDbViewTableRecord")) return eOk;
  Impl* s = Impl::getImpl(this);
  while (!OdDbStyleFiling::atSubclassEnd(filer)) readGroup(filer, s, filer->nextItem(), false);
  return eOk;
}

void OdDbViewTableRecord::writeDxfFields(OdDbDxfFiler* filer) const {
  OdDbAbstractViewTableRecord::writeDxfFields(filer);
  const Impl* s = Impl::getImpl(this);
  const int version = filer->dwgVersion();
  filer->wrDouble(40, s->m_viewHeight);
  filer->wrPoint2d(10, OdGePoint2d(s->m_centerX, s->m_centerY));
  filer->wrDouble(41, s->m_viewWidth);
  filer->wrVector3d(11, s->m_viewDirection);
  filer->wrPoint3d(12, s->m_viewTarget);
  filer->wrDouble(42, lensForFile(this, s, filer));
  filer->wrDouble(43, s->m_frontClip);
  filer->wrDouble(44, s->m_backClip);
  // The twist is held in radians, so pi/2 is written as 90; readGroup turns it back.
  filer->wrDouble(50, s->m_viewTwist * OdaDegreesPerRadian);
  if (version > OdDb::vAC21) writeOptionalId(filer, 361, s->m_sunId);
  filer->wrInt16(71, OdInt16(s->m_viewMode ^ kFrontClipAtEye));
  if (version > OdDb::vAC14) {
    filer->wrInt8(281, OdInt8(s->m_renderMode));
    // The flag is written even when it is 0, while the UCS groups further down appear only when it
    // is 1.
    filer->wrInt16(72, s->m_ucsSaved ? 1 : 0);
  }
  if (version >= OdDb::vAC1021Pre) {
    filer->wrInt16(73, s->m_cameraPlottable ? 1 : 0);
    writeOptionalId(filer, 332, s->m_backgroundId);
    writeOptionalId(filer, 334, s->m_liveSectionId);
    writeOptionalId(filer, 348, s->m_visualStyleId);
  }
  if (version > OdDb::vAC14 && s->m_ucsSaved) {
    // An origin at (0,0,0) and axes of zero length are left out of the file, so a reader must not
    // count on groups 110, 111 and 112 being there.
    if (s->m_ucsOrigin != OdGePoint3d::kOrigin) filer->wrPoint3d(110, s->m_ucsOrigin, 16);
    if (!s->m_ucsXAxis.isZeroLength()) filer->wrVector3d(111, s->m_ucsXAxis, 16);
    if (!s->m_ucsYAxis.isZeroLength()) filer->wrVector3d(112, s->m_ucsYAxis, 16);
    filer->wrInt16(79, s->m_orthographicUcsType);
    filer->wrDouble(146, s->m_elevation);
    writeOptionalId(filer, 345, s->m_namedUcsId);
    writeOptionalId(filer, 346, s->m_baseUcsId);
  }
}

// No base class reader runs and no subclass marker is looked for, so write access is checked here.
// The loop stops before extended data, which is not this method's to read.
OdResult OdDbViewTableRecord::readDxfR12Fields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  Impl* s = Impl::getImpl(this);
  while (!filer->atEOF() && !filer->atEndOfObject() && !filer->atExtendedData())
    readGroup(filer, s, filer->nextItem(), true);
  return eOk;
}

// Writes, after the base class's part, the groups of readGroup's first switch other than 2 and 70.
// The lens goes through the same paper-space rule as in writeDxfFields.
void OdDbViewTableRecord::writeDxfR12Fields(OdDbDxfFiler* filer) const {
  OdDbAbstractViewTableRecord::writeDxfR12Fields(filer);
  const Impl* s = Impl::getImpl(this);
  filer->wrDouble(40, s->m_viewHeight);
  filer->wrPoint2d(10, OdGePoint2d(s->m_centerX, s->m_centerY));
  filer->wrDouble(41, s->m_viewWidth);
  filer->wrVector3d(11, s->m_viewDirection);
  filer->wrPoint3d(12, s->m_viewTarget);
  filer->wrDouble(42, lensForFile(this, s, filer));
  filer->wrDouble(43, s->m_frontClip);
  filer->wrDouble(44, s->m_backClip);
  filer->wrDouble(50, s->m_viewTwist * OdaDegreesPerRadian);
  filer->wrInt16(71, OdInt16(s->m_viewMode ^ kFrontClipAtEye));
}
