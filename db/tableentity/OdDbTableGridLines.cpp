// The grid line of one edge of a cell: which kind of grid line it is for the table style
// (top, inside or bottom of its row type; left, inside or right) and its colour, lineweight and
// visibility, from the cell's own override, the neighbour's that holds the shared edge, the
// table's override for the grid line type and row type, or the table style.
#include <cmath>
#include "db/symboltables/styles/OdDbTableStyle.h"
#include "db/tableentity/OdDbTableEdges.h"

namespace {

// The index (0 ... 5) of a grid line type bit among the table-level grid-line keys.
int tableGridTypeIndex(int gridType) {
  // Maps a single bit to its position, so 16 gives 4.
  for (int j = 0; j < 6; ++j)
    if (gridType == (1 << j)) return j;
  // Any other value, a combination of bits included, shares index 0 with type 1, which keeps the
  // keys built from it inside their block of six.
  return 0;
}

}  // namespace

// Returns the cell across `edge`, or null at the border of the table. An `edge` that is none of
// the four constants leaves the position unmoved and yields the cell itself.
const OdDbLegacyTableCell* OdDbTable::neighbourCell(OdUInt32 row, OdUInt32 column, int edge) const {
  // Signed 64-bit positions let row 0 step up to -1, which the range check below catches; unsigned
  // arithmetic would wrap to a huge index.
  OdInt64 r = row, c = column;
  if (edge == OdDbLegacyTableCell::kTopEdge)
    --r;
  else if (edge == OdDbLegacyTableCell::kRightEdge)
    ++c;
  else if (edge == OdDbLegacyTableCell::kBottomEdge)
    ++r;
  else if (edge == OdDbLegacyTableCell::kLeftEdge)
    --c;
  const OdDbTableImpl* record = tImpl();
  // The column is checked against the length of the row it lands in, so rows of unequal length are
  // handled.
  if (r < 0 || c < 0 || std::size_t(r) >= record->m_cells.size() ||
      std::size_t(c) >= record->m_cells[std::size_t(r)].size())
    return nullptr;
  return &record->m_cells[std::size_t(r)][std::size_t(c)];
}

// Returns the grid line type as a bit (1 top, 2 inside, 4 bottom, 8 left, 16 inside, 32 right) and
// sets `rowTypeOut` to the row type whose settings apply. The cell is fetched without a range
// check here, so callers test row and column first.
int OdDbTable::classifyEdge(OdUInt32 row, OdUInt32 column, int edge, int& rowTypeOut) const {
  const OdDbLegacyTableCell& target = cell(row, column);
  OdUInt32 lastRow = 0, lastColumn = 0;
  // For a merged cell the far edges are those of the whole range: row 2 with a merged height of 3
  // ends at row 4. Both values stay 0 for an unmerged cell.
  if (target.mergedHeight > 1 || target.mergedWidth > 1) {
    lastRow = row + OdUInt32(std::max(target.mergedHeight, 1)) - 1;
    lastColumn = column + OdUInt32(std::max(target.mergedWidth, 1)) - 1;
  }
  rowTypeOut = rowType(row);
  switch (edge) {
    case OdDbLegacyTableCell::kTopEdge: {
      // With title and header both shown the first data row is 2: its top is a top line (1), while
      // the top of row 3 is an inside line (2).
      const OdUInt32 firstDataRow = (isTitleSuppressed() ? 0 : 1) + (isHeaderSuppressed() ? 0 : 1);
      return rowTypeOut == kDataRow && row != firstDataRow ? 2 : 1;
    }
    case OdDbLegacyTableCell::kRightEdge:
      // An inner right edge gives 16, as does the left edge of the next column, so both cells
      // sharing a vertical line look up the same type.
      return column + 1 == numColumns() || lastColumn + 1 == numColumns() ? 32 : 16;
    case OdDbLegacyTableCell::kBottomEdge:
      // The bottom edge of a range belongs to its last row, which may be of another type than its
      // first. A `lastRow` of 0 needs no second lookup, since the range then lies in row 0.
      if (lastRow != 0) rowTypeOut = rowType(lastRow);
      // Title and header rows close with a bottom line even in mid-table, whereas data rows do so
      // only at the table's end. The two sides of a header's lower line can therefore differ; the
      // layout code merges them.
      if (rowTypeOut != kDataRow) return 4;
      return row + 1 == numRows() || lastRow + 1 == numRows() ? 4 : 2;
    case OdDbLegacyTableCell::kLeftEdge:
      return column == 0 ? 8 : 16;
    default:
      return 1;
  }
}

template <class T>
bool OdDbTable::edgeOverride(OdUInt32 row, OdUInt32 column, int edge, OdInt32 base, T& out) const {
  if (row >= tImpl()->m_cells.size() || column >= tImpl()->m_cells[row].size()) return false;
  const OdDbLegacyTableCell& target = tImpl()->m_cells[row][column];
  // The cell's own value wins, even on an edge marked virtual.
  if (target.overrides.get(base + odDbTableEdgeIndex(edge), out)) return true;
  // The neighbour is consulted only when both flag words have the edge's bit.
  const bool isVirtual = (target.edgeFlags & edge) && (target.virtualEdgeFlags & edge);
  if (!isVirtual) return false;
  const OdDbLegacyTableCell* neighbour = neighbourCell(row, column, edge);
  // The shared line has the opposite name over there: the right edge of cell (2, 1) is the left
  // edge of cell (2, 2).
  return neighbour &&
         neighbour->overrides.get(base + odDbTableEdgeIndex(odDbTableOppositeEdge(edge)), out);
}

// Follows the same search as edgeOverride but only tells whether a value exists. The layout uses
// it to decide if the last row of a broken piece keeps its own bottom line; keep the two searches
// in step.
bool OdDbTable::edgeHasOverride(OdUInt32 row, OdUInt32 column, int edge, OdInt32 base) const {
  const OdInt32 key = base + odDbTableEdgeIndex(edge);
  if (row >= numRows() || column >= numColumns()) return false;
  const OdDbLegacyTableCell& target = cell(row, column);
  if (target.overrides.has(key)) return true;
  const bool isVirtual = (target.edgeFlags & edge) && (target.virtualEdgeFlags & edge);
  const OdDbLegacyTableCell* neighbour = isVirtual ? neighbourCell(row, column, edge) : nullptr;
  return neighbour &&
         neighbour->overrides.has(base + odDbTableEdgeIndex(odDbTableOppositeEdge(edge)));
}

OdCmColor OdDbTable::tableGridColor(int gridType, int rowType) const {
  OdCmColor color;
  // The key is 40 plus six per row type slot plus the type's index: slot 1 and type 4 give 40 + 6
  // + 2 = 48. Lineweights start at 70 and visibilities at 100, so slots 0 to 4 fit without
  // overlap.
  if (tImpl()->m_tableOverrides.get(
          40 + 6 * odDbTableRowTypeSlot(rowType) + tableGridTypeIndex(gridType), color))
    return color;
  const OdSmartPtr<OdDbTableStyle> style = odDbTableStyleOf(this);
  return style.isNull() ? OdCmColor::OdCmColorFromMethod(OdCmEntityColor::kByBlock)
                        : style->gridColorOfRow(gridType, rowType);
}

OdInt16 OdDbTable::tableGridLineweight(int gridType, int rowType) const {
  // The layout treats -2 as open: it takes the weight from the other side of the line if that side
  // shows, and drawing replaces a negative weight with the table's own.
  OdInt16 weight = -2;
  if (tImpl()->m_tableOverrides.get(
          70 + 6 * odDbTableRowTypeSlot(rowType) + tableGridTypeIndex(gridType), weight))
    return weight;
  const OdSmartPtr<OdDbTableStyle> style = odDbTableStyleOf(this);
  return style.isNull() ? OdInt16(-2) : OdInt16(style->gridLineWeightOfRow(gridType, rowType));
}

int OdDbTable::tableGridVisibility(int gridType, int rowType) const {
  bool hidden = false;
  // The override stores "hidden" while the result means "visible", hence the inversion.
  if (tImpl()->m_tableOverrides.get(
          100 + 6 * odDbTableRowTypeSlot(rowType) + tableGridTypeIndex(gridType), hidden))
    return hidden ? 0 : 1;
  // Without a style the line counts as visible.
  const OdSmartPtr<OdDbTableStyle> style = odDbTableStyleOf(this);
  // The style's word is 1 for a hidden line.
  return !style.isNull() && style->gridVisibilityOfRow(gridType, rowType) == 1 ? 0 : 1;
}

OdCmColor OdDbTable::gridColor(OdUInt32 row, OdUInt32 column, int edge) const {
  assertReadEnabled();
  OdCmColor color;
  if (row >= numRows() || column >= numColumns()) return color;
  // Colour, lineweight and visibility are searched under separate key bases, so an edge may
  // override one and inherit the others.
  if (edgeOverride(row, column, edge, OdDbLegacyTableCell::kEdgeColor, color)) return color;
  int type = kDataRow;
  const int gridType = classifyEdge(row, column, edge, type);
  return tableGridColor(gridType, type);
}

OdInt16 OdDbTable::gridLineweight(OdUInt32 row, OdUInt32 column, int edge) const {
  assertReadEnabled();
  if (row >= numRows() || column >= numColumns()) return -2;
  OdInt16 weight = -2;
  if (edgeOverride(row, column, edge, OdDbLegacyTableCell::kEdgeLineweight, weight)) return weight;
  int type = kDataRow;
  const int gridType = classifyEdge(row, column, edge, type);
  return tableGridLineweight(gridType, type);
}

int OdDbTable::gridVisibility(OdUInt32 row, OdUInt32 column, int edge) const {
  assertReadEnabled();
  // Outside the grid a line is reported hidden.
  if (row >= numRows() || column >= numColumns()) return 0;
  bool hidden = false;
  if (edgeOverride(row, column, edge, OdDbLegacyTableCell::kEdgeVisibility, hidden))
    return hidden ? 0 : 1;
  int type = kDataRow;
  const int gridType = classifyEdge(row, column, edge, type);
  return tableGridVisibility(gridType, type);
}

namespace {

// The content's grid-line type of a cell edge (1 top, 32 right, 4 bottom, 8 left).
int tableContentEdgeType(int edge) {
  // A cell's format knows only its four outer edges, so the inside types 2 and 16 do not occur
  // here; row, column and table formats are searched by the classified type instead.
  switch (edge) {
    case OdDbLegacyTableCell::kRightEdge:
      return 32;
    case OdDbLegacyTableCell::kBottomEdge:
      return 4;
    case OdDbLegacyTableCell::kLeftEdge:
      return 8;
    default:
      return 1;
  }
}

// The grid format of the table's content that sets `property` (a bit of its property flags)
// for the edge of cell (row, column), `gridType` the edge's grid line type; null when none does
// or the content does not describe the grid.
const OdTableGridFormat* tableContentGridFormat(const OdDbTable* table, OdUInt32 row,
                                                OdUInt32 column, int edge, int gridType,
                                                OdInt32 property) {
  const OdLinkedTableData& content = OdDbTableImpl::getImpl(table)->content();
  // Formats are matched to cells by index, which means nothing when the sizes differ. Null then
  // sends the callers on to the table style.
  if (content.numRows() != table->numRows() || content.numColumns() != table->numColumns())
    return nullptr;
  // A format may hold a line of this type without setting the wanted property. Testing the flag
  // lets the search go on, so line style and spacing can come from different levels.
  const auto setting = [property](const OdTableFormat& format,
                                  int type) -> const OdTableGridFormat* {
    const OdTableGridFormat* line = format.findGridFormat(type);
    return line && (line->gridPropertyFlags & property) ? line : nullptr;
  };
  // The search runs from the most specific level to the least: this cell, the cell across the
  // edge, the row, the column, the whole table.
  if (const OdTableLinkedCell* own = content.cellAt(OdInt32(row), OdInt32(column)))
    if (const OdTableGridFormat* line = setting(own->format, tableContentEdgeType(edge)))
      return line;
  OdInt64 r = row, c = column;
  if (edge == OdDbLegacyTableCell::kTopEdge)
    --r;
  else if (edge == OdDbLegacyTableCell::kBottomEdge)
    ++r;
  else if (edge == OdDbLegacyTableCell::kLeftEdge)
    --c;
  else if (edge == OdDbLegacyTableCell::kRightEdge)
    ++c;
  if (r >= 0 && c >= 0 && r < OdInt64(content.numRows()) && c < OdInt64(content.numColumns()))
    if (const OdTableLinkedCell* across = content.cellAt(OdInt32(r), OdInt32(c)))
      if (const OdTableGridFormat* line =
              setting(across->format, tableContentEdgeType(odDbTableOppositeEdge(edge))))
        return line;
  // A row's setting beats a column's. For the line between columns 0 and 1 both are asked for type
  // 16, though the cells were asked for 32 and 8.
  if (const OdTableGridFormat* line = setting(content.rows[row].format, gridType)) return line;
  if (column < content.columns.size())
    if (const OdTableGridFormat* line = setting(content.columns[column].format, gridType))
      return line;
  return setting(content.tableFormat, gridType);
}

const OdChar* tableCellStyleNameOfRowType(int rowType) {
  // Row types other than title and header use the data style.
  return rowType == OdDbTable::kTitleRow    ? u"_TITLE"
         : rowType == OdDbTable::kHeaderRow ? u"_HEADER"
                                            : u"_DATA";
}

}  // namespace

// Unlike colour and lineweight, the line style comes from the table's content and then the cell
// style for the row type, not from the override keys. The layout draws a double line for 2 and a
// single one for other values, such as the fallback 1.
int OdDbTable::gridLineStyle(OdUInt32 row, OdUInt32 column, int edge) const {
  assertReadEnabled();
  if (row >= numRows() || column >= numColumns()) return 1;
  int type = kDataRow;
  const int gridType = classifyEdge(row, column, edge, type);
  if (const OdTableGridFormat* line =
          tableContentGridFormat(this, row, column, edge, gridType, OdTableGridFormat::kLineStyle))
    return line->lineStyle;
  const OdSmartPtr<OdDbTableStyle> style = odDbTableStyleOf(this);
  return style.isNull()
             ? 1
             : style->gridLineStyleOfCellStyle(gridType, tableCellStyleNameOfRowType(type));
}

double OdDbTable::gridDoubleLineSpacing(OdUInt32 row, OdUInt32 column, int edge) const {
  assertReadEnabled();
  // The layout moves each of the two lines half the spacing off the edge, so this default puts
  // them 0.0225 to either side.
  constexpr double kDefaultSpacing = 0.045;
  if (row >= numRows() || column >= numColumns()) return kDefaultSpacing;
  int type = kDataRow;
  const int gridType = classifyEdge(row, column, edge, type);
  // Stays in force when neither the content nor a table style supplies a spacing.
  double spacing = kDefaultSpacing;
  if (const OdTableGridFormat* line =
          tableContentGridFormat(this, row, column, edge, gridType, OdTableGridFormat::kSpacing))
    spacing = line->doubleLineSpacing;
  else if (const OdSmartPtr<OdDbTableStyle> style = odDbTableStyleOf(this); !style.isNull())
    spacing = style->gridDoubleLineSpacingOfCellStyle(gridType, tableCellStyleNameOfRowType(type));
  // A damaged file's spacing that is negative or not finite draws the two lines as one.
  return std::isfinite(spacing) && spacing > 0.0 ? spacing : 0.0;
}
