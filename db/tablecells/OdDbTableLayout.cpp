#include "db/tablecells/OdDbTableLayout.h"
#include <algorithm>
#include <cmath>
#include "db/annotation/OdDbMText.h"
#include "db/entities/OdDbBlockReference.h"
#include "db/tablecells/OdDbTable.h"
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiGeometry.h"
#include "gi/OdGiSubEntityTraits.h"
#include "platform/ge/OdGeExtents3d.h"

namespace {

// Cell edges along both axes: x[c] the left edge of column c, y[r] the top edge of row r (y
// decreasing downwards); one more entry closes the last column and row.
struct TableLayoutEdges {
  std::vector<double> x, y;
};

// `shown`: the rows laid out, one after the other.
TableLayoutEdges tableLayoutEdgesOf(const OdDbTable* table, const std::vector<OdUInt32>& shown) {
  TableLayoutEdges edges;
  const OdUInt32 rows = OdUInt32(shown.size()), columns = table->numColumns();
  edges.x.assign(columns + 1, 0.0);
  edges.y.assign(rows + 1, 0.0);
  // A width or height that is negative or not finite (a damaged file) counts as 0.
  const auto size = [](double value) { return std::isfinite(value) && value > 0.0 ? value : 0.0; };
  for (OdUInt32 c = 0; c < columns; ++c) edges.x[c + 1] = edges.x[c] + size(table->columnWidth(c));
  for (OdUInt32 r = 0; r < rows; ++r)
    edges.y[r + 1] = edges.y[r] - size(table->rowHeight(shown[r]));
  return edges;
}

// For each cell the top-left cell of the merged range that covers it (itself when none).
struct TableLayoutOwners {
  OdUInt32 rows = 0, columns = 0;
  std::vector<OdUInt32> owner;  // row * columns + column of the range's origin
  OdUInt32 at(OdUInt32 r, OdUInt32 c) const { return owner[std::size_t(r) * columns + c]; }
};

TableLayoutOwners tableLayoutOwnersOf(const OdDbTable* table) {
  TableLayoutOwners owners;
  owners.rows = table->numRows();
  owners.columns = table->numColumns();
  owners.owner.resize(std::size_t(owners.rows) * owners.columns);
  for (OdUInt32 r = 0; r < owners.rows; ++r)
    for (OdUInt32 c = 0; c < owners.columns; ++c)
      owners.owner[std::size_t(r) * owners.columns + c] = r * owners.columns + c;
  // Merged ranges of a damaged file may overlap: a cell another range took is not the origin of
  // one, and the cells visited for merging stay within a bound, past which merges are ignored.
  std::size_t budget = std::size_t(1) << 22;
  for (OdUInt32 r = 0; r < owners.rows; ++r)
    for (OdUInt32 c = 0; c < owners.columns; ++c) {
      const OdDbLegacyTableCell& cell = table->cell(r, c);
      if (cell.merged || owners.at(r, c) != r * owners.columns + c) continue;
      const OdUInt32 width =
          OdUInt32(std::clamp<OdInt32>(cell.mergedWidth, 1, OdInt32(owners.columns - c)));
      const OdUInt32 height =
          OdUInt32(std::clamp<OdInt32>(cell.mergedHeight, 1, OdInt32(owners.rows - r)));
      if (width == 1 && height == 1) continue;
      if (std::size_t(width) * height > budget) continue;
      budget -= std::size_t(width) * height;
      for (OdUInt32 rr = r; rr < r + height; ++rr)
        for (OdUInt32 cc = c; cc < c + width; ++cc)
          owners.owner[std::size_t(rr) * owners.columns + cc] = r * owners.columns + c;
    }
  return owners;
}

// Appends the segment, or lengthens the last one when it continues it with the same traits.
void tableLayoutAddSegment(std::vector<OdDbTableLayoutLine>& lines,
                           const OdDbTableLayoutLine& segment, bool joinToLast) {
  if (joinToLast && !lines.empty() && lines.back().end.isEqualTo(segment.start) &&
      lines.back().color == segment.color && lines.back().lineWeight == segment.lineWeight) {
    lines.back().end = segment.end;
    return;
  }
  lines.push_back(segment);
}

// One side of a grid line: visible, colour and lineweight of `edge` of cell (r, c). With
// `asBottom` the edge is the bottom of a piece that ends before the table does: it counts as a
// bottom line of its row type, not as a line inside the rows, unless the cell sets it itself.
struct TableLayoutSide {
  bool visible = false;
  OdCmColor color;
  OdInt16 lineWeight = -2;
};

TableLayoutSide tableLayoutSideOf(const OdDbTable* table, OdUInt32 r, OdUInt32 c, int edge,
                                  bool asBottom = false) {
  TableLayoutSide side;
  if (asBottom) {
    const int type = table->rowType(r);
    side.visible = table->edgeHasOverride(r, c, edge, OdDbLegacyTableCell::kEdgeVisibility)
                       ? table->gridVisibility(r, c, edge) != 0
                       : table->tableGridVisibility(4, type) != 0;
    side.color = table->edgeHasOverride(r, c, edge, OdDbLegacyTableCell::kEdgeColor)
                     ? table->gridColor(r, c, edge)
                     : table->tableGridColor(4, type);
    side.lineWeight = table->edgeHasOverride(r, c, edge, OdDbLegacyTableCell::kEdgeLineweight)
                          ? table->gridLineweight(r, c, edge)
                          : table->tableGridLineweight(4, type);
    return side;
  }
  side.visible = table->gridVisibility(r, c, edge) != 0;
  side.color = table->gridColor(r, c, edge);
  side.lineWeight = table->gridLineweight(r, c, edge);
  return side;
}

bool tableLayoutColorIsOpen(const OdCmColor& color) {
  return color.isByBlockMethod() || (color.isByACI() && color.colorIndex() == 0);
}

// The segment of a grid line between two sides (the second absent at the table's border):
// hidden only when both sides hide it; the traits those of the first visible side, what that
// side leaves by block taken from the other side when it shows.
bool tableLayoutSegmentOf(const TableLayoutSide& first, const TableLayoutSide* second,
                          OdDbTableLayoutLine& segment) {
  const bool secondVisible = second && second->visible;
  if (!first.visible && !secondVisible) return false;
  const TableLayoutSide& own = first.visible ? first : *second;
  const TableLayoutSide* other = first.visible ? (secondVisible ? second : nullptr) : nullptr;
  segment.color = own.color;
  segment.lineWeight = own.lineWeight;
  if (other && tableLayoutColorIsOpen(own.color)) segment.color = other->color;
  if (other && own.lineWeight == -2) segment.lineWeight = other->lineWeight;
  return true;
}

// The text's location in its cell for the attachment (1 to 9).
OdGePoint3d tableLayoutTextPoint(int attachment, double left, double right, double top,
                                 double bottom, double hMargin, double vMargin) {
  const int across = (attachment - 1) % 3, down = (attachment - 1) / 3;
  const double x = across == 0   ? left + hMargin
                   : across == 1 ? (left + right) / 2
                                 : right - hMargin;
  const double y = down == 0 ? top - vMargin : down == 1 ? (top + bottom) / 2 : bottom + vMargin;
  return OdGePoint3d(x, y, 0.0);
}

}  // namespace

namespace {

// Lays out the rows `shown` (in table order, each once) one after the other from the origin,
// shifted by `offset`, into `layout`. Rows that follow each other in the table and are covered
// by one merged range join; a range is drawn whole only when its rows are all shown together
// (a piece of a broken table keeps merged rows together).
void tableLayoutRows(const OdDbTable* table, const TableLayoutOwners& allOwners,
                     const std::vector<OdUInt32>& shown, const OdGeVector3d& offset,
                     OdDbTableLayout& layout) {
  const OdUInt32 rows = OdUInt32(shown.size()), columns = table->numColumns();
  if (rows == 0 || columns == 0) return;
  TableLayoutEdges edges = tableLayoutEdgesOf(table, shown);
  for (double& x : edges.x) x += offset.x;
  for (double& y : edges.y) y += offset.y;
  // The owners of the shown rows; a range's rows that are not shown next to each other split.
  TableLayoutOwners owners;
  owners.rows = rows;
  owners.columns = columns;
  owners.owner.resize(std::size_t(rows) * columns);
  for (OdUInt32 i = 0; i < rows; ++i)
    for (OdUInt32 c = 0; c < columns; ++c) {
      const OdUInt32 owner = allOwners.at(shown[i], c);
      const OdUInt32 ownerRow = owner / columns;
      // The origin row of the range must be shown at the right place above this one.
      const OdUInt32 back = shown[i] - ownerRow;
      const bool together = back <= i && shown[i - back] == ownerRow;
      owners.owner[std::size_t(i) * columns + c] =
          together ? (i - back) * columns + owner % columns : i * columns + c;
    }

  // Horizontal lines: row boundary r between rows r-1 and r; a column's piece is left out where
  // one merged range covers both sides.
  for (OdUInt32 r = 0; r <= rows; ++r) {
    bool joined = false;
    for (OdUInt32 c = 0; c < columns; ++c) {
      const bool inside = r > 0 && r < rows && owners.at(r - 1, c) == owners.at(r, c);
      if (inside) {
        joined = false;
        continue;
      }
      OdDbTableLayoutLine segment{OdGePoint3d(edges.x[c], edges.y[r], 0.0),
                                  OdGePoint3d(edges.x[c + 1], edges.y[r], 0.0)};
      // The line above row r is the top of row r and the bottom of the row shown above it (a
      // repeated label row above a piece's first row too). A piece that ends before the table
      // does closes with its last row's bottom line.
      bool shows = false;
      if (r == 0) {
        shows = tableLayoutSegmentOf(
            tableLayoutSideOf(table, shown[0], c, OdDbLegacyTableCell::kTopEdge), nullptr, segment);
      } else if (r == rows) {
        const bool pieceEnd = shown[r - 1] + 1 < table->numRows();
        shows = tableLayoutSegmentOf(
            tableLayoutSideOf(table, shown[r - 1], c, OdDbLegacyTableCell::kBottomEdge, pieceEnd),
            nullptr, segment);
      } else {
        const TableLayoutSide above =
            tableLayoutSideOf(table, shown[r - 1], c, OdDbLegacyTableCell::kBottomEdge);
        shows = tableLayoutSegmentOf(
            tableLayoutSideOf(table, shown[r], c, OdDbLegacyTableCell::kTopEdge), &above, segment);
      }
      if (!shows) {
        joined = false;
        continue;
      }
      tableLayoutAddSegment(layout.lines, segment, joined);
      joined = true;
    }
  }
  for (OdUInt32 c = 0; c <= columns; ++c) {
    bool joined = false;
    for (OdUInt32 r = 0; r < rows; ++r) {
      const bool inside = c > 0 && c < columns && owners.at(r, c - 1) == owners.at(r, c);
      if (inside) {
        joined = false;
        continue;
      }
      OdDbTableLayoutLine segment{OdGePoint3d(edges.x[c], edges.y[r], 0.0),
                                  OdGePoint3d(edges.x[c], edges.y[r + 1], 0.0)};
      const TableLayoutSide left =
          c > 0 ? tableLayoutSideOf(table, shown[r], c - 1, OdDbLegacyTableCell::kRightEdge)
                : TableLayoutSide();
      const bool shows =
          c < columns ? tableLayoutSegmentOf(
                            tableLayoutSideOf(table, shown[r], c, OdDbLegacyTableCell::kLeftEdge),
                            c > 0 ? &left : nullptr, segment)
                      : tableLayoutSegmentOf(left, nullptr, segment);
      if (!shows) {
        joined = false;
        continue;
      }
      tableLayoutAddSegment(layout.lines, segment, joined);
      joined = true;
    }
  }

  const double hMargin = table->horizontalCellMargin(), vMargin = table->verticalCellMargin();
  for (OdUInt32 i = 0; i < rows; ++i)
    for (OdUInt32 c = 0; c < columns; ++c) {
      if (owners.at(i, c) != i * columns + c) continue;
      const OdUInt32 r = shown[i];
      const OdDbLegacyTableCell& cell = table->cell(r, c);
      OdUInt32 lastColumn = c, lastRow = i;
      while (lastColumn + 1 < columns && owners.at(i, lastColumn + 1) == i * columns + c)
        ++lastColumn;
      while (lastRow + 1 < rows && owners.at(lastRow + 1, c) == i * columns + c) ++lastRow;
      const double left = edges.x[c], right = edges.x[lastColumn + 1];
      const double top = edges.y[i], bottom = edges.y[lastRow + 1];
      const int attachment = table->alignment(r, c);
      if (const OdDbTableCellContents several = odDbTableCellContentsOf(table, r, c);
          !several.items.empty()) {
        odDbTableLayoutCellContents(table, r, c, several, {left, right, top, bottom}, layout);
        continue;
      }
      if (cell.cellType == OdDbLegacyTableCell::kBlockCell) {
        if (cell.contentId.isNull()) continue;
        OdDbTableLayoutBlock block;
        block.row = r;
        block.column = c;
        block.block = cell.contentId;
        // The block's extents at scale 1 decide where its base point goes: fitted into the cell
        // less its margins when the cell fits it automatically, else at the cell's scale, placed
        // by the alignment.
        OdDbBlockReferencePtr probe = OdDbBlockReference::createObject();
        probe->setBlockTableRecord(cell.contentId);
        OdGeExtents3d extents;
        if (probe->geometricExtents(extents) != eOk || !extents.isValidExtents()) {
          block.position = OdGePoint3d((left + right) / 2, (top + bottom) / 2, 0.0);
          layout.blocks.push_back(block);
          continue;
        }
        const double blockWidth = extents.maxPoint().x - extents.minPoint().x;
        const double blockHeight = extents.maxPoint().y - extents.minPoint().y;
        double scale = cell.blockScale > 0.0 ? cell.blockScale : 1.0;
        if (cell.autoFit) {
          const double roomX = std::max(0.0, right - left - 2 * hMargin);
          const double roomY = std::max(0.0, top - bottom - 2 * vMargin);
          double fit = 1.0;
          if (blockWidth > 0.0) fit = roomX / blockWidth;
          if (blockHeight > 0.0) fit = std::min(fit, roomY / blockHeight);
          if (fit > 0.0) scale = fit;
        }
        const int across = (attachment - 1) % 3, down = (attachment - 1) / 3;
        const double x = across == 0   ? left + hMargin
                         : across == 1 ? (left + right - blockWidth * scale) / 2
                                       : right - hMargin - blockWidth * scale;
        const double y = down == 0   ? top - vMargin - blockHeight * scale
                         : down == 1 ? (top + bottom - blockHeight * scale) / 2
                                     : bottom + vMargin;
        block.scale = scale;
        block.position =
            OdGePoint3d(x - extents.minPoint().x * scale, y - extents.minPoint().y * scale, 0.0);
        layout.blocks.push_back(block);
        continue;
      }
      const OdString text = table->cellText(r, c);
      if (text.isEmpty()) continue;
      OdDbTableLayoutText placed;
      placed.row = r;
      placed.column = c;
      placed.text = text;
      placed.attachment = attachment;
      placed.height = table->textHeight(r, c);
      placed.textStyle = table->textStyle(r, c);
      placed.width = std::max(0.0, right - left - 2 * hMargin);
      placed.location =
          tableLayoutTextPoint(attachment, left, right, top, bottom, hMargin, vMargin);
      layout.texts.push_back(placed);
    }
}

}  // namespace

std::vector<OdDbTableLayoutPiece> odDbTableLayoutPieces(const OdDbTable* table) {
  std::vector<OdDbTableLayoutPiece> pieces;
  const OdUInt32 rows = table->numRows();
  if (!table->hasGrid()) return pieces;
  const std::vector<OdDbTableBreakRowRange> ranges = table->breakPieces();
  if (ranges.size() < 2) {
    OdDbTableLayoutPiece whole;
    for (OdUInt32 r = 0; r < rows; ++r) whole.rows.push_back(r);
    pieces.push_back(std::move(whole));
    return pieces;
  }
  // Each piece: the label rows at its top, its body rows, the label rows at its bottom; placed
  // at its offset, which the table's plane gives and the table's own axes take.
  OdUInt32 firstBody = 0, bodyEnd = rows;
  table->labelRowsHeight(firstBody, bodyEnd);
  const OdGeVector3d normal =
      table->normal().isZeroLength() ? OdGeVector3d::kZAxis : table->normal().normal();
  const OdGeMatrix3d toTable = odDbTableToWorld(table).inverse();
  const OdGeMatrix3d planeToWorld = OdGeMatrix3d::planeToWorld(normal);
  for (const OdDbTableBreakRowRange& range : ranges) {
    OdDbTableLayoutPiece piece;
    for (OdUInt32 r = 0; r < firstBody; ++r) piece.rows.push_back(r);
    for (OdInt64 r = std::max<OdInt64>(range.firstRow, firstBody);
         r <= range.lastRow && r < OdInt64(bodyEnd); ++r)
      piece.rows.push_back(OdUInt32(r));
    for (OdUInt32 r = bodyEnd; r < rows; ++r) piece.rows.push_back(r);
    piece.offset = toTable * (planeToWorld * range.position.asVector());
    piece.offset.z = 0.0;
    pieces.push_back(std::move(piece));
  }
  return pieces;
}

OdDbTableLayout odDbTableLayoutOf(const OdDbTable* table) {
  OdDbTableLayout layout;
  if (!table->hasGrid()) return layout;
  const TableLayoutOwners owners = tableLayoutOwnersOf(table);
  for (const OdDbTableLayoutPiece& piece : odDbTableLayoutPieces(table))
    tableLayoutRows(table, owners, piece.rows, piece.offset, layout);
  return layout;
}

OdGeMatrix3d odDbTableToWorld(const OdDbTable* table) {
  const OdGeVector3d normal =
      table->normal().isZeroLength() ? OdGeVector3d::kZAxis : table->normal().normal();
  OdGeVector3d xAxis = table->direction();
  xAxis -= normal * xAxis.dotProduct(normal);
  if (xAxis.isZeroLength()) xAxis = normal.perpVector();
  xAxis.normalize();
  OdGeVector3d yAxis = normal.crossProduct(xAxis);
  if (table->flowDirection() == 1) yAxis = -yAxis;
  OdGeMatrix3d toWorld;
  toWorld.setCoordSystem(table->position(), xAxis, yAxis, normal);
  return toWorld;
}

void odDbTableDrawLayout(const OdDbTable* table, OdGiWorldDraw* worldDraw) {
  const OdDbTableLayout layout = odDbTableLayoutOf(table);
  OdGiGeometry& geometry = worldDraw->worldGeometry();
  geometry.beginModelTransform(odDbTableToWorld(table));
  OdGiSubEntityTraits& traits = worldDraw->entityTraits();
  const OdCmEntityColor tableColor = traits.currentTrueColor();
  const OdInt32 tableLineWeight = traits.currentLineWeight();
  for (const OdDbTableLayoutText& text : layout.texts) {
    OdDbMTextPtr mtext = odDbTableLayoutMText(text);
    mtext->setPropertiesFrom(table, false);
    geometry.drawNested(mtext.get());
  }
  for (const OdDbTableLayoutBlock& block : layout.blocks) {
    OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
    reference->setPropertiesFrom(table, false);
    reference->setBlockTableRecord(block.block);
    reference->setPosition(block.position);
    reference->setScaleFactors(OdGeScale3d(block.scale, block.scale, block.scale));
    geometry.drawNested(reference.get());
  }
  // The grid lines last, over the contents, as in the block a table stores (and makes).
  for (const OdDbTableLayoutLine& line : layout.lines) {
    // A colour or lineweight by block or by layer (the block's layer is the table's) is the
    // table's own.
    const bool ownColor =
        !line.color.isByBlockMethod() && !line.color.isByLayer() && line.color.colorIndex() != 0;
    traits.assignTrueColor(ownColor ? line.color.entityColor() : tableColor);
    traits.assignLineWeight(line.lineWeight >= 0 ? line.lineWeight : tableLineWeight);
    const OdGePoint3d points[2] = {line.start, line.end};
    geometry.drawPolyline(2, points);
  }
  traits.assignTrueColor(tableColor);
  traits.assignLineWeight(tableLineWeight);
  geometry.endModelTransform();
}

OdDbMTextPtr odDbTableLayoutMText(const OdDbTableLayoutText& text) {
  OdDbMTextPtr mtext = OdDbMText::createObject();
  if (!text.textStyle.isNull()) mtext->setTextStyle(text.textStyle);
  mtext->setTextHeight(text.height > 0.0 ? text.height : 0.18);
  mtext->setWidth(text.width);
  mtext->setAttachment(text.attachment);
  mtext->setLocation(text.location);
  mtext->setContents(text.text);
  return mtext;
}
