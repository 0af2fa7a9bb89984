/*
 * Carries the per-scale data of annotative leaders and tolerance frames between drawing files and
 * memory. The DWG and DXF readers fill a record's impl object and the writers put the same values
 * out again, so each reader and its writer must change together. makeMemoryRecord then copies the
 * impl into a plain context data object, and it is that object, not the filed record, that the
 * leader's drawing code looks for. The last two functions register the record classes and take
 * them down again in the opposite order.
 */
#include "db/annotation/leaders/OdDbLeaderContextRecords.h"
#include <algorithm>
#include <iterator>
#include "db/annotation/dimensions/OdDbDimensionContextData.h"
#include "db/annotation/leaders/OdDbMLeaderContextRecord.h"
#include "db/annotation/mtext/OdDbMTextContextRecord.h"
#include "db/core/object/OdDbClassMacros.h"
#include "db/core/object/OdDbDrawingClasses.h"
#include "db/entities/OdDbDwgCount.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/kernel/OdRxObjectImpl.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbLeaderContextRecord, OdDbAnnotScaleObjectContextData,
                          OdDbLeaderContextRecordImpl, u"AcDbLeaderObjectContextData")
ODDB_DEFINE_DRAWING_CLASS(OdDbFcfContextRecord, OdDbAnnotScaleObjectContextData,
                          OdDbFcfContextRecordImpl, u"AcDbFcfObjectContextData")

namespace {
// A leader of more vertices than this in one record is damage; the rest are not kept.
constexpr std::size_t kLeaderRecordMaxVertices = 32767;

// One row for each record class that this file initialises by name; the dimension and multileader
// records go through their own functions. The rows are registered from first to last and
// unregistered from last to first.
const OdDbExtraClassRow kAnnotationRecordClasses[] = {
    {u"AcDbMTextObjectContextData", u"AcDbAnnotScaleObjectContextData",
     u"ACDB_MTEXTOBJECTCONTEXTDATA_CLASS", u"ObjectDBX Classes", 27, 0, 1153, 384},
    {u"AcDbLeaderObjectContextData", u"AcDbAnnotScaleObjectContextData",
     u"ACDB_LEADEROBJECTCONTEXTDATA_CLASS", u"ObjectDBX Classes", 27, 0, 1153, 384},
    {u"AcDbFcfObjectContextData", u"AcDbAnnotScaleObjectContextData",
     u"ACDB_FCFOBJECTCONTEXTDATA_CLASS", u"ObjectDBX Classes", 27, 0, 1153, 384},
};
}  // namespace

// Hands out a copy, so changing the result does not change the record; setVertices puts a changed
// path back.
std::vector<OdGePoint3d> OdDbLeaderContextRecord::vertices() const {
  assertReadEnabled();
  return leaderRecordImpl()->m_vertices;
}
// Takes a path of any length as it is; the cut to kLeaderRecordMaxVertices happens only when the
// record is read from DXF or written.
void OdDbLeaderContextRecord::setVertices(const std::vector<OdGePoint3d>& vertices) {
  assertWriteEnabled();
  leaderRecordImpl()->m_vertices = vertices;
}
bool OdDbLeaderContextRecord::hookLineFlag() const {
  assertReadEnabled();
  return leaderRecordImpl()->m_hookLineFlag;
}

// Copies value by value into the geometry that drawing uses, under other names: the annotation
// offset becomes annotationShift, the block offset blockShift, the horizontal direction
// annotationAxis and the hook line flag hookAlongAxis. The two objects share nothing, so later
// changes to one do not reach the other.
OdDbObjectContextDataPtr OdDbLeaderContextRecord::makeMemoryRecord() const {
  OdDbLeaderObjectContextDataPtr record =
      OdRxObjectImpl<OdDbLeaderObjectContextData>::createObject();
  const OdDbLeaderContextRecordImpl* rec = leaderRecordImpl();
  record->geometry.vertices = rec->m_vertices;
  record->geometry.annotationShift = rec->m_annotationOffset;
  record->geometry.blockShift = rec->m_blockOffset;
  record->geometry.annotationAxis = rec->m_horizontalDirection;
  record->geometry.hookAlongAxis = rec->m_hookLineFlag;
  return OdDbObjectContextDataPtr(record.get());
}

// DWG fields carry no tags, so only their order tells them apart. It must match
// writeContextDwgFields exactly, with the block offset before the annotation offset; one value too
// many or too few would shift everything read after it.
OdResult OdDbLeaderContextRecord::readContextDwgFields(OdDbDwgFiler* filer) {
  OdDbLeaderContextRecordImpl* rec = leaderRecordImpl();
  // A point takes at least three bits.
  const unsigned count = odDbCheckedDwgCount(filer, filer->rdInt16(), 3);
  // Replaces the vertices of an earlier read, if there were some, instead of adding to them.
  rec->m_vertices.assign(count, OdGePoint3d());
  for (OdGePoint3d& vertex : rec->m_vertices) vertex = filer->rdPoint3d();
  rec->m_horizontalDirection = filer->rdVector3d();
  rec->m_hookLineFlag = filer->rdBool();
  rec->m_blockOffset = filer->rdVector3d();
  rec->m_annotationOffset = filer->rdVector3d();
  return eOk;
}

void OdDbLeaderContextRecord::writeContextDwgFields(OdDbDwgFiler* filer) const {
  const OdDbLeaderContextRecordImpl* rec = leaderRecordImpl();
  // The count is filed as a signed 16-bit number, whose largest value is 32767. Without the cap,
  // 40000 vertices would be announced as -25536. The loop below uses the same capped count, so the
  // number of points agrees with it.
  const std::size_t count = std::min(rec->m_vertices.size(), kLeaderRecordMaxVertices);
  filer->wrInt16(OdInt16(count));
  for (std::size_t i = 0; i < count; ++i) filer->wrPoint3d(rec->m_vertices[i]);
  filer->wrVector3d(rec->m_horizontalDirection);
  filer->wrBool(rec->m_hookLineFlag);
  filer->wrVector3d(rec->m_blockOffset);
  filer->wrVector3d(rec->m_annotationOffset);
}

// Groups may come in different orders, and a group that does not come leaves its field as it was.
// The section end is tested before each item is taken, and unknown groups, the count in group 70
// among them, are passed over.
OdResult OdDbLeaderContextRecord::readContextDxfFields(OdDbDxfFiler* filer) {
  OdDbLeaderContextRecordImpl* rec = leaderRecordImpl();
  // Group 10 appends, so a second read into the same record would otherwise lengthen the old path.
  rec->m_vertices.clear();
  while (!odDbAtContextSectionEnd(filer)) {
    switch (filer->nextItem()) {
      case 10:
        // Group 70's count is a hint only: each group 10 makes a vertex.
        if (rec->m_vertices.size() < kLeaderRecordMaxVertices)
          rec->m_vertices.push_back(filer->rdPoint3d());
        break;
      case 11:
        rec->m_horizontalDirection = filer->rdVector3d();
        break;
      case 12:
        rec->m_blockOffset = filer->rdVector3d();
        break;
      case 13:
        rec->m_annotationOffset = filer->rdVector3d();
        break;
      case 290:
        rec->m_hookLineFlag = filer->rdBool();
        break;
      default:
        break;
    }
  }
  return eOk;
}

void OdDbLeaderContextRecord::writeContextDxfFields(OdDbDxfFiler* filer) const {
  const OdDbLeaderContextRecordImpl* rec = leaderRecordImpl();
  const std::size_t count = std::min(rec->m_vertices.size(), kLeaderRecordMaxVertices);
  filer->wrInt16(70, OdInt16(count));
  for (std::size_t i = 0; i < count; ++i) filer->wrPoint3d(10, rec->m_vertices[i]);
  filer->wrVector3d(11, rec->m_horizontalDirection);
  filer->wrBool(290, rec->m_hookLineFlag);
  filer->wrVector3d(12, rec->m_blockOffset);
  filer->wrVector3d(13, rec->m_annotationOffset);
}

OdGePoint3d OdDbFcfContextRecord::location() const {
  assertReadEnabled();
  return fcfRecordImpl()->m_location;
}
OdGeVector3d OdDbFcfContextRecord::direction() const {
  assertReadEnabled();
  return fcfRecordImpl()->m_direction;
}
void OdDbFcfContextRecord::setLocation(const OdGePoint3d& location) {
  assertWriteEnabled();
  fcfRecordImpl()->m_location = location;
}
void OdDbFcfContextRecord::setDirection(const OdGeVector3d& direction) {
  assertWriteEnabled();
  fcfRecordImpl()->m_direction = direction;
}

void OdDbFcfContextRecord::transformBy(const OdGeMatrix3d& xform) {
  assertWriteEnabled();
  OdDbFcfContextRecordImpl* rec = fcfRecordImpl();
  rec->m_location.transformBy(xform);
  if (xform.det() < 0.0)
    rec->m_direction = -rec->m_direction;
  else
    rec->m_direction.transformBy(xform);
}

OdDbObjectContextDataPtr OdDbFcfContextRecord::makeMemoryRecord() const {
  OdDbFcfObjectContextDataPtr record = OdRxObjectImpl<OdDbFcfObjectContextData>::createObject();
  record->location = fcfRecordImpl()->m_location;
  record->direction = fcfRecordImpl()->m_direction;
  return OdDbObjectContextDataPtr(record.get());
}

OdResult OdDbFcfContextRecord::readContextDwgFields(OdDbDwgFiler* filer) {
  OdDbFcfContextRecordImpl* rec = fcfRecordImpl();
  rec->m_location = filer->rdPoint3d();
  rec->m_direction = filer->rdVector3d();
  return eOk;
}

void OdDbFcfContextRecord::writeContextDwgFields(OdDbDwgFiler* filer) const {
  filer->wrPoint3d(fcfRecordImpl()->m_location);
  filer->wrVector3d(fcfRecordImpl()->m_direction);
}

// Unlike the leader's group 10, which adds a vertex each time, a repeated group 10 here overwrites
// the location, so the last one stands.
OdResult OdDbFcfContextRecord::readContextDxfFields(OdDbDxfFiler* filer) {
  OdDbFcfContextRecordImpl* rec = fcfRecordImpl();
  while (!odDbAtContextSectionEnd(filer)) {
    switch (filer->nextItem()) {
      case 10:
        rec->m_location = filer->rdPoint3d();
        break;
      case 11:
        rec->m_direction = filer->rdVector3d();
        break;
      default:
        break;
    }
  }
  return eOk;
}

void OdDbFcfContextRecord::writeContextDxfFields(OdDbDxfFiler* filer) const {
  filer->wrPoint3d(10, fcfRecordImpl()->m_location);
  filer->wrVector3d(11, fcfRecordImpl()->m_direction);
}

void odDbAnnotationContextRecordsInitClasses() {
  for (const OdDbExtraClassRow& row : kAnnotationRecordClasses) odDbRegisterExtraClass(row);
  OdDbMTextContextRecord::rxInitClass();
  OdDbLeaderContextRecord::rxInitClass();
  OdDbFcfContextRecord::rxInitClass();
  odDbDimensionContextRecordsInitClasses();
  odDbMLeaderContextRecordInitClass();
}

// Undoes the registration step by step in reverse: the classes set up last go first, and the table
// rows go at the end. A class added to the function above belongs at the mirrored place here.
void odDbAnnotationContextRecordsUninitClasses() {
  odDbMLeaderContextRecordUninitClass();
  odDbDimensionContextRecordsUninitClasses();
  OdDbFcfContextRecord::rxUninitClass();
  OdDbLeaderContextRecord::rxUninitClass();
  OdDbMTextContextRecord::rxUninitClass();
  for (auto row = std::rbegin(kAnnotationRecordClasses); row != std::rend(kAnnotationRecordClasses);
       ++row)
    odDbUnregisterExtraClass(row->name);
}
