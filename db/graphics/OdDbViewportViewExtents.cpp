// The extents a viewport entity is zoomed to. The sheet's own viewport shows the sheet: its
// drawn entities and the rectangles of the viewports that show something on it. A switched-off
// viewport still draws its frame and a hidden one still shows its view, so only a viewport that
// is both hidden and switched off leaves no mark on the sheet and must not widen it.
#include "db/core/database/OdDbDatabase.h"
#include "db/graphics/OdDbAbstractViewPEImpl.h"
#include "db/graphics/OdDbGraphicsPEHelpers.h"
#include "db/graphics/OdDbShownExtentsWithinReach.h"
#include "db/graphics/OdDbViewFrame.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/layouts/OdDbLayout.h"
#include "db/symboltables/viewports/OdDbViewport.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/kernel/OdError.h"

namespace {
using namespace OdDbGraphicsPEHelpers;

// The sheet's drawn entities, as its view draws them. The viewports are left to the rectangle
// pass, which knows which of them are shown.
bool sheetContentExtents(const OdDbViewport* sheet, OdGeExtents3d& extents) {
  OdDbObjectPtr object = openForRead(sheet->owningObjectId());
  auto* block = dynamic_cast<OdDbBlockTableRecord*>(object.get());
  return block && odDbShownExtentsWithinReach(*block, sheet, extents);
}

// The layout's own extents stand in when nothing was measured; a layout that cannot be had
// leaves the block as it is.
bool addLayoutExtents(const OdDbViewport* viewport, bool overall, OdGeBoundBlock3d& block,
                      const OdGeMatrix3d& worldToEye) {
  OdDbDatabase* db = viewport->hostDatabase();
  if (!db) throw OdError(eNoDatabase);
  const OdDbObjectId blockId = overall ? viewport->owningObjectId() : db->idOfModelSpaceBlock();
  OdDbObjectPtr object = openForRead(odDbLayoutIdOfBlock(blockId));
  auto* layout = dynamic_cast<OdDbLayout*>(object.get());
  OdGeExtents3d box;  // invalid until the layout answers
  if (!layout || layout->geometricExtents(box) != eOk || !box.isValidExtents()) return false;
  block.set(box.minPoint(), box.maxPoint());
  block.setToBox(false);
  block.transformBy(worldToEye);
  odRealignBoundBlock(block);
  return true;
}

// Adds the paper rectangles of the sheet's other viewports that are visible or switched on.
// Only the sheet's own viewport frames others; false when its layout cannot be opened.
bool addViewportRectangles(const OdDbViewport* viewport, bool overall, OdGeBoundBlock3d& block,
                           bool& extentsValid, const OdGeMatrix3d& worldToEye) {
  if (!overall) return true;
  OdDbObjectPtr object = openForRead(odDbLayoutIdOfBlock(viewport->owningObjectId()));
  auto* layout = dynamic_cast<OdDbLayout*>(object.get());
  if (!layout) return false;
  const OdDbObjectIdArray ids = layout->collectViewportIds();
  if (ids.size() < 2) return true;
  const OdDbObjectId self = viewport->selfId();
  for (const OdDbObjectId& id : ids) {
    if (id == self) continue;
    OdDbObjectPtr other = openForRead(id);
    auto* shown = dynamic_cast<OdDbViewport*>(other.get());
    // Every listed viewport has a number, so being on is all that being displayed asks here.
    if (!shown || (shown->visibility() == 1 && !shown->isOn())) continue;
    const OdGePoint3d centre = shown->centerPoint();
    const OdGeVector3d halfX(shown->width() / 2.0, 0.0, 0.0);
    const OdGeVector3d halfY(0.0, shown->height() / 2.0, 0.0);
    for (const OdGePoint3d& corner : {centre - halfX - halfY, centre - halfX + halfY,
                                      centre + halfX - halfY, centre + halfX + halfY}) {
      const OdGePoint3d eye = worldToEye * corner;
      if (extentsValid) {
        block.extend(eye);
      } else {
        block.set(eye, eye);
        extentsValid = true;
      }
    }
  }
  odRealignBoundBlock(block);
  return true;
}
}  // namespace

bool OdDbViewportEntityViewPE::viewExtentsWithViewports(const OdRxObject* viewportObject,
                                                        OdGeBoundBlock3d& extents, bool addOnly,
                                                        bool& extentsValid,
                                                        const OdGeMatrix3d* worldToEye) const {
  const auto* viewport = as<OdDbViewport>(viewportObject);
  OdDbDatabase* db = viewport->hostDatabase();
  if (!db) throw OdError(eNoDatabase);
  const bool overall = viewport->isOverallViewport();
  // The measures are taken in world coordinates, the frame the zoom works in.
  const OdGeMatrix3d identity;
  const OdGeMatrix3d& transform = worldToEye ? *worldToEye : identity;
  if (addOnly) {
    addViewportRectangles(viewport, overall, extents, extentsValid, transform);
    return extentsValid;
  }
  OdGeExtents3d content;
  extentsValid = overall ? sheetContentExtents(viewport, content)
                         : viewportObjectExtents(viewportObject, content, 0);
  if (extentsValid) {
    extents.set(content.minPoint(), content.maxPoint());
    extents.setToBox(false);
    extents.transformBy(transform);
    odRealignBoundBlock(extents);
  }
  addViewportRectangles(viewport, overall, extents, extentsValid, transform);
  // An untouched block would zoom onto a point: say that nothing was found instead.
  return extentsValid || addLayoutExtents(viewport, overall, extents, transform);
}
