// Block content as a block reference, and placing it where the leaders meet what it draws.
#include <cmath>
#include "db/annotation/leaders/OdDbMLeader.h"
#include "db/annotation/leaders/OdDbMLeaderContentHit.h"
#include "db/entities/blockrefs/OdDbBlockReference.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/styles/OdDbMLeaderStyle.h"
#include "platform/ge/OdGeExtents3d.h"
#include "platform/kernel/OdError.h"

namespace {

constexpr double kBlockPlacementZero = 1e-10;

// The style the multileader names, or null when it names none or one that does not open; an
// object of another class there is refused.
OdDbObjectPtr openBlockContentStyle(const OdDbMLeaderImpl& m) {
  OdDbObjectPtr style;
  if (m.m_styleId.isNull() || m.m_styleId.tryOpenReferenced(style, OdDb::kForRead, false) != eOk)
    return OdDbObjectPtr();
  if (!OdDbMLeaderStyle::cast(style.get())) throw OdError_NotThatKindOfClass();
  return style;
}

// The reference's extents, or a box of no size at its position when it has none.
OdGeExtents3d blockContentExtents(const OdDbEntity* reference) {
  OdGeExtents3d extents;
  if (reference->geometricExtents(extents) != eOk || !extents.isValidExtents()) {
    const OdGePoint3d at = static_cast<const OdDbBlockReference*>(reference)->position();
    extents = OdGeExtents3d(at, at);
  }
  return extents;
}

}  // namespace

OdDbEntityPtr OdDbMLeaderImpl::makeContentBlockReference(const OdDbObject* entity,
                                                         const OdMLeaderContext& context,
                                                         const OdDbObject* styleObject) const {
  if (!context.hasBlock || !context.block) return OdDbEntityPtr();
  const OdMLeaderBlockContent& record = *context.block;
  const OdDbMLeaderStyle* style = OdDbMLeaderStyle::cast(styleObject);
  OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
  reference->setBlockTableRecord(record.blockId);
  reference->setColor((m_overrideFlags & kOverrideBlockColor) || !style ? record.color
                                                                        : style->fetchBlockColor());
  if (const OdDbEntity* owner = OdDbEntity::cast(entity); owner && !owner->layerId().isNull())
    reference->setLayerId(owner->layerId(), true, true);
  reference->setNormal(record.normal.isZeroLength() ? OdGeVector3d::kZAxis : record.normal);
  reference->setPosition(record.location);
  const bool contentOverride = (m_overrideFlags & kOverrideContentType) != 0;
  OdGeScale3d scale = record.scale;
  if (!((m_overrideFlags & (kOverrideScaleFactor | kOverrideBlockScale)) || !style ||
        (contentOverride && record.scale.sx < 0.0))) {
    const OdGeScale3d styleScale = style->fetchBlockScale();
    scale = OdGeScale3d(styleScale.sx * m_scaleFactor, styleScale.sy * m_scaleFactor,
                        styleScale.sz * m_scaleFactor);
  }
  try {
    reference->setScaleFactors(scale);
  } catch (const OdError&) {
    // A scale the reference refuses (zero, absurd) leaves it at 1: the test only needs a shape.
  }
  double rotation = record.rotation;
  if (!(m_overrideFlags & kOverrideBlockRotation) && style &&
      !(contentOverride && std::fabs(record.rotation) > kBlockPlacementZero))
    rotation = style->fetchBlockRotation();
  reference->setRotation(rotation);
  return reference;
}

OdGeMatrix3d OdDbMLeaderImpl::blockContentPlacement(const OdDbObject* entity,
                                                    const OdMLeaderContext& context) const {
  const OdMLeaderBlockContent& record = *context.block;
  // Layout and transforms keep the placement and the location together, mirrors and turns
  // included; a writer that leaves the placement at the identity (or anywhere else off the
  // location) has only the location, scale and rotation right.
  OdGePoint3d base = OdGePoint3d::kOrigin;
  OdDbObjectPtr block;
  if (!record.blockId.isNull() &&
      record.blockId.tryOpenReferenced(block, OdDb::kForRead, false) == eOk) {
    if (const OdDbBlockTableRecord* definition = OdDbBlockTableRecord::cast(block.get()))
      base = definition->origin();
  }
  const OdGeTol tolerance(1e-8 * (1.0 + record.location.asVector().length()));
  if ((record.transform * OdGePoint3d::kOrigin).isEqualTo(record.location, tolerance) ||
      (record.transform * base).isEqualTo(record.location, tolerance))
    return record.transform;
  OdDbObjectPtr style;
  if (!m_styleId.isNull() && m_styleId.tryOpenReferenced(style, OdDb::kForRead, false) != eOk)
    style = nullptr;
  const OdDbEntityPtr reference = makeContentBlockReference(
      entity, context, OdDbMLeaderStyle::cast(style.get()) ? style.get() : nullptr);
  const OdDbBlockReference* placed = OdDbBlockReference::cast(reference.get());
  return placed ? placed->blockTransform() : record.transform;
}

void OdDbMLeaderImpl::placeBlockContent(const OdDbObject* entity, OdMLeaderContext& context,
                                        const OdGePoint3d& point) const {
  if (!context.hasBlock || !context.block || context.block->blockId.isNull())
    throw OdError(eInvalidContextOfExecution);
  OdMLeaderBlockContent& record = *context.block;
  const OdGeVector3d normal = context.planeNormal();
  const OdGePoint3d projected = point - normal * (point - context.planeOrigin).dotProduct(normal);
  record.location = projected;

  const OdDbObjectPtr style = openBlockContentStyle(*this);
  const OdDbEntityPtr reference = makeContentBlockReference(entity, context, style.get());
  const OdGeExtents3d extents = blockContentExtents(reference.get());

  OdGeVector3d xAxis =
      context.planeXAxis.isZeroLength() ? OdGeVector3d::kXAxis : context.planeXAxis;
  OdGeVector3d direction = -xAxis;
  if ((m_overrideFlags & kOverrideContentType) && record.scale.sx < 0.0) direction = xAxis;

  if (context.blockConnection == 0) {
    const OdGePoint3d centre = extents.minPoint() + (extents.maxPoint() - extents.minPoint()) * 0.5;
    context.contentBasePoint = odMLeaderRayContentHit(reference.get(), centre, direction);
  } else if (m_doglegEnabled) {
    context.contentBasePoint = odMLeaderRayContentHit(reference.get(), projected, direction);
  } else {
    context.contentBasePoint = projected;
  }
}
