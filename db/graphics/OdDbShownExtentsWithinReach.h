// The extents of what a space shows, its entities measured one by one so that one reaching
// beyond any drawing (a file's 1e308) is left out instead of zooming the rest down to a dot.
// Model space and a sheet measure through this one walk, so what a layer's state leaves out
// of the zoom is the same in both.
#pragma once

#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/viewports/OdDbViewport.h"
#include "platform/ge/OdGeExtents3d.h"

// The block's entities as its view shows them, those reaching beyond any drawing left out:
// none that is invisible or on a frozen layer. Entities on a layer that is only off are
// measured, as the block's own measure takes them. `sheet`, when the block is a sheet, is the
// sheet's own viewport: what lies on a layer frozen there is hidden too, and the sheet's
// viewports are left to the pass that knows which of them show something. False when nothing
// was measured; `extents` is then left as it was.
bool odDbShownExtentsWithinReach(const OdDbBlockTableRecord& block, const OdDbViewport* sheet,
                                 OdGeExtents3d& extents);
