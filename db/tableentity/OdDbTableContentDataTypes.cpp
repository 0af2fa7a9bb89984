// The data and unit types a cell's contents carry in their formats, read and set through the
// table's content.
#include "db/tableentity/OdDbTable.h"
#include "platform/kernel/OdError.h"

void OdDbTable::contentDataType(OdUInt32 row, OdUInt32 column, OdInt32& dataType,
                                OdInt32& unitType) const {
  contentDataTypeAt(row, column, 0, dataType, unitType);
}

void OdDbTable::contentDataTypeAt(OdUInt32 row, OdUInt32 column, OdUInt32 index, OdInt32& dataType,
                                  OdInt32& unitType) const {
  assertReadEnabled();
  OdLinkedTableData content;
  // The answer comes from a content that contentForSave fills for this call, as writeDwg2008 does,
  // so it matches what a 2008 file would be given.
  tImpl()->contentForSave(this, content);
  const OdTableLinkedCell* cell = content.cellAt(OdInt32(row), OdInt32(column));
  if (!cell) throw OdError(eInvalidInput);
  // The defaults are set before the index is tested: an index past the cell's contents gives
  // kGeneral and 0 without an error, while a cell that is not there throws.
  dataType = OdValue::kGeneral, unitType = 0;
  if (index >= cell->contents.size()) return;
  dataType = cell->contents[index].format.dataType;
  unitType = cell->contents[index].format.unitType;
}

void OdDbTable::setContentDataType(OdUInt32 row, OdUInt32 column, OdInt32 dataType,
                                   OdInt32 unitType) {
  setContentDataTypeAt(row, column, 0, dataType, unitType);
}

void OdDbTable::setContentDataTypeAt(OdUInt32 row, OdUInt32 column, OdUInt32 index,
                                     OdInt32 dataType, OdInt32 unitType) {
  assertWriteEnabled();
  if (row >= numRows() || column >= numColumns()) throw OdError(eInvalidInput);
  if (!isCellContentEditable(OdInt32(row), OdInt32(column))) throw OdError(eIsWriteProtected);
  tImpl()->editContent(this, [&](OdLinkedTableData& content) {
    OdTableLinkedCell* cell = content.cellAt(OdInt32(row), OdInt32(column));
    if (!cell) throw OdError(eInvalidInput);
    // An empty cell gets one blank content first, so index 0 works on it; a cell with two contents
    // takes index 0 or 1, and index 2 throws.
    if (cell->contents.empty()) cell->contents.emplace_back();
    if (index >= cell->contents.size()) throw OdError(eInvalidInput);
    OdTableFormat& format = cell->contents[index].format;
    format.hasData = 1;
    format.dataType = dataType;
    format.unitType = unitType;
    // Zero for both types clears the flag, though hasData stays 1 and the zeros are stored; a type
    // of 0 with a nonzero unit still sets it.
    if (dataType != 0 || unitType != 0)
      format.contentPropertyFlags |= kTablePropDataType;
    else
      format.contentPropertyFlags &= ~kTablePropDataType;
  });
}
