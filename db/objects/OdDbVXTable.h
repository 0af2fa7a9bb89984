// OdDbVXTable: the table of viewport entity headers of old drawings.
#pragma once

#include "db/symboltables/OdDbSymbolTable.h"

class OdDbVXTableImpl : public OdDbSymbolTableImpl {
 public:
};

class OdDbVXTable : public OdDbSymbolTable {
 public:
  ODRX_DECLARE_MEMBERS(OdDbVXTable);

 protected:
  explicit OdDbVXTable(OdDbObjectImpl* impl) : OdDbSymbolTable(impl) {}
};
using OdDbVXTablePtr = OdSmartPtr<OdDbVXTable>;
