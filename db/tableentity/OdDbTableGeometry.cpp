/*
 * Keeps a grid of cell geometry records, row after row in one vector, and carries it through the
 * DWG and DXF forms. Both writers emit exactly rows times columns cells, filling in blank ones
 * where the vector is shorter, because the DWG reader takes its cell count from the two sizes. DWG
 * is read purely by position, while the DXF reader rebuilds cells and items from group codes with
 * a small state machine. The sizes therefore have to be known before the first cell is read or
 * set.
 */
#include "db/tableentity/OdDbTableGeometry.h"
#include <algorithm>
#include "db/core/object/OdDbClassMacros.h"
#include "db/entities/OdDbDwgCount.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/kernel/OdError.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbTableGeometry, OdDbObject, OdDbTableGeometryImpl,
                          u"AcDbTableGeometry")

namespace {

// The fewest bits a cell takes in the DWG form (each number at its shortest).
constexpr unsigned kGeometryCellMinBits = 8;

// The product is taken in 64 bits: 100000 rows by 100000 columns gives 10000000000, which would
// overflow OdInt32. A negative size counts as zero, which matters after a DXF read, where the
// sizes are stored as they come.
OdInt64 geometryCellCount(OdInt32 rows, OdInt32 columns) {
  return OdInt64(std::max(rows, 0)) * OdInt64(std::max(columns, 0));
}

}  // namespace

OdInt32 OdDbTableGeometry::numRows() const {
  assertReadEnabled();
  return gImpl()->m_numRows;
}

OdInt32 OdDbTableGeometry::numColumns() const {
  assertReadEnabled();
  return gImpl()->m_numColumns;
}

// Resizing keeps nothing: each cell becomes a default one, even when the size stays the same.
// Sizes are checked first, so a refused call leaves the record as it was.
void OdDbTableGeometry::setSize(OdInt32 rows, OdInt32 columns) {
  if (rows < 0 || columns < 0) throw OdError(eInvalidInput);
  assertWriteEnabled();
  OdDbTableGeometryImpl* record = gImpl();
  record->m_numRows = rows;
  record->m_numColumns = columns;
  record->m_cells.assign(std::size_t(geometryCellCount(rows, columns)), OdDbTableCellGeometry());
}

// The reference points into the cell vector, so it holds only until setSize or a read replaces the
// cells.
const OdDbTableCellGeometry& OdDbTableGeometry::cellAt(OdInt32 row, OdInt32 column) const {
  assertReadEnabled();
  const OdDbTableGeometryImpl* record = gImpl();
  const OdInt64 index = OdInt64(row) * record->m_numColumns + column;
  // The column needs its own test: with 3 columns, row 0 column 3 gives index 3, which is really
  // row 1 column 0. The index is compared with the cells present rather than with the row count,
  // since a DXF read can leave fewer cells than the sizes announce.
  if (row < 0 || column < 0 || column >= record->m_numColumns ||
      index >= OdInt64(record->m_cells.size()))
    throw OdError_InvalidIndex();
  return record->m_cells[std::size_t(index)];
}

void OdDbTableGeometry::setCellAt(OdInt32 row, OdInt32 column, const OdDbTableCellGeometry& cell) {
  // Runs before assertWriteEnabled, so a bad index throws with nothing changed.
  cellAt(row, column);  // the index check
  assertWriteEnabled();
  gImpl()->m_cells[std::size_t(OdInt64(row) * gImpl()->m_numColumns + column)] = cell;
}

// DWG values carry no tags, so this order must stay the same as in writeDwg; a change to one needs
// the same change to the other.
void OdTableGeometryItem::readDwg(OdDbDwgFiler* filer) {
  vector1 = filer->rdVector3d();
  vector2 = filer->rdVector3d();
  real1 = filer->rdDouble();
  real2 = filer->rdDouble();
  real3 = filer->rdDouble();
  real4 = filer->rdDouble();
  itemValue = filer->rdInt32();
}

void OdTableGeometryItem::writeDwg(OdDbDwgFiler* filer) const {
  filer->wrVector3d(vector1);
  filer->wrVector3d(vector2);
  filer->wrDouble(real1);
  filer->wrDouble(real2);
  filer->wrDouble(real3);
  filer->wrDouble(real4);
  filer->wrInt32(itemValue);
}

// ---- DWG -------------------------------------------------------------------------------------

OdResult OdDbTableGeometry::readDwgFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDwgFields(filer);
  if (base != eOk) return base;
  OdDbTableGeometryImpl* record = gImpl();
  record->m_cells.clear();
  record->m_numRows = filer->rdInt32();
  record->m_numColumns = filer->rdInt32();
  // The value is dropped and the product worked out again from the sizes, but it must still be
  // read or each later value would be taken from the wrong place.
  filer->rdInt32();  // rows x columns, as the writer counted them
  // geometryCellCount turns a negative size into zero cells, so without this test such a record
  // would pass as an empty grid.
  if (record->m_numRows < 0 || record->m_numColumns < 0) throw OdError(eDwgObjectImproperlyRead);
  // The count passes through the check before any memory is reserved for it; the item count of
  // each cell below is treated the same way.
  const unsigned cells = odDbCheckedDwgCount(
      filer, geometryCellCount(record->m_numRows, record->m_numColumns), kGeometryCellMinBits);
  record->m_cells.reserve(cells);
  for (unsigned i = 0; i < cells; ++i) {
    OdDbTableCellGeometry cell;
    cell.flags = filer->rdInt32();
    cell.width = filer->rdDouble();
    cell.height = filer->rdDouble();
    cell.referenceId = filer->rdSoftPointerId();
    cell.itemCount = filer->rdInt32();
    const unsigned items =
        odDbCheckedDwgCount(filer, cell.itemCount, OdTableGeometryItem::kMinDwgBits);
    cell.items.resize(items);
    for (OdTableGeometryItem& item : cell.items) item.readDwg(filer);
    record->m_cells.push_back(std::move(cell));
  }
  return eOk;
}

void OdDbTableGeometry::writeDwgFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDwgFields(filer);
  const OdDbTableGeometryImpl* record = gImpl();
  const OdInt64 cells = geometryCellCount(record->m_numRows, record->m_numColumns);
  filer->wrInt32(record->m_numRows);
  filer->wrInt32(record->m_numColumns);
  filer->wrInt32(OdInt32(cells));
  // Stands in for cells the vector lacks, so that the stream holds as many cells as the sizes
  // promise.
  const OdDbTableCellGeometry blank;
  for (OdInt64 i = 0; i < cells; ++i) {
    const OdDbTableCellGeometry& cell =
        i < OdInt64(record->m_cells.size()) ? record->m_cells[std::size_t(i)] : blank;
    filer->wrInt32(cell.flags);
    filer->wrDouble(cell.width);
    filer->wrDouble(cell.height);
    filer->wrSoftPointerId(cell.referenceId);
    // The count comes from the items themselves, not from itemCount, so it always agrees with the
    // items that follow.
    filer->wrInt32(OdInt32(cell.items.size()));
    for (const OdTableGeometryItem& item : cell.items) item.writeDwg(filer);
  }
}

// ---- DXF -------------------------------------------------------------------------------------

OdResult OdDbTableGeometry::readDxfFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDxfFields(filer);
  if (base != eOk) return base;
  // With another subclass marker the read ends well and the record keeps its present contents.
  if (!filer->atSubclassData(u"AcDbTableGeometry")) return eOk;
  OdDbTableGeometryImpl* record = gImpl();
  record->m_cells.clear();
  // The cells follow group 92 one after the other: a cell opens with its first own group and
  // ends with its item count, or with the 95 group of its last item. Cells and items are made
  // as the groups come, never more than the counts announce.
  bool readingCells = false, inCell = false, inItem = false;
  OdInt64 itemsLeft = 0;
  // Gives the open cell, or opens the next one. Null once rows times columns cells exist; the
  // caller then leaves the group's value unread and the loop moves on. This is why groups 90 and
  // 91 have to come before the cells.
  const auto cell = [&]() -> OdDbTableCellGeometry* {
    if (!inCell) {
      if (OdInt64(record->m_cells.size()) >=
          geometryCellCount(record->m_numRows, record->m_numColumns))
        return nullptr;
      record->m_cells.emplace_back();
      inCell = true;
    }
    return &record->m_cells.back();
  };
  // Gives the open item, or opens one in the current cell. Null outside a cell or when the
  // announced items are used up, so stray item groups add nothing.
  const auto item = [&]() -> OdTableGeometryItem* {
    if (!inCell || itemsLeft <= 0) return nullptr;
    if (!inItem) {
      record->m_cells.back().items.emplace_back();
      inItem = true;
    }
    return &record->m_cells.back().items.back();
  };
  while (!filer->atEndOfObject() && !filer->atExtendedData()) {
    const int code = filer->nextItem();
    if (code == 90 || code == 91 || code == 92) {
      const OdInt32 value = filer->rdInt32();
      if (code == 90) record->m_numRows = value;
      if (code == 91) record->m_numColumns = value;
      readingCells = readingCells || code == 92;
      continue;
    }
    // Groups met before 92 are passed over, even when their codes match those of a cell.
    if (!readingCells) continue;
    switch (code) {
      case 93:
        if (OdDbTableCellGeometry* c = cell()) c->flags = filer->rdInt32();
        break;
      case 40:
        if (OdDbTableCellGeometry* c = cell()) c->width = filer->rdDouble();
        break;
      case 41:
        if (OdDbTableCellGeometry* c = cell()) c->height = filer->rdDouble();
        break;
      case 330:
        if (OdDbTableCellGeometry* c = cell()) c->referenceId = filer->rdObjectId();
        break;
      case 94:
        if (OdDbTableCellGeometry* c = cell()) {
          c->itemCount = filer->rdInt32();
          itemsLeft = c->itemCount;
          // A cell with no items ends here, so the next cell group opens a new one. With 2 items
          // the cell stays open and the second closing 95 group ends it.
          inCell = itemsLeft > 0;
        }
        break;
      case 10:
        if (OdTableGeometryItem* i = item()) i->vector1 = filer->rdVector3d();
        break;
      case 11:
        if (OdTableGeometryItem* i = item()) i->vector2 = filer->rdVector3d();
        break;
      case 43:
      case 44:
      case 45:
      case 46:
        if (OdTableGeometryItem* i = item()) {
          // Groups 43 to 46 map to the four reals in order: 45 gives index 2, which is real3.
          double* reals[] = {&i->real1, &i->real2, &i->real3, &i->real4};
          *reals[code - 43] = filer->rdDouble();
        }
        break;
      case 95:
        // Only a zero closes an item. Calling item() here also creates one when none of its other
        // groups came, so the item still counts towards the announced number.
        if (filer->rdInt32() == 0 && item()) {
          inItem = false;
          inCell = --itemsLeft > 0;
        }
        break;
      default:
        break;
    }
  }
  return eOk;
}

void OdDbTableGeometry::writeDxfFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDxfFields(filer);
  const OdDbTableGeometryImpl* record = gImpl();
  const OdInt64 cells = geometryCellCount(record->m_numRows, record->m_numColumns);
  filer->wrSubclassMarker(u"AcDbTableGeometry");
  filer->wrInt32(90, record->m_numRows);
  filer->wrInt32(91, record->m_numColumns);
  filer->wrInt32(92, OdInt32(cells));
  const OdDbTableCellGeometry blank;
  for (OdInt64 i = 0; i < cells; ++i) {
    const OdDbTableCellGeometry& cell =
        i < OdInt64(record->m_cells.size()) ? record->m_cells[std::size_t(i)] : blank;
    filer->wrInt32(93, cell.flags);
    filer->wrDouble(40, cell.width);
    filer->wrDouble(41, cell.height);
    filer->wrObjectId(330, cell.referenceId);
    filer->wrInt32(94, OdInt32(cell.items.size()));
    for (const OdTableGeometryItem& item : cell.items) {
      filer->wrVector3d(10, item.vector1);
      filer->wrVector3d(11, item.vector2);
      filer->wrDouble(43, item.real1);
      filer->wrDouble(44, item.real2);
      filer->wrDouble(45, item.real3);
      filer->wrDouble(46, item.real4);
      // The reader relies on this closing group to tell one item from the next and to find the end
      // of the cell, so it has to come last.
      filer->wrInt32(95, 0);
    }
  }
}
