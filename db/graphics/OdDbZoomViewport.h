// Zooming a model-space viewport record or a paper-space viewport to what it shows.
#pragma once

class OdDbObject;

// The margin around the extents that a zoomed viewport keeps.
constexpr double kViewportZoomMargin = 1.02;

// Sets the object's view around the extents of the drawing it shows, widened by the margin.
// An object that carries no view raises NotThatKindOfClass. A model-space record of an empty
// drawing shows its limits instead; when those are a single point the view is left alone.
void odZoomViewportToExtents(OdDbObject* viewportObject);

class OdRxObject;
// The zoom the viewport records' close hooks reach through their class (OdDbViewportZoomPE).
OdRxObject* odDbViewportZoomExtension();
