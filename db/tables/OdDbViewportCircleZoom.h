// The viewport classes' answer to the drawing context's circle zoom percent
// (OdDbAbstractViewportData): viewport records and viewport entities their own value.
#pragma once

void odDbAttachViewportCircleZoom();
void odDbDetachViewportCircleZoom();
