// The paper of a sheet on its layout: the layout's plot device, media, rotation and paper units
// chosen for the sheet's paper, and the drawing's measurement and the layout's limits set from
// it. The mapping keeps fitting the sheet into its own paper: the validator's devices offer
// standard media only, the closest of which can differ from the sheet's paper.
#pragma once

#include "db/core/database/OdDbDatabase.h"
#include "dwfimport/W2dCoordinateMapper.h"

namespace TD_DWF_IMPORT {

// The device a sheet's layout plots with when the validator knows it.
inline constexpr const char16_t* kW2dSheetDevice = u"DWF6 ePlot.pc3";

// Gives the layout of `blockId` the sheet's paper: the stream's plot information when it gave
// one, else `width` by `height` (millimetres when `millimetres`, else inches).
void applyPaperToLayout(OdDbDatabase* db, const OdDbObjectId& blockId, W2dCoordinateMapper& mapper,
                        double width, double height, bool millimetres);

}  // namespace TD_DWF_IMPORT
