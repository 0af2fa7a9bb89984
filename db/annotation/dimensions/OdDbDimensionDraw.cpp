// Drawing a dimension: the block the file stores for it (the "*D" block of lines, arrowheads and
// text) drawn nested under the block transform. Building a block for a dimension that has none
// is the recompute's work; until it exists such a dimension draws nothing and says so. The
// display of a dimensional constraint is built afresh for each viewport in a fixed look.
#include <cmath>
#include "db/annotation/dimensions/OdDbArrowBlocks.h"
#include "db/annotation/dimensions/OdDbDimension.h"
#include "db/annotation/dimensions/OdDbDimensionContextData.h"
#include "db/annotation/dimensions/OdDbDimensionRecomputePE.h"
#include "db/annotation/text/OdDbText.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/entities/OdDbAnnoScaleForDraw.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiDrawable.h"
#include "gi/OdGiGeometry.h"
#include "gi/OdGiOmissionReport.h"
#include "platform/filers/OdDbStub.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/ge/OdGeScale3d.h"
#include "platform/kernel/OdError.h"

namespace {
// True when every entry is within `tol` of the identity's: such a transform is not pushed.
bool isNearIdentity(const OdGeMatrix3d& xform, double tol) {
  for (unsigned row = 0; row < 4; ++row)
    for (unsigned column = 0; column < 4; ++column)
      if (std::fabs(xform(row, column) - (row == column ? 1.0 : 0.0)) > tol) return false;
  return true;
}

// Ends the model transform begun for the block also when a nested drawable throws, so later
// primitives are not placed under it.
class BlockTransformScope {
 public:
  BlockTransformScope(OdGiGeometry& geometry, const OdGeMatrix3d& xform) : m_geometry(geometry) {
    if (isNearIdentity(xform, 1e-10)) return;
    m_geometry.beginModelTransform(xform);
    m_pushed = true;
  }
  ~BlockTransformScope() {
    if (m_pushed) m_geometry.endModelTransform();
  }
  BlockTransformScope(const BlockTransformScope&) = delete;
  BlockTransformScope& operator=(const BlockTransformScope&) = delete;

 private:
  OdGiGeometry& m_geometry;
  bool m_pushed = false;
};
}  // namespace

OdGeMatrix3d OdDbDimension::blockTransform() const {
  assertReadEnabled();
  const OdDbDimensionImpl* record = OdDbDimensionImpl::getImpl(this);
  double rotation = record->blockPlacement().rotation;
  if (!std::isfinite(rotation) || std::fabs(rotation) > 1e10) rotation = 0.0;
  OdGeMatrix3d scaling;
  scaling.setToScaling(record->blockPlacement().scale);
  return OdGeMatrix3d::planeToWorld(record->normal()) *
         OdGeMatrix3d::translation(OdGeVector3d(record->blockPlacement().insertion.x,
                                                record->blockPlacement().insertion.y,
                                                record->m_textPosition.z)) *
         scaling * OdGeMatrix3d::rotation(rotation, OdGeVector3d::kZAxis);
}

namespace {
// The block of that id, when it opens as a block table record that does not hold the dimension.
OdDbObjectPtr openDimensionBlock(const OdDbObject* dimension, const OdDbObjectId& blockId) {
  if (blockId.isNull()) return OdDbObjectPtr();
  OdDbObjectPtr block;
  try {
    block = blockId.openObject(OdDb::kForRead);
  } catch (const OdError&) {
    return OdDbObjectPtr();
  }
  if (block.isNull() || !OdDbBlockTableRecord::cast(block.get())) return OdDbObjectPtr();
  // A dimension stored inside its own block would draw itself without end.
  const OdDbStub* self = OdDbObjectImpl::getImpl(dimension)->stub();
  if (self && self->owner() == blockId) return OdDbObjectPtr();
  return block;
}

// The drawing a pass draws from: the drawing context's, else the dimension's own.
OdDbDatabase* drawDatabaseOf(const OdGiCommonDraw* draw, const OdDbObject* dimension) {
  if (draw && draw->drawContext())
    if (OdDbDatabase* db = OdDbDatabase::cast(draw->drawContext()->database()).get()) return db;
  return dimension->hostDatabase();
}

// Dimensional constraints are shown only while the drawing's DYNCONSTRAINTDISPLAY is on.
bool constraintsShown(const OdDbDatabase* db) {
  return db && OdDbDatabaseImpl::getImpl(db)->m_header.dynconstraintdisplay;
}

// Whether the dimension keeps records per annotation scale and is annotative.
bool dimensionDrawsPerScale(const OdDbDimension* dimension) {
  const OdDbDimensionImpl* impl = OdDbDimensionImpl::getImpl(dimension);
  odDbTakeFiledScaleRecords(dimension, impl->m_scaleRecordsTaken);
  return impl->isAnnotative(dimension);
}
}  // namespace

OdDbObjectPtr OdDbDimension::findDimBlock() const {
  assertReadEnabled();
  return openDimensionBlock(this, OdDbDimensionImpl::getImpl(this)->m_blockId);
}

OdUInt32 OdDbDimension::applyTraitsImpl(OdGiDrawableTraits* traits) const {
  // The block's entities take the dimension's traits where they are ByBlock.
  return OdDbEntity::applyTraitsImpl(traits) | OdGiDrawable::kDrawableIsAnEntity |
         OdGiDrawable::kDrawableIsCompoundObject | OdGiDrawable::kDrawableIsDimension;
}

bool OdDbDimension::drawInWorldImpl(OdGiWorldDraw* worldDraw) const {
  assertReadEnabled();
  // A constraint's display is sized for the screen: each viewport builds its own.
  if (isConstraintDimension()) return !constraintsShown(drawDatabaseOf(worldDraw, this));
  const OdGiRegenType regen = worldDraw->regenerationKind();
  if (regen <= kOdGiForExtents && dimensionDrawsPerScale(this)) {
    if (regen < kOdGiForExtents) return false;
    // Extents take the drawing's current annotation scale.
    drawAtAnnotationScale(worldDraw, worldDraw->worldGeometry());
    return true;
  }
  OdDbObjectPtr block = findDimBlock();
  if (block.isNull()) {
    odGiReportNotDrawn(worldDraw->drawContext(), *this);
    return true;
  }
  OdGiGeometry& geometry = worldDraw->worldGeometry();
  BlockTransformScope scope(geometry, blockTransform());
  geometry.drawNested(block.get());
  return true;
}

void OdDbDimension::drawInViewportImpl(OdGiViewportDraw* viewportDraw) const {
  assertReadEnabled();
  if (isConstraintDimension()) {
    drawConstraintDisplay(viewportDraw);
    return;
  }
  drawAtAnnotationScale(viewportDraw, viewportDraw->viewportGeometry());
}

void OdDbDimension::drawConstraintDisplay(OdGiViewportDraw* viewportDraw) const {
  OdDbDatabase* db = drawDatabaseOf(viewportDraw, this);
  if (!constraintsShown(db)) return;
  OdDbDimensionRecomputePEPtr recompute = odDimensionRecomputePE(this);
  if (recompute.isNull()) {
    odGiReportNotDrawn(viewportDraw->drawContext(), *this);
    return;
  }
  // Grey lines and text whatever the dimension's own colours, text above the line, closed blank
  // arrowheads (when the drawing has that block) kept inside when they fit, the text at its
  // default place in the shape font simplex.shx, 12 pixels high.
  OdDimensionInfo vars = effectiveDimensionVariables();
  OdCmColor grey;
  grey.setColorMethod(OdCmEntityColor::kByColor);
  grey.setRed(186);
  grey.setGreen(186);
  grey.setBlue(186);
  vars.dimclrd = vars.dimclre = vars.dimclrt = grey;
  vars.dimtad = 1;
  vars.dimsah = false;
  if (const OdDbObjectId arrow = odFindArrowBlock(u"_ClosedBlank", db); !arrow.isNull())
    vars.dimblk = arrow;
  vars.dimatfit = 2;
  OdGePoint2d pixels;
  viewportDraw->viewportInfo().numPixelsInUnitSquare(OdGePoint3d::kOrigin, pixels, true);
  if (pixels.x > 1e-10 && vars.dimtxt > 1e-10 && std::isfinite(12.0 / pixels.x / vars.dimtxt))
    vars.dimscale = 12.0 / pixels.x / vars.dimtxt;
  OdString text = OdDbDimensionImpl::getImpl(this)->m_dimensionText;
  if (!text.isEmpty()) text = odDecodeUnicodeEscapes(OdString(u"\\Fsimplex.shx;") + text);
  std::vector<OdDbEntityPtr> entities;
  recompute->composeWithVariables(this, vars, text, entities);
  // The block lives only for this draw; it is built in place, under the plane's frame alone.
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
  for (const OdDbEntityPtr& entity : entities) block->appendOdDbEntity(entity.get());
  const OdDbDimensionImpl* impl = OdDbDimensionImpl::getImpl(this);
  OdGiGeometry& geometry = viewportDraw->viewportGeometry();
  BlockTransformScope scope(
      geometry, OdGeMatrix3d::planeToWorld(impl->normal()) *
                    OdGeMatrix3d::translation(OdGeVector3d(0.0, 0.0, impl->m_textPosition.z)));
  geometry.drawNested(block.get());
}

void OdDbDimension::drawAtAnnotationScale(const OdGiCommonDraw* draw, OdGiGeometry& geometry) const {
  OdDbObjectContextData* shown = nullptr;
  double factor = 1.0;
  if (!odAnnoScaleForDraw(draw, this, shown, factor, false)) return;
  // The block built for the record's scale; the dimension's own for its default record, or when
  // the record's block is missing.
  OdDbObjectPtr block;
  if (const auto* record = dynamic_cast<const OdDbDimensionObjectContextData*>(shown);
      record && !record->fetchIsDefault())
    block = openDimensionBlock(this, record->m_blockId);
  if (block.isNull()) block = findDimBlock();
  if (block.isNull()) {
    odGiReportNotDrawn(draw->drawContext(), *this);
    return;
  }
  BlockTransformScope scope(geometry, blockTransform());
  geometry.drawNested(block.get());
}
