// The grid line of one edge of a cell: which kind of grid line it is for the table style
// (top, inside or bottom of its row type; left, inside or right) and its colour, lineweight and
// visibility, from the cell's own override, the neighbour's that holds the shared edge, the
// table's override for the grid line type and row type, or the table style.
#include "db/tablecells/OdDbTableEdges.h"
#include "db/tables/OdDbTableStyle.h"

namespace {

// The index (0 ... 5) of a grid line type bit among the table-level grid-line keys.
int tableGridTypeIndex(int gridType) {
  // Turns a single bit into its position: 1 gives 0, 4 gives 2, 32 gives 5. A value that is none
  // of the six bits falls back to 0, the top line.
  for (int j = 0; j < 6; ++j)
    if (gridType == (1 << j)) return j;
  return 0;
}

}  // namespace

// The cell across the given edge, or null at the border of the grid. An edge value that is none of
// the four leaves the position unchanged and yields the cell itself.
const OdDbLegacyTableCell* OdDbTable::neighbourCell(OdUInt32 row, OdUInt32 column, int edge) const {
  // Signed 64-bit positions let row 0 or column 0 step to -1, which the range test below catches;
  // unsigned ones would wrap round.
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
  if (r < 0 || c < 0 || std::size_t(r) >= record->m_cells.size() ||
      std::size_t(c) >= record->m_cells[std::size_t(r)].size())
    return nullptr;
  return &record->m_cells[std::size_t(r)][std::size_t(c)];
}

// Returns the grid line type as a bit: 1 top, 2 inside horizontal, 4 bottom, 8 left, 16 inside
// vertical, 32 right. rowTypeOut receives the row type whose settings apply, which for the bottom
// of a merged cell is that of its last row.
int OdDbTable::classifyEdge(OdUInt32 row, OdUInt32 column, int edge, int& rowTypeOut) const {
  const OdDbLegacyTableCell& target = cell(row, column);
  OdUInt32 lastRow = 0, lastColumn = 0;
  // Both stay 0 for an unmerged cell. A cell at column 1 with mergedWidth 3 gets lastColumn 3, so
  // in a table of 4 columns its right edge is the outer one, 32.
  if (target.mergedHeight > 1 || target.mergedWidth > 1) {
    lastRow = row + OdUInt32(std::max(target.mergedHeight, 1)) - 1;
    lastColumn = column + OdUInt32(std::max(target.mergedWidth, 1)) - 1;
  }
  rowTypeOut = rowType(row);
  switch (edge) {
    case OdDbLegacyTableCell::kTopEdge: {
      // With title and header both shown this is row 2: its top edge counts as a top line (1),
      // that of row 3 as an inside line (2).
      const OdUInt32 firstDataRow = (isTitleSuppressed() ? 0 : 1) + (isHeaderSuppressed() ? 0 : 1);
      return rowTypeOut == kDataRow && row != firstDataRow ? 2 : 1;
    }
    case OdDbLegacyTableCell::kRightEdge:
      return column + 1 == numColumns() || lastColumn + 1 == numColumns() ? 32 : 16;
    case OdDbLegacyTableCell::kBottomEdge:
      if (lastRow != 0) rowTypeOut = rowType(lastRow);
      // A title or header row closes with a bottom line even when rows follow, so its boundary
      // with the first data row is a bottom line from above and a top line from below.
      if (rowTypeOut != kDataRow) return 4;
      return row + 1 == numRows() || lastRow + 1 == numRows() ? 4 : 2;
    case OdDbLegacyTableCell::kLeftEdge:
      return column == 0 ? 8 : 16;
    default:
      return 1;
  }
}

// Looks for an override on the cell itself, then on the neighbour sharing the edge. `base` selects
// the property (colour, lineweight or visibility) and the edge index is added to it.
template <class T>
bool OdDbTable::edgeOverride(OdUInt32 row, OdUInt32 column, int edge, OdInt32 base, T& out) const {
  if (row >= tImpl()->m_cells.size() || column >= tImpl()->m_cells[row].size()) return false;
  const OdDbLegacyTableCell& target = tImpl()->m_cells[row][column];
  if (target.overrides.get(base + odDbTableEdgeIndex(edge), out)) return true;
  // The neighbour is consulted only if both flag words have this edge's bit set. It stores the
  // line under its own side, so the right edge here is looked up as its left edge.
  const bool isVirtual = (target.edgeFlags & edge) && (target.virtualEdgeFlags & edge);
  if (!isVirtual) return false;
  const OdDbLegacyTableCell* neighbour = neighbourCell(row, column, edge);
  return neighbour &&
         neighbour->overrides.get(base + odDbTableEdgeIndex(odDbTableOppositeEdge(edge)), out);
}

// Same search as edgeOverride() without fetching a value. The layout uses it at the end of a table
// piece to tell a line set by a cell from one that should take the bottom line's settings.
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

// The table's override wins over the style. Keys run in blocks of six per row type: with slot 2, a
// bottom line (bit 4, index 2) has key 40 + 12 + 2 = 54.
OdCmColor OdDbTable::tableGridColor(int gridType, int rowType) const {
  OdCmColor color;
  if (tImpl()->m_tableOverrides.get(
          40 + 6 * odDbTableRowTypeSlot(rowType) + tableGridTypeIndex(gridType), color))
    return color;
  const OdSmartPtr<OdDbTableStyle> style = odDbTableStyleOf(this);
  // Without a style the colour is by block, which the layout drawing replaces with the table's own
  // colour.
  return style.isNull() ? OdCmColor::OdCmColorFromMethod(OdCmEntityColor::kByBlock)
                        : style->gridColorOfRow(gridType, rowType);
}

// The fallback -2 leaves the weight open: the layout takes it from the other side of the line if
// that shows, and a negative weight is drawn with the table's own.
OdInt16 OdDbTable::tableGridLineweight(int gridType, int rowType) const {
  OdInt16 weight = -2;
  if (tImpl()->m_tableOverrides.get(
          70 + 6 * odDbTableRowTypeSlot(rowType) + tableGridTypeIndex(gridType), weight))
    return weight;
  const OdSmartPtr<OdDbTableStyle> style = odDbTableStyleOf(this);
  return style.isNull() ? OdInt16(-2) : OdInt16(style->gridLineWeightOfRow(gridType, rowType));
}

// The override stores "hidden" while the result is 1 for a shown line, hence the inversion. A
// table without a style shows its lines.
int OdDbTable::tableGridVisibility(int gridType, int rowType) const {
  bool hidden = false;
  if (tImpl()->m_tableOverrides.get(
          100 + 6 * odDbTableRowTypeSlot(rowType) + tableGridTypeIndex(gridType), hidden))
    return hidden ? 0 : 1;
  const OdSmartPtr<OdDbTableStyle> style = odDbTableStyleOf(this);
  // The style's word is 1 for a hidden line.
  return !style.isNull() && style->gridVisibilityOfRow(gridType, rowType) == 1 ? 0 : 1;
}

// Cell-level overrides come first; only when none is found is the edge classified and the table or
// style asked. A position outside the grid gives a default colour instead of throwing.
OdCmColor OdDbTable::gridColor(OdUInt32 row, OdUInt32 column, int edge) const {
  assertReadEnabled();
  OdCmColor color;
  if (row >= numRows() || column >= numColumns()) return color;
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
  // Outside the grid the line counts as hidden.
  if (row >= numRows() || column >= numColumns()) return 0;
  bool hidden = false;
  if (edgeOverride(row, column, edge, OdDbLegacyTableCell::kEdgeVisibility, hidden))
    return hidden ? 0 : 1;
  int type = kDataRow;
  const int gridType = classifyEdge(row, column, edge, type);
  return tableGridVisibility(gridType, type);
}
