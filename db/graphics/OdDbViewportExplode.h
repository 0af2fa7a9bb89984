// Exploding a paper-space viewport: model space drawn through the viewport's view into the
// explode sink, placed where the viewport sits on the sheet and cut to the viewport's outline.
#pragma once

#include "db/symboltables/viewports/OdDbViewportModelToSheet.h"

class OdDbViewport;
class OdRxObject;

// The explode extension the graphics library attaches to the viewport class.
OdRxObject* odDbViewportExplodeExtension();
