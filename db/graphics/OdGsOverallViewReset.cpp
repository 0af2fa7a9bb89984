#include "db/graphics/OdGsOverallViewReset.h"
#include "db/symboltables/viewports/OdDbViewport.h"

OdUInt32 odResetGsViewOfOverallViewport(OdGsView* view, const OdDbViewport* viewport) {
  const OdUInt32 flags = OdDbViewport::overallViewChangeFlags(viewport);
  if (!view || flags == 0) return flags;
  if (flags & (OdDbViewport::kOverallTurned | OdDbViewport::kOverallPerspective)) {
    // The sheet seen from above, centred where the viewport's view centre says, at the field
    // the view already took from the viewport.
    const OdGePoint2d center = viewport->viewCenter();
    const OdGePoint3d target = viewport->viewTargetPoint() + OdGeVector3d(center.x, center.y, 0.0);
    double distance = view->position().distanceTo(view->target());
    if (!(distance > 1e-10)) distance = 1.0;
    view->setView(target + OdGeVector3d::kZAxis * distance, target, OdGeVector3d::kYAxis,
                  view->fieldWidth(), view->fieldHeight(), OdGsView::kParallel);
  }
  if (flags & OdDbViewport::kOverallRendered) view->setMode(OdGsView::k2DOptimized);
  return flags;
}
