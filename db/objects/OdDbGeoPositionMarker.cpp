/*
 * Keeps a position marker's place, radius, label margin, text, flags and optional label, and
 * reads, writes, edits and measures them. The DWG and DXF writers and the readers that mirror them
 * share one fixed field order, ending with a flag that says whether the label's own fields follow,
 * so all four must change together. The label has no life apart from the marker: moving, scaling
 * or saving the marker does the same to it. Its stored attachment is put on the text only while it
 * is written or measured. Closing a changed marker hands its properties to the label and settles
 * the normal at +Z.
 */
#include "db/objects/OdDbGeoPositionMarker.h"
#include <cmath>
#include "db/core/object/OdDbClassMacros.h"
#include "db/core/database/OdDbDatabase.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/ge/OdGe.h"
#include "platform/kernel/OdError.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbGeoPositionMarker, OdDbEntity, OdDbGeoPositionMarkerImpl,
                          u"AcDbGeoPositionMarker")

namespace {
constexpr const OdChar* kMarkerSubclass = u"AcDbGeoPositionMarker";

// The cast behind this is unchecked, so pass only a marker. A const object still gives a
// changeable record, so callers assert read or write access themselves.
OdDbGeoPositionMarkerImpl* markerImpl(const OdDbObject* marker) {
  return OdDbGeoPositionMarkerImpl::getImpl(marker);
}

OdDbMTextPtr newLabel() {
  // A missing class descriptor or a failed cast throws, so the two readers can use the result
  // without a null check.
  if (!OdDbMText::desc()) throw OdError(eNotInitializedYet);
  OdDbMTextPtr label = OdDbMText::cast(OdDbMText::desc()->create().get());
  if (label.isNull()) throw OdError_NotThatKindOfClass();
  return label;
}

// The files keep the label attached by the marker's own attachment; the label in memory keeps
// whatever it was given. Sets the stored attachment for one write or draw and gives the old one
// back after it.
class AttachmentScope {
 public:
  AttachmentScope(const OdDbGeoPositionMarkerImpl* marker) : m_label(marker->m_label.get()) {
    if (!m_label) return;
    // The record counts attachments from 0 and the text from 1: a stored 4 asks for 5.
    const OdInt32 wanted = marker->m_labelAttachment + 1;
    m_saved = m_label->attachment();
    // Dropping the pointer tells the destructor that there is nothing to give back. That covers a
    // stored value out of range, such as 9, which would ask for 10, and a label already attached
    // as wanted.
    if (wanted < 1 || wanted > 9 || wanted == m_saved) {
      m_label = nullptr;
      return;
    }
    m_label->setAttachment(wanted);
  }
  // Runs when an exception leaves the scope too, so a write that throws still gives the label its
  // own attachment back.
  ~AttachmentScope() {
    if (m_label) m_label->setAttachment(m_saved);
  }
  // A copy would give the old attachment back a second time, at a moment nobody chose.
  AttachmentScope(const AttachmentScope&) = delete;
  AttachmentScope& operator=(const AttachmentScope&) = delete;

 private:
  OdDbMText* m_label;
  int m_saved = 1;
};

// A text raises rather than answers when it cannot move (outside a database, say).
OdResult transformLabel(OdDbMText* label, const OdGeMatrix3d& xform) {
  try {
    return label->transformBy(xform);
  } catch (const OdError& error) {
    // The code lets setPosition() and transformByDefault() report the failure as their own result.
    return error.code();
  }
}

bool finiteCorner(const OdGePoint3d& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// Reads the next group when it is `code`; anything else leaves it and answers false.
bool expectGroup(OdDbDxfFiler* filer, int code) {
  // Peeking first leaves an unexpected group unread. After true the filer stands on the group, and
  // the caller must read its value.
  if (filer->atEOF() || filer->peekGroupCode() != code) return false;
  filer->nextItem();
  return true;
}
}  // namespace

// ---- the record ----

OdGeVector3d OdDbGeoPositionMarkerImpl::normal() const {
  // A new record starts with the flag set and closeHook() clears it, so the label's normal counts
  // until a changed marker is closed outside a load.
  if (!m_label.isNull() && (m_flags & kNormalFromLabel)) return m_label->normal();
  return OdGeVector3d::kZAxis;
}

OdGeMatrix3d OdDbGeoPositionMarkerImpl::planeMatrix() const {
  const OdGeVector3d n = normal();
  const OdGeVector3d z = OdGeVector3d::kZAxis;
  // Compares component by component within the tolerance, so a normal that is off by rounding
  // still counts as +Z or -Z.
  const auto same = [](const OdGeVector3d& a, const OdGeVector3d& b) {
    return std::fabs(a.x - b.x) <= OdGeDefaultTol && std::fabs(a.y - b.y) <= OdGeDefaultTol &&
           std::fabs(a.z - b.z) <= OdGeDefaultTol;
  };
  if (same(n, z)) return OdGeMatrix3d();
  // The axis is perpendicular to both directions: for a normal of +X it is +Y, and a quarter turn
  // about +Y takes +Z to +X. For -Z the cross product is zero and has no direction, so +X serves
  // for the half turn.
  const OdGeVector3d axis = same(n, -z) ? OdGeVector3d::kXAxis : z.crossProduct(n).normal();
  return OdGeMatrix3d::rotation(n.angleTo(z), axis, m_position);
}

// ---- accessors ----

OdGePoint3d OdDbGeoPositionMarker::position() const {
  assertReadEnabled();
  return markerImpl(this)->m_position;
}

OdResult OdDbGeoPositionMarker::setPosition(const OdGePoint3d& position) {
  assertWriteEnabled();
  OdDbGeoPositionMarkerImpl* s = markerImpl(this);
  // The label goes first: if it cannot move, the marker keeps its old position and the error is
  // returned. Going from (1, 2, 0) to (4, 6, 0) shifts the label by (3, 4, 0).
  if (!s->m_label.isNull()) {
    const OdResult moved =
        transformLabel(s->m_label.get(), OdGeMatrix3d::translation(position - s->m_position));
    if (moved != eOk) return moved;
  }
  s->m_position = position;
  return eOk;
}

double OdDbGeoPositionMarker::radius() const {
  assertReadEnabled();
  return markerImpl(this)->m_radius;
}

OdResult OdDbGeoPositionMarker::setRadius(double radius) {
  // Refused by return code before write access is asked for, leaving the radius as it was. Zero is
  // accepted, but a marker of that size is not drawn.
  if (!std::isfinite(radius) || radius < 0.0) return eInvalidInput;
  assertWriteEnabled();
  markerImpl(this)->m_radius = radius;
  return eOk;
}

// The distance kept between the label's text and its frame; drawing and extents pass it to
// boxCorners() for both directions.
double OdDbGeoPositionMarker::landingGap() const {
  assertReadEnabled();
  return markerImpl(this)->m_labelMargin;
}

OdResult OdDbGeoPositionMarker::setLandingGap(double gap) {
  if (!std::isfinite(gap)) return eInvalidInput;
  assertWriteEnabled();
  markerImpl(this)->m_labelMargin = gap;
  return eOk;
}

OdString OdDbGeoPositionMarker::text() const {
  assertReadEnabled();
  return markerImpl(this)->m_storedText;
}

// This text is a field of its own: setting it leaves the label's contents alone, and setMText()
// does not change it.
OdResult OdDbGeoPositionMarker::setText(const OdString& text) {
  assertWriteEnabled();
  markerImpl(this)->m_storedText = text;
  return eOk;
}

bool OdDbGeoPositionMarker::enableFrameText() const {
  assertReadEnabled();
  return (markerImpl(this)->m_flags & OdDbGeoPositionMarkerImpl::kLabelFrame) != 0;
}

OdResult OdDbGeoPositionMarker::setEnableFrameText(bool on) {
  assertWriteEnabled();
  // Only the frame bit changes; kNormalFromLabel shares the byte and must survive.
  OdUInt8& flags = markerImpl(this)->m_flags;
  flags = OdUInt8(on ? flags | OdDbGeoPositionMarkerImpl::kLabelFrame
                     : flags & ~OdDbGeoPositionMarkerImpl::kLabelFrame);
  return eOk;
}

OdGeVector3d OdDbGeoPositionMarker::normal() const {
  assertReadEnabled();
  return markerImpl(this)->normal();
}

OdDbMTextPtr OdDbGeoPositionMarker::mtext() const {
  assertReadEnabled();
  const OdDbGeoPositionMarkerImpl* s = markerImpl(this);
  if (s->m_label.isNull()) return OdDbMTextPtr();
  // The caller gets a clone, so edits to it reach the marker only when handed back through
  // setMText().
  OdDbMTextPtr copy = OdDbMText::cast(s->m_label->clone().get());
  if (!copy.isNull()) copy->setVisibility(0);
  return copy;
}

OdResult OdDbGeoPositionMarker::setMText(const OdDbEntity* label) {
  assertWriteEnabled();
  OdDbGeoPositionMarkerImpl* s = markerImpl(this);
  if (!label) {
    s->m_label.release();
    return eOk;
  }
  // Both checks throw before the old label is replaced, so a refused entity leaves the marker as
  // it was.
  if (!label->isKindOf(OdDbMText::desc())) throw OdError_NotThatKindOfClass();
  OdDbMTextPtr copy = OdDbMText::cast(label->clone().get());
  if (copy.isNull()) throw OdError_NotThatKindOfClass();
  // The stored attachment is not taken from the new label. On a new marker it is 0, so a label
  // attached at 5 is written attached at 1 and still has 5 in memory afterwards.
  s->m_label = copy;
  return eOk;
}

// ---- file fields ----

OdResult OdDbGeoPositionMarker::readDwgFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbEntity::readDwgFields(filer);
  if (base != eOk) return base;
  OdDbGeoPositionMarkerImpl* s = markerImpl(this);
  filer->rdInt32();  // the version, always 0
  s->m_position = filer->rdPoint3d();
  s->m_radius = filer->rdDouble();
  s->m_storedText = filer->rdString();
  s->m_labelMargin = filer->rdDouble();
  if (filer->rdBool())
    s->m_flags |= OdDbGeoPositionMarkerImpl::kLabelFrame;
  else
    s->m_flags &= OdUInt8(~OdDbGeoPositionMarkerImpl::kLabelFrame);
  // Read only to keep the filer in step; writeDwgFields() puts 0 here.
  filer->rdInt8();
  if (!filer->rdBool()) {
    // The record may already hold a label when it is read over, and the fields now say there is
    // none.
    s->m_label.release();
    return eOk;
  }
  OdDbMTextPtr label = newLabel();
  // The label is never added to a database, so it is told its database here, before its own fields
  // are read. The filer's database comes first, the marker's own is the fallback.
  if (OdDbDatabase* db = filer->database() ? filer->database() : hostDatabase())
    OdDbObjectImpl::getImpl(label.get())->setDatabase(db);
  const OdResult read = label->readDwgFields(filer);
  if (read != eOk) return read;
  // Counted from 0 in the record: 5 read from the label is kept as 4, and AttachmentScope adds the
  // one back.
  s->m_labelAttachment = label->attachment() - 1;
  s->m_label = label;
  return eOk;
}

void OdDbGeoPositionMarker::writeDwgFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  OdDbEntity::writeDwgFields(filer);
  const OdDbGeoPositionMarkerImpl* s = markerImpl(this);
  filer->wrInt32(0);
  filer->wrPoint3d(s->m_position);
  filer->wrDouble(s->m_radius);
  filer->wrString(s->m_storedText);
  filer->wrDouble(s->m_labelMargin);
  filer->wrBool((s->m_flags & OdDbGeoPositionMarkerImpl::kLabelFrame) != 0);
  filer->wrInt8(0);
  filer->wrBool(!s->m_label.isNull());
  if (s->m_label.isNull()) return;
  // Stays in force to the end of the function, so the whole label is written with the stored
  // attachment.
  AttachmentScope attached(s);
  s->m_label->writeDwgFields(filer);
}

OdResult OdDbGeoPositionMarker::readDxfFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbEntity::readDxfFields(filer);
  if (base != eOk) return base;
  if (!filer->atSubclassData(kMarkerSubclass)) return eMakeMeProxy;
  OdDbGeoPositionMarkerImpl* s = markerImpl(this);
  // One fixed sequence: whatever breaks it ends the record, keeping what came before.
  if (!expectGroup(filer, 90)) return eMakeMeProxy;
  filer->rdInt32();
  if (!expectGroup(filer, 10)) return eMakeMeProxy;
  s->m_position = filer->rdPoint3d();
  // Groups 40 and 290 each occur twice, so only their place in the sequence tells the radius from
  // the margin and the frame flag from the label flag.
  if (!expectGroup(filer, 40)) return eMakeMeProxy;
  s->m_radius = filer->rdDouble();
  if (!expectGroup(filer, 1)) return eMakeMeProxy;
  s->m_storedText = filer->rdString();
  if (!expectGroup(filer, 40)) return eMakeMeProxy;
  s->m_labelMargin = filer->rdDouble();
  if (!expectGroup(filer, 290)) return eMakeMeProxy;
  if (filer->rdBool())
    s->m_flags |= OdDbGeoPositionMarkerImpl::kLabelFrame;
  else
    s->m_flags &= OdUInt8(~OdDbGeoPositionMarkerImpl::kLabelFrame);
  if (!expectGroup(filer, 280)) return eMakeMeProxy;
  filer->rdInt8();
  if (!expectGroup(filer, 290)) return eMakeMeProxy;
  if (!filer->rdBool()) {
    s->m_label.release();
    return eOk;
  }
  if (!expectGroup(filer, 101)) return eMakeMeProxy;
  filer->rdString();  // "Embedded Object"
  OdDbMTextPtr label = newLabel();
  if (OdDbDatabase* db = hostDatabase() ? hostDatabase() : filer->database()) {
    // A drawing still being read may lack the records its current values name: the label
    // then takes the database alone, and its own groups say the rest.
    try {
      // Done before the label's groups are read, so that what they say overrides the current
      // values.
      label->applyDatabaseCurrentProperties(db);
    } catch (const OdError&) {
      OdDbObjectImpl::getImpl(label.get())->setDatabase(db);
    }
  }
  const OdResult read = label->readDxfFields(filer);
  if (read != eOk) return read;
  s->m_labelAttachment = label->attachment() - 1;
  s->m_label = label;
  return eOk;
}

OdResult OdDbGeoPositionMarker::readDxfR12Fields(OdDbDxfFiler* filer) {
  const OdResult base = OdDbEntity::readDxfR12Fields(filer);
  // An error of the base class is passed on unchanged; only a successful read is turned into
  // eMakeMeProxy.
  return base == eOk ? eMakeMeProxy : base;
}

void OdDbGeoPositionMarker::writeDxfFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  OdDbEntity::writeDxfFields(filer);
  filer->wrSubclassMarker(kMarkerSubclass);
  const OdDbGeoPositionMarkerImpl* s = markerImpl(this);
  // readDxfFields() stops at the first group out of place, so a group added or moved here needs
  // the same change there.
  filer->wrInt32(90, 0);
  filer->wrPoint3d(10, s->m_position);
  filer->wrDouble(40, s->m_radius);
  filer->wrString(1, s->m_storedText);
  filer->wrDouble(40, s->m_labelMargin);
  filer->wrBool(290, (s->m_flags & OdDbGeoPositionMarkerImpl::kLabelFrame) != 0);
  filer->wrInt8(280, 0);
  filer->wrBool(290, !s->m_label.isNull());
  if (s->m_label.isNull()) return;
  // Marks where the marker's groups end and the label's begin; a multiline text uses codes such as
  // 10, 40 and 1 as well.
  filer->wrString(101, OdString(u"Embedded Object"));
  AttachmentScope attached(s);
  s->m_label->writeDxfFields(filer);
}

// ---- defaults, closing, editing ----

void OdDbGeoPositionMarker::applyDatabaseDefaultsHook(OdDbDatabase* database, bool propagate) {
  OdDbEntity::applyDatabaseDefaultsHook(database, propagate);
  // The database passed in wins over the marker's own; with neither there is no size to take, and
  // this throws.
  OdDbDatabase* db = database ? database : hostDatabase();
  if (!db) throw OdError(eNoDatabase);
  const double size = db->getGEOMARKPOSITIONSIZE();
  assertWriteEnabled();
  OdDbGeoPositionMarkerImpl* s = markerImpl(this);
  if (size > 0.0) s->m_radius = size;
  // A size of 4 gives radius 4 and margin 2. A size of 0 keeps the radius the marker had but sets
  // the margin to 0.
  s->m_labelMargin = size * 0.5;
}

void OdDbGeoPositionMarker::closeHook() {
  OdDbDatabase* db = hostDatabase();
  OdDbGeoPositionMarkerImpl* s = markerImpl(this);
  // Markers read from a file keep the label's properties and normal as the file gave them.
  if (!(db && db->isBeingLoaded()) && !isMarkedErased() && isModified()) {
    // From here on normal() answers +Z, whatever the label's own normal is.
    s->m_flags &= OdUInt8(~OdDbGeoPositionMarkerImpl::kNormalFromLabel);
    if (!s->m_label.isNull()) s->m_label->setPropertiesFrom(this, false);
  }
  OdDbEntity::closeHook();
}

OdResult OdDbGeoPositionMarker::transformByDefault(const OdGeMatrix3d& xform) {
  assertWriteEnabled();
  OdDbGeoPositionMarkerImpl* s = markerImpl(this);
  s->m_position.transformBy(xform);
  // One factor serves the whole matrix, so the circle stays a circle: doubling turns radius 6 and
  // margin 0.1 into 12 and 0.2, while a pure move has factor 1.
  const double scale = xform.scale();
  s->m_radius *= scale;
  s->m_labelMargin *= scale;
  if (!s->m_label.isNull()) {
    const OdResult moved = transformLabel(s->m_label.get(), xform);
    if (moved != eOk) return moved;
  }
  transformXdataByMatrix(xform);
  return eOk;
}

OdResult OdDbGeoPositionMarker::computeGeometricExtents(OdGeExtents3d& extents) const {
  assertReadEnabled();
  const OdDbGeoPositionMarkerImpl* s = markerImpl(this);
  OdGeExtents3d box;
  if (!s->m_label.isNull()) {
    // A label with nothing to show (a damaged record's) adds nothing; the circle still counts.
    if (s->m_label->geometricExtents(box) != eOk) box = OdGeExtents3d();
    // The frame and the leader's end stand a margin off the text: a picture zoomed to the
    // extents would cut them.
    AttachmentScope attached(s);
    OdGePoint3d corners[4];
    // The label is measured with the stored attachment, as the drawing code does, so the box
    // matches the frame on screen.
    s->m_label->boxCorners(corners, s->m_labelMargin, s->m_labelMargin);
    for (const OdGePoint3d& corner : corners)
      if (finiteCorner(corner)) box.addPoint(corner);
  }
  const OdGePoint3d& p = s->m_position;
  const double r = s->m_radius;
  // A radius of 6 at (10, 10, 0) gives the corners (4, 4, 0) and (16, 16, 0).
  const OdGePoint3d low(p.x - r, p.y - r, p.z), high(p.x + r, p.y + r, p.z);
  // A damaged place or size adds nothing rather than points at no place.
  if (finiteCorner(low) && finiteCorner(high)) {
    box.addPoint(low);
    box.addPoint(high);
  }
  // Nothing was added, as with an unlabelled marker at a damaged position. The caller's extents
  // are assigned only on success.
  if (!box.isValidExtents()) return eInvalidExtents;
  extents = box;
  return eOk;
}
