// OdDbUCSTable: the symbol table of the "UCS" records.
#pragma once

#include "db/symboltables/OdDbSymbolTable.h"

class OdDbUCSTableImpl : public OdDbSymbolTableImpl {
 public:
  // The DXF name of the records this table holds.
  OdString recordDxfName() const override { return OdString(u"UCS"); }
};

class OdDbUCSTable : public OdDbSymbolTable {
 public:
  ODRX_DECLARE_MEMBERS(OdDbUCSTable);

 protected:
  // Protected, so a table is not built directly; the befriended template can reach it to join
  // object and data.
  explicit OdDbUCSTable(OdDbObjectImpl* impl) : OdDbSymbolTable(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbUCSTablePtr = OdSmartPtr<OdDbUCSTable>;
