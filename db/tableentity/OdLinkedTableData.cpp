/*
 * Reads and writes a table's linked content as a sequence of DWG fields, and gives lookups on its
 * grid. The record has no field tags, so each reader must take the fields in the order and under
 * the conditions its writer uses; a change to one side needs the same change on the other. A full
 * record runs from name and description through columns, rows with their cells, field ids, table
 * format and merged ranges to the table style id. Readers replace the lists they fill and throw on
 * bad data, which can leave the object partly filled.
 */
#include "db/tableentity/OdLinkedTableData.h"
#include "db/entities/OdDbDwgCount.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/kernel/OdError.h"

namespace {

// Least bits each kind of entry takes in a DWG record: counts are checked with them before
// anything is sized, so a damaged count cannot ask for unbounded memory.
constexpr unsigned kLinkedDataColumnBits = 12;
// These must stay lower bounds: a figure above what the smallest real entry takes would turn away
// a good record made of small entries.
constexpr unsigned kLinkedDataRowBits = 14;
constexpr unsigned kLinkedDataCellBits = 18;
// Kind, attribute count and format flag take at least two bits each: 3 x 2 = 6.
constexpr unsigned kLinkedDataContentBits = 6;
constexpr unsigned kLinkedDataMapEntryBits = 4;
// Four integers of at least two bits each: 4 x 2 = 8.
constexpr unsigned kLinkedDataRangeBits = 8;
constexpr unsigned kLinkedDataAttributeBits = 2;

// Turns a failed result into an exception, since the callers read on field by field and have no
// result to return.
void linkedDataReadValue(OdValue& value, OdDbDwgFiler* filer) {
  if (value.readDwgFields(filer) != eOk) throw OdError(eDwgObjectImproperlyRead);
}

// The kind decides what follows it: a value, an object id for a field or a block, or nothing for
// other kinds. The attribute list and the format flag come after it for every kind.
void linkedDataReadContent(OdTableCellContent& content, OdDbDwgFiler* filer) {
  content.kind = filer->rdInt32();
  if (content.kind == OdTableCellContent::kContentValue)
    linkedDataReadValue(content.value, filer);
  else if (content.kind == OdTableCellContent::kContentField ||
           content.kind == OdTableCellContent::kContentBlock)
    content.objectId = filer->rdHardPointerId();
  content.blockAttributes.assign(
      odDbCheckedDwgCount(filer, filer->rdInt32(), kLinkedDataAttributeBits), {});
  for (OdTableBlockAttributeValue& attribute : content.blockAttributes) {
    attribute.attributeDefinitionId = filer->rdSoftPointerId();
    attribute.text = filer->rdString();
    attribute.index = filer->rdInt32();
  }
  // The flag is kept as read, and the format part is in the record only when it is not zero.
  content.hasFormat = filer->rdInt16();
  if (content.hasFormat != 0) content.format.readContentPartDwg(filer);
}

void linkedDataWriteContent(const OdTableCellContent& content, OdDbDwgFiler* filer) {
  filer->wrInt32(content.kind);
  if (content.kind == OdTableCellContent::kContentValue)
    content.value.writeDwgFields(filer);
  else if (content.kind == OdTableCellContent::kContentField ||
           content.kind == OdTableCellContent::kContentBlock)
    filer->wrHardPointerId(content.objectId);
  filer->wrInt32(OdInt32(content.blockAttributes.size()));
  OdInt32 position = 0;
  for (const OdTableBlockAttributeValue& attribute : content.blockAttributes) {
    filer->wrSoftPointerId(attribute.attributeDefinitionId);
    filer->wrString(attribute.text);
    // The position counted from 1 is written, not the attribute's own index, so three attributes
    // get 1, 2 and 3 whatever indexes they held.
    filer->wrInt32(++position);
  }
  filer->wrInt16(OdInt16(content.hasFormat));
  if (content.hasFormat != 0) content.format.writeContentPartDwg(filer);
}

// Expects a newly made cell: the link and geometry fields are read only when their flag is set,
// and otherwise keep the values the cell already has.
void linkedDataReadCell(OdTableLinkedCell& cell, OdDbDwgFiler* filer) {
  cell.state = OdUInt32(filer->rdInt32());
  cell.toolTip = filer->rdString();
  cell.customData = filer->rdInt32();
  odTableReadDataMapDwg(cell.dataMap, filer);
  cell.linkKind = filer->rdInt32();
  if (cell.linkKind != 0) {
    cell.dataLinkId = filer->rdHardPointerId();
    cell.linkRowCount = filer->rdInt32();
    cell.linkColumnCount = filer->rdInt32();
    cell.linkFlags = filer->rdInt32();
  }
  cell.contents.assign(odDbCheckedDwgCount(filer, filer->rdInt32(), kLinkedDataContentBits), {});
  for (OdTableCellContent& content : cell.contents) linkedDataReadContent(content, filer);
  cell.format.readDwg(filer);
  cell.cellStyleId = filer->rdInt32();
  cell.hasGeometry = filer->rdInt32();
  if (cell.hasGeometry != 0) {
    cell.geometryFlags = filer->rdInt32();
    cell.geometryWidth = filer->rdDouble();
    cell.geometryHeight = filer->rdDouble();
    // The item count comes before the geometry id in the record but the items come after it, so
    // the count is held until the id has been read.
    const unsigned items =
        odDbCheckedDwgCount(filer, filer->rdInt32(), OdTableGeometryItem::kMinDwgBits);
    cell.geometryId = filer->rdSoftPointerId();
    cell.geometryItemCount = OdInt32(items);
    cell.geometryItems.assign(items, {});
    for (OdTableGeometryItem& item : cell.geometryItems) item.readDwg(filer);
  }
}

void linkedDataWriteCell(const OdTableLinkedCell& cell, OdDbDwgFiler* filer) {
  filer->wrInt32(OdInt32(cell.state));
  filer->wrString(cell.toolTip);
  filer->wrInt32(cell.customData);
  odTableWriteDataMapDwg(cell.dataMap, filer);
  filer->wrInt32(cell.linkKind);
  if (cell.linkKind != 0) {
    filer->wrHardPointerId(cell.dataLinkId);
    filer->wrInt32(cell.linkRowCount);
    filer->wrInt32(cell.linkColumnCount);
    filer->wrInt32(cell.linkFlags);
  }
  filer->wrInt32(OdInt32(cell.contents.size()));
  for (const OdTableCellContent& content : cell.contents) linkedDataWriteContent(content, filer);
  cell.format.writeDwg(filer);
  filer->wrInt32(cell.cellStyleId);
  filer->wrInt32(cell.hasGeometry);
  if (cell.hasGeometry != 0) {
    filer->wrInt32(cell.geometryFlags);
    filer->wrDouble(cell.geometryWidth);
    filer->wrDouble(cell.geometryHeight);
    // The count is taken from the list itself, not from geometryItemCount, so it always matches
    // the items written below.
    filer->wrInt32(OdInt32(cell.geometryItems.size()));
    filer->wrSoftPointerId(cell.geometryId);
    for (const OdTableGeometryItem& item : cell.geometryItems) item.writeDwg(filer);
  }
}

// Decides whether the field ids go out as owned references. Both clone filers get them; with a
// header, a file filer gets them only for versions above vAC24, and other filer types do not.
bool linkedDataWritesOwnedFields(const OdDbDwgFiler* filer, bool withHeader) {
  const OdDb::FilerType type = filer->filerType();
  if (type == OdDb::kDeepCloneFiler || type == OdDb::kWblockCloneFiler || !withHeader) return true;
  return type == OdDb::kFileFiler && filer->dwgVersion() > OdDb::vAC24;
}

}  // namespace

// Replaces the whole map. Entries keep their order in the record, and repeated keys stay as
// separate entries.
void odTableReadDataMapDwg(std::vector<OdTableDataMapEntry>& map, OdDbDwgFiler* filer) {
  map.assign(odDbCheckedDwgCount(filer, filer->rdInt32(), kLinkedDataMapEntryBits), {});
  for (OdTableDataMapEntry& entry : map) {
    entry.key = filer->rdString();
    linkedDataReadValue(entry.value, filer);
  }
}

void odTableWriteDataMapDwg(const std::vector<OdTableDataMapEntry>& map, OdDbDwgFiler* filer) {
  filer->wrInt32(OdInt32(map.size()));
  for (const OdTableDataMapEntry& entry : map) {
    filer->wrString(entry.key);
    entry.value.writeDwgFields(filer);
  }
}

// Starts as a grid of one row and one column with one cell, so the first row and cell exist before
// anything is read or resized.
OdLinkedTableData::OdLinkedTableData() : rows(1), columns(1) {
  rows.front().cells.resize(1);
  tableFormat.formatKind = 4;
}

// Gives null for a negative or too large index. The column is checked against the cells of its own
// row, not against the column list, so rows of uneven length are handled too.
const OdTableLinkedCell* OdLinkedTableData::cellAt(OdInt32 row, OdInt32 column) const {
  if (row < 0 || column < 0 || std::size_t(row) >= rows.size()) return nullptr;
  const std::vector<OdTableLinkedCell>& cells = rows[std::size_t(row)].cells;
  return std::size_t(column) < cells.size() ? &cells[std::size_t(column)] : nullptr;
}

// Shares the const lookup; dropping const is sound here because this object is itself not const.
OdTableLinkedCell* OdLinkedTableData::cellAt(OdInt32 row, OdInt32 column) {
  return const_cast<OdTableLinkedCell*>(
      static_cast<const OdLinkedTableData*>(this)->cellAt(row, column));
}

// The first range holding the cell decides, and later ones are not looked at. A default range is
// returned when none holds it.
OdTableCellRange OdLinkedTableData::mergeRangeAt(OdInt32 row, OdInt32 column) const {
  for (const OdTableCellRange& range : mergeRanges)
    if (range.contains(row, column)) {
      // A range reaching past the grid counts as no merge: with 3 rows, a bottomRow of 3 fails the
      // test 3 < 3, while 2 passes.
      if (range.bottomRow < OdInt32(numRows()) && range.rightColumn < OdInt32(numColumns()))
        return range;
      return OdTableCellRange();
    }
  return OdTableCellRange();
}

// Starts the grid afresh rather than keeping what fits: old cells, row and column data and merges
// are all dropped. The name, table format and style id stay.
void OdLinkedTableData::resize(OdUInt32 rowCount, OdUInt32 columnCount) {
  rows.assign(rowCount, OdTableLinkedRow());
  for (OdTableLinkedRow& row : rows) {
    row.format.formatKind = 2;
    row.cells.resize(columnCount);
  }
  columns.assign(columnCount, OdTableLinkedColumn());
  for (OdTableLinkedColumn& column : columns) column.format.formatKind = 3;
  mergeRanges.clear();
}

// Without data only the style id is read, and the rest of the object stays as it was. The caller
// must pass the same choice that was made when writing.
void OdLinkedTableData::readContentDwg(OdDbDwgFiler* filer, bool withData) {
  if (withData) {
    readLinkedDwg(filer);
    readTableDwg(filer);
    readFormattedDwg(filer);
  }
  tableStyleId = filer->rdHardPointerId();
}

void OdLinkedTableData::readLinkedDwg(OdDbDwgFiler* filer) {
  name = filer->rdString();
  description = filer->rdString();
}

void OdLinkedTableData::readTableDwg(OdDbDwgFiler* filer) {
  columns.assign(odDbCheckedDwgCount(filer, filer->rdInt32(), kLinkedDataColumnBits), {});
  for (OdTableLinkedColumn& column : columns) {
    column.name = filer->rdString();
    column.customData = filer->rdInt32();
    odTableReadDataMapDwg(column.dataMap, filer);
    column.format.readDwg(filer);
    column.cellStyleId = filer->rdInt32();
    column.width = filer->rdDouble();
  }
  rows.assign(odDbCheckedDwgCount(filer, filer->rdInt32(), kLinkedDataRowBits), {});
  for (OdTableLinkedRow& row : rows) {
    // Each row carries its own cell count, checked before the cells are made, so it need not equal
    // the number of columns read above.
    row.cells.assign(odDbCheckedDwgCount(filer, filer->rdInt32(), kLinkedDataCellBits), {});
    for (OdTableLinkedCell& cell : row.cells) linkedDataReadCell(cell, filer);
    row.customData = filer->rdInt32();
    odTableReadDataMapDwg(row.dataMap, filer);
    row.format.readDwg(filer);
    row.cellStyleId = filer->rdInt32();
    row.height = filer->rdDouble();
  }
  // Ids live in their own stream: the count is not checked against the data left, and the
  // list grows as the ids are read (a read past the end fails).
  const OdInt32 fields = filer->rdInt32();
  // A negative count would otherwise pass as an empty list, because the loop below would not run.
  if (fields < 0) throw OdError(eDwgObjectImproperlyRead);
  // The ids are appended one at a time, so those of an earlier read must go first.
  ownedFieldIds.clear();
  for (OdInt32 i = 0; i < fields; ++i) ownedFieldIds.push_back(filer->rdHardOwnershipId());
}

void OdLinkedTableData::readFormattedDwg(OdDbDwgFiler* filer) {
  tableFormat.readDwg(filer);
  mergeRanges.assign(odDbCheckedDwgCount(filer, filer->rdInt32(), kLinkedDataRangeBits), {});
  for (OdTableCellRange& range : mergeRanges) {
    range.topRow = filer->rdInt32();
    range.leftColumn = filer->rdInt32();
    range.bottomRow = filer->rdInt32();
    range.rightColumn = filer->rdInt32();
  }
}

void OdLinkedTableData::writeContentDwg(OdDbDwgFiler* filer, bool withData) const {
  if (withData) {
    writeLinkedDwg(filer);
    writeTableDwg(filer);
    writeFormattedDwg(filer);
  }
  filer->wrHardPointerId(tableStyleId);
}

void OdLinkedTableData::writeLinkedDwg(OdDbDwgFiler* filer) const {
  filer->wrString(name);
  filer->wrString(description);
}

void OdLinkedTableData::writeTableDwg(OdDbDwgFiler* filer) const {
  filer->wrInt32(OdInt32(columns.size()));
  for (const OdTableLinkedColumn& column : columns) {
    filer->wrString(column.name);
    filer->wrInt32(column.customData);
    odTableWriteDataMapDwg(column.dataMap, filer);
    column.format.writeDwg(filer);
    filer->wrInt32(column.cellStyleId);
    filer->wrDouble(column.width);
  }
  filer->wrInt32(OdInt32(rows.size()));
  // The first row sets the cell count for every row. A shorter row throws, by which time the
  // columns and any earlier rows have already gone to the filer.
  const std::size_t cellsPerRow = rows.empty() ? 0 : rows.front().cells.size();
  for (const OdTableLinkedRow& row : rows) {
    if (row.cells.size() < cellsPerRow) throw OdError_InvalidIndex();
    filer->wrInt32(OdInt32(cellsPerRow));
    for (std::size_t c = 0; c < cellsPerRow; ++c) linkedDataWriteCell(row.cells[c], filer);
    filer->wrInt32(row.customData);
    odTableWriteDataMapDwg(row.dataMap, filer);
    row.format.writeDwg(filer);
    filer->wrInt32(row.cellStyleId);
    filer->wrDouble(row.height);
  }
  // The ids are gathered again from the cells, so edits to the contents are followed;
  // ownedFieldIds, filled on reading, is not used here.
  const std::vector<OdDbObjectId> fields = fieldIdsOfContents();
  if (linkedDataWritesOwnedFields(filer, true)) {
    filer->wrInt32(OdInt32(fields.size()));
    for (const OdDbObjectId& id : fields) filer->wrHardOwnershipId(id);
  } else {
    // The reader always expects a count, so a zero stands in for the list when the ids are held
    // back.
    filer->wrInt32(0);
  }
}

void OdLinkedTableData::writeFormattedDwg(OdDbDwgFiler* filer) const {
  tableFormat.writeDwg(filer);
  filer->wrInt32(OdInt32(mergeRanges.size()));
  for (const OdTableCellRange& range : mergeRanges) {
    filer->wrInt32(range.topRow);
    filer->wrInt32(range.leftColumn);
    filer->wrInt32(range.bottomRow);
    filer->wrInt32(range.rightColumn);
  }
}

// Walks the cells row by row, left to right, and the contents in order within each cell. Null ids
// and repeats are kept, so the result has one entry for each content of field kind.
std::vector<OdDbObjectId> OdLinkedTableData::fieldIdsOfContents() const {
  std::vector<OdDbObjectId> fields;
  for (const OdTableLinkedRow& row : rows)
    for (const OdTableLinkedCell& cell : row.cells)
      for (const OdTableCellContent& content : cell.contents)
        if (content.kind == OdTableCellContent::kContentField) fields.push_back(content.objectId);
  return fields;
}
