/*
 * Carries the per-scale data of an annotative dimension between DWG or DXF, the filed record and
 * the in-memory record used for drawing. The read methods fill the shared impl, makeMemoryRecord
 * copies it out, and applyContextForDecomposition puts such a copy onto the dimension itself;
 * storeRebuilt brings a rebuilt block, text place and points back. What differs by kind is the
 * table returned by kindSections, which drives the reading, writing and counting of points. Fields
 * are filed in a fixed order, so each read method and its write method must change together.
 */
#include "db/annotation/dimensions/OdDbDimensionContextData.h"
#include <iterator>
#include "db/annotation/text/OdDbBlockIdByName.h"
#include "db/core/OdDbContainers.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/object/OdDbClassMacros.h"
#include "db/core/object/OdDbDrawingClasses.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"

// The base record and the six kinds share one impl class, so a new kind needs no storage of its
// own as long as three points are enough. The class name given here must match the name in its row
// of kDimensionRecordClasses.
ODDB_DEFINE_DRAWING_CLASS(OdDbDimensionContextRecord, OdDbAnnotScaleObjectContextData,
                          OdDbDimensionContextRecordImpl, u"AcDbDimensionObjectContextData")
ODDB_DEFINE_DRAWING_CLASS(OdDbAlignedDimensionContextRecord, OdDbDimensionContextRecord,
                          OdDbDimensionContextRecordImpl, u"AcDbAlignedDimensionObjectContextData")
ODDB_DEFINE_DRAWING_CLASS(OdDbAngularDimensionContextRecord, OdDbDimensionContextRecord,
                          OdDbDimensionContextRecordImpl, u"AcDbAngularDimensionObjectContextData")
ODDB_DEFINE_DRAWING_CLASS(OdDbDiametricDimensionContextRecord, OdDbDimensionContextRecord,
                          OdDbDimensionContextRecordImpl,
                          u"AcDbDiametricDimensionObjectContextData")
ODDB_DEFINE_DRAWING_CLASS(OdDbOrdinateDimensionContextRecord, OdDbDimensionContextRecord,
                          OdDbDimensionContextRecordImpl, u"AcDbOrdinateDimensionObjectContextData")
ODDB_DEFINE_DRAWING_CLASS(OdDbRadialDimensionContextRecord, OdDbDimensionContextRecord,
                          OdDbDimensionContextRecordImpl, u"AcDbRadialDimensionObjectContextData")
ODDB_DEFINE_DRAWING_CLASS(OdDbRadialDimensionLargeContextRecord, OdDbDimensionContextRecord,
                          OdDbDimensionContextRecordImpl,
                          u"AcDbRadialDimensionLargeObjectContextData")

namespace {
// Opens the common DXF section, which a record of any kind writes before the sections holding its
// points.
const OdChar kDimRecordMarker[] = u"AcDbDimensionObjectContextData";

// Rows run from parent to child: registration walks them forwards and unregistration backwards.
// The large radial row names the radial record as its parent, while the C++ class derives directly
// from the base record; its kindSections therefore has to list the radial section itself.
const OdDbExtraClassRow kDimensionRecordClasses[] = {
    {u"AcDbDimensionObjectContextData", u"AcDbAnnotScaleObjectContextData",
     u"ACDB_DIMENSIONOBJECTCONTEXTDATA_CLASS", u"ObjectDBX Classes", 27, 0, 1153, 384},
    {u"AcDbAlignedDimensionObjectContextData", u"AcDbDimensionObjectContextData",
     u"ACDB_ALDIMOBJECTCONTEXTDATA_CLASS", u"ObjectDBX Classes", 27, 0, 1153, 384},
    {u"AcDbAngularDimensionObjectContextData", u"AcDbDimensionObjectContextData",
     u"ACDB_ANGDIMOBJECTCONTEXTDATA_CLASS", u"ObjectDBX Classes", 27, 0, 1153, 384},
    {u"AcDbDiametricDimensionObjectContextData", u"AcDbDimensionObjectContextData",
     u"ACDB_DMDIMOBJECTCONTEXTDATA_CLASS", u"ObjectDBX Classes", 27, 0, 1153, 384},
    {u"AcDbOrdinateDimensionObjectContextData", u"AcDbDimensionObjectContextData",
     u"ACDB_ORDDIMOBJECTCONTEXTDATA_CLASS", u"ObjectDBX Classes", 27, 0, 1153, 384},
    {u"AcDbRadialDimensionObjectContextData", u"AcDbDimensionObjectContextData",
     u"ACDB_RADIMOBJECTCONTEXTDATA_CLASS", u"ObjectDBX Classes", 27, 0, 1153, 384},
    {u"AcDbRadialDimensionLargeObjectContextData", u"AcDbRadialDimensionObjectContextData",
     u"ACDB_RADIMLGOBJECTCONTEXTDATA_CLASS", u"ObjectDBX Classes", 27, 0, 1153, 384},
};

// The name of the block record of that id, or empty.
OdString dimRecordBlockName(const OdDbObjectId& id) {
  // A null or erased id gives an empty name, which makes the DXF writer leave out group 2 instead
  // of naming a block that is gone.
  if (id.isNullOrErased()) return OdString();
  OdDbObjectPtr block = id.openObject(OdDb::kForRead);
  const OdDbNamedRecord* named = odDbNamedRecord(block.get());
  return named ? named->recordName() : OdString();
}
}  // namespace

OdDbObjectId OdDbDimensionContextRecord::blockId() const {
  assertReadEnabled();
  return dimRecordImpl()->m_blockId;
}
void OdDbDimensionContextRecord::setBlockId(const OdDbObjectId& id) {
  assertWriteEnabled();
  dimRecordImpl()->m_blockId = id;
}
OdGePoint2d OdDbDimensionContextRecord::textPosition() const {
  assertReadEnabled();
  return dimRecordImpl()->m_textPosition;
}
bool OdDbDimensionContextRecord::flipArrow1() const {
  assertReadEnabled();
  return dimRecordImpl()->m_flipArrow1;
}
// The effective flip, with flag 295 already taken out on reading, so callers need not look at that
// flag.
bool OdDbDimensionContextRecord::flipArrow2() const {
  assertReadEnabled();
  return dimRecordImpl()->m_flipArrow2;
}
OdInt16 OdDbDimensionContextRecord::dimatfit() const {
  assertReadEnabled();
  return dimRecordImpl()->m_dimatfit;
}
OdUInt8 OdDbDimensionContextRecord::overrideFlags() const {
  assertReadEnabled();
  return dimRecordImpl()->m_overrideFlags;
}
// Value and override bit move together, so false means "follow the style", not "force off". With
// flags 0x5, false leaves 0x4; with flags 0x4, true gives 0x5. The other four bits are kept.
void OdDbDimensionContextRecord::setDimtofl(bool value) {
  assertWriteEnabled();
  OdDbDimensionContextRecordImpl* rec = dimRecordImpl();
  rec->m_dimtofl = value;
  rec->m_overrideFlags =
      value ? OdUInt8(rec->m_overrideFlags | OdDbDimensionContextRecordImpl::kDimtofl)
            : OdUInt8(rec->m_overrideFlags & ~OdDbDimensionContextRecordImpl::kDimtofl);
}
// Unlike setDimtofl, this leaves the override bits alone: the value counts only once kDimatfit
// (0x4) is set through setOverrideFlags.
void OdDbDimensionContextRecord::setDimatfit(OdInt16 value) {
  assertWriteEnabled();
  dimRecordImpl()->m_dimatfit = value;
}
// Replaces the whole byte, so a caller that wants to change one variable's bit must start from
// overrideFlags() and keep the rest.
void OdDbDimensionContextRecord::setOverrideFlags(OdUInt8 flags) {
  assertWriteEnabled();
  dimRecordImpl()->m_overrideFlags = flags;
}
// The check is against the three storage slots, not the kind's own count: index 2 of an aligned
// record is accepted though that kind files one point. Use pointCount() to know which slots are
// filed.
OdGePoint3d OdDbDimensionContextRecord::point(int index) const {
  assertReadEnabled();
  if (index < 0 || index > 2) throw OdError_InvalidIndex();
  return dimRecordImpl()->m_points[index];
}
void OdDbDimensionContextRecord::setPoint(int index, const OdGePoint3d& point) {
  assertWriteEnabled();
  if (index < 0 || index > 2) throw OdError_InvalidIndex();
  dimRecordImpl()->m_points[index] = point;
}

// Copies the values, so later edits to the in-memory record do not reach the filed one; results of
// a rebuild return through storeRebuilt. Flags 293 and 295 have no place in the in-memory record
// and stay behind in the impl, where the writers find them.
OdDbObjectContextDataPtr OdDbDimensionContextRecord::makeMemoryRecord() const {
  OdDbDimensionObjectContextDataPtr record =
      OdRxObjectImpl<OdDbDimensionObjectContextData>::createObject();
  const OdDbDimensionContextRecordImpl* rec = dimRecordImpl();
  record->m_blockId = rec->m_blockId;
  record->m_textPosition = rec->m_textPosition;
  record->m_textRotation = rec->m_textRotation;
  record->m_defaultTextPosition = rec->m_defaultTextPosition;
  record->m_flipArrow1 = rec->m_flipArrow1;
  record->m_flipArrow2 = rec->m_flipArrow2;
  for (int i = 0; i < 3; ++i) record->m_points[i] = rec->m_points[i];
  // Taken from the kind's table, this tells applyContextForDecomposition whether there are points
  // to apply; a base record gives 0.
  record->m_pointCount = pointCount();
  record->m_overrideFlags = rec->m_overrideFlags;
  record->m_dimtofl = rec->m_dimtofl;
  record->m_dimsoxd = rec->m_dimsoxd;
  record->m_dimtix = rec->m_dimtix;
  record->m_dimatfit = rec->m_dimatfit;
  record->m_dimtmove = rec->m_dimtmove;
  return OdDbObjectContextDataPtr(record.get());
}

// Sums over the kind's sections: an aligned record gives 1, a large radial 1 + 2 = 3, and the base
// record, having no sections, 0.
int OdDbDimensionContextRecord::pointCount() const {
  const KindSection* sections = nullptr;
  const int count = kindSections(sections);
  int points = 0;
  for (int s = 0; s < count; ++s) points += sections[s].pointCount;
  return points;
}

// Takes back just what a rebuild computes. Rotation, arrow flips, override flags and the five
// variables are settings of the scale and keep their filed values.
void OdDbDimensionContextRecord::storeRebuilt(const OdDbDimensionObjectContextData& rebuilt) {
  assertWriteEnabled();
  OdDbDimensionContextRecordImpl* rec = dimRecordImpl();
  rec->m_blockId = rebuilt.m_blockId;
  rec->m_textPosition = rebuilt.m_textPosition;
  for (int i = 0; i < 3; ++i) rec->m_points[i] = rebuilt.m_points[i];
}

void OdDbDimensionObjectContextData::transformBy(const OdGeMatrix3d& xform) {
  // The text position is two-dimensional, so the point enters at z 0 and its resulting z is
  // dropped: a move by (5, 2, 7) takes text at (1, 1) to (6, 3).
  const OdGePoint3d text = xform * OdGePoint3d(m_textPosition.x, m_textPosition.y, 0.0);
  m_textPosition.set(text.x, text.y);
  for (OdGePoint3d& point : m_points) point.transformBy(xform);
}

// DWG data carries no field tags, so the position in the sequence alone tells what a value is. One
// read added, dropped or swapped here shifts everything after it, the points included.
OdResult OdDbDimensionContextRecord::readContextDwgFields(OdDbDwgFiler* filer) {
  OdDbDimensionContextRecordImpl* rec = dimRecordImpl();
  rec->m_textPosition = filer->rdPoint2d();
  rec->m_defaultTextPosition = filer->rdBool();
  rec->m_textRotation = filer->rdDouble();
  rec->m_blockId = filer->rdHardPointerId();
  rec->m_flag293 = filer->rdBool();
  rec->m_dimtofl = filer->rdBool();
  rec->m_dimsoxd = filer->rdBool();
  // DWG keeps this variable, like dimtmove below, as one bit, so it arrives as 0 or 1; DXF carries
  // it as a 16-bit number.
  rec->m_dimatfit = filer->rdBool() ? 1 : 0;
  rec->m_dimtix = filer->rdBool();
  rec->m_dimtmove = filer->rdBool() ? 1 : 0;
  rec->m_overrideFlags = filer->rdUInt8();
  rec->m_flag295 = filer->rdBool();
  // The second flip is filed relative to flag 295, which must therefore be read first. Filed true
  // with the flag true means not flipped; filed true with the flag false means flipped.
  rec->m_flipArrow2 = filer->rdBool() != rec->m_flag295;
  rec->m_flipArrow1 = filer->rdBool();
  const KindSection* sections = nullptr;
  const int count = kindSections(sections);
  // Points follow with no count or marker, so the kind's table alone says how many to read. For a
  // large radial record the first section fills slot 0 and the second, starting at slot 1, fills
  // slots 1 and 2.
  for (int s = 0; s < count; ++s)
    for (int p = 0; p < sections[s].pointCount; ++p)
      rec->m_points[sections[s].firstPoint + p] = filer->rdPoint3d();
  return eOk;
}

// Must put out the same fields in the same order as readContextDwgFields takes them in.
void OdDbDimensionContextRecord::writeContextDwgFields(OdDbDwgFiler* filer) const {
  const OdDbDimensionContextRecordImpl* rec = dimRecordImpl();
  filer->wrPoint2d(rec->m_textPosition);
  filer->wrBool(rec->m_defaultTextPosition);
  filer->wrDouble(rec->m_textRotation);
  filer->wrHardPointerId(rec->m_blockId);
  filer->wrBool(rec->m_flag293);
  filer->wrBool(rec->m_dimtofl);
  filer->wrBool(rec->m_dimsoxd);
  filer->wrBool(rec->m_dimatfit != 0);
  filer->wrBool(rec->m_dimtix);
  filer->wrBool(rec->m_dimtmove != 0);
  filer->wrUInt8(rec->m_overrideFlags);
  filer->wrBool(rec->m_flag295);
  // Comparing with flag 295 again undoes the comparison made on reading, so an unchanged record
  // writes back the bit it was read with.
  filer->wrBool(rec->m_flipArrow2 != rec->m_flag295);
  filer->wrBool(rec->m_flipArrow1);
  const KindSection* sections = nullptr;
  const int count = kindSections(sections);
  for (int s = 0; s < count; ++s)
    for (int p = 0; p < sections[s].pointCount; ++p)
      filer->wrPoint3d(rec->m_points[sections[s].firstPoint + p]);
}

// Tagged items may come in any order within a section, but the sections themselves are expected in
// order: the context section, the common dimension section, then the kind's own.
OdResult OdDbDimensionContextRecord::readContextDxfFields(OdDbDxfFiler* filer) {
  odDbSkipContextSection(filer);
  // Without the common section the read still succeeds, and the fields keep the values they had.
  if (!filer->atSubclassData(kDimRecordMarker)) return eOk;
  OdDbDimensionContextRecordImpl* rec = dimRecordImpl();
  while (!odDbAtContextSectionEnd(filer)) {
    switch (filer->nextItem()) {
      case 2:
        // DXF names the block where DWG holds a pointer, so the name is looked up in the database
        // being read.
        rec->m_blockId = odDbBlockIdByName(filer->database(), filer->rdString());
        break;
      case 10:
        rec->m_textPosition = filer->rdPoint2d();
        break;
      case 70:
        rec->m_dimatfit = filer->rdInt16();
        break;
      case 71:
        rec->m_dimtmove = filer->rdInt16();
        break;
      case 140:
        rec->m_textRotation = filer->rdDouble();
        break;
      case 280:
        // Group 280 is a 16-bit item while the flags are one byte: the low eight bits are kept.
        rec->m_overrideFlags = OdUInt8(filer->rdInt16());
        break;
      case 291:
        rec->m_dimsoxd = filer->rdBool();
        break;
      case 292:
        rec->m_dimtix = filer->rdBool();
        break;
      case 293:
        rec->m_flag293 = filer->rdBool();
        break;
      case 294:
        rec->m_defaultTextPosition = filer->rdBool();
        break;
      case 295:
        rec->m_flag295 = filer->rdBool();
        break;
      case 296:
        // Flag 295 counts only when it came first.
        rec->m_flipArrow2 = filer->rdBool() != rec->m_flag295;
        break;
      case 297:
        rec->m_flipArrow1 = filer->rdBool();
        break;
      case 298:
        rec->m_dimtofl = filer->rdBool();
        break;
      default:
        // An unknown group code is passed over, so extra items do not stop the read.
        break;
    }
  }
  const KindSection* sections = nullptr;
  const int count = kindSections(sections);
  for (int s = 0; s < count; ++s) {
    const KindSection& section = sections[s];
    // A missing section ends the read without an error. Its points and those of later sections
    // keep their values, so a large radial record lacking the first section does not get its
    // second one read either.
    if (!filer->atSubclassData(section.marker)) return eOk;
    while (!odDbAtContextSectionEnd(filer)) {
      const int code = filer->nextItem();
      // The loop stops at the section's point count, so the zeros that pad groupCodes are never
      // compared with a code. In the large radial's second section, code 13 matches p = 1 and
      // lands in slot 1 + 1 = 2.
      for (int p = 0; p < section.pointCount; ++p)
        if (code == section.groupCodes[p])
          rec->m_points[section.firstPoint + p] = filer->rdPoint3d();
    }
  }
  return eOk;
}

void OdDbDimensionContextRecord::writeContextDxfFields(OdDbDxfFiler* filer) const {
  const OdDbDimensionContextRecordImpl* rec = dimRecordImpl();
  filer->wrSubclassMarker(kDimRecordMarker);
  const OdString blockName = dimRecordBlockName(rec->m_blockId);
  // Group 2 is left out when there is no usable block; on reading, the block id then simply stays
  // unset.
  if (!blockName.isEmpty()) filer->wrString(2, blockName);
  filer->wrBool(293, rec->m_flag293);
  filer->wrPoint2d(10, rec->m_textPosition);
  filer->wrBool(294, rec->m_defaultTextPosition);
  filer->wrDouble(140, rec->m_textRotation);
  filer->wrBool(298, rec->m_dimtofl);
  filer->wrBool(291, rec->m_dimsoxd);
  filer->wrInt16(70, rec->m_dimatfit);
  filer->wrBool(292, rec->m_dimtix);
  filer->wrInt16(71, rec->m_dimtmove);
  filer->wrInt16(280, rec->m_overrideFlags);
  // Has to precede group 296, because the reader resolves the second flip with the flag as it
  // stands at that moment.
  filer->wrBool(295, rec->m_flag295);
  filer->wrBool(296, rec->m_flipArrow2 != rec->m_flag295);
  filer->wrBool(297, rec->m_flipArrow1);
  const KindSection* sections = nullptr;
  const int count = kindSections(sections);
  for (int s = 0; s < count; ++s) {
    filer->wrSubclassMarker(sections[s].marker);
    for (int p = 0; p < sections[s].pointCount; ++p)
      filer->wrPoint3d(sections[s].groupCodes[p], rec->m_points[sections[s].firstPoint + p]);
  }
}

// Variadic because a section's braces contain commas and a kind may have several sections. The
// array is static, so the pointer handed out stays valid after the call, and the count follows
// from the array.
#define ODDB_DIM_CONTEXT_SECTIONS(ClassName, ...)                   \
  int ClassName::kindSections(const KindSection*& sections) const { \
    static const KindSection kSections[] = {__VA_ARGS__};           \
    sections = kSections;                                           \
    return int(sizeof(kSections) / sizeof(kSections[0]));           \
  }

// Each entry gives the marker, the first slot in m_points, the DXF codes padded to three, and the
// number of points. Diametric's 0, {11, 12, 0}, 2 puts code 11 in slot 0 and code 12 in slot 1.
// First slot plus count must not exceed 3, the size of m_points.
ODDB_DIM_CONTEXT_SECTIONS(OdDbAlignedDimensionContextRecord,
                          {u"AcDbAlignedDimensionObjectContextData", 0, {11, 0, 0}, 1})
ODDB_DIM_CONTEXT_SECTIONS(OdDbAngularDimensionContextRecord,
                          {u"AcDbAngularDimensionObjectContextData", 0, {11, 0, 0}, 1})
ODDB_DIM_CONTEXT_SECTIONS(OdDbDiametricDimensionContextRecord,
                          {u"AcDbDiametricDimensionObjectContextData", 0, {11, 12, 0}, 2})
ODDB_DIM_CONTEXT_SECTIONS(OdDbOrdinateDimensionContextRecord,
                          {u"AcDbOrdinateDimensionObjectContextData", 0, {11, 12, 0}, 2})
ODDB_DIM_CONTEXT_SECTIONS(OdDbRadialDimensionContextRecord,
                          {u"AcDbRadialDimensionObjectContextData", 0, {11, 0, 0}, 1})
ODDB_DIM_CONTEXT_SECTIONS(OdDbRadialDimensionLargeContextRecord,
                          {u"AcDbRadialDimensionObjectContextData", 0, {11, 0, 0}, 1},
                          {u"AcDbRadialDimensionLargeObjectContextData", 1, {12, 13, 0}, 2})
#undef ODDB_DIM_CONTEXT_SECTIONS

void odDbDimensionContextRecordsInitClasses() {
  // The base record is initialised ahead of the kinds, which name it as their parent class; the
  // uninit function below goes the opposite way.
  for (const OdDbExtraClassRow& row : kDimensionRecordClasses) odDbRegisterExtraClass(row);
  OdDbDimensionContextRecord::rxInitClass();
  OdDbAlignedDimensionContextRecord::rxInitClass();
  OdDbAngularDimensionContextRecord::rxInitClass();
  OdDbDiametricDimensionContextRecord::rxInitClass();
  OdDbOrdinateDimensionContextRecord::rxInitClass();
  OdDbRadialDimensionContextRecord::rxInitClass();
  OdDbRadialDimensionLargeContextRecord::rxInitClass();
}

void odDbDimensionContextRecordsUninitClasses() {
  OdDbRadialDimensionLargeContextRecord::rxUninitClass();
  OdDbRadialDimensionContextRecord::rxUninitClass();
  OdDbOrdinateDimensionContextRecord::rxUninitClass();
  OdDbDiametricDimensionContextRecord::rxUninitClass();
  OdDbAngularDimensionContextRecord::rxUninitClass();
  OdDbAlignedDimensionContextRecord::rxUninitClass();
  OdDbDimensionContextRecord::rxUninitClass();
  // Walked in reverse, so a child's row is removed before the row of the parent it names.
  for (auto row = std::rbegin(kDimensionRecordClasses); row != std::rend(kDimensionRecordClasses);
       ++row)
    odDbUnregisterExtraClass(row->name);
}

// Puts one scale's data onto the dimension's own fields, changing them in place. Text rotation,
// override flags and the five variables are not applied here.
OdResult OdDbDimensionImpl::applyContextForDecomposition(OdDbObject* /*entity*/,
                                                         OdDbObjectContextData* context,
                                                         OdDbObjectContextData* /*reference*/) {
  const auto* record = dynamic_cast<const OdDbDimensionObjectContextData*>(context);
  // The cast gives null both for no context and for one of another type. Testing the context first
  // keeps the two apart: none leaves the dimension unchanged and succeeds, a wrong type throws.
  if (!context) return eOk;
  if (!record) throw OdError_NotThatKindOfClass();
  // A record without a block of its own leaves the dimension's block in use, as drawing does.
  if (!record->m_blockId.isNull()) m_blockId = record->m_blockId;
  // Just x and y are replaced: z stays the dimension's own, and blockTransform uses it as the
  // height of the block above its plane.
  m_textPosition.x = record->m_textPosition.x;
  m_textPosition.y = record->m_textPosition.y;
  m_flipArrow1 = record->m_flipArrow1;
  m_flipArrow2 = record->m_flipArrow2;
  // A count of 0 means the slots hold no points of this kind; applying them would move the
  // dimension's points to the origin.
  if (record->m_pointCount > 0) setContextPoints(record->m_points);
  return eOk;
}
