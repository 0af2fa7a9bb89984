// OdDbTableLayout: what a table draws when it has no block of its own, worked out from its grid:
// the cells' backgrounds, the grid lines (segments that continue each other with the same colour
// and lineweight joined, none inside a merged range, none where the grid line is hidden on both
// sides, a double line as two lines half its spacing either side), the text of each text cell
// placed by its alignment and quarter turn within the cell margins, and the block of each block
// cell, in rows and columns grown to what their texts need. Everything is in table coordinates:
// X along the rows, Y up, the table's top-left corner at the origin, so rows go down from it;
// `odDbTableToWorld` places them.
#pragma once

#include <vector>
#include "db/annotation/mtext/OdDbMText.h"
#include "db/core/values/OdCmColor.h"
#include "db/entities/curves/OdDbSolid.h"
#include "platform/filers/OdDbObjectId.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/kernel/OdString.h"

class OdDbTable;
class OdGiWorldDraw;

struct OdDbTableLayoutLine {
  OdGePoint3d start, end;
  // The grid line's own colour and lineweight; by block (the table's) unless a format says.
  OdCmColor color = OdCmColor::OdCmColorFromMethod(OdCmEntityColor::kByBlock);
  OdInt16 lineWeight = -2;
};

struct OdDbTableLayoutText {
  OdUInt32 row = 0, column = 0;
  OdString text;
  OdGePoint3d location;
  double width = 0.0;   // the text's reference width: the cell's less both margins
  double height = 0.0;  // text height
  int attachment = 1;   // 1 top left ... 9 bottom right
  double rotation = 0.0;
  OdDbObjectId textStyle;
  // The cell's content colour; by block (the table's) unless the cell, its row type or the
  // table style gives another.
  OdCmColor color = OdCmColor::OdCmColorFromMethod(OdCmEntityColor::kByBlock);
};

// A cell's background: a filled four-sided solid over the cell's box, its corners in the solid's
// order (top left, top right, bottom left, bottom right).
struct OdDbTableLayoutFill {
  OdGePoint3d corners[4];
  OdCmColor color;
};

struct OdDbTableLayoutBlock {
  OdUInt32 row = 0, column = 0;
  OdDbObjectId block;
  OdGePoint3d position;  // where the block's base point lands
  double scale = 1.0;
};

struct OdDbTableLayout {
  std::vector<OdDbTableLayoutFill> fills;
  std::vector<OdDbTableLayoutLine> lines;
  std::vector<OdDbTableLayoutText> texts;
  std::vector<OdDbTableLayoutBlock> blocks;
};

// One piece of the table as it is laid out: the rows it shows, in order, and where its top-left
// corner lies in table coordinates. A table that is not broken is one piece of every row; a
// broken one has a piece per row range, each with the repeated label rows.
struct OdDbTableLayoutPiece {
  std::vector<OdUInt32> rows;
  OdGeVector3d offset;
};
std::vector<OdDbTableLayoutPiece> odDbTableLayoutPieces(const OdDbTable* table);

// One content of a cell that holds several (the content form of 2008-and-later tables): a text
// (its value as the cell shows values, or its field's last result) or a block.
struct OdDbTableCellContentItem {
  bool isBlock = false;
  OdString text;
  double textHeight = 0.0;
  OdDbObjectId textStyle;
  OdDbObjectId block;
  double scale = 1.0;      // the block's scale
  bool autoScale = false;  // the block is scaled to share out the cell's room instead
};

// The contents of a cell that holds several, with how they are arranged: 1 flowing like words,
// 2 side by side, 4 one below the other (any other value flows), and the spacing between them
// across and down.
struct OdDbTableCellContents {
  int arrangement = 1;
  double horizontalSpacing = 0.0, verticalSpacing = 0.0;
  std::vector<OdDbTableCellContentItem> items;
};
// From the content read with the table while it still describes the grid; no items for a cell
// with one content or none (the grid's cell says all there is).
OdDbTableCellContents odDbTableCellContentsOf(const OdDbTable* table, OdUInt32 row,
                                              OdUInt32 column);

// A cell's box in table coordinates.
struct OdDbTableCellBox {
  double left = 0.0, right = 0.0, top = 0.0, bottom = 0.0;
};
// Lays out the several contents of cell (row, column) in its box: measured, arranged, and the
// arrangement as a whole placed in the box by the cell's alignment within its margins; appends
// the texts and blocks to `layout`.
void odDbTableLayoutCellContents(const OdDbTable* table, OdUInt32 row, OdUInt32 column,
                                 const OdDbTableCellContents& contents, const OdDbTableCellBox& box,
                                 OdDbTableLayout& layout);

// The column widths and row heights a layout uses: the table's (a width or height that is
// negative or not finite counts as 0), each row then column grown once, by an equal share over
// the rows or columns a cell spans, to what its text cells need: the text's lines (or one line
// of an empty cell) with the margins, a third of the text height more for a single line; a text
// turned a quarter needs its lines across the column and one line down the row. Nothing shrinks.
struct OdDbTableLayoutSizes {
  std::vector<double> columnWidths, rowHeights;
};
OdDbTableLayoutSizes odDbTableFittedSizes(const OdDbTable* table);
// The sizes the table is drawn at: its own when it has a block of its own (the block shows
// them), else the fitted ones.
OdDbTableLayoutSizes odDbTableDrawnSizes(const OdDbTable* table);

// The layout of the table's grid, every piece, at the fitted sizes (or the sizes given); empty
// for a table without one.
OdDbTableLayout odDbTableLayoutOf(const OdDbTable* table);
OdDbTableLayout odDbTableLayoutOf(const OdDbTable* table, const OdDbTableLayoutSizes& sizes);
// Table coordinates to world: position, the row direction, the normal; a table that flows
// bottom to top has its rows go up.
OdGeMatrix3d odDbTableToWorld(const OdDbTable* table);
// Where the texts and blocks of a table flowing upwards are drawn from: the table's mirror of
// its rows undone (the identity for a table flowing down), so that they read the right way
// round. A content is drawn through `odDbTableToWorld` times this, at this times its place.
OdGeMatrix3d odDbTableUpright(const OdDbTable* table);
// A text of the layout as multiline text (style, height, reference width, attachment, place,
// colour);
// without a height of its own it gets 0.18.
OdDbMTextPtr odDbTableLayoutMText(const OdDbTableLayoutText& text);
// A background of the layout as a solid, its colour left to the caller.
OdDbSolidPtr odDbTableLayoutSolid(const OdDbTableLayoutFill& fill);
// Draws the layout through the world geometry.
void odDbTableDrawLayout(const OdDbTable* table, OdGiWorldDraw* worldDraw);
