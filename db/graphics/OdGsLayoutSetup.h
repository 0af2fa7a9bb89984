// Setting up the views of a layout on a device: for the model layout one view per "*Active"
// viewport record of the drawing, for a paper layout the overall view of the sheet and one view
// per floating viewport. Each answers a layout helper that wraps the device.
#pragma once

#include "gs/OdGsLayoutHelper.h"

class OdGiContextForDbDatabase;
class OdGsDevice;
class OdDbStub;

// The helper of the active layout: the model layout with TILEMODE on, else the paper-space
// block's layout. A drawing without a paper-space block answers the device itself when it is
// a helper already (NotThatKindOfClass otherwise).
OdGsLayoutHelperPtr odSetupLayoutViews(OdGsDevice* device, OdGiContextForDbDatabase* context);
// The helper of the given layout.
OdGsLayoutHelperPtr odSetupLayoutViewsForLayout(OdGsDevice* device,
                                                OdGiContextForDbDatabase* context,
                                                OdDbStub* layoutId);
OdGsLayoutHelperPtr odSetupModelLayoutViews(OdGsDevice* device, OdGiContextForDbDatabase* context);
OdGsLayoutHelperPtr odSetupPaperLayoutViews(OdGsDevice* device, OdDbStub* layoutId,
                                            OdGiContextForDbDatabase* context);
