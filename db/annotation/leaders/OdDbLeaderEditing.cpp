// Editing a leader: its vertices, the shift of its note, binding and unbinding the note (which
// then tells the leader of its changes through its persistent reactors) and the leader's own
// overrides of the dimension variables it uses.
#include <cmath>
#include "db/annotation/dimensions/OdDbArrowBlocks.h"
#include "db/annotation/dimensions/OdDbDimStyleOverrides.h"
#include "db/annotation/dimensions/OdDbDimStyleTableRecord.h"
#include "db/annotation/dimensions/OdDbFcf.h"
#include "db/annotation/leaders/OdDbLeader.h"
#include "db/annotation/leaders/OdDbLeaderContextRecords.h"
#include "db/annotation/mtext/OdDbMText.h"
#include "db/core/xdata/OdResBuf.h"
#include "db/entities/blockrefs/OdDbBlockReference.h"
#include "platform/ge/OdGePlane.h"
#include "platform/kernel/OdError.h"

namespace {

// The path an edit works on.
OdDbLeaderGeometry& editedPath(const OdDbLeader* leader) {
  return OdDbLeaderImpl::getImpl(leader)->pathAtCurrentScale(leader);
}

// Drops the point along the plane's normal. With a plane through the origin and normal Z, (1, 2,
// 5) becomes (1, 2, 0).
OdGePoint3d intoLeaderPlane(const OdDbLeaderImpl* impl, const OdGePoint3d& point) {
  return point.orthoProject(OdGePlane(impl->m_planePoint, impl->m_normal));
}

// The kind of note an object makes; 3 when it makes none.
OdUInt8 annotationKindOf(const OdDbObject* object) {
  if (OdDbMText::cast(object)) return OdDbLeaderImpl::kMText;
  if (OdDbFcf::cast(object)) return OdDbLeaderImpl::kFcf;
  if (OdDbBlockReference::cast(object)) return OdDbLeaderImpl::kBlockRef;
  return OdDbLeaderImpl::kNoAnnotation;
}

// The note's kind and id on the leader; a block reference fixes the last vertex's offset from it.
void takeAnnotation(const OdDbLeader* leader, const OdDbObject* annotation, OdUInt8 kind) {
  OdDbLeaderImpl* impl = OdDbLeaderImpl::getImpl(leader);
  impl->m_annotationKind = kind;
  impl->m_annotationId = annotation->selfId();
  // Text and tolerance frames need no stored offset, since followAnnotation() works out their end
  // point from the size of the note.
  if (kind != OdDbLeaderImpl::kBlockRef) return;
  OdDbLeaderGeometry& path = editedPath(leader);
  // The kind and id are already stored when this throws, which is why erased() clears both in its
  // catch block.
  if (path.vertices.empty()) throw OdError_InvalidIndex();
  // With the last vertex at (10, 5, 0) and the block at (8, 5, 0) the shift is (2, 0, 0).
  // Following the block adds it back to the new position.
  path.blockShift = path.vertices.back() - OdDbBlockReference::cast(annotation)->position();
}

// A value checked as a dimension style checks it; ids are stored as they are.
template <class Value>
void checkLeaderDimVar(void (OdDbDimStyleTableRecord::*store)(const Value&), const Value& value) {
  // The value goes through the style record's own store method on a scratch object that is then
  // dropped. An exception from that method reaches the caller before the leader is touched.
  OdDbDimStyleTableRecordPtr check = OdDbDimStyleTableRecord::createObject();
  (check.get()->*store)(value);
}
// On an equal match a plain function is preferred to a template, so id values arrive here and skip
// the scratch record.
void checkLeaderDimVar(void (OdDbDimStyleTableRecord::*)(const OdDbObjectId&),
                       const OdDbObjectId&) {}

// Writes just the one variable named by code. A code that yields no value throws before any
// override is stored.
void storeLeaderOverride(OdDbLeader* leader, int code, const OdDimensionInfo& vars) {
  OdResBufPtr value = odDimVarResBuf(vars, code);
  if (value.isNull()) throw OdError(eInvalidInput);
  odPutDstyleOverride(leader, code, *value);
}

}  // namespace

// Chooses which geometry the edits and getters work on. An annotative leader uses the record of
// its current scale if that record is not the default one and has vertices; otherwise the leader's
// own m_geometry is used. The result is a reference, so writing through it changes the chosen
// record itself.
OdDbLeaderGeometry& OdDbLeaderImpl::pathAtCurrentScale(const OdDbObject* leader) {
  odDbTakeFiledScaleRecords(leader, m_scaleRecordsTaken);
  if (isAnnotative(leader)) {
    OdDbObjectContextData* record = currentScaleContextData();
    if (record && !record->fetchIsDefault()) {
      auto* leaderRecord = dynamic_cast<OdDbLeaderObjectContextData*>(record);
      if (!leaderRecord) throw OdError_NotThatKindOfClass();
      // A record without vertices has no path to offer, so the leader's own geometry is used in
      // its place.
      if (!leaderRecord->geometry.vertices.empty()) return leaderRecord->geometry;
    }
  }
  return m_geometry;
}

// Works on the path of the current scale, and an empty path is left as it is.
void OdDbLeader::dropLastVertex() {
  assertWriteEnabled();
  OdDbLeaderGeometry& path = editedPath(this);
  if (!path.vertices.empty()) path.vertices.pop_back();
}

// Returns false and leaves the path unchanged if the new point would coincide with a neighbouring
// vertex, which would make a segment of no length. A bad index throws instead.
bool OdDbLeader::replaceVertex(int index, const OdGePoint3d& point) {
  assertWriteEnabled();
  OdDbLeaderGeometry& path = editedPath(this);
  if (index < 0 || std::size_t(index) >= path.vertices.size()) throw OdError_InvalidIndex();
  const OdGePoint3d projected = intoLeaderPlane(OdDbLeaderImpl::getImpl(this), point);
  const std::size_t at = std::size_t(index);
  // The projected point is compared, not the given one. On the plane z = 0 with a next vertex at
  // (9, 0, 0), the point (9, 0, 4) is refused because it projects onto that vertex.
  if (at > 0 && projected.isEqualTo(path.vertices[at - 1])) return false;
  if (at + 1 < path.vertices.size() && projected.isEqualTo(path.vertices[at + 1])) return false;
  path.vertices[at] = projected;
  return true;
}

// The shift belongs to the path, so an annotative leader can give a different value at another
// scale.
OdGeVector3d OdDbLeader::annotationShift() const {
  assertReadEnabled();
  return editedPath(this).annotationShift;
}

void OdDbLeader::setAnnotationShift(const OdGeVector3d& shift) {
  assertWriteEnabled();
  editedPath(this).annotationShift = shift;
}

OdGeVector3d OdDbLeader::annotationAxis() const {
  assertReadEnabled();
  return editedPath(this).annotationAxis;
}

int OdDbLeader::annotationKind() const {
  assertReadEnabled();
  return OdDbLeaderImpl::getImpl(this)->m_annotationKind;
}

// Lets go of the old note first, so a null id simply unbinds. If the new object cannot be opened
// or is not a usable note, this throws with the old note already released.
void OdDbLeader::bindAnnotation(const OdDbObjectId& annotationId) {
  assertWriteEnabled();
  unbindAnnotation();
  if (annotationId.isNull()) return;
  OdDbObjectPtr annotation;
  try {
    // Opened for write because the leader's id is added to the note's reactors below.
    annotation = annotationId.openObject(OdDb::kForWrite);
  } catch (const OdError&) {
  }
  if (annotation.isNull()) throw OdError(eInvalidInput);
  const OdUInt8 kind = annotationKindOf(annotation.get());
  if (kind == OdDbLeaderImpl::kNoAnnotation) throw OdError(eInvalidInput);
  takeAnnotation(this, annotation.get(), kind);
  // Attached last, so an object that was rejected never gets a reactor. This link is what brings
  // the note's erasing and its return to erased().
  annotation->attachPersistentReactorId(selfId());
}

// Binds first and then sets the details. The axis and the hookline side go to the path of the
// current scale, while the box size is held once for the whole leader.
void OdDbLeader::bindAnnotationWithBox(const OdDbObjectId& annotationId, const OdGeVector3d& axis,
                                       double width, double height, bool hookAlongAxis) {
  bindAnnotation(annotationId);
  OdDbLeaderImpl* impl = OdDbLeaderImpl::getImpl(this);
  OdDbLeaderGeometry& path = editedPath(this);
  path.annotationAxis = axis;
  path.hookAlongAxis = hookAlongAxis;
  impl->m_boxWidth = width;
  impl->m_boxHeight = height;
}

void OdDbLeader::unbindAnnotation() {
  assertWriteEnabled();
  OdDbLeaderImpl* impl = OdDbLeaderImpl::getImpl(this);
  // Without an id there is no note to detach from, but the kind is still reset so that the two
  // fields agree, as auditObject() demands.
  if (impl->m_annotationId.isNull()) {
    impl->m_annotationKind = OdDbLeaderImpl::kNoAnnotation;
    return;
  }
  OdDbObjectPtr annotation;
  try {
    annotation = impl->m_annotationId.openObject(OdDb::kForWrite, true);
  } catch (const OdError&) {
  }
  // A note that could not be opened is skipped, and the leader's own fields are cleared all the
  // same.
  if (!annotation.isNull()) annotation->detachPersistentReactorId(selfId());
  impl->m_annotationKind = OdDbLeaderImpl::kNoAnnotation;
  impl->m_annotationId = OdDbObjectId();
}

// Handles both directions: erasing the bound note unbinds it, and bringing a note back binds it
// again if the leader has none. Nothing is done while the database loads or the object is undoing.
void OdDbLeader::erased(const OdDbObject* object, bool erasing) {
  OdDbCurve::erased(object, erasing);
  const OdDbDatabase* db = hostDatabase();
  if (!object || (db && db->isBeingLoaded()) || object->isUndoing()) return;
  OdDbLeaderImpl* impl = OdDbLeaderImpl::getImpl(this);
  if (erasing) {
    if (impl->m_annotationId != object->selfId()) return;
    assertWriteEnabled();
    impl->m_annotationKind = OdDbLeaderImpl::kNoAnnotation;
    // The reactor stays on the note, unlike in unbindAnnotation(), so its return can still be
    // reported here and the binding restored.
    impl->m_annotationId = OdDbObjectId();
    return;
  }
  // A leader that has been given another note in the meantime keeps it.
  if (!impl->m_annotationId.isNull()) return;
  const OdUInt8 kind = annotationKindOf(object);
  if (kind == OdDbLeaderImpl::kNoAnnotation) return;
  assertWriteEnabled();
  try {
    // For a block reference this also measures blockShift afresh from the present last vertex.
    takeAnnotation(this, object, kind);
  } catch (const OdError&) {
    impl->m_annotationKind = OdDbLeaderImpl::kNoAnnotation;
    impl->m_annotationId = OdDbObjectId();
  }
}

// Makes a getter and a setter for each variable in the list. The getter reads the value in effect,
// overrides included. The setter checks the value before asking for write access, puts it into a
// full copy of the variables and stores only the one code, so the other variables gain no
// override.
#define ODDB_LEADER_DIMVAR_DEFINE(Suffix, member, kind, code)          \
  OdDimVarType::kind OdDbLeader::member() const {                      \
    assertReadEnabled();                                               \
    return effectiveDimensionVariables().member;                       \
  }                                                                    \
  void OdDbLeader::set##Suffix(const OdDimVarType::kind& value) {      \
    checkLeaderDimVar(&OdDbDimStyleTableRecord::store##Suffix, value); \
    assertWriteEnabled();                                              \
    OdDimensionInfo vars = effectiveDimensionVariables();              \
    vars.member = value;                                               \
    storeLeaderOverride(this, code, vars);                             \
  }
ODDB_LEADER_DIMVARS(ODDB_LEADER_DIMVAR_DEFINE)
#undef ODDB_LEADER_DIMVAR_DEFINE

void OdDbLeader::setDimldrblkByName(const OdString& arrowName) {
  // The name is turned into a block id in the host database and then takes the same route as an id
  // given directly.
  assertWriteEnabled();
  setDimldrblk(odArrowBlockIdFromName(arrowName, hostDatabase()));
}
