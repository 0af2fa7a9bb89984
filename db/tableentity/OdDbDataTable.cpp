/*
 * Keeps a table as a list of columns, each with a type number, a name and its own cells, and
 * stores it in DWG and DXF. The column's type, not the cell's, picks the form in which a cell is
 * written. The editing methods keep the columns equally long, while a DXF read takes the cells as
 * they come, so the writers work to the first column's length and fill gaps with blank cells. DWG
 * relies on counts and a fixed order; DXF relies on group codes to tell columns and cell types
 * apart.
 */
#include "db/tableentity/OdDbDataTable.h"

#include "db/core/object/OdDbClassMacros.h"
#include "db/entities/OdDbDwgCount.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/kernel/OdError.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbDataTable, OdDbObject, OdDbDataTableImpl, u"AcDbDataTable")

namespace {

// Cells of a column whose type has no file form are made without reading anything: no more of
// them than this in one table, so that damaged counts cannot ask for unbounded memory.
constexpr OdInt64 kDataTableMaxEmptyCells = 1 << 20;

// Goes by what the variant holds, not by `cellType`. A value of another kind gives the fallback
// instead of the exception `std::get` would throw, so a writer can put out a value for any cell.
template <class T>
T dataCellValueOr(const OdDbDataCell& cell, T fallback) {
  return std::holds_alternative<T>(cell.value) ? std::get<T>(cell.value) : fallback;
}

OdDbDataCell dataCellOf(OdInt32 type, OdDbDataCell::Value value) {
  OdDbDataCell cell;
  cell.cellType = type;
  cell.value = std::move(value);
  return cell;
}

// Must write just what `readDataCellDwg` reads for the same type, since nothing in the stream
// marks where a cell ends. A cell that does not match its column is therefore written as a default
// value, not skipped: a string in a type 1 column goes out as 0.
void writeDataCellDwg(OdDbDwgFiler* filer, OdInt32 type, const OdDbDataCell& cell) {
  switch (type) {
    case 1: filer->wrInt32(dataCellValueOr<OdInt32>(cell, 0)); break;
    case 2: filer->wrDouble(dataCellValueOr(cell, 0.0)); break;
    case 3: filer->wrString(dataCellValueOr(cell, OdString())); break;
    case 4: filer->wrPoint3d(dataCellValueOr(cell, OdGePoint3d())); break;
    case 5:
    case 8: filer->wrHardPointerId(dataCellValueOr(cell, OdDbObjectId())); break;
    case 6: filer->wrHardOwnershipId(dataCellValueOr(cell, OdDbObjectId())); break;
    case 7: filer->wrSoftOwnershipId(dataCellValueOr(cell, OdDbObjectId())); break;
    case 9: filer->wrSoftPointerId(dataCellValueOr(cell, OdDbObjectId())); break;
    case 10: filer->wrBool(dataCellValueOr(cell, false)); break;
    // Vectors share the point alternative of the variant and are turned into a vector only for the
    // filer; the reader turns them back.
    case 11: {
      const OdGePoint3d p = dataCellValueOr(cell, OdGePoint3d());
      filer->wrVector3d(OdGeVector3d(p.x, p.y, p.z));
      break;
    }
    default: break;
  }
}

// The kind of reference is not lost when id cells are all tagged 5, because the column keeps its
// own type. A cell of a type 9 column is read as a soft pointer, tagged 5, and written as a soft
// pointer again.
OdDbDataCell readDataCellDwg(OdDbDwgFiler* filer, OdInt32 type) {
  switch (type) {
    case 1: return dataCellOf(1, filer->rdInt32());
    case 2: return dataCellOf(2, filer->rdDouble());
    case 3: return dataCellOf(3, filer->rdString());
    case 4: return dataCellOf(4, filer->rdPoint3d());
    // Every id cell read from DWG is a plain id cell, whatever its column's kind.
    case 5:
    case 8: return dataCellOf(5, filer->rdHardPointerId());
    case 6: return dataCellOf(5, filer->rdHardOwnershipId());
    case 7: return dataCellOf(5, filer->rdSoftOwnershipId());
    case 9: return dataCellOf(5, filer->rdSoftPointerId());
    case 10: return dataCellOf(10, filer->rdBool());
    case 11: {
      const OdGeVector3d v = filer->rdVector3d();
      return dataCellOf(11, OdGePoint3d(v.x, v.y, v.z));
    }
    // A type outside 1 to 11 takes nothing from the stream, just as the writer puts nothing into
    // it.
    default: return OdDbDataCell();
  }
}

// Each type has a group code of its own, which the DXF reader needs, as it tags a cell by its code
// and not by the column's type. Types 5 and 8, both hard pointers in DWG, stay apart here as 331
// and 340.
void writeDataCellDxf(OdDbDxfFiler* filer, OdInt32 type, const OdDbDataCell& cell) {
  switch (type) {
    case 1: filer->wrInt32(93, dataCellValueOr<OdInt32>(cell, 0)); break;
    case 2: filer->wrDouble(40, dataCellValueOr(cell, 0.0)); break;
    case 3: filer->wrString(3, dataCellValueOr(cell, OdString())); break;
    case 4: filer->wrPoint3d(10, dataCellValueOr(cell, OdGePoint3d())); break;
    case 5: filer->wrObjectId(331, dataCellValueOr(cell, OdDbObjectId())); break;
    case 6: filer->wrObjectId(360, dataCellValueOr(cell, OdDbObjectId())); break;
    case 7: filer->wrObjectId(350, dataCellValueOr(cell, OdDbObjectId())); break;
    case 8: filer->wrObjectId(340, dataCellValueOr(cell, OdDbObjectId())); break;
    case 9: filer->wrObjectId(330, dataCellValueOr(cell, OdDbObjectId())); break;
    case 10: filer->wrBool(71, dataCellValueOr(cell, false)); break;
    case 11: {
      const OdGePoint3d p = dataCellValueOr(cell, OdGePoint3d());
      filer->wrVector3d(11, OdGeVector3d(p.x, p.y, p.z));
      break;
    }
    default: break;
  }
}

}  // namespace

OdUInt32 OdDbDataTable::numColumns() const {
  assertReadEnabled();
  return OdUInt32(dImpl()->m_columns.size());
}

// The first column speaks for the whole table. After a DXF read another column can be shorter or
// longer than this.
OdUInt32 OdDbDataTable::numRows() const {
  assertReadEnabled();
  return dImpl()->m_columns.empty() ? 0 : OdUInt32(dImpl()->m_columns.front().cells.size());
}

OdString OdDbDataTable::name() const {
  assertReadEnabled();
  return dImpl()->m_name;
}

void OdDbDataTable::setName(const OdString& name) {
  assertWriteEnabled();
  dImpl()->m_name = name;
}

OdString OdDbDataTable::columnNameAt(OdUInt32 index) const {
  assertReadEnabled();
  if (index >= dImpl()->m_columns.size()) throw OdError(eInvalidInput);
  return dImpl()->m_columns[index].name;
}

OdInt32 OdDbDataTable::columnTypeAt(OdUInt32 index) const {
  assertReadEnabled();
  if (index >= dImpl()->m_columns.size()) throw OdError(eInvalidInput);
  return dImpl()->m_columns[index].columnType;
}

void OdDbDataTable::appendColumn(OdInt32 type, const OdString& name) {
  assertWriteEnabled();
  OdDbDataColumn column;
  column.columnType = type;
  column.name = name;
  // Gives the new column a default cell for each existing row, so a table of 3 rows gets 3. This
  // has to come before the column is added: the first column of an empty table then starts with no
  // cells.
  column.cells.resize(numRows());
  dImpl()->m_columns.push_back(std::move(column));
}

void OdDbDataTable::appendRow(const std::vector<OdDbDataCell>& cells) {
  assertWriteEnabled();
  // Checked before anything is added, so a row of the wrong width throws and leaves the columns
  // equally long.
  if (cells.size() != dImpl()->m_columns.size()) throw OdError(eInvalidInput);
  for (std::size_t i = 0; i < cells.size(); ++i) dImpl()->m_columns[i].cells.push_back(cells[i]);
}

OdDbDataCell OdDbDataTable::cellAt(OdUInt32 row, OdUInt32 column) const {
  assertReadEnabled();
  const auto& columns = dImpl()->m_columns;
  // The row is checked against this column's own cells, not against `numRows()`, because columns
  // read from DXF can differ in length.
  if (column >= columns.size() || row >= columns[column].cells.size()) throw OdError(eInvalidInput);
  return columns[column].cells[row];
}

// Replaces an existing cell and never adds one. The cell's type is not compared with the column's;
// a value that does not fit is kept in memory but written to file as the column type's default.
void OdDbDataTable::setCellAt(OdUInt32 row, OdUInt32 column, const OdDbDataCell& cell) {
  assertWriteEnabled();
  auto& columns = dImpl()->m_columns;
  if (column >= columns.size() || row >= columns[column].cells.size()) throw OdError(eInvalidInput);
  columns[column].cells[row] = cell;
}

// ---- DWG -------------------------------------------------------------------------------------

OdResult OdDbDataTable::readDwgFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDwgFields(filer);
  if (base != eOk) return base;
  OdDbDataTableImpl* record = dImpl();
  record->m_columns.clear();
  record->m_headerWord = filer->rdInt16();
  // A column takes its type and name at least (4 bits).
  const unsigned columns = odDbCheckedDwgCount(filer, filer->rdInt32(), 4);
  const OdInt32 rows = filer->rdInt32();
  // Refused before the value is cast to unsigned or used to reserve memory: -1 would turn into a
  // huge row count.
  if (rows < 0) throw OdError(eDwgObjectImproperlyRead);
  record->m_storedColumnCount = columns;
  record->m_storedRowCount = OdUInt32(rows);
  record->m_name = filer->rdString();
  // Summed over all columns and kept in 64 bits. Two columns of unknown type with 600000 rows each
  // pass the limit of 1048576 at the second column, although neither does alone.
  OdInt64 emptyCells = 0;
  record->m_columns.reserve(columns);
  for (unsigned c = 0; c < columns; ++c) {
    OdDbDataColumn column;
    column.columnType = filer->rdInt32();
    column.name = filer->rdString();
    const bool readsSomething = column.columnType >= 1 && column.columnType <= 11;
    // Id cells are read from the record's references, which the data's byte count does not
    // cover: they are made one by one, as far as the references go.
    const bool readsIds = column.columnType >= 5 && column.columnType <= 9;
    if (readsSomething && !readsIds) {
      // Called only for its check, at one bit a cell at least, so that the reserve below does not
      // act on an unchecked row count.
      odDbCheckedDwgCount(filer, rows, 1);
      column.cells.reserve(std::size_t(rows));
    } else if (!readsSomething && (emptyCells += rows) > kDataTableMaxEmptyCells) {
      throw OdError(eDwgObjectImproperlyRead);
    }
    for (OdInt32 r = 0; r < rows; ++r) column.cells.push_back(readDataCellDwg(filer, column.columnType));
    // Stored only once all its cells are read; if a read throws, the record holds just the columns
    // completed before it.
    record->m_columns.push_back(std::move(column));
  }
  return eOk;
}

void OdDbDataTable::writeDwgFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDwgFields(filer);
  const OdDbDataTableImpl* record = dImpl();
  const OdUInt32 rows = numRows();
  filer->wrInt16(record->m_headerWord);
  filer->wrInt32(OdInt32(record->m_columns.size()));
  filer->wrInt32(OdInt32(rows));
  filer->wrString(record->m_name);
  // Stands in for the missing cells of columns shorter than the first. With lengths 3 and 2 the
  // second column gets one blank at the end, so it matches the row count written above; cells
  // beyond that count are left out.
  const OdDbDataCell blank;
  for (const OdDbDataColumn& column : record->m_columns) {
    filer->wrInt32(column.columnType);
    filer->wrString(column.name);
    for (OdUInt32 r = 0; r < rows; ++r)
      writeDataCellDwg(filer, column.columnType, r < column.cells.size() ? column.cells[r] : blank);
  }
}

// ---- DXF -------------------------------------------------------------------------------------

OdResult OdDbDataTable::readDxfFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDxfFields(filer);
  if (base != eOk) return base;
  // The spelling of the marker depends on the file's version, and `writeDxfFields` makes the same
  // test. If the expected spelling is not found, the table stays as it was and the read succeeds.
  const bool newMarker = filer->dwgVersion() > OdDb::vAC15;
  if (!filer->atSubclassData(newMarker ? u"AcDbDataTable" : u"ACDBDATATABLE")) return eOk;
  OdDbDataTableImpl* record = dImpl();
  record->m_columns.clear();
  OdDbDataColumn current;
  // Tells whether a 92 group has already opened a column. The first 92 has no earlier column to
  // store; each later one first stores the column before it.
  bool typed = false;
  while (!filer->atEndOfObject() && !filer->atExtendedData()) {
    const int code = filer->nextItem();
    switch (code) {
      case 1: record->m_name = filer->rdString(); break;
      case 70: record->m_headerWord = filer->rdInt16(); break;
      // The announced counts are only recorded. Columns and cells are added as their groups
      // arrive, so a wrong count here does not size anything.
      case 90: record->m_storedColumnCount = OdUInt32(filer->rdInt32()); break;
      case 91: record->m_storedRowCount = OdUInt32(filer->rdInt32()); break;
      case 92:
        if (typed) {
          record->m_columns.push_back(std::move(current));
          // A moved-from column has no dependable content, so the next one starts from a fresh
          // object, without the old name or cells.
          current = OdDbDataColumn();
        }
        typed = true;
        current.columnType = filer->rdInt32();
        break;
      case 2: current.name = filer->rdString(); break;
      case 93: current.cells.push_back(dataCellOf(1, filer->rdInt32())); break;
      case 40: current.cells.push_back(dataCellOf(2, filer->rdDouble())); break;
      case 3: current.cells.push_back(dataCellOf(3, filer->rdString())); break;
      case 10: current.cells.push_back(dataCellOf(4, filer->rdPoint3d())); break;
      case 11: {
        const OdGeVector3d v = filer->rdVector3d();
        current.cells.push_back(dataCellOf(11, OdGePoint3d(v.x, v.y, v.z)));
        break;
      }
      // Written as a boolean, read as a 16-bit number: any value but 0 counts as true.
      case 71: current.cells.push_back(dataCellOf(10, filer->rdInt16() != 0)); break;
      case 331: current.cells.push_back(dataCellOf(5, filer->rdObjectId())); break;
      case 360: current.cells.push_back(dataCellOf(6, filer->rdObjectId())); break;
      case 350: current.cells.push_back(dataCellOf(7, filer->rdObjectId())); break;
      case 340: current.cells.push_back(dataCellOf(8, filer->rdObjectId())); break;
      case 330: current.cells.push_back(dataCellOf(9, filer->rdObjectId())); break;
      default: break;
    }
  }
  // No further 92 group follows the last column to store it, so that happens here.
  record->m_columns.push_back(std::move(current));
  return eOk;
}

void OdDbDataTable::writeDxfFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDxfFields(filer);
  const OdDbDataTableImpl* record = dImpl();
  const OdUInt32 rows = numRows();
  filer->wrSubclassMarker(filer->dwgVersion() > OdDb::vAC15 ? u"AcDbDataTable" : u"ACDBDATATABLE");
  filer->wrInt16(70, record->m_headerWord);
  filer->wrInt32(90, OdInt32(record->m_columns.size()));
  filer->wrInt32(91, OdInt32(rows));
  filer->wrString(1, record->m_name);
  const OdDbDataCell blank;
  for (const OdDbDataColumn& column : record->m_columns) {
    // The type has to lead each column, since group 92 is what makes the reader start a new one; a
    // name or cell written before it would go to the previous column.
    filer->wrInt32(92, column.columnType);
    filer->wrString(2, column.name);
    for (OdUInt32 r = 0; r < rows; ++r)
      writeDataCellDxf(filer, column.columnType, r < column.cells.size() ? column.cells[r] : blank);
  }
}
