// The table fixture the table tests share: a small drawing with a table that has no block of
// its own, and opening a table by its handle.
#pragma once

#include <string>
#include "DxfReadTestSupport.h"
#include "db/tableentity/OdDbTable.h"

// A 2007 drawing with a block "BOX" (a 1 x 1 square from the origin) and a table without a
// block of its own: 3 x 3 cells, widths 2, 3, 4, heights 1; the title merged across the first
// row, a number with its formatted text and a block cell in the second, the first two cells of
// the third merged.
dxfread::Groups tableTestDrawing();

// The table of `handle`, open for read; null when there is none.
OdSmartPtr<OdDbTable> tableTestOpen(OdDbDatabase* db, OdUInt64 handle);
