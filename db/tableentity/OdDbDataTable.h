// OdDbDataTable ("DATATABLE"): a rectangular table of typed values kept by columns; each column
// has a name and a cell type and one cell per row. Columns and cells are values of the table,
// not database objects. Applications keep lists in it (a map application's style classes, a
// table's per-cell round-trip data).
#pragma once

#include <variant>
#include <vector>

#include "db/core/object/OdDbObject.h"
#include "db/core/object/OdDbObjectImpl.h"
#include "platform/ge/OdGePoint3d.h"

struct OdDbDataCell {
  enum CellType {
    kDataCellNone = 0,
    kDataCellInteger = 1,
    kDataCellDouble = 2,
    kDataCellString = 3,
    kDataCellPoint = 4,
    kDataCellObjectId = 5,
    kDataCellHardOwnerId = 6,
    kDataCellSoftOwnerId = 7,
    kDataCellHardPointerId = 8,
    kDataCellSoftPointerId = 9,
    kDataCellBool = 10,
    kDataCellVector = 11,
  };
  // Points and vectors are kept alike, as three reals.
  using Value = std::variant<std::monostate, OdInt32, double, OdString, OdGePoint3d, OdDbObjectId, bool>;
  Value value;
  OdInt32 cellType = kDataCellNone;
};

struct OdDbDataColumn {
  OdInt32 columnType = OdDbDataCell::kDataCellNone;
  OdString name;
  std::vector<OdDbDataCell> cells;
};

class OdDbDataTableImpl : public OdDbObjectImpl {
 public:
  static OdDbDataTableImpl* getImpl(const OdDbObject* object) {
    return static_cast<OdDbDataTableImpl*>(OdDbObjectImpl::getImpl(object));
  }

  std::vector<OdDbDataColumn> m_columns;
  OdInt16 m_headerWord = 2;
  OdUInt32 m_storedRowCount = 0;
  OdUInt32 m_storedColumnCount = 0;
  OdString m_name;
};

class OdDbDataTable : public OdDbObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbDataTable);

  OdUInt32 numColumns() const;
  // The first column's cell count; 0 without columns.
  OdUInt32 numRows() const;
  OdString name() const;
  void setName(const OdString& name);
  // OdError 5 when the index is not below numColumns().
  OdString columnNameAt(OdUInt32 index) const;
  OdInt32 columnTypeAt(OdUInt32 index) const;
  // A new column; it gets numRows() empty cells when the table has columns.
  void appendColumn(OdInt32 type, const OdString& name);
  // OdError 5 unless `cells` has one cell per column.
  void appendRow(const std::vector<OdDbDataCell>& cells);
  // OdError 5 outside the table.
  OdDbDataCell cellAt(OdUInt32 row, OdUInt32 column) const;
  void setCellAt(OdUInt32 row, OdUInt32 column, const OdDbDataCell& cell);

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;

 protected:
  explicit OdDbDataTable(OdDbObjectImpl* impl) : OdDbObject(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;

 private:
  const OdDbDataTableImpl* dImpl() const { return static_cast<const OdDbDataTableImpl*>(impl()); }
  OdDbDataTableImpl* dImpl() { return OdDbDataTableImpl::getImpl(this); }
};
using OdDbDataTablePtr = OdSmartPtr<OdDbDataTable>;
