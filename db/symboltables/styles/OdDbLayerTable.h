// OdDbLayerTable: the symbol table of the "LAYER" records. Its audit makes sure layer "0"
// exists and is the first item.
#pragma once

#include "db/symboltables/OdDbSymbolTable.h"

class OdDbLayerTableImpl : public OdDbSymbolTableImpl {
 public:
  OdString recordDxfName() const override { return OdString(u"LAYER"); }
};

class OdDbLayerTable : public OdDbSymbolTable {
 public:
  ODRX_DECLARE_MEMBERS(OdDbLayerTable);

  void auditObject(OdDbAuditInfo* auditInfo) override;

 protected:
  explicit OdDbLayerTable(OdDbObjectImpl* impl) : OdDbSymbolTable(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbLayerTablePtr = OdSmartPtr<OdDbLayerTable>;
