// Rows and columns inserted into a table's data in the likeness of a source row or column: its
// size, formats and cell styles, its cells' formats with empty contents of the same formats,
// and its merged ranges that lie in it alone.
#include "db/tableentity/OdDbLinkedData.h"
#include "platform/kernel/OdError.h"

namespace {

// The cell `to` takes the formats of the cell `from`: one empty value content per content of
// `from`, of that content's format, after its own contents.
void insertLikeCell(const OdTableLinkedCell& from, OdTableLinkedCell& to) {
  for (const OdTableCellContent& content : from.contents) {
    OdTableCellContent made;
    made.format = content.format;
    made.hasFormat = content.hasFormat;
    to.contents.push_back(std::move(made));
  }
  to.format = from.format;
  to.cellStyleId = from.cellStyleId;
}

}  // namespace

OdInt32 OdDbFormattedTableData::insertRowsInherited(OdInt32 index, OdInt32 sourceRow,
                                                    OdInt32 count) {
  if (count < 1) throw OdError(eInvalidInput);
  assertWriteEnabled();
  OdLinkedTableData& record = linkedData();
  if (sourceRow < -1 || sourceRow >= OdInt32(record.numRows()) + count)
    throw OdError(eInvalidInput);
  const OdInt32 first = record.insertRows(index, count);
  if (sourceRow == -1 || sourceRow == first) return first;
  const std::vector<OdTableCellRange> merges = record.mergeRanges;
  for (OdInt32 r = first; r < first + count; ++r) {
    const OdTableLinkedRow& source = record.rows[std::size_t(sourceRow)];
    OdTableLinkedRow& row = record.rows[std::size_t(r)];
    row.height = source.height;
    row.format = source.format;
    row.cellStyleId = source.cellStyleId;
    for (std::size_t c = 0; c < row.cells.size() && c < source.cells.size(); ++c)
      insertLikeCell(source.cells[c], row.cells[c]);
    for (const OdTableCellRange& range : merges)
      if (range.topRow == sourceRow && range.bottomRow == sourceRow)
        record.mergeRanges.push_back({r, range.leftColumn, r, range.rightColumn});
  }
  return first;
}

OdInt32 OdDbFormattedTableData::insertColumnsInherited(OdInt32 index, OdInt32 sourceColumn,
                                                       OdInt32 count) {
  if (count < 1) throw OdError(eInvalidInput);
  assertWriteEnabled();
  OdLinkedTableData& record = linkedData();
  if (sourceColumn < -1 || sourceColumn >= OdInt32(record.columns.size()) + count)
    throw OdError(eInvalidInput);
  const OdInt32 first = record.insertColumns(index, count);
  if (sourceColumn == -1 || sourceColumn == first) return first;
  const std::vector<OdTableCellRange> merges = record.mergeRanges;
  for (OdInt32 c = first; c < first + count; ++c) {
    const OdTableLinkedColumn& source = record.columns[std::size_t(sourceColumn)];
    OdTableLinkedColumn& column = record.columns[std::size_t(c)];
    column.width = source.width;
    column.format = source.format;
    column.cellStyleId = source.cellStyleId;
    for (OdTableLinkedRow& row : record.rows)
      if (std::size_t(c) < row.cells.size() && std::size_t(sourceColumn) < row.cells.size())
        insertLikeCell(row.cells[std::size_t(sourceColumn)], row.cells[std::size_t(c)]);
    for (const OdTableCellRange& range : merges)
      if (range.leftColumn == sourceColumn && range.rightColumn == sourceColumn)
        record.mergeRanges.push_back({range.topRow, c, range.bottomRow, c});
  }
  return first;
}
