// OdDbTableLayout: what a table draws when it has no block of its own, worked out from its grid:
// the grid lines (segments that continue each other joined, none inside a merged range), the
// text of each text cell placed by its alignment within the cell margins, and the block of each
// block cell. Everything is in table coordinates: X along the rows, Y up, the table's top-left
// corner at the origin, so rows go down from it; `odDbTableToWorld` places them.
#pragma once

#include <vector>

#include "platform/filers/OdDbObjectId.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/kernel/OdString.h"

class OdDbTable;
class OdGiWorldDraw;

struct OdDbTableLayoutLine {
  OdGePoint3d start, end;
};

struct OdDbTableLayoutText {
  OdUInt32 row = 0, column = 0;
  OdString text;
  OdGePoint3d location;
  double width = 0.0;   // the text's reference width: the cell's less both margins
  double height = 0.0;  // text height
  int attachment = 1;   // 1 top left ... 9 bottom right
  OdDbObjectId textStyle;
};

struct OdDbTableLayoutBlock {
  OdUInt32 row = 0, column = 0;
  OdDbObjectId block;
  OdGePoint3d position;  // where the block's base point lands
  double scale = 1.0;
};

struct OdDbTableLayout {
  std::vector<OdDbTableLayoutLine> lines;
  std::vector<OdDbTableLayoutText> texts;
  std::vector<OdDbTableLayoutBlock> blocks;
};

// The layout of the table's grid; empty for a table without one.
OdDbTableLayout odDbTableLayoutOf(const OdDbTable* table);
// Table coordinates to world: position, the row direction, the normal; a table that flows
// bottom to top has its rows go up.
OdGeMatrix3d odDbTableToWorld(const OdDbTable* table);
// Draws the layout through the world geometry.
void odDbTableDrawLayout(const OdDbTable* table, OdGiWorldDraw* worldDraw);
