// Geometry of a block reference: decomposing a matrix into its fields, transforming it, its
// plane and its extents (an annotative one's at the drawing's current annotation scale).
#include <cmath>
#include "db/core/database/OdDbPictureMemo.h"
#include "db/entities/OdDbContextDataRecord.h"
#include "db/entities/blockrefs/OdDbBlkRefContextData.h"
#include "db/entities/blockrefs/OdDbBlockRefBlockRecord.h"
#include "db/entities/blockrefs/OdDbBlockReference.h"
#include "db/entities/blockrefs/OdDbBlockReferenceClipExtents.h"
#include "platform/ge/OdGe.h"
#include "platform/kernel/OdError.h"

namespace {
const OdGeTol kTol(1e-10);

// The angle of a world vector in the object coordinate system of `normal`, in [0, 2*pi).
double angleInOcs(const OdGeVector3d& vector, const OdGeVector3d& normal) {
  OdGeVector3d inOcs = vector;
  inOcs.transformBy(OdGeMatrix3d::worldToPlane(normal));
  double angle = std::atan2(inOcs.y, inOcs.x);
  if (angle < 0.0) angle += Oda2PI;
  return angle;
}

bool scalesUniformly(const OdDbBlockReferenceImpl* impl) {
  OdDbObjectPtr record = impl->openBlockRecord();
  return !record.isNull() && OdDbBlockRefRecord::scalesUniformly(record.get());
}

// Fills the fields from a scaled orthogonal matrix that maps block coordinates to world.
void decompose(OdDbBlockReferenceImpl* impl, const OdGeMatrix3d& xform) {
  OdGeMatrix3d m = xform;
  OdDbObjectPtr record = impl->openBlockRecord();
  if (!record.isNull()) {
    const OdGePoint3d base = OdDbBlockRefRecord::origin(record.get());
    if (base != OdGePoint3d::kOrigin) m *= OdGeMatrix3d::translation(base - OdGePoint3d::kOrigin);
  }
  OdGeVector3d x = m.getCsXAxis(), y = m.getCsYAxis(), z = m.getCsZAxis();
  OdGeScale3d scale(x.length(), y.length(), z.length());
  if (m.det3x3() < 0.0) scale.sx = -scale.sx;
  x /= scale.sx;
  z /= scale.sz;
  impl->m_scale = scale;
  impl->m_position = m.getCsOrigin();
  impl->m_normal = z;
  impl->m_rotation = angleInOcs(x, z);
}
}  // namespace

OdResult OdDbBlockReference::setBlockTransform(const OdGeMatrix3d& xform) {
  if (!xform.isScaledOrtho(kTol) || xform.isSingular(kTol)) return eInvalidInput;
  assertWriteEnabled();
  OdDbBlockReferenceImpl* impl = refImpl();
  if (scalesUniformly(impl) && !xform.isUniScaledOrtho(kTol)) return eCannotScaleNonUniformly;
  decompose(impl, xform);
  return eOk;
}

OdResult OdDbBlockReference::transformByDefault(const OdGeMatrix3d& xform) {
  if (!xform.isUniScaledOrtho(kTol)) return eCannotScaleNonUniformly;
  assertWriteEnabled();
  OdDbBlockReferenceImpl* impl = refImpl();
  double sx = impl->m_scale.sx, sy = impl->m_scale.sy, sz = impl->m_scale.sz;
  const double theta = impl->m_rotation;
  const bool sxPositive = sx > 0.0, syPositive = sy > 0.0, szPositive = sz > 0.0;

  const OdGeVector3d axisX = std::fabs(theta) <= 1e-10 ? OdGeVector3d(sx, 0.0, 0.0)
                                                        : OdGeVector3d(sx * std::cos(theta), sx * std::sin(theta), 0.0);
  const OdGeMatrix3d toWorld = xform * OdGeMatrix3d::planeToWorld(impl->m_normal);
  OdGeVector3d newX = axisX, newY(0.0, sy, 0.0), newZ(0.0, 0.0, sz);
  newX.transformBy(toWorld);
  newY.transformBy(toWorld);
  newZ.transformBy(toWorld);
  auto snapToOne = [](double v) { return std::fabs(v - 1.0) <= 1e-8 ? 1.0 : v; };
  sx = snapToOne(newX.length());
  sy = snapToOne(newY.length());
  sz = snapToOne(newZ.length());
  if (!syPositive) sy = -sy;
  if (!szPositive) sz = -sz;

  impl->m_position.transformBy(xform);
  OdGeVector3d normal = impl->m_normal;
  normal.transformBy(xform);
  impl->m_normal = normal.normal();

  double angle = angleInOcs(newX, impl->m_normal);
  const double det = xform.det3x3();
  if ((sxPositive && det < 0.0) || (!sxPositive && det >= 0.0)) {
    angle += M_PI;
    sx = -sx;
  }
  if (angle < 0.0) angle += Oda2PI;
  if (angle >= Oda2PI) angle -= Oda2PI;
  impl->m_rotation = angle;
  impl->m_scale.set(sx, sy, sz);

  for (const OdDbObjectId& id : impl->m_attributes.liveIds()) {
    OdDbEntityPtr attribute = OdDbEntity::cast(id.openObject(OdDb::kForWrite).get());
    if (attribute.isNull()) continue;
    attribute->transformBy(xform);
    attribute->downgradeToRead();
  }
  transformXdataByMatrix(xform);
  return eOk;
}

OdResult OdDbBlockReference::getTransformedCopyDefault(const OdGeMatrix3d& xform, OdDbEntityPtr& copy) const {
  if (!xform.isScaledOrtho(kTol)) return eInvalidInput;
  if (!xform.isUniScaledOrtho(kTol)) return eCannotScaleNonUniformly;
  assertReadEnabled();
  OdDbBlockReferencePtr clone = OdDbBlockReference::cast(isA()->create().get());
  if (clone.isNull()) return eNullObjectPointer;
  clone->copyFrom(this);
  // The attributes belong to this reference; a copy sharing their ids would have two owners
  // of the same entities, so the copy starts without attributes.
  clone->refImpl()->m_attributes.clear();
  const OdResult result = clone->setBlockTransform(xform * blockTransform());
  if (result != eOk) return result;
  clone->transformXdataByMatrix(xform);
  copy = clone;
  return eOk;
}

OdResult OdDbBlockReference::planeOf(OdGePlane& plane) const {
  assertReadEnabled();
  const OdDbBlockReferenceImpl* impl = refImpl();
  if (impl->openBlockRecord().isNull()) return eNotApplicable;
  plane = OdGePlane(impl->m_position, impl->m_normal);
  return eOk;
}

OdResult OdDbBlockReference::getCompoundObjectTransformDefault(OdGeMatrix3d& xform) const {
  xform = blockTransform();
  return eOk;
}

namespace {

// Where and how large the reference of `block` (its block, open) is drawn at the drawing's
// current annotation scale: a reference of an annotative block takes its record of that scale,
// as its drawing does.
OdGeMatrix3d transformAtCurrentScale(const OdDbBlockReference* ref, const OdDbObject* block) {
  const OdDbBlockReferenceImpl* impl = ref->refImpl();
  if (!OdDbBlockRefRecord::isAnnotative(block)) return impl->blockTransform();
  odDbTakeFiledScaleRecords(ref, impl->m_scaleRecordsTaken);
  if (const auto* record =
          dynamic_cast<const OdDbBlkRefObjectContextData*>(impl->currentScaleContextData());
      record && !record->fetchIsDefault())
    return impl->blockTransformAt(record->m_position, record->m_rotation, record->m_scale);
  return impl->blockTransform();
}

}  // namespace

OdResult OdDbBlockReference::computeGeometricExtents(OdGeExtents3d& extents) const {
  assertReadEnabled();
  const OdDbBlockReferenceImpl* impl = refImpl();
  OdResult result = eInvalidExtents;
  OdGeExtents3d total;
  OdDbObjectPtr record = impl->openBlockRecord();
  // An external block is measured by the drawing it loads, as it is drawn. One that stays
  // unresolved has no entities to measure: it is measured by what it draws in their place, its
  // "Xref <path>" placeholder, so that a picture framed to the drawing's extents shows it.
  if (!record.isNull()) OdDbBlockRefRecord::loadExternalDrawing(record.get());
  if (!record.isNull() &&
      OdDbBlockRefRecord::xrefStatus(record.get()) >= OdDbBlockRefRecord::kNotFound)
    return OdDbEntity::computeGeometricExtents(extents);
  if (!record.isNull()) {
    OdGeExtents3d blockExtents;
    if (OdDbBlockRefRecord::extents(record.get(), blockExtents) == eOk) {
      const OdGePoint3d base = OdDbBlockRefRecord::origin(record.get());
      blockExtents.transformBy(transformAtCurrentScale(this, record.get()) *
                               OdGeMatrix3d::translation(base - OdGePoint3d::kOrigin));
      total.addExt(blockExtents);
      result = eOk;
    }
  }
  for (const OdDbObjectId& id : impl->m_attributes.liveIds()) {
    OdDbObjectPtr attribute = id.openObject(OdDb::kForRead);
    const OdDbEntity* entity = attribute.isNull() ? nullptr : static_cast<const OdDbEntity*>(OdDbEntity::cast(attribute.get()).get());
    if (!entity || entity->visibility() != 0) continue;
    // An attribute on a frozen layer is not drawn, so a picture's zoom does not take it in.
    if (!record.isNull() &&
        OdDbBlockRefRecord::leavesLayerOutOfPicture(record.get(), entity->layerId().stub()))
      continue;
    OdGeExtents3d own;
    if (entity->geometricExtents(own) == eOk) {
      total.addExt(own);
      result = eOk;
    }
  }
  if (result != eOk) return result;
  // A picture frames what a clipped reference draws. Arrays and tables place their cells on
  // their own and are not narrowed by one cell's clip.
  if (isA() == OdDbBlockReference::desc() && OdDbPictureMemo::servingDrawing(hostDatabase()) &&
      !odDbNarrowToClip(*this, total))
    return eInvalidExtents;
  extents = total;
  return eOk;
}
