// OdDbCellStyleMap ("CELLSTYLEMAP"): a stand-alone array of cell style records. A table style
// parks a copy of its cell styles in one when it is saved in a version or format that cannot
// hold them, and merges it back after reading.
#pragma once

#include <vector>
#include "db/core/object/OdDbObject.h"
#include "db/core/object/OdDbObjectImpl.h"
#include "db/symboltables/styles/OdDbTableCellStyle.h"

class OdDbCellStyleMapImpl : public OdDbObjectImpl {
 public:
  std::vector<OdTableCellStyleRecord> m_cellStyles;
};

class OdDbCellStyleMap : public OdDbObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbCellStyleMap);

  std::vector<OdTableCellStyleRecord> cellStyles() const;
  void setCellStyles(const std::vector<OdTableCellStyleRecord>& cellStyles);

  // A 32-bit count, then each record in the form table styles use, with its id, class and name.
  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  // Only the subclass marker: the records have no DXF form here (their groups are skipped).
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;

 protected:
  explicit OdDbCellStyleMap(OdDbObjectImpl* impl) : OdDbObject(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
  OdDbCellStyleMapImpl* mapImpl() const { return static_cast<OdDbCellStyleMapImpl*>(impl()); }
};
using OdDbCellStyleMapPtr = OdSmartPtr<OdDbCellStyleMap>;

// The class, started and stopped with the other classes of the tables library.
void odDbRegisterCellStyleMapClass();
void odDbUnregisterCellStyleMapClass();
