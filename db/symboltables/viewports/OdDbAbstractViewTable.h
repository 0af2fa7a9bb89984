// OdDbAbstractViewTable: the base of the view and viewport tables.
#pragma once

#include "db/symboltables/OdDbSymbolTable.h"

class OdDbAbstractViewTable : public OdDbSymbolTable {
 public:
  ODRX_DECLARE_MEMBERS(OdDbAbstractViewTable);

 protected:
  explicit OdDbAbstractViewTable(OdDbObjectImpl* impl) : OdDbSymbolTable(impl) {}
};
using OdDbAbstractViewTablePtr = OdSmartPtr<OdDbAbstractViewTable>;
