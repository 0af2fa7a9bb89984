// The table's rows, columns and merged ranges reshaped on its content: the content made from the
// grid (with what it holds beyond the grid), reshaped, kept as the table's content, and the
// grid rebuilt from it, so the layout, the table's block and a save all follow it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include "db/tableentity/OdDbTable.h"
#include "platform/kernel/OdError.h"

namespace {

// Keys of the table-level overrides the content gives back to the grid (title and header
// suppression, flow direction, margins, and per row type the content colour, alignment, text
// style and text height); the others (backgrounds, value formats, grid lines of the row types)
// the content does not carry, and they stay as the table had them.
bool structureKeyFromContent(OdInt32 key) {
  return (key >= 1 && key <= 8) || (key >= 15 && key <= 23);
}

void structureCheckInsert(double size, OdInt32 count) {
  if (std::fabs(size) <= 1e-10 || count < 1) throw OdError(eInvalidInput);
}

// What the content holds for its cells, rows and columns beyond what the grid gives them (user
// data and data links) goes into the content made from the grid, while the two have the same
// size, so that an edit moves it with its cells.
void structureKeepUserData(const OdLinkedTableData& read, OdLinkedTableData& made) {
  if (read.numRows() != made.numRows() || read.numColumns() != made.numColumns()) return;
  for (std::size_t r = 0; r < made.rows.size(); ++r) {
    const OdTableLinkedRow& from = read.rows[r];
    OdTableLinkedRow& to = made.rows[r];
    to.customData = from.customData;
    to.dataMap = from.dataMap;
    for (std::size_t c = 0; c < to.cells.size() && c < from.cells.size(); ++c) {
      const OdTableLinkedCell& source = from.cells[c];
      OdTableLinkedCell& target = to.cells[c];
      target.state = source.state;
      target.toolTip = source.toolTip;
      target.customData = source.customData;
      target.dataMap = source.dataMap;
      target.linkKind = source.linkKind;
      target.dataLinkId = source.dataLinkId;
      target.linkRowCount = source.linkRowCount;
      target.linkColumnCount = source.linkColumnCount;
      target.linkFlags = source.linkFlags;
    }
  }
  for (std::size_t c = 0; c < made.columns.size() && c < read.columns.size(); ++c) {
    made.columns[c].name = read.columns[c].name;
    made.columns[c].customData = read.columns[c].customData;
    made.columns[c].dataMap = read.columns[c].dataMap;
  }
}

}  // namespace

void OdDbTableImpl::editContent(const OdDbTable* table,
                                const std::function<void(OdLinkedTableData&)>& edit) {
  OdLinkedTableData edited;
  contentForSave(table, edited);
  edited.name = content().name;
  edited.description = content().description;
  structureKeepUserData(content(), edited);
  edit(edited);
  const OdTableOverrideList kept = m_tableOverrides;
  content() = std::move(edited);
  syncLegacyFromContent(false);
  for (const auto& [key, value] : kept.entries())
    if (!structureKeyFromContent(key) && !m_tableOverrides.has(key)) setTableOverride(key, value);
  rebuildOverrideFlags();
}

OdInt32 OdDbTable::insertRows(OdInt32 row, double height, OdInt32 count) {
  structureCheckInsert(height, count);
  assertWriteEnabled();
  OdInt32 first = 0;
  tImpl()->editContent(this, [&](OdLinkedTableData& content) {
    first = content.insertRows(row, count);
    for (OdInt32 r = first; r < first + count; ++r) content.rows[std::size_t(r)].height = height;
  });
  return first;
}

OdInt32 OdDbTable::insertColumns(OdInt32 column, double width, OdInt32 count) {
  structureCheckInsert(width, count);
  assertWriteEnabled();
  OdInt32 first = 0;
  tImpl()->editContent(this, [&](OdLinkedTableData& content) {
    first = content.insertColumns(column, count);
    for (OdInt32 c = first; c < first + count && std::size_t(c) < content.columns.size(); ++c)
      content.columns[std::size_t(c)].width = width;
  });
  return first;
}

void OdDbTable::deleteRows(OdInt32 row, OdInt32 count) {
  assertWriteEnabled();
  tImpl()->editContent(this, [&](OdLinkedTableData& content) { content.deleteRows(row, count); });
}

void OdDbTable::deleteColumns(OdInt32 column, OdInt32 count) {
  assertWriteEnabled();
  tImpl()->editContent(this,
                       [&](OdLinkedTableData& content) { content.deleteColumns(column, count); });
}

void OdDbTable::setRowCount(OdUInt32 count) {
  if (count == 0 || count > OdUInt32(INT32_MAX)) throw OdError(eInvalidInput);
  assertWriteEnabled();
  tImpl()->editContent(this, [&](OdLinkedTableData& content) {
    const OdInt32 now = OdInt32(content.numRows());
    const OdInt32 wanted = OdInt32(count);
    if (wanted < now) content.deleteRows(wanted, now - wanted);
    if (wanted <= now) return;
    const double height = content.rows.empty() ? 0.0 : content.rows.back().height;
    const OdInt32 first = content.insertRows(-1, wanted - now);
    for (OdInt32 r = first; r < wanted; ++r) content.rows[std::size_t(r)].height = height;
  });
}

void OdDbTable::setColumnCount(OdUInt32 count) {
  if (count == 0 || count > OdUInt32(INT32_MAX)) throw OdError(eInvalidInput);
  assertWriteEnabled();
  tImpl()->editContent(this, [&](OdLinkedTableData& content) {
    const OdInt32 now = OdInt32(content.numColumns());
    const OdInt32 wanted = OdInt32(count);
    if (wanted < now) content.deleteColumns(wanted, now - wanted);
    if (wanted <= now) return;
    const double width = content.columns.empty() ? 1.0 : content.columns.back().width;
    const OdInt32 first = content.insertColumns(-1, wanted - now);
    for (OdInt32 c = first; c < wanted && std::size_t(c) < content.columns.size(); ++c)
      content.columns[std::size_t(c)].width = width;
  });
}

void OdDbTable::unmergeCells(OdUInt32 minRow, OdUInt32 maxRow, OdUInt32 minColumn,
                             OdUInt32 maxColumn) {
  assertWriteEnabled();
  if (minRow >= numRows() || maxRow >= numRows() || minColumn >= numColumns() ||
      maxColumn >= numColumns())
    throw OdError(eInvalidInput);
  const OdTableCellRange rectangle{
      OdInt32(std::min(minRow, maxRow)), OdInt32(std::min(minColumn, maxColumn)),
      OdInt32(std::max(minRow, maxRow)), OdInt32(std::max(minColumn, maxColumn))};
  tImpl()->editContent(this,
                       [&](OdLinkedTableData& content) { content.unmergeCellsIn(rectangle); });
}

bool OdDbTable::isMergedCell(OdUInt32 row, OdUInt32 column, OdInt32* minRow, OdInt32* maxRow,
                             OdInt32* minColumn, OdInt32* maxColumn) const {
  assertReadEnabled();
  OdUInt32 originRow = 0, originColumn = 0;
  if (!mergeOrigin(row, column, originRow, originColumn)) return false;
  const OdDbLegacyTableCell& origin = cell(originRow, originColumn);
  if (minRow) *minRow = OdInt32(originRow);
  if (maxRow) *maxRow = OdInt32(originRow) + std::max(origin.mergedHeight, 1) - 1;
  if (minColumn) *minColumn = OdInt32(originColumn);
  if (maxColumn) *maxColumn = OdInt32(originColumn) + std::max(origin.mergedWidth, 1) - 1;
  return true;
}

namespace {

// Sizes scaled to add up to `total`, or equal shares of it when they add up to nothing.
void structureScaleSizes(std::vector<double>& sizes, std::size_t count, double total) {
  if (!(total > 0.0)) throw OdError(eInvalidInput);
  count = std::min(count, sizes.size());
  if (count == 0) return;
  double current = 0.0;
  for (std::size_t i = 0; i < count; ++i) current += sizes[i];
  for (std::size_t i = 0; i < count; ++i)
    sizes[i] = std::fabs(current) > 1e-10 ? sizes[i] * total / current : total / double(count);
}

}  // namespace

void OdDbTable::setTableWidth(double width) {
  if (!(width > 0.0)) throw OdError(eInvalidInput);
  assertWriteEnabled();
  structureScaleSizes(tImpl()->m_columnWidths, numColumns(), width);
}

void OdDbTable::setTableHeight(double height) {
  if (!(height > 0.0)) throw OdError(eInvalidInput);
  assertWriteEnabled();
  structureScaleSizes(tImpl()->m_rowHeights, numRows(), height);
}

void OdDbTable::setAllColumnWidths(double width) {
  if (!(width > 0.0)) throw OdError(eInvalidInput);
  assertWriteEnabled();
  for (double& each : tImpl()->m_columnWidths) each = width;
}

void OdDbTable::setAllRowHeights(double height) {
  if (!(height > 0.0)) throw OdError(eInvalidInput);
  assertWriteEnabled();
  for (double& each : tImpl()->m_rowHeights) each = height;
}
