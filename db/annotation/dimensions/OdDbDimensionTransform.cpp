// Moving, turning, scaling and mirroring a dimension, and exploding it into its block's
// entities. A transform carries the points in world coordinates, the points kept in the
// dimension's plane through the in-plane matrix (world-to-plane of the new normal, the matrix,
// plane-to-world of the old), the block placement so the stored block follows, and every
// per-scale record.
#include <cmath>
#include "db/annotation/dimensions/OdDbBreakData.h"
#include "db/annotation/dimensions/OdDbDimStyleXdata.h"
#include "db/annotation/dimensions/OdDbDimension.h"
#include "db/annotation/dimensions/OdDbDimensionContextData.h"
#include "db/annotation/dimensions/OdDbDimensionRecomputePE.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/styles/OdDbLayerTableRecord.h"
#include "platform/ge/OdGe.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/ge/OdGePlane.h"
#include "platform/kernel/OdError.h"

namespace {
// The angle of the in-plane direction of `angle` after the in-plane matrix.
double carriedAngle(const OdGeMatrix3d& inPlane, double angle) {
  const OdGeVector3d direction = inPlane * OdGeVector3d(std::cos(angle), std::sin(angle), 0.0);
  return std::atan2(direction.y, direction.x);
}
}  // namespace

namespace {
// The jag position (a plain point of the dimension's "ACAD_DSTYLE_" data) and the extended data
// that says what it holds.
void transformDimensionXdata(OdDbDimension* dimension, const OdGeMatrix3d& xform) {
  if (odDimHasJagPosition(dimension)) {
    OdGePoint3d jag = odDimJagPosition(dimension);
    odDimStoreJagPosition(dimension, jag.transformBy(xform));
  }
  dimension->transformXdataByMatrix(xform);
}
}  // namespace

OdResult OdDbDimensionImpl::transformImpl(const OdGeMatrix3d& xform, bool alsoHorizontal) {
  const OdGeVector3d oldNormal = normal();
  OdGeVector3d newNormal = xform * oldNormal;
  const double length = newNormal.length();
  if (!std::isfinite(length) || length <= OdGeDefaultTol) return eCannotScaleNonUniformly;
  newNormal /= length;
  const OdGeMatrix3d inPlane =
      OdGeMatrix3d::worldToPlane(newNormal) * xform * OdGeMatrix3d::planeToWorld(oldNormal);
  setNormalField(newNormal);
  m_definingPoint.transformBy(xform);
  m_textPosition.transformBy(inPlane);
  if (alsoHorizontal) setHorizontalDirectionField(carriedAngle(inPlane, horizontalDirection()));

  // The block keeps its drawing: placed anew under the in-plane matrix (a mirror turns it rather
  // than mirroring its text; the rebuild that follows in a drawing lays it out afresh).
  const OdGePoint3d insertion =
      inPlane * OdGePoint3d(blockPlacement().insertion.x, blockPlacement().insertion.y, 0.0);
  setBlockInsertionPoint(OdGePoint2d(insertion.x, insertion.y));
  const double blockRotation = blockPlacement().rotation;
  const double rotation = std::fabs(blockRotation) > 1e10 ? 0.0 : blockRotation;
  setBlockRotation(carriedAngle(inPlane, rotation));
  OdGeScale3d scale = blockPlacement().scale;
  scale.sx *= (xform * OdGeVector3d::kXAxis).length();
  scale.sy *= (xform * OdGeVector3d::kYAxis).length();
  scale.sz *= (xform * OdGeVector3d::kZAxis).length();
  setBlockScale(scale);

  if (const OdDbContextDataSet::Contexts* records = annotationScaleRecords()) {
    for (const OdDbObjectContextDataPtr& each : *records) {
      auto* record = dynamic_cast<OdDbDimensionObjectContextData*>(each.get());
      if (!record) throw OdError_NotThatKindOfClass();
      record->transformBy(xform);
    }
  }
  return eOk;
}

OdResult OdDbDimension::transformByDefault(const OdGeMatrix3d& xform) {
  if (!xform.isUniScaledOrtho()) return eCannotScaleNonUniformly;
  assertWriteEnabled();
  OdDbDimensionImpl* impl = OdDbDimensionImpl::getImpl(this);
  odDbTakeFiledScaleRecords(this, impl->m_scaleRecordsTaken);
  const OdResult result = impl->transformImpl(xform, false);
  if (result != eOk) return result;
  transformDimensionXdata(this, xform);
  // Breaks between fixed points move with the dimension; the others follow their objects.
  if (OdDbBreakDataPtr breaks = odDbBreakDataOf(this, OdDb::kForWrite); !breaks.isNull())
    breaks->transformFixedPoints(xform);
  // The block shows the measurement of the old size: in a drawing it is built again when the
  // recompute is there (a failed rebuild keeps the moved block).
  if (isInDatabase()) {
    if (OdDbDimensionRecomputePEPtr recompute = odDimensionRecomputePE(this); !recompute.isNull()) {
      try {
        recompute->rebuildDimensionBlock(this);
      } catch (const OdError&) {
      }
    }
  }
  return eOk;
}

void OdDbDimension::closeHook() {
  const OdDbDatabase* db = hostDatabase();
  const bool settled = db && !db->isBeingLoaded() && !isUndoing();
  // The style tells its dimensions of its changes: from the first close on, while not erased.
  const OdDbObjectId style = OdDbDimensionImpl::getImpl(this)->m_dimStyleId;
  if (settled && !style.isNull() && (isNewObject() || eraseStatusToggled())) {
    try {
      OdDbObjectPtr record = style.openObject(OdDb::kForWrite);
      if (!record.isNull()) {
        if (isMarkedErased())
          record->detachPersistentReactorId(selfId());
        else
          record->attachPersistentReactorId(selfId());
      }
    } catch (const OdError&) {
      // A style that cannot be opened for write tells nothing.
    }
  }
  if (settled && !isMarkedErased() && (isNewObject() || isModified()) && !isConstraintDimension()) {
    if (OdDbDimensionRecomputePEPtr recompute = odDimensionRecomputePE(this); !recompute.isNull()) {
      try {
        recompute->rebuildDimensionBlock(this);
      } catch (const OdError&) {
        // A rebuild that cannot be made keeps the block the dimension has.
      }
    }
  }
  OdDbEntity::closeHook();
}

OdResult OdDbDimension::getTransformedCopyDefault(const OdGeMatrix3d& xform,
                                                  OdDbEntityPtr& copy) const {
  assertReadEnabled();
  if (!xform.isUniScaledOrtho()) return eCannotScaleNonUniformly;
  OdDbEntityPtr clone = OdDbEntity::cast(this->clone().get());
  if (clone.isNull()) return eNotApplicable;
  // A copy gets no block of its own; until it is given one it shows this dimension's block
  // (shared, so a rebuild makes it a new one) in its new place.
  OdDbDimensionImpl* copied = OdDbDimensionImpl::getImpl(clone.get());
  if (copied->m_blockId.isNull()) {
    copied->m_blockId = OdDbDimensionImpl::getImpl(this)->m_blockId;
    copied->m_flags &= OdUInt8(~OdDbDimensionImpl::kBlockReferencedOnce);
  }
  const OdResult result = copied->transformImpl(xform, false);
  if (result != eOk) return result;
  transformDimensionXdata(OdDbDimension::cast(clone.get()).get(), xform);
  copy = clone;
  return eOk;
}

OdResult OdDbDimension::getCompoundObjectTransformDefault(OdGeMatrix3d& xform) const {
  xform = blockTransform();
  return eOk;
}

void OdDbDimension::objectCoordinateSystem(OdGeMatrix3d& xform) const {
  assertReadEnabled();
  xform = OdGeMatrix3d::planeToWorld(OdDbDimensionImpl::getImpl(this)->normal());
}

OdResult OdDbDimension::planeOf(OdGePlane& plane) const {
  assertReadEnabled();
  const OdDbDimensionImpl* impl = OdDbDimensionImpl::getImpl(this);
  plane.set(impl->m_definingPoint, impl->normal());
  return eOk;
}

bool OdDbDimension::isConstraintDimension() const {
  assertReadEnabled();
  try {
    OdDbObjectPtr layer = layerId().openObject(OdDb::kForRead);
    const OdDbLayerTableRecord* record = OdDbLayerTableRecord::cast(layer.get()).get();
    return record && record->getName() == OdString(u"*ADSK_CONSTRAINTS");
  } catch (const OdError&) {
    return false;
  }
}

OdResult OdDbDimension::explodeDefault(OdRxObjectPtrArray& pieces) const {
  assertReadEnabled();
  if (isConstraintDimension()) return eInvalidInput;
  OdDbObjectPtr block = findDimBlock();
  const OdDbBlockTableRecord* record = OdDbBlockTableRecord::cast(block.get()).get();
  if (!record) return eInvalidInput;
  const OdGeMatrix3d xform = blockTransform();
  OdDbDatabase* db = hostDatabase();
  const OdDbObjectId byBlockLinetype = db ? db->idOfByBlockLinetype() : OdDbObjectId();
  OdRxObjectPtrArray found;
  for (OdDbBlockEntityIteratorPtr it = record->newIterator(); !it->done(); it->step()) {
    OdDbObjectPtr object = it->entity(OdDb::kForRead, false);
    const OdDbEntity* entity = OdDbEntity::cast(object.get()).get();
    if (!entity) continue;
    OdDbEntityPtr piece;
    if (entity->getTransformedCopy(xform, piece) != eOk || piece.isNull()) continue;
    // Pieces standing on their own keep the look the dimension gave them.
    if (piece->colorIndex() == 0) piece->setColor(color());
    if (!byBlockLinetype.isNull() && piece->linetypeId() == byBlockLinetype)
      piece->setLinetypeId(linetypeId());
    if (piece->lineWeight() == -2) piece->setLineweight(lineWeight());
    found.append(OdRxObjectPtr(piece.get()));
  }
  for (const OdRxObjectPtr& piece : found) pieces.append(piece);
  return eOk;
}

// ---- per-scale records ----

std::vector<OdDbObjectContextDataPtr> OdDbDimension::scaleRecords() const {
  assertReadEnabled();
  const OdDbDimensionImpl* impl = OdDbDimensionImpl::getImpl(this);
  odDbTakeFiledScaleRecords(this, impl->m_scaleRecordsTaken);
  const OdDbContextDataSet::Contexts* records = impl->annotationScaleRecords();
  return records ? *records : std::vector<OdDbObjectContextDataPtr>();
}

OdDbObjectContextData* OdDbDimension::currentScaleRecord() const {
  assertReadEnabled();
  const OdDbDimensionImpl* impl = OdDbDimensionImpl::getImpl(this);
  odDbTakeFiledScaleRecords(this, impl->m_scaleRecordsTaken);
  OdDbObjectContextData* record = impl->currentScaleContextData();
  return record && !record->fetchIsDefault() ? record : nullptr;
}

namespace {
const OdDbDimensionObjectContextData* dimensionScaleRecord(const OdDbDimension* dimension) {
  return dynamic_cast<const OdDbDimensionObjectContextData*>(dimension->currentScaleRecord());
}
}  // namespace

OdDbObjectId OdDbDimension::fetchDimBlockId() const {
  const OdDbDimensionObjectContextData* record = dimensionScaleRecord(this);
  return record ? record->m_blockId : OdDbDimensionImpl::getImpl(this)->m_blockId;
}

OdGePoint3d OdDbDimension::fetchTextPosition() const {
  const OdDbDimensionImpl* impl = OdDbDimensionImpl::getImpl(this);
  OdGePoint3d inPlane = impl->m_textPosition;
  if (const OdDbDimensionObjectContextData* record = dimensionScaleRecord(this))
    inPlane.set(record->m_textPosition.x, record->m_textPosition.y, impl->m_textPosition.z);
  return OdGeMatrix3d::planeToWorld(impl->normal()) * inPlane;
}

double OdDbDimension::fetchTextRotation() const {
  const OdDbDimensionObjectContextData* record = dimensionScaleRecord(this);
  return record ? record->m_textRotation : OdDbDimensionImpl::getImpl(this)->textRotation();
}

bool OdDbDimension::isTextAtDefaultPosition() const {
  if (const OdDbDimensionObjectContextData* record = dimensionScaleRecord(this))
    return record->m_defaultTextPosition;
  return !(OdDbDimensionImpl::getImpl(this)->m_flags & OdDbDimensionImpl::kTextAtUserPosition);
}

bool OdDbDimension::fetchFlipArrow1() const {
  const OdDbDimensionObjectContextData* record = dimensionScaleRecord(this);
  return record ? record->m_flipArrow1 : OdDbDimensionImpl::getImpl(this)->m_flipArrow1;
}

bool OdDbDimension::fetchFlipArrow2() const {
  const OdDbDimensionObjectContextData* record = dimensionScaleRecord(this);
  return record ? record->m_flipArrow2 : OdDbDimensionImpl::getImpl(this)->m_flipArrow2;
}
