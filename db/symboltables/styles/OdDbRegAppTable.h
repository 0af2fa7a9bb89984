// OdDbRegAppTable: the symbol table of the "APPID" records.
#pragma once

#include "db/symboltables/OdDbSymbolTable.h"

class OdDbRegAppTableImpl : public OdDbSymbolTableImpl {
 public:
  OdString recordDxfName() const override { return OdString(u"APPID"); }
};

class OdDbRegAppTable : public OdDbSymbolTable {
 public:
  ODRX_DECLARE_MEMBERS(OdDbRegAppTable);

 protected:
  explicit OdDbRegAppTable(OdDbObjectImpl* impl) : OdDbSymbolTable(impl) {}
  // The constructor is protected, so code outside the class hierarchy cannot build a table around
  // an Impl directly; this template is let in to do so.
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbRegAppTablePtr = OdSmartPtr<OdDbRegAppTable>;
