// The overall viewport of a paper layout shows the sheet: whatever a file stored in it, its
// graphics view is a plain top view in 2D wireframe.
#pragma once

#include "gs/OdGsView.h"

class OdDbViewport;

// Undoes on the overall viewport's view what its viewport entity departs from a plain top view
// with (OdDbViewport::overallViewChangeFlags) and answers those flags; 0 and nothing done for a
// viewport that is not a layout's overall one.
OdUInt32 odResetGsViewOfOverallViewport(OdGsView* view, const OdDbViewport* viewport);
