/*
 * Sets a viewport object's view around what it shows, working through the object's view extension.
 * Extents are taken in world coordinates, or from the drawing limits where the object gives none,
 * then moved into eye coordinates and handed to the zoom with the margin. The small class at the
 * end offers the same zoom to callers that know only the extension interface.
 */
#include "db/graphics/OdDbZoomViewport.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/object/OdDbObject.h"
#include "db/graphics/OdDbAbstractViewPEImpl.h"
#include "db/symboltables/viewports/OdDbViewportTableRecord.h"
#include "db/symboltables/viewports/OdDbViewportZoomPE.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {
// The drawing limits stand in for the extents of an empty model space.
bool limitsExtents(const OdDbObject* object, OdGeExtents3d& extents) {
  // Only a viewport table record falls back on the limits; any other object without extents keeps
  // its view.
  if (!object->isKindOf(OdDbViewportTableRecord::desc())) return false;
  const OdDbDatabase* db = object->hostDatabase();
  if (!db) return false;
  const OdGePoint2d lo = db->getLIMMIN();
  const OdGePoint2d hi = db->getLIMMAX();
  if (lo.isEqualTo(hi)) return false;
  extents.set(OdGePoint3d(lo.x, lo.y, 0.0), OdGePoint3d(hi.x, hi.y, 0.0));
  return true;
}
}  // namespace

void odZoomViewportToExtents(OdDbObject* viewportObject) {
  OdAbstractViewPEPtr pe = odAbstractViewPEOrThrow(viewportObject);
  OdGeExtents3d extents;
  if (!pe->viewportObjectExtents(viewportObject, extents, 0) &&
      !limitsExtents(viewportObject, extents))
    return;
  if (!extents.isValidExtents()) return;
  OdGeBoundBlock3d box(extents.minPoint(), extents.maxPoint());
  box.transformBy(pe->worldToEye(viewportObject));
  pe->zoomExtents(viewportObject, &box, kViewportZoomMargin);
}

namespace {
class ViewportZoom : public OdDbViewportZoomPE {
 public:
  void zoomToExtents(OdDbObject* viewportObject) const override {
    odZoomViewportToExtents(viewportObject);
  }
};
}  // namespace

OdRxObject* odDbViewportZoomExtension() {
  // Built on the first call; every caller gets the address of this one object.
  static OdStaticRxObject<ViewportZoom> extension;
  return &extension;
}
