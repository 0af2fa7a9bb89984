// The effective margins, content layout and flow direction of a table's data: a margin comes
// from the format addressed, the table's, the row's and then the table style; the layout is a
// cell's own; the flow direction the table's, marked where it differs from the style's.
#include "db/tableentity/OdDbLinkedData.h"
#include "db/tableentity/OdFormattedTableLookup.h"

namespace {

// The margin every cell has without a table style.
constexpr double kLayoutDefaultMargin = 0.06;
// The cell style whose margins a table address falls back to.
const OdChar* const kLayoutTableCellStyle = u"Table";
// setMargin() walks these single bits, so a mask of 5 sets the margins of bits 1 and 4, and mask
// bits above 32 have no effect.
constexpr int kLayoutMarginBits[] = {1, 2, 4, 8, 16, 32};

// A bit for which odTableMarginOverrideBit() gives 0 counts as not held, so margin() goes on to
// its next source.
bool layoutHoldsMargin(const OdTableFormat& format, int marginBit) {
  const OdInt32 bit = odTableMarginOverrideBit(marginBit);
  return bit != 0 && (format.overrideFlags & bit) != 0;
}

}  // namespace

double OdDbFormattedTableData::margin(OdInt32 row, OdInt32 column, int marginBit) const {
  assertReadEnabled();
  const OdLinkedTableData& record = data();
  const OdTableFormat* format = odFormattedTableFormatAt(record, row, column, -1);
  if (!format) throw OdError(eInvalidInput);
  if (layoutHoldsMargin(*format, marginBit)) return format->margin(marginBit);
  const OdDbTableStylePtr style = odFormattedTableStyle(record);
  if (row == -1 && column == -1)
    return style.isNull() ? kLayoutDefaultMargin
                          : style->marginOfCellStyle(marginBit, OdString(kLayoutTableCellStyle));
  // The table is asked before the row, so a margin that both override comes from the table; the
  // row is asked for a cell address only.
  if (layoutHoldsMargin(record.tableFormat, marginBit)) return record.tableFormat.margin(marginBit);
  if (row != -1 && column != -1) {
    const OdTableFormat& rowFormat = record.rows[std::size_t(row)].format;
    if (layoutHoldsMargin(rowFormat, marginBit)) return rowFormat.margin(marginBit);
  }
  if (style.isNull()) return kLayoutDefaultMargin;
  return style->marginOfCellStyle(marginBit, odFormattedTableCellStyleName(record, row, column));
}

// Gives one value to each margin named in the mask and sets its override bit, without which
// margin() would pass the stored value over.
void OdDbFormattedTableData::setMargin(OdInt32 row, OdInt32 column, int marginMask, double value) {
  assertWriteEnabled();
  OdTableFormat* format = odFormattedTableFormatAt(linkedData(), row, column, -1);
  if (!format) throw OdError(eInvalidInput);
  for (int bit : kLayoutMarginBits) {
    if (!(marginMask & bit)) continue;
    format->setMargin(bit, value);
    format->overrideFlags |= odTableMarginOverrideBit(bit);
  }
  format->hasMargins = 1;
  format->hasData = 1;
}

// A missing cell and a cell without the override both read as 1, the value for which
// setContentLayout() clears the override.
OdInt32 OdDbFormattedTableData::contentLayout(OdInt32 row, OdInt32 column) const {
  assertReadEnabled();
  const OdTableLinkedCell* cell = data().cellAt(row, column);
  return cell && (cell->format.overrideFlags & kTablePropContentLayout) ? cell->format.contentLayout
                                                                        : 1;
}

// The checks come before the first change, so a refused call leaves the cell's format as it was.
void OdDbFormattedTableData::setContentLayout(OdInt32 row, OdInt32 column, OdInt32 layout) {
  assertWriteEnabled();
  OdTableLinkedCell* cell = linkedData().cellAt(row, column);
  if (!cell) throw OdError(eInvalidInput);
  if (!isFormatEditable(row, column)) throw OdError(eIsWriteProtected);
  cell->format.contentLayout = layout;
  cell->format.hasData = 1;
  if (layout == 1)
    cell->format.overrideFlags &= ~kTablePropContentLayout;
  else
    cell->format.overrideFlags |= kTablePropContentLayout;
}

OdInt32 OdDbFormattedTableData::flowDirection() const {
  assertReadEnabled();
  const OdTableFormat& table = data().tableFormat;
  return table.hasData != 0 && (table.tableFlags & kTablePropFlowDirection) ? 1 : 0;
}

// The two flag words use the same bit differently: in overrideFlags it marks a difference from the
// style, in tableFlags it is the direction itself. Without a style the direction is marked
// whatever its value.
void OdDbFormattedTableData::setFlowDirection(OdInt32 direction) {
  assertWriteEnabled();
  OdLinkedTableData& record = linkedData();
  const OdDbTableStylePtr style = odFormattedTableStyle(record);
  OdTableFormat& table = record.tableFormat;
  if (!style.isNull() && style->fetchFlowDirection() == direction)
    table.overrideFlags &= ~kTablePropFlowDirection;
  else
    table.overrideFlags |= kTablePropFlowDirection;
  // flowDirection() ignores the direction bit while hasData is 0.
  table.hasData = 1;
  // One bit holds the direction, so any nonzero value reads back as 1.
  if (direction != 0)
    table.tableFlags |= kTablePropFlowDirection;
  else
    table.tableFlags &= ~kTablePropFlowDirection;
}
