// OdDbDimStyleTable: the symbol table of the dimension styles.
#pragma once

#include "db/tables/OdDbSymbolTable.h"

class OdDbDimStyleTableImpl : public OdDbSymbolTableImpl {
 public:
  OdString recordDxfName() const override { return OdString(u"DIMSTYLE"); }
  OdString m_unnamed;
};

class OdDbDimStyleTable : public OdDbSymbolTable {
 public:
  ODRX_DECLARE_MEMBERS(OdDbDimStyleTable);

 protected:
  explicit OdDbDimStyleTable(OdDbObjectImpl* impl) : OdDbSymbolTable(impl) {}
};
using OdDbDimStyleTablePtr = OdSmartPtr<OdDbDimStyleTable>;
