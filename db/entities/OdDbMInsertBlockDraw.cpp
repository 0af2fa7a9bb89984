// Drawing a multiple insert: the block once per cell of its array, then the attributes at every
// cell.
#include <algorithm>
#include <cmath>
#include <vector>
#include "db/entities/OdDbBlockRefDraw.h"
#include "db/entities/OdDbMInsertBlock.h"
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiGeometry.h"

namespace {
constexpr int kMaxCells = 1000000;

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

bool OdDbMInsertBlock::drawInWorldImpl(OdGiWorldDraw* worldDraw) const {
  assertReadEnabled();
  const OdDbMInsertBlockImpl* record = mImpl();
  OdDbObjectPtr block = record->openBlockRecord();
  if (block.isNull()) return true;
  OdGiGeometry& geometry = worldDraw->worldGeometry();
  const OdGeMatrix3d blockXform = record->blockTransform();
  // The steps are taken inside the block transform: divided by the scale, they leave cells the
  // spacing apart in the drawing.
  const double columnStep =
      record->m_scale.sx != 0.0 ? record->m_columnSpacing / record->m_scale.sx : 0.0;
  const double rowStep =
      record->m_scale.sy != 0.0 ? record->m_rowSpacing / record->m_scale.sy : 0.0;
  // A damaged or hostile file can ask for a thousand million cells: the drawing stops at a
  // million, row by row, rather than run for hours.
  const int columnCount = std::min<int>(std::max<int>(1, record->m_columns), kMaxCells);
  const int rowCount = std::min<int>(std::max<int>(1, record->m_rows), kMaxCells / columnCount);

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
      OdGeVector3d offset(column * columnStep, row * rowStep, 0.0);
      offset.transformBy(linear);
      scope.pushTransform(OdGeMatrix3d::translation(offset));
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
