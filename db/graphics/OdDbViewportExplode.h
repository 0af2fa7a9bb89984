// Exploding a paper-space viewport: model space drawn through the viewport's view into the
// explode sink, placed where the viewport sits on the sheet and cut to the viewport's outline.
#pragma once

#include "platform/ge/OdGeMatrix3d.h"

class OdDbViewport;
class OdRxObject;

// Maps model space through the viewport's view onto its place on the sheet: the view's eye
// frame (target, direction, twist), the view centre moved to the viewport's centre and model
// units scaled to paper units (height over view height). Depth is kept, scaled alike, so the
// map stays a similarity and circles stay circles; the sheet shows the xy plane of the result.
// Throws 5 "Invalid input" for a viewport without a usable view height or size.
OdGeMatrix3d odDbViewportModelToSheet(const OdDbViewport* viewport);

// The explode extension the graphics library attaches to the viewport class.
OdRxObject* odDbViewportExplodeExtension();
