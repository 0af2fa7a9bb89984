// Questions about one cell answered from the table's content: how far its merge reaches, its
// state, and each of its contents (value, field or block).
#include "db/annotation/fields/OdDbField.h"
#include "db/tableentity/OdDbTable.h"
#include "platform/kernel/OdError.h"

namespace {

// The content a query reads: the grid's cells with what the content holds beyond them.
OdLinkedTableData queryContentOf(const OdDbTable* table) {
  // The content is rebuilt on each call and returned by value, so one query pays for the whole
  // table and a caller changing it would not change the table.
  OdLinkedTableData content;
  OdDbTableImpl::getImpl(table)->contentForSave(table, content);
  return content;
}

// The pointer returned points into `data`, so the caller keeps its copy in a local for as long as
// it reads the content. Null stands for a missing cell as well as an index outside its contents.
const OdTableCellContent* queryContentAt(const OdLinkedTableData& data, OdInt32 row, OdInt32 column,
                                         OdInt32 index) {
  const OdTableLinkedCell* cell = data.cellAt(row, column);
  if (!cell || index < 0 || std::size_t(index) >= cell->contents.size()) return nullptr;
  return &cell->contents[std::size_t(index)];
}

}  // namespace

// Only the top-left cell of a merge reports its reach: a merge over rows 2 to 4 gives 4 - 2 + 1 =
// 3 there and 0 at the cells it covers. Unmerged cells and negative indexes give 1.
OdInt32 OdDbTable::mergedRowSpan(OdInt32 row, OdInt32 column) const {
  OdInt32 top = -1, bottom = -1, left = -1;
  if (row < 0 || column < 0 || !isMergedCell(OdUInt32(row), OdUInt32(column), &top, &bottom, &left))
    return 1;
  return top == row && left == column ? bottom - top + 1 : 0;
}

OdInt32 OdDbTable::mergedColumnSpan(OdInt32 row, OdInt32 column) const {
  OdInt32 top = -1, left = -1, right = -1;
  if (row < 0 || column < 0 ||
      !isMergedCell(OdUInt32(row), OdUInt32(column), &top, nullptr, &left, &right))
    return 1;
  return top == row && left == column ? right - left + 1 : 0;
}

// True just where the two span queries give 0: inside a merge but not at its top-left cell.
bool OdDbTable::isCoveredByMerge(OdInt32 row, OdInt32 column) const {
  OdInt32 top = -1, left = -1;
  if (row < 0 || column < 0 ||
      !isMergedCell(OdUInt32(row), OdUInt32(column), &top, nullptr, &left, nullptr))
    return false;
  return top != row || left != column;
}

OdUInt32 OdDbTable::cellStateFlags(OdInt32 row, OdInt32 column) const {
  assertReadEnabled();
  const OdTableLinkedCell* cell = tImpl()->content().cellAt(row, column);
  // The state is kept in the content alone, not in the grid, so it counts only while both have the
  // same size. Otherwise the indexes could name different cells, and 0 is returned.
  const bool sameGrid =
      tImpl()->content().numRows() == numRows() && tImpl()->content().numColumns() == numColumns();
  return cell && sameGrid ? cell->state : 0;
}

// Either flag alone blocks editing, and so does an index outside the grid. deleteCellContent
// checks the range first, so there a false means a locked or read-only cell.
bool OdDbTable::isCellContentEditable(OdInt32 row, OdInt32 column) const {
  assertReadEnabled();
  if (row < 0 || column < 0 || OdUInt32(row) >= numRows() || OdUInt32(column) >= numColumns())
    return false;
  return (cellStateFlags(row, column) &
          (OdTableLinkedCell::kContentLocked | OdTableLinkedCell::kContentReadOnly)) == 0;
}

// Throws for a cell that does not exist, unlike the text and id queries below, which return an
// empty result.
OdInt32 OdDbTable::cellContentCount(OdInt32 row, OdInt32 column) const {
  assertReadEnabled();
  const OdLinkedTableData content = queryContentOf(this);
  const OdTableLinkedCell* cell = content.cellAt(row, column);
  if (!cell) throw OdError(eInvalidInput);
  return OdInt32(cell->contents.size());
}

OdString OdDbTable::cellContentText(OdInt32 row, OdInt32 column, OdInt32 index) const {
  assertReadEnabled();
  const OdLinkedTableData content = queryContentOf(this);
  const OdTableCellContent* one = queryContentAt(content, row, column, index);
  if (!one || one->kind == OdTableCellContent::kContentBlock) return OdString();
  // The first content is the grid's cell, which shows its field's value as the cell does.
  if (index == 0) return cell(OdUInt32(row), OdUInt32(column)).text(hostDatabase());
  OdDbLegacyTableCell scratch;
  scratch.value = one->value;
  // A field that carries a typed value is shown from that value; the field object is opened only
  // when the type is unknown. If it does not open or is no field, the text comes from the untyped
  // value.
  if (one->kind == OdTableCellContent::kContentField &&
      one->value.dataType() == OdValue::kUnknown) {
    OdDbObjectPtr object;
    if (!one->objectId.isNull() && one->objectId.tryOpenReferenced(object, OdDb::kForRead) == eOk)
      if (const OdDbField* field = OdDbField::cast(object.get()).get()) return field->valueString();
  }
  return scratch.text(hostDatabase());
}

// Tests only that the content is not a block, so a plain value hands back whatever id it holds.
OdDbObjectId OdDbTable::cellContentFieldId(OdInt32 row, OdInt32 column, OdInt32 index) const {
  assertReadEnabled();
  const OdLinkedTableData content = queryContentOf(this);
  const OdTableCellContent* one = queryContentAt(content, row, column, index);
  return one && one->kind != OdTableCellContent::kContentBlock ? one->objectId : OdDbObjectId();
}

OdDbObjectId OdDbTable::cellContentBlockId(OdInt32 row, OdInt32 column, OdInt32 index) const {
  assertReadEnabled();
  const OdLinkedTableData content = queryContentOf(this);
  const OdTableCellContent* one = queryContentAt(content, row, column, index);
  return one && one->kind == OdTableCellContent::kContentBlock ? one->objectId : OdDbObjectId();
}
