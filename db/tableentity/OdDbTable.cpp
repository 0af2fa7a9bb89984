/*
 * Keeps a drawing table's cells, row heights and column widths, and works out how a cell looks.
 * The look of a cell is resolved in steps: its own override, the table's override for the type of
 * its row, the table style, then a fixed default. The row type comes from whether title and header
 * are suppressed, so those two answers affect most of the look getters. Indices are checked where
 * cells and sizes are fetched, and setSize has to give the grid its dimensions before cells can be
 * addressed. Merging marks one origin cell with its extent and the rest as covered.
 */
#include "db/tableentity/OdDbTable.h"

#include <algorithm>
#include "db/core/object/OdDbClassMacros.h"
#include "db/symboltables/styles/OdDbTableStyle.h"
#include "platform/kernel/OdError.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbTable, OdDbBlockReference, OdDbTableImpl, u"AcDbTable")

namespace {

// The table style, open for read; null when the table names none or it does not open.
OdSmartPtr<OdDbTableStyle> openTableStyleOf(const OdDbTableImpl* record) {
  OdDbObjectPtr object;
  if (record->m_tableStyleId.isNull() ||
      record->m_tableStyleId.tryOpenReferenced(object, OdDb::kForRead) != eOk)
    return OdSmartPtr<OdDbTableStyle>();
  // The cast gives null for an object of another class, so a caller needs only one null test
  // before it falls back to its default.
  return OdDbTableStyle::cast(object.get());
}

// Index of a row type among the per-row-type keys: title 0, header 1, data 2.
int tableRowTypeSlot(int rowType) {
  // The slot is added to the first of three consecutive keys: text height starts at 21, so a
  // header row uses key 22. Any type other than title or header counts as data.
  return rowType == OdDbTable::kTitleRow ? 0 : rowType == OdDbTable::kHeaderRow ? 1 : 2;
}

}  // namespace

OdDbTableImpl::OdDbTableImpl() = default;

// Hands out the stored variant as it is, so the caller can test which type it holds. When the key
// is absent, `out` is left untouched.
bool OdDbTableImpl::getTableOverride(OdInt32 key, OdTableVariant& out) const {
  for (const auto& [k, value] : m_tableOverrides.entries())
    if (k == key) {
      out = value;
      return true;
    }
  return false;
}

// Derives the four flag words from the override keys, starting from zero so that bits of removed
// overrides disappear. Each key range maps to bits from 0 up: key 45 sets bit 5 of the border
// colour flags, key 16 sets bit 15 of the general flags. Key 0 has no place in that count and
// takes the top bit. Keys outside the ranges, such as 30, set nothing.
void OdDbTableImpl::rebuildOverrideFlags() {
  m_overrideFlags = m_borderColorOverrideFlags = m_borderLineweightOverrideFlags =
      m_borderVisibilityOverrideFlags = 0;
  for (const auto& entry : m_tableOverrides.entries()) {
    const OdInt32 key = entry.first;
    if (key >= 100 && key < 118)
      m_borderVisibilityOverrideFlags |= 1 << (key - 100);
    else if (key >= 70 && key < 88)
      m_borderLineweightOverrideFlags |= 1 << (key - 70);
    else if (key >= 40 && key < 58)
      m_borderColorOverrideFlags |= 1 << (key - 40);
    else if (key >= 1 && key < 27)
      m_overrideFlags |= 1 << (key - 1);
    else if (key == 0)
      m_overrideFlags |= OdInt32(0x80000000u);
  }
}

// Checks against the cells really held, not against m_numRows and m_numColumns, so a count that
// disagrees with the storage raises the error instead of reading past the end.
OdDbLegacyTableCell& OdDbTableImpl::cellAt(OdUInt32 row, OdUInt32 column) {
  if (row >= m_cells.size() || column >= m_cells[row].size()) throw OdError_InvalidIndex();
  return m_cells[row][column];
}

const OdDbLegacyTableCell& OdDbTableImpl::cellAt(OdUInt32 row, OdUInt32 column) const {
  if (row >= m_cells.size() || column >= m_cells[row].size()) throw OdError_InvalidIndex();
  return m_cells[row][column];
}

// Changes the counts and the three containers together, as the rest of the class expects them to
// agree. Every cell is replaced by a default one, while heights and widths that still fit keep
// their values and added ones start at 0.
void OdDbTableImpl::resizeGrid(OdUInt32 rows, OdUInt32 columns) {
  m_numRows = rows;
  m_numColumns = columns;
  m_cells.assign(rows, std::vector<OdDbLegacyTableCell>(columns));
  m_rowHeights.resize(rows, 0.0);
  m_columnWidths.resize(columns, 0.0);
}

// ---- the table's data ------------------------------------------------------------------------

OdDbObjectId OdDbTable::tableStyle() const {
  assertReadEnabled();
  return tImpl()->m_tableStyleId;
}

// Stores the id without opening it. An id that doesn't open as a table style makes the getters
// below use their defaults.
void OdDbTable::setTableStyle(const OdDbObjectId& styleId) {
  assertWriteEnabled();
  tImpl()->m_tableStyleId = styleId;
}

OdGeVector3d OdDbTable::direction() const {
  assertReadEnabled();
  return tImpl()->m_horizontalDirection;
}

void OdDbTable::setDirection(const OdGeVector3d& direction) {
  assertWriteEnabled();
  // A zero vector has no direction to normalise, so it is refused before the stored unit vector
  // changes.
  if (direction.isZeroLength()) throw OdError(eInvalidInput);
  tImpl()->m_horizontalDirection = direction.normal();
}

OdUInt32 OdDbTable::numRows() const {
  assertReadEnabled();
  return tImpl()->m_numRows;
}

OdUInt32 OdDbTable::numColumns() const {
  assertReadEnabled();
  return tImpl()->m_numColumns;
}

void OdDbTable::setSize(OdUInt32 rows, OdUInt32 columns) {
  assertWriteEnabled();
  // A table can't be sized to nothing here; the empty grid exists only before the first sizing or
  // when the record was left that way.
  if (rows == 0 || columns == 0) throw OdError(eInvalidInput);
  OdDbTableImpl* record = tImpl();
  // The cells already there keep their place.
  auto cells = std::move(record->m_cells);
  auto widths = record->m_columnWidths;
  auto heights = record->m_rowHeights;
  const bool fresh = record->m_numRows == 0 || record->m_numColumns == 0;
  // Default cells fill the grid from here on, which is why the old ones were moved out first.
  record->resizeGrid(rows, columns);
  // Without a previous grid there is nothing to put back.
  if (fresh) return;
  // Copies the overlap of the old and new grids. Going from 2 by 5 to 4 by 3 keeps 2 rows of 3
  // cells; the cells of the last 2 columns are dropped and the 2 new rows stay default.
  for (OdUInt32 row = 0; row < rows && row < cells.size(); ++row)
    for (OdUInt32 column = 0; column < columns && column < cells[row].size(); ++column)
      record->m_cells[row][column] = cells[row][column];
  for (OdUInt32 column = 0; column < columns && column < widths.size(); ++column)
    record->m_columnWidths[column] = widths[column];
  for (OdUInt32 row = 0; row < rows && row < heights.size(); ++row) record->m_rowHeights[row] = heights[row];
}

double OdDbTable::columnWidth(OdUInt32 column) const {
  assertReadEnabled();
  if (column >= tImpl()->m_columnWidths.size()) throw OdError_InvalidIndex();
  return tImpl()->m_columnWidths[column];
}

double OdDbTable::rowHeight(OdUInt32 row) const {
  assertReadEnabled();
  if (row >= tImpl()->m_rowHeights.size()) throw OdError_InvalidIndex();
  return tImpl()->m_rowHeights[row];
}

void OdDbTable::setColumnWidth(OdUInt32 column, double width) {
  assertWriteEnabled();
  if (column >= tImpl()->m_columnWidths.size()) throw OdError_InvalidIndex();
  // Written as a negated comparison so that NaN is refused as well, which `width <= 0.0` would let
  // through.
  if (!(width > 0.0)) throw OdError(eInvalidInput);
  tImpl()->m_columnWidths[column] = width;
}

void OdDbTable::setRowHeight(OdUInt32 row, double height) {
  assertWriteEnabled();
  if (row >= tImpl()->m_rowHeights.size()) throw OdError_InvalidIndex();
  if (!(height > 0.0)) throw OdError(eInvalidInput);
  tImpl()->m_rowHeights[row] = height;
}

double OdDbTable::width() const {
  assertReadEnabled();
  double total = 0.0;
  // Bounded by both the count and the container, so a record where they differ is summed without
  // reading past the end.
  for (OdUInt32 column = 0; column < tImpl()->m_numColumns && column < tImpl()->m_columnWidths.size(); ++column)
    total += tImpl()->m_columnWidths[column];
  return total;
}

double OdDbTable::height() const {
  assertReadEnabled();
  double total = 0.0;
  for (OdUInt32 row = 0; row < tImpl()->m_numRows && row < tImpl()->m_rowHeights.size(); ++row)
    total += tImpl()->m_rowHeights[row];
  return total;
}

const OdDbLegacyTableCell& OdDbTable::cell(OdUInt32 row, OdUInt32 column) const {
  assertReadEnabled();
  return tImpl()->cellAt(row, column);
}

OdString OdDbTable::textString(OdUInt32 row, OdUInt32 column) const {
  return cell(row, column).text(hostDatabase());
}

void OdDbTable::setTextString(OdUInt32 row, OdUInt32 column, const OdString& text) {
  assertWriteEnabled();
  OdDbLegacyTableCell& target = tImpl()->cellAt(row, column);
  target.cellType = OdDbLegacyTableCell::kTextCell;
  // The type changes along with the value, so a cell that held a block becomes a text cell.
  target.value = OdValue(text);
}

const OdValue& OdDbTable::value(OdUInt32 row, OdUInt32 column) const {
  return cell(row, column).value;
}

void OdDbTable::setValue(OdUInt32 row, OdUInt32 column, const OdValue& value) {
  assertWriteEnabled();
  OdDbLegacyTableCell& target = tImpl()->cellAt(row, column);
  target.cellType = OdDbLegacyTableCell::kTextCell;
  target.value = value;
}

void OdDbTable::setBlockTableRecordId(OdUInt32 row, OdUInt32 column, const OdDbObjectId& blockId, double scale) {
  assertWriteEnabled();
  OdDbLegacyTableCell& target = tImpl()->cellAt(row, column);
  target.cellType = OdDbLegacyTableCell::kBlockCell;
  target.contentId = blockId;
  target.blockScale = scale;
  // Clears the value so that the text shown before doesn't remain behind the block.
  target.value = OdValue();
}

void OdDbTable::setFieldId(OdUInt32 row, OdUInt32 column, const OdDbObjectId& fieldId) {
  assertWriteEnabled();
  OdDbLegacyTableCell& target = tImpl()->cellAt(row, column);
  target.cellType = OdDbLegacyTableCell::kTextCell;
  // contentId holds a block's id in a block cell and a field's id in a text cell; cellType tells
  // them apart, so both are set together.
  target.contentId = fieldId;
}

// Merges the inclusive rectangle of cells into its top left cell. All checks run before the first
// change, so a refused merge leaves the table as it was.
void OdDbTable::mergeCells(OdUInt32 minRow, OdUInt32 maxRow, OdUInt32 minColumn, OdUInt32 maxColumn) {
  // Read access is enough for the checks; write access is asked for only once something will
  // really change.
  assertReadEnabled();
  OdDbTableImpl* record = tImpl();
  if (minRow > maxRow || minColumn > maxColumn || maxRow >= record->m_numRows ||
      maxColumn >= record->m_numColumns)
    throw OdError(eInvalidInput);
  if (minRow == maxRow && minColumn == maxColumn) return;  // one cell: nothing to merge
  // A merged range the rectangle meets must lie inside it: the rectangle itself leaves the table
  // as it is, ranges inside it are dissolved into it, one reaching out of it refuses the merge.
  bool inside = false;
  for (OdUInt32 r = 0; r < record->m_numRows; ++r)
    for (OdUInt32 c = 0; c < record->m_numColumns; ++c) {
      const OdDbLegacyTableCell& origin = record->cellAt(r, c);
      // Only an origin carries the extent of a range, so covered cells and unmerged ones are
      // passed over.
      if (origin.merged || (origin.mergedWidth <= 1 && origin.mergedHeight <= 1)) continue;
      // Both bounds are inclusive, and an extent of 0 counts as 1. An origin at row 1, column 1, 2
      // high and 3 wide, gives bottom 2 and right 3. Merging rows 2 to 4 of columns 1 to 3 meets
      // it, since bottom 2 is not above row 2, but its row 1 lies outside, so the merge is
      // refused.
      const OdUInt32 bottom = r + OdUInt32(std::max(origin.mergedHeight, 1)) - 1;
      const OdUInt32 right = c + OdUInt32(std::max(origin.mergedWidth, 1)) - 1;
      if (r > maxRow || bottom < minRow || c > maxColumn || right < minColumn) continue;
      if (r == minRow && bottom == maxRow && c == minColumn && right == maxColumn) return;
      if (r < minRow || bottom > maxRow || c < minColumn || right > maxColumn)
        throw OdError(eInvalidInput);
      inside = true;
    }
  assertWriteEnabled();
  // Older ranges go before the new extent is written, or their origins would keep spans of their
  // own inside the new range.
  if (inside) unmergeCells(minRow, maxRow, minColumn, maxColumn);
  // The outline keeps the grid lines its corners had: read before anything changes.
  struct Outline {
    OdCmColor color;
    OdInt16 lineweight;
    int visibility;
  };
  const auto outlineOf = [this](OdUInt32 r, OdUInt32 c, int edge) {
    return Outline{gridColor(r, c, edge), gridLineweight(r, c, edge), gridVisibility(r, c, edge)};
  };
  // One corner cell speaks for each side: the top left for top and left, the top right for the
  // right side, the bottom left for the bottom.
  const Outline top = outlineOf(minRow, minColumn, OdDbLegacyTableCell::kTopEdge);
  const Outline left = outlineOf(minRow, minColumn, OdDbLegacyTableCell::kLeftEdge);
  const Outline right = outlineOf(minRow, maxColumn, OdDbLegacyTableCell::kRightEdge);
  const Outline bottom = outlineOf(maxRow, minColumn, OdDbLegacyTableCell::kBottomEdge);
  const auto apply = [this](OdUInt32 r, OdUInt32 c, int edge, const Outline& outline) {
    setGridColor(r, c, edge, outline.color);
    setGridLineweight(r, c, edge, outline.lineweight);
    setGridVisibility(r, c, edge, outline.visibility);
  };
  OdDbLegacyTableCell& origin = record->cellAt(minRow, minColumn);
  // Inclusive bounds need the 1 added: columns 0 to 2 give a width of 3.
  origin.mergedWidth = OdInt32(maxColumn - minColumn + 1);
  origin.mergedHeight = OdInt32(maxRow - minRow + 1);
  // A covered cell gets the extent 1 by 1, so it can't pass for an origin.
  const auto cover = [record](OdUInt32 r, OdUInt32 c) {
    OdDbLegacyTableCell& target = record->cellAt(r, c);
    target.merged = true;
    target.mergedWidth = target.mergedHeight = 1;
  };
  // Starts one past the origin, which must not be covered and already has the top line that was
  // read from it.
  for (OdUInt32 column = minColumn + 1; column <= maxColumn; ++column) {
    cover(minRow, column);
    apply(minRow, column, OdDbLegacyTableCell::kTopEdge, top);
  }
  // From the second row on, the first column is covered too, since the origin lies in the first
  // row. The corners of the first row already have their left and right lines.
  for (OdUInt32 row = minRow + 1; row <= maxRow; ++row) {
    apply(row, minColumn, OdDbLegacyTableCell::kLeftEdge, left);
    for (OdUInt32 column = minColumn; column <= maxColumn; ++column) cover(row, column);
    apply(row, maxColumn, OdDbLegacyTableCell::kRightEdge, right);
  }
  for (OdUInt32 column = minColumn + 1; column <= maxColumn; ++column)
    apply(maxRow, column, OdDbLegacyTableCell::kBottomEdge, bottom);
}

bool OdDbTable::isTitleSuppressed() const {
  assertReadEnabled();
  OdTableVariant value;
  // The override counts only when it holds a bool; with another type the style decides. Without a
  // style the title is shown.
  if (tImpl()->getTableOverride(1, value) && std::holds_alternative<bool>(value)) return std::get<bool>(value);
  const OdSmartPtr<OdDbTableStyle> style = openTableStyleOf(tImpl());
  return !style.isNull() && style->isTitleSuppressed();
}

bool OdDbTable::isHeaderSuppressed() const {
  assertReadEnabled();
  const OdSmartPtr<OdDbTableStyle> style = openTableStyleOf(tImpl());
  // With no style this is false, so the override alone then means a suppressed header.
  const bool styleSays = !style.isNull() && style->isHeaderSuppressed();
  // The presence of the override inverts the style's setting.
  return tImpl()->m_tableOverrides.has(2) ? !styleSays : styleSays;
}

// Only the first two rows can be title or header. With both shown, row 0 is the title and row 1
// the header; with the title suppressed, the header moves up to row 0 and row 1 is data. The row
// isn't checked against the table's size.
int OdDbTable::rowType(OdUInt32 row) const {
  const bool title = !isTitleSuppressed();
  const bool header = !isHeaderSuppressed();
  if (row >= 2) return kDataRow;
  if (title) {
    if (row == 0) return kTitleRow;
    return header ? kHeaderRow : kDataRow;
  }
  if (row == 0) return header ? kHeaderRow : kDataRow;
  return kDataRow;
}

int OdDbTable::flowDirection() const {
  assertReadEnabled();
  OdInt16 direction = 0;
  // Any direction other than 0 is answered as 1, and 0 is the answer when neither an override nor
  // a style gives one.
  if (tImpl()->m_tableOverrides.get(3, direction)) return direction ? 1 : 0;
  const OdSmartPtr<OdDbTableStyle> style = openTableStyleOf(tImpl());
  return !style.isNull() && style->fetchFlowDirection() ? 1 : 0;
}

double OdDbTable::horizontalCellMargin() const {
  assertReadEnabled();
  double margin = 0.0;
  // An override is taken as it stands, even 0, unlike the text height, where 0 means not set.
  if (tImpl()->m_tableOverrides.get(4, margin)) return margin;
  const OdSmartPtr<OdDbTableStyle> style = openTableStyleOf(tImpl());
  return style.isNull() ? 0.06 : style->fetchHorizontalCellMargin();
}

double OdDbTable::verticalCellMargin() const {
  assertReadEnabled();
  double margin = 0.0;
  if (tImpl()->m_tableOverrides.get(5, margin)) return margin;
  const OdSmartPtr<OdDbTableStyle> style = openTableStyleOf(tImpl());
  return style.isNull() ? 0.06 : style->fetchVerticalCellMargin();
}

double OdDbTable::textHeight(OdUInt32 row, OdUInt32 column) const {
  double height = 0.0;
  // cell() comes first because it checks read access and the indices; rowType() doesn't check the
  // row. A height that isn't above 0 is treated as absent at every step, down to the fixed 0.25
  // for a title and 0.18 otherwise.
  if (cell(row, column).overrides.get(OdDbLegacyTableCell::kTextHeight, height) && height > 0.0) return height;
  const int type = rowType(row);
  if (tImpl()->m_tableOverrides.get(21 + tableRowTypeSlot(type), height) && height > 0.0) return height;
  const OdSmartPtr<OdDbTableStyle> style = openTableStyleOf(tImpl());
  height = style.isNull() ? 0.0 : style->textHeightOfRow(type);
  return height > 0.0 ? height : (type == kTitleRow ? 0.25 : 0.18);
}

OdDbObjectId OdDbTable::textStyle(OdUInt32 row, OdUInt32 column) const {
  OdDbObjectId id;
  if (cell(row, column).overrides.get(OdDbLegacyTableCell::kTextStyle, id) && !id.isNull()) return id;
  const int type = rowType(row);
  // A null id counts as no override, so the search goes on to the style. Keys 18 to 20 are the
  // title's, the header's and the data rows'.
  if (tImpl()->m_tableOverrides.get(18 + tableRowTypeSlot(type), id) && !id.isNull()) return id;
  const OdSmartPtr<OdDbTableStyle> style = openTableStyleOf(tImpl());
  return style.isNull() ? OdDbObjectId() : style->textStyleOfRow(type);
}

int OdDbTable::alignment(OdUInt32 row, OdUInt32 column) const {
  OdInt16 value = 0;
  // Values outside 1 to 9 are passed over here, in the table's override and in the style alike, so
  // the answer is always within that range.
  if (cell(row, column).overrides.get(OdDbLegacyTableCell::kAlignment, value) && value >= 1 && value <= 9)
    return value;
  const int type = rowType(row);
  if (tImpl()->m_tableOverrides.get(15 + tableRowTypeSlot(type), value) && value >= 1 && value <= 9) return value;
  const OdSmartPtr<OdDbTableStyle> style = openTableStyleOf(tImpl());
  const OdInt32 fromStyle = style.isNull() ? 0 : style->alignmentOfRow(type);
  if (fromStyle >= 1 && fromStyle <= 9) return fromStyle;
  return type == kDataRow ? 1 : 2;
}

bool OdDbTable::isCellBackgroundNone(OdUInt32 row, OdUInt32 column) const {
  const OdDbLegacyTableCell& target = cell(row, column);
  bool none = false;
  // At each level the explicit fill flag wins over the colour, and either one at the cell ends the
  // search before the table is asked.
  if (target.overrides.get(OdDbLegacyTableCell::kBackgroundFillNone, none)) return none;
  // A colour of its own fills the cell, as a save of the cell's format takes it.
  OdCmColor color;
  if (target.overrides.get(OdDbLegacyTableCell::kBackgroundColor, color))
    return color.colorMethodByte() == OdCmEntityColor::kNone;
  const int slot = tableRowTypeSlot(rowType(row));
  // For a header row the flag is key 10 and the colour key 13.
  if (tImpl()->m_tableOverrides.get(9 + slot, none)) return none;
  if (tImpl()->m_tableOverrides.get(12 + slot, color))
    return color.colorMethodByte() == OdCmEntityColor::kNone;
  const OdSmartPtr<OdDbTableStyle> style = openTableStyleOf(tImpl());
  // Without a style there is no fill. With one, either its flag or a colour of method none is
  // enough.
  return style.isNull() || style->isBackgroundNoneOfRow(rowType(row)) ||
         style->backgroundColorOfRow(rowType(row)).colorMethodByte() == OdCmEntityColor::kNone;
}

// Looks at colours only, not at the fill flags, so a cell can answer a colour here while
// isCellBackgroundNone() says it has no fill.
OdCmColor OdDbTable::cellBackgroundColor(OdUInt32 row, OdUInt32 column) const {
  OdCmColor color;
  if (cell(row, column).overrides.get(OdDbLegacyTableCell::kBackgroundColor, color)) return color;
  const int type = rowType(row);
  if (tImpl()->m_tableOverrides.get(12 + tableRowTypeSlot(type), color)) return color;
  const OdSmartPtr<OdDbTableStyle> style = openTableStyleOf(tImpl());
  return style.isNull() ? OdCmColor::OdCmColorFromMethod(OdCmEntityColor::kNone)
                        : style->backgroundColorOfRow(type);
}

OdCmColor OdDbTable::cellContentColor(OdUInt32 row, OdUInt32 column) const {
  OdCmColor color;
  if (cell(row, column).overrides.get(OdDbLegacyTableCell::kContentColor, color)) return color;
  const int type = rowType(row);
  // Keys 6 to 8 hold the content colours by row type; without a style the answer is by block.
  if (tImpl()->m_tableOverrides.get(6 + tableRowTypeSlot(type), color)) return color;
  const OdSmartPtr<OdDbTableStyle> style = openTableStyleOf(tImpl());
  return style.isNull() ? OdCmColor::OdCmColorFromMethod(OdCmEntityColor::kByBlock)
                        : style->textColorOfRow(type);
}

bool OdDbTable::hasGrid() const {
  assertReadEnabled();
  // Dimensions alone aren't enough: while m_contentNotRead is set the answer is false even if both
  // counts are above 0.
  return !tImpl()->m_contentNotRead && tImpl()->m_numRows > 0 && tImpl()->m_numColumns > 0;
}
