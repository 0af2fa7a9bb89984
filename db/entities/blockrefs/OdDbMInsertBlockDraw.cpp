// Drawing a multiple insert: the block once per cell of its array, then the attributes at every
// cell; and the extents of the whole array.
#include <algorithm>
#include <cmath>
#include <vector>
#include "db/entities/blockrefs/OdDbBlockRefDraw.h"
#include "db/entities/blockrefs/OdDbMInsertBlock.h"
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiGeometry.h"

namespace {
constexpr int kMaxCells = 1000000;

// The world offset of a cell from the reference's own: its steps through the block's rotation
// and scale.
OdGeVector3d cellOffset(const OdGeMatrix3d& linear, double columns, double rows) {
  OdGeVector3d offset(columns, rows, 0.0);
  offset.transformBy(linear);
  return offset;
}

// Pops the model transforms and the clip boundary pushed for the array when a nested drawable
// throws, so that later primitives are not drawn under this block's transform.
class ArrayScope {
 public:
  explicit ArrayScope(OdGiGeometry& geometry) : m_geometry(geometry) {}
  ~ArrayScope() {
    while (m_transforms > 0) popTransform();
    if (m_clipped) m_geometry.endClipBoundary();
  }
  ArrayScope(const ArrayScope&) = delete;
  ArrayScope& operator=(const ArrayScope&) = delete;
  void pushTransform(const OdGeMatrix3d& xform) {
    m_geometry.beginModelTransform(xform);
    ++m_transforms;
  }
  void popTransform() {
    --m_transforms;
    m_geometry.endModelTransform();
  }
  void noteClip() { m_clipped = true; }

 private:
  OdGiGeometry& m_geometry;
  int m_transforms = 0;
  bool m_clipped = false;
};
}  // namespace

OdDbMInsertBlockImpl::Grid OdDbMInsertBlockImpl::grid() const {
  Grid grid;
  grid.columnStep = m_scale.sx != 0.0 ? m_columnSpacing / m_scale.sx : 0.0;
  grid.rowStep = m_scale.sy != 0.0 ? m_rowSpacing / m_scale.sy : 0.0;
  grid.columns = std::min<int>(std::max<int>(1, m_columns), kMaxCells);
  grid.rows = std::min<int>(std::max<int>(1, m_rows), kMaxCells / grid.columns);
  return grid;
}

OdResult OdDbMInsertBlock::computeGeometricExtents(OdGeExtents3d& extents) const {
  OdGeExtents3d cell;
  const OdResult result = OdDbBlockReference::computeGeometricExtents(cell);
  if (result != eOk) return result;
  const OdDbMInsertBlockImpl::Grid grid = mImpl()->grid();
  OdGeMatrix3d linear = mImpl()->blockTransform();
  linear.setTranslation(OdGeVector3d());
  const double lastColumn = (grid.columns - 1) * grid.columnStep;
  const double lastRow = (grid.rows - 1) * grid.rowStep;
  // The cells lie on a grid: its four corner cells reach as far as any.
  OdGeExtents3d all;
  for (const OdGeVector3d& offset :
       {OdGeVector3d(), cellOffset(linear, lastColumn, 0.0), cellOffset(linear, 0.0, lastRow),
        cellOffset(linear, lastColumn, lastRow)}) {
    all.addPoint(cell.minPoint() + offset);
    all.addPoint(cell.maxPoint() + offset);
  }
  extents = all;
  return eOk;
}

bool OdDbMInsertBlock::drawInWorldImpl(OdGiWorldDraw* worldDraw) const {
  assertReadEnabled();
  const OdDbMInsertBlockImpl* record = mImpl();
  OdDbObjectPtr block = record->openBlockRecord();
  if (block.isNull()) return true;
  OdGiGeometry& geometry = worldDraw->worldGeometry();
  const OdGeMatrix3d blockXform = record->blockTransform();
  const OdDbMInsertBlockImpl::Grid grid = record->grid();
  const double columnStep = grid.columnStep, rowStep = grid.rowStep;
  const int columnCount = grid.columns, rowCount = grid.rows;

  ArrayScope scope(geometry);
  scope.pushTransform(blockXform);
  if (odDbBlockRefPushXclipBoundary(this, worldDraw, geometry)) scope.noteClip();
  for (int row = 0; row < rowCount && !worldDraw->regenAborted(); ++row) {
    for (int column = 0; column < columnCount && !worldDraw->regenAborted(); ++column) {
      scope.pushTransform(
          OdGeMatrix3d::translation(OdGeVector3d(column * columnStep, row * rowStep, 0.0)));
      geometry.drawNested(block.get());
      scope.popTransform();
    }
  }
  scope.popTransform();

  const std::vector<OdDbObjectId> attributes = record->m_attributes.liveIds();
  if (worldDraw->regenerationKind() == kOdGiForExplode || attributes.empty()) return true;
  worldDraw->worldGeometry().openAttributesSegment();
  OdGeMatrix3d linear = blockXform;
  linear.setTranslation(OdGeVector3d());
  for (int row = 0; row < rowCount && !worldDraw->regenAborted(); ++row) {
    for (int column = 0; column < columnCount && !worldDraw->regenAborted(); ++column) {
      // Attributes lie in the drawing's coordinates: each cell only shifts them.
      scope.pushTransform(
          OdGeMatrix3d::translation(cellOffset(linear, column * columnStep, row * rowStep)));
      for (const OdDbObjectId& id : attributes) {
        if (worldDraw->regenAborted()) break;
        OdDbObjectPtr attribute = id.openObject(OdDb::kForRead);
        if (!attribute.isNull()) geometry.drawNested(attribute.get());
      }
      scope.popTransform();
    }
  }
  return true;
}
