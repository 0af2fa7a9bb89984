// OdDbViewTable: the symbol table of the named views.
#pragma once

#include "db/symboltables/viewports/OdDbAbstractViewTable.h"
#include "db/symboltables/OdDbSymbolTable.h"

// Adds no fields or overrides, so what the table stores is held by OdDbSymbolTableImpl.
class OdDbViewTableImpl : public OdDbSymbolTableImpl {
 public:
};

class OdDbViewTable : public OdDbAbstractViewTable {
 public:
  ODRX_DECLARE_MEMBERS(OdDbViewTable);

 protected:
  // Protected: instances are made through the friend template OdObjectWithImpl, not directly.
  explicit OdDbViewTable(OdDbObjectImpl* impl) : OdDbAbstractViewTable(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbViewTablePtr = OdSmartPtr<OdDbViewTable>;
