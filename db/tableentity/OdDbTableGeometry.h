// OdDbTableGeometry ("TABLEGEOMETRY"): the laid-out size of every cell of a table and a list of
// geometry items per cell, as a table saved in an older version or in DXF keeps beside it. The
// values are carried from file to file; nothing here computes them.
#pragma once

#include <vector>
#include "db/core/object/OdDbObject.h"
#include "db/core/object/OdDbObjectImpl.h"
#include "db/tableentity/OdTableGeometryItem.h"

struct OdDbTableCellGeometry {
  OdInt32 flags = 0;
  double width = 0.0;
  double height = 0.0;
  OdDbObjectId referenceId;  // soft pointer
  OdInt32 itemCount = 0;     // as the file recorded it
  std::vector<OdTableGeometryItem> items;
};

class OdDbTableGeometryImpl : public OdDbObjectImpl {
 public:
  static OdDbTableGeometryImpl* getImpl(const OdDbObject* object) {
    return static_cast<OdDbTableGeometryImpl*>(OdDbObjectImpl::getImpl(object));
  }
  OdInt32 m_numRows = 0;
  OdInt32 m_numColumns = 0;
  // Row-major, as many as the file held (at most rows x columns).
  std::vector<OdDbTableCellGeometry> m_cells;
};

class OdDbTableGeometry : public OdDbObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbTableGeometry);

  OdInt32 numRows() const;
  OdInt32 numColumns() const;
  // Sizes the grid: every cell a default record.
  void setSize(OdInt32 rows, OdInt32 columns);
  // OdError_InvalidIndex outside the cells the object holds.
  const OdDbTableCellGeometry& cellAt(OdInt32 row, OdInt32 column) const;
  void setCellAt(OdInt32 row, OdInt32 column, const OdDbTableCellGeometry& cell);

  // Counts read from a file are checked against what the record still holds.
  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;

 protected:
  explicit OdDbTableGeometry(OdDbObjectImpl* impl) : OdDbObject(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;

 private:
  const OdDbTableGeometryImpl* gImpl() const {
    return static_cast<const OdDbTableGeometryImpl*>(impl());
  }
  OdDbTableGeometryImpl* gImpl() { return OdDbTableGeometryImpl::getImpl(this); }
};
using OdDbTableGeometryPtr = OdSmartPtr<OdDbTableGeometry>;
