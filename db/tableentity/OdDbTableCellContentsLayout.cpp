// The layout of a cell that holds several contents (texts and blocks in any mix): each content
// is measured, the contents are arranged side by side, one below the other, or flowing like
// words in lines, and the arrangement as a whole is placed in the cell by the cell's alignment.
// Within an arrangement the contents line up as the alignment says: side by side on their tops,
// middles or bottoms; one below the other on their left sides, centres or right sides; in a
// flowing line as side by side. Blocks that fit automatically share out the room the texts and
// the other blocks leave.
#include <algorithm>
#include <cmath>
#include "db/entities/blockrefs/OdDbBlockReference.h"
#include "db/tableentity/OdDbTable.h"
#include "db/tableentity/OdDbTableLayout.h"
#include "platform/ge/OdGeExtents3d.h"

namespace {

// One content as measured and then placed, in the arrangement's own coordinates (x right, y up).
struct CellContentPlaced {
  bool present = false;  // an empty text or a block without extents takes no room
  bool isBlock = false;
  double width = 0.0, height = 0.0;  // at the block's scale; unscaled while it fits itself
  OdGeVector3d offset;               // a block's lower-left corner from its base point, scaled
  double scale = 1.0;                // 0: the block fits itself into the room it gets
  OdDbTableLayoutText text;
  OdDbTableLayoutBlock block;
};

// The measured size of a text at a reference width.
void cellContentMeasureText(CellContentPlaced& placed, double referenceWidth) {
  placed.text.width = std::max(0.0, referenceWidth);
  placed.text.location = OdGePoint3d::kOrigin;
  OdDbMTextPtr mtext = odDbTableLayoutMText(placed.text);
  OdGePoint3d corners[4];
  mtext->boxCorners(corners, 0.0, 0.0);
  placed.width = corners[0].distanceTo(corners[1]);
  placed.height = corners[0].distanceTo(corners[2]);
}

CellContentPlaced cellContentMeasure(const OdDbTableCellContentItem& item, OdUInt32 row,
                                     OdUInt32 column, int attachment, double referenceWidth) {
  CellContentPlaced placed;
  placed.isBlock = item.isBlock;
  if (!item.isBlock) {
    if (item.text.isEmpty()) return placed;
    placed.text.row = row;
    placed.text.column = column;
    placed.text.text = item.text;
    placed.text.height = item.textHeight;
    placed.text.textStyle = item.textStyle;
    placed.text.attachment = attachment;
    cellContentMeasureText(placed, referenceWidth);
    // A little more than the measured width, so the text keeps the lines it was measured with.
    placed.text.width = placed.width + 0.1;
    placed.present = std::isfinite(placed.width) && std::isfinite(placed.height);
    return placed;
  }
  if (item.block.isNull()) return placed;
  OdDbBlockReferencePtr probe = OdDbBlockReference::createObject();
  probe->setBlockTableRecord(item.block);
  OdGeExtents3d extents;
  if (probe->geometricExtents(extents) != eOk || !extents.isValidExtents()) return placed;
  placed.scale = item.autoScale ? 0.0 : item.scale;
  const double factor = item.autoScale ? 1.0 : item.scale;
  placed.width = (extents.maxPoint().x - extents.minPoint().x) * factor;
  placed.height = (extents.maxPoint().y - extents.minPoint().y) * factor;
  placed.offset = extents.minPoint().asVector() * factor;
  placed.offset.z = 0.0;
  placed.block.row = row;
  placed.block.column = column;
  placed.block.block = item.block;
  placed.present = std::isfinite(placed.width) && std::isfinite(placed.height);
  return placed;
}

// A block that fits itself takes the factor that brings it within the room; the factor of one
// that does not is its scale.
void cellContentFitBlock(CellContentPlaced& placed, double roomWidth, double roomHeight) {
  double factor = placed.scale;
  if (factor == 0.0) {
    factor = 1.0;
    if (placed.width > 0.0 && placed.height > 0.0)
      factor = std::min(roomWidth / placed.width, roomHeight / placed.height);
    else if (placed.width > 0.0)
      factor = roomWidth / placed.width;
    else if (placed.height > 0.0)
      factor = roomHeight / placed.height;
    if (!(factor > 0.0) || !std::isfinite(factor)) factor = 1.0;
    placed.width *= factor;
    placed.height *= factor;
    placed.offset *= factor;
  }
  placed.block.scale = factor;
}

// Places the content with its lower-left corner at `corner`.
void cellContentPlaceAt(CellContentPlaced& placed, const OdGePoint3d& corner) {
  if (placed.isBlock) {
    placed.block.position = corner - placed.offset;
    return;
  }
  const int across = (placed.text.attachment - 1) % 3, down = (placed.text.attachment - 1) / 3;
  placed.text.location =
      OdGePoint3d(corner.x + placed.width * (across / 2.0),
                  corner.y + placed.height * (1.0 - down / 2.0), 0.0);
}

// Side by side from x = 0, lined up with the first content: its bottom at y = 0.
void cellContentsSideBySide(std::vector<CellContentPlaced>& contents, int attachment,
                            double roomWidth, double roomHeight, double spacing) {
  const int down = (attachment - 1) / 3;
  double x = 0.0, reference = -1.0;
  for (CellContentPlaced& placed : contents) {
    if (!placed.present) continue;
    if (placed.isBlock) cellContentFitBlock(placed, roomWidth, roomHeight);
    if (reference < 0.0) reference = placed.height;
    const double y = down == 0   ? reference - placed.height
                     : down == 1 ? (reference - placed.height) / 2
                                 : 0.0;
    cellContentPlaceAt(placed, OdGePoint3d(x, y, 0.0));
    x += placed.width + spacing;
  }
}

// One below the other from y = 0 down, lined up with the first content: its left side at x = 0.
void cellContentsOneBelowTheOther(std::vector<CellContentPlaced>& contents, int attachment,
                                  double roomWidth, double roomHeight, double spacing) {
  const int across = (attachment - 1) % 3;
  double y = 0.0, reference = -1.0;
  for (CellContentPlaced& placed : contents) {
    if (!placed.present) continue;
    if (placed.isBlock) cellContentFitBlock(placed, roomWidth, roomHeight);
    if (reference < 0.0) reference = placed.width;
    const double x = across == 0   ? 0.0
                     : across == 1 ? (reference - placed.width) / 2
                                   : reference - placed.width;
    cellContentPlaceAt(placed, OdGePoint3d(x, y - placed.height, 0.0));
    y -= placed.height + spacing;
  }
}

// In lines `lineWidth` wide, each lined up as side by side; a text that overruns its line goes
// to the next one, unless twice its text height still fits in what the line has left: then it is
// narrowed to that. Blocks never start a line.
void cellContentsFlowing(std::vector<CellContentPlaced>& contents, int attachment,
                         double roomWidth, double lineWidth, double lineHeight, double spacing) {
  const int down = (attachment - 1) / 3;
  double x = 0.0, lineTop = 0.0, reference = -1.0, tallest = 0.0;
  for (CellContentPlaced& placed : contents) {
    if (!placed.present) continue;
    if (placed.isBlock) cellContentFitBlock(placed, roomWidth, lineHeight);
    if (!placed.isBlock && x > 0.0 && x + placed.width > lineWidth) {
      if (2 * placed.text.height > lineWidth - x) {
        lineTop -= tallest + spacing;
        x = 0.0;
        reference = -1.0;
        tallest = 0.0;
      } else {
        cellContentMeasureText(placed, lineWidth - x);
        placed.width = placed.text.width;
      }
    }
    if (reference < 0.0) reference = placed.height;
    const double y = down == 0   ? lineTop - placed.height
                     : down == 1 ? lineTop - (reference + placed.height) / 2
                                 : lineTop - reference;
    cellContentPlaceAt(placed, OdGePoint3d(x, y, 0.0));
    tallest = std::max(tallest, placed.height);
    x += placed.width + spacing;
  }
}

// The box the placed content covers.
void cellContentAddExtents(const CellContentPlaced& placed, OdGeExtents3d& extents) {
  OdGePoint3d corner;
  if (placed.isBlock) {
    corner = placed.block.position + placed.offset;
  } else {
    const int across = (placed.text.attachment - 1) % 3, down = (placed.text.attachment - 1) / 3;
    corner = placed.text.location - OdGeVector3d(placed.width * (across / 2.0),
                                                 placed.height * (1.0 - down / 2.0), 0.0);
  }
  extents.addPoint(corner);
  extents.addPoint(corner + OdGeVector3d(placed.width, placed.height, 0.0));
}

}  // namespace

void odDbTableLayoutCellContents(const OdDbTable* table, OdUInt32 row, OdUInt32 column,
                                 const OdDbTableCellContents& contents, const OdDbTableCellBox& box,
                                 OdDbTableLayout& layout) {
  const std::size_t count = contents.items.size();
  if (count == 0) return;
  const int attachment = std::clamp(table->alignment(row, column), 1, 9);
  const double width = box.right - box.left, height = box.top - box.bottom;
  const double hMargin = table->horizontalCellMargin(), vMargin = table->verticalCellMargin();
  const int arrangement =
      contents.arrangement == 2 || contents.arrangement == 4 ? contents.arrangement : 1;
  const double spacing =
      arrangement == 2 ? contents.horizontalSpacing : contents.verticalSpacing;
  const double gaps = double(count - 1) * spacing;

  // Measure: texts side by side get an equal share of the width, texts one below the other the
  // whole width. What blocks of a fixed scale take and how many contents share the rest.
  std::vector<CellContentPlaced> placed;
  placed.reserve(count);
  double fixedWidth = 0.0, fixedHeight = 0.0;
  int sharing = 0, fitting = 0;
  for (const OdDbTableCellContentItem& item : contents.items) {
    const double reference = arrangement == 2 ? width / double(count) : width;
    placed.push_back(cellContentMeasure(item, row, column, attachment, reference));
    placed.back().text.color = table->cellContentColor(row, column);
    const CellContentPlaced& one = placed.back();
    if (!one.present) continue;
    ++sharing;
    if (one.isBlock && one.scale == 0.0) {
      ++fitting;
    } else if (one.isBlock) {
      fixedWidth += one.width;
      fixedHeight += one.height;
    }
  }
  if (sharing == 0) return;
  const double share = fitting > 0 ? double(sharing) : 1.0;
  const double roomWidth = (width - gaps - fixedWidth - 2 * hMargin) / share;
  const double roomHeight = (height - gaps - fixedHeight - 2 * vMargin) / share;
  if (arrangement == 2) {
    cellContentsSideBySide(placed, attachment, roomWidth, height - 2 * vMargin, spacing);
  } else if (arrangement == 4 || roomWidth < 2 * table->textHeight(row, column)) {
    // A flow too narrow for two text heights goes one below the other.
    cellContentsOneBelowTheOther(placed, attachment, width - 2 * hMargin, roomHeight, spacing);
  } else {
    cellContentsFlowing(placed, attachment, roomWidth, width - 2 * hMargin, height - 2 * vMargin,
                        spacing);
  }

  // The arrangement as a whole, placed in the cell by the alignment within the margins.
  OdGeExtents3d extents;
  for (const CellContentPlaced& one : placed)
    if (one.present) cellContentAddExtents(one, extents);
  if (!extents.isValidExtents()) return;
  const double across = double((attachment - 1) % 3), down = double((attachment - 1) / 3);
  const double groupWidth = extents.maxPoint().x - extents.minPoint().x;
  const double groupHeight = extents.maxPoint().y - extents.minPoint().y;
  const double x = across == 0.0   ? box.left + hMargin
                   : across == 1.0 ? (box.left + box.right - groupWidth) / 2
                                   : box.right - hMargin - groupWidth;
  const double y = down == 0.0   ? box.top - vMargin - groupHeight
                   : down == 1.0 ? (box.top + box.bottom - groupHeight) / 2
                                 : box.bottom + vMargin;
  const OdGeVector3d shift = OdGePoint3d(x, y, 0.0) - extents.minPoint();
  for (CellContentPlaced& one : placed) {
    if (!one.present) continue;
    if (one.isBlock) {
      one.block.position += shift;
      layout.blocks.push_back(one.block);
    } else {
      one.text.location += shift;
      layout.texts.push_back(one.text);
    }
  }
}
