#include "db/tablecells/OdDbTableLayout.h"

#include <algorithm>
#include <cmath>

#include "db/annotation/OdDbMText.h"
#include "db/entities/OdDbBlockReference.h"
#include "db/tablecells/OdDbTable.h"
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiGeometry.h"
#include "platform/ge/OdGeExtents3d.h"

namespace {

// Cell edges along both axes: x[c] the left edge of column c, y[r] the top edge of row r (y
// decreasing downwards); one more entry closes the last column and row.
struct TableLayoutEdges {
  std::vector<double> x, y;
};

TableLayoutEdges tableLayoutEdgesOf(const OdDbTable* table) {
  TableLayoutEdges edges;
  const OdUInt32 rows = table->numRows(), columns = table->numColumns();
  edges.x.assign(columns + 1, 0.0);
  edges.y.assign(rows + 1, 0.0);
  // A width or height that is negative or not finite (a damaged file) counts as 0.
  const auto size = [](double value) { return std::isfinite(value) && value > 0.0 ? value : 0.0; };
  for (OdUInt32 c = 0; c < columns; ++c) edges.x[c + 1] = edges.x[c] + size(table->columnWidth(c));
  for (OdUInt32 r = 0; r < rows; ++r) edges.y[r + 1] = edges.y[r] - size(table->rowHeight(r));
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
    for (OdUInt32 c = 0; c < owners.columns; ++c) owners.owner[std::size_t(r) * owners.columns + c] = r * owners.columns + c;
  // Merged ranges of a damaged file may overlap: a cell another range took is not the origin of
  // one, and the cells visited for merging stay within a bound, past which merges are ignored.
  std::size_t budget = std::size_t(1) << 22;
  for (OdUInt32 r = 0; r < owners.rows; ++r)
    for (OdUInt32 c = 0; c < owners.columns; ++c) {
      const OdDbLegacyTableCell& cell = table->cell(r, c);
      if (cell.merged || owners.at(r, c) != r * owners.columns + c) continue;
      const OdUInt32 width = OdUInt32(std::clamp<OdInt32>(cell.mergedWidth, 1, OdInt32(owners.columns - c)));
      const OdUInt32 height = OdUInt32(std::clamp<OdInt32>(cell.mergedHeight, 1, OdInt32(owners.rows - r)));
      if (width == 1 && height == 1) continue;
      if (std::size_t(width) * height > budget) continue;
      budget -= std::size_t(width) * height;
      for (OdUInt32 rr = r; rr < r + height; ++rr)
        for (OdUInt32 cc = c; cc < c + width; ++cc) owners.owner[std::size_t(rr) * owners.columns + cc] = r * owners.columns + c;
    }
  return owners;
}

// Appends the segment, or lengthens the last one when it continues it.
void tableLayoutAddSegment(std::vector<OdDbTableLayoutLine>& lines, const OdGePoint3d& start, const OdGePoint3d& end,
                           bool joinToLast) {
  if (joinToLast && !lines.empty() && lines.back().end.isEqualTo(start)) {
    lines.back().end = end;
    return;
  }
  lines.push_back({start, end});
}

// The text's location in its cell for the attachment (1 to 9).
OdGePoint3d tableLayoutTextPoint(int attachment, double left, double right, double top, double bottom, double hMargin,
                                 double vMargin) {
  const int across = (attachment - 1) % 3, down = (attachment - 1) / 3;
  const double x = across == 0 ? left + hMargin : across == 1 ? (left + right) / 2 : right - hMargin;
  const double y = down == 0 ? top - vMargin : down == 1 ? (top + bottom) / 2 : bottom + vMargin;
  return OdGePoint3d(x, y, 0.0);
}

}  // namespace

OdDbTableLayout odDbTableLayoutOf(const OdDbTable* table) {
  OdDbTableLayout layout;
  if (!table->hasGrid()) return layout;
  const OdUInt32 rows = table->numRows(), columns = table->numColumns();
  const TableLayoutEdges edges = tableLayoutEdgesOf(table);
  const TableLayoutOwners owners = tableLayoutOwnersOf(table);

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
      tableLayoutAddSegment(layout.lines, OdGePoint3d(edges.x[c], edges.y[r], 0.0),
                            OdGePoint3d(edges.x[c + 1], edges.y[r], 0.0), joined);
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
      tableLayoutAddSegment(layout.lines, OdGePoint3d(edges.x[c], edges.y[r], 0.0),
                            OdGePoint3d(edges.x[c], edges.y[r + 1], 0.0), joined);
      joined = true;
    }
  }

  const double hMargin = table->horizontalCellMargin(), vMargin = table->verticalCellMargin();
  for (OdUInt32 r = 0; r < rows; ++r)
    for (OdUInt32 c = 0; c < columns; ++c) {
      if (owners.at(r, c) != r * columns + c) continue;
      const OdDbLegacyTableCell& cell = table->cell(r, c);
      OdUInt32 lastColumn = c, lastRow = r;
      while (lastColumn + 1 < columns && owners.at(r, lastColumn + 1) == r * columns + c) ++lastColumn;
      while (lastRow + 1 < rows && owners.at(lastRow + 1, c) == r * columns + c) ++lastRow;
      const double left = edges.x[c], right = edges.x[lastColumn + 1];
      const double top = edges.y[r], bottom = edges.y[lastRow + 1];
      const int attachment = table->alignment(r, c);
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
        block.position = OdGePoint3d(x - extents.minPoint().x * scale, y - extents.minPoint().y * scale, 0.0);
        layout.blocks.push_back(block);
        continue;
      }
      const OdString text = cell.text(table->hostDatabase());
      if (text.isEmpty()) continue;
      OdDbTableLayoutText placed;
      placed.row = r;
      placed.column = c;
      placed.text = text;
      placed.attachment = attachment;
      placed.height = table->textHeight(r, c);
      placed.textStyle = table->textStyle(r, c);
      placed.width = std::max(0.0, right - left - 2 * hMargin);
      placed.location = tableLayoutTextPoint(attachment, left, right, top, bottom, hMargin, vMargin);
      layout.texts.push_back(placed);
    }
  return layout;
}

OdGeMatrix3d odDbTableToWorld(const OdDbTable* table) {
  const OdGeVector3d normal = table->normal().isZeroLength() ? OdGeVector3d::kZAxis : table->normal().normal();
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
  for (const OdDbTableLayoutLine& line : layout.lines) {
    const OdGePoint3d points[2] = {line.start, line.end};
    geometry.drawPolyline(2, points);
  }
  for (const OdDbTableLayoutText& text : layout.texts) {
    OdDbMTextPtr mtext = OdDbMText::createObject();
    mtext->setPropertiesFrom(table, false);
    if (!text.textStyle.isNull()) mtext->setTextStyle(text.textStyle);
    mtext->setTextHeight(text.height > 0.0 ? text.height : 0.18);
    mtext->setWidth(text.width);
    mtext->setAttachment(text.attachment);
    mtext->setLocation(text.location);
    mtext->setContents(text.text);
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
  geometry.endModelTransform();
}
