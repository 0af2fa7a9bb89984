/*
 * Moves the record of a finished rendering to and from DWG and DXF. Both formats keep the fields
 * in the same order, the base object's part first, so a change to one reader or writer concerns
 * the other three methods as well. A time stamp travels as seven 16-bit numbers: partsOf splits it
 * for the writers, and stampOf checks and joins the numbers for the readers. A failed read returns
 * at once and leaves the fields read before it changed.
 */
#include "db/objects/render/OdDbRenderEntry.h"
#include <array>
#include "db/core/object/OdDbClassMacros.h"
#include "db/objects/OdDbDxfSequence.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbRenderEntry, OdDbObject, OdDbRenderEntryImpl, u"AcDbRenderEntry")

namespace {
constexpr const OdChar* kEntrySubclass = u"AcDbRenderEntry";

// Year, month, day, hours, minutes, seconds and milliseconds, as files keep a time stamp.
using StampParts = std::array<OdInt16, 7>;

// Files put the year first, while getDate and setDate take month, day, year; the reordering here
// and in stampOf must stay a matching pair.
StampParts partsOf(const OdTimeStamp& stamp) {
  // These starting values are what a cleared stamp is written with. They lie within the ranges
  // stampOf accepts, so such a record can be read again, its stamp then being a real date in 1990.
  short month = 1, day = 1, year = 1990;
  // A cleared stamp stands for the start of 1990.
  if (stamp.julianDay() != 0) stamp.getDate(month, day, year);
  short hour = 0, minute = 0, second = 0, msec = 0;
  // The time is taken even from a stamp whose date is cleared.
  stamp.getTime(hour, minute, second, msec);
  return {year, month, day, hour, minute, second, msec};
}

// The stamp of the seven parts; eOutOfRange for a part outside its calendar or clock range.
OdResult stampOf(const StampParts& p, OdTimeStamp& out) {
  const auto within = [](OdInt16 v, int low, int high) { return v >= low && v <= high; };
  // Everything is checked before the stamp is touched, so a refused set leaves `out` as it was.
  // The parts 2024, 2, 29, 23, 59, 59, 999 pass; a second of 60 or a year of 0 does not.
  if (p[0] <= 0 || !within(p[1], 1, 12) || !within(p[2], 1, 31) || !within(p[3], 0, 23) ||
      !within(p[4], 0, 59) || !within(p[5], 0, 59) || !within(p[6], 0, 999))
    return eOutOfRange;
  out.setDate(p[1], p[2], p[0]);
  out.setTime(p[3], p[4], p[5], p[6]);
  return eOk;
}

// Takes all seven numbers from the filer before judging them.
OdResult readStamp(OdDbDwgFiler* filer, OdTimeStamp& out) {
  StampParts parts{};
  for (OdInt16& part : parts) part = filer->rdInt16();
  return stampOf(parts, out);
}

void writeStamp(OdDbDwgFiler* filer, const OdTimeStamp& stamp) {
  for (OdInt16 part : partsOf(stamp)) filer->wrInt16(part);
}
}  // namespace

// The fields have no codes in DWG, so each read must match the write at the same place in
// writeDwgFields.
OdResult OdDbRenderEntry::readDwgFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDwgFields(filer);
  if (base != eOk) return base;
  OdDbRenderEntryImpl* s = OdDbRenderEntryImpl::getImpl(this);
  s->m_classVersion = filer->rdInt32();
  s->m_imageFileName = filer->rdString();
  s->m_presetName = filer->rdString();
  s->m_viewName = filer->rdString();
  s->m_dimensionX = filer->rdInt32();
  s->m_dimensionY = filer->rdInt32();
  // The start stamp must be valid before the end stamp is read; an error here leaves the end time
  // and the statistics unread.
  if (const OdResult start = readStamp(filer, s->m_startTime); start != eOk) return start;
  if (const OdResult end = readStamp(filer, s->m_endTime); end != eOk) return end;
  // The file holds a double, the object a float, hence the narrowing; the writer widens it again
  // without loss.
  s->m_renderTime = odDbNarrowToFloat(filer->rdDouble());
  s->m_memoryAmount = filer->rdInt32();
  s->m_materialCount = filer->rdInt32();
  s->m_lightCount = filer->rdInt32();
  s->m_triangleCount = filer->rdInt32();
  s->m_displayIndex = filer->rdInt32();
  return eOk;
}

// The version goes out as it was read, since the layout here does not depend on it.
void OdDbRenderEntry::writeDwgFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDwgFields(filer);
  const OdDbRenderEntryImpl* s = OdDbRenderEntryImpl::getImpl(this);
  filer->wrInt32(s->m_classVersion);
  filer->wrString(s->m_imageFileName);
  filer->wrString(s->m_presetName);
  filer->wrString(s->m_viewName);
  filer->wrInt32(s->m_dimensionX);
  filer->wrInt32(s->m_dimensionY);
  writeStamp(filer, s->m_startTime);
  writeStamp(filer, s->m_endTime);
  filer->wrDouble(s->m_renderTime);
  filer->wrInt32(s->m_memoryAmount);
  filer->wrInt32(s->m_materialCount);
  filer->wrInt32(s->m_lightCount);
  filer->wrInt32(s->m_triangleCount);
  filer->wrInt32(s->m_displayIndex);
}

OdResult OdDbRenderEntry::readDxfFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDxfFields(filer);
  if (base != eOk) return base;
  // A record without this subclass part keeps the values it had and counts as read.
  if (!filer->atSubclassData(kEntrySubclass)) return eOk;
  OdDbRenderEntryImpl* s = OdDbRenderEntryImpl::getImpl(this);
  OdDbDxfSequence in(filer);
  // The three strings share code 1 and the numbers code 90, so only their order tells picture
  // file, preset and view apart.
  if (!(in.int32(90, s->m_classVersion) && in.string(1, s->m_imageFileName) &&
        in.string(1, s->m_presetName) && in.string(1, s->m_viewName) &&
        in.int32(90, s->m_dimensionX) && in.int32(90, s->m_dimensionY)))
    return eBadDxfSequence;
  // Fourteen groups of code 70 follow one another, seven for the start and seven for the end. A
  // missing group gives eBadDxfSequence, a number out of range the eOutOfRange of stampOf.
  for (OdTimeStamp* stamp : {&s->m_startTime, &s->m_endTime}) {
    StampParts parts{};
    for (OdInt16& part : parts)
      if (!in.int16(70, part)) return eBadDxfSequence;
    if (const OdResult valid = stampOf(parts, *stamp); valid != eOk) return valid;
  }
  // Evaluation stops at the first group that does not fit, so later fields keep their old values.
  const bool complete = in.real(40, s->m_renderTime) && in.int32(90, s->m_memoryAmount) &&
                        in.int32(90, s->m_materialCount) && in.int32(90, s->m_lightCount) &&
                        in.int32(90, s->m_triangleCount) && in.int32(90, s->m_displayIndex);
  return complete ? eOk : eBadDxfSequence;
}

void OdDbRenderEntry::writeDxfFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDxfFields(filer);
  const OdDbRenderEntryImpl* s = OdDbRenderEntryImpl::getImpl(this);
  filer->wrSubclassMarker(kEntrySubclass);
  filer->wrInt32(90, s->m_classVersion);
  filer->wrString(1, s->m_imageFileName);
  filer->wrString(1, s->m_presetName);
  filer->wrString(1, s->m_viewName);
  filer->wrInt32(90, s->m_dimensionX);
  filer->wrInt32(90, s->m_dimensionY);
  // Start before end, each in the part order of partsOf, as the reader's loop expects.
  for (const OdTimeStamp* stamp : {&s->m_startTime, &s->m_endTime})
    for (OdInt16 part : partsOf(*stamp)) filer->wrInt16(70, part);
  filer->wrDouble(40, s->m_renderTime);
  filer->wrInt32(90, s->m_memoryAmount);
  filer->wrInt32(90, s->m_materialCount);
  filer->wrInt32(90, s->m_lightCount);
  filer->wrInt32(90, s->m_triangleCount);
  filer->wrInt32(90, s->m_displayIndex);
}
