// Justified single-line text of a DXF file placed from its alignment points after the read.
#pragma once

class OdDbDatabase;

// When the host asks for it (DxfTextAdjustAlignment), every single-line text of the drawing
// whose justification is not left/baseline gets its insertion point, and for aligned and fit
// text its rotation, height or width factor, computed again from its alignment points. Many
// programs that write DXF give only the points the justification refers to and leave the rest
// at its defaults. A text whose recomputation fails stays as read, with a host warning.
void odDbTextsRealignAfterDxfLoad(OdDbDatabase* db);
