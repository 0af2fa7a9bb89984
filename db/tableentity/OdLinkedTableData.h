// OdLinkedTableData: the data of a table in the form files from 2008 on carry it: rows, columns
// and cells, each cell holding a list of contents (a typed value, a field or a block with its
// attribute texts), the format records of the table, rows, columns, cells and contents, the
// merged ranges and the table style whose cell styles supply what the formats leave open. A
// table entity embeds one in its DWG record (`readContentDwg` / `writeContentDwg`); the table
// converts it to and from its own grid (OdDbTableImpl::syncLegacyFromContent and
// copyLegacyToContent).
#pragma once

#include <vector>
#include "db/annotation/fields/OdValue.h"
#include "db/tableentity/OdTableFormat.h"
#include "db/tableentity/OdTableGeometryItem.h"

class OdDbDwgFiler;
class OdDbDxfFiler;

struct OdTableDataMapEntry {
  OdString key;
  OdValue value;
};

// A data map (the custom data of a column, row, cell or data link) in its DWG form: a count,
// then per entry its key and value; the count is checked against the bytes left.
void odTableReadDataMapDwg(std::vector<OdTableDataMapEntry>& map, OdDbDwgFiler* filer);
void odTableWriteDataMapDwg(const std::vector<OdTableDataMapEntry>& map, OdDbDwgFiler* filer);
// Its DXF form, 1 "DATAMAP_BEGIN" to 309 "DATAMAP_END": 90 the count, per entry 300 the key, 301
// "DATAMAP_VALUE" and the value. Reading starts at the 1 group (without it nothing is read) and
// makes entries as they come; one beyond the count fails with OdError_InvalidIndex.
void odTableReadDataMapDxf(std::vector<OdTableDataMapEntry>& map, OdDbDxfFiler* filer);
void odTableWriteDataMapDxf(const std::vector<OdTableDataMapEntry>& map, OdDbDxfFiler* filer);

struct OdTableBlockAttributeValue {
  OdDbObjectId attributeDefinitionId;
  OdString text;
  OdInt32 index = 0;  // 1 for the first entry
};

struct OdTableCellContent {
  enum Kind { kContentValue = 1, kContentField = 2, kContentBlock = 4 };
  OdInt32 kind = kContentValue;
  OdValue value;          // a value content's value; a field content's last result
  OdDbObjectId objectId;  // the field, or the block table record
  OdInt32 hasFormat = 1;  // the format travels with the content
  OdTableFormat format;   // its content format part alone is used
  std::vector<OdTableBlockAttributeValue> blockAttributes;
};

struct OdTableLinkedCell {
  // Bits of `state`.
  enum : OdUInt32 {
    kContentLocked = 0x1,
    kContentReadOnly = 0x2,
    kLinked = 0x4,
    kFormatLocked = 0x10,
    kFormatReadOnly = 0x20
  };
  OdUInt32 state = 0;
  OdString toolTip;
  OdInt32 customData = 0;
  std::vector<OdTableDataMapEntry> dataMap;
  OdInt32 linkKind = 0;  // 3: the anchor of a range linked to a data link
  OdDbObjectId dataLinkId;
  OdInt32 linkRowCount = 0;
  OdInt32 linkColumnCount = 0;
  OdInt32 linkFlags = 0;
  std::vector<OdTableCellContent> contents;
  OdTableFormat format;
  // The laid-out geometry the file carries, kept for writing back.
  OdInt32 hasGeometry = 0;
  OdInt32 geometryFlags = 0;
  OdInt32 geometryItemCount = 0;
  double geometryWidth = 0.0;
  double geometryHeight = 0.0;
  OdDbObjectId geometryId;
  OdInt32 cellStyleId = 0;  // 0: the row's cell style applies
  std::vector<OdTableGeometryItem> geometryItems;
  // 3 while a value query finds this cell's field evaluating itself; never filed.
  OdInt16 evaluationMark = 0;
};

struct OdTableLinkedRow {
  std::vector<OdTableLinkedCell> cells;
  OdTableFormat format;
  OdInt32 customData = 0;
  std::vector<OdTableDataMapEntry> dataMap;
  OdInt32 cellStyleId = 0;
  double height = 0.0;
};

struct OdTableLinkedColumn {
  OdString name;
  OdInt32 customData = 0;
  std::vector<OdTableDataMapEntry> dataMap;
  OdTableFormat format;
  OdInt32 cellStyleId = 0;
  double width = 1.0;
};

// Rows and columns inclusive; (-1, -1, -1, -1) is no range.
struct OdTableCellRange {
  OdInt32 topRow = -1;
  OdInt32 leftColumn = -1;
  OdInt32 bottomRow = -1;
  OdInt32 rightColumn = -1;
  bool contains(OdInt32 row, OdInt32 column) const {
    return row >= topRow && row <= bottomRow && column >= leftColumn && column <= rightColumn;
  }
  friend bool operator==(const OdTableCellRange&, const OdTableCellRange&) = default;
};

struct OdLinkedTableData {
  OdLinkedTableData();

  OdString name;
  OdString description;
  OdDbObjectId tableStyleId;
  std::vector<OdTableLinkedRow> rows;  // one row of one cell when new
  std::vector<OdTableLinkedColumn> columns;
  std::vector<OdDbObjectId> ownedFieldIds;
  OdTableFormat tableFormat;  // its formatKind is 4
  std::vector<OdTableCellRange> mergeRanges;
  // The fields a value query is evaluating, so that a field reaching itself again through a
  // nested query fails instead of recursing; never filed.
  std::vector<OdDbObjectId> fieldsInEvaluation;

  OdUInt32 numRows() const { return OdUInt32(rows.size()); }
  // The cell count of the first row.
  OdUInt32 numColumns() const { return rows.empty() ? 0 : OdUInt32(rows.front().cells.size()); }
  // Null outside the grid.
  const OdTableLinkedCell* cellAt(OdInt32 row, OdInt32 column) const;
  OdTableLinkedCell* cellAt(OdInt32 row, OdInt32 column);
  // The first merge range that holds the cell, when it lies inside the grid; else no range.
  OdTableCellRange mergeRangeAt(OdInt32 row, OdInt32 column) const;
  // Makes the grid `rows` x `columns` default cells, rows and columns.
  void resize(OdUInt32 rowCount, OdUInt32 columnCount);

  // Reshaping the grid (OdLinkedTableDataGrid.cpp). New rows and columns are default ones, the
  // merged ranges follow the cells they cover. Inserting answers the first new index: a
  // negative index, or one at or past the end, appends; a count below 1 raises OdError 5.
  OdInt32 insertRows(OdInt32 row, OdInt32 count);
  OdInt32 insertColumns(OdInt32 column, OdInt32 count);
  // The count is clipped to the rows (columns) from the index to the end; an index outside the
  // grid, or deleting every row (column), raises OdError 5. A merged range that loses all its
  // rows (columns) goes, one that loses some shrinks.
  void deleteRows(OdInt32 row, OdInt32 count);
  void deleteColumns(OdInt32 column, OdInt32 count);
  // Every merged range that holds a cell of the rectangle is dissolved.
  void unmergeCellsIn(const OdTableCellRange& rectangle);

  // The form a table entity embeds: with `withData`, the name, the description, the columns, the
  // rows with their cells, the owned fields (written as the contents name them now), the table
  // format and the merge ranges; then always the table style. Counts are checked against the bytes
  // left before anything is sized.
  void readContentDwg(OdDbDwgFiler* filer, bool withData);
  void writeContentDwg(OdDbDwgFiler* filer, bool withData) const;
  // The same form layer by layer, as the table data objects file it: the linked data (name,
  // description), the linked table data (columns, rows with their cells, owned fields) and the
  // formatted table data (table format, merge ranges).
  void readLinkedDwg(OdDbDwgFiler* filer);
  void writeLinkedDwg(OdDbDwgFiler* filer) const;
  void readTableDwg(OdDbDwgFiler* filer);
  void writeTableDwg(OdDbDwgFiler* filer) const;
  void readFormattedDwg(OdDbDwgFiler* filer);
  void writeFormattedDwg(OdDbDwgFiler* filer) const;
  // The DXF groups of the three layers of the data, each after its subclass marker
  // ("AcDbLinkedData": name and description; "AcDbLinkedTableData": columns, rows with their
  // cells and contents, owned fields; "AcDbFormattedTableData": the table format and the merge
  // ranges). Reading stops at a layer whose marker is missing. Columns, rows, cells, attribute
  // texts and ranges are made as the file holds them, never more than its counts announce: one
  // more fails with OdError_InvalidIndex.
  void readDxf(OdDbDxfFiler* filer);
  void writeDxf(OdDbDxfFiler* filer) const;
  // One layer each, from its subclass marker (false, nothing read, when the marker is not next).
  bool readLinkedDxf(OdDbDxfFiler* filer);
  void writeLinkedDxf(OdDbDxfFiler* filer) const;
  bool readTableDxf(OdDbDxfFiler* filer);
  void writeTableDxf(OdDbDxfFiler* filer) const;
  bool readFormattedDxf(OdDbDxfFiler* filer);
  void writeFormattedDxf(OdDbDxfFiler* filer) const;
  // The fields the contents name, in order: the owned fields a writer gives.
  std::vector<OdDbObjectId> fieldIdsOfContents() const;
};
