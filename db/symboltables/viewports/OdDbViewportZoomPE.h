// How a viewport record's close reaches the zoom to extents: measuring what a viewport shows
// needs the graphics views, which live in the library above this one. That library attaches an
// implementation to the viewport record's class; without one, a step that needs the zoom fails
// with NotThatKindOfClass.
#pragma once

#include "platform/kernel/OdRxObject.h"

class OdDbObject;

class OdDbViewportZoomPE : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OdDbViewportZoomPE);

 public:
  // Sets the viewport object's view around what it shows, with the zoom margin.
  virtual void zoomToExtents(OdDbObject* viewportObject) const = 0;
};

void odDbViewportZoomInitClass();
void odDbViewportZoomUninitClass();

class OdDbViewportTableRecord;

// The UCS of a record that keeps its own UCS becomes the drawing's model-space UCS (and its
// elevation ELEVATION); when that changed the UCS, every record that follows the UCS turns to
// the plan view of it and is zoomed to its extents. Nothing for a record without its own UCS.
void odApplyUcsFollow(OdDbViewportTableRecord* record);
