// Attaches to the viewport class its reach to the UCS records and visual styles of this library
// (see OdDbViewportLinkedObjectsPE).
#pragma once

void odDbAttachViewportLinkedObjects();
void odDbDetachViewportLinkedObjects();
