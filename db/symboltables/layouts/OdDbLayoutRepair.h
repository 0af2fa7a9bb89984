// Layouts made consistent after a drawing is read.
#pragma once

class OdDbDatabase;
class OdDbLayout;

// Every entry of the layout dictionary a layout whose block points back at it (other entries
// removed; a layout without a readable block erased), a layout for model space and for paper
// space (made when missing), and the tab orders 0, 1, 2 ... in their previous order (equal tab
// orders keep their dictionary order). A DXF read's layouts rebuild their viewport lists from
// their blocks; `mayHoldViewports` false (the drawing holds no viewport) spares the walks of the
// blocks, which could find none.
void odFixLayoutsAfterLoad(OdDbDatabase* db, bool mayHoldViewports = true);
// The order of layouts by tab.
bool odLayoutTabOrderLess(const OdDbLayout* a, const OdDbLayout* b);
