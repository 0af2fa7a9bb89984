/*
 * Keeps a block reference's placement, its link to the inserted block and its attributes. The
 * public methods check read or write access and then work on OdDbBlockReferenceImpl, which builds
 * the insertion matrix. The position is stored in world coordinates, and the conversions to and
 * from the plane of the normal depend on the current m_normal. The block in turn lists the
 * references that insert it: setBlockRecordId updates that list at once for a resident reference,
 * closeHook later for one that was not yet resident, and m_registered tells whether it is done.
 */
#include "db/entities/blockrefs/OdDbBlockReference.h"
#include <cmath>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/object/OdDbClassMacros.h"
#include "db/core/values/OdDbValueConversions.h"
#include "db/entities/blockrefs/OdDbBlkRefContextData.h"
#include "db/entities/blockrefs/OdDbBlockRefBlockRecord.h"
#include "db/entities/blockrefs/OdDbBlockRefMessages.h"
#include "db/entities/blockrefs/OdDbBlockReferenceRecompose.h"
#include "db/entities/polylines/OdDbSequenceEnd.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/kernel/OdError.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbBlockReference, OdDbEntity, OdDbBlockReferenceImpl,
                          u"AcDbBlockReference")

namespace {
// Every read recomposes what a save for an older version decomposed; the read path finds that
// step once the block reference is part of the program.
}  // namespace

double odDbBlockRefNormalizedAngle(double angle) {
  odNormalizeAngle(angle);
  return angle;
}

// ---- implementation record ----

OdGePoint3d OdDbBlockReferenceImpl::positionInOcs() const {
  if (m_normal == OdGeVector3d::kZAxis) return m_position;
  // transformBy alters the point it is called on, so a copy is turned and the stored position
  // stays.
  OdGePoint3d point = m_position;
  return point.transformBy(OdGeMatrix3d::worldToPlane(m_normal));
}

// m_normal must already hold its final value, since the point is read against it: under the normal
// (0, 0, -1) the point (3, 2, 0) is stored as (-3, 2, 0).
void OdDbBlockReferenceImpl::setPositionFromOcs(const OdGePoint3d& ocsPoint) {
  m_position = ocsPoint;
  // Nearly every reference lies in the world's plane: its normal is exactly the Z axis, which
  // needs no tolerance to be told.
  if (m_normal.x == 0.0 && m_normal.y == 0.0 && m_normal.z == 1.0) return;
  if (m_normal != OdGeVector3d::kZAxis)
    m_position.transformBy(OdGeMatrix3d::planeToWorld(m_normal));
}

OdDbObjectPtr OdDbBlockReferenceImpl::openBlockRecord() const {
  if (!m_heldBlock.isNull()) return m_heldBlock;
  OdDbObjectPtr record = m_blockId.openObject(OdDb::kForRead);
  // An id that opens as another class gives null like one that does not open, so callers test for
  // null only.
  return OdDbBlockRefRecord::isBlockRecord(record.get()) ? record : OdDbObjectPtr();
}

bool OdDbBlockReferenceImpl::isAnnotative() const {
  OdDbObjectPtr record = openBlockRecord();
  return !record.isNull() && OdDbBlockRefRecord::isAnnotative(record.get());
}

OdResult OdDbBlockReferenceImpl::applyContextForDecomposition(
    OdDbObject* /*entity*/, OdDbObjectContextData* context, OdDbObjectContextData* /*reference*/) {
  const auto* record = dynamic_cast<const OdDbBlkRefObjectContextData*>(context);
  // The cast gives null both for no context and for one of another class; this test tells them
  // apart. No context changes nothing and succeeds, the wrong class throws.
  if (!context) return eOk;
  if (!record) throw OdError_NotThatKindOfClass();
  // The record's position is in the object coordinate system and goes through the reference's own
  // normal; rotation and scale are copied as they stand.
  setPositionFromOcs(record->m_position);
  m_rotation = record->m_rotation;
  m_scale = record->m_scale;
  return eOk;
}

OdGeMatrix3d OdDbBlockReferenceImpl::blockTransform() const {
  return blockTransformAt(positionInOcs(), m_rotation, m_scale);
}

// A block point is moved by minus the base point, scaled, put into the plane of the normal,
// turned, then moved to the insertion point. With base (1, 0, 0), scale 2, a quarter turn, normal
// Z and insertion point (10, 5, 0), the block point (3, 0, 0) goes through (2, 0, 0), (4, 0, 0)
// and (0, 4, 0) to (10, 9, 0).
OdGeMatrix3d OdDbBlockReferenceImpl::blockTransformAt(const OdGePoint3d& ocsPosition,
                                                      double rotation,
                                                      const OdGeScale3d& scale) const {
  OdGeMatrix3d scaling;
  scaling.setToScaling(scale);
  OdGeMatrix3d xform =
      OdGeMatrix3d::rotation(rotation, m_normal) * OdGeMatrix3d::planeToWorld(m_normal) * scaling;
  // The insertion point is the translation as it stands: it is neither rotated nor scaled.
  OdGePoint3d position = ocsPosition;
  if (m_normal != OdGeVector3d::kZAxis) position.transformBy(OdGeMatrix3d::planeToWorld(m_normal));
  // Set before the base point is multiplied in: setting it afterwards would overwrite the base
  // point's share of the translation.
  xform.setTranslation(position - OdGePoint3d::kOrigin);
  OdDbObjectPtr record = openBlockRecord();
  // Without a block that opens the matrix is still usable, only with no base point taken off.
  if (!record.isNull()) {
    const OdGePoint3d base = OdDbBlockRefRecord::origin(record.get());
    if (base != OdGePoint3d::kOrigin)
      xform *= OdGeMatrix3d::translation(OdGePoint3d::kOrigin - base);
  }
  return xform;
}

void OdDbBlockReferenceImpl::setBlockRecordId(OdDbObject* owner, const OdDbObjectId& id) {
  // Setting the same block again leaves its list and m_registered as they are.
  if (id == m_blockId) return;
  // A reference outside a database has no id to list, so self stays null and neither block's list
  // is touched.
  const OdDbObjectId self = owner->isInDatabase() ? owner->selfId() : OdDbObjectId();
  if (!m_blockId.isNull() && !self.isNull()) {
    OdDbObjectPtr old = m_blockId.openObject(OdDb::kForWrite);
    if (!old.isNull() && OdDbBlockRefRecord::isBlockRecord(old.get()))
      OdDbBlockRefRecord::removeReferenceId(old.get(), self);
  }
  m_blockId = id;
  // Cleared before the early return below, so that closeHook knows the new block has yet to list
  // this reference.
  m_registered = false;
  if (self.isNull() || id.isNull()) return;
  OdDbObjectPtr record = id.openObject(OdDb::kForWrite);
  if (!record.isNull() && OdDbBlockRefRecord::isBlockRecord(record.get()))
    m_registered = OdDbBlockRefRecord::addReferenceId(record.get(), self);
}

bool OdDbBlockReferenceImpl::fixScaleFactors(OdDbObject* owner, OdDbAuditInfo* auditInfo,
                                             bool repair, OdDbDatabase* readingInto) {
  if (odIsValidScale3d(m_scale)) return false;
  // Built before the repair, so the report shows the bad factors and not their replacements.
  const OdString value =
      odDbBlockRefMessage(kBlkRefMsgScaleHasZero, m_scale.sx, m_scale.sy, m_scale.sz);
  if (auditInfo) {
    auditInfo->addErrorsFound(1);
    if (repair) auditInfo->addErrorsFixed(1);
    auditInfo->printError(odDbGetObjectName(owner), value, odDbBlockRefMessage(kBlkRefMsgScaleRule),
                          OdString(u"1.0"));
  } else if (OdDbDatabase* db = database() ? database() : readingInto; db && db->appServices()) {
    db->appServices()->warning(odDbGetObjectName(owner) + u":\n" + value);
  }
  // A report without repair still answers true: the factors were bad and stay so.
  if (!repair) return true;
  // NaN fails both comparisons, so it is replaced like a zero or an overflowing factor.
  for (unsigned i = 0; i < 3; ++i) {
    // The magnitude is tested, so mirroring survives: (2, 0, -3) becomes (2, 1, -3).
    const double magnitude = std::fabs(m_scale[i]);
    if (!(magnitude > 1e-15 && magnitude < 1e99)) m_scale[i] = 1.0;
  }
  return true;
}

// ---- accessors ----

OdDbObjectId OdDbBlockReference::blockTableRecord() const {
  assertReadEnabled();
  return refImpl()->m_blockId;
}

void OdDbBlockReference::setBlockTableRecord(const OdDbObjectId& blockId) {
  assertWriteEnabled();
  refImpl()->setBlockRecordId(this, blockId);
}

OdGePoint3d OdDbBlockReference::position() const {
  assertReadEnabled();
  return refImpl()->m_position;
}

// Takes world coordinates, whatever the normal is.
void OdDbBlockReference::setPosition(const OdGePoint3d& position) {
  assertWriteEnabled();
  refImpl()->m_position = position;
}

OdGeScale3d OdDbBlockReference::scaleFactors() const {
  assertReadEnabled();
  return refImpl()->m_scale;
}

void OdDbBlockReference::setScaleFactors(const OdGeScale3d& scale) {
  if (!odIsValidScale3d(scale)) throw OdError(eInvalidInput);
  assertWriteEnabled();
  OdDbBlockReferenceImpl* impl = refImpl();
  OdDbObjectPtr record = impl->openBlockRecord();
  // Magnitudes are compared, so a mirrored (2, -2, 2) passes and (2, 2, 3) throws. A block that
  // does not open sets no such limit.
  if (!record.isNull() && OdDbBlockRefRecord::scalesUniformly(record.get())) {
    const double x = std::fabs(scale.sx), y = std::fabs(scale.sy), z = std::fabs(scale.sz);
    // Each pair is tested, as two differences within the tolerance can add up to a third beyond
    // it.
    if (std::fabs(x - y) > 1e-10 || std::fabs(x - z) > 1e-10 || std::fabs(y - z) > 1e-10)
      throw OdError(eCannotScaleNonUniformly);
  }
  // Stored only after the checks, so a refused scale leaves the old one in place.
  impl->m_scale = scale;
}

double OdDbBlockReference::rotation() const {
  assertReadEnabled();
  return refImpl()->m_rotation;
}

void OdDbBlockReference::setRotation(double angle) {
  assertWriteEnabled();
  refImpl()->m_rotation = odDbBlockRefNormalizedAngle(angle);
}

OdGeVector3d OdDbBlockReference::normal() const {
  assertReadEnabled();
  return refImpl()->m_normal;
}

void OdDbBlockReference::setNormal(const OdGeVector3d& normal) {
  const double length = normal.length();
  // Written as a negated comparison so that a NaN length is refused too; isfinite refuses an
  // infinite one.
  if (!(length > 1e-12) || !std::isfinite(length)) throw OdError(eInvalidInput);
  assertWriteEnabled();
  OdDbBlockReferenceImpl* impl = refImpl();
  // Taken while m_normal is still the old normal; after the assignment below the same call would
  // measure in the new plane and the position would not follow it.
  const OdGePoint3d ocs = impl->positionInOcs();
  impl->m_normal = normal / length;
  impl->setPositionFromOcs(ocs);
}

OdGeMatrix3d OdDbBlockReference::blockTransform() const {
  assertReadEnabled();
  return refImpl()->blockTransform();
}

void OdDbBlockReference::closeHook() {
  OdDbEntity::closeHook();
  OdDbBlockReferenceImpl* impl = refImpl();
  // A reference that was only read is left alone, so closing it does not open its block for write.
  if (impl->m_registered || !isModified() || !isInDatabase() || impl->m_blockId.isNull()) return;
  OdDbObjectPtr record = impl->m_blockId.openObject(OdDb::kForWrite);
  if (!record.isNull() && OdDbBlockRefRecord::isBlockRecord(record.get()))
    impl->m_registered = OdDbBlockRefRecord::addReferenceId(record.get(), selfId());
}

// ---- attributes ----

OdDbObjectId OdDbBlockReference::appendAttribute(OdDbEntity* attribute) {
  if (!attribute) throw OdError(eNullObjectPointer);
  // The attribute class lives in a library above this one: it is recognised by its name.
  bool isAttribute = false;
  // The walk goes up through the parents, so a class derived from the attribute class is accepted
  // as well.
  for (OdRxClass* cls = attribute->isA(); cls && !isAttribute; cls = cls->parent())
    isAttribute = cls->name() == OdString(u"AcDbAttribute");
  if (!isAttribute) throw OdError(eWrongObjectType);
  assertWriteEnabled();
  return refImpl()->m_attributes.addOwnedEntity(this, attribute);
}

std::vector<OdDbObjectId> OdDbBlockReference::attributeIds() const {
  assertReadEnabled();
  return refImpl()->m_attributes.liveIds();
}

OdSmartPtr<OdDbSequenceEnd> OdDbBlockReference::openSequenceEnd(OdDb::OpenMode mode) {
  // The mode applies to the SEQEND alone; the reference itself need only be readable, even when
  // the SEQEND is opened for write.
  assertReadEnabled();
  OdDbObjectPtr object = refImpl()->m_attributes.seqEndId().openObject(mode);
  // A SEQEND that does not open is an ordinary null answer; only an object of another class in its
  // place throws.
  if (object.isNull()) return OdSmartPtr<OdDbSequenceEnd>();
  OdSmartPtr<OdDbSequenceEnd> seqEnd = OdDbSequenceEnd::cast(object.get());
  if (seqEnd.isNull()) throw OdError(eNotThatKindOfClass);
  return seqEnd;
}
