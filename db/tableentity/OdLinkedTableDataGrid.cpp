// Reshaping a table's content: rows and columns inserted and deleted with the merged ranges
// following the cells they cover, and merged ranges dissolved.
#include <algorithm>
#include "db/tableentity/OdLinkedTableData.h"
#include "platform/kernel/OdError.h"

namespace {

// One axis of a merged range: its first and last index along the rows or the columns.
struct GridSpan {
  OdInt32& first;
  OdInt32& last;
};

GridSpan rowSpanOf(OdTableCellRange& range) { return {range.topRow, range.bottomRow}; }
GridSpan columnSpanOf(OdTableCellRange& range) { return {range.leftColumn, range.rightColumn}; }

// After `count` rows (columns) were inserted before old index `at`: a range reaching over `at`
// grows by them, a range from `at` on moves past them.
template <class SpanOf>
void gridRangesAfterInsert(std::vector<OdTableCellRange>& ranges, OdInt32 at, OdInt32 count,
                           SpanOf spanOf) {
  for (OdTableCellRange& range : ranges) {
    GridSpan span = spanOf(range);
    if (span.first >= at) {
      span.first += count;
      span.last += count;
    } else if (span.last >= at) {
      span.last += count;
    }
  }
}

// After old indices at .. at + count - 1 were deleted: a range before them stays, one after them
// moves back, one that meets them keeps what is left of it and goes when nothing, or a single
// cell, is left.
template <class SpanOf>
void gridRangesAfterDelete(std::vector<OdTableCellRange>& ranges, OdInt32 at, OdInt32 count,
                           SpanOf spanOf) {
  for (OdTableCellRange& range : ranges) {
    GridSpan span = spanOf(range);
    if (span.last < at) continue;
    if (span.first >= at + count) {
      span.first -= count;
      span.last -= count;
      continue;
    }
    span.first = std::min(span.first, at);
    span.last = span.last < at + count ? at - 1 : span.last - count;
  }
  std::erase_if(ranges, [](const OdTableCellRange& range) {
    return range.bottomRow < range.topRow || range.rightColumn < range.leftColumn ||
           (range.bottomRow == range.topRow && range.rightColumn == range.leftColumn);
  });
}

OdTableLinkedRow gridTemplateRow(OdUInt32 columns) {
  OdTableLinkedRow row;
  row.format.formatKind = 2;
  row.cells.resize(columns);
  return row;
}

OdTableLinkedColumn gridTemplateColumn() {
  OdTableLinkedColumn column;
  column.format.formatKind = 3;
  return column;
}

// The clipped count of a deletion; OdError 5 when the index lies outside `size` or the deletion
// would leave nothing.
OdInt32 gridDeletedCount(OdInt32 at, OdInt32 count, OdUInt32 size) {
  if (at < 0 || OdUInt32(at) >= size || count < 1) throw OdError(eInvalidInput);
  const OdInt32 clipped = std::min<OdInt32>(count, OdInt32(size) - at);
  if (at == 0 && OdUInt32(clipped) >= size) throw OdError(eInvalidInput);
  return clipped;
}

}  // namespace

OdInt32 OdLinkedTableData::insertRows(OdInt32 row, OdInt32 count) {
  if (count < 1) throw OdError(eInvalidInput);
  const bool append = row < 0 || OdUInt32(row) >= numRows();
  const OdInt32 at = append ? OdInt32(numRows()) : row;
  rows.insert(rows.begin() + at, std::size_t(count), gridTemplateRow(numColumns()));
  if (!append) gridRangesAfterInsert(mergeRanges, at, count, rowSpanOf);
  return at;
}

OdInt32 OdLinkedTableData::insertColumns(OdInt32 column, OdInt32 count) {
  if (count < 1) throw OdError(eInvalidInput);
  const bool append = column < 0 || OdUInt32(column) >= numColumns();
  const OdInt32 at = append ? OdInt32(numColumns()) : column;
  const std::size_t records = std::min<std::size_t>(std::size_t(at), columns.size());
  columns.insert(columns.begin() + OdInt32(records), std::size_t(count), gridTemplateColumn());
  for (OdTableLinkedRow& each : rows)
    each.cells.insert(
        each.cells.begin() + std::min<std::size_t>(std::size_t(at), each.cells.size()),
        std::size_t(count), OdTableLinkedCell());
  if (!append) gridRangesAfterInsert(mergeRanges, at, count, columnSpanOf);
  return at;
}

void OdLinkedTableData::deleteRows(OdInt32 row, OdInt32 count) {
  const OdInt32 removed = gridDeletedCount(row, count, numRows());
  rows.erase(rows.begin() + row, rows.begin() + row + removed);
  gridRangesAfterDelete(mergeRanges, row, removed, rowSpanOf);
}

void OdLinkedTableData::deleteColumns(OdInt32 column, OdInt32 count) {
  const OdInt32 removed = gridDeletedCount(column, count, numColumns());
  if (OdUInt32(column) < columns.size())
    columns.erase(
        columns.begin() + column,
        columns.begin() + std::min<std::size_t>(columns.size(), std::size_t(column + removed)));
  for (OdTableLinkedRow& each : rows) {
    const std::size_t from = std::min<std::size_t>(std::size_t(column), each.cells.size());
    const std::size_t to = std::min<std::size_t>(std::size_t(column + removed), each.cells.size());
    each.cells.erase(each.cells.begin() + OdInt32(from), each.cells.begin() + OdInt32(to));
  }
  gridRangesAfterDelete(mergeRanges, column, removed, columnSpanOf);
}

void OdLinkedTableData::unmergeCellsIn(const OdTableCellRange& rectangle) {
  std::erase_if(mergeRanges, [&rectangle](const OdTableCellRange& range) {
    return range.topRow <= rectangle.bottomRow && range.bottomRow >= rectangle.topRow &&
           range.leftColumn <= rectangle.rightColumn && range.rightColumn >= rectangle.leftColumn;
  });
}
