// A table template's formats and cells copied into a table's content, over the rows and
// columns both have, and a template given to a table: the table sized as the template, then
// its content copied.
#include <algorithm>
#include "db/tableentity/OdDbTable.h"
#include "platform/kernel/OdError.h"

namespace {

bool templateRangeInside(const OdTableCellRange& range, OdInt32 rows, OdInt32 columns) {
  return range.topRow >= 0 && range.leftColumn >= 0 && range.bottomRow < rows &&
         range.rightColumn < columns;
}

bool templateRangeMeets(const OdTableCellRange& range, OdInt32 rows, OdInt32 columns) {
  return range.topRow < rows && range.leftColumn < columns;
}

}  // namespace

void OdDbTable::copyContentFromTemplate(const OdDbTableTemplate* source, int /*options*/) {
  if (!source) throw OdError(eInvalidInput);
  assertWriteEnabled();
  const OdLinkedTableData& from = source->data();
  tImpl()->editContent(this, [&](OdLinkedTableData& to) {
    const std::size_t rows = std::min(from.rows.size(), to.rows.size());
    const std::size_t columns = std::min(from.columns.size(), to.columns.size());
    for (std::size_t r = 0; r < rows; ++r) {
      const OdTableLinkedRow& fromRow = from.rows[r];
      OdTableLinkedRow& toRow = to.rows[r];
      toRow.format = fromRow.format;
      toRow.cellStyleId = fromRow.cellStyleId;
      toRow.height = fromRow.height;
      for (std::size_t c = 0; c < columns && c < fromRow.cells.size() && c < toRow.cells.size();
           ++c)
        toRow.cells[c] = fromRow.cells[c];
    }
    for (std::size_t c = 0; c < columns; ++c) {
      to.columns[c].format = from.columns[c].format;
      to.columns[c].cellStyleId = from.columns[c].cellStyleId;
      to.columns[c].width = from.columns[c].width;
    }
    to.tableFormat = from.tableFormat;
    // The merges of the copied part are the template's; the table's own stay outside it.
    std::vector<OdTableCellRange> merges;
    for (const OdTableCellRange& range : to.mergeRanges)
      if (!templateRangeMeets(range, OdInt32(rows), OdInt32(columns))) merges.push_back(range);
    for (const OdTableCellRange& range : from.mergeRanges)
      if (templateRangeInside(range, OdInt32(rows), OdInt32(columns))) merges.push_back(range);
    to.mergeRanges = std::move(merges);
  });
  tImpl()->m_stateFlags &= ~2;  // no longer a fresh table
}
