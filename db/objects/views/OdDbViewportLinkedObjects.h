// Attaches to the viewport class its reach to the UCS records, visual styles and suns of this
// library (see OdDbViewportLinkedObjectsPE).
#pragma once

void odDbAttachViewportLinkedObjects();
void odDbDetachViewportLinkedObjects();
