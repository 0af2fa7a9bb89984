#include "db/tableentity/OdDbTableLayout.h"
#include <algorithm>
#include <cmath>
#include "db/annotation/mtext/OdDbMText.h"
#include "db/annotation/text/OdDbTextStyleTableRecord.h"
#include "db/entities/blockrefs/OdDbBlockReference.h"
#include "db/entities/curves/OdDbSolid.h"
#include "db/tableentity/OdDbTable.h"
#include "db/tableentity/OdDbTableEdges.h"
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiGeometry.h"
#include "gi/traits/OdGiSubEntityTraits.h"
#include "platform/ge/OdGeExtents3d.h"

namespace {

// Cell edges along both axes: x[c] the left edge of column c, y[r] the top edge of row r (y
// decreasing downwards); one more entry closes the last column and row.
struct TableLayoutEdges {
  std::vector<double> x, y;
};

// `shown`: the rows laid out, one after the other.
TableLayoutEdges tableLayoutEdgesOf(const OdDbTableLayoutSizes& sizes,
                                    const std::vector<OdUInt32>& shown) {
  TableLayoutEdges edges;
  const OdUInt32 rows = OdUInt32(shown.size()), columns = OdUInt32(sizes.columnWidths.size());
  edges.x.assign(columns + 1, 0.0);
  edges.y.assign(rows + 1, 0.0);
  for (OdUInt32 c = 0; c < columns; ++c) edges.x[c + 1] = edges.x[c] + sizes.columnWidths[c];
  for (OdUInt32 r = 0; r < rows; ++r) edges.y[r + 1] = edges.y[r] - sizes.rowHeights[shown[r]];
  return edges;
}

// The table's own sizes; a width or height that is negative or not finite (a damaged file)
// counts as 0.
OdDbTableLayoutSizes tableLayoutStoredSizes(const OdDbTable* table) {
  const auto size = [](double value) { return std::isfinite(value) && value > 0.0 ? value : 0.0; };
  OdDbTableLayoutSizes sizes;
  for (OdUInt32 c = 0; c < table->numColumns(); ++c)
    sizes.columnWidths.push_back(size(table->columnWidth(c)));
  for (OdUInt32 r = 0; r < table->numRows(); ++r)
    sizes.rowHeights.push_back(size(table->rowHeight(r)));
  return sizes;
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

// The quarter turn of a cell's content: 1, 2 or 3 when its rotation is (within 1e-10) a
// quarter, a half or three quarters of a turn, else 0.
int tableLayoutQuarterTurn(double rotation) {
  constexpr double kTolerance = 1e-10;
  if (std::fabs(rotation - OdaPI / 2) <= kTolerance) return 1;
  if (std::fabs(rotation - OdaPI) <= kTolerance || std::fabs(rotation + OdaPI) <= kTolerance)
    return 2;
  if (std::fabs(rotation - 3 * OdaPI / 2) <= kTolerance) return 3;
  return 0;
}

// Where a text's insertion point lies from its cell's top-left corner (x right, y up, so a point
// inside the cell has y below 0), for its attachment (1 to 9) and rotation: the box of the
// turned text, w wide and h high as measured along its own lines, sits in the cell by the
// attachment within the margins mL (left and right) and mT (top and bottom).
OdGePoint2d tableLayoutTextOffset(int attachment, double rotation, double W, double H, double mL,
                                  double mT, double w, double h) {
  const int a = std::clamp(attachment, 1, 9) - 1;
  const int q = tableLayoutQuarterTurn(rotation);
  if (std::fabs(rotation) <= 1e-10 || q != 0) {
    const OdGePoint2d quarters[9][4] = {
        {{mL, -mT}, {mL, -mT - w}, {mL + w, -mT - h}, {mL + h, -mT}},
        {{W / 2, -mT},
         {W / 2 - h / 2, -mT - w / 2},
         {W / 2, -mT - h},
         {W / 2 + h / 2, -mT - w / 2}},
        {{W - mL, -mT}, {W - mL - h, -mT}, {W - mL - w, -mT - h}, {W - mL, -mT - w}},
        {{mL, -H / 2},
         {mL + h / 2, -H / 2 - w / 2},
         {mL + w, -H / 2},
         {mL + h / 2, -H / 2 + w / 2}},
        {{W / 2, -H / 2}, {W / 2, -H / 2}, {W / 2, -H / 2}, {W / 2, -H / 2}},
        {{W - mL, -H / 2},
         {W - mL - h / 2, -H / 2 + w / 2},
         {W - mL - w, -H / 2},
         {W - mL - h / 2, -H / 2 - w / 2}},
        {{mL, mT - H}, {mL + h, mT - H}, {mL + w, mT - H + h}, {mL, mT - H + w}},
        {{W / 2, mT - H},
         {W / 2 + h / 2, mT - H + w / 2},
         {W / 2, mT - H + h},
         {W / 2 - h / 2, mT - H + w / 2}},
        {{W - mL, mT - H}, {W - mL, mT - H + w}, {W - mL - w, mT - H + h}, {W - mL - h, mT - H}},
    };
    return quarters[a][q];
  }
  // Any other angle: by the quadrant it turns the text into (a negative angle counts as the
  // first).
  const double s = std::sin(rotation), c = std::cos(rotation);
  const int k = rotation < OdaPI / 2 ? 0 : rotation < OdaPI ? 1 : rotation < 3 * OdaPI / 2 ? 2 : 3;
  const OdGePoint2d turned[9][4] = {
      {{mL, -mT - s * w},
       {mL - c * w, -mT - s * w + c * h},
       {mL - c * w - s * h, -mT + c * h},
       {mL - s * h, -mT}},
      {{W / 2 - s * h / 2, -mT - s * w / 2},
       {W / 2 - s * h / 2, -mT - s * w / 2 + c * h},
       {W / 2 - s * h / 2, -mT + s * w / 2 + c * h},
       {W / 2 - s * h / 2, -mT + s * w / 2}},
      {{W - mL - s * h, -mT},
       {W - mL + c * w - s * h, -mT + c * h},
       {W - mL + c * w, -mT + c * h + s * w},
       {W - mL, -mT + s * w}},
      {{mL + s * h / 2, -H / 2 - s * w / 2},
       {mL + s * h / 2 - c * w, -H / 2 - s * w / 2},
       {mL - s * h / 2 - c * w, -H / 2 - s * w / 2},
       {mL - s * h / 2, -H / 2 - s * w / 2}},
      {{W / 2, -H / 2}, {W / 2, -H / 2}, {W / 2, -H / 2}, {W / 2, -H / 2}},
      {{W - mL - s * h / 2, -H / 2 + s * w / 2},
       {W - mL + c * w - s * h / 2, -H / 2 + s * w / 2},
       {W - mL + c * w + s * h / 2, -H / 2 + s * w / 2},
       {W - mL + s * h / 2, -H / 2 + s * w / 2}},
      {{mL + s * h, mT - H},
       {mL + s * h - c * w, mT - H - c * h},
       {mL - c * w, mT - H - c * h - s * w},
       {mL, mT - H - s * w}},
      {{W / 2 + s * h / 2, mT - H + s * w / 2},
       {W / 2 + s * h / 2, mT - H + s * w / 2 - c * h},
       {W / 2 + s * h / 2, mT - H - s * w / 2 - c * h},
       {W / 2 + s * h / 2, mT - H - s * w / 2}},
      {{W - mL, mT - H + s * w},
       {W - mL + c * w, mT - H + s * w - c * h},
       {W - mL + c * w + s * h, mT - H - c * h},
       {W - mL + s * h, mT - H}},
  };
  return turned[a][k];
}

bool tableLayoutStyleIsVertical(const OdDbObjectId& styleId) {
  OdDbObjectPtr object;
  if (styleId.isNull() || styleId.tryOpenReferenced(object, OdDb::kForRead, false) != eOk)
    return false;
  const auto* style = dynamic_cast<const OdDbTextStyleTableRecord*>(object.get());
  return style && style->isVertical();
}

// The text of text cell (r, c) at its cell's size W x H: reference width the cell's less both
// margins (its height less both when the text turns a quarter or three quarters), not yet
// placed; an empty text when the cell shows none.
OdDbTableLayoutText tableLayoutCellText(const OdDbTable* table, OdUInt32 r, OdUInt32 c, double W,
                                        double H) {
  OdDbTableLayoutText text;
  text.row = r;
  text.column = c;
  text.text = table->cellText(r, c);
  text.attachment = table->alignment(r, c);
  text.height = table->textHeight(r, c);
  text.textStyle = table->textStyle(r, c);
  text.color = table->cellContentColor(r, c);
  const double rotation = table->cell(r, c).rotation;
  text.rotation = std::isfinite(rotation) ? rotation : 0.0;
  // A text turned a quarter, and a text of a vertical style (its lines run down the cell),
  // wraps at the cell's height less both margins.
  const bool across = tableLayoutQuarterTurn(text.rotation) % 2 == 1;
  text.width = across || tableLayoutStyleIsVertical(text.textStyle)
                   ? std::max(0.0, H - 2 * table->verticalCellMargin())
                   : std::max(0.0, W - 2 * table->horizontalCellMargin());
  return text;
}

// The measured width and height of a text along its own lines, measured with the fonts of the
// table's drawing (the text takes the table's properties, its layer among them, and with them
// its drawing).
void tableLayoutMeasureText(const OdDbTable* table, const OdDbTableLayoutText& text, double& w,
                            double& h) {
  OdDbTableLayoutText unturned = text;
  unturned.rotation = 0.0;
  unturned.location = OdGePoint3d::kOrigin;
  OdDbMTextPtr mtext = odDbTableLayoutMText(unturned);
  mtext->setPropertiesFrom(table, false);
  OdGePoint3d corners[4];
  mtext->boxCorners(corners, 0.0, 0.0);
  w = corners[0].distanceTo(corners[1]);
  h = corners[0].distanceTo(corners[2]);
  if (!std::isfinite(w)) w = 0.0;
  if (!std::isfinite(h)) h = 0.0;
}

// The room text cell (r, c) needs at its cell's size W x H, margins included.
void tableLayoutTextRequirement(const OdDbTable* table, OdUInt32 r, OdUInt32 c, double W, double H,
                                double& needWidth, double& needHeight) {
  const OdDbTableLayoutText text = tableLayoutCellText(table, r, c, W, H);
  const double mL = table->horizontalCellMargin(), mT = table->verticalCellMargin();
  const bool across = tableLayoutQuarterTurn(text.rotation) % 2 == 1;
  const double th = text.height > 0.0 ? text.height : 0.18;
  if (text.text.isEmpty()) {
    // One line of the cell's text height.
    needWidth = 2 * mL + (across ? 4.0 / 3.0 * th : th);
    needHeight = 2 * mT + (across ? th : 4.0 / 3.0 * th);
    return;
  }
  double w = 0.0, h = 0.0;
  tableLayoutMeasureText(table, text, w, h);
  needWidth = 2 * mL + (across ? h : th);
  needHeight = 2 * mT + (across ? th : h);
  // A single line gets a third of its height more.
  if (!(h - th > 1e-10)) needHeight += th / 3;
}

// The extents of a block inserted at the origin at scale 1; false when it has none.
bool tableLayoutBlockExtents(const OdDbObjectId& blockId, OdGeExtents3d& extents) {
  OdDbBlockReferencePtr probe = OdDbBlockReference::createObject();
  probe->setBlockTableRecord(blockId);
  extents = OdGeExtents3d();
  return probe->geometricExtents(extents) == eOk && extents.isValidExtents();
}

// The room block cell (r, c) needs, margins included: its block at the cell's scale; nothing
// when the block fits itself into the cell or has no extents.
void tableLayoutBlockRequirement(const OdDbTable* table, OdUInt32 r, OdUInt32 c, double& needWidth,
                                 double& needHeight) {
  needWidth = needHeight = 0.0;
  const OdDbLegacyTableCell& cell = table->cell(r, c);
  OdGeExtents3d extents;
  if (cell.contentId.isNull() || cell.autoFit || !tableLayoutBlockExtents(cell.contentId, extents))
    return;
  const double scale = cell.blockScale > 0.0 ? cell.blockScale : 1.0;
  needWidth =
      2 * table->horizontalCellMargin() + (extents.maxPoint().x - extents.minPoint().x) * scale;
  needHeight =
      2 * table->verticalCellMargin() + (extents.maxPoint().y - extents.minPoint().y) * scale;
}

// The room a cell of several contents needs: the extents of its contents as they are arranged
// in a cell of W x H.
void tableLayoutContentsRequirement(const OdDbTable* table, OdUInt32 r, OdUInt32 c,
                                    const OdDbTableCellContents& contents, double W, double H,
                                    double& needWidth, double& needHeight) {
  needWidth = needHeight = 0.0;
  OdDbTableLayout arranged;
  odDbTableLayoutCellContents(table, r, c, contents, {0.0, W, 0.0, -H}, arranged);
  OdGeExtents3d extents;
  for (const OdDbTableLayoutText& text : arranged.texts) {
    OdDbMTextPtr mtext = odDbTableLayoutMText(text);
    mtext->setPropertiesFrom(table, false);
    OdGePoint3d corners[4];
    mtext->boxCorners(corners, 0.0, 0.0);
    for (const OdGePoint3d& corner : corners) extents.addPoint(corner);
  }
  for (const OdDbTableLayoutBlock& block : arranged.blocks) {
    OdGeExtents3d box;
    if (!tableLayoutBlockExtents(block.block, box)) continue;
    box.transformBy(OdGeMatrix3d::translation(block.position.asVector()) *
                    OdGeMatrix3d::scaling(block.scale));
    extents.addExt(box);
  }
  if (!extents.isValidExtents()) return;
  needWidth = extents.maxPoint().x - extents.minPoint().x;
  needHeight = extents.maxPoint().y - extents.minPoint().y;
}

// The grid line styles of the rows shown: whether an edge (the table's edge bits) of the cell in
// shown row i and column c is a double line, and half its spacing. Cells outside have single
// lines.
class TableLayoutDoubles {
 public:
  TableLayoutDoubles(const OdDbTable* table, const std::vector<OdUInt32>& shown)
      : m_rows(OdInt64(shown.size())), m_columns(table->numColumns()) {
    for (OdInt64 i = 0; i < m_rows; ++i)
      for (OdInt64 c = 0; c < m_columns; ++c)
        for (int e = 0; e < 4; ++e) {
          const int edge = 1 << e;
          const OdUInt32 row = shown[std::size_t(i)], column = OdUInt32(c);
          if (table->gridLineStyle(row, column, edge) != 2) continue;
          // Only a table with double lines keeps a word per edge.
          if (m_half.empty()) m_half.assign(std::size_t(m_rows * m_columns * 4), kSingle);
          m_half[slot(i, c, edge)] = table->gridDoubleLineSpacing(row, column, edge) / 2;
        }
  }
  bool any() const { return !m_half.empty(); }
  bool dbl(OdInt64 i, OdInt64 c, int edge) const {
    return any() && inside(i, c) && m_half[slot(i, c, edge)] >= 0.0;
  }
  double half(OdInt64 i, OdInt64 c, int edge) const {
    return dbl(i, c, edge) ? m_half[slot(i, c, edge)] : 0.0;
  }
  OdInt64 rows() const { return m_rows; }

 private:
  bool inside(OdInt64 i, OdInt64 c) const {
    return i >= 0 && c >= 0 && i < m_rows && c < m_columns;
  }
  std::size_t slot(OdInt64 i, OdInt64 c, int edge) const {
    const int e = edge == 1 ? 0 : edge == 2 ? 1 : edge == 4 ? 2 : 3;
    return std::size_t((i * m_columns + c) * 4 + e);
  }
  // Half the spacing of each edge's double line; below 0 for a single line.
  static constexpr double kSingle = -1.0;
  OdInt64 m_rows, m_columns;
  std::vector<double> m_half;
};

constexpr int kLayoutTop = OdDbLegacyTableCell::kTopEdge,
              kLayoutBottom = OdDbLegacyTableCell::kBottomEdge,
              kLayoutLeft = OdDbLegacyTableCell::kLeftEdge,
              kLayoutRight = OdDbLegacyTableCell::kRightEdge;

// The two lines of a double segment of `edge` of cell (i, c), both the segment when called:
// line A (a0, a1) above or left of it, line B (b0, b1) below or right of it, each moved half the
// spacing off the segment and their ends moved to meet the double lines across them at the
// corners. In table coordinates columns advance along +X (R) and rows along -Y (C).
void tableLayoutOffsetDouble(const TableLayoutDoubles& d, OdInt64 i, OdInt64 c, int edge,
                             OdGePoint3d& a0, OdGePoint3d& a1, OdGePoint3d& b0, OdGePoint3d& b1) {
  const OdGeVector3d R(1, 0, 0), C(0, -1, 0);
  const double m = d.half(i, c, edge);
  if (edge == kLayoutTop || edge == kLayoutBottom) {
    a0 -= m * C, a1 -= m * C, b0 += m * C, b1 += m * C;
    if (edge == kLayoutBottom) {
      if (d.dbl(i, c, kLayoutLeft)) a0 += m * R, b0 -= m * R;
      if (d.dbl(i, c, kLayoutRight)) a1 -= m * R, b1 += m * R;
      return;
    }
    const bool upperLeft = i > 0 && d.dbl(i - 1, c, kLayoutLeft);
    const bool upperRight = i > 0 && d.dbl(i - 1, c, kLayoutRight);
    if (upperLeft) a0 += d.half(i - 1, c, kLayoutLeft) * R;
    if (upperRight) a1 -= d.half(i - 1, c, kLayoutRight) * R;
    if (d.dbl(i, c, kLayoutLeft)) {
      b0 += d.half(i, c, kLayoutLeft) * R;
      if (!upperLeft) a0 -= d.half(i, c, kLayoutLeft) * R;
    } else if (upperLeft) {
      b0 -= d.half(i - 1, c, kLayoutLeft) * R;
    }
    if (d.dbl(i, c, kLayoutRight)) {
      b1 -= d.half(i, c, kLayoutRight) * R;
      if (!upperRight) a1 += d.half(i, c, kLayoutRight) * R;
    } else if (upperRight) {
      b1 += d.half(i - 1, c, kLayoutRight) * R;
    }
    return;
  }
  if (edge == kLayoutRight) {
    a0 += m * R, a1 += m * R, b0 -= m * R, b1 -= m * R;
    if (d.dbl(i, c, kLayoutTop)) a0 -= m * C, b0 += m * C;
    if (d.dbl(i, c, kLayoutBottom)) a1 += m * C, b1 -= m * C;
    return;
  }
  a0 -= m * R, a1 -= m * R, b0 += m * R, b1 += m * R;
  if (c > 0) {
    const bool topLeft = d.dbl(i, c - 1, kLayoutTop), top = d.dbl(i, c, kLayoutTop);
    if (topLeft)
      a0 += m * C;
    else if (top)
      a0 -= m * C;
    if (top)
      b0 += m * C;
    else if (topLeft)
      b0 -= m * C;
    a1 += (d.dbl(i, c - 1, kLayoutBottom) ? -m : m) * C;
    b1 += (d.dbl(i, c, kLayoutBottom) ? -m : m) * C;
    return;
  }
  if (d.dbl(i, 0, kLayoutTop)) a0 -= m * C, b0 += m * C;
  if (d.dbl(i, 0, kLayoutBottom)) {
    if (i == 0) {
      b1 -= m * C;
    } else {
      a1 += m * C, b1 -= m * C;
    }
  }
}

// The ends of a single segment of `edge` of cell (i, c) moved to where it meets double lines
// across it.
void tableLayoutTrimSingle(const TableLayoutDoubles& d, OdInt64 i, OdInt64 c, int edge,
                           OdGePoint3d& start, OdGePoint3d& end) {
  const OdGeVector3d R(1, 0, 0), C(0, -1, 0);
  if (edge == kLayoutTop) {
    if (d.dbl(i, c, kLayoutLeft))
      start += (i > 0 ? 1.0 : -1.0) * d.half(i, c, kLayoutLeft) * R;
    else if (i > 0 && d.dbl(i - 1, c, kLayoutLeft))
      start += d.half(i - 1, c, kLayoutLeft) * R;
    if (d.dbl(i, c, kLayoutRight))
      end -= d.half(i, c, kLayoutRight) * R;
    else if (i > 0 && d.dbl(i - 1, c, kLayoutRight))
      end -= d.half(i - 1, c, kLayoutRight) * R;
    return;
  }
  if (edge == kLayoutBottom) {
    if (d.dbl(i, c, kLayoutLeft)) start += d.half(i, c, kLayoutLeft) * R;
    if (d.dbl(i, c, kLayoutRight)) end -= d.half(i, c, kLayoutRight) * R;
    return;
  }
  const bool below = i + 1 < d.rows();
  const OdInt64 g = below ? i + 1 : i;
  const int k = below ? kLayoutTop : kLayoutBottom;
  const bool left = edge == kLayoutLeft && c > 0;
  const bool top = d.dbl(i, c, kLayoutTop) || (left && d.dbl(i, c - 1, kLayoutTop));
  const bool down = d.dbl(g, c, k) || (left && d.dbl(g, c - 1, k));
  if (top) start += d.half(i, c, kLayoutTop) * C;
  if (down) end -= d.half(i, c, kLayoutBottom) * C;
}

// Adds the segment of `edge` of cell (i, c): one line, or the two of a double line.
void tableLayoutAddEdge(std::vector<OdDbTableLayoutLine>& lines, const TableLayoutDoubles& doubles,
                        OdInt64 i, OdInt64 c, int edge, const OdDbTableLayoutLine& segment,
                        bool& joined) {
  if (!doubles.any()) {
    tableLayoutAddSegment(lines, segment, joined);
    joined = true;
    return;
  }
  if (doubles.dbl(i, c, edge)) {
    OdDbTableLayoutLine a = segment, b = segment;
    tableLayoutOffsetDouble(doubles, i, c, edge, a.start, a.end, b.start, b.end);
    lines.push_back(a);
    lines.push_back(b);
    joined = false;
    return;
  }
  OdDbTableLayoutLine trimmed = segment;
  tableLayoutTrimSingle(doubles, i, c, edge, trimmed.start, trimmed.end);
  tableLayoutAddSegment(lines, trimmed, joined);
  joined = true;
}

// The content of cell (r, c), the top-left cell of its range, placed in its box as in a table
// whose rows go down: its several contents, its block or its text.
void tableLayoutCellContent(const OdDbTable* table, OdUInt32 r, OdUInt32 c,
                            const OdDbTableCellBox& box, OdDbTableLayout& layout) {
  const OdDbLegacyTableCell& cell = table->cell(r, c);
  const double hMargin = table->horizontalCellMargin(), vMargin = table->verticalCellMargin();
  const double left = box.left, right = box.right, top = box.top, bottom = box.bottom;
  const int attachment = table->alignment(r, c);
  if (const OdDbTableCellContents several = odDbTableCellContentsOf(table, r, c);
      !several.items.empty()) {
    odDbTableLayoutCellContents(table, r, c, several, box, layout);
    return;
  }
  if (cell.cellType == OdDbLegacyTableCell::kBlockCell) {
    if (cell.contentId.isNull()) return;
    OdDbTableLayoutBlock block;
    block.row = r;
    block.column = c;
    block.block = cell.contentId;
    // The block's extents at scale 1 decide where its base point goes: fitted into the cell
    // less its margins when the cell fits it automatically, else at the cell's scale, placed
    // by the alignment.
    OdGeExtents3d extents;
    if (!tableLayoutBlockExtents(cell.contentId, extents)) {
      block.position = OdGePoint3d((left + right) / 2, (top + bottom) / 2, 0.0);
      layout.blocks.push_back(block);
      return;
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
    return;
  }
  OdDbTableLayoutText placed = tableLayoutCellText(table, r, c, right - left, top - bottom);
  if (placed.text.isEmpty()) return;
  // Only a turned text's place depends on its measured size.
  double w = 0.0, h = 0.0;
  if (std::fabs(placed.rotation) > 1e-10) tableLayoutMeasureText(table, placed, w, h);
  const OdGePoint2d offset = tableLayoutTextOffset(placed.attachment, placed.rotation, right - left,
                                                   top - bottom, hMargin, vMargin, w, h);
  placed.location = OdGePoint3d(left + offset.x, top + offset.y, 0.0);
  layout.texts.push_back(placed);
}

// Lays out the rows `shown` (in table order, each once) one after the other from the origin,
// shifted by `offset`, into `layout`. Rows that follow each other in the table and are covered
// by one merged range join; a range is drawn whole only when its rows are all shown together
// (a piece of a broken table keeps merged rows together).
void tableLayoutRows(const OdDbTable* table, const TableLayoutOwners& allOwners,
                     const OdDbTableLayoutSizes& sizes, const std::vector<OdUInt32>& shown,
                     const OdGeVector3d& offset, OdDbTableLayout& layout) {
  const OdUInt32 rows = OdUInt32(shown.size()), columns = table->numColumns();
  if (rows == 0 || columns == 0) return;
  TableLayoutEdges edges = tableLayoutEdgesOf(sizes, shown);
  const TableLayoutDoubles doubles(table, shown);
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
      // The row's top edge; below the last row its bottom edge.
      if (r < rows)
        tableLayoutAddEdge(layout.lines, doubles, r, c, kLayoutTop, segment, joined);
      else
        tableLayoutAddEdge(layout.lines, doubles, r - 1, c, kLayoutBottom, segment, joined);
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
      // The column's left edge; right of the last column its right edge.
      if (c < columns)
        tableLayoutAddEdge(layout.lines, doubles, r, c, kLayoutLeft, segment, joined);
      else
        tableLayoutAddEdge(layout.lines, doubles, r, c - 1, kLayoutRight, segment, joined);
    }
  }

  const bool upwards = table->flowDirection() == 1;
  for (OdUInt32 i = 0; i < rows; ++i)
    for (OdUInt32 c = 0; c < columns; ++c) {
      if (owners.at(i, c) != i * columns + c) continue;
      const OdUInt32 r = shown[i];
      OdUInt32 lastColumn = c, lastRow = i;
      while (lastColumn + 1 < columns && owners.at(i, lastColumn + 1) == i * columns + c)
        ++lastColumn;
      while (lastRow + 1 < rows && owners.at(lastRow + 1, c) == i * columns + c) ++lastRow;
      const double left = edges.x[c], right = edges.x[lastColumn + 1];
      const double top = edges.y[i], bottom = edges.y[lastRow + 1];
      // The background under everything else of the cell: its whole box.
      if (!table->isCellBackgroundNone(r, c)) {
        OdDbTableLayoutFill fill;
        fill.color = table->cellBackgroundColor(r, c);
        fill.corners[0] = OdGePoint3d(left, top, 0.0);
        fill.corners[1] = OdGePoint3d(right, top, 0.0);
        fill.corners[2] = OdGePoint3d(left, bottom, 0.0);
        fill.corners[3] = OdGePoint3d(right, bottom, 0.0);
        layout.fills.push_back(fill);
      }
      const std::size_t textsBefore = layout.texts.size(), blocksBefore = layout.blocks.size();
      tableLayoutCellContent(table, r, c, {left, right, top, bottom}, layout);
      // Rows that go up reach the world mirrored (odDbTableToWorld), but their contents are
      // drawn upright (odDbTableUpright): each keeps the place it has from the cell's upper
      // side as in a table flowing down, and that side is the mirror of the cell's bottom here.
      if (upwards) {
        for (std::size_t k = textsBefore; k < layout.texts.size(); ++k)
          layout.texts[k].location.y = top + bottom - layout.texts[k].location.y;
        for (std::size_t k = blocksBefore; k < layout.blocks.size(); ++k)
          layout.blocks[k].position.y = top + bottom - layout.blocks[k].position.y;
      }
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

OdDbTableLayoutSizes odDbTableFittedSizes(const OdDbTable* table) {
  OdDbTableLayoutSizes sizes = tableLayoutStoredSizes(table);
  if (!table->hasGrid()) return sizes;
  const TableLayoutOwners owners = tableLayoutOwnersOf(table);
  const OdUInt32 rows = owners.rows, columns = owners.columns;
  // What each text cell that starts a range (or stands alone) needs, with the rows and columns
  // it spans, laid out at the table's sizes.
  struct Need {
    OdUInt32 row, column, lastRow, lastColumn;
    double width, height;
  };
  std::vector<Need> needs;
  for (OdUInt32 r = 0; r < rows; ++r)
    for (OdUInt32 c = 0; c < columns; ++c) {
      const OdUInt32 self = r * columns + c;
      if (owners.at(r, c) != self) continue;
      const int type = table->cell(r, c).cellType;
      if (type != OdDbLegacyTableCell::kTextCell && type != OdDbLegacyTableCell::kBlockCell)
        continue;
      Need need{r, c, r, c, 0.0, 0.0};
      while (need.lastColumn + 1 < columns && owners.at(r, need.lastColumn + 1) == self)
        ++need.lastColumn;
      while (need.lastRow + 1 < rows && owners.at(need.lastRow + 1, c) == self) ++need.lastRow;
      double W = 0.0, H = 0.0;
      for (OdUInt32 k = c; k <= need.lastColumn; ++k) W += sizes.columnWidths[k];
      for (OdUInt32 k = r; k <= need.lastRow; ++k) H += sizes.rowHeights[k];
      if (const OdDbTableCellContents several = odDbTableCellContentsOf(table, r, c);
          !several.items.empty())
        tableLayoutContentsRequirement(table, r, c, several, W, H, need.width, need.height);
      else if (type == OdDbLegacyTableCell::kBlockCell)
        tableLayoutBlockRequirement(table, r, c, need.width, need.height);
      else
        tableLayoutTextRequirement(table, r, c, W, H, need.width, need.height);
      if (std::isfinite(need.width) && std::isfinite(need.height)) needs.push_back(need);
    }
  // Rows first, then columns; a size a cell raised counts for the cells after it.
  for (const Need& need : needs) {
    double sum = 0.0;
    for (OdUInt32 k = need.row; k <= need.lastRow; ++k) sum += sizes.rowHeights[k];
    if (need.height <= sum) continue;
    const double share = (need.height - sum) / (need.lastRow - need.row + 1);
    for (OdUInt32 k = need.row; k <= need.lastRow; ++k) sizes.rowHeights[k] += share;
  }
  for (const Need& need : needs) {
    double sum = 0.0;
    for (OdUInt32 k = need.column; k <= need.lastColumn; ++k) sum += sizes.columnWidths[k];
    if (need.width <= sum) continue;
    const double share = (need.width - sum) / (need.lastColumn - need.column + 1);
    for (OdUInt32 k = need.column; k <= need.lastColumn; ++k) sizes.columnWidths[k] += share;
  }
  return sizes;
}

OdDbTableLayout odDbTableLayoutOf(const OdDbTable* table) {
  return odDbTableLayoutOf(table, odDbTableFittedSizes(table));
}

OdDbTableLayout odDbTableLayoutOf(const OdDbTable* table, const OdDbTableLayoutSizes& sizes) {
  OdDbTableLayout layout;
  if (!table->hasGrid()) return layout;
  if (sizes.columnWidths.size() != table->numColumns() ||
      sizes.rowHeights.size() != table->numRows())
    return layout;
  const TableLayoutOwners owners = tableLayoutOwnersOf(table);
  for (const OdDbTableLayoutPiece& piece : odDbTableLayoutPieces(table))
    tableLayoutRows(table, owners, sizes, piece.rows, piece.offset, layout);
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

OdGeMatrix3d odDbTableUpright(const OdDbTable* table) {
  OdGeMatrix3d upright;
  if (table->flowDirection() == 1)
    upright.setCoordSystem(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis, -OdGeVector3d::kYAxis,
                           OdGeVector3d::kZAxis);
  return upright;
}

void odDbTableDrawLayout(const OdDbTable* table, OdGiWorldDraw* worldDraw) {
  const OdDbTableLayout layout = odDbTableLayoutOf(table);
  OdGiGeometry& geometry = worldDraw->worldGeometry();
  geometry.beginModelTransform(odDbTableToWorld(table));
  OdGiSubEntityTraits& traits = worldDraw->entityTraits();
  const OdCmEntityColor tableColor = traits.currentTrueColor();
  const OdInt32 tableLineWeight = traits.currentLineWeight();
  // The backgrounds first, under the contents and the lines.
  for (const OdDbTableLayoutFill& fill : layout.fills) {
    OdDbSolidPtr solid = odDbTableLayoutSolid(fill);
    solid->setPropertiesFrom(table, false);
    solid->setColor(fill.color);
    geometry.drawNested(solid.get());
  }
  const OdGeMatrix3d upright = odDbTableUpright(table);
  geometry.beginModelTransform(upright);
  for (const OdDbTableLayoutText& text : layout.texts) {
    OdDbMTextPtr mtext = odDbTableLayoutMText(text);
    mtext->setLocation(upright * text.location);
    mtext->setPropertiesFrom(table, false);
    mtext->setColor(text.color);
    geometry.drawNested(mtext.get());
  }
  for (const OdDbTableLayoutBlock& block : layout.blocks) {
    OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
    reference->setPropertiesFrom(table, false);
    reference->setBlockTableRecord(block.block);
    reference->setPosition(upright * block.position);
    reference->setScaleFactors(OdGeScale3d(block.scale, block.scale, block.scale));
    geometry.drawNested(reference.get());
  }
  geometry.endModelTransform();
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
  mtext->setRotation(text.rotation);
  mtext->setLocation(text.location);
  mtext->setContents(text.text);
  return mtext;
}

OdDbSolidPtr odDbTableLayoutSolid(const OdDbTableLayoutFill& fill) {
  OdDbSolidPtr solid = OdDbSolid::createObject();
  for (unsigned k = 0; k < 4; ++k) solid->setCornerPoint(k, fill.corners[k]);
  return solid;
}

namespace {

// The text height of the table as a whole: its style's base cell style's, else 0.18.
double tableLayoutTableTextHeight(const OdDbTable* table) {
  const OdSmartPtr<OdDbTableStyle> style = odDbTableStyleOf(table);
  const double height =
      style.isNull() ? 0.0
                     : OdDbTableStyleImpl::getImpl(style.get())->m_baseCellStyle.content.textHeight;
  return std::isfinite(height) && height > 0.0 ? height : 0.18;
}

// What text cell (r, c) needs laid out at `W` x `H`; 0 for a cell a merged range covers and
// for a cell of another kind or with several contents.
void tableLayoutCellNeed(const OdDbTable* table, OdUInt32 r, OdUInt32 c, double W, double H,
                         double& needWidth, double& needHeight) {
  needWidth = needHeight = 0.0;
  const OdDbLegacyTableCell& cell = table->cell(r, c);
  if (cell.merged || cell.cellType != OdDbLegacyTableCell::kTextCell ||
      !odDbTableCellContentsOf(table, r, c).items.empty())
    return;
  tableLayoutTextRequirement(table, r, c, W, H, needWidth, needHeight);
}

}  // namespace

double OdDbTable::minimumColumnWidth(OdUInt32 column) const {
  assertReadEnabled();
  if (column >= numColumns()) return tableLayoutTableTextHeight(this) + 2 * horizontalCellMargin();
  double most = 0.0;
  for (OdUInt32 r = 0; r < numRows(); ++r) {
    double needWidth = 0.0, needHeight = 0.0;
    tableLayoutCellNeed(this, r, column, 0.0, 0.0, needWidth, needHeight);
    most = std::max(most, needWidth);
  }
  return most;
}

double OdDbTable::minimumRowHeight(OdUInt32 row) const {
  assertReadEnabled();
  if (row >= numRows())
    return 4.0 / 3.0 * tableLayoutTableTextHeight(this) + 2 * verticalCellMargin();
  const OdDbTableLayoutSizes sizes = tableLayoutStoredSizes(this);
  double most = 0.0;
  for (OdUInt32 c = 0; c < numColumns(); ++c) {
    const OdDbLegacyTableCell& target = cell(row, c);
    const OdUInt32 lastRow =
        std::min<OdUInt32>(numRows() - 1, row + OdUInt32(std::max(target.mergedHeight, 1)) - 1);
    const OdUInt32 lastColumn =
        std::min<OdUInt32>(numColumns() - 1, c + OdUInt32(std::max(target.mergedWidth, 1)) - 1);
    double W = 0.0, H = 0.0;
    for (OdUInt32 k = c; k <= lastColumn; ++k) W += sizes.columnWidths[k];
    for (OdUInt32 k = row; k <= lastRow; ++k) H += sizes.rowHeights[k];
    double needWidth = 0.0, needHeight = 0.0;
    tableLayoutCellNeed(this, row, c, W, H, needWidth, needHeight);
    most = std::max(most, needHeight);
  }
  return most;
}
