// The DXF boundary the index and filter readers stop at.
#pragma once

class OdDbDxfFiler;

// True at the end of the data or before a group 0 (object end), 100 (subclass marker), 101
// (embedded object) or 1001 (extended data).
bool odDbDxfAtBoundary(OdDbDxfFiler* filer);
