// The lookups the effective formats of a table's data share: its table style, the cell style
// in force at an address, and the format record an address names.
#pragma once

#include "db/symboltables/styles/OdDbTableStyle.h"
#include "db/tableentity/OdLinkedTableData.h"
#include "platform/kernel/OdError.h"

// The table style of the data, null without one; another kind of object is an error.
inline OdDbTableStylePtr odFormattedTableStyle(const OdLinkedTableData& data) {
  if (data.tableStyleId.isNull()) return {};
  OdDbObjectPtr object = data.tableStyleId.openObject(OdDb::kForRead);
  if (object.isNull()) return {};
  OdDbTableStylePtr style = OdDbTableStyle::cast(object.get());
  if (style.isNull()) throw OdError(eNotThatKindOfClass);
  return style;
}

inline bool odFormattedTableValidRow(const OdLinkedTableData& data, OdInt32 row) {
  return row >= 0 && OdUInt32(row) < data.numRows();
}
inline bool odFormattedTableValidColumn(const OdLinkedTableData& data, OdInt32 column) {
  return column >= 0 && std::size_t(column) < data.columns.size();
}

inline OdInt32 odFormattedTableCellStyleId(const OdLinkedTableData& data, OdInt32 row,
                                           OdInt32 column) {
  if (row == -1 && column == -1) return 0;
  if (row == -1)
    return odFormattedTableValidColumn(data, column) ? data.columns[std::size_t(column)].cellStyleId
                                                     : 0;
  if (!odFormattedTableValidRow(data, row)) return 0;
  const OdInt32 rowStyle = data.rows[std::size_t(row)].cellStyleId;
  if (column == -1) return rowStyle;
  const OdTableLinkedCell* cell = data.cellAt(row, column);
  if (!cell) return 0;
  return cell->cellStyleId != 0 ? cell->cellStyleId : rowStyle;
}

inline OdString odFormattedTableCellStyleName(const OdLinkedTableData& data, OdInt32 row,
                                              OdInt32 column) {
  const OdDbTableStylePtr style = odFormattedTableStyle(data);
  if (style.isNull()) return OdString();
  return style->cellStyleNameById(odFormattedTableCellStyleId(data, row, column));
}

// The format record an address names: the table's, a row's, a column's, a content's (an index
// below the contents) or the cell's own; null outside the grid.
inline const OdTableFormat* odFormattedTableFormatAt(const OdLinkedTableData& data, OdInt32 row,
                                                     OdInt32 column, OdInt32 content) {
  if (row == -1 && column == -1) return &data.tableFormat;
  if (row == -1)
    return odFormattedTableValidColumn(data, column) ? &data.columns[std::size_t(column)].format
                                                     : nullptr;
  if (column == -1)
    return odFormattedTableValidRow(data, row) ? &data.rows[std::size_t(row)].format : nullptr;
  const OdTableLinkedCell* cell = data.cellAt(row, column);
  if (!cell) return nullptr;
  if (content >= 0 && std::size_t(content) < cell->contents.size())
    return &cell->contents[std::size_t(content)].format;
  return &cell->format;
}
inline OdTableFormat* odFormattedTableFormatAt(OdLinkedTableData& data, OdInt32 row, OdInt32 column,
                                               OdInt32 content) {
  return const_cast<OdTableFormat*>(
      odFormattedTableFormatAt(static_cast<const OdLinkedTableData&>(data), row, column, content));
}
