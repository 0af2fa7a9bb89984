// The complex entity of a drawing view: its six groups of records in DWG files and the drawing
// of its second groups.
#include <algorithm>
#include <cstdint>
#include "db/entities/sections/OdIdViewObjects.h"
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiGeometry.h"
#include "platform/filers/OdDbDwgFiler.h"

namespace {

// A group of records read from a file: its count is a hint, so records are added one by one;
// a count beyond the data ends in the filer's end-of-data error, or where no byte is left.
template <class Record, class ReadOne>
OdInt32 readComplexEntityGroup(OdDbDwgFiler* filer, std::vector<Record>& records, ReadOne readOne) {
  // The count returned is the number of records this call added, which lets the caller use it as
  // the index where a first group ends. With a stored count of 5 and the last byte taken by the
  // third record, three records are kept and 3 is returned.
  const OdInt32 count = filer->rdInt32();
  for (OdInt32 i = 0; i < count; ++i) {
    records.push_back(readOne());
    if (filer->bytesLeft() == 0) return i + 1;
  }
  // A negative count skips the loop and comes back as 0, so a read never leaves a negative
  // first-group count.
  return count < 0 ? 0 : count;
}

}  // namespace

OdResult OdIdComplexEntity::readDwgFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult result = OdDbEntity::readDwgFields(filer);
  if (result != eOk) return result;
  // The groups below append, so records left from an earlier read would shift the boundary between
  // first and second group.
  lineRecords.clear();
  arcRecords.clear();
  circleRecords.clear();
  const auto line = [filer] {
    LineRecord r;
    r.start = filer->rdPoint3d();
    r.end = filer->rdPoint3d();
    r.id = filer->rdSoftPointerId();
    return r;
  };
  const auto circle = [filer] {
    CircleRecord r;
    r.center = filer->rdPoint3d();
    r.normal = filer->rdVector3d();
    r.radius = filer->rdDouble();
    return r;
  };
  const auto arc = [filer] {
    ArcRecord r;
    r.center = filer->rdPoint3d();
    r.normal = filer->rdVector3d();
    r.radius = filer->rdDouble();
    r.startVector = filer->rdVector3d();
    r.sweep = filer->rdDouble();
    return r;
  };
  // The file holds the first groups as lines, circles, arcs and then the second groups in the same
  // order. Both groups of a kind go into one list: 3 lines followed by 2 lines give five records
  // with firstGroupLineCount 3, and indices 3 and 4 are the second group.
  firstGroupLineCount = readComplexEntityGroup(filer, lineRecords, line);
  firstGroupCircleCount = readComplexEntityGroup(filer, circleRecords, circle);
  firstGroupArcCount = readComplexEntityGroup(filer, arcRecords, arc);
  // The counts of the second groups are dropped, because a second group runs to the end of its
  // list.
  readComplexEntityGroup(filer, lineRecords, line);
  readComplexEntityGroup(filer, circleRecords, circle);
  readComplexEntityGroup(filer, arcRecords, arc);
  return eOk;
}

void OdIdComplexEntity::writeDwgFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  OdDbEntity::writeDwgFields(filer);
  // The count comes from the range itself and not from the stored first-group count, so it matches
  // the records that follow it even when the stored count was clamped.
  const auto writeGroup = [filer](auto from, auto to, auto writeOne) {
    filer->wrInt32(OdInt32(to - from));
    for (auto record = from; record != to; ++record) writeOne(*record);
  };
  const auto line = [filer](const LineRecord& r) {
    filer->wrPoint3d(r.start);
    filer->wrPoint3d(r.end);
    filer->wrSoftPointerId(r.id);
  };
  const auto circle = [filer](const CircleRecord& r) {
    filer->wrPoint3d(r.center);
    filer->wrVector3d(r.normal);
    filer->wrDouble(r.radius);
  };
  const auto arc = [filer](const ArcRecord& r) {
    filer->wrPoint3d(r.center);
    filer->wrVector3d(r.normal);
    filer->wrDouble(r.radius);
    filer->wrVector3d(r.startVector);
    filer->wrDouble(r.sweep);
  };
  // A first-group count beyond its list counts the whole list as the first group.
  const auto split = [](const auto& records, OdInt32 first) {
    // The negative case is cut to 0 before the unsigned cast; -1 cast directly would become a huge
    // number and put the whole list into the first group.
    return records.begin() + std::ptrdiff_t(std::clamp<std::size_t>(
                                 std::size_t(std::max<OdInt32>(first, 0)), 0, records.size()));
  };
  const auto lines = split(lineRecords, firstGroupLineCount);
  const auto circles = split(circleRecords, firstGroupCircleCount);
  const auto arcs = split(arcRecords, firstGroupArcCount);
  // The order of groups, and of fields within a record, has to stay the one readDwgFields expects,
  // since nothing in the data marks where a group or field begins.
  writeGroup(lineRecords.begin(), lines, line);
  writeGroup(circleRecords.begin(), circles, circle);
  writeGroup(arcRecords.begin(), arcs, arc);
  writeGroup(lines, lineRecords.end(), line);
  writeGroup(circles, circleRecords.end(), circle);
  writeGroup(arcs, arcRecords.end(), arc);
}

bool OdIdComplexEntity::drawInWorldImpl(OdGiWorldDraw* worldDraw) const {
  assertReadEnabled();
  OdGiWorldGeometry& geometry = worldDraw->worldGeometry();
  // This is the same boundary as in writeDwgFields, as an index: a count of 7 over 5 records gives
  // 5, and the loop then draws nothing.
  const auto secondGroup = [](const auto& records, OdInt32 first) {
    return std::size_t(std::clamp<std::int64_t>(first, 0, std::int64_t(records.size())));
  };
  // Line records carry no normal, so the Z axis serves for them all; arcs and circles pass their
  // own.
  const OdGeVector3d up = OdGeVector3d::kZAxis;
  for (std::size_t i = secondGroup(lineRecords, firstGroupLineCount); i < lineRecords.size(); ++i) {
    const OdGePoint3d points[2] = {lineRecords[i].start, lineRecords[i].end};
    geometry.drawPolyline(2, points, &up);
  }
  for (std::size_t i = secondGroup(arcRecords, firstGroupArcCount); i < arcRecords.size(); ++i) {
    const ArcRecord& r = arcRecords[i];
    geometry.drawCircularArc(r.center, r.radius, r.normal, r.startVector, r.sweep,
                             kOdGiArcSimple);
  }
  for (std::size_t i = secondGroup(circleRecords, firstGroupCircleCount);
       i < circleRecords.size(); ++i) {
    geometry.drawCircle(circleRecords[i].center, circleRecords[i].radius, circleRecords[i].normal);
  }
  // True tells the caller that the world pass drew everything, so no drawing per viewport is
  // needed.
  return true;
}

// Succeeds without adding pieces, so a caller sees eOk and an unchanged array.
OdResult OdIdComplexEntity::explodeDefault(OdRxObjectPtrArray& /*pieces*/) const {
  assertReadEnabled();
  return eOk;
}
