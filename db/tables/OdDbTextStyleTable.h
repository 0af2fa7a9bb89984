// OdDbTextStyleTable: the symbol table of the "STYLE" records.
#pragma once

#include "db/tables/OdDbSymbolTable.h"

// Adds no data to the base table's impl; only the record type differs.
class OdDbTextStyleTableImpl : public OdDbSymbolTableImpl {
 public:
  // Overrides the base, so code holding any symbol table impl gets the right record name.
  OdString recordDxfName() const override { return OdString(u"STYLE"); }
};

class OdDbTextStyleTable : public OdDbSymbolTable {
 public:
  ODRX_DECLARE_MEMBERS(OdDbTextStyleTable);

 protected:
  explicit OdDbTextStyleTable(OdDbObjectImpl* impl) : OdDbSymbolTable(impl) {}
};
using OdDbTextStyleTablePtr = OdSmartPtr<OdDbTextStyleTable>;
