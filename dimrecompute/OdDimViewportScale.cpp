#include "dimrecompute/OdDimViewportScale.h"
#include <cmath>
#include "db/core/database/OdDbDatabase.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/layouts/OdDbLayout.h"
#include "db/symboltables/viewports/OdDbViewport.h"

namespace {

// The model units one paper unit shows in the viewport; 0 when the viewport shows nothing.
double viewportModelUnitsPerPaperUnit(const OdDbViewport* viewport) {
  if (viewport->isOverallViewport() || !viewport->isOn()) return 0.0;
  const double height = viewport->height(), viewHeight = viewport->viewHeight();
  if (!(height > 1e-10) || !(viewHeight > 1e-10)) return 0.0;
  const double scale = viewHeight / height;
  return std::isfinite(scale) ? scale : 0.0;
}

// Whether the model point lies in the part of model space the viewport shows (plan views: the
// view centre is taken in world x and y about the target).
bool viewportShowsPoint(const OdDbViewport* viewport, const OdGePoint3d& point) {
  const OdGePoint3d target = viewport->viewTargetPoint();
  const OdGePoint2d center = viewport->viewCenter();
  const double halfHeight = viewport->viewHeight() / 2.0;
  const double halfWidth = halfHeight * viewport->width() / viewport->height();
  return std::fabs(point.x - (target.x + center.x)) <= halfWidth &&
         std::fabs(point.y - (target.y + center.y)) <= halfHeight;
}

}  // namespace

double odDimViewportDimscale(const OdDbDimension* dimension) {
  OdDbDatabase* db = dimension->hostDatabase();
  if (!db) return 1.0;
  const OdDbObjectId modelSpace = db->idOfModelSpaceBlock();
  const OdDbObjectId owner = dimension->owningObjectId();
  if (owner != modelSpace) {
    OdDbObjectPtr ownerObject = owner.openObject();
    const OdDbBlockTableRecord* block = OdDbBlockTableRecord::cast(ownerObject.get()).get();
    if (block && block->isLayout()) return 1.0;  // drawn on the sheet itself
  }
  // The layouts are few, where the blocks may be many.
  const OdDbObjectId layoutsId = db->idOfLayoutDictionary(false);
  if (layoutsId.isNull()) return 1.0;
  OdDbObjectPtr layoutsObject = layoutsId.openObject();
  const OdDbDictionary* layouts = OdDbDictionary::cast(layoutsObject.get()).get();
  if (!layouts) return 1.0;
  const OdGePoint3d textPosition = dimension->textPosition();
  double first = 0.0;
  for (const auto& entry : layouts->entries()) {
    OdDbObjectPtr layoutObject = entry.second.openObject();
    const OdDbLayout* layout = OdDbLayout::cast(layoutObject.get()).get();
    if (!layout || layout->isModelLayout()) continue;
    for (const OdDbObjectId& id : layout->collectViewportIds()) {
      OdDbObjectPtr viewportObject = id.openObject();
      const OdDbViewport* viewport = OdDbViewport::cast(viewportObject.get()).get();
      if (!viewport) continue;
      const double scale = viewportModelUnitsPerPaperUnit(viewport);
      if (scale == 0.0) continue;
      if (viewportShowsPoint(viewport, textPosition)) return scale;
      if (first == 0.0) first = scale;
    }
  }
  return first == 0.0 ? 1.0 : first;
}
