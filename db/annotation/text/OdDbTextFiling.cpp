// The file forms of a single-line text: DWG fields (the compact form of newer files, the full
// form otherwise), the "AcDbText" groups that attributes share, and the R12 DXF record.
#include <cmath>
#include <functional>
#include "db/annotation/text/OdDbText.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/entity/OdDbEntityExplode.h"
#include "db/symboltables/OdDbSymbolTableRecord.h"
#include "platform/dwg/OdDwgStreamForms.h"
#include "platform/filers/OdDbDwgBitForms.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/ge/OdGe.h"

namespace {
const OdChar* const kTextSubclass = u"AcDbText";

// The compact DWG form leaves out values this close to zero, so they read back as exactly zero,
// and a width factor this close to 1 as exactly 1.
bool isZero(double value) { return std::fabs(value) <= 1e-10; }
// Rotations this large are no angle at all.
double readRotation(double value) { return value > 1e16 ? 0.0 : value; }

// The compact DWG form belongs to the bit stream of files from the R2000 pre-release on.
bool compactForm(OdDbDwgFiler* filer) {
  // All three conditions have to hold. Copy, undo and other filers that are not files get the full
  // form, in which each field is written whatever its value. Reader and writer ask the same
  // question, and their answers must agree or the stream goes out of step.
  return filer->filerType() == OdDb::kFileFiler && filer->dwgVersion() >= OdDb::vAC150 &&
         odDwgBitForms(filer) != nullptr;
}

// Looks ahead without taking the group, so the marker that ends this part is still there for the
// next reader. Code 100 opens another subclass, 101 an embedded object, and 0 the next object.
bool atTextSubclassEnd(OdDbDxfFiler* filer) {
  if (filer->atEndOfObject() || filer->atExtendedData()) return true;
  const int code = filer->peekGroupCode();
  return code < 0 || code == 0 || code == 100 || code == 101;
}

// Erased records are opened too, so a text whose style was erased still files the style's name. An
// id that leads to no record gives an empty name.
OdString styleName(const OdDbObjectId& id) {
  OdDbSymbolTableRecordPtr record =
      OdDbSymbolTableRecord::cast(id.openObject(OdDb::kForRead, true).get());
  return record.isNull() ? OdString() : record->getName();
}

// The height for a text that was filed without a usable one; 0.2 stands in when the text belongs
// to no database.
double textSize(const OdDbObject* text) {
  OdDbDatabase* db = text->hostDatabase();
  return db ? db->getTEXTSIZE() : 0.2;
}
}  // namespace

// ---- DWG
// -------------------------------------------------------------------------------------------

OdResult OdDbText::readDwgFields(OdDbDwgFiler* filer) {
  // The order of the reads below is the file format and has to match writeDwgFields() step by
  // step, in both forms. A failure in the entity part stops before any text field is changed.
  const OdResult base = OdDbEntity::readDwgFields(filer);
  if (base != eOk) return base;
  OdDbTextImpl* impl = textImpl();
  OdGeVector3d normal;
  if (compactForm(filer)) {
    // A set bit means that the value was left out and takes its default. With all eight bits set,
    // just the position, extrusion, thickness, height and string follow, then the style.
    const OdUInt8 flags = filer->rdUInt8();
    const double elevation = (flags & 0x01) ? 0.0 : odDwgRdRawDouble(filer);
    const double x = odDwgRdRawDouble(filer);
    const double y = odDwgRdRawDouble(filer);
    impl->m_position = OdGePoint3d(x, y, elevation);
    // The elevation is filed once and shared by both points. The alignment point starts at the
    // plane's origin, and when it is present each coordinate is read against the position's, so an
    // equal one needs no full number in the file.
    impl->m_alignmentPoint = OdGePoint3d(0.0, 0.0, elevation);
    if (!(flags & 0x02)) {
      impl->m_alignmentPoint.x = odDwgRdDoubleWithDefault(filer, x);
      impl->m_alignmentPoint.y = odDwgRdDoubleWithDefault(filer, y);
    }
    normal = odDwgReadExtrusion(filer);
    impl->m_thickness = odDwgReadThickness(filer);
    impl->m_oblique = (flags & 0x04) ? 0.0 : odDwgRdRawDouble(filer);
    impl->m_rotation = readRotation((flags & 0x08) ? 0.0 : odDwgRdRawDouble(filer));
    impl->m_height = odDwgRdRawDouble(filer);
    impl->m_widthFactor = (flags & 0x10) ? 1.0 : odDwgRdRawDouble(filer);
    impl->m_text = filer->rdString();
    // Bits outside the mask are dropped on reading and on writing, so the member holds known flags
    // alone.
    impl->m_generationFlags =
        (flags & 0x20) ? 0 : OdUInt8(filer->rdInt16() & OdDbTextImpl::kGenerationMask);
    impl->m_horizontalMode = (flags & 0x40) ? 0 : filer->rdInt16();
    impl->m_verticalMode = (flags & 0x80) ? 0 : filer->rdInt16();
  } else {
    const double elevation = filer->rdDouble();
    const OdGePoint2d position = filer->rdPoint2d();
    const OdGePoint2d alignment = filer->rdPoint2d();
    impl->m_position = OdGePoint3d(position.x, position.y, elevation);
    impl->m_alignmentPoint = OdGePoint3d(alignment.x, alignment.y, elevation);
    normal = filer->rdVector3d();
    impl->m_thickness = filer->rdDouble();
    impl->m_oblique = filer->rdDouble();
    impl->m_rotation = readRotation(filer->rdDouble());
    impl->m_height = filer->rdDouble();
    impl->m_widthFactor = filer->rdDouble();
    impl->m_text = filer->rdString();
    impl->m_generationFlags = OdUInt8(filer->rdInt16() & OdDbTextImpl::kGenerationMask);
    impl->m_horizontalMode = filer->rdInt16();
    impl->m_verticalMode = filer->rdInt16();
  }
  // A normal from a file is checked, with the audit information at hand. One from another filer is
  // taken exactly as it was written, so that a copy or an undo gives back the same value.
  impl->m_normal = filer->filerType() == OdDb::kFileFiler
                       ? odCheckNormal(normal, filer->auditInfo(), this)
                       : normal;
  impl->m_styleId = filer->rdHardPointerId();
  if (filer->filerType() == OdDb::kWblockCloneFiler) impl->m_styleStamp = 0xFFFF;
  return eOk;
}

// The mirror image of readDwgFields(). In the compact form the flags are worked out first and then
// decide which values follow, so a new optional value needs its bit, its write and its read
// together.
void OdDbText::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbEntity::writeDwgFields(filer);
  const OdDbTextImpl* impl = textImpl();
  const double elevation = impl->elevation();
  if (compactForm(filer)) {
    // A left text on the base line at elevation 0, with a width factor of 0.8 and other values at
    // their defaults, sets every bit but 0x10. The byte is 0xEF and the width factor is the one
    // optional value written.
    OdUInt8 flags = 0;
    if (isZero(elevation)) flags |= 0x01;
    // Both coordinates have to be zero for the point to be left out. If one is not, both are
    // written, each against the position's.
    if (isZero(impl->m_alignmentPoint.x) && isZero(impl->m_alignmentPoint.y)) flags |= 0x02;
    if (isZero(impl->m_oblique)) flags |= 0x04;
    if (isZero(impl->m_rotation)) flags |= 0x08;
    if (isZero(impl->m_widthFactor - 1.0)) flags |= 0x10;
    if ((impl->m_generationFlags & OdDbTextImpl::kGenerationMask) == 0) flags |= 0x20;
    if (impl->m_horizontalMode == 0) flags |= 0x40;
    if (impl->m_verticalMode == 0) flags |= 0x80;
    filer->wrUInt8(flags);
    if (!(flags & 0x01)) odDwgWrRawDouble(filer, elevation);
    odDwgWrRawDouble(filer, impl->m_position.x);
    odDwgWrRawDouble(filer, impl->m_position.y);
    if (!(flags & 0x02)) {
      odDwgWrDoubleWithDefault(filer, impl->m_alignmentPoint.x, impl->m_position.x);
      odDwgWrDoubleWithDefault(filer, impl->m_alignmentPoint.y, impl->m_position.y);
    }
    odDwgWriteExtrusion(filer, impl->m_normal);
    odDwgWriteThickness(filer, impl->m_thickness);
    if (!(flags & 0x04)) odDwgWrRawDouble(filer, impl->m_oblique);
    if (!(flags & 0x08)) odDwgWrRawDouble(filer, impl->m_rotation);
    odDwgWrRawDouble(filer, impl->m_height);
    if (!(flags & 0x10)) odDwgWrRawDouble(filer, impl->m_widthFactor);
    filer->wrString(impl->m_text);
    if (!(flags & 0x20))
      filer->wrInt16(OdInt16(impl->m_generationFlags & OdDbTextImpl::kGenerationMask));
    if (!(flags & 0x40)) filer->wrInt16(impl->m_horizontalMode);
    if (!(flags & 0x80)) filer->wrInt16(impl->m_verticalMode);
  } else {
    filer->wrDouble(elevation);
    filer->wrPoint2d(OdGePoint2d(impl->m_position.x, impl->m_position.y));
    filer->wrPoint2d(OdGePoint2d(impl->m_alignmentPoint.x, impl->m_alignmentPoint.y));
    filer->wrVector3d(impl->m_normal);
    filer->wrDouble(impl->m_thickness);
    filer->wrDouble(impl->m_oblique);
    filer->wrDouble(impl->m_rotation);
    filer->wrDouble(impl->m_height);
    filer->wrDouble(impl->m_widthFactor);
    filer->wrString(impl->m_text);
    filer->wrInt16(OdInt16(impl->m_generationFlags & OdDbTextImpl::kGenerationMask));
    filer->wrInt16(impl->m_horizontalMode);
    filer->wrInt16(impl->m_verticalMode);
  }
  // The style in force is written instead of the bare member, so a text without a style of its own
  // files the standard one.
  filer->wrHardPointerId(impl->styleIdOrStandard(this));
}

// ---- DXF
// -------------------------------------------------------------------------------------------

void OdDbTextImpl::writeDxfTextPart(const OdDbObject* self, OdDbDxfFiler* filer) const {
  // A bag filer gets nearly all groups, defaults included, so its user sees the complete state. A
  // file gets those that differ from their defaults, and the reader relies on the members' initial
  // values for the rest. Thickness is left out at zero in both.
  const bool bag = filer->filerType() == OdDb::kBagFiler;
  filer->wrSubclassMarker(kTextSubclass);
  if (m_thickness != 0.0) filer->wrDouble(39, m_thickness);
  filer->wrPoint3d(10, m_position);
  filer->wrDouble(40, m_height);
  filer->wrString(1, m_text);
  // Angles are radians in memory and degrees in DXF; the reader converts back.
  if (bag || m_rotation != 0.0) filer->wrDouble(50, m_rotation * OdaDegreesPerRadian);
  if (bag || m_widthFactor != 1.0) filer->wrDouble(41, m_widthFactor);
  if (bag || m_oblique != 0.0) filer->wrDouble(51, m_oblique * OdaDegreesPerRadian);
  // Whether the style is the standard one can be told only within a database, so a text outside
  // one names its style every time.
  if (bag || !self->hostDatabase() || !usesStandardStyle(self))
    filer->wrString(7, styleName(styleIdOrStandard(self)));
  const OdInt16 generation = OdInt16(m_generationFlags & kGenerationMask);
  if (bag || generation != 0) filer->wrInt16(71, generation);
  if (bag || m_horizontalMode != 0) filer->wrInt16(72, m_horizontalMode);
  // Left text on the base line does not use the alignment point. With any other justification it
  // is needed, and a vertical mode alone is enough to have it written.
  if (bag || m_horizontalMode != 0 || m_verticalMode != 0) filer->wrPoint3d(11, m_alignmentPoint);
  if (bag || m_normal != OdGeVector3d::kZAxis) filer->wrVector3d(210, m_normal);
}

// Takes the groups that read alike in all DXF forms. True means that the value has been consumed;
// false means that it is still waiting and the caller has to pass the group on. Points and normals
// stay with the callers, since the R12 form may spread them over several groups.
bool OdDbTextImpl::readTextGroup(OdDbEntity* self, OdDbDxfFiler* filer, int code) {
  switch (code) {
    case 1:
      m_text = filer->rdString();
      return true;
    case 7:
      resolveStyleName(self, filer->rdString(), filer);
      return true;
    case 39:
      m_thickness = filer->rdDouble();
      return true;
    case 40:
      m_height = filer->rdDouble();
      return true;
    case 41:
      m_widthFactor = filer->rdDouble();
      return true;
    case 50: {
      // Rotations this large read as none, except through a bag filer, which keeps what it holds.
      const double rotation = filer->rdDouble() * OdaRadiansPerDegree;
      m_rotation = filer->filerType() == OdDb::kBagFiler ? rotation : readRotation(rotation);
      return true;
    }
    case 51:
      m_oblique = filer->rdDouble() * OdaRadiansPerDegree;
      return true;
    case 71:
      m_generationFlags = OdUInt8(filer->rdInt16() & kGenerationMask);
      return true;
    case 72:
      m_horizontalMode = filer->rdInt16();
      return true;
    case 73:
      m_verticalMode = filer->rdInt16();
      return true;
    default:
      return false;
  }
}

// Reads up to the next subclass marker, the extended data or the end of the object, so attributes
// can go on with their own groups afterwards.
void OdDbTextImpl::readDxfTextPart(OdDbEntity* self, OdDbDxfFiler* filer) {
  std::vector<OdUInt8> graphics;
  while (!atTextSubclassEnd(filer)) {
    const int code = filer->nextItem();
    switch (code) {
      case 10: {
        // Each point hands its z to the other, so both lie at one elevation and the later group
        // wins: a group 10 with z 5 followed by a group 11 with z 0 puts both at 0. Without a
        // group 11 the alignment point still gets the right elevation.
        const OdGePoint3d point = filer->rdPoint3d();
        m_position = point;
        m_alignmentPoint.z = point.z;
        break;
      }
      case 11: {
        const OdGePoint3d point = filer->rdPoint3d();
        m_alignmentPoint = point;
        m_position.z = point.z;
        break;
      }
      case 210:
        m_normal = odCheckNormal(filer->rdVector3d(), filer->auditInfo(), self);
        break;
      default:
        if (!readTextGroup(self, filer, code)) readDxfGroup(self, filer, code, graphics);
        break;
    }
  }
  // The negated test catches zero, negative and NaN heights. It waits for the end of the loop, as
  // group 40 may come anywhere, and filers other than files keep what they were given.
  if (filer->filerType() == OdDb::kFileFiler && !(m_height > 0.0)) m_height = textSize(self);
}

OdResult OdDbText::readDxfFields(OdDbDxfFiler* filer) {
  const OdResult base = OdDbEntity::readDxfFields(filer);
  if (base != eOk) return base;
  if (!filer->atSubclassData(kTextSubclass)) return eOk;
  OdDbTextImpl* impl = textImpl();
  impl->readDxfTextPart(this, filer);
  // The "AcDbText" marker stands twice in a text's record: the first part holds the shared groups,
  // the second the vertical mode. A record that ends after the first is complete, and a group 73
  // found there has already been taken by readTextGroup().
  if (!filer->atSubclassData(kTextSubclass)) return eOk;
  std::vector<OdUInt8> graphics;
  while (!atTextSubclassEnd(filer)) {
    const int code = filer->nextItem();
    if (code == 73)
      impl->m_verticalMode = filer->rdInt16();
    else
      impl->readDxfGroup(this, filer, code, graphics);
  }
  return eOk;
}

void OdDbText::writeDxfFields(OdDbDxfFiler* filer) const {
  OdDbEntity::writeDxfFields(filer);
  const OdDbTextImpl* impl = textImpl();
  impl->writeDxfTextPart(this, filer);
  // The second marker is written even when no group 73 follows it.
  filer->wrSubclassMarker(kTextSubclass);
  if (filer->filerType() == OdDb::kBagFiler || impl->m_verticalMode != 0)
    filer->wrInt16(73, impl->m_verticalMode);
}

// ---- R12 DXF
// ---------------------------------------------------------------------------------------

void OdDbTextImpl::readR12Record(OdDbEntity* self, OdDbDxfFiler* filer, bool wholePoints,
                                 bool heightFromTextSize,
                                 const std::function<bool(int)>& ownGroup) {
  // Reads to the end of the object, as R12 records have no subclass markers. Coordinates gather in
  // local variables and are stored after the loop, because the elevation is settled only once all
  // groups have been seen. With wholePoints a point arrives as one value; otherwise groups 10, 20
  // and 30 bring x, y and z one by one.
  std::vector<OdUInt8> graphics;
  // Starting from the present values keeps any coordinate the record does not mention. The zero
  // normal marks that none was read.
  OdGePoint3d position = m_position, alignment = m_alignmentPoint;
  OdGeVector3d normal(0.0, 0.0, 0.0);
  double elevation38 = 0.0;
  bool zRead = false;
  double lastZ = 0.0;
  while (!filer->atEndOfObject() && !filer->atExtendedData()) {
    const int code = filer->nextItem();
    // The caller's own groups go first, so it can claim a code that the text would otherwise take.
    // Its function has to read the value before it returns true.
    if (ownGroup && ownGroup(code)) continue;
    switch (code) {
      case 10:
      case 11: {
        OdGePoint3d& point = code == 10 ? position : alignment;
        if (wholePoints) {
          point = filer->rdPoint3d();
          zRead = true;
          lastZ = point.z;
        } else {
          point.x = filer->rdDouble();
        }
        break;
      }
      case 20:
        position.y = filer->rdDouble();
        break;
      case 21:
        alignment.y = filer->rdDouble();
        break;
      case 30:
        // Whichever z comes last counts for both points, just as in readDxfTextPart().
        position.z = lastZ = filer->rdDouble();
        zRead = true;
        break;
      case 31:
        alignment.z = lastZ = filer->rdDouble();
        zRead = true;
        break;
      case 38:
        elevation38 = filer->rdDouble();
        break;
      case 210:
        if (wholePoints)
          normal = filer->rdVector3d();
        else
          normal.x = filer->rdDouble();
        break;
      case 220:
        normal.y = filer->rdDouble();
        break;
      case 230:
        normal.z = filer->rdDouble();
        break;
      default:
        if (!readTextGroup(self, filer, code)) readDxfGroup(self, filer, code, graphics);
        break;
    }
  }
  // Group 38 is the older way to file an elevation and counts only if no point brought a z. A
  // group 38 of 4 alone gives 4, but a group 30 of 0 beside it gives 0.
  double elevation = zRead ? lastZ : 0.0;
  if (!zRead && std::fabs(elevation38) > 1e-10) elevation = elevation38;
  m_position = OdGePoint3d(position.x, position.y, elevation);
  m_alignmentPoint = OdGePoint3d(alignment.x, alignment.y, elevation);
  // With no normal in the record the member stays as it was; handing the zero vector to the check
  // would treat a missing group as a bad normal.
  if (normal.x != 0.0 || normal.y != 0.0 || normal.z != 0.0)
    m_normal = odCheckNormal(normal, filer->auditInfo(), self);
  if (heightFromTextSize && !(m_height > 0.0)) m_height = textSize(self);
}

OdResult OdDbText::readDxfR12Fields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  // A bag filer holds whole points, a file separate coordinates. A plain text has no groups of its
  // own to claim, hence the null function.
  textImpl()->readR12Record(this, filer, filer->filerType() == OdDb::kBagFiler, true, nullptr);
  return eOk;
}

void OdDbText::writeDxfR12Fields(OdDbDxfFiler* filer) const {
  OdDbEntity::writeDxfR12Fields(filer);
  const OdDbTextImpl* impl = textImpl();
  const int version = filer->dwgVersion();
  const bool before1005 = version < 12;  // AC1005
  if (impl->m_thickness != 0.0) filer->wrDouble(39, impl->m_thickness);
  // Versions below 12 file flat points with the elevation apart in group 38, which the reader
  // picks up when no z is present. Later ones carry it as the z of the points.
  if (before1005) {
    if (impl->elevation() != 0.0) filer->wrDouble(38, impl->elevation());
    filer->wrPoint2d(10, OdGePoint2d(impl->m_position.x, impl->m_position.y));
  } else {
    filer->wrPoint3d(10, impl->m_position);
  }
  filer->wrDouble(40, impl->m_height);
  filer->wrString(1, impl->m_text);
  if (impl->m_rotation != 0.0) filer->wrDouble(50, impl->m_rotation * OdaDegreesPerRadian);
  if (impl->m_widthFactor != 1.0) filer->wrDouble(41, impl->m_widthFactor);
  if (impl->m_oblique != 0.0) filer->wrDouble(51, impl->m_oblique * OdaDegreesPerRadian);
  if (!hostDatabase() || !impl->usesStandardStyle(this))
    filer->wrString(7, styleName(impl->styleIdOrStandard(this)));
  const OdInt16 generation = OdInt16(impl->m_generationFlags & OdDbTextImpl::kGenerationMask);
  if (generation != 0) filer->wrInt16(71, generation);
  if (impl->m_horizontalMode != 0) filer->wrInt16(72, impl->m_horizontalMode);
  // A horizontal justification files the alignment point in each version, flat in the oldest. A
  // purely vertical one files it from version 14 on, together with group 73 below; the two share
  // that limit because the point has no meaning to a reader that gets no vertical mode.
  if (impl->m_horizontalMode != 0) {
    if (before1005)
      filer->wrPoint2d(11, OdGePoint2d(impl->m_alignmentPoint.x, impl->m_alignmentPoint.y));
    else
      filer->wrPoint3d(11, impl->m_alignmentPoint);
  } else if (version >= 14 && impl->m_verticalMode != 0) {
    filer->wrPoint3d(11, impl->m_alignmentPoint);
  }
  if (!before1005 && impl->m_normal != OdGeVector3d::kZAxis) filer->wrVector3d(210, impl->m_normal);
  if (version >= 14 && impl->m_verticalMode != 0) filer->wrInt16(73, impl->m_verticalMode);
}
